// How quickly the wait notices the emulator's end, and what the wait costs
// in processor time. The emulator is the small program kelvarin_exit_stamp.

#include "launcher/emulator_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

using namespace kelvarin;

namespace {

double clockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

LaunchCommand exitStampCommand(const QString& argument) {
    return buildLaunchCommand(
        {true, QStringLiteral(KELVARIN_EXIT_STAMP), argument, QStringLiteral("unused.ini"), {}});
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// From the child's last clock reading before it exits to the return of the
// wait: the delay with which the front end notices the end of the emulator.
void BM_ExitToWaitReturn(benchmark::State& state) {
    QTemporaryDir dir;
    const QString stampPath = dir.filePath(QStringLiteral("stamp"));
    const LaunchCommand command = exitStampCommand(stampPath);
    EmulatorRunner runner;
    std::vector<double> delays;
    for (auto _ : state) {
        runner.run(command, [] {});
        const double returned = clockSeconds(CLOCK_MONOTONIC);
        QFile stamp(stampPath);
        if (!stamp.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the child wrote no time stamp");
            return;
        }
        const double exited = stamp.readAll().trimmed().toDouble() * 1e-9;
        delays.push_back(returned - exited);
        state.SetIterationTime(returned - exited);
    }
    state.counters["median_ms"] = percentile(delays, 0.5) * 1e3;
    state.counters["p90_ms"] = percentile(delays, 0.9) * 1e3;
    state.counters["max_ms"] = percentile(delays, 1.0) * 1e3;
}
BENCHMARK(BM_ExitToWaitReturn)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The front end's own processor time while it waits two seconds for the
// emulator, starting the process included.
void BM_ProcessorTimeDuringWait(benchmark::State& state) {
    const LaunchCommand command = exitStampCommand(QStringLiteral("--sleep-ms=2000"));
    EmulatorRunner runner;
    double wall = 0;
    double processor = 0;
    for (auto _ : state) {
        const double wallStart = clockSeconds(CLOCK_MONOTONIC);
        const double processorStart = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
        runner.run(command, [] {});
        processor += clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart;
        wall += clockSeconds(CLOCK_MONOTONIC) - wallStart;
    }
    state.counters["cpu_ms_per_wait"] = processor * 1e3 / static_cast<double>(state.iterations());
    state.counters["cpu_percent_of_wait"] = processor / wall * 100;
}
BENCHMARK(BM_ProcessorTimeDuringWait)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
