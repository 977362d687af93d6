// libFuzzer target: bundle order (import_fuzz_checks.h, checkBundleOrder).

#include "fuzz/fuzz_checks.h"
#include "fuzz/import_fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// The first input byte picks a launcher file and the rest becomes its contents; a reported problem
// aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvarin::fuzz::abortOnProblem(
        kelvarin::fuzz::checkBundleOrder(QByteArrayView(data, static_cast<qsizetype>(size))));
    return 0;
}
