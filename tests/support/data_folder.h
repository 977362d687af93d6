#pragma once
// A data folder of a test's own: a temporary folder, the working directory
// while it lives (the program looks for its data there), with its files as
// raw bytes.

#include "support/file_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace kelvarin::test {

class DataFolder {
public:
    DataFolder()
        : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
    }
    ~DataFolder() { QDir::setCurrent(previous_); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    QString path(const QString& relative = {}) const {
        return QDir::toNativeSeparators(dir_.filePath(relative));
    }
    // Writes the file, and the folders it lies in.
    void write(const QString& relative, const QByteArray& bytes) const {
        QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(relative)).path());
        writeBytes(dir_.filePath(relative), bytes);
    }
    void makeFolder(const QString& relative) const { QDir(dir_.path()).mkpath(relative); }
    // The file's bytes, its name matched without regard to letter case; empty
    // when there is no such file.
    QByteArray read(const QString& relative) const {
        const QString found = find(relative);
        return found.isEmpty() ? QByteArray() : readBytes(found);
    }
    bool exists(const QString& relative) const { return !find(relative).isEmpty(); }
    // Every file below the folder, with its bytes.
    QMap<QString, QByteArray> snapshot() const { return filesUnder(dir_.path()); }

private:
    QString find(const QString& relative) const {
        QDirIterator it(dir_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (QDir(dir_.path()).relativeFilePath(file).compare(relative, Qt::CaseInsensitive) ==
                0)
                return file;
        }
        return {};
    }

    QTemporaryDir dir_;
    QString previous_;
};

} // namespace kelvarin::test
