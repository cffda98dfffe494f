// The console report of a benchmark program, keeping every run by its name so that the program
// can print its ratios once all runs are done.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only for a terminal, as the library's own reporter does.
    CollectingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_runs[run.benchmark_name()] = run;
            }
        }
    }

protected:
    // nullptr when the run did not take place.
    const Run* Find(const std::string& name) const
    {
        const auto found = m_runs.find(name);
        return found != m_runs.end() ? &found->second : nullptr;
    }

private:
    std::map<std::string, Run> m_runs;
};
