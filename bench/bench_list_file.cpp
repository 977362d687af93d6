// Splitting the project list file into entries, beside the floor it cannot go
// below (copying the file's bytes once): one huge line, NUL bytes included,
// and many short lines both grow linearly.

#include "store/list_file.h"

#include <benchmark/benchmark.h>

using namespace kelvarin;

namespace {

QByteArray listOfEntries(qint64 entries) {
    QByteArray text;
    for (qint64 i = 0; i < entries; ++i)
        text += "project " + QByteArray::number(i) + "\r\n";
    return text;
}

QByteArray listWithHugeLine(qint64 bytes) {
    QByteArray line(bytes, 'x');
    line[bytes / 2] = '\0';
    return "alpha\r\n" + line + "\r\ngamma\r\n";
}

void copyFloor(benchmark::State& state, const QByteArray& file) {
    for (auto _ : state) {
        QByteArray copy(file.constData(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

void split(benchmark::State& state, const QByteArray& file) {
    for (auto _ : state)
        benchmark::DoNotOptimize(splitListText(file));
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_CopyFloorEntries(benchmark::State& state) {
    copyFloor(state, listOfEntries(state.range(0)));
}
void BM_SplitEntries(benchmark::State& state) {
    split(state, listOfEntries(state.range(0)));
}
void BM_CopyFloorHugeLine(benchmark::State& state) {
    copyFloor(state, listWithHugeLine(state.range(0)));
}
void BM_SplitHugeLine(benchmark::State& state) {
    split(state, listWithHugeLine(state.range(0)));
}

} // namespace

BENCHMARK(BM_CopyFloorEntries)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_SplitEntries)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_CopyFloorHugeLine)->Arg(1 << 20)->Arg(50 << 20);
BENCHMARK(BM_SplitHugeLine)->Arg(1 << 20)->Arg(50 << 20);

BENCHMARK_MAIN();
