#pragma once
// Reading and writing test files as raw bytes.
//
// A file that is missing or cannot be read reads as the marker "<missing>",
// never as empty bytes: a lost file must not pass for an empty one. Where a
// file may rightly be absent, the test asks QFileInfo::exists first.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTest>

namespace kelvarin::test {

inline const QByteArray missingFileBytes("<missing>");

// A byte string literal whole, NUL bytes included.
template <std::size_t N> QByteArray rawBytes(const char (&text)[N]) {
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// Creates or truncates the file and writes the bytes; the running test fails
// when it cannot.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return missingFileBytes;
    return file.readAll();
}

// Every file under `folder`, hidden ones included, by its path relative to
// the folder, with its bytes: what a test compares to tell that nothing else
// in a data folder changed.
inline QMap<QString, QByteArray> filesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}

// The names in a folder of the given kinds, hidden ones too: the store's
// temporaries start with a dot.
inline QStringList entriesOf(const QString& folder, QDir::Filters kinds = QDir::AllEntries) {
    return QDir(folder).entryList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace kelvarin::test
