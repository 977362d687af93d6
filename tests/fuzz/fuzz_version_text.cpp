// libFuzzer target: version text (import_fuzz_checks.h, checkVersionText).

#include "fuzz/fuzz_checks.h"
#include "fuzz/import_fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// Each input is parsed as the text an emulator prints about its version; a failed property aborts
// the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvarin::fuzz::abortOnProblem(
        kelvarin::fuzz::checkVersionText(QByteArrayView(data, static_cast<qsizetype>(size))));
    return 0;
}
