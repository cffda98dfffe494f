/*
 * Edits the current module faults by copying and replacing them, so each removal adds to those
 * already set. RestoreModules clears every one at once.
 */
#include "platform/testing/MissingModules.h"

#include "platform/modules/ModuleFaults.h"

namespace platform::testing {

void RemoveModule(const std::u16string& module)
{
    ModuleFaults faults = CurrentModuleFaults();
    faults.missingModules.insert(module);
    SetModuleFaults(faults);
}

void RemoveExport(const std::u16string& module, const std::string& exportName)
{
    ModuleFaults faults = CurrentModuleFaults();
    faults.missingExports.insert({module, exportName});
    SetModuleFaults(faults);
}

void RestoreModules()
{
    SetModuleFaults({});
}

}  // namespace platform::testing
