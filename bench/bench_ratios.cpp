#include "bench_ratios.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>

namespace kelvarin::bench {

namespace {

// Shows the benchmarks' table as usual and keeps the real time of every
// repetition of every case.
class RepetitionReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
    }

    std::map<std::string, std::vector<double>> times;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printRatios(const RepetitionReporter& reporter, const std::vector<Ratio>& ratios) {
    std::printf("\n%-44s %10s  %-30s %10s  %6s  %-15s %6s  %s\n", "figure", "median", "floor",
                "median", "ratio", "spread", "goal", "met");
    for (const Ratio& ratio : ratios) {
        const auto figure = reporter.times.find(ratio.figure);
        const auto floor = reporter.times.find(ratio.floor);
        if (figure == reporter.times.end() || floor == reporter.times.end())
            continue; // filtered out of this run
        std::vector<double> perRepetition;
        for (size_t i = 0; i < std::min(figure->second.size(), floor->second.size()); ++i)
            perRepetition.push_back(figure->second[i] / floor->second[i]);
        const auto [lowest, highest] =
            std::minmax_element(perRepetition.begin(), perRepetition.end());
        const double value = median(figure->second) / median(floor->second);
        char spread[32];
        std::snprintf(spread, sizeof spread, "%.2f-%.2fx", *lowest, *highest);
        char goal[16] = "-";
        if (ratio.goal > 0)
            std::snprintf(goal, sizeof goal, "%.2gx", ratio.goal);
        const char* met = ratio.goal <= 0 ? "" : value <= ratio.goal ? "yes" : "NO";
        std::printf("%-44s %10.1f  %-30s %10.1f  %5.2fx  %-15s %6s  %s\n", ratio.figure.c_str(),
                    median(figure->second), ratio.floor.c_str(), median(floor->second), value,
                    spread, goal, met);
    }
    std::printf("(medians of the real time per iteration, in the benchmarks' own units)\n");
}

bool given(int argc, char** argv, const char* option) {
    return std::any_of(argv + 1, argv + argc,
                       [option](const char* arg) { return std::strstr(arg, option) == arg; });
}

} // namespace

int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    if (!given(argc, argv, "--benchmark_repetitions"))
        args.push_back(repetitions.data());
    if (!given(argc, argv, "--benchmark_enable_random_interleaving"))
        args.push_back(interleaving.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter, ratios);
    benchmark::Shutdown();
    return 0;
}

} // namespace kelvarin::bench
