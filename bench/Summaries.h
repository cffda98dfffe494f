// The lines that a benchmark program prints once all its runs are done, under a heading each:
// the figures against their references, which the library's table does not show.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Summary {
    std::string what;
    std::vector<std::string> lines;
};

void AddSummary(Summary summary);
// Runs the benchmarks that the command line selects, then prints every summary; the exit status.
int RunAndSummarise(int argc, char** argv);

}  // namespace bench
