// Point-in-contour tests, the orientation and segment tests, and containment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ps_random.h"
#include "tgf_inside.h"
#include "tgf_records.h"
#include "tgf_state.h"
#include "tgf_test_util.h"

namespace {

class TgfInside : public Tgf_Balance_Test {
protected:
    void SetUp() override {
        Tgf_Balance_Test::SetUp();
        TGF_State_Reset();
    }
};

TEST_F(TgfInside, GeneratorAndFirstRay) {
    uint32_t word = 0;
    EXPECT_DOUBLE_EQ(PS_Random_Next(&word), 1.0 / 4294967296.0);
    EXPECT_DOUBLE_EQ(PS_Random_Next(&word), 69070.0 / 4294967296.0);
    double u = 0, w = 0;
    TGF_Random_Direction_Double(&u, &w);
    EXPECT_DOUBLE_EQ(u, 4.0 / 4294967296.0 - 2);
    EXPECT_DOUBLE_EQ(w, 4.0 * 69070.0 / 4294967296.0 - 2);
    EXPECT_EQ(TGF_State.Random_Word, 69070u);
    TGF_State_Reset();
    EXPECT_EQ(TGF_State.Random_Word, 0u);
    EXPECT_EQ(TGF_State.Closing_Tolerance, 1e-6);
}

TEST_F(TgfInside, PointsInsideOnAndOutside) {
    // An L-shaped outline, closed by repeating its first point.
    TGF_Contour* c = Tgf_Point_Contour({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}});
    struct { float x, y; int want; } rows[] = {
        {0.5f, 0.5f, 4}, {3, 0.5f, 4}, {0.5f, 3, 4},  // inside
        {3, 3, 0},                                   // in the box, outside the outline
        {4, 4, 0},                                   // on the box border, outside
        {4, 0, 4}, {1, 1, 4}, {0, 0, 4},             // vertices
        {2, 0, 4}, {1, 2.5f, 4}, {0, 2, 4},          // on edges
        {5, 5, 0}, {-1, 0, 0},                       // outside the box
    };
    for (int round = 0; round < 20; ++round) {  // many ray directions
        for (auto& r : rows) {
            EXPECT_EQ(TGF_Point_Inside(r.x, r.y, c), r.want) << r.x << " " << r.y;
        }
    }
    // The same outline as line nodes and as x/y arrays.
    Tgf_Points pts{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}, {0, 0}};
    TGF_Contour* nodes = Tgf_Node_Contour(pts);
    TGF_Contour* xy = nullptr;
    TGF_Contour_Create(&xy, TGF_KIND_XY, 0);
    TGF_Contour_Create_XY_Arrays(xy, 7, 0);
    auto* a = static_cast<TGF_XY_Arrays*>(xy->elements);
    for (int i = 0; i < 7; ++i) {
        a->x[i] = pts[i].first;
        a->y[i] = pts[i].second;
    }
    xy->closed = 1;
    TGF_Contour_Compute_Bounds(xy);
    for (auto& r : rows) {
        EXPECT_EQ(TGF_Point_Inside(r.x, r.y, nodes), r.want);
        EXPECT_EQ(TGF_Point_Inside(r.x, r.y, xy), r.want);
    }
    // No closing edge is added: an open chain is tested as it is.
    TGF_Contour* chain = Tgf_Point_Contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(TGF_Point_Inside(0, 2, chain), 0);
    TGF_Contour_Free(&chain, 0);
    TGF_Contour_Free(&c, 0);
    TGF_Contour_Free(&nodes, 0);
    TGF_Contour_Free(&xy, 0);
    EXPECT_EQ(TGF_Point_Inside(0, 0, nullptr), 0);
}

