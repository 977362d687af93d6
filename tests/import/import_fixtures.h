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
#include <zlib.h>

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
    QByteArray bytes;      // a file's content
    QByteArray linkTo;     // non-empty: a symbolic link to this
    QByteArray hardLinkTo; // non-empty: a hard link to this earlier member
    qint64 zeros = 0;      // a file of this many zero bytes instead of `bytes`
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

inline ArchiveMember folderMember(const QByteArray& name) {
    ArchiveMember member;
    member.name = name;
    member.folder = true;
    return member;
}

inline ArchiveMember hardLinkMember(const QByteArray& name, const QByteArray& target) {
    ArchiveMember member;
    member.name = name;
    member.hardLinkTo = target;
    return member;
}

// The formats an archive is written in, whatever its name says.
enum class ArchiveFormat { Zip, Cpio, Tar };

// An archive of the members, written as given. The members that are hard
// links and those they link to share one inode: cpio knows links only so.
inline void writeArchive(const QString& path, const QList<ArchiveMember>& members,
                         ArchiveFormat format) {
    QByteArrayList linked;
    for (const ArchiveMember& member : members)
        if (!member.hardLinkTo.isEmpty())
            linked << member.name << member.hardLinkTo;
    archive* writer = archive_write_new();
    const int formatSet = format == ArchiveFormat::Zip ? archive_write_set_format_zip(writer)
                          : format == ArchiveFormat::Cpio
                              ? archive_write_set_format_cpio_newc(writer)
                              : archive_write_set_format_pax(writer);
    QCOMPARE(formatSet, ARCHIVE_OK);
    QCOMPARE(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    const QByteArray zeroBlock(1024 * 1024, '\0');
    for (const ArchiveMember& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.constData());
        if (linked.contains(member.name)) {
            archive_entry_set_dev(entry, 1);
            archive_entry_set_ino(entry, 1);
            archive_entry_set_nlink(entry, 2);
        }
        if (!member.hardLinkTo.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_hardlink(entry, member.hardLinkTo.constData());
        } else if (member.folder) {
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

inline void writeZip(const QString& path, const QList<ArchiveMember>& members) {
    writeArchive(path, members, ArchiveFormat::Zip);
}

// A zip archive of one deflated member whose headers declare `declaredSize`
// bytes, whatever `bytes` holds: a lying archive, written byte by byte as
// the format lays it out (a writer would not lie).
inline void writeLyingZip(const QString& path, const QByteArray& name, const QByteArray& bytes,
                          quint32 declaredSize) {
    // qCompress gives a zlib stream after a 4-byte length: its deflate data
    // lies between the 2-byte header and the 4-byte checksum.
    const QByteArray zlib = qCompress(bytes, 9);
    const QByteArray deflated = zlib.mid(6, zlib.size() - 10);
    const auto little = [](quint32 value, int size) {
        QByteArray field;
        for (int i = 0; i < size; ++i)
            field += char((value >> (8 * i)) & 0xff);
        return field;
    };
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    // Version, flags, method (deflate), time, date, CRC, sizes, name length, extra length.
    const QByteArray common = little(20, 2) + little(0, 2) + little(8, 2) + little(0, 2) +
                              little(0x21, 2) + little(crc, 4) +
                              little(quint32(deflated.size()), 4) + little(declaredSize, 4) +
                              little(quint32(name.size()), 2) + little(0, 2);
    const QByteArray local = "PK\x03\x04" + common + name + deflated;
    const QByteArray central = "PK\x01\x02" + little(20, 2) + common + little(0, 2) + little(0, 2) +
                               little(0, 2) + little(0x81a40000u, 4) + little(0, 4) + name;
    const QByteArray end = "PK\x05\x06" + little(0, 2) + little(0, 2) + little(1, 2) +
                           little(1, 2) + little(quint32(central.size()), 4) +
                           little(quint32(local.size()), 4) + little(0, 2);
    writeBytes(path, local + central + end);
}

} // namespace kelvarin::test
