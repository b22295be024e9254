// The one export of an EPS import plug-in module. Built twice: as Pyxlin (QK glyphs) and as
// Drumlo (BE glyphs). The module keeps its own path, for the setup file beside it.
#include <dlfcn.h>

#include "eps_import.h"

namespace {

// Keeps the module's own path (once, at the first call after the module was loaded).
void keep_module_path() {
    if (!EPS_Plugin.module_path.empty()) return;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&keep_module_path), &info) != 0 &&
        info.dli_fname != nullptr) {
        Pyxlin_InitInstance(info.dli_fname);
    }
}

}  // namespace

#if defined(KORRIN_EPS_MODULE_PYXLIN)
extern "C" __attribute__((visibility("default"))) int Pyxlin_EPSQK(const char* path,
                                                                   QKCharData* ch) {
    keep_module_path();
    return Pyxlin_EPSQK_Import(path, ch);
}
// The report of the last import: lines naming what went wrong, empty when nothing did.
extern "C" __attribute__((visibility("default"))) const char* Pyxlin_EPSReport() {
    return EPS_Import_Report();
}
#elif defined(KORRIN_EPS_MODULE_DRUMLO)
extern "C" __attribute__((visibility("default"))) int Drumlo_EPSBE(const char* path,
                                                                   QKCharData* ch) {
    keep_module_path();
    return Drumlo_EPSBE_Import(path, ch);
}
extern "C" __attribute__((visibility("default"))) const char* Drumlo_EPSReport() {
    return EPS_Import_Report();
}
#endif
