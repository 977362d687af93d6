#pragma once
// Reading and rewriting the [autoexec] section of a configuration file.
//
// The file is taken as DOS text: its text ends at the first byte 26 (Ctrl-Z),
// every CR byte is ignored, and lines end at LF, so CR LF and LF files read
// alike. A marker line is any line holding "[autoexec]" (letter case told
// apart); the section is everything after the first marker line. Lines are
// held whole, whatever their length.

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kelvarin::autoexec {

inline constexpr QByteArrayView markerText{"[autoexec]"};

bool isMarkerLine(QByteArrayView line);

// What the editor shows: every line after the first marker line except the
// marker lines, without line ends.
QByteArrayList readSection(QByteArrayView fileContent);

// The file with its section replaced by `editorLines`:
// - the head (every byte before the first marker line) unchanged, so its line
//   ends stay as they were;
// - the marker lines of the file in order, or "[autoexec]" when it has none;
// - the editor's lines, CR LF between them and none after the last.
// Every line end written is CR LF. Where the text before the marker or before
// the first editor line does not end its line, a CR LF is put in between so
// both stand on lines of their own. Bytes from the first Ctrl-Z on are not
// part of the text and are not written.
QByteArray rewriteSection(QByteArrayView fileContent, const QByteArrayList& editorLines);

// The editor's lines of a text box's raw text (paragraph and line separators
// both break lines): a break at the very end opens no further line, and an
// empty text has no lines.
QStringList editorLinesOfText(const QString& rawText);

// The raw text that shows `lines` in a text box, so that editorLinesOfText
// gives them back: a last line that is empty gets a break after it.
QString editorTextOfLines(const QStringList& lines);

// Turns section lines into editor text in the locale's 8-bit encoding and
// back. A line the user left unchanged goes back as the very bytes it was
// read from, also where those bytes are no valid text of that encoding.
class LineCodec {
public:
    QStringList decode(const QByteArrayList& lines);
    QByteArrayList encode(const QStringList& lines) const;

private:
    // The bytes of read lines that do not come back from their text alone.
    QHash<QString, QByteArray> bytesOfText_;
    // Texts that different byte lines decoded to: these cannot be told apart.
    QSet<QString> ambiguousTexts_;
};

} // namespace kelvarin::autoexec
