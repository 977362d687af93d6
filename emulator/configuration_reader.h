#pragma once
// Reads the configuration file an emulator writes when asked for all of its
// keys (DOSBox 0.74 `config -writeconf`, Staging `config -wc`, DOSBox-X
// `config -all -wc`) in either of their layouts: each section starts with
// the help of its keys as comments ("#  key: text", continued by deeper
// indented comment lines, with a "Possible values: a, b, c." line), then its
// key=value lines (0.74, Staging 0.82, DOSBox-X, whose names may hold blanks
// and "+"); or each key follows its own block of comments, closed by a lone
// "#" (Staging 0.83). The file ends with [autoexec], whose lines are no keys.

#include "emulator/learned_keys.h"

#include <QByteArrayView>
#include <optional>

namespace kelvarin {

// The keys of the file; nothing when it is not such a file (empty, binary,
// cut short before [autoexec], larger than any such file, no key at all).
std::optional<LearnedConfiguration> readLearnedConfiguration(QByteArrayView text);

} // namespace kelvarin
