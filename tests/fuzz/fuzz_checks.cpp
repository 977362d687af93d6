#include "fuzz/fuzz_checks.h"

#include "autoexec/autoexec_section.h"
#include "store/ini_document.h"
#include "store/list_file.h"
#include "store/project_store.h"
#include "store/transaction.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kelvarin::fuzz {

namespace {

// Takes the input apart front to back; reads past its end give zeros and
// empty pieces, so every input has a meaning.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes)
        : rest_(bytes) {}

    int byte() {
        if (rest_.isEmpty())
            return 0;
        const int value = static_cast<uchar>(rest_.front());
        rest_ = rest_.sliced(1);
        return value;
    }
    int twoBytes() { return byte() | byte() << 8; }
    QByteArrayView take(qsizetype count) {
        const QByteArrayView piece = rest_.first(std::min(count, rest_.size()));
        rest_ = rest_.sliced(piece.size());
        return piece;
    }
    QByteArrayView rest() const { return rest_; }

private:
    QByteArrayView rest_;
};

// --- INI -------------------------------------------------------------------

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<uchar>(c) < 0x80; });
}

// A value that the reader gives back byte for byte: no blanks around it and
// no pair of quotes around it.
bool readsBackVerbatim(QByteArrayView value) {
    if (value.isEmpty())
        return true;
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return !isBlank(value.front()) && !isBlank(value.back()) && !quoted;
}

// --- project list ----------------------------------------------------------

// The text with each of its line ends made CR LF, and CR LF after a last line
// that lacks one: the list file that a save of the text's entries gives.
QByteArray withCrLfLineEnds(QByteArrayView text) {
    QByteArray crLf =
        text.toByteArray().replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    if (!crLf.isEmpty() && !crLf.endsWith('\n'))
        crLf += "\r\n";
    return crLf;
}

// --- autoexec --------------------------------------------------------------

// The sections of DOSBox 0.74, Staging and DOSBox-X besides [autoexec], as
// their own configuration files list them.
const QByteArrayList knownSections{"sdl",
                                   "dosbox",
                                   "render",
                                   "cpu",
                                   "mixer",
                                   "midi",
                                   "sblaster",
                                   "gus",
                                   "speaker",
                                   "joystick",
                                   "serial",
                                   "dos",
                                   "ipx",
                                   "composite",
                                   "voodoo",
                                   "capture",
                                   "mouse",
                                   "fluidsynth",
                                   "soundcanvas",
                                   "imfc",
                                   "innovation",
                                   "disknoise",
                                   "reelmagic",
                                   "ethernet",
                                   "webserver",
                                   "log",
                                   "pc98",
                                   "dosv",
                                   "video",
                                   "script",
                                   "vsync",
                                   "keyboard",
                                   "ttf",
                                   "sblaster2",
                                   "innova",
                                   "mapper",
                                   "parallel",
                                   "printer",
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
                                   "devices"};

// The lower-case section name that DOSBox 0.74 reads from the line, when it
// reads one: after blanks, tabs, form feeds and CRs, "[" and the bytes up to
// the first "]".
std::optional<QByteArray> dosboxHeaderName(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() &&
           (line[at] == ' ' || line[at] == '\t' || line[at] == '\f' || line[at] == '\r'))
        ++at;
    const qsizetype close = line.indexOf(']', at);
    if (at == line.size() || line[at] != '[' || close < 0)
        return std::nullopt;
    return line.sliced(at + 1, close - at - 1).toByteArray().toLower();
}

bool startsAnySection(QByteArrayView line) {
    const std::optional<QByteArray> name = dosboxHeaderName(line);
    return name && (*name == "autoexec" || knownSections.contains(*name));
}

// The parts of a configuration file, found line by line as DOSBox 0.74 reads
// them: lines ending at LF, one CR before it no part of the line, the
// sections from each [autoexec] header up to the header of another section
// one of the emulators knows. As Kelvarin reads a file for any emulator, a
// byte-order mark before the first line is passed over.
struct AutoexecParts {
    QByteArrayView head;         // before the first [autoexec] header; all the text without one
    QByteArrayView tail;         // after the last line of the last part
    QByteArrayList sectionLines; // what the editor must show
};

