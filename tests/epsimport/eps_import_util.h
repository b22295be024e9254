// Helpers of the EPS import tests: EPS files in a temporary folder, imports into fresh
// glyphs, and the glyph's points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eps_import.h"
#include "heptal.h"
#include "ps_run_util.h"
#include "qk_char_data.h"

struct Glyph_Point {
    int kind;
    float x, y;
};

// An imported glyph with its result.
struct Imported {
    int result = -1;
    std::vector<Glyph_Point> points;
    int contours = 0;
    QKCharHeader header{};
    std::string output;  // what the import wrote to the diagnostic stream
};

inline std::vector<Glyph_Point> Glyph_Points(QKCharData& g) {
    std::vector<Glyph_Point> out;
    const int n = g.PointCount();
    if (n == 0) return out;
    LockedArray<short> k(g.m_hKinds);
    LockedArray<float> x(g.m_hX);
    LockedArray<float> y(g.m_hY);
    for (int i = 0; i < n && i < k.room(); ++i) out.push_back({k[i], x[i], y[i]});
    return out;
}

// The plug-ins read their setup file beside the modules in the build tree.
inline void Use_Build_Setup() {
    EPS_Plugin.module_path = std::string(KORRIN_BINARY_DIR) + "/share/tarsel/Pyxlin.so";
}

inline Imported Import_File(const std::string& path, bool qk) {
    Use_Build_Setup();
    Imported r;
    QKCharData g;
    {
        Cout_Capture capture;
        r.result = qk ? Pyxlin_EPSQK_Import(path.c_str(), &g) : Drumlo_EPSBE_Import(path.c_str(), &g);
        r.output = capture.Text();
    }
    r.points = Glyph_Points(g);
    r.contours = g.m_nContours;
    for (int i = 0; i < 17; ++i) r.header[i] = g.m_header[i];
    g.FreeArrays();
    return r;
}

inline std::string Eps(const std::string& body) {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 600 600\n" + body + "\nshowpage\n";
}
