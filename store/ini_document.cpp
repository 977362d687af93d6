#include "store/ini_document.h"

#include "store/line_scanner.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvarin {

namespace {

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

// Two bytes that a header being searched for has, so that a search can pass
// over most of a large file block by block: `first` at a candidate and `last`
// `distance` bytes further on. A text byte is ORed with the case bit before
// it is compared (0x20 for a letter, which then matches in either case, else
// 0; `first` and `last` hold that bit already). By default the candidates are
// the "[" bytes.
struct CandidateBytes {
    quint8 first = '[';
    quint8 firstCase = 0;
    quint8 last = '[';
    quint8 lastCase = 0;
    qsizetype distance = 0;
    bool atName = false; // a candidate is where the name starts, not its "["

    bool at(const char* candidate, const char* end) const {
        return end - candidate > distance && (quint8(candidate[0]) | firstCase) == first &&
               (quint8(candidate[distance]) | lastCase) == last;
    }
};

quint8 caseBit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 0x20 : 0;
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

    // A header of an ASCII name holds the name: its candidates are where
    // the name's first and last bytes stand at their distance, which rules
    // out most other headers. Other names, and names too short for the two
    // bytes to be rare in a text, are searched by their "[".
    CandidateBytes candidates() const {
        constexpr qsizetype shortestSearched = 3;
        if (!ascii_ || name_.size() < shortestSearched)
            return {};
        const char first = name_.front();
        const char last = name_.back();
        return {quint8(first | caseBit(first)),
                caseBit(first),
                quint8(last | caseBit(last)),
                caseBit(last),
                name_.size() - 1,
                true};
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

bool isLineStart(QByteArrayView text, qsizetype at) {
    return at == 0 || at == firstLineStart(text) || isLineEnd(text[at - 1]);
}

// Where the line of the "[" at `bracket` starts when only blanks stand before
// the "[" on it, else -1.
qsizetype headerLineStart(QByteArrayView text, qsizetype bracket) {
    qsizetype at = bracket;
    while (at > 0 && isBlank(text[at - 1]))
        --at;
    return isLineStart(text, at) ? at : -1;
}

// The name of the header whose "[" stands at `bracket`: up to the first "]"
// or the line's end.
QByteArrayView headerName(QByteArrayView text, qsizetype bracket) {
    qsizetype end = bracket + 1;
    while (end < text.size() && text[end] != ']' && !isLineEnd(text[end]))
        ++end;
    return trimmed(text.sliced(bracket + 1, end - bracket - 1));
}

// The position of the first byte of `bits`, in memory order, that is set.
qsizetype firstSetByte(quint64 bits) {
    const int zeros = std::endian::native == std::endian::little ? std::countr_zero(bits)
                                                                 : std::countl_zero(bits);
    return zeros / 8;
}

// The first candidate in [from, end), or `end`. 64 bytes are tested at once,
// inline, in blocks of 16 (vector extensions of GCC and Clang: SSE2 on
// x86-64, NEON on ARM), as a library call, or a closer look, at every "[" of
// a large file would cost more than the test.
const char* nextCandidate(const char* from, const char* end, const CandidateBytes& bytes) {
    using ByteBlock = quint8 __attribute__((vector_size(16)));
    using WordBlock = quint64 __attribute__((vector_size(16)));
    constexpr qsizetype blockSize = sizeof(ByteBlock);
    constexpr qsizetype blocks = 4;
    const ByteBlock first = ByteBlock{} + bytes.first;
    const ByteBlock firstCase = ByteBlock{} + bytes.firstCase;
    const ByteBlock last = ByteBlock{} + bytes.last;
    const ByteBlock lastCase = ByteBlock{} + bytes.lastCase;
    const auto hitsAt = [&](const char* block) {
        ByteBlock atFirst;
        ByteBlock atLast;
        std::memcpy(&atFirst, block, sizeof atFirst);
        std::memcpy(&atLast, block + bytes.distance, sizeof atLast);
        return WordBlock(ByteBlock((atFirst | firstCase) == first) &
                         ByteBlock((atLast | lastCase) == last));
    };
    for (; end - from >= blocks * blockSize + bytes.distance; from += blocks * blockSize) {
        const WordBlock any = (hitsAt(from) | hitsAt(from + blockSize)) |
                              (hitsAt(from + 2 * blockSize) | hitsAt(from + 3 * blockSize));
        if ((any[0] | any[1]) == 0)
            continue;
        // Found: the block and the byte, tested again.
        for (const char* block = from;; block += blockSize) {
            const WordBlock hits = hitsAt(block);
            if (hits[0] != 0)
                return block + firstSetByte(hits[0]);
            if (hits[1] != 0)
                return block + 8 + firstSetByte(hits[1]);
        }
    }
    while (from < end && !bytes.at(from, end))
        ++from;
    return from;
}

// The "[" before a name that starts at `name`, with only blanks between; -1
// when there is none.
qsizetype bracketBefore(QByteArrayView text, qsizetype name) {
    qsizetype at = name;
    while (at > 0 && isBlank(text[at - 1]))
        --at;
    return at > 0 && text[at - 1] == '[' ? at - 1 : -1;
}

// Where the first header line at or after `from` starts whose name is
// `wanted`, or whose name is any when `wanted` is null; -1 when none does.
// `from` is a line start.
qsizetype findHeader(QByteArrayView text, qsizetype from, const NameMatcher* wanted) {
    const CandidateBytes bytes = wanted ? wanted->candidates() : CandidateBytes();
    const char* const data = text.data();
    const char* const end = data + text.size();
    for (const char* at = data + from;; ++at) {
        at = nextCandidate(at, end, bytes);
        if (at == end)
            return -1;
        const qsizetype bracket = bytes.atName ? bracketBefore(text, at - data) : at - data;
        if (bracket < 0)
            continue;
        const qsizetype lineStart = headerLineStart(text, bracket);
        if (lineStart >= 0 && (!wanted || wanted->matches(headerName(text, bracket))))
            return lineStart;
    }
}

qsizetype endOfLine(QByteArrayView text, qsizetype at) {
    LineScanner lines(text, at);
    LineSpan line;
    lines.next(line);
    return line.end;
}

// The first line of the first section of the wanted name, or -1 when the text
// has none.
qsizetype findSectionBody(QByteArrayView text, const NameMatcher& wanted) {
    const qsizetype header = findHeader(text, 0, &wanted);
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
    const qsizetype autoexecBody = findSectionBody(text, NameMatcher("autoexec"));
    return autoexecBody < 0 ? text.size() : sectionLineStart(text, autoexecBody);
}

KeyPlace findKey(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    const qsizetype body = findSectionBody(text, NameMatcher(section));
    return body < 0 ? KeyPlace() : findKeyInBody(text, body, key);
}

// The value of a key that was found, as a read gives it.
std::optional<QByteArray> readValue(QByteArrayView text, const KeyPlace& place) {
    if (!place.keyFound())
        return std::nullopt;
    const QByteArrayView raw = text.sliced(place.valueBegin, place.valueEnd - place.valueBegin);
    return withoutOuterQuotes(trimmed(raw)).toByteArray();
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

std::optional<QByteArray> IniSection::value(QByteArrayView key) const {
    if (!exists())
        return std::nullopt;
    return readValue(lines_, findKeyInBody(lines_, endOfLine(lines_, 0), key));
}

std::optional<QByteArray> IniDocument::value(QByteArrayView section, QByteArrayView key) const {
    return readValue(bytes_, findKey(bytes_, section, key));
}

IniSection IniDocument::section(QByteArrayView name) const {
    const NameMatcher wanted(name);
    const qsizetype header = findHeader(bytes_, 0, &wanted);
    if (header < 0)
        return {};
    const qsizetype next = findHeader(bytes_, endOfLine(bytes_, header), nullptr);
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

qsizetype findHeaderLine(QByteArrayView text, qsizetype from, QByteArrayView name) {
    const NameMatcher wanted(name);
    return findHeader(text, from, &wanted);
}

qsizetype findAnyHeaderLine(QByteArrayView text, qsizetype from) {
    return findHeader(text, from, nullptr);
}

// Lines go in at a line's start; a last line that lacks its line end gets
// CR LF first.
void IniDocument::insertLines(qsizetype at, const QByteArray& lines) {
    bytes_.insert(at, isLineStart(bytes_, at) ? lines : "\r\n" + lines);
}

} // namespace kelvarin
