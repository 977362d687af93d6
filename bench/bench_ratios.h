#pragma once
// Figures printed beside the floors they are judged against, both measured
// in the same run: the medians of their runs, the ratio of the medians, the
// spread of the ratio over the runs (the k-th run of the figure against the
// k-th of its floor): its middle half (first to third quartile) and its
// lowest to highest, the goal and whether it is met.
//
// runWithRatios runs the benchmarks of a program and then prints such a table
// for the benchmarks' real times. Unless the command line says otherwise,
// each case runs 7 times, the cases interleaved at random so that a slower
// moment of the machine does not fall on one case only.

#include <string>
#include <vector>

namespace kelvarin::bench {

struct Ratio {
    std::string figure; // a benchmark's name with its argument, e.g. "readKey/1000"
    std::string floor;
    double goal = 0; // the highest ratio the figure may reach; 0 for none
};

int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

// One row of the table: the runs of a figure and of its floor, in one unit.
struct RatioRow {
    std::string figure;
    std::vector<double> figureRuns;
    std::string floor;
    std::vector<double> floorRuns;
    double goal = 0; // as in Ratio
    std::string unit;
};

// Prints the rows; a row without runs of both is left out.
void printRatioTable(const std::vector<RatioRow>& rows);

// A count set by an environment variable (the test command's one-shot runs
// ask for small data sets), else `fallback`.
int countFromEnvironment(const char* name, int fallback);

// The number of projects of the large data folders:
// KELVARIN_BENCH_SCALE_PROJECTS, else 100,000.
int projectCount();

} // namespace kelvarin::bench
