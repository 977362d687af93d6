// The program at scale, in a data folder of 100,000 projects (scale_data.h).
// Each figure is printed beside the floor it is judged against, run by run,
// both measured in the same iteration so that they meet the same load of the
// machine (the table follows the benchmarks' own):
// - start-up, from the fork of a child process to the end of the main
//   window's first activation (its start-up load): the program in the data
//   folder, also with [default] file=1 lang=1, against the program in an
//   empty data folder (goal: at most 1.25 times); the program in an empty
//   data folder against a window of the same size that shows one label
//   (goal: at most 1.4 times);
// - idle memory of those children, the resident set: the program in the
//   data folder against the program in an empty one (goal: at most 1.2
//   times); their proportional set, whose shared pages depend on the other
//   processes, is shown beside it;
// - selects by a click on a list entry, each against one read of the project
//   index's bytes (goal: at most 2 times): of the last project; of a project
//   never saved, whose configuration file is missing from a config folder of
//   100,000 files; and of two projects whose language flags differ, in turn,
//   so that each select flips the language box;
// - key steps, wheel steps and scroll-bar jumps in the list, each with the
//   select it runs and the repaint, against one frame of 16 ms (goal: at
//   most one frame).
//
// Run it with QT_QPA_PLATFORM=offscreen (set when unset). TMPDIR chooses the
// file system of the data folders. KELVARIN_BENCH_SCALE_PROJECTS sets another
// number of projects, KELVARIN_BENCH_STARTUP_RUNS another number of start-ups
// of each child than 12 (the test command's one-shot run asks for few of
// both: it only looks for failures).

#include "app/application.h"
#include "bench_ratios.h"
#include "main_window/main_window.h"
#include "main_window/project_list_box.h"
#include "scale_data.h"
#include "scale_probe.h"
#include "store/file_io.h"
#include "ui/error_box.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kelvarin;
using namespace kelvarin::bench;

namespace {

constexpr int reportFd = 3;
constexpr int idleMs = 300;
constexpr double frameMs = 16.0;
constexpr int selectRuns = 20;
constexpr int stepRuns = 40;

int startUpRuns() {
    return countFromEnvironment("KELVARIN_BENCH_STARTUP_RUNS", 12);
}

// The rows of the closing table, in the order the benchmarks ran.
std::vector<RatioRow>& table() {
    static std::vector<RatioRow> rows;
    return rows;
}

double msSince(qint64 startNs) {
    return static_cast<double>(monotonicNs() - startNs) / 1e6;
}

double timeMs(const std::function<void()>& step) {
    const qint64 begin = monotonicNs();
    step();
    return msSince(begin);
}

// --- The data folders, made once ---

const ScaleDataFolder& dataFolder() {
    static const ScaleDataFolder folder(ScaleShape{projectCount()});
    return folder;
}

const ScaleDataFolder& flaggedDataFolder() {
    static const ScaleDataFolder folder(ScaleShape{projectCount(), true, false});
    return folder;
}

// --- Start-up children ---

struct ChildRun {
    double startupMs = 0;
    ChildReport report;
};

std::string siblingProgram(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name)).toStdString();
}

// Runs `arguments` (program first) in `folder` with the report pipe as file
// descriptor 3, and times it from just before the fork.
std::optional<ChildRun> runChild(const std::vector<std::string>& arguments, const QString& folder) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const QByteArray workingFolder = QFile::encodeName(folder);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const qint64 startNs = monotonicNs();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::dup2(pipeFds[1], reportFd) < 0 || ::chdir(workingFolder.constData()) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (child < 0) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    QByteArray output;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::optional<ChildReport> report = ChildReport::decode(output);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report)
        return std::nullopt;
    return ChildRun{static_cast<double>(report->activatedAtNs - startNs) / 1e6, *report};
}

// The children each start-up iteration runs, in an order shuffled anew for
// each, so that none always runs first after the pause of the last.
enum Child { LabelWindow, EmptyFolder, Projects, FlaggedProjects, childKinds };

struct ChildSeries {
    std::vector<double> ms, rssMb, pssMb;

