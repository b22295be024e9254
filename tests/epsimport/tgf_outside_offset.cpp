// Offsets and stroke outlines of the contour kit against Shapely's buffer: random polygons
// and DejaVu Sans glyphs (biarc outlines of the test helper's real glyphs) grown and shrunk
// with mitre joins, and random polylines stroked with each cap and join.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "tgf_biarcs.h"
#include "tgf_geometry_util.h"
#include "tgf_glyph_contours.h"
#include "tgf_offset.h"
#include "tgf_python_run.h"
#include "tgf_rings.h"
#include "tgf_stroke.h"

namespace {

Tgf_Points star(std::mt19937& random, float r, int n) {
    std::uniform_real_distribution<float> jitter(0.55f, 1.0f);
    Tgf_Points p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        float rr = r * jitter(random);
        p.push_back({rr * static_cast<float>(std::cos(a)), rr * static_cast<float>(std::sin(a))});
    }
    p.push_back(p.front());
    return p;
}

std::string ring_line(const char* label, const Tgf_Points& p, bool closed = true) {
    std::ostringstream s;
    s.precision(10);
    s << label;
    const size_t n = closed && p.size() > 1 ? p.size() - 1 : p.size();
    for (size_t i = 0; i < n; ++i) s << " " << p[i].first << " " << p[i].second;
    return s.str() + "\n";
}

// A closed node list as a ring: arcs sampled every half degree, with one more point close
// to each end of an arc, so that the end chords run along the arc's end tangents and a
// mitre of the sampled ring lies where the tangents of the exact outline meet.
std::string node_ring_line(const char* label, const TGF_LC_Node* first) {
    std::ostringstream s;
    s.precision(12);
    s << label;
    if (first == nullptr) return s.str() + "\n";
    for (const TGF_LC_Node* p = first; p->next != nullptr; p = p->next) {
        const TGF_LC_Node* q = p->next;
        s << " " << p->x << " " << p->y;
        double cx, cy;
        if (q->type != 1 || !TGF_Circle_Centre_Double(p->x, p->y, q->x, q->y, q->radius, &cx, &cy)) continue;
        const double sweep =
            TGF_Sweep_Angle(p->x - cx, p->y - cy, q->x - cx, q->y - cy, q->radius) / TGF_Degrees;
        const double a0 = std::atan2(p->y - cy, p->x - cx), r = std::hypot(p->x - cx, p->y - cy);
        const double sense = TGF_Sign_Double(q->radius);
        const int n = std::max(1, static_cast<int>(sweep / (0.5 / TGF_Degrees)));
        const double end = std::min(sweep / n / 10, 0.5 / r);
        std::vector<double> at{end};
        for (int i = 1; i < n; ++i) at.push_back(sweep * i / n);
        at.push_back(sweep - end);
        for (double a : at) {
            s << " " << cx + r * std::cos(a0 + sense * a) << " " << cy + r * std::sin(a0 + sense * a);
        }
    }
    return s.str() + "\n";
}

// Every contour of a line/arc tree as rings.
std::string tree_lines(const TGF_Contour* first) {
    std::string out;
    for (const TGF_Contour* c = first; c != nullptr; c = c->next) {
        out += node_ring_line("B", static_cast<const TGF_LC_Node*>(c->elements));
        out += tree_lines(c->first_inner);
    }
    return out;
}

struct Result {
    double ours, shapely, hausdorff;
};

std::vector<Result> run(const std::string& input) {
    Python_Run python;
    std::vector<Result> v;
    for (const std::string& l : python.Run("check_tgf_buffer.py", input)) {
        std::istringstream s(l);
        Result r{};
        s >> r.ours >> r.shapely >> r.hausdorff;
        v.push_back(r);
    }
    return v;
}

