// A bounded wait in real time for what another thread or process does.
#pragma once

#include <chrono>
#include <functional>

namespace quorrin::test {

// Polls until the condition holds (true) or the limit has passed (false).
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace quorrin::test
