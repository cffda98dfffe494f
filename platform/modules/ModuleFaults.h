// The modules' fault settings: libraries that are missing and exports that a library lacks.
// Names compare without letter case. Off unless a test sets them.
#pragma once

#include <set>
#include <string>
#include <utility>

namespace platform {

struct ModuleFaults {
    std::set<std::u16string> missingModules{};
    std::set<std::pair<std::u16string, std::string>> missingExports{};  // library, export name
};

// The settings that LoadLibraryW and GetProcAddress consult from now on.
void SetModuleFaults(const ModuleFaults& faults);
ModuleFaults CurrentModuleFaults();

}  // namespace platform
