/*
 * Cuts a configuration file into lines at LF and decides what each one is to an emulator.
 * readConfLines sets a line's byte offsets and hands it to a LineReader, which carries the current
 * section from line to line, so lines have to be read in order from the start of the text. A
 * ConfDialect supplies the known section names and the rules that differ between emulators.
 * Offsets in a ConfLine count from the start of the whole text, so they hold only together with
 * that text.
 */
#include "emulator/conf_reader.h"

#include "store/byte_text.h"
#include "store/line_scanner.h"

#include <algorithm>
#include <cstring>

namespace kelvarin {

namespace {

// What DOSBox 0.74 trims from a line and from a key's name and value.
bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n';
}

// Works on offsets into the whole text. A span of nothing but blanks collapses to begin == end,
// which the callers take as empty.
void trimSpan(QByteArrayView text, qsizetype& begin, qsizetype& end) {
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
}

QByteArray lowered(QByteArrayView text) {
    QByteArray lower(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), lower.begin(), asciiLower);
    return lower;
}

QByteArrayList namesOf(std::initializer_list<const char*> names) {
    QByteArrayList list;
    for (const char* name : names)
        list.append(name);
    return list;
}

// The sections of each emulator's own configuration file, [autoexec] aside.
const QByteArrayList& sectionsOf(Dialect dialect) {
    static const QByteArrayList dosbox074 =
        namesOf({"sdl", "dosbox", "render", "cpu", "mixer", "midi", "sblaster", "gus", "speaker",
                 "joystick", "serial", "dos", "ipx"});
    static const QByteArrayList staging = namesOf(
        {"sdl",   "dosbox",     "render",     "composite",   "cpu",       "voodoo",   "capture",
         "mouse", "mixer",      "fluidsynth", "soundcanvas", "midi",      "sblaster", "gus",
         "imfc",  "innovation", "speaker",    "disknoise",   "reelmagic", "joystick", "serial",
         "dos",   "ipx",        "ethernet",   "webserver"});
    static const QByteArrayList dosboxX = namesOf({"sdl",
                                                   "log",
                                                   "dosbox",
                                                   "render",
                                                   "pc98",
                                                   "dosv",
                                                   "video",
                                                   "script",
                                                   "vsync",
                                                   "cpu",
                                                   "keyboard",
                                                   "ttf",
                                                   "voodoo",
                                                   "mixer",
                                                   "midi",
                                                   "sblaster",
                                                   "sblaster2",
                                                   "gus",
                                                   "innova",
                                                   "imfc",
                                                   "speaker",
                                                   "joystick",
                                                   "mapper",
                                                   "serial",
                                                   "parallel",
                                                   "printer",
                                                   "dos",
                                                   "ipx",
                                                   "ne2000",
                                                   "ethernet, pcap",
                                                   "ethernet, slirp",
                                                   "ide, primary",
                                                   "ide, secondary",
                                                   "ide, tertiary",
                                                   "ide, quaternary",
                                                   "ide, quinternary",
                                                   "ide, sexternary",
                                                   "ide, septernary",
                                                   "ide, octernary",
                                                   "fdc, primary",
                                                   "4dos",
                                                   "config",
                                                   "devices"});
    // DosboxX is matched whole, Staging by any bit of its mask; whatever remains gets the 0.74
    // list.
    if (dialect == DosboxX)
        return dosboxX;
    return (dialect & anyStaging) != 0 ? staging : dosbox074;
}

QByteArrayList everySection() {
    QByteArrayList sections;
    for (const Dialect dialect : {Dosbox074, Staging083, DosboxX})
        for (const QByteArray& name : sectionsOf(dialect))
            if (!sections.contains(name))
                sections.append(name);
    return sections;
}

// Gets the first byte after trimming, so an indented "#" starts a comment too. The caller has to
// rule out an empty line first.
bool isComment(char first, Dialect dialect) {
    return first == '#' || first == '\0' || (first == '%' && dialect != DosboxX);
}

// Reads one line after another, keeping the section the emulator is in.
class LineReader {
public:
    explicit LineReader(const ConfDialect& dialect)
        : dialect_(dialect) {}

    // Needs begin and contentEnd set, and the whole text rather than the line. The order of the
    // tests matters: headers come before commands, or [autoexec] would never end, and commands
    // before keys, or "SET A=B" in [autoexec] would become a key.
    void read(QByteArrayView text, ConfLine& line) {
        line.textBegin = line.begin;
        line.textEnd = line.contentEnd;
        trimSpan(text, line.textBegin, line.textEnd);
        // Set before the early returns, so that a blank or comment line inside [autoexec] still
        // carries that section and counts as part of its body.
        line.written = written_;
        line.section = section_;
        const QByteArrayView content = text.sliced(line.textBegin, line.textEnd - line.textBegin);
        if (content.isEmpty() || isComment(content.front(), dialect_.dialect))
            return;
        if (content.front() == '[') {
            readHeader(content, line);
            return;
        }
        if (section_ == autoexecSectionName) {
            line.kind = ConfLineKind::Command;
            return;
        }
        readKey(text, line);
    }

private:
    void readHeader(QByteArrayView content, ConfLine& line) {
        // In "[cpu] x" the bracket closes at 4, so the name is the three bytes after "[" and the
        // rest is ignored. Without a "]" the line stays Nothing and the section goes on.
        const qsizetype close = content.indexOf(']');
        if (close < 0)
            return;
        line.name = lowered(content.sliced(1, close - 1));
        // Kept for unknown names too: after [cpu] and then [foo], DOSBox 0.74 files a key under
        // section "cpu" while written says "foo".
        written_ = line.name;
        line.written = written_;
        if (line.name == autoexecSectionName || dialect_.knows(line.name)) {
            section_ = line.name;
            line.kind = ConfLineKind::Header;
        } else {
            // Emptying the section also closes an open [autoexec]. The other dialects leave it as
            // it was, so an unknown header inside [autoexec] stays part of its body.
            if (dialect_.dialect == DosboxX)
                section_.clear();
            line.kind = ConfLineKind::UnknownHeader;
        }
        line.section = section_;
    }

