#pragma once
// What must hold for any input of the store's and the autoexec editor's file
// code, whatever bytes a file holds. The libFuzzer targets run these checks on
// generated inputs; tst_fuzz_checks runs them on the seed corpora, on inputs
// that once failed and on seeded random inputs, so ctest guards the same
// properties the fuzzers explore.
//
// Each check takes the fuzzer's raw bytes and returns what went wrong, or an
// empty text when every property held.

#include <QByteArrayView>
#include <QString>

namespace kelvarin::fuzz {

// INI reader and writer. Layout of the input: one byte each for the lengths
// of the section and the key names, two bytes for the value's length, then
// the names, the value, and the rest as the file's text. A value is looked up
// and then written; a write must be refused without a change, or read back
// as written, change no line but the key's, and change nothing when repeated.
QString checkIniWrite(QByteArrayView input);

// What an INI write changed beyond the written key, or an empty text when
// every line of `before` is in `after` unchanged and in order, except one key
// line whose value became `value` or one place where the key's line (and its
// section's header) went in. Shared with the seeded INI property test.
QString changesBeyondTheKey(QByteArrayView before, QByteArrayView after, QByteArrayView value);

// Project list file: the input is the file's bytes, placed as the list file
// of the data folder `folder`. The entries, followed by the line ends they
// were split at (CR LF, a lone CR or a lone LF), must give the whole text,
// NUL bytes and all; loading must give the same entries as the text; and a
// save must write each entry's bytes followed by CR LF and load back
// unchanged.
QString checkListFile(QByteArrayView input, const QString& folder);

// Autoexec section reader and rewrite. Layout of the input: two bytes for the
// length of the file's content, the content, and the rest as the editor's
// text. The reader must show the section's lines (from the first marker line
// up to a header where DOSBox starts another section, or up to a Ctrl-Z;
// lines ending at CR LF, CR or LF); the rewrite must keep every byte before
// the first marker line and from the end of the section on, show the
// editor's lines when read again, and give the same file when the shown
// lines are written back once more.
QString checkAutoexecRewrite(QByteArrayView input);

// For the fuzz targets: prints the problem and aborts, so libFuzzer keeps the
// input that found it.
void abortOnProblem(const QString& problem);

} // namespace kelvarin::fuzz
