#pragma once
// Runs the benchmarks of a program and then prints each figure beside the
// floor it is judged against, both measured in the same run: the ratio of
// their medians, the spread of the ratio over the repetitions (the k-th
// repetition of the figure against the k-th of its floor), and the goal.
// Unless the command line says otherwise, each case runs 7 times, the cases
// interleaved at random so that a slower moment of the machine does not fall
// on one case only.

#include <string>
#include <vector>

namespace kelvarin::bench {

struct Ratio {
    std::string figure; // a benchmark's name with its argument, e.g. "readKey/1000"
    std::string floor;
    double goal = 0; // the highest ratio the figure may reach; 0 for none
};

int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

} // namespace kelvarin::bench
