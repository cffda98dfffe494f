#pragma once

#include <string>

namespace quorrin::test {

// The bytes of the file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace quorrin::test
