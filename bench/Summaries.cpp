/*
 * Summaries are kept in a function-local static vector that is created on first use, so AddSummary
 * works from any benchmark. They are printed in the order they were added, once every selected
 * benchmark has run.
 */
#include "bench/Summaries.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

namespace bench {

namespace {

std::vector<Summary>& Summaries()
{
    static std::vector<Summary> summaries;
    return summaries;
}

}  // namespace

void AddSummary(Summary summary)
{
    Summaries().push_back(std::move(summary));
}

int RunAndSummarise(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Summary& summary : Summaries()) {
        std::printf("%s\n", summary.what.c_str());
        for (const std::string& line : summary.lines) {
            std::printf("  %s\n", line.c_str());
        }
    }
    benchmark::Shutdown();
    // The status is 0 whatever the runs did.
    return 0;
}

}  // namespace bench
