#pragma once
// The [autoexec] section of a configuration file as DOSBox reads it: where
// it lies, its lines, and the file with its lines replaced.
//
// The file is taken as DOS text: its text ends at the first byte 26 (Ctrl-Z),
// and lines end at CR LF, a lone CR or a lone LF, as the INI engine splits
// them. A marker line is any line holding "[autoexec]" (letter case told
// apart). The section is what DOSBox runs as commands: the lines after the
// first marker line up to the next header of a section that the emulator
// knows (emulator/dosbox_sections.h), or up to the end of the text. Lines are
// held whole, whatever their length.

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace kelvarin::autoexec {

inline constexpr QByteArrayView markerText{"[autoexec]"};

bool isMarkerLine(QByteArrayView line);

// What the editor shows: the lines of the section, less marker lines, without
// line ends.
QByteArrayList readSection(QByteArrayView fileContent);

// The file with its section replaced by `editorLines`:
// - the head (every byte before the first marker line) unchanged, so its line
//   ends stay as they were;
// - the marker lines of the section in order, or "[autoexec]" when the text
//   has no marker line;
// - the editor's lines, CR LF between them;
// - the tail (every byte from the header that ends the section, or from the
//   first Ctrl-Z, to the end of the file) unchanged, with a CR LF after the
//   last editor line; without a tail there is no line end after the last one.
// Every line end written is CR LF. Where the text before the marker or before
// the first editor line does not end its line, a CR LF is put in between so
// both stand on lines of their own.
QByteArray rewriteSection(QByteArrayView fileContent, const QByteArrayList& editorLines);

// The file as DOSBox itself reads it, with no line of any [autoexec] section
// left to run: DOSBox reads on past a Ctrl-Z, and every marker line opens a
// section again. Marker lines, the lines outside the sections and their line
// ends stay as they are.
QByteArray withoutSectionLines(QByteArrayView fileContent);

} // namespace kelvarin::autoexec
