#pragma once

#include <string>

// The bytes of the file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
