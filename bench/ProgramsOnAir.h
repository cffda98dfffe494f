// What the benchmarks that run both programs as processes share: a scratch folder with a private
// air and a barcode list, the handheld started with its vibrator logged, and the log read back.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/WinDef.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace bench {

inline constexpr ULONGLONG kHandheld = 0x00C0FFEE00B1;

// Milliseconds on this process's clock.
double NowMs();

// The program of this build tree: build/<preset>/bench/.. holds Quorrinhand/ and Quorrindesk/.
std::string ProgramPath(const std::string& name);

struct LogSwitch {
    double ms;  // since the handheld started, on its clock
    bool on;
};

class VibratorLog {
public:
    explicit VibratorLog(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    std::vector<LogSwitch> Read() const;
    // The switchings on, or those off, so far.
    std::vector<double> Times(bool on) const;
    // Polls every pollUs until the log holds count switchings on (or off); the time on this
    // process's clock at which it saw them, or nullopt after the limit.
    std::optional<double> WaitFor(std::size_t count, bool on, double limitMs = 10000, int pollUs = 1000) const;

private:
    std::string path_;
};

// A scratch folder with a private air and a barcode list that knows the barcode 1 as "E".
class Scratch {
public:
    Scratch();

    std::string Air() const { return dir_ + "/air"; }
    std::string Home() const { return dir_ + "/home"; }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }

private:
    quorrin::test::TemporaryFolder folder_{"quorrin-bench"};
    std::string dir_ = folder_.Path();
};

std::unique_ptr<quorrin::test::ChildProcess> StartHandheld(const Scratch& scratch, const VibratorLog& log);

// The channel file of the handheld's service, once its server has started and listens; empty if
// it did not.
std::string WaitForService(const Scratch& scratch, const quorrin::test::ChildProcess& handheld);

// A process's resident memory now and at its highest, in KiB, from /proc/<pid>/status.
struct ResidentMemory {
    long rssKiB = -1;
    long peakKiB = -1;
};
ResidentMemory ResidentMemoryOf(pid_t pid);

}  // namespace bench
