// INI operations on a large project index, each beside the floor it cannot go
// below, measured in the same run (the ratios are printed after the table):
// - the key of the last section beside reading the file's bytes (goal: at
//   most 2 times), and the start-up's [default] flag at the file's top, which
//   stops reading at the section's end;
// - a select as the window makes it, the project's keys of the index and the
//   sixteen values of its configuration file, which does not exist, in a
//   config folder of 100,000 files, beside one read of the index (goal: at
//   most 2 times); and the same select right after the config folder changed,
//   when its names are listed once;
// - writes beside reading the bytes, writing them to a new file and renaming
//   it, synced to the disk as a safe replacement must be, and not synced.
//   Each write case starts and ends with the disk having taken all writes, so
//   that no case pays for the writeback of another.
// The index cases run at 1,000, 10,000 and 100,000 project sections.

#include "bench_ratios.h"
#include "emulator/project_config.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_file.h"
#include "store/project_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

using namespace kelvarin;

namespace {

QString projectName(qint64 index) {
    return QStringLiteral("project%1").arg(index, 6, 10, QLatin1Char('0'));
}

// A project index as the program leaves it: the shared sections, then one
// section per project with its target and language flag.
QByteArray projectIndex(qint64 sections) {
    QByteArray text = "[default]\r\nfile=1\r\n[global]\r\nfilename=/usr/bin/dosbox\r\n";
    for (qint64 i = 0; i < sections; ++i) {
        const QByteArray name = projectName(i).toLatin1();
        text += "[" + name + "]\r\nfiledir=/home/user/dos/" + name + "/GAME.EXE\r\nlang=1\r\n";
    }
    return text;
}

class IndexFile {
public:
    explicit IndexFile(qint64 sections)
        : path_(dir_.filePath(QStringLiteral("projekt.INI")))
        , bytes_(projectIndex(sections)) {
        restore();
    }

    const QString& path() const { return path_; }
    qint64 size() const { return bytes_.size(); }

    // Written safely, so no write-back of the restored file is left pending
    // for the next timed write to wait for.
    void restore() const {
        if (!replaceFile(path_, bytes_))
            throw std::runtime_error("cannot write the benchmark's project index");
    }

private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray bytes_;
};

void finish(benchmark::State& state, const IndexFile& index) {
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * index.size());
}

void readKeyOfLastSection(benchmark::State& state) {
    const IndexFile index(state.range(0));
    const IniFile ini(index.path());
    const QString section = projectName(state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.readString(section, QStringLiteral("filedir"), {}));
    finish(state, index);
}

void readDefaultFlag(benchmark::State& state) {
    const IndexFile index(state.range(0));
    const IniFile ini(index.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ini.readFlag(QStringLiteral("default"), QStringLiteral("file"), false));
    finish(state, index);
}

void floorReadBytes(benchmark::State& state) {
    const IndexFile index(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readWholeFile(index.path()));
    finish(state, index);
}

// Waits for the disk to take every write made so far.
void settleWrites() {
    ::sync();
}

void replaceKeyInTheMiddle(benchmark::State& state) {
    settleWrites();
    const IndexFile index(state.range(0));
    const IniFile ini(index.path());
    const QString section = projectName(state.range(0) / 2);
    bool set = false;
    for (auto _ : state) {
        set = !set;
        ini.writeFlag(section, QStringLiteral("lang"), set);
    }
    finish(state, index);
    settleWrites();
}

void addKeyInTheMiddle(benchmark::State& state) {
    settleWrites();
    const IndexFile index(state.range(0));
    const IniFile ini(index.path());
    const QString section = projectName(state.range(0) / 2);
    for (auto _ : state) {
        ini.writeString(section, QStringLiteral("note"), QStringLiteral("added"));
        state.PauseTiming();
        index.restore();
        state.ResumeTiming();
    }
    finish(state, index);
    settleWrites();
}

// Reading the file, writing its bytes to a new file in the same folder and
// renaming that over the old one; `synced` also flushes the new file to the
// disk before the rename, as a crash-safe replacement must.
void copyAndRename(const QString& path, bool synced) {
    const std::optional<QByteArray> bytes = readWholeFile(path);
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() ||
        !file.flush() || (synced && ::fdatasync(file.handle()) != 0))
        throw std::runtime_error("cannot write the benchmark's copy");
    file.close();
    std::filesystem::rename(temporary.toStdString(), path.toStdString());
}

void copyAndRenameCase(benchmark::State& state, bool synced) {
    settleWrites();
    const IndexFile index(state.range(0));
    for (auto _ : state)
        copyAndRename(index.path(), synced);
    finish(state, index);
    settleWrites();
}

