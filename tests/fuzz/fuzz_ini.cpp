// libFuzzer target: the INI reader and writer (fuzz_checks.h, checkIniWrite).

#include "fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvarin::fuzz::abortOnProblem(
        kelvarin::fuzz::checkIniWrite(QByteArrayView(data, static_cast<qsizetype>(size))));
    return 0;
}
