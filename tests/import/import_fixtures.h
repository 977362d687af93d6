#pragma once
// Game folders, bundles and archives as the import tests build them: files
// with given bytes, a CD image made with xorriso, archives written with
// libarchive (hostile ones too: libarchive writes whatever member names it
// is given).

#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <archive.h>
#include <archive_entry.h>

namespace kelvarin::test {

// Texts of Latin-1 literals, for expected lists.
inline QStringList texts(std::initializer_list<const char*> literals) {
    QStringList list;
    for (const char* literal : literals)
        list.append(QString::fromLatin1(literal));
    return list;
}

// Writes `bytes` to root/relative, making the folders on the way.
inline void makeFile(const QString& root, const QString& relative, const QByteArray& bytes = "MZ") {
    const QString path = root + QLatin1Char('/') + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeBytes(path, bytes);
}

// An ISO 9660 image holding one file, made by xorriso.
inline void makeIso(const QString& imagePath, const QString& fileName, const QByteArray& bytes) {
    QTemporaryDir content;
    writeBytes(content.filePath(fileName), bytes);
    QProcess xorriso;
    xorriso.start(QStringLiteral("xorriso"),
                  {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                   QStringLiteral("-o"), imagePath, content.path()});
    QVERIFY(xorriso.waitForFinished(30000));
    QCOMPARE(xorriso.exitCode(), 0);
}

struct ArchiveMember {
    QByteArray name;
    QByteArray bytes;  // a file's content
    QByteArray linkTo; // non-empty: a symbolic link to this
    qint64 zeros = 0;  // a file of this many zero bytes instead of `bytes`
    bool folder = false;
};

inline ArchiveMember fileMember(const QByteArray& name, const QByteArray& bytes) {
    ArchiveMember member;
    member.name = name;
    member.bytes = bytes;
    return member;
}

inline ArchiveMember linkMember(const QByteArray& name, const QByteArray& target) {
    ArchiveMember member;
    member.name = name;
    member.linkTo = target;
    return member;
}

inline ArchiveMember zerosMember(const QByteArray& name, qint64 size) {
    ArchiveMember member;
    member.name = name;
    member.zeros = size;
    return member;
}

// A zip archive of the members, written as given.
inline void writeZip(const QString& path, const QList<ArchiveMember>& members) {
    archive* writer = archive_write_new();
    QCOMPARE(archive_write_set_format_zip(writer), ARCHIVE_OK);
    QCOMPARE(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    const QByteArray zeroBlock(1024 * 1024, '\0');
    for (const ArchiveMember& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.constData());
        if (member.folder) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else if (!member.linkTo.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, member.linkTo.constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, member.zeros > 0 ? member.zeros : member.bytes.size());
        }
        QCOMPARE(archive_write_header(writer, entry), ARCHIVE_OK);
        if (member.zeros > 0) {
            for (qint64 left = member.zeros; left > 0; left -= zeroBlock.size())
                archive_write_data(
                    writer, zeroBlock.constData(),
                    static_cast<std::size_t>(std::min<qint64>(left, zeroBlock.size())));
        } else if (!member.bytes.isEmpty()) {
            archive_write_data(writer, member.bytes.constData(),
                               static_cast<std::size_t>(member.bytes.size()));
        }
        archive_entry_free(entry);
    }
    QCOMPARE(archive_write_close(writer), ARCHIVE_OK);
    archive_write_free(writer);
}

} // namespace kelvarin::test
