// The contour kit against Shapely (point tests, nesting) and SciPy (B-splines, pp forms).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_inside.h"
#include "tgf_numerics.h"
#include "tgf_state.h"
#include "tgf_python_run.h"
#include "tgf_test_util.h"

namespace {


// A simple star-shaped polygon around (cx, cy), its last point repeating its first.
Tgf_Points star(std::mt19937& random, float cx, float cy, float r, int n) {
    // Each radius lies between 0.55 r and r, while the angles rise in equal steps, so the outline
    // goes once round the centre and doesn't cross itself.
    std::uniform_real_distribution<float> jitter(0.55f, 1.0f);
    Tgf_Points p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        float rr = r * jitter(random);
        p.push_back({cx + rr * static_cast<float>(std::cos(a)), cy + rr * static_cast<float>(std::sin(a))});
    }
    p.push_back(p.front());
    return p;
}

// Leaves out the repeated last point. The test i + 1 < size also keeps an empty list from wrapping
// below zero, and nine digits carry a float through text unchanged.
std::string polygon_line(const Tgf_Points& p) {
    std::ostringstream s;
    s.precision(9);
    s << "P";
    for (size_t i = 0; i + 1 < p.size(); ++i) s << " " << p[i].first << " " << p[i].second;
    return s.str() + "\n";
}

// Row i of the answer belongs to point i and column k to polygon k: '1' is inside, '2' is left out
// of the comparison, and the rest count as outside.
TEST(TgfShapely, PointTestsAgreeOffTheOutline) {
    TGF_State_Reset();
    std::mt19937 random(3701);
    std::vector<Tgf_Points> polys;
    std::string input;
    for (int i = 0; i < 12; ++i) {
        // The polygons run from 5 to 38 vertices, so coarse and fine outlines are both tried.
        polys.push_back(star(random, 0, 0, 10, 5 + 3 * i));
        input += polygon_line(polys.back());
    }
    // The range reaches past the largest radius, 10, so some points fall beyond the whole polygon.
    std::uniform_real_distribution<float> coord(-11, 11);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 400; ++i) {
        points.push_back({coord(random), coord(random)});
        std::ostringstream s;
        s.precision(9);
        s << "Q " << points.back().first << " " << points.back().second << "\n";
        input += s.str();
    }
    Python_Run python;
    auto lines = python.Run("check_tgf_shapely.py", input);
    // Run gives no lines when the script fails, so this must stop the test before the rows are
    // indexed.
    ASSERT_EQ(lines.size(), points.size());
    int checked = 0;
    for (size_t k = 0; k < polys.size(); ++k) {
        TGF_Contour* c = Tgf_Point_Contour(polys[k]);
        for (size_t i = 0; i < points.size(); ++i) {
            char want = lines[i][k];
            if (want == '2') continue;
            EXPECT_EQ(TGF_Point_Inside(points[i].first, points[i].second, c), want == '1' ? 4 : 0)
                << "polygon " << k << " point " << i;
            ++checked;
        }
        // Vertices and points on edges answer 4.
        for (size_t v = 0; v + 1 < polys[k].size(); ++v) {
            // These are the very floats stored in the contour, so the match is exact and needs no
            // margin.
            EXPECT_EQ(TGF_Point_Inside(polys[k][v].first, polys[k][v].second, c), 4);
        }
        TGF_Contour_Free(&c, 0);
    }
    // There are 12 * 400 = 4800 pairs, so the test fails once 800 or more are skipped as '2'.
    EXPECT_GT(checked, 4000);
}

TEST(TgfShapely, RandomNestingAgreesWithContainment) {
    TGF_State_Reset();
    std::mt19937 random(3702);
    // Circles either nested or apart with a margin, as jittered polygons.
    struct Circle { float x, y, r; };
    std::vector<Circle> circles;
    std::uniform_real_distribution<float> coord(0, 100), radius(2, 30);
    // Candidates are drawn until 40 fit with all those accepted before; the first has nothing to
    // clash with.
    while (circles.size() < 40) {
        Circle c{coord(random), coord(random), radius(random)};
        bool ok = true;
        for (auto& o : circles) {
            float d = std::hypot(c.x - o.x, c.y - o.y);
            bool apart = d > c.r + o.r + 1;
            // The jittered outline may dip to 0.55 of its radius, hence the factor 0.5. With radii
            // 20 and 4 the centres must be closer than 20 * 0.5 - 1 - 4 = 5.
            bool nested = d + std::min(c.r, o.r) < std::max(c.r, o.r) * 0.5f - 1;
            if (!apart && !nested) ok = false;
        }
        if (ok) circles.push_back(c);
    }
    std::string input;
    std::vector<Tgf_Points> polys;
    for (auto& c : circles) {
        polys.push_back(star(random, c.x, c.y, c.r, 24));
        input += polygon_line(polys.back());
    }
    // This line follows all the polygons; the answer is then read as a matrix in which '1' at
    // [i][j] means that polygon i contains polygon j.
    input += "C\n";
    Python_Run python;
    auto lines = python.Run("check_tgf_shapely.py", input);
    ASSERT_EQ(lines.size(), polys.size());
    // The direct container of each polygon: the smallest one that contains it.
    auto area = [](const Circle& c) { return c.r; };
    // -1 stands for a polygon without a container, the same value the walk below gives to the top
    // level.
    std::vector<int> parent(polys.size(), -1);
    for (size_t j = 0; j < polys.size(); ++j) {
        for (size_t i = 0; i < polys.size(); ++i) {
            if (lines[i][j] == '1' && (parent[j] < 0 || area(circles[i]) < area(circles[parent[j]]))) {
                parent[j] = static_cast<int>(i);
            }
        }
    }
    // The tree must not depend on the order of insertion, so the same polygons go in three times,
    // shuffled afresh.
    for (int order = 0; order < 3; ++order) {
        std::vector<size_t> sequence(polys.size());
        for (size_t i = 0; i < sequence.size(); ++i) sequence[i] = i;
        std::shuffle(sequence.begin(), sequence.end(), random);
        std::vector<TGF_Contour*> contours(polys.size());
        TGF_Contour* level = nullptr;
        for (size_t i : sequence) {
            contours[i] = Tgf_Point_Contour(polys[i]);
            // An insertion can change the head of the top level, so the result replaces it each
            // time.
            level = TGF_Contour_Insert(level, contours[i]);
        }
        // Walk the tree and note each contour's parent.
        std::vector<int> got(polys.size(), -2);
        // Contours that the walk doesn't reach keep -2, which no expected parent equals, so a lost
        // contour shows up in the comparison.
        std::vector<std::pair<TGF_Contour*, int>> pending{{level, -1}};
        auto index_of = [&](TGF_Contour* c) {
            for (size_t i = 0; i < contours.size(); ++i) if (contours[i] == c) return static_cast<int>(i);
            return -3;
        };
        while (!pending.empty()) {
            auto [c, p] = pending.back();
            pending.pop_back();
            // The loop follows the siblings of one level, and the stack holds the inner levels
            // still to visit with the index of their owner.
            for (; c != nullptr; c = c->next) {
                int i = index_of(c);
                got[i] = p;
                if (c->first_inner) pending.push_back({c->first_inner, i});
            }
        }
        EXPECT_EQ(got, parent) << "order " << order;
        TGF_Contour_Free_Tree(&level, 0);
    }
}

