#pragma once
// Every key an emulator reads, asked of the emulator itself once per
// executable (its path, size and modification time) and kept in the user's
// cache folder, so that a changed executable is asked again.

#include "emulator/emulator_recognition.h"
#include "emulator/learned_keys.h"

#include <QString>
#include <optional>

namespace kelvarin {

struct Learned {
    EmulatorIdentity identity; // what the executable said of itself
    LearnedConfiguration configuration;
    QString error; // "could not read the configuration of ..."; empty when learned

    bool ok() const { return error.isEmpty(); }
};

// What `program` (a path, or a name on the search path) reads: from the cache
// when it holds this executable, else from a headless run, cached when it
// gave a configuration. A cache file that cannot be read is asked again and
// replaced; a run that gives no configuration caches nothing.
Learned learnConfiguration(const QString& program);

// What the cache holds for `program`, without asking it; nothing when it
// holds nothing of this executable.
std::optional<Learned> cachedConfiguration(const QString& program);

// Where the cache keeps what `program` reads; empty when it names no file.
QString learnedCachePath(const QString& program);

} // namespace kelvarin
