// Filtering the project list as the user types, at 10,000 and 100,000
// entries, beside floors measured in the same run:
// - one keystroke's whole filtering beside a plain case-insensitive substring
//   scan over the list file's bytes (goal: at most 2 times);
// - the longest time the event loop is blocked while a keystroke is
//   filtered and the window's list shows the result (the filter's steps,
//   the list view's layout of the rows and its painting), at 100,000
//   entries beside that at 10,000 (goal: at most 2 times), for a text few
//   entries hold and for one every entry holds: the filter's steps and the
//   view's batches keep it flat. A turn's time is the CPU time of the
//   thread, so that a machine busy with other work does not count its waits
//   for the processor;
// - clearing the filter beside start-up's fill of the list model (goal: at
//   most 1 time).

#include "bench_ratios.h"
#include "main_window/project_list_box.h"
#include "session/project_list_filter.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace kelvarin;

namespace {

// Names of mixed case and length; one in a hundred holds "Keen".
QByteArray listText(qint64 entries) {
    static const char* const words[] = {"Adventure", "Quest", "DOOM", "Space", "Legend", "Pinball"};
    QByteArray text;
    for (qint64 i = 0; i < entries; ++i) {
        text += words[i % 6];
        text += i % 100 == 42 ? " Commander Keen " : " of the Island ";
        text += QByteArray::number(i) + "\r\n";
    }
    return text;
}

const QString typed = QStringLiteral("keen");

qint64 threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void floorScan(benchmark::State& state) {
    const QByteArray text = listText(state.range(0));
    const QByteArray needle = typed.toLatin1();
    for (auto _ : state) {
        const auto find = [&](QByteArray::const_iterator from) {
            return std::search(from, text.end(), needle.begin(), needle.end(),
                               [](char a, char b) { return lowered(a) == b; });
        };
        qint64 hits = 0;
        for (auto at = find(text.begin()); at != text.end(); at = find(at + 1))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
}

// Each keystroke changes the text: "keen", "keeN", "keen", ...
void filterKeystroke(benchmark::State& state) {
    ProjectListModel model;
    model.setListText(listText(state.range(0)));
    ProjectListFilter filter(&model);
    bool upper = false;
    for (auto _ : state) {
        filter.setFilterText(upper ? QStringLiteral("keeN") : typed);
        upper = !upper;
        filter.finishFiltering();
    }
    if (filter.rowCount() != state.range(0) / 100)
        state.SkipWithError("wrong number of matches");
}

// Texts typed in turn: few entries hold them, or every entry.
const QString fewHold[] = {typed, QStringLiteral("keeN")};
const QString allHold[] = {QStringLiteral("e"), QStringLiteral("E")};

// The list as the window shows it: the filter over the model in the list
// view, at about the main window's size when maximised.
struct ShownList {
    explicit ShownList(qint64 entries) {
        model.setListText(listText(entries));
        view.setModel(&filter);
        view.resize(800, 900);
        view.show();
        waitUntilShown();
    }
    // Whether the last filter text is matched and its rows laid out.
    bool shown() const {
        const int rows = filter.rowCount();
        return !filter.isFiltering() &&
               (rows == 0 || view.visualRect(filter.index(rows - 1)).isValid());
    }
    // The longest return to the event loop until the rows are shown and
    // painted.
    qint64 waitUntilShown() {
        qint64 longest = 0;
        const auto turn = [&longest] {
            const qint64 start = threadNanoseconds();
            QCoreApplication::processEvents();
            longest = std::max(longest, threadNanoseconds() - start);
        };
        while (!shown())
            turn();
        for (int painting = 0; painting < 3; ++painting)
            turn();
        return longest;
    }
    ProjectListModel model;
    ProjectListFilter filter{&model};
    ProjectListBox view;
};

// The longest single return to the event loop while one keystroke is
// filtered and shown, as the iteration's time.
void longestBlock(benchmark::State& state) {
    ShownList list(state.range(0));
    const QString* texts = state.range(1) == 0 ? fewHold : allHold;
    bool second = false;
    for (auto _ : state) {
        list.filter.setFilterText(texts[second ? 1 : 0]);
        second = !second;
        state.SetIterationTime(static_cast<double>(list.waitUntilShown()) / 1e9);
    }
}

// Timed by hand: the filtering before each clear is left out.
void clearFilter(benchmark::State& state) {
    ProjectListModel model;
    model.setListText(listText(state.range(0)));
    ProjectListFilter filter(&model);
    for (auto _ : state) {
        filter.setFilterText(typed);
        filter.finishFiltering();
        const qint64 start = threadNanoseconds();
        filter.setFilterText(QString());
        filter.finishFiltering();
        state.SetIterationTime(double(threadNanoseconds() - start) / 1e9);
    }
}

void floorStartupFill(benchmark::State& state) {
    const QByteArray text = listText(state.range(0));
    ProjectListModel model;
    for (auto _ : state) {
        const qint64 start = threadNanoseconds();
        model.setListText(text);
        state.SetIterationTime(double(threadNanoseconds() - start) / 1e9);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(floorScan)->Apply(sizes);
BENCHMARK(filterKeystroke)->Apply(sizes);
BENCHMARK(longestBlock)
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->ArgNames({"", "allHold"})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(clearFilter)->Apply(sizes)->UseManualTime()->Iterations(20);
BENCHMARK(floorStartupFill)->Apply(sizes)->UseManualTime();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<kelvarin::bench::Ratio> ratios;
    for (const char* size : {"10000", "100000"}) {
        const std::string arg = std::string("/") + size;
        ratios.push_back({"filterKeystroke" + arg, "floorScan" + arg, 2.0});
        ratios.push_back({"clearFilter" + arg + "/iterations:20/manual_time",
                          "floorStartupFill" + arg + "/manual_time", 1.0});
    }
    for (const char* texts : {"0", "1"}) {
        const std::string arg = std::string("/allHold:") + texts + "/manual_time";
        ratios.push_back({"longestBlock/100000" + arg, "longestBlock/10000" + arg, 2.0});
    }
    return kelvarin::bench::runWithRatios(argc, argv, ratios);
}
