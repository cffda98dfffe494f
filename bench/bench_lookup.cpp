// The barcode lookup on lists of 10,000 and 1,000,000 lines, against `LC_ALL=C grep -F` on the
// same file for reference, with the heap the lookup needs and the process's peak memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "Quorrindesk/BarcodeList.h"
#include "bench/CollectingReporter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace quorrin::test;

// Bytes currently held by blocks from the replaced operator new, counted with malloc_usable_size,
// so the figure includes the allocator's rounding and not just the requested sizes.
std::atomic<std::size_t> g_heapInUse{0};
// Highest value g_heapInUse has reached since BM_Lookup last set it to the level in use at that
// moment.
std::atomic<std::size_t> g_heapPeak{0};

// Adds the block's usable size to the running total, then raises the peak if the new total exceeds
// it.
void CountAllocation(void* block)
{
    const std::size_t inUse = g_heapInUse += malloc_usable_size(block);
    std::size_t peak = g_heapPeak.load();
    // On failure compare_exchange_weak reloads peak, so the loop retries until the stored peak is
    // at least inUse, even if another thread raced it.
    while (inUse > peak && !g_heapPeak.compare_exchange_weak(peak, inUse)) {
    }
}

}  // namespace

void* operator new(std::size_t size)
{
    // A zero-byte request still gets a real block, because operator new must return a unique
    // non-null pointer.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    CountAllocation(block);
    return block;
}

// Not inlined, so that the compiler does not see new's blocks handed to free.
[[gnu::noinline]] void operator delete(void* block) noexcept
{
    if (block != nullptr) {
        // Subtracts the same usable size that CountAllocation added, so the total stays balanced
        // for blocks that came from the operator new above.
        g_heapInUse -= malloc_usable_size(block);
        std::free(block);
    }
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept
{
    // The sized form ignores its size and forwards, so both delete paths subtract the usable size
    // rather than the requested one.
    operator delete(block);
}

namespace {

constexpr long kBarcodeBase = 4006381000000;

long KnownIndex(long lines)
{
    return lines - 10;
}

std::string BarcodeOf(long index)
{
    // Index 9990 gives 4006381009990; each barcode is thirteen digits and different from the
    // others, so one line matches.
    return std::to_string(kBarcodeBase + index);
}

// A private folder with one list per size; removed at the end.
class Lists {
public:
    Lists()
    {
        if (!m_folder.Made()) {
            std::perror("mkdtemp");
            std::exit(1);
        }
    }

    std::filesystem::path PathFor(long lines)
    {
        const std::filesystem::path path =
            std::filesystem::path(m_folder.Path()) / ("barcodes-" + std::to_string(lines) + ".txt");
        // Each size is written once and then reused by the later benchmarks and repetitions.
        if (!std::filesystem::exists(path)) {
            std::ofstream out(path, std::ios::binary);
            for (long i = 0; i < lines; ++i) {
                // Every third line has the longer description, and every fifth ends in an extra
                // "$old" field with CRLF, so the reader meets both line endings and more than two
                // fields.
                out << "Product " << i << (i % 3 == 0 ? " Vollmilch 3,5% 1 l" : " Brot") << '$' << BarcodeOf(i)
                    << (i % 5 == 0 ? "$old\r\n" : "\n");
            }
        }
        return path;
    }

private:
    TemporaryFolder m_folder{"bench-lookup"};
};

Lists* g_lists = nullptr;

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Lookup(benchmark::State& state)
{
    const long lines = state.range(0);
    const std::u16string path = g_lists->PathFor(lines).u16string();
    const std::string barcode = BarcodeOf(KnownIndex(lines));
    const std::u16string field(barcode.begin(), barcode.end());
    // ru_maxrss is a high-water mark for the process's whole life, so growth is measured from this
    // point.
    const long rssBefore = PeakRssKiB();
    // Setting the peak to the current level makes heap_peak_KiB count only what the lookup adds on
    // top of what is already live.
    g_heapPeak = g_heapInUse.load();
    const std::size_t heapBefore = g_heapInUse;
    VibrationPattern pattern;
    for (auto _ : state) {
        // A first symbol of zero counts as no pattern, even when the call reports success.
        if (!quorrindesk::FindProductPattern(path.c_str(), field.c_str(), pattern) || pattern[0] == 0) {
            state.SkipWithError("the known barcode was not found");
            break;
        }
        benchmark::DoNotOptimize(pattern);
    }
    state.counters["heap_peak_KiB"] = static_cast<double>(g_heapPeak - heapBefore) / 1024.0;
    state.counters["rss_growth_KiB"] = static_cast<double>(PeakRssKiB() - rssBefore);
    state.counters["rss_peak_KiB"] = static_cast<double>(PeakRssKiB());
    // The whole file counts once per iteration, because the lookup reads through it to reach a
    // line near the end.
    state.SetBytesProcessed(state.iterations() * static_cast<long>(std::filesystem::file_size(path)));
}

// LC_ALL=C grep -F -- barcode path > /dev/null; its exit status.
int RunGrep(const std::string& barcode, const std::string& path)
{
    ChildProcess grep({"grep", "-F", "--", barcode, path}, {"LC_ALL=C"}, "/dev/null");
    // A missing exit status becomes -1, so it fails the check just as grep's status 1 for no match
    // does.
    return grep.Wait().value_or(-1);
}

void BM_Grep(benchmark::State& state)
{
    const long lines = state.range(0);
    const std::string path = g_lists->PathFor(lines).string();
    const std::string barcode = BarcodeOf(KnownIndex(lines));
    for (auto _ : state) {
        if (RunGrep(barcode, path) != 0) {
            state.SkipWithError("grep did not find the known barcode");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(std::filesystem::file_size(path)));
}

// Real time is measured because most of grep's work happens in a child process, outside the
// benchmark thread's CPU time.
BENCHMARK(BM_Lookup)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grep)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the time and memory of every run to print the lookup against grep.
class RatioReporter : public CollectingReporter {
public:
    void PrintRatios() const
    {
        for (const char* lines : {"10000", "1000000"}) {
            // UseRealTime makes Google Benchmark name the runs as name, argument and "/real_time",
            // so the lookup must use the same form.
            const Run* lookup = Find(std::string("BM_Lookup/") + lines + "/real_time");
            const Run* grep = Find(std::string("BM_Grep/") + lines + "/real_time");
            if (lookup == nullptr || grep == nullptr) {
                continue;
            }
            const double lookupMs = lookup->GetAdjustedRealTime();
            const double grepMs = grep->GetAdjustedRealTime();
            std::printf(
                "%8s lines: lookup %.3f ms, grep -F %.3f ms, lookup/grep %.2f; lookup heap peak %.1f KiB, "
                "process peak RSS %.0f KiB\n",
                lines, lookupMs, grepMs, lookupMs / grepMs, Counter(*lookup, "heap_peak_KiB"),
                Counter(*lookup, "rss_peak_KiB"));
        }
    }

private:
    static double Counter(const Run& run, const std::string& name)
    {
        const auto found = run.counters.find(name);
        // A missing counter reads as 0, so the summary line is still printed.
        return found != run.counters.end() ? found->second.value : 0;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The constructor exits the process if the folder cannot be made, so no benchmark runs without
    // its lists.
    Lists lists;
    g_lists = &lists;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after all runs, because each line needs the results of both benchmarks for its size.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
