// Fault injection for modules: a library that is missing, or one that lacks an export.
#pragma once

#include <string>

namespace platform::testing {

void RemoveModule(const std::u16string& module);
void RemoveExport(const std::u16string& module, const std::string& exportName);
// Every module and export present again.
void RestoreModules();

}  // namespace platform::testing
