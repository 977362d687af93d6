#pragma once
// The text of one INI file, held as its exact bytes and read and written with
// the rules of the Windows private-profile functions, which hand-written
// DOSBox configuration files rely on:
// - section and key names match regardless of letter case; blanks and tabs
//   around a section name (inside the brackets), a key and a value are
//   ignored, and one pair of matching outer quotes ("" or '') is removed from
//   a value;
// - a line whose first non-blank character is ";" is a comment; a header line
//   starts with "[" and its name ends at the first "]" or the line's end;
//   lines before the first header belong to no section;
// - the first section of a name, and the first key of a name in it, win;
// - a UTF-8 byte-order mark at the start of the text is no part of its
//   first line, and stays.
// A write changes one line or adds lines; every other byte stays as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <optional>

namespace kelvarin {

// The lines of one section as a text holds them: the header line of its
// first appearance and the lines up to the next header (or the text's end).
// Its keys read as they do in the whole text.
class IniSection {
public:
    IniSection() = default; // a section the text does not have
    // `lines` starts with the section's header line.
    explicit IniSection(QByteArray lines)
        : lines_(std::move(lines)) {}

    bool exists() const { return !lines_.isEmpty(); }
    const QByteArray& lines() const { return lines_; }

    // As IniDocument::value for this section.
    std::optional<QByteArray> value(QByteArrayView key) const;
    // Every key with an ASCII name, lower-cased, with its value as value()
    // reads it: the reads of many keys cost one pass over the section.
    QHash<QByteArray, QByteArray> asciiKeyValues() const;

private:
    QByteArray lines_;
};

class IniDocument {
public:
    explicit IniDocument(QByteArray bytes = {})
        : bytes_(std::move(bytes)) {}

    const QByteArray& bytes() const { return bytes_; }

    // The value of `key` in section `section`; nothing when the section or the
    // key is missing, an empty text when the key has an empty value.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    // The lines of `section`, found once for the reads of all its keys.
    IniSection section(QByteArrayView name) const;

    // Sets `key` of `section` to `value`, written verbatim:
    // - an existing key gets the new value in place, its spelling and the
    //   blanks around "=" kept;
    // - a missing key is added after the last key line of its section;
    // - a missing section is added with the key before the first [autoexec]
    //   header (the emulator would take its lines after that header for
    //   commands), or at the end when there is none.
    // New lines end in CR LF. False, with nothing changed, when the names or
    // the value would not read back as written (a line break anywhere, a "]"
    // in the section, a "=" in the key, a key that would start a header or a
    // comment).
    bool setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    // Removes every line of `key` in the first section `section`, line ends
    // included; every other byte stays.
    void removeKey(QByteArrayView section, QByteArrayView key);
    // In one pass: removes every line of the keys `removed` (ASCII names,
    // lower-cased) from the first section `section`, then puts `keyLines`
    // (whole lines, each ended, that setValue could write) after its last
    // key line left, as setValue would add them one by one; a missing
    // section is added as setValue adds one. Every other byte stays.
    void replaceKeys(QByteArrayView section, const QSet<QByteArray>& removed,
                     const QByteArray& keyLines);

private:
    void insertLines(qsizetype at, const QByteArray& lines);

    QByteArray bytes_;
};

} // namespace kelvarin
