// The record of a session beside floors measured in the same run, for a game
// folder of 1,000 and of 100,000 files (100 bytes each, 1,000 to a folder):
// - the look before Start (the walk, and its note in the data folder) beside
//   one walk of the folder that only reads each entry's facts (goal: at most
//   1.2 times);
// - the record after the session, ten files of 64 KB changed, beside that
//   walk and a copy of the changed bytes into files synced to the disk
//   (goal: at most 2 times);
// - the bytes 100 sessions take whose one 1 MB save changes every session:
//   records and content beside 100 copies of it when every save differs
//   (goal: at most 1.01 times), and the content beside one copy when they
//   are all the same (goal: 1 time). Bytes are reported as times (1 GB as
//   one second) so that the table compares them.

#include "bench_ratios.h"
#include "history/session_history.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelvarin;

namespace {

constexpr int changedFiles = 10;
constexpr qsizetype changedSize = 64 * 1024;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Files whose times lie a minute back: none is hashed for being new.
class GameFolder {
public:
    explicit GameFolder(qint64 files) {
        for (qint64 i = 0; i < files; ++i) {
            const QString folder = dir_.filePath(QStringLiteral("game/D%1").arg(i / 1000));
            if (i % 1000 == 0)
                QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/F%1.DAT").arg(i);
            writeFile(path, QByteArray::number(i).leftJustified(100, '.'));
            const timespec past[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
            utimensat(AT_FDCWD, QFile::encodeName(path).constData(), past, 0);
        }
    }
    QList<WritablePlace> places() const {
        return {{QStringLiteral("C:"), dir_.filePath(QStringLiteral("game")), {}}};
    }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString changed(int i) const { return path(QStringLiteral("game/D0/F%1.DAT").arg(i)); }

private:
    QTemporaryDir dir_;
};

// The floor: every entry's facts, nothing kept.
qint64 statWalk(int folderFd) {
    DIR* dir = fdopendir(folderFd);
    qint64 entries = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st {};
        fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW);
        ++entries;
        if (S_ISDIR(st.st_mode))
            entries += statWalk(openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY));
    }
    closedir(dir);
    return entries;
}

qint64 statWalk(const QString& folder) {
    return statWalk(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY));
}

void copySynced(const QString& from, const QString& to) {
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return;
    target.write(source.readAll());
    target.flush();
    ::fsync(target.handle());
}

void floorWalk(benchmark::State& state) {
    const GameFolder game(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(statWalk(game.places().front().folder));
}

void lookBeforeStart(benchmark::State& state) {
    const GameFolder game(state.range(0));
    const ProjectHistory history(game.path(QStringLiteral("history")));
    for (auto _ : state) {
        const OpenSession session{history.nextNumber(), 0, QStringLiteral("bench"),
                                  takeLook(game.places(), {})};
        benchmark::DoNotOptimize(session.before.looks.size());
    }
    if (takeLook(game.places(), {}).looks.front().entries.size() != state.range(0))
        state.SkipWithError("the look missed files");
}

void changeFiles(const GameFolder& game, int round) {
    for (int i = 0; i < changedFiles; ++i)
        writeFile(game.changed(i), QByteArray(changedSize, char('a' + (round + i) % 26)) +
                                       QByteArray::number(round));
}

void floorWalkAndCopy(benchmark::State& state) {
    const GameFolder game(state.range(0));
    QDir().mkpath(game.path(QStringLiteral("copies")));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeFiles(game, ++round);
        state.ResumeTiming();
        benchmark::DoNotOptimize(statWalk(game.places().front().folder));
        for (int i = 0; i < changedFiles; ++i)
            copySynced(game.changed(i),
                       game.path(QStringLiteral("copies/%1-%2").arg(round).arg(i)));
    }
}

