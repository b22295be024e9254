// Point-in-contour tests, the orientation and segment tests, and containment.
#include <gtest/gtest.h>

#include <cmath>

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
