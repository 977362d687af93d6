#pragma once
// Installer discs made by the tests: CD images (xorriso, also bootable and
// as a CUE sheet with its track), FAT floppy images (mkfs.fat, mtools), a
// floppy that boots without DOS, and a tiny DOS program, all from files
// given as name and bytes.

#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QTest>

namespace kelvarin::test {

using DiscFiles = QList<std::pair<QString, QByteArray>>; // relative path ('/'), bytes

// Runs a tool of the image makers; the running test fails when it fails.
inline void runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                 process.exitCode() == 0,
             qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))));
}

// The files in a new folder `folder`.
inline void writeTree(const QString& folder, const DiscFiles& files) {
    QDir().mkpath(folder);
    for (const auto& [relative, bytes] : files) {
        const QString path = QDir(folder).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
    }
}

// An ISO 9660 image of the files; with a `bootImage` (a file among them) a
// CD that boots it by floppy emulation.
inline void makeIso(const QString& image, const QString& scratch, const DiscFiles& files,
                    const QString& bootImage = {}) {
    const QString tree = scratch + QStringLiteral("/iso-") + QFileInfo(image).fileName();
    writeTree(tree, files);
    QStringList arguments{QStringLiteral("-as"), QStringLiteral("mkisofs"),
                          QStringLiteral("-quiet"), QStringLiteral("-o"), image};
    if (!bootImage.isEmpty())
        arguments << QStringLiteral("-b") << bootImage << QStringLiteral("-c")
                  << QStringLiteral("BOOT.CAT");
    runTool(QStringLiteral("xorriso"), arguments << tree);
}

// A 1.44 MB FAT floppy image of the files.
inline void makeFloppy(const QString& image, const QString& scratch, const DiscFiles& files) {
    QFile::remove(image);
    runTool(QStringLiteral("mkfs.fat"), {QStringLiteral("-C"), image, QStringLiteral("1440")});
    const QString tree = scratch + QStringLiteral("/floppy-") + QFileInfo(image).fileName();
    writeTree(tree, files);
    for (const QString& entry : QDir(tree).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        runTool(QStringLiteral("mcopy"), {QStringLiteral("-s"), QStringLiteral("-i"), image,
                                          QDir(tree).filePath(entry), QStringLiteral("::")});
}

// A 1.44 MB floppy with boot code and no file system: a booter.
inline QByteArray booterFloppy() {
    QByteArray bytes(1474560, '\0');
    bytes[0] = char(0xeb); // jmp $
    bytes[1] = char(0xfe);
    bytes[510] = char(0x55);
    bytes[511] = char(0xaa);
    return bytes;
}

// A CUE sheet naming the 2048-byte track `bin` beside it.
inline QByteArray cueSheet(const QString& bin) {
    return "FILE \"" + QFile::encodeName(bin) +
           "\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n";
}

// A DOS program (.COM, which DOS runs whatever its extension) that makes the
// folder `folder` and writes `text` into the file `file`, then ends.
inline QByteArray dosProgramWriting(const QByteArray& folder, const QByteArray& file,
                                    const QByteArray& text) {
    constexpr int codeBytes = 37;
    const int folderAt = 0x100 + codeBytes;
    const int fileAt = folderAt + int(folder.size()) + 1;
    const int textAt = fileAt + int(file.size()) + 1;
    const auto word = [](int value) {
        QByteArray bytes;
        bytes.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
        return bytes;
    };
    QByteArray code;
    code += QByteArray("\xb4\x39\xba", 3) + word(folderAt) + "\xcd\x21";       // mkdir
    code += QByteArray("\xb4\x3c\x31\xc9\xba", 5) + word(fileAt) + "\xcd\x21"; // create
    code += QByteArray("\x89\xc3\xb4\x40\xb9", 5) + word(int(text.size())) + "\xba" + word(textAt) +
            "\xcd\x21";                            // write
    code += QByteArray("\xb4\x3e\xcd\x21", 4);     // close
    code += QByteArray("\xb8\x00\x4c\xcd\x21", 5); // exit
    Q_ASSERT(code.size() == codeBytes);
    return code + folder + '\0' + file + '\0' + text;
}

} // namespace kelvarin::test
