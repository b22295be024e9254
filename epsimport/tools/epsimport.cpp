// epsimport: imports an EPS file the way the editors do (the plug-in loaded by file name,
// its export called once, the plug-in unloaded) and prints the glyph it filled.
//
//   epsimport --qk|--be file.eps
//
// Output: "result N", "points N contours N", the header words, then one line a point
// ("kind x y"). The plug-in's report (the PostScript errors the drawing met, a budget or
// limit that cut it, what was kept) goes to stderr. Exit status 0 when the import was
// complete, 1 when its result was not 0, 2 on bad usage or a plug-in that cannot be
// loaded.
#include <cstdio>
#include <cstring>

#include "dynamic_library.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace {

using Import = int (*)(const char*, QKCharData*);
using Report = const char* (*)();

int usage() {
    std::fprintf(stderr, "usage: epsimport --qk|--be file.eps\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const bool qk = std::strcmp(argv[1], "--qk") == 0;
    if (!qk && std::strcmp(argv[1], "--be") != 0) return usage();
    const char* module_name = qk ? "Pyxlin.DLL" : "Drumlo.DLL";
    const char* entry = qk ? "Pyxlin_EPSQK" : "Drumlo_EPSBE";
    HMODULE module = LoadLibrary(module_name);
    if (module == nullptr) {
        std::fprintf(stderr, "epsimport: %s not available\n", module_name);
        return 2;
    }
    auto import = reinterpret_cast<Import>(GetProcAddress(module, entry));
    if (import == nullptr) {
        std::fprintf(stderr, "epsimport: %s has no %s\n", module_name, entry);
        FreeLibrary(module);
        return 2;
    }
    auto report = reinterpret_cast<Report>(
        GetProcAddress(module, qk ? "Pyxlin_EPSReport" : "Drumlo_EPSReport"));
    auto* glyph = new QKCharData;
    const int result = import(argv[2], glyph);
    if (report != nullptr && report() != nullptr) std::fputs(report(), stderr);
    FreeLibrary(module);
    std::fflush(stdout);
    const int n = glyph->PointCount();
    std::printf("result %d\npoints %d contours %d\nheader", result, n,
                static_cast<int>(glyph->m_nContours));
    for (int i = 0; i < 17; ++i) std::printf(" %d", glyph->m_header[i]);
    std::printf("\n");
    if (n > 0) {
        LockedArray<short> kinds(glyph->m_hKinds);
        LockedArray<float> xs(glyph->m_hX);
        LockedArray<float> ys(glyph->m_hY);
        for (int i = 0; i < n && i < kinds.room(); ++i) {
            std::printf("%d %.0f %.0f\n", kinds[i], xs[i], ys[i]);
        }
    }
    glyph->FreeArrays();
    delete glyph;
    return result == 0 ? 0 : 1;
}
