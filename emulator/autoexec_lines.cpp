#include "emulator/autoexec_lines.h"

#include "emulator/dosbox_sections.h"
#include "store/line_scanner.h"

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

Layout layoutOf(QByteArrayView content) {
    const qsizetype ctrlZAt = content.indexOf(ctrlZ);
    const QByteArrayView text = ctrlZAt < 0 ? content : content.first(ctrlZAt);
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
        forEachSectionLine(fileContent, layout, [&](QByteArrayView line, bool ended) {
            if (!isMarkerLine(line))
                return;
            out += line;
            if (ended)
                out += crLf;
        });
    } else {
        out += fileContent.first(layout.tailBegin);
        endLine(out);
        out += markerText;
        out += crLf;
    }
    if (!editorLines.isEmpty()) {
        endLine(out);
        out += editorLines.join(crLf);
        if (!tail.isEmpty())
            out += crLf;
    }
    out += tail;
    return out;
}

QByteArray withoutSectionLines(QByteArrayView fileContent) {
    QByteArray out;
    out.reserve(fileContent.size());
    LineScanner lines(fileContent);
    LineSpan line;
    bool inSection = false;
    while (lines.next(line)) {
        const QByteArrayView text = fileContent.sliced(line.begin, line.contentEnd - line.begin);
        const bool marker = isMarkerLine(text);
        if (marker)
            inSection = true;
        else if (isEmulatorSectionHeader(text))
            inSection = false;
        if (marker || !inSection)
            out += fileContent.sliced(line.begin, line.end - line.begin);
    }
    return out;
}

} // namespace kelvarin::autoexec
