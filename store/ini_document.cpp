#include "store/ini_document.h"

#include "store/line_scanner.h"

#include <QString>
#include <algorithm>
#include <cstring>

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

// Compared from the end: the names of a file mostly share their beginnings
// (project1, project2, ...), so a mismatch shows soonest there.
bool equalsAsciiIgnoringCase(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && std::equal(a.rbegin(), a.rend(), b.rbegin(), [](char x, char y) {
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

    // A quick check of the text after a header's "[": false when no header
    // starting there can have the name. Most headers of a large file are
    // ruled out by their first bytes after the name's length.
    bool couldName(QByteArrayView afterBracket) const {
        if (!ascii_ || afterBracket.isEmpty() || isBlank(afterBracket.front()))
            return true;
        if (afterBracket.size() < name_.size())
            return false;
        if (afterBracket.size() > name_.size()) {
            const char next = afterBracket[name_.size()];
            if (next != ']' && !isBlank(next) && next != '\r' && next != '\n')
                return false;
        }
        return equalsAsciiIgnoringCase(afterBracket.first(name_.size()), name_);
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

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A UTF-8 byte-order mark that an editor put at the start of the file: the
// first line begins after it, and it stays where it is.
constexpr QByteArrayView byteOrderMark{"\xef\xbb\xbf"};

bool isLineStart(QByteArrayView text, qsizetype at) {
    return at == 0 || (at == byteOrderMark.size() && text.startsWith(byteOrderMark)) ||
           isLineEnd(text[at - 1]);
}

// Whether only blanks stand between the line's start and `at`.
bool startsLine(QByteArrayView text, qsizetype at) {
    while (at > 0 && isBlank(text[at - 1]))
        --at;
    return isLineStart(text, at);
}

// The name of the header whose "[" stands at `bracket`: up to the first "]"
// or the line's end.
QByteArrayView headerName(QByteArrayView text, qsizetype bracket) {
    qsizetype end = bracket + 1;
    while (end < text.size() && text[end] != ']' && !isLineEnd(text[end]))
        ++end;
    return trimmed(text.sliced(bracket + 1, end - bracket - 1));
}

// The first line of the first section of the wanted name, or -1 when the text
// has none. Only "[" bytes can start a header, so the search jumps from one to
// the next instead of going through every line.
qsizetype findSectionBody(QByteArrayView text, const NameMatcher& wanted) {
    const char* const data = text.data();
    const char* const end = data + text.size();
    for (const char* from = data; from < end; ++from) {
        from = static_cast<const char*>(std::memchr(from, '[', static_cast<size_t>(end - from)));
        if (!from)
            return -1;
        const qsizetype bracket = from - data;
        if (wanted.couldName(text.sliced(bracket + 1)) && startsLine(text, bracket) &&
            wanted.matches(headerName(text, bracket))) {
            LineScanner header(text, bracket);
            LineSpan line;
            header.next(line);
            return line.end;
        }
    }
    return -1;
}

KeyPlace findKey(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    KeyPlace place;
    const qsizetype body = findSectionBody(text, NameMatcher(section));
    if (body < 0)
        return place;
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
qsizetype headerLineStart(QByteArrayView text, qsizetype body) {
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
    const qsizetype autoexecBody = findSectionBody(text, NameMatcher("autoexec"));
    return autoexecBody < 0 ? text.size() : headerLineStart(text, autoexecBody);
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

// Lines go in at a line's start; a last line that lacks its line end gets
// CR LF first.
void IniDocument::insertLines(qsizetype at, const QByteArray& lines) {
    bytes_.insert(at, isLineStart(bytes_, at) ? lines : "\r\n" + lines);
}

} // namespace kelvarin
