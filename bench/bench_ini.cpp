// INI operations on a large project index, each beside the floor it cannot go
// below: a read beside reading the file's bytes, a write beside reading them,
// writing them to a new file and renaming it over the old one. Every case runs
// at 1,000, 10,000 and 100,000 project sections to show linear growth.

#include "store/file_io.h"
#include "store/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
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

void floorReadBytes(benchmark::State& state) {
    const IndexFile index(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(readWholeFile(index.path()));
    finish(state, index);
}

void replaceKeyInTheMiddle(benchmark::State& state) {
    const IndexFile index(state.range(0));
    const IniFile ini(index.path());
    const QString section = projectName(state.range(0) / 2);
    bool set = false;
    for (auto _ : state) {
        set = !set;
        ini.writeFlag(section, QStringLiteral("lang"), set);
    }
    finish(state, index);
}

void addKeyInTheMiddle(benchmark::State& state) {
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

void floorCopyAndRename(benchmark::State& state) {
    const IndexFile index(state.range(0));
    for (auto _ : state)
        copyAndRename(index.path(), false);
    finish(state, index);
}

void floorCopySyncAndRename(benchmark::State& state) {
    const IndexFile index(state.range(0));
    for (auto _ : state)
        copyAndRename(index.path(), true);
    finish(state, index);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
    benchmark->Complexity(benchmark::oN);
}

} // namespace

BENCHMARK(readKeyOfLastSection)->Apply(sizes);
BENCHMARK(floorReadBytes)->Apply(sizes);
BENCHMARK(replaceKeyInTheMiddle)->Apply(sizes);
BENCHMARK(addKeyInTheMiddle)->Apply(sizes);
BENCHMARK(floorCopyAndRename)->Apply(sizes);
BENCHMARK(floorCopySyncAndRename)->Apply(sizes);

BENCHMARK_MAIN();
