#include "store/ini_file.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_document.h"

#include <QFileInfo>
#include <algorithm>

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

std::optional<QByteArray> IniFile::readValue(const QString& section, const QString& key) const {
    std::optional<QByteArray> bytes = readWholeFile(resolveCaseInsensitive(path_));
    if (!bytes)
        return std::nullopt;
    return IniDocument(std::move(*bytes)).value(section.toLocal8Bit(), key.toLocal8Bit());
}

namespace {

QString shownText(const QByteArray& stored) {
    return QString::fromLocal8Bit(stored).left(maxIniValueLength);
}

// A value that reads back as the text to write (a path in another encoding,
// a value longer than a read returns) was not changed by whoever shows it:
// its stored bytes stay.
bool holdsText(const IniDocument& document, const QString& section, const QString& key,
               const QString& text) {
    const std::optional<QByteArray> stored =
        document.value(section.toLocal8Bit(), key.toLocal8Bit());
    return stored && shownText(*stored) == text;
}

} // namespace

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const std::optional<QByteArray> value = readValue(section, key);
    return value ? shownText(*value) : defaultValue;
}

bool IniFile::readFlag(const QString& section, const QString& key, bool defaultValue) const {
    const std::optional<QByteArray> value = readValue(section, key);
    const std::optional<qint64> number = value ? parseFlagNumber(*value) : std::nullopt;
    return number ? *number != 0 : defaultValue;
}

bool IniFile::readBoolean(const QString& section, const QString& key) const {
    return readValue(section, key) == QByteArrayLiteral("true");
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const {
    const QString path = resolveCaseInsensitive(path_);
    std::optional<QByteArray> bytes = QFileInfo::exists(path) ? readWholeFile(path) : QByteArray();
    if (!bytes)
        throw Error(cannotWriteMessage(path));
    IniDocument document(std::move(*bytes));
    if (holdsText(document, section, key, value))
        return;
    if (!document.setValue(section.toLocal8Bit(), key.toLocal8Bit(), value.toLocal8Bit()) ||
        !replaceFile(path, document.bytes()))
        throw Error(cannotWriteMessage(path));
}

void IniFile::writeFlag(const QString& section, const QString& key, bool set) const {
    writeString(section, key, set ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeBoolean(const QString& section, const QString& key, bool set) const {
    writeString(section, key, set ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace kelvarin
