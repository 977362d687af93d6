/*
 * Splits a configuration file into head, section and tail by byte offsets, and builds both reading
 * and rewriting on that split. layoutOf finds the offsets in one pass and forEachSectionLine walks
 * the lines between them, so readSection and rewriteSection agree on where the section lies. These
 * work on bytes; editorLinesOfText and editorTextOfLines convert between lines and the text box's
 * text, and LineCodec between bytes and text, remembering from decode to encode what the
 * conversion would lose.
 */
#include "autoexec/autoexec_section.h"

#include "emulator/dosbox_sections.h"
#include "store/line_scanner.h"

#include <algorithm>

namespace kelvarin::autoexec {

namespace {

constexpr char ctrlZ = 26;
constexpr QByteArrayView crLf{"\r\n"};

// Where the parts of a file begin. Without a marker line the head is the
// whole text and the section is empty.
struct Layout {
    qsizetype markerBegin = -1; // the first marker line
    qsizetype tailBegin = 0;    // the header that ends the section, the Ctrl-Z, or the file's end
    bool hasMarker() const { return markerBegin >= 0; }
};

// For "a\r\n[autoexec]\r\nb\r\n" markerBegin is 3 and tailBegin 18, the end of the text. A section
// header ahead of the first marker line is passed over.
Layout layoutOf(QByteArrayView content) {
    const qsizetype ctrlZAt = content.indexOf(ctrlZ);
    const QByteArrayView text = ctrlZAt < 0 ? content : content.first(ctrlZAt);
    // The tail starts at the end of the text unless a header is found later, so a Ctrl-Z and the
    // bytes after it fall to the tail.
    Layout layout{-1, text.size()};
    LineScanner lines(text);
    LineSpan line;
    while (lines.next(line)) {
        const QByteArrayView lineText = text.sliced(line.begin, line.contentEnd - line.begin);
        if (!layout.hasMarker()) {
            if (isMarkerLine(lineText))
                layout.markerBegin = line.begin;
        } else if (isEmulatorSectionHeader(lineText)) {
            layout.tailBegin = line.begin;
            break;
        }
    }
    return layout;
}

// Calls `visit(text, ended)` for each line from the first marker line to
// the end of the section, the marker line included.
template <typename Visit>
void forEachSectionLine(QByteArrayView content, const Layout& layout, Visit visit) {
    if (!layout.hasMarker())
        return;
    const QByteArrayView section = content.first(layout.tailBegin);
    LineScanner lines(section, layout.markerBegin);
    LineSpan line;
    // The second argument is false just for a last line that stops without a line end.
    while (lines.next(line))
        visit(section.sliced(line.begin, line.contentEnd - line.begin), line.end > line.contentEnd);
}

// Puts a CR LF after text that does not end its line.
void endLine(QByteArray& out) {
    if (!out.isEmpty() && out.back() != '\n' && out.back() != '\r')
        out += crLf;
}

// What the editor's lines take in the file, their line ends included.
qsizetype editorBytes(const QByteArrayList& editorLines) {
    qsizetype size = markerText.size() + 3 * crLf.size();
    for (const QByteArray& line : editorLines)
        size += line.size() + crLf.size();
    return size;
}

} // namespace

bool isMarkerLine(QByteArrayView line) {
    return line.contains(markerText);
}

QByteArrayList readSection(QByteArrayView fileContent) {
    QByteArrayList section;
    forEachSectionLine(fileContent, layoutOf(fileContent), [&](QByteArrayView line, bool) {
        if (!isMarkerLine(line))
            section.append(line.toByteArray());
    });
    return section;
}

QByteArray rewriteSection(QByteArrayView fileContent, const QByteArrayList& editorLines) {
    const Layout layout = layoutOf(fileContent);
    const QByteArrayView tail = fileContent.sliced(layout.tailBegin);

    QByteArray out;
    out.reserve(fileContent.size() + editorBytes(editorLines));
    if (layout.hasMarker()) {
        out += fileContent.first(layout.markerBegin);
        // The marker lines all move ahead of the editor's lines: from "[autoexec]", "a", "echo
        // [autoexec]", "b" the two marker lines are kept, while a and b are dropped because
        // editorLines replaces them.
        forEachSectionLine(fileContent, layout, [&](QByteArrayView line, bool ended) {
            if (!isMarkerLine(line))
                return;
            out += line;
            if (ended)
                out += crLf;
        });
    } else {
        // Without a marker line tailBegin is the end of the text, so the new section goes in
        // before a Ctrl-Z, where it still counts as text.
        out += fileContent.first(layout.tailBegin);
        endLine(out);
        out += markerText;
        out += crLf;
    }
    if (!editorLines.isEmpty()) {
        // Adds something only when the last marker line had no line end; the first command would
        // otherwise join it.
        endLine(out);
        out += editorLines.join(crLf);
        if (!tail.isEmpty())
            out += crLf;
    }
    out += tail;
    return out;
}

QStringList editorLinesOfText(const QString& rawText) {
    if (rawText.isEmpty())
        return {};
    QString text = rawText;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Drops a single empty piece: "a\n\n" splits into "a", "" and "", which leaves "a" and one
    // empty line.
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString editorTextOfLines(const QStringList& lines) {
    QString text = lines.join(QLatin1Char('\n'));
    // The lines "a" and "" join to "a\n", which editorLinesOfText would read as one line; the
    // extra break makes it "a\n\n", which gives both back.
    if (!lines.isEmpty() && lines.back().isEmpty())
        text += QLatin1Char('\n');
    return text;
}

QStringList LineCodec::decode(const QByteArrayList& lines) {
    bytesOfText_.clear();
    ambiguousTexts_.clear();
    QStringList texts;
    texts.reserve(lines.size());
    for (const QByteArray& bytes : lines) {
        QString text = QString::fromLocal8Bit(bytes);
        // Only lines that do not survive the round trip are noted. In a UTF-8 locale the single
        // bytes FF and FE both decode to U+FFFD, so as two lines they make that text ambiguous.
        if (text.toLocal8Bit() != bytes) {
            const auto known = bytesOfText_.constFind(text);
            if (known != bytesOfText_.cend() && *known != bytes)
                ambiguousTexts_.insert(text);
            bytesOfText_.insert(text, bytes);
        }
        texts.append(std::move(text));
    }
    return texts;
}

QByteArrayList LineCodec::encode(const QStringList& lines) const {
    QByteArrayList encoded;
    encoded.reserve(lines.size());
    for (const QString& text : lines) {
        // Looked up by text, not by position, so a noted line keeps its bytes when others are
        // added or moved around it. An ambiguous text is encoded from its characters.
        const auto known = bytesOfText_.constFind(text);
        const bool exact = known != bytesOfText_.cend() && !ambiguousTexts_.contains(text);
        encoded.append(exact ? *known : text.toLocal8Bit());
    }
    return encoded;
}

} // namespace kelvarin::autoexec