    void add(const ChildRun& run) {
        ms.push_back(run.startupMs);
        rssMb.push_back(static_cast<double>(run.report.rssKb) / 1024);
        pssMb.push_back(static_cast<double>(run.report.pssKb) / 1024);
    }
};

class StartUpChildren {
public:
    StartUpChildren()
        : width_(0)
        , height_(0) {
        const std::optional<ChildRun> warmUp = run(Projects);
        if (warmUp) {
            width_ = warmUp->report.width;
            height_ = warmUp->report.height;
        }
    }

    // The child's start-up, or nothing when it failed or did not show the
    // list it should.
    std::optional<ChildRun> run(Child child) const {
        const std::optional<ChildRun> result =
            child == LabelWindow ? runChild({siblingProgram("scale_bare_window"),
                                             std::to_string(reportFd), std::to_string(idleMs),
                                             std::to_string(width_), std::to_string(height_)},
                                            emptyFolder_.path())
                                 : runChild({siblingProgram("scale_kelvarin_window"),
                                             std::to_string(reportFd), std::to_string(idleMs)},
                                            folderOf(child));
        return result && result->report.listEntries == entriesOf(child) ? result : std::nullopt;
    }

    bool ready() const { return width_ > 0 && height_ > 0; }

private:
    QString folderOf(Child child) const {
        switch (child) {
        case Projects:
            return dataFolder().path();
        case FlaggedProjects:
            return flaggedDataFolder().path();
        default:
            return emptyFolder_.path();
        }
    }

    static qint64 entriesOf(Child child) {
        switch (child) {
        case LabelWindow:
            return -1;
        case EmptyFolder:
            return 0;
        default:
            return projectCount();
        }
    }

    QTemporaryDir emptyFolder_;
    int width_;
    int height_;
};

void startUp(benchmark::State& state) {
    const StartUpChildren children;
    if (!children.ready()) {
        state.SkipWithError("the program did not load the list at start-up");
        return;
    }
    std::array<ChildSeries, childKinds> series;
    std::array<Child, childKinds> order{LabelWindow, EmptyFolder, Projects, FlaggedProjects};
    std::minstd_rand shuffler(childKinds);
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (const Child child : order) {
            const std::optional<ChildRun> run = children.run(child);
            if (!run) {
                state.SkipWithError("a start-up child failed");
                return;
            }
            series[child].add(*run);
        }
        state.SetIterationTime(series[Projects].ms.back() / 1e3);
    }
    const std::string projects = std::to_string(projectCount()) + " projects";
    const std::string flagged = projects + ", [default] file=1 lang=1";
    const std::string empty = "empty data folder";
    const ChildSeries& emptyRuns = series[EmptyFolder];
    for (const auto& [name, runs] :
         {std::pair{projects, series[Projects]}, std::pair{flagged, series[FlaggedProjects]}}) {
        table().push_back(
            {"start-up, " + name, runs.ms, "start-up, " + empty, emptyRuns.ms, 1.25, "ms"});
        table().push_back(
            {"idle RSS, " + name, runs.rssMb, "idle RSS, " + empty, emptyRuns.rssMb, 1.2, "MB"});
        table().push_back(
            {"idle PSS, " + name, runs.pssMb, "idle PSS, " + empty, emptyRuns.pssMb, 0, "MB"});
    }
    table().push_back({"start-up, " + empty, emptyRuns.ms, "start-up, window with a label",
                       series[LabelWindow].ms, 1.4, "ms"});
}

// --- The program in this process ---

class Program {
public:
    Program()
        : folder_(dataFolder()) {
        ui::setMessageSink([this](const ui::Message& message) { errors_.append(message.text); });
        QDir::setCurrent(folder_.path());
        windows_ = std::make_unique<ProgramWindow>();
        form().show();
        if (!QTest::qWaitForWindowActive(&form()) ||
            list().model()->rowCount() != folder_.projects())
            throw std::runtime_error("the main window did not load the list");
        list().setFocus();
        connect();
    }