void floorCopyAndRename(benchmark::State& state) {
    copyAndRenameCase(state, false);
}

void floorCopySyncAndRename(benchmark::State& state) {
    copyAndRenameCase(state, true);
}

// --- A select in a data folder of 100,000 projects ---

// A data folder whose index has 100,000 project sections (projectCount()) and
// whose config folder as many configuration files, but none for the last
// project. Made
// once; it is left to stand for a moment, as a user's folder stands between
// two selects, so that its names are listed once and then kept.
class SelectData {
public:
    static const SelectData& get() {
        static const SelectData data;
        return data;
    }

    const ProjectStore& store() const { return store_; }
    QString lastProject() const { return projectName(bench::projectCount() - 1); }
    QString indexPath() const { return store_.paths().projectIndexPath(); }

    // Adds and removes a file in the config folder, as a save next to the
    // selected project does.
    void changeConfigFolder() const {
        const QString path = store_.paths().configDir + QStringLiteral("changed.ini");
        QFile(path).open(QIODevice::WriteOnly);
        QFile::remove(path);
    }

private:
    SelectData()
        : store_(StorePaths::fromStartDir(dir_.path())) {
        const StorePaths& paths = store_.paths();
        if (!QDir(dir_.path()).mkdir(QStringLiteral("config")) ||
            !replaceFile(paths.projectIndexPath(), projectIndex(bench::projectCount())))
            throw std::runtime_error("cannot make the benchmark's data folder");
        const QByteArray config = "[cpu]\r\ncycles=3000\r\n[sdl]\r\nfullscreen=false\r\n";
        const qint64 projects = bench::projectCount();
        for (qint64 i = 0; i < projects; ++i) {
            const QString name = i + 1 < projects ? projectName(i) : QStringLiteral("other");
            QFile file(paths.configFilePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
                throw std::runtime_error("cannot write the benchmark's config folder");
        }
        QThread::msleep(static_cast<unsigned long>(2 * listingSettleTime.count()));
    }

    QTemporaryDir dir_;
    ProjectStore store_;
};

void selectOnce(const SelectData& data) {
    benchmark::DoNotOptimize(data.store().readProjectEntry(data.lastProject()));
    benchmark::DoNotOptimize(loadConfig(data.store(), data.lastProject()));
}

void selectMissingConfig(benchmark::State& state) {
    const SelectData& data = SelectData::get();
    for (auto _ : state)
        selectOnce(data);
}

void selectMissingConfigAfterAFolderChange(benchmark::State& state) {
    const SelectData& data = SelectData::get();
    for (auto _ : state) {
        state.PauseTiming();
        data.changeConfigFolder();
        state.ResumeTiming();
        selectOnce(data);
    }
}

void floorReadIndex(benchmark::State& state) {
    const SelectData& data = SelectData::get();
    for (auto _ : state)
        benchmark::DoNotOptimize(readWholeFile(data.indexPath()));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
    benchmark->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK(readKeyOfLastSection)->Apply(sizes);
BENCHMARK(readDefaultFlag)->Apply(sizes);
BENCHMARK(floorReadBytes)->Apply(sizes);
BENCHMARK(selectMissingConfig)->Unit(benchmark::kMicrosecond);
BENCHMARK(selectMissingConfigAfterAFolderChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(floorReadIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(replaceKeyInTheMiddle)->Apply(sizes);
BENCHMARK(addKeyInTheMiddle)->Apply(sizes);
BENCHMARK(floorCopySyncAndRename)->Apply(sizes);
BENCHMARK(floorCopyAndRename)->Apply(sizes);

int main(int argc, char** argv) {
    std::vector<kelvarin::bench::Ratio> ratios;
    for (const char* size : {"1000", "10000", "100000"}) {
        const std::string arg = std::string("/") + size;
        ratios.push_back({"readKeyOfLastSection" + arg, "floorReadBytes" + arg, 2.0});
        ratios.push_back({"readDefaultFlag" + arg, "floorReadBytes" + arg, 0});
        ratios.push_back({"replaceKeyInTheMiddle" + arg, "floorCopySyncAndRename" + arg, 0});
        ratios.push_back({"addKeyInTheMiddle" + arg, "floorCopySyncAndRename" + arg, 0});
    }
    ratios.push_back({"selectMissingConfig", "floorReadIndex", 2.0});
    ratios.push_back({"selectMissingConfigAfterAFolderChange", "floorReadIndex", 0});
    return kelvarin::bench::runWithRatios(argc, argv, ratios);
}