AutoexecParts autoexecParts(QByteArrayView content) {
    AutoexecParts parts{content, {}, {}};
    bool inSection = false;
    bool seen = false;
    qsizetype pos = 0;
    while (pos < content.size()) {
        const qsizetype lf = content.indexOf('\n', pos);
        const qsizetype end = lf < 0 ? content.size() : lf + 1;
        QByteArrayView line = content.sliced(pos, (lf < 0 ? end : lf) - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        if (pos == 0 && line.startsWith("\xef\xbb\xbf"))
            line = line.sliced(3);
        const std::optional<QByteArray> name = dosboxHeaderName(line);
        if (name && *name == "autoexec") {
            if (!seen)
                parts.head = content.first(pos);
            seen = inSection = true;
            parts.tail = content.sliced(end);
        } else if (name && knownSections.contains(*name)) {
            inSection = false;
        } else if (inSection) {
            parts.sectionLines.append(line.toByteArray());
            parts.tail = content.sliced(end);
        }
        pos = end;
    }
    if (!seen)
        parts.tail = {};
    return parts;
}

// The lines an editor can hand over and get back when the file is read
// again: no line breaks inside, no header of a section, no empty last line.
QByteArrayList editorLines(QByteArrayView text) {
    QByteArrayList lines;
    for (QByteArray line : text.toByteArray().split('\n')) {
        line.removeIf([](char c) { return c == '\r'; });
        if (!startsAnySection(line))
            lines.append(line);
    }
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QList<IniLine> splitIniLines(QByteArrayView text) {
    QList<IniLine> lines;
    IniLine current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            current.content += c;
            continue;
        }
        const bool crLf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        current.end = crLf ? QByteArray("\r\n") : QByteArray(1, c);
        i += crLf ? 1 : 0;
        lines.append(std::exchange(current, {}));
    }
    if (!current.content.isEmpty())
        lines.append(current);
    return lines;
}

