// The program at scale: a project list of 100,000 entries and a project index
// of 100,000 sections. Each figure stands beside the baseline it is judged
// against, measured in the same run:
// - start-up: from the fork of a child process to the end of the main
//   window's first activation (its start-up load), against an empty window of
//   the same size shown and activated the same way (goal: at most 1.5 times);
// - idle memory of those two children (goal: at most 1.3 times);
// - a select of the last project by a click on its entry, against reading the
//   project index's bytes (goal: at most 3 times);
// - keys and wheel steps in the list, each with its repaint (goal: well under
//   a frame, 16 ms).
// The goals are summed up after the benchmarks' own table.
//
// Run it with QT_QPA_PLATFORM=offscreen (set when unset). TMPDIR chooses the
// file system of the data folders.

#include "app/application.h"
#include "main_window/main_window.h"
#include "main_window/project_list_box.h"
#include "scale_data.h"
#include "scale_probe.h"
#include "store/ini_document.h"
#include "ui/error_box.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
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

// --- Figures and goals ---

struct Goal {
    std::string what;
    double value = 0;
    double limit = 0;
    std::string unit;
};

std::map<std::string, Goal>& goals() {
    static std::map<std::string, Goal> all;
    return all;
}

void recordGoal(const std::string& key, Goal goal) {
    goals()[key] = std::move(goal);
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// --- The data folders, made once ---

ScaleDataFolder& dataFolder(bool defaultFlagsSet) {
    static std::unique_ptr<ScaleDataFolder> plain;
    static std::unique_ptr<ScaleDataFolder> flagged;
    std::unique_ptr<ScaleDataFolder>& folder = defaultFlagsSet ? flagged : plain;
    if (!folder)
        folder = std::make_unique<ScaleDataFolder>(ScaleShape{100'000, defaultFlagsSet});
    return *folder;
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
std::optional<ChildRun> runChild(const std::vector<std::string>& arguments,
                                 const std::string& folder) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const qint64 startNs = monotonicNs();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::dup2(pipeFds[1], reportFd) < 0 || ::chdir(folder.c_str()) != 0)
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

std::optional<ChildRun> runKelvarin(const ScaleDataFolder& folder) {
    return runChild(
        {siblingProgram("scale_kelvarin_window"), std::to_string(reportFd), std::to_string(idleMs)},
        folder.path().toStdString());
}

enum class Baseline { Empty, WithText };

std::optional<ChildRun> runBareWindow(const ScaleDataFolder& folder, int width, int height,
                                      Baseline baseline = Baseline::Empty) {
    std::vector<std::string> arguments{siblingProgram("scale_bare_window"),
                                       std::to_string(reportFd), std::to_string(idleMs),
                                       std::to_string(width), std::to_string(height)};
    if (baseline == Baseline::WithText)
        arguments.emplace_back("text");
    return runChild(arguments, folder.path().toStdString());
}

// The medians of one kind of child over the iterations.
struct Series {
    std::vector<double> ms, rssMb, pssMb;

    void add(const ChildRun& run) {
        ms.push_back(run.startupMs);
        rssMb.push_back(static_cast<double>(run.report.rssKb) / 1024);
        pssMb.push_back(static_cast<double>(run.report.pssKb) / 1024);
    }
    void count(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "ms"] = median(ms);
        state.counters[prefix + "rss_MB"] = median(rssMb);
        state.counters[prefix + "pss_MB"] = median(pssMb);
    }
};

// Each iteration starts the empty window and the program one after the
// other, so that both meet the same load of the machine; the iteration's
// time is the program's. For the reading of the figures two references run
// alongside: the empty window with one label (its fonts loaded) and the
// program in an empty data folder.
void startUp(benchmark::State& state, bool defaultFlagsSet) {
    const ScaleDataFolder& folder = dataFolder(defaultFlagsSet);
    const ScaleDataFolder emptyFolder(ScaleShape{0, false});
    const std::optional<ChildRun> warmUp = runKelvarin(folder);
    if (!warmUp || warmUp->report.listEntries != folder.projects()) {
        state.SkipWithError("the program did not load the list at start-up");
        return;
    }
    const int width = warmUp->report.width;
    const int height = warmUp->report.height;
    Series bare, program, text, empty;
    for (auto _ : state) {
        const std::optional<ChildRun> bareRun = runBareWindow(folder, width, height);
        const std::optional<ChildRun> programRun = runKelvarin(folder);
        const std::optional<ChildRun> textRun =
            runBareWindow(folder, width, height, Baseline::WithText);
        const std::optional<ChildRun> emptyRun = runKelvarin(emptyFolder);
        if (!bareRun || !programRun || !textRun || !emptyRun ||
            programRun->report.listEntries != folder.projects()) {
            state.SkipWithError("a start-up child failed");
            return;
        }
        state.SetIterationTime(programRun->startupMs / 1e3);
        bare.add(*bareRun);
        program.add(*programRun);
        text.add(*textRun);
        empty.add(*emptyRun);
    }
    bare.count(state, "bare_");
    program.count(state, "");
    text.count(state, "ref_text_");
    empty.count(state, "ref_nodata_");
    const std::string variant = defaultFlagsSet ? " ([default] file=1 lang=1)" : "";
    recordGoal("1 start-up" + variant, {"start-up / empty window" + variant,
                                        median(program.ms) / median(bare.ms), 1.5, "x"});
    recordGoal("2 rss" + variant, {"idle RSS / empty window" + variant,
                                   median(program.rssMb) / median(bare.rssMb), 1.3, "x"});
    recordGoal("2 pss" + variant, {"idle PSS / empty window" + variant,
                                   median(program.pssMb) / median(bare.pssMb), 1.3, "x"});
}

void startUpPlain(benchmark::State& state) {
    startUp(state, false);
}

void startUpWithDefaultFlags(benchmark::State& state) {
    startUp(state, true);
}

// --- The program in this process ---

class Program {
public:
    Program()
        : folder_(dataFolder(false)) {
        ui::setMessageSink([this](const ui::Message& message) { errors_.append(message.text); });
        QDir::setCurrent(folder_.path());
        windows_ = std::make_unique<Windows>();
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
    bool troubled() const { return doubleClicks_ > 0 || !errors_.isEmpty(); }

    // Lets the window repaint what the last event changed.
    static void settle() { QCoreApplication::processEvents(); }

private:
    void connect() {
        QObject::connect(&list(), &ProjectListBox::userSelected, [this] { ++selects_; });
        QObject::connect(&list(), &ProjectListBox::userDoubleClicked, [this] { ++doubleClicks_; });
    }

    const ScaleDataFolder& folder_;
    std::unique_ptr<Windows> windows_;
    QStringList errors_;
    int selects_ = 0;
    int doubleClicks_ = 0;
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

// Times each run of `step` by the clock; gives the mean in milliseconds.
double timeEach(benchmark::State& state, const std::function<void(qint64 iteration)>& step) {
    double totalMs = 0;
    qint64 iteration = 0;
    for (auto _ : state) {
        const qint64 begin = monotonicNs();
        step(iteration++);
        const double ms = static_cast<double>(monotonicNs() - begin) / 1e6;
        totalMs += ms;
        state.SetIterationTime(ms / 1e3);
    }
    return iteration ? totalMs / static_cast<double>(iteration) : 0;
}

// A step in the list that must stay well within a frame.
void timeListStep(benchmark::State& state, const std::function<void(qint64 iteration)>& step,
                  const std::string& name) {
    const double ms = timeEach(state, step);
    if (program().troubled())
        state.SkipWithError("the list reported a double click or the program an error");
    recordGoal("4 " + name, {name, ms, frameMs, " ms"});
}

// --- Select of the last project, and its floor ---

double selectLastMs = 0;
double readIndexMs = 0;

void recordSelectGoal() {
    if (selectLastMs > 0 && readIndexMs > 0)
        recordGoal("3 select", {"select of the last project / reading the index's bytes",
                                selectLastMs / readIndexMs, 3.0, "x"});
}

// A click on the last entry, as the user gives it once the list has been
// scrolled to its end.
void selectLastProject(benchmark::State& state) {
    Program& app = program();
    ProjectListBox& list = app.list();
    list.scrollToBottom();
    Program::settle();
    const QPoint entry =
        list.visualRect(list.model()->index(list.model()->rowCount() - 1, 0)).center();
    const int selectsBefore = app.selects();
    const double ms = timeEach(
        state, [&](qint64) { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, entry); });
    if (app.form().session().currentName() != app.folder().lastProject() ||
        app.selects() - selectsBefore != state.iterations() || app.troubled()) {
        state.SkipWithError("the click did not select the last project");
        return;
    }
    selectLastMs = ms;
    recordSelectGoal();
}

void floorReadIndexBytes(benchmark::State& state) {
    const QString path = program().folder().indexPath();
    readIndexMs = timeEach(state, [&](qint64) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the index");
        benchmark::DoNotOptimize(file.readAll());
    });
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    recordSelectGoal();
}

// For the reading of the select's figure: finding the last project's key in
// the index's bytes already in memory, as a select does for each of its two
// keys there.
void scanIndexForLastProject(benchmark::State& state) {
    QFile file(program().folder().indexPath());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the index");
        return;
    }
    const IniDocument index(file.readAll());
    const QByteArray section = program().folder().lastProject().toLatin1();
    timeEach(state, [&](qint64) { benchmark::DoNotOptimize(index.value(section, "filedir")); });
}

// --- Keys and wheel steps in the list ---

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
        [&](qint64 iteration) {
            QTest::keyClick(&list, iteration % 2 ? back : forward);
            Program::settle();
        },
        name + " (key, select and repaint)");
    if (app.selects() - selectsBefore != state.iterations())
        state.SkipWithError("a key did not move the highlight");
}

