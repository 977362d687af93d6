#include "store/ini_file.h"

#include "store/byte_text.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/header_search.h"
#include "store/line_scanner.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace kelvarin {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<qint64> parseHex(QByteArrayView digits) {
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    bool ok = false;
    const qint64 number = digits.toByteArray().toLongLong(&ok, 16);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<qint64> parseDecimal(QByteArrayView text) {
    const QByteArrayView digits =
        text.startsWith('-') || text.startsWith('+') ? text.sliced(1) : text;
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toByteArray().toLongLong(&ok, 10);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

std::optional<qint64> parseFlagNumber(QByteArrayView text) {
    if (text.startsWith("0x") || text.startsWith("0X"))
        return parseHex(text.sliced(2));
    return parseDecimal(text);
}

namespace {

// Where the last line end of `bytes` ends, or 0 when it has none.
qsizetype afterLastLineEnd(QByteArrayView bytes) {
    qsizetype at = bytes.size();
    while (at > 0 && bytes[at - 1] != '\n' && bytes[at - 1] != '\r')
        --at;
    return at;
}

// The lines of the first section `name` of the file, read block by block up
// to the next header, so reading stops at the section's end. The bytes before
// the section are let go block by block; only whole lines are searched, as a
// header's name may go on in the next block. The file is read as long as it
// was when opened. Nothing when the file cannot be read.
std::optional<IniSection> readSectionLines(const QString& path, QByteArrayView name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    qint64 left = file.size();
    QByteArray buffer;      // from a line start on: what was read and not let go
    qsizetype searched = 0; // bytes of `buffer` already searched
    qsizetype header = -1;  // where the section's header line starts in `buffer`
    qsizetype blockSize = iniFirstReadBlockSize;
    for (bool atEnd = false; !atEnd; blockSize = iniReadBlockSize) {
        const qsizetype filled = buffer.size();
        const qsizetype wanted = qsizetype(std::min<qint64>(left, blockSize));
        buffer.resize(filled + wanted);
        const qint64 count = wanted > 0 ? file.read(buffer.data() + filled, wanted) : 0;
        if (count < 0)
            return std::nullopt;
        buffer.resize(filled + qsizetype(count));
        left = count > 0 ? left - count : 0;
        atEnd = left == 0;
        const qsizetype whole = atEnd ? buffer.size() : afterLastLineEnd(buffer);
        const QByteArrayView lines = QByteArrayView(buffer).first(whole);
        if (header < 0) {
            header = findHeaderLine(lines, searched, name);
            if (header < 0) {
                std::memmove(buffer.data(), buffer.constData() + whole,
                             static_cast<size_t>(buffer.size() - whole));
                buffer.resize(buffer.size() - whole);
                searched = 0;
                continue;
            }
            searched = endOfLine(lines, header);
        }
        const qsizetype next = findAnyHeaderLine(lines, searched);
        if (next >= 0)
            return IniSection(buffer.sliced(header, next - header));
        searched = whole;
    }
    return header < 0 ? IniSection() : IniSection(buffer.sliced(header));
}

} // namespace

namespace {} // namespace

QString IniFileSection::readString(const QString& key, const QString& defaultValue) const {
    const std::optional<QByteArray> found = value(key);
    return found ? shownText(*found) : defaultValue;
}

bool IniFileSection::readFlag(const QString& key, bool defaultValue) const {
    const std::optional<QByteArray> found = value(key);
    const std::optional<qint64> number = found ? parseFlagNumber(*found) : std::nullopt;
    return number ? *number != 0 : defaultValue;
}

bool IniFileSection::readBoolean(const QString& key) const {
    return value(key) == QByteArrayView(storedTrue);
}

bool IniFileSection::holdsFlag(const QString& key, bool set) const {
    return value(key) == storedFlagText(set).toLatin1();
}

std::optional<QByteArray> IniFileSection::value(const QString& key) const {
    return section_.value(key.toLocal8Bit());
}

IniFileSection IniFileSnapshot::section(const QString& name) const {
    return IniFileSection(document_.section(name.toLocal8Bit()));
}

IniFileSnapshot IniFile::read() const {
    std::optional<QByteArray> bytes = readWholeFile(resolveCaseInsensitive(path_));
    return IniFileSnapshot(IniDocument(bytes ? std::move(*bytes) : QByteArray()));
}

IniFileSection IniFile::readSection(const QString& section) const {
    std::optional<IniSection> lines =
        readSectionLines(resolveCaseInsensitive(path_), section.toLocal8Bit());
    return IniFileSection(lines ? std::move(*lines) : IniSection());
}

namespace {

// A value that reads back as the text to write (a path in another encoding,
// a value longer than a read returns) was not changed by whoever shows it:
// its stored bytes stay.
bool holdsText(const std::optional<QByteArray>& stored, const QString& text) {
    return stored && shownText(*stored) == text;
}

} // namespace

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return readSection(section).readString(key, defaultValue);
}

bool IniFile::readFlag(const QString& section, const QString& key, bool defaultValue) const {
    return readSection(section).readFlag(key, defaultValue);
}

bool IniFile::readBoolean(const QString& section, const QString& key) const {
    return readSection(section).readBoolean(key);
}

// Most writes, those of a load that ticks a box to the flag stored and of a
// Save of values the user left, find the text stored already: that shows in
// the file up to the section's end, without reading all of it. Otherwise the
// whole file is read, and looked at again, as another program may have
// written it in between.
void IniFile::writeString(const QString& section, const QString& key, const QString& value) const {
    const std::optional<IniSection> lines =
        readSectionLines(resolveCaseInsensitive(path_), section.toLocal8Bit());
    if (lines && holdsText(lines->value(key.toLocal8Bit()), value))
        return;
    IniDocument document = readForWrite();
    if (!writeShownText(document, section, key, value))
        throw Error(cannotWriteMessage(resolveCaseInsensitive(path_)));
    replace(document);
}

bool writeShownText(IniDocument& document, const QString& section, const QString& key,
                    const QString& value) {
    const QByteArray sectionName = section.toLocal8Bit();
    const QByteArray keyName = key.toLocal8Bit();
    return holdsText(document.value(sectionName, keyName), value) ||
           document.setValue(sectionName, keyName, value.toLocal8Bit());
}

void IniFile::writeFlag(const QString& section, const QString& key, bool set) const {
    writeString(section, key, storedFlagText(set));
}

void IniFile::writeBoolean(const QString& section, const QString& key, bool set) const {
    writeString(section, key, storedBooleanText(set));
}

IniDocument IniFile::readForWrite() const {
    const QString path = resolveCaseInsensitive(path_);
    std::optional<QByteArray> bytes = QFileInfo::exists(path) ? readWholeFile(path) : QByteArray();
    if (!bytes)
        throw Error(cannotWriteMessage(path));
    return IniDocument(std::move(*bytes));
}

// A document that holds the file's bytes already leaves the file untouched
// (replaceFile).
void IniFile::replace(const IniDocument& document) const {
    const QString path = resolveCaseInsensitive(path_);
    if (!replaceFile(path, document.bytes()))
        throw Error(cannotWriteMessage(path));
}

QString storedFlagText(bool set) {
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

QString storedBooleanText(bool set) {
    return QString::fromLatin1(set ? storedTrue : storedFalse);
}

} // namespace kelvarin
