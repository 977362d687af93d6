// Importing many small game folders, beside the floor it cannot go below,
// measured in the same run: listing the same trees. Planning 100 and 1,000
// folders against that walk (goal: at most 3x, growing linearly); the whole
// import (plan, then the projects created, each configuration file synced to
// disk) against it, for information; and the longest time the event loop of
// a window was blocked while an import ran beside it, 1,000 folders against
// 100 (goal: at most 1.5x), the time reported being that longest gap.

#include "bench_ratios.h"
#include "session/import_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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

// The event loop ticks every millisecond while the import job plans and
// creates beside it; the time reported is the longest gap between ticks.
void BM_EventLoopBlocked(benchmark::State& state) {
    const QString root = gamesFolder(state.range(0));
    for (auto _ : state) {
        QTemporaryDir data;
        ImportJob job;
        QEventLoop loop;
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QObject::connect(&job, &ImportJob::planned, &loop, [&](const QList<ImportPlan>& plans) {
            job.run(ProjectStore(StorePaths::fromStartDir(data.path())), plans);
        });
        QObject::connect(&job, &ImportJob::finished, &loop, &QEventLoop::quit);
        ticks.start(1);
        sinceTick.start();
        job.plan({root}, QStringLiteral("/nonexistent"));
        loop.exec();
        state.SetIterationTime(static_cast<double>(longestGap) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_ListFloor)->Arg(100)->Arg(1'000);
BENCHMARK(BM_Plan)->Arg(100)->Arg(1'000);
BENCHMARK(BM_ImportAll)->Arg(100)->Arg(1'000)->Iterations(1);
BENCHMARK(BM_EventLoopBlocked)->Arg(100)->Arg(1'000)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::vector<kelvarin::bench::Ratio> ratios;
    for (const char* count : {"/100", "/1000"}) {
        const std::string arg = count;
        ratios.push_back({"BM_Plan" + arg, "BM_ListFloor" + arg, 3});
        ratios.push_back({"BM_ImportAll" + arg + "/iterations:1", "BM_ListFloor" + arg, 0});
    }
    ratios.push_back({"BM_Plan/1000", "BM_Plan/100", 10});
    ratios.push_back({"BM_EventLoopBlocked/1000/iterations:1/manual_time",
                      "BM_EventLoopBlocked/100/iterations:1/manual_time", 1.5});
    return kelvarin::bench::runWithRatios(argc, argv, ratios);
}