TEST(TgfShapelyOffset, RandomPolygonsGrownAndShrunk) {
    std::mt19937 random(7301);
    std::string input;
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) {
        Tgf_Points p = star(random, 100, 5 + i % 9);
        const double x = (i % 2 == 0 ? 1 : -1) * (2.0 + i % 4);
        TGF_Contour* c = Tgf_Node_Contour(p);
        TGF_Contour* out = nullptr;
        TGF_Contour_Tree_Offset(c, &out, x, 0);
        Tgf_Expect_Lists_Empty();
        input += "S O " + std::to_string(x) + "\n" + ring_line("A", p) + tree_lines(out);
        names.push_back("polygon " + std::to_string(i) + " by " + std::to_string(x));
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free(&c, 0);
    }
    auto want = run(input);
    ASSERT_EQ(want.size(), names.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const double x = 2.0 + (i % 4);
        EXPECT_NEAR(want[i].ours, want[i].shapely, want[i].shapely * 0.005) << names[i];
        EXPECT_LT(want[i].hausdorff, 0.01 * x) << names[i];
    }
}

TEST(TgfShapelyOffset, DejaVuGlyphsGrownAndShrunk) {
    std::string error;
    const auto& glyphs = real_glyphs::dejavu_sans(&error);
    ASSERT_FALSE(glyphs.empty()) << error;
    // 1 % of the em (2048 units) each way.
    const double x = 20.48;
    std::string input;
    std::vector<std::string> names;
    // Glyphs of straight and round strokes, waists that a shrink closes (B, eight, g, R)
    // and sharp notches; each outline within 1 % of the offset of Shapely's everywhere.
    for (const char* name : {"O", "A", "e", "S", "B", "g", "eight", "R", "a", "s", "k", "W", "Q", "y",
                             "ampersand", "at", "percent", "three"}) {
        const real_glyphs::Glyph* g = Tgf_Find_Glyph(glyphs, name);
        ASSERT_NE(g, nullptr) << name;
        std::vector<TGF_Contour*> contours = Tgf_Glyph_Contours(*g);
        TGF_Signet* group = Tgf_Group(contours);
        std::string rings;
        for (const TGF_Contour* c = group->root; c != nullptr; c = c->next) {
            std::vector<const TGF_Contour*> level{c};
            while (!level.empty()) {
                const TGF_Contour* k = level.back();
                level.pop_back();
                TGF_Contour* n = TGF_Contour_To_Node_Contour(nullptr, k);
                rings += node_ring_line("A", static_cast<const TGF_LC_Node*>(n->elements));
                TGF_Contour_Free(&n, 0);
                for (const TGF_Contour* i = k->first_inner; i != nullptr; i = i->next) level.push_back(i);
            }
        }
        for (double d : {x, -x}) {
            TGF_Signet* out = nullptr;
            TGF_Signet_Offset(group, &out, d);
            Tgf_Expect_Lists_Empty();
            ASSERT_NE(out, nullptr);
            input += "S O " + std::to_string(d) + "\n" + rings + tree_lines(out->root);
            names.push_back(std::string(name) + (d > 0 ? " grown" : " shrunk"));
            TGF_Signet_Release(&out);
        }
        TGF_Signet_Release(&group);
    }
    auto want = run(input);
    ASSERT_EQ(want.size(), names.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(want[i].ours, want[i].shapely, want[i].shapely * 0.005) << names[i];
        EXPECT_LT(want[i].hausdorff, 0.01 * x) << names[i];
    }
}

TEST(TgfShapelyStroke, PolylinesWithEachCapAndJoin) {
    std::mt19937 random(7311);
    std::uniform_real_distribution<float> step(-40, 40);
    std::string input;
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        // A zigzag that never turns back sharply (its joins stay within the mitre limit).
        Tgf_Points p{{0, 0}};
        for (int k = 1; k <= 4; ++k) p.push_back({p.back().first + 50, p.back().second + step(random)});
        const int cap = i % 3, join = (i / 3) % 3;
        const float w = 3 + i % 4;
        TGF_Contour* path = Tgf_Node_Contour(p, false);
        TGF_Contour* out = TGF_Contour_Stroke_Outline(path, w, cap, join, 10, 0);
        Tgf_Expect_Lists_Empty();
        std::ostringstream op;
        op << "S K " << w << " " << cap << " " << join << " 10\n";
        input += op.str() + ring_line("A", p, false) + tree_lines(out);
        names.push_back("polyline " + std::to_string(i) + " cap " + std::to_string(cap) +
                        " join " + std::to_string(join));
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free(&path, 0);
    }
    auto want = run(input);
    ASSERT_EQ(want.size(), names.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(want[i].ours, want[i].shapely, want[i].shapely * 0.005) << names[i];
    }
}

}  // namespace