QByteArrayView withoutOuterBlanks(QByteArrayView name) {
    while (!name.isEmpty() && isBlank(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && isBlank(name.back()))
        name.chop(1);
    return name;
}

std::optional<QByteArrayView> iniHeaderName(QByteArrayView content) {
    const QByteArrayView line = withoutOuterBlanks(content);
    if (!line.startsWith('['))
        return std::nullopt;
    const QByteArrayView afterBracket = content.sliced(content.indexOf('[') + 1);
    const qsizetype close = afterBracket.indexOf(']');
    return withoutOuterBlanks(close < 0 ? afterBracket : afterBracket.first(close));
}

bool sameIniName(QByteArrayView a, QByteArrayView b) {
    const QByteArray x = withoutOuterBlanks(a).toByteArray();
    const QByteArray y = withoutOuterBlanks(b).toByteArray();
    if (isAscii(x) || isAscii(y))
        return x.toLower() == y.toLower();
    return QString::fromLocal8Bit(x).toCaseFolded() == QString::fromLocal8Bit(y).toCaseFolded();
}

// Every line of `before` must be in `after` unchanged and in order, except
// one key line whose value became `value`, or one place where a new key line
// went in, or, for a section `before` lacks, its header and the key line at
// the end; where a line goes in after a last line without a line end, that
// line gains CR LF. A byte-order mark stays at the start of the file, no part
// of its first line: a file of nothing else gets the new section right after it.
QString changesBeyondTheKey(QByteArrayView before, QByteArrayView after, QByteArrayView section,
                            QByteArrayView value) {
    constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    if (before.startsWith(byteOrderMark)) {
        if (!after.startsWith(byteOrderMark))
            return QStringLiteral("the byte-order mark left the start of the file");
        before = before.sliced(byteOrderMark.size());
        after = after.sliced(byteOrderMark.size());
    }
    const QList<IniLine> b = splitIniLines(before);
    const QList<IniLine> a = splitIniLines(after);
    qsizetype prefix = 0;
    while (prefix < b.size() && prefix < a.size() && b[prefix] == a[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < b.size() - prefix && suffix < a.size() - prefix &&
           b[b.size() - 1 - suffix] == a[a.size() - 1 - suffix])
        ++suffix;
    QList<IniLine> removed = b.mid(prefix, b.size() - prefix - suffix);
    QList<IniLine> added = a.mid(prefix, a.size() - prefix - suffix);
    if (removed.isEmpty() && added.isEmpty())
        return {};
    if (removed.size() == 1 && added.size() == 1) {
        const IniLine& old = removed.front();
        const IniLine& now = added.front();
        const QByteArray kept = now.content.chopped(std::min(value.size(), now.content.size()));
        const bool replaced = now.end == old.end && now.content.endsWith(value) &&
                              kept.contains('=') && old.content.startsWith(kept);
        if (replaced)
            return {};
    }
    if (removed.size() == 1 && removed.front().end.isEmpty() && !added.isEmpty() &&
        added.front() == IniLine{removed.front().content, "\r\n"}) {
        removed.clear();
        added.removeFirst();
    }
    if (!removed.isEmpty())
        return QStringLiteral("%1 lines outside the key were removed or changed")
            .arg(removed.size());
    if (added.size() > 2)
        return QStringLiteral("%1 lines were added for one key").arg(added.size());
    const IniLine& keyLine = added.back();
    if (keyLine.end != "\r\n" || !keyLine.content.endsWith('=' + value.toByteArray()))
        return QStringLiteral("the last added line is not the key's line");
    if (added.size() == 1)
        return {};
    const bool sectionExisted = std::any_of(b.cbegin(), b.cend(), [&](const IniLine& line) {
        const std::optional<QByteArrayView> name = iniHeaderName(line.content);
        return name && sameIniName(*name, section);
    });
    if (sectionExisted)
        return QStringLiteral("a second header was added for an existing section");
    // A new section goes before the first [autoexec] header, so that DOSBox
    // does not read it as autoexec lines; without one it goes at the end.
    const auto startsAutoexec = [](const IniLine& line) {
        const std::optional<QByteArrayView> name = iniHeaderName(line.content);
        return name && sameIniName(*name, "autoexec");
    };
    const qsizetype insertAt = std::find_if(b.cbegin(), b.cend(), startsAutoexec) - b.cbegin();
    const QByteArray header = '[' + withoutOuterBlanks(section).toByteArray() + ']';
    if (added.front() != IniLine{header, "\r\n"} || b.size() - suffix != insertAt)
        return QStringLiteral("the new section is not its header and key before [autoexec] "
                              "or at the end");
    return {};
}

QString checkIniWrite(QByteArrayView input) {
    ByteReader in(input);
    const int sectionLength = in.byte() % 32;
    const int keyLength = in.byte() % 32;
    const int valueLength = in.twoBytes() % 4096;
    const QByteArrayView section = in.take(sectionLength);
    const QByteArrayView key = in.take(keyLength);
    const QByteArrayView value = in.take(valueLength);
    const QByteArrayView text = in.rest();

    IniDocument document(text.toByteArray());
    (void)document.value(section, key);
    if (!document.setValue(section, key, value))
        return document.bytes() == text ? QString()
                                        : QStringLiteral("a refused write changed the text");
    const std::optional<QByteArray> readBack = document.value(section, key);
    if (!readBack)
        return QStringLiteral("the written key is not found");
    if (readsBackVerbatim(value) && *readBack != value)
        return QStringLiteral("the written value does not read back");
    const QString problem = changesBeyondTheKey(text, document.bytes(), section, value);
    if (!problem.isEmpty())
        return problem;
    IniDocument repeated(document.bytes());
    if (!repeated.setValue(section, key, value) || repeated.bytes() != document.bytes())
        return QStringLiteral("writing the same value again changed the text");
    return {};
}

QString checkListFile(QByteArrayView input, const QString& folder) {
    const QByteArrayList entries = splitListText(input);
    qsizetype pos = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray& entry = entries[i];
        if (entry.contains('\r') || entry.contains('\n') || !input.sliced(pos).startsWith(entry))
            return QStringLiteral("entry %1 is not the text's line").arg(i);
        pos += entry.size();
        if (pos == input.size() && i + 1 == entries.size())
            break;
        if (input.sliced(pos).startsWith("\r\n"))
            pos += 2;
        else if (pos < input.size() && (input[pos] == '\r' || input[pos] == '\n'))
            ++pos;
        else
            return QStringLiteral("entry %1 does not end at a line end").arg(i);
    }
    if (pos != input.size())
        return QStringLiteral("the entries leave text out");

    const ProjectStore store(StorePaths::fromStartDir(folder));
    QFile file(store.paths().projectListPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(input.data(), input.size()) != input.size())
        return QStringLiteral("the list file cannot be written for the check");
    file.close();
    if (store.loadProjectList() != entries)
        return QStringLiteral("the loaded file differs from its split text");
    {
        Transaction save(store.paths());
        saveListFile(save, store.paths().projectListPath, entries);
        save.commit();
    }
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != withCrLfLineEnds(input))
        return QStringLiteral("the saved file is not the text with CR LF line ends");
    file.close();
    if (store.loadProjectList() != entries)
        return QStringLiteral("the saved list does not load back");
    return {};
}

QString checkAutoexecRewrite(QByteArrayView input) {
    ByteReader in(input);
    const QByteArrayView content = in.take(in.twoBytes());
    const QByteArrayList editor = editorLines(in.rest());

    const AutoexecParts parts = autoexecParts(content);
    if (autoexec::readSection(content) != parts.sectionLines)
        return QStringLiteral("the reader shows other lines than the section's");
    const QByteArray first = autoexec::rewriteSection(content, editor);
    if (!first.startsWith(parts.head))
        return QStringLiteral("the bytes before the first [autoexec] header changed");
    if (!first.endsWith(parts.tail) || first.size() < parts.head.size() + parts.tail.size())
        return QStringLiteral("the bytes after the section changed");
    const QByteArrayList shown = autoexec::readSection(first);
    if (shown != editor)
        return QStringLiteral("the written lines do not read back");
    if (autoexec::rewriteSection(first, shown) != first)
        return QStringLiteral("writing the shown lines back changed the file");
    return {};
}

void abortOnProblem(const QString& problem) {
    if (problem.isEmpty())
        return;
    std::fprintf(stderr, "property failed: %s\n", qPrintable(problem));
    std::abort();
}

} // namespace kelvarin::fuzz
