// A Save as one change with its journal, beside a Save that replaces the same
// three files one after another without one (each atomically: temporary,
// sync, rename, folder sync), as Saves were written before; both under the
// list's lock and measured in the same run. Each iteration changes the list,
// the index and the configuration file, flipping between two versions.
// Goal: within 1.3 times the Save without the journal (its extra write is one
// small file).

#include "bench_ratios.h"
#include "emulator/project_config.h"
#include "store/file_io.h"
#include "store/list_update.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvarin;

namespace {

const QString projectName = QStringLiteral("demo");

ProjectSave saveOf(int version) {
    ProjectSave save;
    save.settings = defaultSettings();
    save.settings.cycles = QString::number(3000 + version);
    save.target = QStringLiteral("/games/demo/DEMO%1.EXE").arg(version);
    return save;
}

void listVersion(QByteArrayList& entries, int version) {
    entries = {"default", "demo", "game " + QByteArray::number(version)};
}

// A data folder of 100 projects, with its config folder.
StorePaths dataFolder(const QTemporaryDir& dir) {
    const StorePaths paths = StorePaths::fromStartDir(dir.path());
    QDir().mkpath(paths.configDir);
    const ProjectStore store(paths);
    for (int project = 0; project < 100; ++project)
        saveProject(store, QStringLiteral("game %1").arg(project), saveOf(project));
    return paths;
}

void BM_SaveWithJournal(benchmark::State& state) {
    const QTemporaryDir dir;
    const ProjectStore store(dataFolder(dir));
    int version = 0;
    for (auto _ : state) {
        version = 1 - version;
        saveProject(store, projectName, saveOf(version),
                    [version](QByteArrayList& entries) { listVersion(entries, version); });
    }
}

// The bytes of the three files after a Save of each version, made by the
// Save itself in a folder of their own.
struct SavedFiles {
    QByteArray list;
    QByteArray config;
    QByteArray index;
};

SavedFiles savedFiles(const StorePaths& paths, int version) {
    const ProjectStore store(paths);
    saveProject(store, projectName, saveOf(version),
                [version](QByteArrayList& entries) { listVersion(entries, version); });
    return {readWholeFile(paths.projectListPath).value_or(QByteArray()),
            readWholeFile(paths.configFilePath(projectName)).value_or(QByteArray()),
            readWholeFile(paths.projectIndexPath()).value_or(QByteArray())};
}

void BM_SaveWithoutJournal(benchmark::State& state) {
    const QTemporaryDir dir;
    const StorePaths paths = dataFolder(dir);
    const SavedFiles versions[] = {savedFiles(paths, 0), savedFiles(paths, 1)};
    int version = 0;
    for (auto _ : state) {
        version = 1 - version;
        const ListUpdate lock(paths);
        const SavedFiles& files = versions[version];
        if (!replaceFile(paths.projectListPath, files.list) ||
            !replaceFile(paths.configFilePath(projectName), files.config) ||
            !replaceFile(paths.projectIndexPath(), files.index))
            state.SkipWithError("a file could not be written");
    }
}

} // namespace

BENCHMARK(BM_SaveWithJournal);
BENCHMARK(BM_SaveWithoutJournal);

int main(int argc, char** argv) {
    return kelvarin::bench::runWithRatios(argc, argv,
                                          {{"BM_SaveWithJournal", "BM_SaveWithoutJournal", 1.3}});
}
