// A fresh vibrator on virtual time for every test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/kernel/Clock.h"
#include "platform/modules/ModuleFaults.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/testing/VibratorRecording.h"
#include "platform/testing/VirtualClock.h"

namespace quorrin::test {

// Installs its own virtual clock as the platform clock for each test, so waits are measured on it.
// It also records every switch of the vibrator LED.
class VibratorOnVirtualTime : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClock(&clock_); }
    // Before the clock goes.
    void TearDown() override { platform::SetClock(nullptr); }

    // One recorded switch: its virtual time in whole milliseconds and whether it turned the LED
    // on; == and << let gtest compare and print lists of them.
    struct Edge {
        long long ms;
        bool on;
        friend bool operator==(const Edge&, const Edge&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Edge& edge)
        {
            return out << edge.ms << (edge.on ? " on" : " off");
        }
    };

    static std::vector<Edge> Edges()
    {
        std::vector<Edge> edges;
        for (const auto& change : platform::VibratorSwitches()) {
            // Switch times are truncated to whole milliseconds, in the order the recording holds
            // them.
            edges.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(change.time).count(), change.on});
        }
        return edges;
    }

    long long NowMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now()).count(); }

    platform::testing::VirtualClock clock_;
    platform::testing::VibratorRecording recording_;
};

}  // namespace quorrin::test
