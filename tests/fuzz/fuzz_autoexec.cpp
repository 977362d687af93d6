// libFuzzer target: the autoexec section reader and rewrite (fuzz_checks.h,
// checkAutoexecRewrite).

#include "fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvarin::fuzz::abortOnProblem(
        kelvarin::fuzz::checkAutoexecRewrite(QByteArrayView(data, static_cast<qsizetype>(size))));
    return 0;
}
