// Reading and rewriting the [autoexec] section in memory, beside the floor
// they cannot go below (copying the file's bytes once). Many short lines and
// one huge line both grow linearly.

#include "autoexec/autoexec_section.h"

#include <benchmark/benchmark.h>

using namespace kelvarin;

namespace {

// A saved configuration file whose section holds `lines` commands.
QByteArray configWithSection(qint64 lines) {
    QByteArray text = "[sdl]\r\nfullscreen=false\r\n[cpu]\r\ncycles=3000\r\n[autoexec]\r\n";
    for (qint64 i = 0; i < lines; ++i)
        text += "echo line " + QByteArray::number(i) + " of the autoexec section\r\n";
    return text;
}

QByteArray configWithHugeLine(qint64 bytes) {
    return "[cpu]\r\ncycles=3000\r\n[autoexec]\r\n" + QByteArray(bytes, 'x') + "\r\n";
}

void copyFloor(benchmark::State& state, const QByteArray& file) {
    for (auto _ : state) {
        QByteArray copy(file.constData(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

void readSection(benchmark::State& state, const QByteArray& file) {
    for (auto _ : state)
        benchmark::DoNotOptimize(autoexec::readSection(file));
    state.SetBytesProcessed(state.iterations() * file.size());
}

void rewriteSection(benchmark::State& state, const QByteArray& file) {
    const QByteArrayList editor = autoexec::readSection(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(autoexec::rewriteSection(file, editor));
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_CopyFloorLines(benchmark::State& state) {
    copyFloor(state, configWithSection(state.range(0)));
}
void BM_ReadSectionLines(benchmark::State& state) {
    readSection(state, configWithSection(state.range(0)));
}
void BM_RewriteSectionLines(benchmark::State& state) {
    rewriteSection(state, configWithSection(state.range(0)));
}
void BM_ReadSectionHugeLine(benchmark::State& state) {
    readSection(state, configWithHugeLine(state.range(0)));
}
void BM_RewriteSectionHugeLine(benchmark::State& state) {
    rewriteSection(state, configWithHugeLine(state.range(0)));
}

} // namespace

BENCHMARK(BM_CopyFloorLines)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_ReadSectionLines)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_RewriteSectionLines)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_ReadSectionHugeLine)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(BM_RewriteSectionHugeLine)->Arg(1 << 20)->Arg(16 << 20);

BENCHMARK_MAIN();
