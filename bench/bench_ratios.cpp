/*
 * Gathers the real time of each benchmark repetition and sets every figure beside its floor in a
 * closing table. runWithRatios fills in default flags, runs the benchmarks through a reporter that
 * files times under the benchmark's name, then looks up both names of each Ratio there.
 * printRatioTable does the arithmetic and also takes rows a program has built itself. The names in
 * a Ratio must match the reported ones exactly, suffixes such as "/manual_time" included, or the
 * row is left out without a message.
 */
#include "bench_ratios.h"

#include <QtGlobal>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>

namespace kelvarin::bench {

namespace {

// Shows the benchmarks' table as usual and keeps the real time of every
// repetition of every case, with the case's unit.
class RepetitionReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions also bring aggregate runs (mean, median, deviation), which would count
            // as extra samples here.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
                units[run.benchmark_name()] = benchmark::GetTimeUnitString(run.time_unit);
            }
        }
    }

    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::string> units;
};

// The value below which `share` of the values lie, between the two nearest
// when it falls between them.
double quantile(std::vector<double> values, double share) {
    // Needs at least one value, as size() - 1 would wrap on none. With 7 values and a share of
    // 0.25, place is 1.5, so the result lies midway between the second and third smallest.
    std::sort(values.begin(), values.end());
    const double place = share * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(place);
    // At share 1, below is already the last index; the limit keeps above inside the vector.
    const size_t above = std::min(below + 1, values.size() - 1);
    const double weight = place - static_cast<double>(below);
    return values[below] * (1 - weight) + values[above] * weight;
}

double median(const std::vector<double>& values) {
    return quantile(values, 0.5);
}

// Four significant digits or more, with no exponent.
std::string formatted(double value) {
    const int decimals = value >= 1000 ? 0 : value >= 100 ? 1 : value >= 10 ? 2 : 3;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

bool given(int argc, char** argv, const char* option) {
    // Matches the start of an argument, so "--benchmark_repetitions=3" counts as given.
    return std::any_of(argv + 1, argv + argc,
                       [option](const char* arg) { return std::strstr(arg, option) == arg; });
}

} // namespace

void printRatioTable(const std::vector<RatioRow>& rows) {
    std::printf("\n%-52s %10s  %-44s %10s  %6s  %-11s  %-12s %6s  %s\n", "figure", "median",
                "floor", "median", "ratio", "quartiles", "min-max", "goal", "met");
    for (const RatioRow& row : rows) {
        const size_t pairs = std::min(row.figureRuns.size(), row.floorRuns.size());
        if (pairs == 0)
            continue;
        std::vector<double> perRun;
        for (size_t i = 0; i < pairs; ++i)
            perRun.push_back(row.figureRuns[i] / row.floorRuns[i]);
        // The ratio of the medians, not the median of perRun: figures 2, 4, 9 over floors 1, 4, 3
        // give 4/3 = 1.33, though the ratios per run are 2, 1, 3.
        const double value = median(row.figureRuns) / median(row.floorRuns);
        char quartiles[32];
        std::snprintf(quartiles, sizeof quartiles, "%.2f-%.2fx", quantile(perRun, 0.25),
                      quantile(perRun, 0.75));
        char extremes[32];
        std::snprintf(extremes, sizeof extremes, "%.2f-%.2fx", quantile(perRun, 0),
                      quantile(perRun, 1));
        char goal[16] = "-";
        if (row.goal > 0)
            std::snprintf(goal, sizeof goal, "%.3gx", row.goal);
        // Judges the unrounded ratio: 2.004 against a goal of 2 prints as 2.00x and still says NO.
        const char* met = row.goal <= 0 ? "" : value <= row.goal ? "yes" : "NO";
        std::printf("%-52s %7s %-2s  %-44s %7s %-2s  %5.2fx  %-11s  %-12s %6s  %s\n",
                    row.figure.c_str(), formatted(median(row.figureRuns)).c_str(), row.unit.c_str(),
                    row.floor.c_str(), formatted(median(row.floorRuns)).c_str(), row.unit.c_str(),
                    value, quartiles, extremes, goal, met);
    }
}

int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    std::vector<char*> args(argv, argv + argc);
    // Named strings, because args keeps pointers into them until the flags are parsed.
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    if (!given(argc, argv, "--benchmark_repetitions"))
        args.push_back(repetitions.data());
    if (!given(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleaving.data());
    int count = static_cast<int>(args.size());
    // Removes the flags it knows and lowers count, so that only unknown ones remain for the check
    // below.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<RatioRow> rows;
    for (const Ratio& ratio : ratios) {
        // A name that was filtered out or failed yields an empty vector here. The figure's unit
        // labels both medians, so both benchmarks must report in the same unit.
        rows.push_back({ratio.figure, reporter.times[ratio.figure], ratio.floor,
                        reporter.times[ratio.floor], ratio.goal, reporter.units[ratio.figure]});
    }
    printRatioTable(rows);
    std::printf("(medians of the real time per iteration over the repetitions)\n");
    benchmark::Shutdown();
    // A missed goal shows only in the table, not in the exit code.
    return 0;
}

int countFromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int count = qEnvironmentVariableIntValue(name, &ok);
    // Unset, non-numeric, zero and negative values all give the fallback.
    return ok && count > 0 ? count : fallback;
}

int projectCount() {
    return countFromEnvironment("KELVARIN_BENCH_SCALE_PROJECTS", 100'000);
}

} // namespace kelvarin::bench
