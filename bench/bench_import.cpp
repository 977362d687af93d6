// Importing many small game folders, beside the floor it cannot go below,
// measured in the same run: listing the same trees. Planning 100 and 1,000
// folders against that walk (goal: at most 3x and 1.3x, growing linearly); the whole
// import (plan, then the projects created, each configuration file synced to
// disk) against it (goal: at most 3x, growing linearly); and the longest time the event loop of
// the import preview was blocked while it previewed and imported the folder,
// 1,000 folders against 100 (goal: at most 1.5x), the time reported being
// that longest gap; and that gap over the preview's first seconds while 100
// rows are verified by DOSBox against 100 rows that need no run (goal: at
// most 1.5x).

#include "bench_ratios.h"
#include "dialogs/import_preview.h"
#include "session/import_job.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace kelvarin;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A folder of `count` games, each with a program, its data and a level
// folder; made once per count.
const QString& gamesFolder(qint64 count) {
    static std::map<qint64, std::unique_ptr<QTemporaryDir>> made;
    auto& folder = made[count];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        for (qint64 i = 0; i < count; ++i) {
            const QString game = folder->filePath(QStringLiteral("Game %1").arg(i));
            QDir().mkpath(game + QStringLiteral("/LEVELS"));
            writeFile(game + QStringLiteral("/GAME.EXE"), "MZ");
            writeFile(game + QStringLiteral("/SETUP.EXE"), "MZ");
            writeFile(game + QStringLiteral("/GAME.DAT"), "data");
            writeFile(game + QStringLiteral("/LEVELS/LEVEL1.DAT"), "level");
        }
    }
    static QString path;
    path = folder->path();
    return path;
}

void BM_ListFloor(benchmark::State& state) {
    const QString root = gamesFolder(state.range(0));
    for (auto _ : state) {
        qint64 entries = 0;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++entries;
        }
        benchmark::DoNotOptimize(entries);
    }
}

void BM_Plan(benchmark::State& state) {
    const QString root = gamesFolder(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(planImport(root, QStringLiteral("/nonexistent/games")));
}

void BM_ImportAll(benchmark::State& state) {
    const QString root = gamesFolder(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        const ImportOutcome outcome =
            runImport(ProjectStore(StorePaths::fromStartDir(data->path())),
                      planImport(root, QStringLiteral("/nonexistent")));
        // Removing the data folder is no part of the import.
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
        if (outcome.created.size() != state.range(0))
            state.SkipWithError("not every folder became a project");
    }
}

// The import preview, shown offscreen over a session, previews the folder
// and imports every row while its event loop ticks every millisecond; the
// time reported is the longest gap between ticks, from the drop until the
// report is shown.
void BM_EventLoopBlocked(benchmark::State& state) {
    const QString root = gamesFolder(state.range(0));
    for (auto _ : state) {
        QTemporaryDir data;
        ProjectSession session;
        session.startUp(data.path());
        ImportPreview preview(session);
        preview.show();
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        const auto importButton = preview.findChild<QPushButton*>(
            QString::fromLatin1(ImportPreview::ObjectNames::importButton));
        const auto report = preview.findChild<QPlainTextEdit*>(
            QString::fromLatin1(ImportPreview::ObjectNames::report));
        ticks.start(1);
        sinceTick.start();
        preview.preview({root});
        bool imported = false;
        while (!report->isVisible()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (!imported && importButton->isEnabled()) {
                imported = true;
                preview.onImportClicked();
            }
        }
        state.SetIterationTime(static_cast<double>(longestGap) / 1e9);
        if (!report->toPlainText().contains(QStringLiteral("Game %1").arg(state.range(0) - 1)))
            state.SkipWithError("not every folder was imported");
    }
}

// A folder of `count` games, each with a configuration file that mounts
// its folder and starts its program; made once.
const QString& confGamesFolder(qint64 count) {
    static std::unique_ptr<QTemporaryDir> folder;
    static QString path;
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        for (qint64 i = 0; i < count; ++i) {
            const QString game = folder->filePath(QStringLiteral("Game %1").arg(i));
            QDir().mkpath(game);
            writeFile(game + QStringLiteral("/GAME.BAT"), "@echo off\r\n");
            writeFile(game + QStringLiteral("/dosbox.conf"), "[autoexec]\nmount c .\nc:\ngame\n");
        }
        path = folder->path();
    }
    return path;
}

// The longest gap between the preview's event-loop ticks over its first
// seconds (KELVARIN_BENCH_VERIFY_MS, else 3,000 ms) on 100 games: with
// argument 1 each has a configuration file and is verified by DOSBox (two
// headless runs per row, one row after the other), with 0 none needs a run.
void BM_BlockedWhileVerifying(benchmark::State& state) {
    const bool verifying = state.range(0) == 1;
    if (verifying && QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty()) {
        state.SkipWithError("no dosbox on the search path");
        return;
    }
    const QString root = verifying ? confGamesFolder(100) : gamesFolder(100);
    const int window = kelvarin::bench::countFromEnvironment("KELVARIN_BENCH_VERIFY_MS", 3000);
    for (auto _ : state) {
        QTemporaryDir data;
        ProjectSession session;
        session.startUp(data.path());
        ImportPreview preview(session);
        preview.show();
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        ticks.start(1);
        sinceTick.start();
        QElapsedTimer elapsed;
        elapsed.start();
        preview.preview({root});
        while (elapsed.elapsed() < window)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ticks.stop();
        state.SetIterationTime(static_cast<double>(longestGap) / 1e9);
        preview.onCancelClicked();
    }
}

} // namespace

BENCHMARK(BM_ListFloor)->Arg(100)->Arg(1'000);
BENCHMARK(BM_Plan)->Arg(100)->Arg(1'000);
BENCHMARK(BM_ImportAll)->Arg(100)->Arg(1'000)->Iterations(1);
BENCHMARK(BM_EventLoopBlocked)->Arg(100)->Arg(1'000)->UseManualTime()->Iterations(1);
BENCHMARK(BM_BlockedWhileVerifying)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // A home and a cache of the benchmark's own for the emulator's runs.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CACHE_HOME",
            QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("cache"))));
    std::vector<kelvarin::bench::Ratio> ratios;
    // Planning 1,000 folders stays within 1.3x walking them; 100, within 3x.
    for (const auto& [count, planGoal] : {std::pair{"/100", 3.0}, std::pair{"/1000", 1.3}}) {
        const std::string arg = count;
        ratios.push_back({"BM_Plan" + arg, "BM_ListFloor" + arg, planGoal});
        ratios.push_back({"BM_ImportAll" + arg + "/iterations:1", "BM_ListFloor" + arg, 3});
    }
    ratios.push_back({"BM_Plan/1000", "BM_Plan/100", 10});
    ratios.push_back({"BM_ImportAll/1000/iterations:1", "BM_ImportAll/100/iterations:1", 10});
    ratios.push_back({"BM_EventLoopBlocked/1000/iterations:1/manual_time",
                      "BM_EventLoopBlocked/100/iterations:1/manual_time", 1.5});
    ratios.push_back({"BM_BlockedWhileVerifying/1/iterations:1/manual_time",
                      "BM_BlockedWhileVerifying/0/iterations:1/manual_time", 1.5});
    return kelvarin::bench::runWithRatios(argc, argv, ratios);
}