TEST(TgfScipy, BSplinesAndPpFormsAgree) {
    std::mt19937 random(3703);
    std::uniform_real_distribution<double> value(-5, 5), step(0.2, 2);
    // Here k is the order, not the degree: a spline has n coefficients and n + k knots.
    struct Spline { int k, n; std::vector<double> t, c, x; };
    std::vector<Spline> splines;
    std::string input;
    for (int s = 0; s < 12; ++s) {
        Spline sp;
        sp.k = 2 + s % 4;
        sp.n = sp.k + 1 + s % 5;
        double knot = 0;
        for (int i = 0; i < sp.n + sp.k; ++i) {
            // For even s the knots stand still at both ends. With s = 0, k = 2 and n = 3 they are
            // 0, 0, a, a, a.
            bool clamp = s % 2 == 0 && (i < sp.k || i >= sp.n);
            if (i > 0 && !clamp) knot += step(random);
            // This takes back the step just added, so the knot equals the one before it.
            if (s % 3 == 0 && i == sp.k + 1 && i < sp.n) knot = sp.t.back();  // a double knot
            sp.t.push_back(knot);
        }
        for (int i = 0; i < sp.n; ++i) sp.c.push_back(value(random));
        // The samples cover the interval from knot k - 1 to knot n; the factor 0.999 keeps the
        // last one short of the right end, where the value depends on which side is taken.
        double lo = sp.t[sp.k - 1], hi = sp.t[sp.n];
        for (int i = 0; i <= 20; ++i) sp.x.push_back(lo + (hi - lo) * i / 20.0 * 0.999);
        std::ostringstream line;
        line.precision(17);
        line << "S " << sp.k << " " << sp.n;
        for (double v : sp.t) line << " " << v;
        for (double v : sp.c) line << " " << v;
        line << " |";
        for (double v : sp.x) line << " " << v;
        input += line.str() + "\n";
        splines.push_back(sp);
    }
    Python_Run python;
    auto lines = python.Run("check_tgf_scipy.py", input);
    ASSERT_EQ(lines.size(), 2 * splines.size());
    for (size_t s = 0; s < splines.size(); ++s) {
        const Spline& sp = splines[s];
        std::istringstream bvals(lines[2 * s]), pvals(lines[2 * s + 1]);
        double* brk = nullptr;
        double* coef = nullptr;
        int32_t l = 0;
        // The conversion allocates both arrays and sets l, the number of pieces; the test has to
        // free them.
        TGF_BSpline_To_PP_Double(sp.t.data(), sp.c.data(), sp.n, sp.k, &brk, &coef, &l, 0);
        for (double x : sp.x) {
            double b = 0, p = 0;
            bvals >> b;
            pvals >> p;
            // The tolerance is absolute for small values and relative for large ones.
            double scale = 1 + std::fabs(b);
            EXPECT_NEAR(TGF_BSpline_Evaluate_Double(sp.t.data(), sp.c.data(), sp.n, sp.k, x, 0), b, 1e-9 * scale)
                << "spline " << s << " at " << x;
            EXPECT_NEAR(TGF_PP_Evaluate_Double(brk, coef, l, sp.k, x, 0), p, 1e-9 * scale)
                << "pp " << s << " at " << x;
        }
        // Outside the knot range: the end coefficients.
        EXPECT_EQ(TGF_BSpline_Evaluate_Double(sp.t.data(), sp.c.data(), sp.n, sp.k, sp.t.front() - 1, 0), sp.c.front());
        EXPECT_EQ(TGF_BSpline_Evaluate_Double(sp.t.data(), sp.c.data(), sp.n, sp.k, sp.t.back() + 1, 0), sp.c.back());
        // The sizes must be those of the arrays: l + 1 breaks and l * k coefficients, widened to
        // 64 bits before multiplying.
        VM_Free(VM_Array_Bytes(l + 1, sizeof(double)), brk, 0);
        VM_Free(VM_Array_Bytes(static_cast<int64_t>(l) * sp.k, sizeof(double)), coef, 0);
    }
}

}  // namespace
