// Unions and overlap removal of the contour kit against Shapely: random polygon pairs and
// overlapping glyphs of DejaVu Sans (biarc contours of the test helper's real glyphs).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "tgf_biarcs.h"
#include "tgf_booleans.h"
#include "tgf_geometry_util.h"
#include "tgf_glyph_contours.h"
#include "tgf_python_run.h"

namespace {

// Random star-shaped polygon, counter-clockwise.
Tgf_Points star(std::mt19937& random, float cx, float cy, float r, int n) {
    std::uniform_real_distribution<float> jitter(0.45f, 1.0f);
    Tgf_Points p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        // The radius varies between 0.45 and 1 times r while the angle only grows, so the outline
        // gets notches but does not cross itself.
        float rr = r * jitter(random);
        p.push_back({cx + rr * static_cast<float>(std::cos(a)), cy + rr * static_cast<float>(std::sin(a))});
    }
    p.push_back(p.front());
    return p;
}

// Writes one ring as a text line of its label and coordinates. The closing point is left out, and
// nine significant digits are enough to bring each float back unchanged.
std::string ring_line(const char* label, const Tgf_Points& p) {
    std::ostringstream s;
    s.precision(9);
    s << "P " << label;
    for (size_t i = 0; i + 1 < p.size(); ++i) s << " " << p[i].first << " " << p[i].second;
    return s.str() + "\n";
}

// The outline of a kind-0 contour as Shapely sees it: its biarcs, sampled every degree.
Tgf_Points biarc_outline(const TGF_Contour* c) {
    // The node contour is a temporary one, freed as soon as its points are copied, so the given
    // contour stays as it was for the later boolean call.
    TGF_Contour* n = TGF_Contour_To_Node_Contour(nullptr, c);
    Tgf_Points p = Tgf_Sample_Nodes(static_cast<TGF_LC_Node*>(n->elements), 1);
    TGF_Contour_Free(&n, 0);
    return p;
}

// Each line holds the area of the union, then that of the intersection. A line without numbers
// gives 0 and 0.
std::vector<std::pair<double, double>> parse(const std::vector<std::string>& lines) {
    std::vector<std::pair<double, double>> v;
    for (const std::string& l : lines) {
        std::istringstream s(l);
        double u = 0, i = 0;
        s >> u >> i;
        v.push_back({u, i});
    }
    return v;
}

TEST(TgfShapelyBooleans, RandomPolygonPairsMatchShapelysUnion) {
    std::mt19937 random(7201);
    std::uniform_real_distribution<float> offset(-12, 12);
    std::vector<std::pair<Tgf_Points, Tgf_Points>> pairs;
    std::string input;
    for (int i = 0; i < 40; ++i) {
        Tgf_Points a = star(random, 0, 0, 20, 5 + i % 13);
        Tgf_Points b = star(random, offset(random), offset(random), 18, 4 + (i * 7) % 17);
        // The line S opens a new set, and A and B name the two operands. Collecting all sets first
        // means that Python runs only once and the results come back in the order of the pairs.
        input += "S\n" + ring_line("A", a) + ring_line("B", b);
        pairs.push_back({a, b});
    }
    Python_Run python;
    auto want = parse(python.Run("check_tgf_booleans.py", input));
    // The results are matched to the pairs by index, so a missing line must end the test before
    // the loop.
    ASSERT_EQ(want.size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        TGF_Signet* g = Tgf_Group({Tgf_Point_Contour(pairs[i].first), Tgf_Point_Contour(pairs[i].second)});
        TGF_Signet* out = nullptr;
        TGF_Signet_Remove_Overlaps(g, &out);
        // Checked after each boolean call, so that state left behind by one pair is not blamed on
        // the next.
        Tgf_Expect_Lists_Empty();
        ASSERT_NE(out, nullptr);
        EXPECT_NEAR(Tgf_Tree_Area(out->root), want[i].first, want[i].first * 1e-3) << "pair " << i;
        TGF_Signet_Release(&out);
        // Combining the two as groups: union (op 2) and intersection (op 1).
        TGF_Signet* a = Tgf_Group({Tgf_Point_Contour(pairs[i].first)}, "A");
        TGF_Signet* b = Tgf_Group({Tgf_Point_Contour(pairs[i].second)}, "B");
        TGF_Signet_Combine(a, b, 2, &out);
        EXPECT_NEAR(Tgf_Tree_Area(out->root), want[i].first, want[i].first * 1e-3) << "union " << i;
        TGF_Signet_Release(&out);
        TGF_Signet_Combine(a, b, 1, &out);
        // The tolerance is taken from the union, as a thin intersection would leave almost none of
        // its own: for areas of 1000 and 0.5 it is 1, not 0.0005.
        EXPECT_NEAR(Tgf_Tree_Area(out->root), want[i].second, std::max(want[i].first * 1e-3, 1e-6))
            << "intersection " << i;
        TGF_Signet_Release(&out);
        Tgf_Expect_Lists_Empty();
        for (TGF_Signet** s : {&g, &a, &b}) TGF_Signet_Release(s);
    }
}