TEST_F(TgfInside, OrientationAndSegmentTests) {
    struct { float p[6]; int want; } ccw[] = {
        {{0, 0, 1, 0, 0, 1}, 1}, {{0, 0, 0, 1, 1, 0}, -1},
        {{0, 0, 1, 0, -1, 0}, -1},  // behind p0
        {{0, 0, 1, 0, 2, 0}, 1},    // beyond p1
        {{0, 0, 2, 0, 1, 0}, 0},    // on the segment
    };
    for (auto& r : ccw) {
        EXPECT_EQ(TGF_CCW(r.p[0], r.p[1], r.p[2], r.p[3], r.p[4], r.p[5]), r.want);
        EXPECT_EQ(TGF_CCW_Double(r.p[0], r.p[1], r.p[2], r.p[3], r.p[4], r.p[5]), r.want);
    }
    struct { float s[8]; int want; } cross[] = {
        {{0, 0, 2, 2, 0, 2, 2, 0}, -1},  // proper crossing
        {{0, 0, 2, 2, 1, 1, 3, 0}, 0},   // touching
        {{0, 0, 1, 1, 2, 0, 3, 1}, 1},   // apart
        {{0, 0, 2, 0, 1, 0, 3, 0}, 0},   // collinear overlap
    };
    for (auto& r : cross) {
        EXPECT_EQ(TGF_Segments_Cross(r.s[0], r.s[1], r.s[2], r.s[3], r.s[4], r.s[5], r.s[6], r.s[7]), r.want);
        EXPECT_EQ(TGF_Segments_Cross_Double(r.s[0], r.s[1], r.s[2], r.s[3], r.s[4], r.s[5], r.s[6], r.s[7]),
                  r.want);
    }
    EXPECT_EQ(TGF_Ray_Class(-1, -1), 0);
    EXPECT_EQ(TGF_Ray_Class(1, 0), 5);
    EXPECT_EQ(TGF_Ray_Class(0, 0), 8);
    EXPECT_EQ(TGF_Ray_Table[6][7], 4);
    EXPECT_EQ(TGF_Ray_Table[0][4], 3);
    EXPECT_EQ(TGF_Signum(-0.5), -1);
    EXPECT_EQ(TGF_Signum(0.0), 0);
}

// A kind-5 ring of line elements through the points (closed).
TGF_Contour* lcx_polygon(const Tgf_Points& p) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_LCX, 0);
    for (size_t i = 0; i < p.size(); ++i) {
        TGF_LCx* e = TGF_LCx_Create(0);
        auto [x0, y0] = p[i];
        auto [x1, y1] = p[(i + 1) % p.size()];
        e->L_C = TGF_LINE;
        e->sx = x0;
        e->sy = y0;
        e->ex = x1;
        e->ey = y1;
        e->a = x1 - x0;
        e->b = y1 - y0;
        TGF_Contour_Append_LCx(c, e);
    }
    c->closed = 1;
    TGF_Contour_Compute_Bounds(c);
    return c;
}

// Many points tested against one large ring in one scope (after its first few tests they
// are told by a grid of its edges): random points (against a plain crossing count), edge
// midpoints (on the outline: inside, the test's second sample deciding by its side), and
// points pushed off the edges by 1e-3 down to 1e-13 of an edge's length to either side.
TEST_F(TgfInside, ManyPointsAgainstOneLargeRing) {
    Tgf_Points band, star;
    for (int i = 0; i <= 1000; ++i) band.push_back({float(i), float(20 * std::sin(i * 0.05) + 2)});
    for (int i = 1000; i > 0; --i) band.push_back({float(i), float(20 * std::sin(i * 0.05) - 2)});
    for (int i = 0; i < 1000; ++i) {
        const double t = i * 2 * M_PI / 1000, r = 100 + 30 * std::sin(37 * t);
        star.push_back({float(r * std::cos(t)), float(r * std::sin(t))});
    }
    for (const Tgf_Points* outline : {&band, &star}) {
        const size_t n = outline->size();
        auto vertex = [&](size_t i) {
            const auto [x, y] = (*outline)[i % n];
            return std::pair<double, double>{x, y};
        };
        double area = 0;
        for (size_t i = 0; i < n; ++i) area += vertex(i).first * vertex(i + 1).second - vertex(i + 1).first * vertex(i).second;
        const bool left_inside = area > 0;
        auto crossings_inside = [&](double x, double y) {
            bool in = false;
            for (size_t i = 0; i < n; ++i) {
                const auto [ax, ay] = vertex(i);
                const auto [bx, by] = vertex(i + 1);
                if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) in = !in;
            }
            return in;
        };
        struct Case {
            double x, y;
            bool want;
        };
        std::vector<Case> cases;
        TGF_Contour* ring = lcx_polygon(*outline);
        const TGF_Box& b = ring->bounds;
        uint32_t word = 17;
        for (int i = 0; i < 1000; ++i) {
            const double u = PS_Random_Next(&word), v = PS_Random_Next(&word);
            const double x = b.xmin - 1 + u * (b.xmax - b.xmin + 2), y = b.ymin - 1 + v * (b.ymax - b.ymin + 2);
            cases.push_back({x, y, crossings_inside(x, y)});
        }
        for (size_t i = 0; i < n; i += 3) {
            const auto [ax, ay] = vertex(i);
            const auto [bx, by] = vertex(i + 1);
            const double mx = (ax + bx) / 2, my = (ay + by) / 2, nx = -(by - ay), ny = bx - ax;
            const int side = TGF_CCW_Double(ax, ay, bx, by, 0.99 * mx + 0.01 * mx, 0.99 * my + 0.01 * my);
            cases.push_back({mx, my, side == 0 || (side > 0) == left_inside});
            for (double f : {1e-3, 1e-7, 1e-10, 1e-13}) {
                cases.push_back({mx + f * nx, my + f * ny, left_inside});
                cases.push_back({mx - f * nx, my - f * ny, !left_inside});
            }
        }
        TGF_Ring_Test_Scope scope;
        int inside = 0;
        for (const Case& c : cases) {
            // A one-point chain: its samples are the point, its 0.99 point and its midpoint.
            TGF_LCx* dot = TGF_LCx_Create(0);
            dot->L_C = TGF_LINE;
            dot->sx = dot->ex = c.x;
            dot->sy = dot->ey = c.y;
            const bool got = TGF_LCx_Ring_Inside(ring, dot);
            EXPECT_EQ(got, c.want) << c.x << " " << c.y;
            inside += got;
            VM_Free(sizeof(TGF_LCx), dot, 0);
        }
        EXPECT_GT(inside, 1500);
        EXPECT_GT(cases.size() - inside, 1500u);
        TGF_Contour_Free(&ring, 0);
    }
}

