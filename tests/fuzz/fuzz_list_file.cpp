// libFuzzer target: the project list file, loaded from the fuzzer's bytes and
// saved and loaded again in a data folder of its own (fuzz_checks.h,
// checkListFile).

#include "fuzz/fuzz_checks.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir folder;
    kelvarin::fuzz::abortOnProblem(kelvarin::fuzz::checkListFile(
        QByteArrayView(data, static_cast<qsizetype>(size)), folder.path()));
    return 0;
}
