// Importing many small game folders, beside the floor it cannot go below,
// measured in the same run: listing the same trees. Planning 100 and 1,000
// folders against that walk (goal: at most 3x, growing linearly); the whole
// import (plan, then the projects created, each configuration file synced to
// disk) against it (goal: at most 3x, growing linearly); and the longest time the event loop of
// the import preview was blocked while it previewed and imported the folder,
// 1,000 folders against 100 (goal: at most 1.5x), the time reported being
// that longest gap.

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

} // namespace

BENCHMARK(BM_ListFloor)->Arg(100)->Arg(1'000);
BENCHMARK(BM_Plan)->Arg(100)->Arg(1'000);
BENCHMARK(BM_ImportAll)->Arg(100)->Arg(1'000)->Iterations(1);
BENCHMARK(BM_EventLoopBlocked)->Arg(100)->Arg(1'000)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<kelvarin::bench::Ratio> ratios;
    for (const char* count : {"/100", "/1000"}) {
        const std::string arg = count;
        ratios.push_back({"BM_Plan" + arg, "BM_ListFloor" + arg, 3});
        ratios.push_back({"BM_ImportAll" + arg + "/iterations:1", "BM_ListFloor" + arg, 3});
    }
    ratios.push_back({"BM_Plan/1000", "BM_Plan/100", 10});
    ratios.push_back({"BM_ImportAll/1000/iterations:1", "BM_ImportAll/100/iterations:1", 10});
    ratios.push_back({"BM_EventLoopBlocked/1000/iterations:1/manual_time",
                      "BM_EventLoopBlocked/100/iterations:1/manual_time", 1.5});
    return kelvarin::bench::runWithRatios(argc, argv, ratios);
}