    // Splits at the first "=", so the value may hold more of them. For "cycles = max 90%" at
    // offset 0 the "=" is at 7, the name spans 0 to 6 and the value 9 to 16. A line with no name
    // before the "=" stays Nothing.
    static void readKey(QByteArrayView text, ConfLine& line) {
        const qsizetype equals =
            text.sliced(line.textBegin, line.textEnd - line.textBegin).indexOf('=');
        if (equals < 0)
            return;
        line.nameBegin = line.textBegin;
        line.nameEnd = line.textBegin + equals;
        trimSpan(text, line.nameBegin, line.nameEnd);
        if (line.nameBegin == line.nameEnd)
            return;
        line.kind = ConfLineKind::Key;
        line.name = lowered(text.sliced(line.nameBegin, line.nameEnd - line.nameBegin));
        // An empty value begins after the blanks that end the line, where a
        // value written into it goes.
        line.valueBegin = line.textBegin + equals + 1;
        while (line.valueBegin < line.contentEnd && isTrimmed(text[line.valueBegin]))
            ++line.valueBegin;
        // With an empty value textEnd lies right after the "=": for "key=" and three blanks it is
        // 4, while valueBegin has moved on to 7. Taking the larger keeps the span empty instead of
        // negative.
        line.valueEnd = std::max(line.textEnd, line.valueBegin);
    }

    const ConfDialect& dialect_;
    QByteArray section_;
    QByteArray written_;
};

} // namespace

// Compares byte for byte, so the name has to be in lower case already. The built-in lists leave
// out autoexec, which readHeader tests for itself.
bool ConfDialect::knows(QByteArrayView lowerName) const {
    return std::any_of(sections.begin(), sections.end(),
                       [lowerName](const QByteArray& name) { return name == lowerName; });
}

const ConfDialect& confDialect() {
    // Dosbox074 picks the rules here: "%" starts a comment and an unknown header leaves the
    // section open. Only the names and the byte-order mark are treated more widely than in 0.74
    // itself.
    static const ConfDialect anyEmulator{Dosbox074, everySection(), true};
    return anyEmulator;
}

const ConfDialect& confDialect(Dialect dialect) {
    static const ConfDialect dosbox074{Dosbox074, sectionsOf(Dosbox074), false};
    static const ConfDialect staging{Staging083, sectionsOf(Staging083), true};
    static const ConfDialect dosboxX{DosboxX, sectionsOf(DosboxX), true};
    if (dialect == DosboxX)
        return dosboxX;
    return (dialect & anyStaging) != 0 ? staging : dosbox074;
}

ConfDialect confDialect(Dialect dialect, QByteArrayList knownSections) {
    // The lookup does not fold case, so a name kept as "SBlaster" would never match.
    for (QByteArray& name : knownSections)
        name = lowered(name);
    return {dialect, std::move(knownSections), dialect != Dosbox074};
}

// For "a\r\nb" the first line has begin 0, contentEnd 1 and end 3, the second 3, 4 and 4. Empty
// text gives no lines, and a final LF adds no empty line after it. Each pass ends beyond where it
// began, so the loop comes to an end.
QList<ConfLine> readConfLines(QByteArrayView text, const ConfDialect& dialect) {
    QList<ConfLine> lines;
    LineReader reader(dialect);
    qsizetype at = 0;
    const qsizetype firstLine = dialect.skipsByteOrderMark ? firstLineStart(text) : 0;
    while (at < text.size()) {
        const auto* lf = static_cast<const char*>(
            std::memchr(text.data() + at, '\n', static_cast<size_t>(text.size() - at)));
        ConfLine line;
        // The reader has to start after a skipped byte-order mark, or a "[" behind it would not be
        // the line's first byte.
        line.begin = at == 0 ? firstLine : at;
        line.end = lf ? lf - text.data() + 1 : text.size();
        line.contentEnd = lf ? line.end - 1 : line.end;
        if (line.contentEnd > line.begin && text[line.contentEnd - 1] == '\r')
            --line.contentEnd;
        reader.read(text, line);
        // Back to the true start, so the mark belongs to the first line and the lines put together
        // from begin to end give the text back unchanged.
        line.begin = at;
        lines.append(std::move(line));
        at = lines.back().end;
    }
    return lines;
}

QByteArrayView lineBytes(QByteArrayView text, const ConfLine& line) {
    return text.sliced(line.begin, line.contentEnd - line.begin);
}

// Uses a reader of its own, so lines around this one have no say. Empty text gives no line and
// text that goes on after an LF gives several; both answer false, as does an unknown header.
bool endsAutoexec(QByteArrayView line, const ConfDialect& dialect) {
    const QList<ConfLine> lines = readConfLines(line, dialect);
    return lines.size() == 1 && lines.front().kind == ConfLineKind::Header &&
           !lines.front().inAutoexec();
}

QByteArrayList headerNames(QByteArrayView text, const ConfDialect& dialect) {
    QByteArrayList names;
    for (const ConfLine& line : readConfLines(text, dialect))
        if (line.kind == ConfLineKind::Header || line.kind == ConfLineKind::UnknownHeader)
            names.append(line.name);
    return names;
}

} // namespace kelvarin