void keyDownUp(benchmark::State& state) {
    pressKeys(state, Qt::Key_Down, Qt::Key_Up, program().list().model()->rowCount() - 3, "Down/Up");
}

void keyPageDownUp(benchmark::State& state) {
    pressKeys(state, Qt::Key_PageDown, Qt::Key_PageUp, program().list().model()->rowCount() / 2,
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
        [&](qint64 iteration) {
            const int delta = iteration % 2 ? 120 : -120;
            QWheelEvent wheel(at, list.viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list.viewport(), &wheel);
            Program::settle();
        },
        "wheel step (scroll and repaint)");
    if (app.selects() != selectsBefore)
        state.SkipWithError("a wheel step changed the selection");
}

// A drag of the scroll bar's handle to a far place of the list.
void scrollBarJump(benchmark::State& state) {
    ProjectListBox& list = program().list();
    QScrollBar& bar = *list.verticalScrollBar();
    timeListStep(
        state,
        [&](qint64 iteration) {
            bar.setValue(iteration % 2 ? bar.maximum() / 10 : bar.maximum() * 9 / 10);
            Program::settle();
        },
        "scroll bar jump (scroll and repaint)");
}

void printGoals() {
    std::printf("\nGoals (figures are medians or means of the runs above):\n");
    for (const auto& [key, goal] : goals()) {
        std::printf("  %-62s %8.3f%-3s  goal <= %5.2f%-3s  %s\n", goal.what.c_str(), goal.value,
                    goal.unit.c_str(), goal.limit, goal.unit.c_str(),
                    goal.value <= goal.limit ? "met" : "MISSED");
    }
}

// Twelve start-ups give figures to judge; the test command's one-shot run of
// every benchmark, which only looks for failures, asks for fewer through
// KELVARIN_BENCH_STARTUP_RUNS.
int startUpRuns() {
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("KELVARIN_BENCH_STARTUP_RUNS", &ok);
    return ok && runs > 0 ? runs : 12;
}

} // namespace

BENCHMARK(startUpPlain)->UseManualTime()->Iterations(startUpRuns())->Unit(benchmark::kMillisecond);
BENCHMARK(startUpWithDefaultFlags)
    ->UseManualTime()
    ->Iterations(startUpRuns())
    ->Unit(benchmark::kMillisecond);
BENCHMARK(floorReadIndexBytes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scanIndexForLastProject)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(selectLastProject)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(keyDownUp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(keyPageDownUp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(keyEndHome)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(wheelStep)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(scrollBarJump)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    printGoals();
    programInstance().reset();
    return 0;
}
