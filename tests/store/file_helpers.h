#pragma once
// Reading and writing test files as raw bytes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

namespace kelvarin::test {

// A byte string literal whole, NUL bytes included.
template <std::size_t N> QByteArray rawBytes(const char (&text)[N]) {
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The names in a folder of the given kinds, hidden ones too: the store's
// temporaries start with a dot.
inline QStringList entriesOf(const QString& folder, QDir::Filters kinds = QDir::AllEntries) {
    return QDir(folder).entryList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace kelvarin::test
