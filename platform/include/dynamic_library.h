// Run-time loading of plug-in modules (the LoadLibrary family) over dlopen.
#pragma once

#include "wintypes.h"

using HMODULE = void*;
using FARPROC = void (*)();

// Loads a module by file name. A name without a folder is looked for in the program's
// folder and then in its data folder ("../share/tarsel/" beside it); a ".DLL" extension
// (any case) stands for the system's ".so". Null when the module cannot be loaded.
HMODULE LoadLibrary(const char* name);
// The address of an exported name, null when the module has none.
FARPROC GetProcAddress(HMODULE module, const char* name);
// Unloads the module; FALSE for a null module or a failed unload.
BOOL FreeLibrary(HMODULE module);

namespace platform {
// An extra folder searched first for modules named without a folder (tests, relocated
// installs); empty: none.
void SetModuleFolder(const char* folder);
}  // namespace platform
