// A folder of a test's own under the system's temporary folder, removed with all it holds when
// the object ends.
#pragma once

#include <string>

namespace quorrin::test {

class TemporaryFolder {
public:
    // prefix names the folder for whoever finds one left behind: /tmp/<prefix>-XXXXXX.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Made() const { return made_; }
    // A folder that could not be made is /nonexistent, so that what a test puts there fails
    // instead of landing somewhere else.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool made_ = false;
};

}  // namespace quorrin::test
