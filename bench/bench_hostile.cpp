// What a hostile download costs, beside the floors it cannot go below,
// measured in the same run:
// - planning an archive of N configuration files (2,000 and 8,000) against
//   listing its members (goal: at most 3x), and 8,000 against 2,000 (goal: at
//   most 4.5x, linear growth);
// - what `--list --verbose` reads of a project with 90,000 image paths on one
//   drive (its drives from the index, each line made printable) against
//   reading its index section (goal: at most 3x), and against one pass over
//   the section's keys (goal: at most 3x);
// - the peak memory of planning a folder with 1,000,000 entries beside its
//   program against one with 20,000 (goal: at most 1x), each planned in a
//   child process of its own whose peak the system reports.
// KELVARIN_BENCH_CONF_MEMBERS, KELVARIN_BENCH_IMAGE_PATHS and
// KELVARIN_BENCH_TOP_ENTRIES make the large cases smaller for a quick run.

#include "bench_ratios.h"
#include "import/archive_unpack.h"
#include "import/import_planner.h"
#include "store/byte_text.h"
#include "store/ini_file.h"
#include "store/project_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelvarin;

namespace {

const int largeConfCount = bench::countFromEnvironment("KELVARIN_BENCH_CONF_MEMBERS", 8'000);
const int smallConfCount = largeConfCount / 4;
const int imagePaths = bench::countFromEnvironment("KELVARIN_BENCH_IMAGE_PATHS", 90'000);
const int largeEntryCount = bench::countFromEnvironment("KELVARIN_BENCH_TOP_ENTRIES", 1'000'000);
const int smallEntryCount = 20'000;

QTemporaryDir& workFolder() {
    static QTemporaryDir folder;
    return folder;
}

// A zip of a program and `count` small configuration files; made once per
// count.
QString confArchive(qint64 count) {
    static std::map<qint64, QString> made;
    QString& path = made[count];
    if (!path.isEmpty())
        return path;
    path = workFolder().filePath(QStringLiteral("confs%1.zip").arg(count));
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_filename(writer, QFile::encodeName(path).constData());
    const auto add = [writer](const QByteArray& name, const QByteArray& bytes) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, bytes.size());
        archive_write_header(writer, entry);
        archive_write_data(writer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        archive_entry_free(entry);
    };
    add("GAME.EXE", "MZ");
    for (qint64 i = 0; i < count; ++i)
        add("c" + QByteArray::number(i) + ".conf",
            "[cpu]\r\ncycles=" + QByteArray::number(1000 + i) + "\r\n");
    archive_write_close(writer);
    archive_write_free(writer);
    return path;
}

void BM_ListArchive(benchmark::State& state) {
    const QString path = confArchive(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(listArchive(path));
}

void BM_PlanArchive(benchmark::State& state) {
    const QString path = confArchive(state.range(0));
    for (auto _ : state) {
        const QList<ImportPlan> plans = planImport(path, QStringLiteral("/nonexistent/games"));
        if (plans.size() != 1 || !plans.front().problem.isEmpty())
            state.SkipWithError("the archive was not planned");
        benchmark::DoNotOptimize(plans);
    }
}

// A data folder whose project "Images" has one drive of `imagePaths` images.
const StorePaths& imagesDataFolder() {
    static std::unique_ptr<StorePaths> paths;
    if (paths)
        return *paths;
    const QString data = workFolder().filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    paths = std::make_unique<StorePaths>(StorePaths::fromStartDir(data));
    NewProject project;
    project.name = QStringLiteral("Images");
    project.config = "[cpu]\r\ncycles=3000\r\n";
    ProjectDrive drive;
    drive.letter = 'D';
    drive.kind = DriveKind::CdromImages;
    for (int i = 0; i < imagePaths; ++i)
        drive.paths.append("/games/images/disc" + QByteArray::number(i) + ".iso");
    project.drives = {drive};
    ProjectStore(*paths).createProjects({project});
    return *paths;
}

void BM_ReadIndexSection(benchmark::State& state) {
    const StorePaths& paths = imagesDataFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            IniFile(paths.projectIndexPath()).readSection(QStringLiteral("Images")));
}

// One pass over the section's keys, the least any reader of its drive keys
// does.
void BM_ReadSectionKeys(benchmark::State& state) {
    const StorePaths& paths = imagesDataFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(IniFile(paths.projectIndexPath())
                                     .readSection(QStringLiteral("Images"))
                                     .iniSection()
                                     .asciiKeyValues());
}

// What --list --verbose does for the project: its drives read from the
// index and each path made printable.
void BM_ListVerbose(benchmark::State& state) {
    const ProjectStore store(imagesDataFolder());
    for (auto _ : state) {
        const ProjectDrives drives = store.readProjectEntry(QStringLiteral("Images")).drives;
        qsizetype printed = 0;
        for (const ProjectDrive& drive : drives)
            for (const QByteArray& path : drive.paths)
                printed += printableBytes(path).size();
        if (drives.size() != 1 || drives.front().paths.size() != imagePaths)
            state.SkipWithError("the drive was not read whole");
        benchmark::DoNotOptimize(printed);
    }
}

// A folder of a program and `count` empty files beside it; made once per
// count.
QString crowdedFolder(int count) {
    const QString folder = workFolder().filePath(QStringLiteral("crowded%1").arg(count));
    if (QFileInfo::exists(folder))
        return folder;
    QDir().mkpath(folder);
    QFile program(folder + QStringLiteral("/GAME.EXE"));
    if (program.open(QIODevice::WriteOnly))
        program.write("MZ");
    for (int i = 0; i < count; ++i) {
        const int file = ::open(QFile::encodeName(folder + QStringLiteral("/f%1").arg(i)),
                                O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (file >= 0)
            ::close(file);
    }
    return folder;
}

// The peak memory in KiB of a child process that plans `folder`.
double planningPeakKiB(const QString& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        const QList<ImportPlan> plans = planImport(folder, QStringLiteral("/nonexistent/games"));
        ::_exit(plans.isEmpty() ? 1 : 0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

bench::RatioRow memoryRow() {
    const QString small = crowdedFolder(smallEntryCount);
    const QString large = crowdedFolder(largeEntryCount);
    bench::RatioRow row{"planning peak memory/" + std::to_string(largeEntryCount) + " entries",
                        {},
                        "planning peak memory/" + std::to_string(smallEntryCount) + " entries",
                        {},
                        1,
                        "KiB"};
    for (int run = 0; run < 3; ++run) {
        row.floorRuns.push_back(planningPeakKiB(small));
        row.figureRuns.push_back(planningPeakKiB(large));
    }
    return row;
}

} // namespace

BENCHMARK(BM_ListArchive)->Arg(smallConfCount)->Arg(largeConfCount);
BENCHMARK(BM_PlanArchive)->Arg(smallConfCount)->Arg(largeConfCount);
BENCHMARK(BM_ReadIndexSection);
BENCHMARK(BM_ReadSectionKeys);
BENCHMARK(BM_ListVerbose);

int main(int argc, char** argv) {
    const std::string small = "/" + std::to_string(smallConfCount);
    const std::string large = "/" + std::to_string(largeConfCount);
    const int status =
        bench::runWithRatios(argc, argv,
                             {{"BM_PlanArchive" + large, "BM_PlanArchive" + small, 4.5},
                              {"BM_PlanArchive" + large, "BM_ListArchive" + large, 3},
                              {"BM_PlanArchive" + small, "BM_ListArchive" + small, 3},
                              {"BM_ListVerbose", "BM_ReadIndexSection", 3},
                              {"BM_ListVerbose", "BM_ReadSectionKeys", 3}});
    bench::printRatioTable({memoryRow()});
    return status;
}
