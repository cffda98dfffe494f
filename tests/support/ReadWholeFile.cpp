/*
 * Copies the file's stream buffer into a string in binary mode; a file that cannot be opened gives
 * an empty string.
 */
#include "tests/support/ReadWholeFile.h"

#include <fstream>
#include <sstream>

namespace quorrin::test {

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace quorrin::test
