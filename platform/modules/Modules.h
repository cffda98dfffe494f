// Modules: libraries loaded by name and their exports looked up by name or ordinal, over a
// table of the stand-in's own exports.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/WinDef.h"

using FARPROC = void (*)();

// Names compare without letter case, as the platform's file names do.
HMODULE LoadLibraryW(LPCWSTR name);
// procName is an export's name, or an ordinal given as a pointer value below 0x10000.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);

inline LPCSTR MAKEINTRESOURCEA(WORD ordinal)
{
    return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal));
}

namespace platform {

struct ModuleExport {
    std::string name;  // empty for an export reached by ordinal only
    WORD ordinal;
    FARPROC proc;
};

struct ModuleDefinition {
    std::u16string name;
    std::vector<ModuleExport> exports;
};

// The modules that the stand-in offers; defined beside the libraries that implement them.
const std::vector<ModuleDefinition>& BuiltinModules();

}  // namespace platform
