#pragma once
// The [autoexec] sections of a configuration file as an emulator reads them
// (emulator/conf_reader.h): where they lie, their lines, and the file with
// their lines replaced.
//
// A section is the lines after a line the emulator takes for the [autoexec]
// header, up to the next header of another section it knows, or up to the
// end of the text; a second [autoexec] header starts another part that the
// emulator runs after the first. Lines end at LF, one CR before it being no
// part of the line; a lone CR or a Ctrl-Z is a byte of its line. Lines are
// held whole, whatever their length.

#include "emulator/conf_reader.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace kelvarin::autoexec {

inline constexpr QByteArrayView headerText{"[autoexec]"};

// What the editor shows: the lines of every part in the order the emulator
// runs them, comments and blank lines included, without line ends.
QByteArrayList readSection(QByteArrayView fileContent, const ConfDialect& dialect = confDialect());

// The file with its section's lines replaced by `editorLines`:
// - without a section, the file with "[autoexec]" and the lines after it;
// - else every byte outside the parts' lines unchanged, each header line in
//   place; the editor's lines go into the parts so that lines the user left
//   alone stay in the part they were in (the changed run of lines goes where
//   its first line was), and a part whose lines are all as they were keeps
//   its bytes;
// - a part that changed: its header line, then its lines with CR LF between
//   them, and a CR LF after the last one unless the file ends there. Where
//   the text before the header or before the first line does not end its
//   line, a CR LF is put in between so both stand on lines of their own.
QByteArray rewriteSection(QByteArrayView fileContent, const QByteArrayList& editorLines,
                          const ConfDialect& dialect = confDialect());

// The file with no line of any [autoexec] part left to run: the headers, the
// lines outside the parts and their line ends stay as they are.
QByteArray withoutSectionLines(QByteArrayView fileContent,
                               const ConfDialect& dialect = confDialect());

} // namespace kelvarin::autoexec
