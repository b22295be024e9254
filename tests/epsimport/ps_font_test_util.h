// Helpers of the font and text tests: an environment with the real start-up file, the
// current path as text, and a scratch current directory.
#pragma once

#include <unistd.h>

#include <string>

#include "ps_gstate.h"
#include "ps_path.h"
#include "ps_run_util.h"

// PS_Init with the start-up file of the source tree (findfont, selectfont).
inline PS_Environment* Start_Font_Environment() {
    Cout_Capture capture;
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(KORRIN_SOURCE_DIR "/epsimport/data/"));
    return env;
}

// The current path: "m x y", "l x y", "c x1 y1 x2 y2 x3 y3", "h", one a line; subpaths
// that hold nothing but a moveto are left out.
inline std::string Glyph_Path_Text(PS_Environment* env) {
    std::string out;
    char buffer[160];
    for (const PS_Subpath* sub = PS_Get_GState(env)->Path; sub != nullptr; sub = sub->next) {
        const PS_Segment* s = sub->segments;
        if (s == nullptr || (s->kind == PS_SEG_MOVETO && s->next == nullptr)) continue;
        for (; s != nullptr; s = s->next) {
            switch (s->kind) {
                case PS_SEG_MOVETO: std::snprintf(buffer, sizeof buffer, "m %g %g\n", s->x, s->y); break;
                case PS_SEG_LINETO:
                    std::snprintf(buffer, sizeof buffer, "l %g %g\n", s->line.x1, s->line.y1);
                    break;
                case PS_SEG_CURVETO:
                    std::snprintf(buffer, sizeof buffer, "c %g %g %g %g %g %g\n", s->curve.x1,
                                  s->curve.y1, s->curve.x2, s->curve.y2, s->curve.x3, s->curve.y3);
                    break;
                case PS_SEG_CLOSEPATH: std::snprintf(buffer, sizeof buffer, "h\n"); break;
                default: std::snprintf(buffer, sizeof buffer, "?\n"); break;
            }
            out += buffer;
        }
    }
    return out;
}

inline int Glyph_Subpath_Count(PS_Environment* env) {
    int n = 0;
    for (const PS_Subpath* sub = PS_Get_GState(env)->Path; sub != nullptr; sub = sub->next) ++n;
    return n;
}

// Makes a folder the current directory for the lifetime of the object.
class Scratch_Current_Directory {
public:
    explicit Scratch_Current_Directory(const std::string& folder) {
        char buffer[4096];
        if (::getcwd(buffer, sizeof buffer) != nullptr) old_ = buffer;
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~Scratch_Current_Directory() {
        if (!old_.empty()) (void)::chdir(old_.c_str());
    }

private:
    std::string old_;
};
