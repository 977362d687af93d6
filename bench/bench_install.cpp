// The steps an install from disc adds around its installer (the compare of
// the game folder with its empty state, the ranking of the new programs, the
// project written as one transaction, and the proof: a check beside a short
// run of the target), beside their floor measured in the same run: one
// headless check of the same DOSBox plus one walk of the installed folder
// (goal: at most 1.5x). The installer itself runs untimed before each pass;
// it installs a game of a few hundred files from a CD image.

#include "bench_ratios.h"
#include "emulator/configuration_harvest.h"
#include "emulator/project_check.h"
#include "import/game_tree.h"
#include "session/disc_install.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelvarin;

namespace {

const QString dosbox = QStringLiteral("dosbox");
constexpr int gameFiles = 300;
constexpr int timeLimitMs = 30000;

// The CD: its installer copies the game's files to C:\GAME and writes the
// program that starts it; made once.
const QString& discImage() {
    static QTemporaryDir folder;
    static QString image;
    if (!image.isEmpty())
        return image;
    const QDir tree(folder.filePath(QStringLiteral("tree")));
    tree.mkpath(QStringLiteral("DATA"));
    replaceFile(tree.filePath(QStringLiteral("SETUP.BAT")),
                "@echo off\r\nmd C:\\GAME\r\ncopy D:\\DATA\\*.* C:\\GAME\r\n"
                "echo exit> C:\\GAME\\GAME.BAT\r\n",
                Sync::NotNeeded);
    for (int i = 0; i < gameFiles; ++i)
        replaceFile(tree.filePath(QStringLiteral("DATA/F%1.DAT").arg(i)), QByteArray(512, 'x'),
                    Sync::NotNeeded);
    image = folder.filePath(QStringLiteral("game.iso"));
    QProcess xorriso;
    xorriso.start(QStringLiteral("xorriso"),
                  {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                   QStringLiteral("-o"), image, tree.path()});
    if (!xorriso.waitForFinished(60000) || xorriso.exitCode() != 0)
        image.clear();
    return image;
}

// A data folder with the disc installed into it, up to the installer's end.
struct Installed {
    QTemporaryDir data;
    std::unique_ptr<DiscInstall> install;
    bool ok = false;

    Installed() {
        install = std::make_unique<DiscInstall>(StorePaths::fromStartDir(data.path()),
                                                InstallRequest{{discImage()}, {}, {}});
        ok = install->problem().isEmpty() &&
             install->runInstaller(install->installers().first(), timeLimitMs).ok();
    }
};

void BM_AroundTheInstaller(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto installed = std::make_unique<Installed>();
        if (!installed->ok) {
            state.SkipWithError("the installer did not run");
            return;
        }
        state.ResumeTiming();
        const InstallFindings found = installed->install->findings();
        installed->install->createProject(found.programs.value(0));
        const InstallProof proof = installed->install->prove();
        state.PauseTiming();
        if (!proof.started() || !proof.check.error.isEmpty()) {
            state.SkipWithError("the installed game was not proven to start");
            return;
        }
        installed.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AroundTheInstaller)
    ->Name("aroundTheInstaller")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One check of the installed project's file and one walk of its folder.
void BM_CheckAndWalk(benchmark::State& state) {
    Installed installed;
    if (!installed.ok) {
        state.SkipWithError("the installer did not run");
        return;
    }
    const QString name =
        installed.install->createProject(installed.install->findings().programs.value(0));
    const QByteArray config =
        readWholeFile(StorePaths::fromStartDir(installed.data.path()).configFilePath(name))
            .value_or(QByteArray());
    for (auto _ : state) {
        const ProjectCheck check = checkProject(dosbox, config);
        const GameTree tree = GameTree::fromFolder(installed.install->projectFolder());
        if (!check.error.isEmpty() || tree.files().size() < gameFiles) {
            state.SkipWithError("no check or no walk");
            return;
        }
    }
}
BENCHMARK(BM_CheckAndWalk)->Name("checkAndWalk")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // A cache and a home of the benchmark's own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CACHE_HOME",
            QFile::encodeName(QDir(home.path()).filePath(QStringLiteral("cache"))));
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    if (!learnConfiguration(dosbox).ok())
        return 1;
    return kelvarin::bench::runWithRatios(
        argc, argv, {{"aroundTheInstaller/iterations:1", "checkAndWalk/iterations:1", 1.5}});
}
