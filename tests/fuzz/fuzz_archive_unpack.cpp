// libFuzzer target: archive unpack (import_fuzz_checks.h, checkArchiveUnpack).

#include "fuzz/fuzz_checks.h"
#include "fuzz/import_fuzz_checks.h"

#include <cstddef>
#include <cstdint>

// Each input becomes an archive file that is unpacked in a temporary folder; a reported problem
// aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvarin::fuzz::abortOnProblem(
        kelvarin::fuzz::checkArchiveUnpack(QByteArrayView(data, static_cast<qsizetype>(size))));
    return 0;
}
