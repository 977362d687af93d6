#include "store/ini_document.h"

#include "store/byte_text.h"
#include "store/header_search.h"
#include "store/ini_name.h"
#include "store/line_scanner.h"

#include <algorithm>

namespace kelvarin {

namespace {

qsizetype firstNonBlank(QByteArrayView text) {
    qsizetype at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// Where a key stands in the text, or where it would go.
struct KeyPlace {
    bool sectionFound = false;
    qsizetype insertAt = -1;   // after the section's last key line, or after its header
    qsizetype valueBegin = -1; // the key's value: after "=" and the blanks that follow it
    qsizetype valueEnd = -1;   // the end of the key's line, before its line end
    bool keyFound() const { return valueBegin >= 0; }
};

// The first line of the first section of the wanted name, or -1 when the text
// has none.
qsizetype findSectionBody(QByteArrayView text, QByteArrayView wanted) {
    const qsizetype header = findHeaderLine(text, 0, wanted);
    return header < 0 ? -1 : endOfLine(text, header);
}

// The key in the section whose lines start at `body`.
KeyPlace findKeyInBody(QByteArrayView text, qsizetype body, QByteArrayView key) {
    KeyPlace place;
    place.sectionFound = true;
    place.insertAt = body;
    const NameMatcher wantedKey(key);
    LineScanner lines(text, body);
    LineSpan line;
    while (lines.next(line)) {
        const QByteArrayView content = text.sliced(line.begin, line.contentEnd - line.begin);
        const qsizetype lead = firstNonBlank(content);
        if (lead == content.size() || content[lead] == ';')
            continue;
        if (content[lead] == '[')
            break;
        const qsizetype equals = content.indexOf('=');
        if (equals < 0)
            continue;
        place.insertAt = line.end;
        if (wantedKey.matches(trimmed(content.first(equals)))) {
            const qsizetype afterEquals = equals + 1;
            place.valueBegin =
                line.begin + afterEquals + firstNonBlank(content.sliced(afterEquals));
            place.valueEnd = line.contentEnd;
            break;
        }
    }
    return place;
}

// The first byte of the header line of a section whose body starts at
// `body`: back over the header's line end, then over the header itself,
// which holds no line end.
qsizetype sectionLineStart(QByteArrayView text, qsizetype body) {
    qsizetype at = body;
    if (at > 0 && text[at - 1] == '\n')
        --at;
    if (at > 0 && text[at - 1] == '\r')
        --at;
    while (!isLineStart(text, at))
        --at;
    return at;
}

// Where a missing section goes: before the first [autoexec] header, since
// DOSBox takes every line from there up to the next section it knows for a
// command; at the end when there is none.
qsizetype newSectionPlace(QByteArrayView text) {
    const qsizetype autoexecBody = findSectionBody(text, "autoexec");
    return autoexecBody < 0 ? text.size() : sectionLineStart(text, autoexecBody);
}

KeyPlace findKey(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    const qsizetype body = findSectionBody(text, section);
    return body < 0 ? KeyPlace() : findKeyInBody(text, body, key);
}

// The value of a key that was found, as a read gives it.
std::optional<QByteArray> readValue(QByteArrayView text, const KeyPlace& place) {
    if (!place.keyFound())
        return std::nullopt;
    const QByteArrayView raw = text.sliced(place.valueBegin, place.valueEnd - place.valueBegin);
    return withoutOuterQuotes(trimmed(raw)).toByteArray();
}

bool canStore(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    const QByteArrayView keyName = trimmed(key);
    const bool keyStartsLine =
        !keyName.isEmpty() && (keyName.front() == '[' || keyName.front() == ';');
    return !holdsLineBreak(section) && !holdsLineBreak(key) && !holdsLineBreak(value) &&
           !section.contains(']') && !key.contains('=') && !keyStartsLine;
}

QByteArray keyLine(QByteArrayView key, QByteArrayView value) {
    QByteArray line = trimmed(key).toByteArray();
    line += '=';
    line += value;
    line += "\r\n";
    return line;
}

QByteArray sectionHeader(QByteArrayView section) {
    QByteArray line = "[";
    line += trimmed(section);
    line += "]\r\n";
    return line;
}

} // namespace

std::optional<QByteArray> IniSection::value(QByteArrayView key) const {
    if (!exists())
        return std::nullopt;
    return readValue(lines_, findKeyInBody(lines_, endOfLine(lines_, 0), key));
}

namespace {

// A key line of a section body: its name, and where its value is.
struct KeyLine {
    QByteArrayView name;
    QByteArrayView value; // after "=" and the blanks that follow it
};

// What the line is when it is a key line; a header ends the body.
enum class BodyLine { Key, Other, Header };

BodyLine bodyLine(QByteArrayView content, KeyLine& key) {
    const qsizetype lead = firstNonBlank(content);
    if (lead == content.size() || content[lead] == ';')
        return BodyLine::Other;
    if (content[lead] == '[')
        return BodyLine::Header;
    const qsizetype equals = content.indexOf('=');
    if (equals < 0)
        return BodyLine::Other;
    key.name = trimmed(content.first(equals));
    const QByteArrayView afterEquals = content.sliced(equals + 1);
    key.value = afterEquals.sliced(firstNonBlank(afterEquals));
    return BodyLine::Key;
}

QByteArray asciiLowered(QByteArrayView name) {
    QByteArray lower(name.size(), Qt::Uninitialized);
    std::transform(name.begin(), name.end(), lower.begin(), asciiLower);
    return lower;
}

} // namespace

QHash<QByteArray, QByteArray> IniSection::asciiKeyValues() const {
    QHash<QByteArray, QByteArray> values;
    if (!exists())
        return values;
    LineScanner lines(lines_, endOfLine(lines_, 0));
    LineSpan line;
    KeyLine key;
    while (lines.next(line)) {
        const BodyLine kind =
            bodyLine(QByteArrayView(lines_).sliced(line.begin, line.contentEnd - line.begin), key);
        if (kind == BodyLine::Header)
            break;
        if (kind != BodyLine::Key || !isAscii(key.name))
            continue;
        const QByteArray name = asciiLowered(key.name);
        if (!values.contains(name))
            values.insert(name, withoutOuterQuotes(trimmed(key.value)).toByteArray());
    }
    return values;
}

std::optional<QByteArray> IniDocument::value(QByteArrayView section, QByteArrayView key) const {
    return readValue(bytes_, findKey(bytes_, section, key));
}

IniSection IniDocument::section(QByteArrayView name) const {
    const qsizetype header = findHeaderLine(bytes_, 0, name);
    if (header < 0)
        return {};
    const qsizetype next = findAnyHeaderLine(bytes_, endOfLine(bytes_, header));
    return IniSection(bytes_.sliced(header, (next < 0 ? bytes_.size() : next) - header));
}

bool IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    if (!canStore(section, key, value))
        return false;
    const KeyPlace place = findKey(bytes_, section, key);
    if (place.keyFound()) {
        // A value that starts with blanks brings its own: it replaces those
        // after "=" too, or every repeated write would add them once more.
        qsizetype from = place.valueBegin;
        while (!value.isEmpty() && isBlank(value.front()) && isBlank(bytes_[from - 1]))
            --from;
        bytes_.replace(from, place.valueEnd - from, value);
    } else if (place.sectionFound)
        insertLines(place.insertAt, keyLine(key, value));
    else
        insertLines(newSectionPlace(bytes_), sectionHeader(section) + keyLine(key, value));
    return true;
}

void IniDocument::removeKey(QByteArrayView section, QByteArrayView key) {
    for (KeyPlace place = findKey(bytes_, section, key); place.keyFound();
         place = findKey(bytes_, section, key)) {
        qsizetype begin = place.valueBegin;
        while (!isLineStart(bytes_, begin))
            --begin;
        bytes_.remove(begin, endOfLine(bytes_, place.valueEnd) - begin);
    }
}

void IniDocument::replaceKeys(QByteArrayView section, const QSet<QByteArray>& removed,
                              const QByteArray& keyLines) {
    const qsizetype body = findSectionBody(bytes_, section);
    if (body < 0) {
        if (!keyLines.isEmpty())
            insertLines(newSectionPlace(bytes_), sectionHeader(section) + keyLines);
        return;
    }
    QByteArray kept = bytes_.first(body);
    qsizetype insertAt = kept.size();
    qsizetype rest = bytes_.size();
    LineScanner lines(bytes_, body);
    LineSpan line;
    KeyLine key;
    while (lines.next(line)) {
        const BodyLine kind =
            bodyLine(QByteArrayView(bytes_).sliced(line.begin, line.contentEnd - line.begin), key);
        if (kind == BodyLine::Header) {
            rest = line.begin;
            break;
        }
        const bool goes =
            kind == BodyLine::Key && isAscii(key.name) && removed.contains(asciiLowered(key.name));
        if (goes)
            continue;
        kept.append(QByteArrayView(bytes_).sliced(line.begin, line.end - line.begin));
        if (kind == BodyLine::Key)
            insertAt = kept.size();
    }
    kept.append(QByteArrayView(bytes_).sliced(rest));
    bytes_ = std::move(kept);
    if (!keyLines.isEmpty())
        insertLines(insertAt, keyLines);
}

// Lines go in at a line's start; a last line that lacks its line end gets
// CR LF first.
void IniDocument::insertLines(qsizetype at, const QByteArray& lines) {
    bytes_.insert(at, isLineStart(bytes_, at) ? lines : "\r\n" + lines);
}

} // namespace kelvarin
