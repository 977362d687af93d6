#pragma once
// What must hold for any input of the store's and the autoexec editor's file
// code, whatever bytes a file holds. The libFuzzer targets run these checks on
// generated inputs; tst_fuzz_checks runs them on the seed corpora, on inputs
// that once failed and on seeded random inputs, so ctest guards the same
// properties the fuzzers explore.
//
// Each check takes the fuzzer's raw bytes and returns what went wrong, or an
// empty text when every property held.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace kelvarin::fuzz {

// INI reader and writer. Layout of the input: one byte each for the lengths
// of the section and the key names, two bytes for the value's length, then
// the names, the value, and the rest as the file's text. A value is looked up
// and then written; a write must be refused without a change, or read back
// as written, change no line but the key's, and change nothing when repeated.
QString checkIniWrite(QByteArrayView input);

// What an INI write into `section` changed beyond the written key, or an
// empty text when every line of `before` is in `after` unchanged and in
// order, except one key line whose value became `value` or one place where
// the key's line went in; or, when `before` has no header of the section, the
// section's header and the key's line appended at the end. Shared with the
// seeded INI property test.
QString changesBeyondTheKey(QByteArrayView before, QByteArrayView after, QByteArrayView section,
                            QByteArrayView value);

// The lines of an INI text, read as the INI rules describe them, for checks
// that work them out independently of the engine:
// - each line with the line end that follows it ("\r\n", "\r", "\n", or
//   nothing after a last line without one);
struct IniLine {
    QByteArray content;
    QByteArray end;
    friend bool operator==(const IniLine&, const IniLine&) = default;
};
QList<IniLine> splitIniLines(QByteArrayView text);
// - a name without the blanks and tabs around it;
QByteArrayView withoutOuterBlanks(QByteArrayView name);
// - the name a header line gives its section (up to the first "]" or the
//   line's end), nothing for a line that is no header;
std::optional<QByteArrayView> iniHeaderName(QByteArrayView content);
// - whether two section or key names are the same: ASCII letters of any case
//   match; names with other bytes match as case-folded text of the locale's
//   encoding, and only names with such bytes.
bool sameIniName(QByteArrayView a, QByteArrayView b);

// Project list file: the input is the file's bytes, placed as the list file
// of the data folder `folder`. The entries, followed by the line ends they
// were split at (CR LF, a lone CR or a lone LF), must give the whole text,
// NUL bytes and all; loading must give the same entries as the text; and a
// save must write the text with every line end made CR LF (one added after a
// last line without its own) and load back unchanged.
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
