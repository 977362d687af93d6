// libFuzzer target: learned keys (import_fuzz_checks.h, checkLearnedKeys).

#include "fuzz/fuzz_checks.h"
#include "fuzz/import_fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// Each input is read as one configuration text; a text that yields no configuration passes, a
// failed property aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvarin::fuzz::abortOnProblem(
        kelvarin::fuzz::checkLearnedKeys(QByteArrayView(data, static_cast<qsizetype>(size))));
    return 0;
}
