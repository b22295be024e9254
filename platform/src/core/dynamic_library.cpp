/*
 * Offers the Windows library calls on top of dlopen. LoadLibrary turns a .dll name into a .so name
 * and tries the folder set by SetModuleFolder, then the program's own folder, then a share folder
 * relative to it. GetProcAddress and FreeLibrary hand the module to dlsym and dlclose.
 */
#include "dynamic_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <strings.h>
#include <vector>

namespace {

std::string g_module_folder;

std::string program_folder() {
    std::vector<char> buffer(4096);
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string with_folder(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

// "Name.DLL" -> "Name.so".
std::string system_name(const std::string& name) {
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0) {
        return name.substr(0, name.size() - 4) + ".so";
    }
    return name;
}

}  // namespace

void platform::SetModuleFolder(const char* folder) {
    g_module_folder = folder == nullptr ? std::string() : with_folder(folder);
}

HMODULE LoadLibrary(const char* name) {
    if (name == nullptr || *name == 0) return nullptr;
    const std::string file = system_name(name);
    // A name with a slash is taken as a path and skips the folder search.
    if (file.find('/') != std::string::npos) return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    const std::string exe = program_folder();
    for (const std::string& folder : {g_module_folder, exe, exe + "../share/tarsel/"}) {
        if (folder.empty()) continue;
        if (access((folder + file).c_str(), R_OK) != 0) continue;
        // A file that is there but does not load does not end the search; the next folder is
        // tried.
        if (HMODULE m = dlopen((folder + file).c_str(), RTLD_NOW | RTLD_LOCAL)) return m;
    }
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr) return FALSE;
    return dlclose(module) == 0 ? TRUE : FALSE;
}