    MainWindow& form() const { return windows_->mainWindow(); }
    ProjectListBox& list() const {
        return *form().findChild<ProjectListBox*>(QStringLiteral("ListBox1"));
    }
    const ScaleDataFolder& folder() const { return folder_; }
    int selects() const { return selects_; }
    int languageFlips() const { return languageFlips_; }
    bool troubled() const { return doubleClicks_ > 0 || !errors_.isEmpty(); }

    // Lets the window repaint what the last event changed.
    static void settle() { QCoreApplication::processEvents(); }

private:
    void connect() {
        QObject::connect(&list(), &ProjectListBox::userSelected, [this] { ++selects_; });
        QObject::connect(&list(), &ProjectListBox::userDoubleClicked, [this] { ++doubleClicks_; });
        QObject::connect(&form().session(), &ProjectSession::usesLanguageChanged,
                         [this] { ++languageFlips_; });
    }

    const ScaleDataFolder& folder_;
    std::unique_ptr<ProgramWindow> windows_;
    QStringList errors_;
    int selects_ = 0;
    int doubleClicks_ = 0;
    int languageFlips_ = 0;
};

// Made at first use and ended before the application object.
std::unique_ptr<Program>& programInstance() {
    static std::unique_ptr<Program> instance;
    return instance;
}

Program& program() {
    std::unique_ptr<Program>& instance = programInstance();
    if (!instance)
        instance = std::make_unique<Program>();
    return *instance;
}

// --- Selects, each beside one read of the index ---

// Clicks on the entries `fromEnd` rows before the last, in turn, once the list
// has been scrolled to its end; the first click of the turn comes before the
// timing, so that each timed click changes the language box as the next of
// the turn does. `flips` tells whether each timed click flips it.
void timeSelects(benchmark::State& state, const std::vector<int>& fromEnd, bool flips,
                 const std::string& figure) {
    Program& app = program();
    ProjectListBox& list = app.list();
    list.scrollToBottom();
    Program::settle();
    std::vector<QPoint> entries;
    for (const int back : fromEnd) {
        const QRect entry = list.visualRect(list.model()->index(app.folder().rowFromEnd(back), 0));
        if (!list.viewport()->rect().contains(entry)) {
            state.SkipWithError("an entry to click is not shown");
            return;
        }
        entries.push_back(entry.center());
    }
    const auto click = [&](size_t turn) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, entries[turn % entries.size()]);
    };
    click(entries.size() - 1);
    const int selectsBefore = app.selects();
    const int flipsBefore = app.languageFlips();
    RatioRow row{figure, {}, "one read of the project index", {}, 2.0, "ms"};
    size_t turn = 0;
    for (auto _ : state) {
        row.floorRuns.push_back(
            timeMs([&] { benchmark::DoNotOptimize(readWholeFile(app.folder().indexPath())); }));
        row.figureRuns.push_back(timeMs([&] { click(turn++); }));
        state.SetIterationTime(row.figureRuns.back() / 1e3);
    }
    const QString lastClicked = scaleProjectName(
        app.folder().rowFromEnd(fromEnd[(turn + fromEnd.size() - 1) % fromEnd.size()]));
    if (app.selects() - selectsBefore != state.iterations() ||
        app.languageFlips() - flipsBefore != (flips ? state.iterations() : 0) ||
        app.form().session().currentName() != lastClicked || app.troubled()) {
        state.SkipWithError("the clicks did not select as they should");
        return;
    }
    table().push_back(row);
}

void selectLastProject(benchmark::State& state) {
    timeSelects(state, {0}, false, "select of the last project");
}

// The project one row before the last was never saved.
void selectProjectWithoutConfigFile(benchmark::State& state) {
    if (ScaleDataFolder::saved(1) ||
        QFileInfo::exists(program().folder().configPath(program().folder().rowFromEnd(1)))) {
        state.SkipWithError("the project has a configuration file");
        return;
    }
    timeSelects(state, {1}, false,
                "select, config file missing among " + std::to_string(projectCount()));
}

// The last project has the language flag set, the one three rows before it
// has it cleared.
void selectFlippingLanguage(benchmark::State& state) {
    if (!ScaleDataFolder::usesLanguage(0) || ScaleDataFolder::usesLanguage(3) ||
        !ScaleDataFolder::saved(3)) {
        state.SkipWithError("the two projects do not differ in their language flags");
        return;
    }
    timeSelects(state, {0, 3}, true, "select that flips the language box");
}

