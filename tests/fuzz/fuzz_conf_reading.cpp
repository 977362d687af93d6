// libFuzzer target: conf reading (import_fuzz_checks.h, checkConfReading).

#include "fuzz/fuzz_checks.h"
#include "fuzz/import_fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// Each input is read as the bytes of one configuration file; a reported problem aborts, anything
// else returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvarin::fuzz::abortOnProblem(
        kelvarin::fuzz::checkConfReading(QByteArrayView(data, static_cast<qsizetype>(size))));
    return 0;
}
