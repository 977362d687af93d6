// The check of a project, an import's row verified and the learned keys,
// beside the floors they are judged against, measured in the same run: a
// check runs the emulator once, so its floor is a bare headless run of the same DOSBox that only
// runs exit (the emulator's own start-up); verifying a row runs it twice and compares (goal: at
// most 2.2x one check); the keys are asked once per executable and then read from the cache, so
// their floor reads the cache file.

#include "bench_ratios.h"
#include "emulator/configuration_harvest.h"
#include "emulator/project_check.h"
#include "import/import_verify.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvarin;

namespace {

const QString dosbox = QStringLiteral("dosbox");

// A project as Save writes it, with a key of its own.
const QByteArray project = "[cpu]\r\ncycles=20000\r\n[sblaster]\r\nbase=220\r\nirq=5\r\ndma=1\r\n"
                           "hdma=5\r\nenabled=true\r\nadlib=true\r\ncms=false\r\n[speaker]\r\n"
                           "sinewave=false\r\ntandy=false\r\n[dos]\r\nemssize=4\r\nxmssize=8\r\n"
                           "[sdl]\r\nsensitivity=100\r\nfullscreen=false\r\nautolock=false\r\n"
                           "[dosbox]\r\nlanguage=\r\nmachine=vgaonly\r\n";

// DOSBox with no window, no sound, a home of its own, running only exit.
void BM_BareRun(benchmark::State& state) {
    QTemporaryDir folder;
    const QString conf = QDir(folder.path()).filePath(QStringLiteral("exit.conf"));
    if (!replaceFile(conf, "[autoexec]\nexit\n", Sync::NotNeeded)) {
        state.SkipWithError("cannot write the configuration file");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(dosbox, {QStringLiteral("-conf"), conf});
        if (!process.waitForFinished(30000)) {
            state.SkipWithError("DOSBox did not end");
            return;
        }
    }
}
BENCHMARK(BM_BareRun)->Name("bareRun")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state) {
    if (!learnConfiguration(dosbox).ok()) {
        state.SkipWithError("DOSBox gave no configuration");
        return;
    }
    for (auto _ : state) {
        const ProjectCheck check = checkProject(dosbox, project);
        if (!check.error.isEmpty()) {
            state.SkipWithError(qPrintable(check.error));
            return;
        }
    }
}
BENCHMARK(BM_Check)->Name("check")->Iterations(1)->Unit(benchmark::kMillisecond);

// A row of an import verified: the original and the project each run once,
// then compared. Its floor is one check.
void BM_VerifyRow(benchmark::State& state) {
    QTemporaryDir games;
    QTemporaryDir data;
    const QString game = QDir(games.path()).filePath(QStringLiteral("keen"));
    if (!QDir().mkpath(game) ||
        !replaceFile(game + QStringLiteral("/dosbox.conf"),
                     "[cpu]\ncycles=20000\n[autoexec]\nmount c .\nc:\nkeen4e\n", Sync::NotNeeded) ||
        !replaceFile(game + QStringLiteral("/KEEN4E.BAT"), "@echo off\r\n", Sync::NotNeeded)) {
        state.SkipWithError("cannot write the game");
        return;
    }
    ImportPlan plan = planImport(game + QStringLiteral("/dosbox.conf"), games.path()).value(0);
    learnEmulatorDefaults(plan, dosbox);
    for (auto _ : state) {
        const ImportVerification verification = verifyImport(plan, {dosbox, data.path()});
        if (!verification.agrees()) {
            state.SkipWithError("the row was not verified as agreeing");
            return;
        }
    }
}
BENCHMARK(BM_VerifyRow)->Name("verifyRow")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadCacheFile(benchmark::State& state) {
    const QString cache = learnedCachePath(dosbox);
    if (!learnConfiguration(dosbox).ok() || !readWholeFile(cache)) {
        state.SkipWithError("no cache file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(readWholeFile(cache));
}
BENCHMARK(BM_ReadCacheFile)->Name("readCacheFile")->Unit(benchmark::kMicrosecond);

// As "Dir from DOSBOX" names it: a path. The cache is keyed by the path, size
// and time of the executable, so these are read each time.
void BM_CachedKeys(benchmark::State& state) {
    const QString path = QStandardPaths::findExecutable(dosbox);
    if (!learnConfiguration(path).ok()) {
        state.SkipWithError("DOSBox gave no configuration");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(learnConfiguration(path));
}
BENCHMARK(BM_CachedKeys)->Name("cachedKeys")->Unit(benchmark::kMicrosecond);

// As Start names it by default: a name looked up on the search path first.
void BM_CachedKeysByName(benchmark::State& state) {
    if (!learnConfiguration(dosbox).ok()) {
        state.SkipWithError("DOSBox gave no configuration");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(learnConfiguration(dosbox));
}
BENCHMARK(BM_CachedKeysByName)->Name("cachedKeysByName")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // A cache and a home of the benchmark's own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CACHE_HOME",
            QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("cache"))));
    return kelvarin::bench::runWithRatios(argc, argv,
                                          {{"check/iterations:1", "bareRun/iterations:1", 1.3},
                                           {"verifyRow/iterations:1", "check/iterations:1", 2.2},
                                           {"cachedKeys", "readCacheFile", 2.0},
                                           {"cachedKeysByName", "readCacheFile", 0}});
}
