// Reading and rewriting the [autoexec] section in memory, beside the floors
// they cannot go below, measured in the same run (the ratios are printed
// after the table): a read gives one array per line, so its floor copies the
// file's bytes into one array per line; a rewrite gives the file's bytes, so
// its floor copies them once. Many short lines and one huge line both grow
// linearly.

#include "autoexec/autoexec_section.h"
#include "bench_ratios.h"

#include <benchmark/benchmark.h>
#include <cstring>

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

// One array per line of the file, each holding the line's bytes.
QByteArrayList linesOf(const QByteArray& file) {
    QByteArrayList lines;
    const char* from = file.constData();
    const char* const end = from + file.size();
    while (from < end) {
        const auto* lineEnd = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
        const char* stop = lineEnd ? lineEnd : end;
        lines.append(QByteArray(from, stop - from));
        from = stop + 1;
    }
    return lines;
}

void splitFloor(benchmark::State& state, const QByteArray& file) {
    for (auto _ : state)
        benchmark::DoNotOptimize(linesOf(file));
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
void BM_SplitFloorLines(benchmark::State& state) {
    splitFloor(state, configWithSection(state.range(0)));
}
void BM_CopyFloorHugeLine(benchmark::State& state) {
    copyFloor(state, configWithHugeLine(state.range(0)));
}
void BM_SplitFloorHugeLine(benchmark::State& state) {
    splitFloor(state, configWithHugeLine(state.range(0)));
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
BENCHMARK(BM_SplitFloorLines)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_ReadSectionLines)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_RewriteSectionLines)->Arg(1'000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_CopyFloorHugeLine)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(BM_SplitFloorHugeLine)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(BM_ReadSectionHugeLine)->Arg(1 << 20)->Arg(16 << 20);
BENCHMARK(BM_RewriteSectionHugeLine)->Arg(1 << 20)->Arg(16 << 20);

int main(int argc, char** argv) {
    std::vector<kelvarin::bench::Ratio> ratios;
    for (const char* lines : {"/1000", "/10000", "/100000"}) {
        const std::string arg = lines;
        ratios.push_back({"BM_ReadSectionLines" + arg, "BM_SplitFloorLines" + arg, 0});
        ratios.push_back({"BM_RewriteSectionLines" + arg, "BM_CopyFloorLines" + arg, 0});
    }
    for (const char* bytes : {"/1048576", "/16777216"}) {
        const std::string arg = bytes;
        ratios.push_back({"BM_ReadSectionHugeLine" + arg, "BM_SplitFloorHugeLine" + arg, 0});
        ratios.push_back({"BM_RewriteSectionHugeLine" + arg, "BM_CopyFloorHugeLine" + arg, 0});
    }
    return kelvarin::bench::runWithRatios(argc, argv, ratios);
}
