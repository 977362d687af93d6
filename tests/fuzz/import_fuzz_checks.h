#pragma once
// What must hold for any input of the readers of what users bring beyond the
// data folder's own files: the import's reading of a DOSBox configuration
// file, the bundle order from a launcher, the reader of what an emulator
// writes of its configuration (`config -writeconf`), the reading of an
// emulator's --version text, and the unpacking of archives. Used by the
// libFuzzer targets and by tst_fuzz_checks, as fuzz_checks.h is.
//
// Each check takes the fuzzer's raw bytes and returns what went wrong, or an
// empty text when every property held. Beyond the properties, no input may
// crash, hang or take memory out of proportion to its size (the sanitizers
// and libFuzzer's limits watch that).

#include <QByteArrayView>
#include <QString>

namespace kelvarin::fuzz {

// The input is a configuration file of a game folder /games/quest, read as
// an import reads it: every kept [autoexec] line is a line of the input,
// every drive is on a letter A to Z with at least one path, and what is kept
// of the file is no larger than the file with its line ends made CR LF.
QString checkConfReading(QByteArrayView input);

// First byte: which launcher the rest is (a GOG info file, a .bat script or
// a .desktop entry) in a bundle of three configuration files. The order may
// name only those files; each of them is ordered or left out with a reason;
// the working directory is an absolute path.
QString checkBundleOrder(QByteArrayView input);

// The input is what `config -writeconf` wrote. Every key read has a section
// and a name that occur in the input, and no more keys than the input has
// lines.
QString checkLearnedKeys(QByteArrayView input);

// The input is an emulator's --version output. A recognised identity names
// one of the known families and a version that occurs in the input; the same
// text gives the same identity again.
QString checkVersionText(QByteArrayView input);

// The input is an archive, unpacked into a new folder in a temporary folder
// (TMPDIR). Every unpacked entry lies inside the folder, every link resolves
// (on disk) inside it, nothing else appears in the temporary folder, and a
// failed unpacking leaves no folder behind.
QString checkArchiveUnpack(QByteArrayView input);

} // namespace kelvarin::fuzz