void recordAfterSession(benchmark::State& state) {
    const GameFolder game(state.range(0));
    const ProjectHistory history(game.path(QStringLiteral("history")));
    const qint64 noLimit = qint64(1) << 50;
    // The first session keeps the state found first; the ones measured do not.
    history.close({1, 0, {}, takeLook(game.places(), {})}, takeLook(game.places(), {}), {},
                  noLimit);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const OpenSession session{history.nextNumber(), 0, QStringLiteral("bench"),
                                  takeLook(game.places(), {})};
        changeFiles(game, ++round);
        state.ResumeTiming();
        const SessionRecord record =
            history.close(session, takeLook(game.places(), {}), QStringLiteral("ended"), noLimit);
        if (record.files.size() != changedFiles)
            state.SkipWithError("the record missed changes");
    }
}

void versionBytes(benchmark::State& state, bool everySaveDiffers) {
    for (auto _ : state) {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("game")));
        const QList<WritablePlace> places{
            {QStringLiteral("C:"), dir.filePath(QStringLiteral("game")), {}}};
        const ProjectHistory history(dir.filePath(QStringLiteral("history")));
        QByteArray save(1 << 20, 's');
        for (int i = 0; i < 100; ++i) {
            const OpenSession session{history.nextNumber(), 0, {}, takeLook(places, {})};
            if (everySaveDiffers)
                save.replace(0, 8, QByteArray::number(i).leftJustified(8));
            writeFile(dir.filePath(QStringLiteral("game/GAME.SAV")), save);
            const timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) - 1000 + i, 0}};
            utimensat(AT_FDCWD,
                      QFile::encodeName(dir.filePath(QStringLiteral("game/GAME.SAV"))).constData(),
                      later, 0);
            history.close(session, takeLook(places, {}), {}, qint64(1) << 40);
        }
        // Every byte when the saves differ; the content alone when they are the
        // same, where the goal is its one copy.
        qint64 bytes = 0;
        for (const QString& name : QDir(history.folder()).entryList(QDir::Files))
            bytes += everySaveDiffers ? QFileInfo(history.folder() + u'/' + name).size() : 0;
        const QString content = history.folder() + QStringLiteral("/content");
        for (const QString& name : QDir(content).entryList(QDir::Files))
            bytes += QFileInfo(content + u'/' + name).size();
        state.SetIterationTime(double(bytes) / 1e9);
    }
}

void savesThatDiffer(benchmark::State& state) {
    versionBytes(state, true);
}
void savesAllTheSame(benchmark::State& state) {
    versionBytes(state, false);
}
void floorHundredSaves(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(100.0 * (1 << 20) / 1e9);
}
void floorOneSave(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(double(1 << 20) / 1e9);
}

// The large folder's files: KELVARIN_BENCH_SESSION_FILES (the test
// command's one-shot run asks for fewer), else 100,000.
const int largeFolder =
    kelvarin::bench::countFromEnvironment("KELVARIN_BENCH_SESSION_FILES", 100'000);

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(largeFolder)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(floorWalk)->Apply(sizes);
BENCHMARK(lookBeforeStart)->Apply(sizes);
BENCHMARK(floorWalkAndCopy)->Apply(sizes);
BENCHMARK(recordAfterSession)->Apply(sizes);
BENCHMARK(savesThatDiffer)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(savesAllTheSame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(floorHundredSaves)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(floorOneSave)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    std::vector<kelvarin::bench::Ratio> ratios;
    for (const int size : {1'000, largeFolder}) {
        const std::string arg = "/" + std::to_string(size);
        ratios.push_back({"lookBeforeStart" + arg, "floorWalk" + arg, 1.2});
        ratios.push_back({"recordAfterSession" + arg, "floorWalkAndCopy" + arg, 2.0});
    }
    ratios.push_back({"savesThatDiffer/iterations:1/manual_time",
                      "floorHundredSaves/iterations:1/manual_time", 1.01});
    ratios.push_back(
        {"savesAllTheSame/iterations:1/manual_time", "floorOneSave/iterations:1/manual_time", 1.0});
    return kelvarin::bench::runWithRatios(argc, argv, ratios);
}
