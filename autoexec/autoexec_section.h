#pragma once
// The [autoexec] section for the editor: its lines as DOSBox reads them
// (emulator/autoexec_lines.h), turned into a text box's text and back.

#include "emulator/autoexec_lines.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kelvarin::autoexec {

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