TEST(TgfShapelyBooleans, OverlappingDejaVuGlyphsMatchShapely) {
    std::string error;
    const auto& glyphs = real_glyphs::dejavu_sans(&error);
    ASSERT_FALSE(glyphs.empty()) << error;
    // Pairs of glyphs laid over each other with an offset.
    struct Pair {
        const char *a, *b;
        float dx, dy;
    } cases[] = {{"O", "C", 300, 0},   {"B", "D", 250, 100}, {"a", "e", 200, -50}, {"eight", "zero", 300, 0},
                 {"g", "q", 150, 200}, {"at", "O", 400, 0},  {"ampersand", "S", 350, 80}, {"A", "V", 300, 0},
                 {"R", "P", 120, 0},   {"o", "o", 400, 0}};
    std::vector<std::pair<std::vector<TGF_Contour*>, std::vector<TGF_Contour*>>> shapes;
    std::string input;
    for (const Pair& p : cases) {
        const real_glyphs::Glyph* a = Tgf_Find_Glyph(glyphs, p.a);
        const real_glyphs::Glyph* b = Tgf_Find_Glyph(glyphs, p.b);
        ASSERT_TRUE(a && b) << p.a << " " << p.b;
        shapes.push_back({Tgf_Glyph_Contours(*a), Tgf_Glyph_Contours(*b, p.dx, p.dy)});
        input += "S\n";
        // A glyph can have several contours, such as the two of an O, so each set may hold many
        // lines with the same label.
        for (TGF_Contour* c : shapes.back().first) input += ring_line("A", biarc_outline(c));
        for (TGF_Contour* c : shapes.back().second) input += ring_line("B", biarc_outline(c));
    }
    Python_Run python;
    auto want = parse(python.Run("check_tgf_booleans.py", input));
    ASSERT_EQ(want.size(), shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        // The contours of both glyphs go into one group, which frees them when it is released. The
        // vectors in shapes keep only bare pointers, which must not be used after that.
        std::vector<TGF_Contour*> all = shapes[i].first;
        all.insert(all.end(), shapes[i].second.begin(), shapes[i].second.end());
        TGF_Signet* g = Tgf_Group(all);
        TGF_Signet* out = nullptr;
        TGF_Signet_Remove_Overlaps(g, &out);
        Tgf_Expect_Lists_Empty();
        ASSERT_NE(out, nullptr);
        // Only the union is compared here. The tolerance of one part in a thousand leaves room for
        // the curves, which Shapely gets as short chords.
        EXPECT_NEAR(Tgf_Tree_Area(out->root), want[i].first, want[i].first * 1e-3)
            << cases[i].a << " over " << cases[i].b;
        TGF_Signet_Release(&out);
        TGF_Signet_Release(&g);
    }
}

}  // namespace
