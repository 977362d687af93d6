#include "emulator/autoexec_lines.h"

#include <algorithm>

namespace kelvarin::autoexec {

namespace {

constexpr QByteArrayView crLf{"\r\n"};

// One [autoexec] header and the lines after it that belong to the section.
struct Part {
    ConfLine header;
    QByteArrayList lines;
    qsizetype end = 0; // after its last line
};

QList<Part> partsOf(QByteArrayView content, const ConfDialect& dialect) {
    QList<Part> parts;
    for (const ConfLine& line : readConfLines(content, dialect)) {
        if (line.isAutoexecHeader()) {
            parts.append({line, {}, line.end});
        } else if (line.isAutoexecBody()) { // after a header, so a part is open
            parts.back().lines.append(lineBytes(content, line).toByteArray());
            parts.back().end = line.end;
        }
    }
    return parts;
}

// Puts a CR LF after text that does not end its line (a CR alone ends none).
void endLine(QByteArray& out) {
    if (!out.isEmpty() && out.back() != '\n')
        out += crLf;
}

// The editor's lines split over the parts: the lines at the start and at the
// end that are as they were stay in their parts; the lines between go into
// the part of the first line they replace, or, where they replace none, of
// the line before them.
QList<QByteArrayList> linesPerPart(const QList<Part>& parts, const QByteArrayList& editor) {
    QByteArrayList original;
    QList<qsizetype> partOf;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        original += parts[i].lines;
        partOf.insert(partOf.size(), parts[i].lines.size(), i);
    }
    const qsizetype shorter = std::min(original.size(), editor.size());
    qsizetype prefix = 0;
    while (prefix < shorter && original[prefix] == editor[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (prefix + suffix < shorter &&
           original[original.size() - 1 - suffix] == editor[editor.size() - 1 - suffix])
        ++suffix;
    const qsizetype replacedEnd = original.size() - suffix;
    const qsizetype middlePart = prefix < replacedEnd ? partOf[prefix]
                                 : prefix > 0         ? partOf[prefix - 1]
                                 : suffix > 0         ? partOf[replacedEnd]
                                                      : 0;
    QList<QByteArrayList> lines(parts.size());
    for (qsizetype i = 0; i < prefix; ++i)
        lines[partOf[i]].append(editor[i]);
    for (qsizetype i = prefix; i < editor.size() - suffix; ++i)
        lines[middlePart].append(editor[i]);
    for (qsizetype i = 0; i < suffix; ++i)
        lines[partOf[replacedEnd + i]].append(editor[editor.size() - suffix + i]);
    return lines;
}

// One part written anew: its header line, then `lines`.
void writePart(QByteArray& out, QByteArrayView content, const Part& part,
               const QByteArrayList& lines) {
    out += lineBytes(content, part.header);
    if (part.header.end > part.header.contentEnd)
        out += crLf;
    if (lines.isEmpty())
        return;
    endLine(out);
    out += lines.join(crLf);
    if (part.end < content.size())
        out += crLf;
}

qsizetype editorBytes(const QByteArrayList& editorLines) {
    qsizetype size = headerText.size() + 3 * crLf.size();
    for (const QByteArray& line : editorLines)
        size += line.size() + crLf.size();
    return size;
}

} // namespace

QByteArrayList readSection(QByteArrayView fileContent, const ConfDialect& dialect) {
    QByteArrayList section;
    for (const Part& part : partsOf(fileContent, dialect))
        section += part.lines;
    return section;
}

QByteArray rewriteSection(QByteArrayView fileContent, const QByteArrayList& editorLines,
                          const ConfDialect& dialect) {
    const QList<Part> parts = partsOf(fileContent, dialect);
    QByteArray out;
    out.reserve(fileContent.size() + editorBytes(editorLines));
    if (parts.isEmpty()) {
        out += fileContent;
        endLine(out);
        out += headerText;
        out += crLf;
        out += editorLines.join(crLf);
        return out;
    }
    const QList<QByteArrayList> lines = linesPerPart(parts, editorLines);
    qsizetype written = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (lines[i] == part.lines) {
            out += fileContent.sliced(written, part.end - written);
        } else {
            out += fileContent.sliced(written, part.header.begin - written);
            writePart(out, fileContent, part, lines[i]);
        }
        written = part.end;
    }
    out += fileContent.sliced(written);
    return out;
}

QByteArray withoutSectionLines(QByteArrayView fileContent, const ConfDialect& dialect) {
    QByteArray out;
    out.reserve(fileContent.size());
    for (const ConfLine& line : readConfLines(fileContent, dialect))
        if (!line.isAutoexecBody())
            out += fileContent.sliced(line.begin, line.end - line.begin);
    return out;
}

} // namespace kelvarin::autoexec