TEST_F(TgfInside, ContainmentAcrossKinds) {
    TGF_Contour* outer = Tgf_Square(0, 0, 10);
    TGF_Contour* inner = Tgf_Square(2, 2, 3);
    TGF_Contour* ring_outer = lcx_polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    TGF_Contour* ring_inner = lcx_polygon({{2, 2}, {5, 2}, {5, 5}, {2, 5}});
    TGF_Contour* ring_far = lcx_polygon({{20, 20}, {25, 20}, {25, 25}});
    EXPECT_TRUE(TGF_Contour_Contains(outer, inner));
    EXPECT_FALSE(TGF_Contour_Contains(inner, outer));
    EXPECT_TRUE(TGF_Contour_Contains(ring_outer, ring_inner));
    EXPECT_FALSE(TGF_Contour_Contains(ring_outer, ring_far));
    EXPECT_EQ(TGF_Point_Inside_LCx(3, 3, ring_outer), 4);
    EXPECT_EQ(TGF_Point_Inside_LCx(10, 5, ring_outer), 4);
    EXPECT_EQ(TGF_Point_Inside_LCx(11, 5, ring_outer), 0);
    // A ring inside a point contour: the container has no ring to read, so no.
    EXPECT_FALSE(TGF_Contour_Contains(outer, ring_inner));
    // A point contour inside a ring: the point test refuses rings, with its message.
    {
        Tgf_Cout_Capture capture;
        EXPECT_FALSE(TGF_Contour_Contains(ring_outer, inner));
        EXPECT_NE(capture.Text().find(" FATAL ERROR TGF_INSIDE use TGF_Point_Inside_LCx\n"),
                  std::string::npos);
    }
    // Kinds 3 and 4 are never contained.
    TGF_Contour* poly = nullptr;
    TGF_Contour_Create(&poly, TGF_KIND_POLY, 0);
    poly->bounds = {3, 4, 3, 4};
    EXPECT_FALSE(TGF_Contour_Contains(outer, poly));
    // An inner node contour whose first node is on the container's outline.
    TGF_Contour* touching = Tgf_Node_Contour({{0, 5}, {3, 4}, {3, 6}, {0, 5}});
    EXPECT_TRUE(TGF_Contour_Contains(outer, touching));
    EXPECT_TRUE(TGF_Bounds_Disjoint(outer, ring_far));
    EXPECT_TRUE(TGF_Bounds_Disjoint(nullptr, outer));
    EXPECT_TRUE(TGF_Contour_Bounds_Contain(outer, inner));
    for (TGF_Contour** c : {&outer, &inner, &ring_outer, &ring_inner, &ring_far, &poly, &touching}) {
        TGF_Contour_Free(c, 0);
    }
}

}  // namespace
