// What the launch file adds to Start: the emulator recognised (from the cache
// after the first Start), the project file read, the launch file built,
// written atomically into the cache folder and removed after the run. Start
// as it is now and Start as it was (the same command without the launch
// file) alternate in one run, with kelvarin_exit_stamp as the emulator.

#include "session/project_session.h"
#include "store/file_io.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace kelvarin;

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsOf(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) * 1e-6;
}

void BM_StartAddedCost(benchmark::State& state) {
    QTemporaryDir data;
    const QDir folder(data.path());
    folder.mkdir(QStringLiteral("config"));
    replaceFile(folder.filePath(QStringLiteral("projekt.dat")), "default\r\n");
    replaceFile(folder.filePath(QStringLiteral("projekt.INI")),
                "[default]\r\nfile=1\r\nfiledir=--sleep-ms=0\r\n[global]\r\nfilename=" +
                    QByteArray(KELVARIN_EXIT_STAMP) + "\r\n");
    saveProject(ProjectStore(StorePaths::fromStartDir(data.path())), QStringLiteral("default"),
                {defaultSettings(), false, {}, {}, {}, std::nullopt, std::nullopt});

    ProjectSession session;
    session.startUp(data.path());
    session.start(QString()); // the first Start asks the emulator for its version
    EmulatorRunner runner;
    std::vector<double> before;
    std::vector<double> now;
    for (auto _ : state) {
        before.push_back(millisecondsOf(
            [&] { runner.run(buildLaunchCommand(session.launchRequest(QString())), [] {}); }));
        now.push_back(millisecondsOf([&] { session.start(QString()); }));
    }
    state.counters["start_before_median_ms"] = median(before);
    state.counters["start_now_median_ms"] = median(now);
    state.counters["added_median_ms"] = median(now) - median(before);
}
BENCHMARK(BM_StartAddedCost)->Iterations(300)->Unit(benchmark::kMillisecond);

// The added steps alone, without the emulator's run, whose time varies more
// than they take.
void BM_LaunchFileSteps(benchmark::State& state) {
    QTemporaryDir data;
    QDir(data.path()).mkdir(QStringLiteral("config"));
    const QString project = QDir(data.path()).filePath(QStringLiteral("config/default.ini"));
    saveProject(ProjectStore(StorePaths::fromStartDir(data.path())), QStringLiteral("default"),
                {defaultSettings(), false, {}, {}, {}, std::nullopt, std::nullopt});
    EmulatorRecognizer recognizer;
    recognizer.recognise(QStringLiteral(KELVARIN_EXIT_STAMP));
    LaunchFiles files;
    std::vector<double> steps;
    for (auto _ : state)
        steps.push_back(millisecondsOf([&] {
            const EmulatorIdentity emulator =
                recognizer.recognise(QStringLiteral(KELVARIN_EXIT_STAMP));
            const LaunchFile launch = buildLaunchFile(readWholeFile(project), emulator.dialect);
            LaunchFiles::remove(files.write(launch.bytes));
        }));
    state.counters["steps_median_ms"] = median(steps);
}
BENCHMARK(BM_LaunchFileSteps)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