// --- Steps in the list, each against one frame ---

// Times each run of `step`, which gets the number of the run, against one
// frame.
void timeListStep(benchmark::State& state, const std::function<void(qint64 run)>& step,
                  const std::string& figure) {
    RatioRow row{figure, {}, "one frame", {}, 1.0, "ms"};
    qint64 run = 0;
    for (auto _ : state) {
        row.figureRuns.push_back(timeMs([&] { step(run++); }));
        row.floorRuns.push_back(frameMs);
        state.SetIterationTime(row.figureRuns.back() / 1e3);
    }
    if (program().troubled()) {
        state.SkipWithError("the list reported a double click or the program an error");
        return;
    }
    table().push_back(row);
}

// Presses `forward` and `back` in turn from `startRow`, each with the select
// it runs and the repaint.
void pressKeys(benchmark::State& state, Qt::Key forward, Qt::Key back, int startRow,
               const std::string& name) {
    Program& app = program();
    ProjectListBox& list = app.list();
    list.highlightRow(startRow);
    list.scrollTo(list.currentIndex());
    Program::settle();
    const int selectsBefore = app.selects();
    timeListStep(
        state,
        [&](qint64 run) {
            QTest::keyClick(&list, run % 2 ? back : forward);
            Program::settle();
        },
        name + " key, select and repaint");
    if (app.selects() - selectsBefore != state.iterations())
        state.SkipWithError("a key did not move the highlight");
}

void keyDownUp(benchmark::State& state) {
    pressKeys(state, Qt::Key_Down, Qt::Key_Up, program().folder().rowFromEnd(2), "Down/Up");
}

void keyPageDownUp(benchmark::State& state) {
    pressKeys(state, Qt::Key_PageDown, Qt::Key_PageUp, program().folder().projects() / 2,
              "PageDown/PageUp");
}

void keyEndHome(benchmark::State& state) {
    pressKeys(state, Qt::Key_End, Qt::Key_Home, 0, "End/Home");
}

// Wheel steps down and up in turn, without touching the highlight.
void wheelStep(benchmark::State& state) {
    Program& app = program();
    ProjectListBox& list = app.list();
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    Program::settle();
    const int selectsBefore = app.selects();
    const QPoint at = list.viewport()->rect().center();
    timeListStep(
        state,
        [&](qint64 run) {
            const int delta = run % 2 ? 120 : -120;
            QWheelEvent wheel(at, list.viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list.viewport(), &wheel);
            Program::settle();
        },
        "wheel step, scroll and repaint");
    if (app.selects() != selectsBefore)
        state.SkipWithError("a wheel step changed the selection");
}

// A drag of the scroll bar's handle to a far place of the list.
void scrollBarJump(benchmark::State& state) {
    QScrollBar& bar = *program().list().verticalScrollBar();
    timeListStep(
        state,
        [&](qint64 run) {
            bar.setValue(run % 2 ? bar.maximum() / 10 : bar.maximum() * 9 / 10);
            Program::settle();
        },
        "scroll-bar jump, scroll and repaint");
}

} // namespace

BENCHMARK(startUp)->UseManualTime()->Iterations(startUpRuns())->Unit(benchmark::kMillisecond);
BENCHMARK(selectLastProject)
    ->UseManualTime()
    ->Iterations(selectRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(selectProjectWithoutConfigFile)
    ->UseManualTime()
    ->Iterations(selectRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(selectFlippingLanguage)
    ->UseManualTime()
    ->Iterations(selectRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(keyDownUp)->UseManualTime()->Iterations(stepRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(keyPageDownUp)->UseManualTime()->Iterations(stepRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(keyEndHome)->UseManualTime()->Iterations(stepRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(wheelStep)->UseManualTime()->Iterations(stepRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollBarJump)->UseManualTime()->Iterations(stepRuns)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nameApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatioTable(table());
    std::printf("(medians over the runs of each figure; the spread is that of the ratio of\n"
                "each run to its floor's run in the same iteration)\n");
    programInstance().reset();
    return 0;
}
