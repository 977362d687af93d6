#include "store/ini_document.h"

#include "store/line_scanner.h"

#include <QString>
#include <algorithm>

namespace kelvarin {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

qsizetype firstNonBlank(QByteArrayView text) {
    qsizetype at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

QByteArrayView trimmed(QByteArrayView text) {
    const qsizetype begin = firstNonBlank(text);
    qsizetype end = text.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView withoutOuterQuotes(QByteArrayView value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

bool isAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<uchar>(c) < 0x80; });
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsAsciiIgnoringCase(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// Compares names of the file with one wanted name. Most names are ASCII and
// compare byte by byte; others are compared as text in the locale's encoding.
class NameMatcher {
public:
    explicit NameMatcher(QByteArrayView name)
        : name_(trimmed(name))
        , ascii_(isAscii(name_)) {
        if (!ascii_)
            folded_ = QString::fromLocal8Bit(name_).toCaseFolded();
    }

    bool matches(QByteArrayView candidate) const {
        if (equalsAsciiIgnoringCase(candidate, name_))
            return true;
        return !ascii_ && !isAscii(candidate) &&
               QString::fromLocal8Bit(candidate).toCaseFolded() == folded_;
    }

private:
    QByteArrayView name_;
    bool ascii_;
    QString folded_;
};

// Where a key stands in the text, or where it would go.
struct KeyPlace {
    bool sectionFound = false;
    qsizetype insertAt = -1;   // after the section's last key line, or after its header
    qsizetype valueBegin = -1; // the key's value: after "=" and the blanks that follow it
    qsizetype valueEnd = -1;   // the end of the key's line, before its line end
    bool keyFound() const { return valueBegin >= 0; }
};

QByteArrayView headerName(QByteArrayView afterBracket) {
    const qsizetype close = afterBracket.indexOf(']');
    return trimmed(close < 0 ? afterBracket : afterBracket.first(close));
}

KeyPlace findKey(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    const NameMatcher wantedSection(section);
    const NameMatcher wantedKey(key);
    KeyPlace place;
    LineScanner lines(text);
    LineSpan line;
    while (lines.next(line)) {
        const QByteArrayView content = text.sliced(line.begin, line.contentEnd - line.begin);
        const qsizetype lead = firstNonBlank(content);
        if (lead == content.size())
            continue;
        if (content[lead] == '[') {
            if (place.sectionFound)
                break;
            place.sectionFound = wantedSection.matches(headerName(content.sliced(lead + 1)));
            place.insertAt = line.end;
            continue;
        }
        if (!place.sectionFound || content[lead] == ';')
            continue;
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

bool holdsLineBreak(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n');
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

std::optional<QByteArray> IniDocument::value(QByteArrayView section, QByteArrayView key) const {
    const KeyPlace place = findKey(bytes_, section, key);
    if (!place.keyFound())
        return std::nullopt;
    const QByteArrayView raw =
        QByteArrayView(bytes_).sliced(place.valueBegin, place.valueEnd - place.valueBegin);
    return withoutOuterQuotes(trimmed(raw)).toByteArray();
}

bool IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    if (!canStore(section, key, value))
        return false;
    const KeyPlace place = findKey(bytes_, section, key);
    if (place.keyFound())
        bytes_.replace(place.valueBegin, place.valueEnd - place.valueBegin, value);
    else if (place.sectionFound)
        insertLines(place.insertAt, keyLine(key, value));
    else
        insertLines(bytes_.size(), sectionHeader(section) + keyLine(key, value));
    return true;
}

// Lines go in after a line end; a last line that lacks one gets CR LF first.
void IniDocument::insertLines(qsizetype at, const QByteArray& lines) {
    const bool afterLineEnd = at == 0 || bytes_[at - 1] == '\r' || bytes_[at - 1] == '\n';
    bytes_.insert(at, afterLineEnd ? lines : "\r\n" + lines);
}

} // namespace kelvarin
