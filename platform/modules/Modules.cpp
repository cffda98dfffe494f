/*
 * LoadLibraryW returns a pointer into the fixed table from BuiltinModules. GetProcAddress and
 * FreeLibrary accept a handle only when a scan of that table finds it. The test's fault settings
 * live in one mutex-guarded state, and their module names are stored already upper-cased so that
 * both lookups compare canonical names directly.
 */
#include "platform/modules/Modules.h"

#include <mutex>
#include <utility>

#include "platform/kernel/Kernel.h"
#include "platform/modules/ModuleFaults.h"
#include "platform/text/WideText.h"

namespace {

struct ModuleState {
    std::mutex mutex;
    platform::ModuleFaults faults;  // every name in canonical form
};

ModuleState& State()
{
    static auto* state = new ModuleState;
    return *state;
}

// The name arrives as a copy, so it is upper-cased in place without touching the caller's string.
// For example, "aygshell.DLL" and "AYGSHELL.dll" both become "AYGSHELL.DLL".
std::u16string Canonical(std::u16string name)
{
    CharUpperW(name.data());
    return name;
}

// A module handle is the address of its definition in the builtin table.
const platform::ModuleDefinition* Definition(HMODULE module)
{
    for (const auto& definition : platform::BuiltinModules()) {
        if (reinterpret_cast<HMODULE>(const_cast<platform::ModuleDefinition*>(&definition)) == module) {
            return &definition;
        }
    }
    return nullptr;
}

bool IsOrdinal(LPCSTR procName)
{
    // A value below 0x10000 is taken as an ordinal rather than the address of a name, which is the
    // form MAKEINTRESOURCEA produces.
    return reinterpret_cast<ULONG_PTR>(procName) < 0x10000;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR name)
{
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::u16string wanted = Canonical(name);
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    for (const auto& definition : platform::BuiltinModules()) {
        const std::u16string canonical = Canonical(definition.name);
        // A module listed as missing is skipped, so the call ends in ERROR_MOD_NOT_FOUND exactly
        // as it would for an unknown name.
        if (canonical == wanted && state.faults.missingModules.count(canonical) == 0) {
            return reinterpret_cast<HMODULE>(const_cast<platform::ModuleDefinition*>(&definition));
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    const platform::ModuleDefinition* definition = Definition(module);
    if (definition == nullptr || procName == nullptr) {
        SetLastError(definition == nullptr ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    const std::u16string canonical = Canonical(definition->name);
    for (const auto& entry : definition->exports) {
        // For an ordinal, only the low 16 bits of the pointer value are compared. Export names
        // compare with their exact case, unlike module names.
        const bool matches = IsOrdinal(procName)
                                 ? entry.ordinal == static_cast<WORD>(reinterpret_cast<ULONG_PTR>(procName))
                                 : entry.name == procName;
        // The fault key pairs the upper-cased module name with the export's own name, which is why
        // SetModuleFaults upper-cases only the module part.
        if (matches && state.faults.missingExports.count({canonical, entry.name}) == 0) {
            return entry.proc;
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module)
{
    if (Definition(module) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // There is no reference count, so freeing never invalidates the handle.
    return TRUE;
}

namespace platform {

void SetModuleFaults(const ModuleFaults& faults)
{
    ModuleFaults canonical;
    for (const auto& module : faults.missingModules) {
        canonical.missingModules.insert(Canonical(module));
    }
    for (const auto& [module, exportName] : faults.missingExports) {
        canonical.missingExports.insert({Canonical(module), exportName});
    }
    std::lock_guard lock(State().mutex);
    State().faults = std::move(canonical);
}

ModuleFaults CurrentModuleFaults()
{
    std::lock_guard lock(State().mutex);
    return State().faults;
}

}  // namespace platform
