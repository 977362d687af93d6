#pragma once
// An INI file on disk, addressed by its full path. Nothing is cached: every
// read loads the file afresh and every write replaces it at once, so another
// program's changes are seen and a failed write leaves earlier writes in place.
// The reads of one user action can share one read of the file: a section read
// once answers for all its keys, a snapshot of the file for all its sections.
// The file name matches regardless of letter case (store/file_lookup.h).

#include "store/byte_text.h" // maxIniValueLength
#include "store/ini_document.h"

#include <QString>
#include <optional>

namespace kelvarin {

// The stored forms of an emulator boolean.
inline constexpr char storedTrue[] = "true";
inline constexpr char storedFalse[] = "false";

// A section is read from the file in blocks, up to its end: a first one of
// this size, so a section near the start costs little memory, then blocks of
// iniReadBlockSize.
inline constexpr qsizetype iniFirstReadBlockSize = 16 * 1024;
inline constexpr qsizetype iniReadBlockSize = 256 * 1024;

// The values of one section as read at one moment; a missing file or section
// gives the defaults.
class IniFileSection {
public:
    explicit IniFileSection(IniSection section = {})
        : section_(std::move(section)) {}

    // The section's bytes, for reads of values as stored.
    const IniSection& iniSection() const { return section_; }
    // The value, cut to maxIniValueLength characters; the default when the
    // key is missing.
    QString readString(const QString& key, const QString& defaultValue) const;
    // A flag stored as a number ("1"/"0", or 0x hex): set when not 0; the
    // default when missing or no number.
    bool readFlag(const QString& key, bool defaultValue) const;
    // An emulator boolean: set only when the value is exactly "true".
    bool readBoolean(const QString& key) const;
    // Whether the key holds what a write of the flag would store.
    bool holdsFlag(const QString& key, bool set) const;

private:
    std::optional<QByteArray> value(const QString& key) const;

    IniSection section_;
};

// The whole file as read at one moment, for reads in several of its sections.
class IniFileSnapshot {
public:
    explicit IniFileSnapshot(IniDocument document)
        : document_(std::move(document)) {}

    IniFileSection section(const QString& name) const;

private:
    IniDocument document_;
};

class IniFile {
public:
    explicit IniFile(QString path)
        : path_(std::move(path)) {}

    // The file read once, whole; empty when it cannot be read.
    IniFileSnapshot read() const;
    // One section, read from the file's start up to the section's end only.
    IniFileSection readSection(const QString& section) const;

    // The value, cut to maxIniValueLength characters; the default when the
    // file, the section or the key is missing.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // A flag stored as a number ("1"/"0", or 0x hex): set when not 0; the
    // default when missing or no number.
    bool readFlag(const QString& section, const QString& key, bool defaultValue) const;
    // An emulator boolean: set only when the value is exactly "true".
    bool readBoolean(const QString& section, const QString& key) const;

    // Each write throws Error(cannotWriteMessage(full path)) when the file
    // cannot be written; the file then stays as it was. A write of the text
    // readString gives for the key keeps the key's stored bytes.
    void writeString(const QString& section, const QString& key, const QString& value) const;
    void writeFlag(const QString& section, const QString& key, bool set) const;    // "1"/"0"
    void writeBoolean(const QString& section, const QString& key, bool set) const; // "true"/"false"

    // For several writes in one replace of the file: its bytes as they are
    // now (none when it is missing), changed in memory with writeShownText,
    // then written back with replace. Both throw Error(cannotWriteMessage(full
    // path)) when the file cannot be read or written; the file then stays as
    // it was.
    IniDocument readForWrite() const;
    void replace(const IniDocument& document) const;

private:
    QString path_;
};

// The stored text of a flag ("1"/"0") and of an emulator boolean
// ("true"/"false").
QString storedFlagText(bool set);
QString storedBooleanText(bool set);

// The number a flag's stored text stands for: decimal, or hexadecimal after
// "0x"/"0X"; nothing when it is no number.
std::optional<qint64> parseFlagNumber(QByteArrayView text);

// Sets `key` of `section` in `document` as IniFile::writeString writes it to
// the file: a value that reads back as `value` keeps its bytes. False when the
// value cannot be stored.
bool writeShownText(IniDocument& document, const QString& section, const QString& key,
                    const QString& value);

} // namespace kelvarin
