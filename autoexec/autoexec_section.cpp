#include "autoexec/autoexec_section.h"

#include <algorithm>
#include <vector>

namespace kelvarin::autoexec {

namespace {

constexpr char ctrlZ = 26;
constexpr QByteArrayView crLf{"\r\n"};

struct TextLine {
    qsizetype begin = 0; // offset of the line's first byte in the file
    QByteArray text;     // without CR bytes and without the line end
    bool ended = false;  // an LF follows it
};

QByteArray withoutCr(QByteArrayView bytes) {
    QByteArray text = bytes.toByteArray();
    text.removeIf([](char byte) { return byte == '\r'; });
    return text;
}

qsizetype textEnd(QByteArrayView content) {
    const qsizetype stop = content.indexOf(ctrlZ);
    return stop < 0 ? content.size() : stop;
}

// The lines of the file's text. Bytes after the last LF that are only CRs
// hold no text, so they make no line.
std::vector<TextLine> textLines(QByteArrayView content) {
    const QByteArrayView text = content.first(textEnd(content));
    std::vector<TextLine> lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype lf = text.indexOf('\n', pos);
        const qsizetype stop = lf < 0 ? text.size() : lf;
        TextLine line{pos, withoutCr(text.sliced(pos, stop - pos)), lf >= 0};
        if (line.ended || !line.text.isEmpty())
            lines.push_back(std::move(line));
        pos = stop + 1;
    }
    return lines;
}

auto firstMarker(const std::vector<TextLine>& lines) {
    return std::find_if(lines.begin(), lines.end(),
                        [](const TextLine& line) { return isMarkerLine(line.text); });
}

// Appends the file's marker lines from the first one on; true when the last
// of them ends its line.
bool appendMarkerLines(QByteArray& out, std::vector<TextLine>::const_iterator from,
                       std::vector<TextLine>::const_iterator to) {
    bool ended = true;
    for (auto line = from; line != to; ++line) {
        if (!isMarkerLine(line->text))
            continue;
        out += line->text;
        if (line->ended)
            out += crLf;
        ended = line->ended;
    }
    return ended;
}

// What the editor's lines take in the file, their line ends included.
qsizetype editorBytes(const QByteArrayList& editorLines) {
    qsizetype size = markerText.size() + 2 * crLf.size();
    for (const QByteArray& line : editorLines)
        size += line.size() + crLf.size();
    return size;
}

} // namespace

bool isMarkerLine(QByteArrayView line) {
    return line.contains(markerText);
}

QByteArrayList readSection(QByteArrayView fileContent) {
    const std::vector<TextLine> lines = textLines(fileContent);
    QByteArrayList section;
    section.reserve(static_cast<qsizetype>(lines.size()));
    for (auto line = firstMarker(lines); line != lines.end(); ++line) {
        if (!isMarkerLine(line->text))
            section.append(line->text);
    }
    return section;
}

QByteArray rewriteSection(QByteArrayView fileContent, const QByteArrayList& editorLines) {
    const std::vector<TextLine> lines = textLines(fileContent);
    const auto marker = firstMarker(lines);
    const qsizetype headSize = marker == lines.end() ? textEnd(fileContent) : marker->begin;

    QByteArray out;
    out.reserve(fileContent.size() + editorBytes(editorLines));
    out += fileContent.first(headSize);
    bool lineEnded = true;
    if (marker == lines.end()) {
        // Bytes after the head's last LF, even CRs alone, would make one line
        // with the marker and drop out of the head at the next rewrite.
        if (headSize > 0 && fileContent[headSize - 1] != '\n')
            out += crLf;
        out += markerText;
        out += crLf;
    } else {
        lineEnded = appendMarkerLines(out, marker, lines.end());
    }
    if (!editorLines.isEmpty() && !lineEnded)
        out += crLf;
    for (qsizetype i = 0; i < editorLines.size(); ++i) {
        if (i > 0)
            out += crLf;
        out += editorLines.at(i);
    }
    return out;
}

QStringList editorLinesOfText(const QString& rawText) {
    if (rawText.isEmpty())
        return {};
    QString text = rawText;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString editorTextOfLines(const QStringList& lines) {
    QString text = lines.join(QLatin1Char('\n'));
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
        const auto known = bytesOfText_.constFind(text);
        const bool exact = known != bytesOfText_.cend() && !ambiguousTexts_.contains(text);
        encoded.append(exact ? *known : text.toLocal8Bit());
    }
    return encoded;
}

} // namespace kelvarin::autoexec
