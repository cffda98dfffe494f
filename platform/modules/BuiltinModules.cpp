// The table of modules that the stand-in offers to LoadLibraryW.
#include "platform/modules/Modules.h"
#include "platform/nled/NLed.h"
#include "platform/shell/AygShell.h"

namespace platform {

const std::vector<ModuleDefinition>& BuiltinModules()
{
    static const auto* modules = new std::vector<ModuleDefinition>{
        {u"coredll.dll",
         {{"NLedGetDeviceInfo", 0, reinterpret_cast<FARPROC>(&NLedGetDeviceInfo)},
          {"NLedSetDevice", 0, reinterpret_cast<FARPROC>(&NLedSetDevice)}}},
        {u"AYGSHELL.dll", {{"", SHINITEXTRACONTROLS_ORDINAL, reinterpret_cast<FARPROC>(&SHInitExtraControls)}}},
    };
    return *modules;
}

}  // namespace platform
