// Orientation, reversal and start junctions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tgf_circles.h"
#include "tgf_orientation.h"
#include "tgf_start_junction.h"
#include "tgf_test_util.h"

namespace {

class TgfOrientation : public Tgf_Balance_Test {};

// Shoelace area of the flattened kind-1 outline (arcs sampled along their circles).
double shoelace(const TGF_Contour* c) {
    Tgf_Points pts;
    auto* first = static_cast<const TGF_LC_Node*>(c->elements);
    float px = first->x, py = first->y;
    pts.push_back({px, py});
    for (const TGF_LC_Node* n = first->next; n; n = n->next) {
        float cx, cy;
        // An arc for which no centre is found is treated as its chord, since only its end point is
        // then added.
        if (n->type == 1 && TGF_Circle_Centre_Float(px, py, n->x, n->y, n->radius, &cx, &cy)) {
            double a0 = std::atan2(py - cy, px - cx), a1 = std::atan2(n->y - cy, n->x - cx);
            double sweep = a1 - a0;
            // The difference of two atan2 values can be off by a full turn, so the sign of the
            // radius decides: positive sweeps counter-clockwise, negative clockwise. For a half
            // circle from (-1, 0) to (1, 0) with radius 1 the difference is -pi, and adding 2 pi
            // gives the +pi that is really swept.
            if (n->radius >= 0) {
                while (sweep <= 0) sweep += 2 * M_PI;
            } else {
                while (sweep >= 0) sweep -= 2 * M_PI;
            }
            double r = std::hypot(px - cx, py - cy);
            // Only the 31 points between the ends are computed; the end point is added from the
            // node itself, so rounding cannot open a gap between elements.
            for (int i = 1; i < 32; ++i) {
                double a = a0 + sweep * i / 32;
                pts.push_back({static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
            }
        }
        pts.push_back({n->x, n->y});
        px = n->x;
        py = n->y;
    }
    double area = 0;
    // The last point is not joined to the first here, so the outline must repeat its start point.
    // The result is positive for counter-clockwise outlines.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        area += pts[i].first * pts[i + 1].second - pts[i + 1].first * pts[i].second;
    }
    return area / 2;
}

TEST_F(TgfOrientation, SignFollowsTheShoelaceArea) {
    // The fixed seed keeps the sequence of the generator the same from run to run, so a failing n
    // can be repeated.
    std::mt19937 random(37);
    std::uniform_real_distribution<float> radius(1.0f, 4.0f);
    for (int n = 0; n < 50; ++n) {
        // A star-shaped polygon around the origin, in either direction.
        int k = 3 + n % 9;
        bool ccw = n % 2 == 0;
        Tgf_Points pts;
        for (int i = 0; i < k; ++i) {
            // The angle grows or falls steadily around the origin and each step is at most 120
            // degrees, so the outline cannot cross itself and the sign of its area follows ccw
            // whatever the radii are.
            double a = (ccw ? 1 : -1) * 2 * M_PI * i / k;
            float r = radius(random);
            pts.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
        }
        pts.push_back(pts.front());
        TGF_Contour* c = Tgf_Node_Contour(pts);
        double area = shoelace(c);
        int32_t o = TGF_Contour_Orientation(c);
        EXPECT_EQ(o, area > 0 ? TGF_CCW_ORIENTED : TGF_CW_ORIENTED) << n;
        // The reversal gets the address of the list head because another node becomes the first
        // one.
        TGF_Node_List_Reverse(reinterpret_cast<TGF_LC_Node**>(&c->elements));
        EXPECT_EQ(TGF_Contour_Orientation(c), o == TGF_CCW_ORIENTED ? TGF_CW_ORIENTED : TGF_CCW_ORIENTED);
        EXPECT_LT(shoelace(c) * area, 0);
        TGF_Contour_Free(&c, 0);
    }
}

TEST_F(TgfOrientation, CircleOfTwoArcsAndItsReversal) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, 0);
    TGF_Contour_Append_Node(c, 0, 0, 1, 0, 0);
    TGF_Contour_Append_Node(c, 0, 1, -1, 0, 1);
    TGF_Contour_Append_Node(c, 0, 1, 1, 0, 1);
    c->closed = 1;
    EXPECT_EQ(TGF_Contour_Orientation(c), TGF_CCW_ORIENTED);
    // Sampled as a polygon of 64 sides, the unit circle has an area of about 3.137. Chords alone
    // would run to (-1, 0) and back and enclose nothing.
    EXPECT_GT(shoelace(c), 3.0);
    TGF_Contour_Set_Orientation(c, TGF_CW_ORIENTED);
    EXPECT_EQ(c->orientation, TGF_CW_ORIENTED);
    EXPECT_EQ(TGF_Contour_Orientation(c), TGF_CW_ORIENTED);
    // The head is read only after the reversal, which replaced it. As an arc is stored on the node
    // it leads to, reversing has to pass type and radius on to the neighbouring node and flip the
    // sign of the radius, from 1 to -1.
    auto* first = static_cast<TGF_LC_Node*>(c->elements);
    EXPECT_EQ(first->type, 0);  // the new first node only holds the start point
    EXPECT_EQ(first->next->type, 1);
    EXPECT_FLOAT_EQ(first->next->radius, -1);
    // A stale stored value that equals the wanted one: no reversal.
    c->orientation = TGF_CCW_ORIENTED;
    TGF_Contour_Set_Orientation(c, TGF_CCW_ORIENTED);
    EXPECT_EQ(TGF_Contour_Orientation(c), TGF_CW_ORIENTED);
    // A list that misses its start point is of unknown orientation.
    TGF_Contour* gap = Tgf_Node_Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.01f}});
    EXPECT_EQ(TGF_Contour_Orientation(gap), TGF_UNKNOWN_ORIENTED);
    TGF_Contour_Compute_Orientation(gap);
    EXPECT_EQ(gap->orientation, TGF_UNKNOWN_ORIENTED);
    TGF_Contour_Free(&gap, 0);
    TGF_Contour_Free(&c, 0);
}

TEST_F(TgfOrientation, LevelsAlternate) {
    // Outer clockwise, hole counter-clockwise, island clockwise; (2, 1) makes them
    // counter-clockwise, clockwise and counter-clockwise.
    TGF_Contour* outer = Tgf_Node_Contour({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    TGF_Contour* hole = Tgf_Node_Contour({{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}});
    TGF_Contour* island = Tgf_Node_Contour({{4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}});
    outer->first_inner = hole;
    hole->first_inner = island;
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("g"));
    g->root = outer;
    // The second argument applies to the outer contour and the island, the third to the hole
    // between them. All three contours start the other way round, so each level has to be
    // reversed.
    TGF_Signet_Set_Orientation(g, TGF_CCW_ORIENTED, TGF_CW_ORIENTED);
    EXPECT_EQ(TGF_Contour_Orientation(outer), TGF_CCW_ORIENTED);
    EXPECT_EQ(TGF_Contour_Orientation(hole), TGF_CW_ORIENTED);
    EXPECT_EQ(TGF_Contour_Orientation(island), TGF_CCW_ORIENTED);
    TGF_Signet_Compute_Orientation(g);
    EXPECT_EQ(island->orientation, TGF_CCW_ORIENTED);
    TGF_Signet_Release(&g);
}

TEST_F(TgfOrientation, RingsReverseAndOrient) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_LCX, 0);
    const double p[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        TGF_LCx* e = TGF_LCx_Create(0);
        e->L_C = TGF_LINE;
        e->sx = p[i][0];
        // Unlike nodes, every element holds both of its end points, and a and b hold the direction
        // of the line. The index wraps at 4, so the last element ends where the first one starts.
        e->sy = p[i][1];
        e->ex = p[(i + 1) % 4][0];
        e->ey = p[(i + 1) % 4][1];
        e->a = e->ex - e->sx;
        e->b = e->ey - e->sy;
        TGF_Contour_Append_LCx(c, e);
    }
    c->closed = 1;
    EXPECT_EQ(TGF_Contour_Orientation(c), TGF_CCW_ORIENTED);
    TGF_LCx_Ring_Reverse(reinterpret_cast<TGF_LCx**>(&c->elements));
    EXPECT_EQ(TGF_Contour_Orientation(c), TGF_CW_ORIENTED);
    auto* head = static_cast<TGF_LCx*>(c->elements);
    // Reversing swaps the ends of each element as well as their order. The old last element ran
    // from (0, 2) to (0, 0), so the ring still starts at (0, 0).
    EXPECT_DOUBLE_EQ(head->sx, 0);  // the old last element, now from (0, 0) to (0, 2)
    EXPECT_DOUBLE_EQ(head->ey, 2);
    TGF_Contour_Free(&c, 0);
}

TEST_F(TgfOrientation, ArcsLongerThanAHalfTurn) {
    // A ring of a three-quarter circle and two lines (a pie with a quarter cut out): the
    // turn inside the arc is +270 degrees, not the -90 that atan2 of its end tangents gives.
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_LCX, 0);
    TGF_LCx* arc = TGF_LCx_Create(0);
    arc->L_C = TGF_CIRCLE;
    arc->sx = 1;
    arc->sy = 0;
    arc->ex = 0;
    arc->ey = -1;
    arc->a = 0;
    arc->b = 0;
    arc->radius = 1;
    // The sweep has to be given, since the end points alone fit both the long and the short way
    // round. With it the turns add up to 270 + 90 - 90 + 90 = 360 degrees, a counter-clockwise
    // ring; with -90 for the arc they would cancel to 0.
    arc->Te = 270;
    TGF_Contour_Append_LCx(c, arc);
    const double p[3][2] = {{0, -1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 2; ++i) {
        TGF_LCx* e = TGF_LCx_Create(0);
        e->L_C = TGF_LINE;
        e->sx = p[i][0];
        e->sy = p[i][1];
        e->ex = p[i + 1][0];
        e->ey = p[i + 1][1];
        e->a = e->ex - e->sx;
        e->b = e->ey - e->sy;
        TGF_Contour_Append_LCx(c, e);
    }
    c->closed = 1;
    EXPECT_EQ(TGF_Contour_Orientation(c), TGF_CCW_ORIENTED);
    TGF_LCx_Ring_Reverse(reinterpret_cast<TGF_LCx**>(&c->elements));
    EXPECT_EQ(TGF_Contour_Orientation(c), TGF_CW_ORIENTED);
    TGF_Contour_Free(&c, 0);
}

// Each record is a kind and a point. As the cases use them, 1 is the start, 2 a corner, 3 a curve
// and 4 a tangent record; the start repeats the point of the last record.
struct Junction_Case {
    const char* name;
    std::vector<TGF_Point_Triple> in;
    std::vector<TGF_Point_Triple> out;
};

TEST_F(TgfOrientation, StartJunctions) {
    // The chosen record is moved to the end and its point copied into the start record. In the
    // square the corner (1, 0) is chosen: the records after the start rotate to (1, 1), (0, 1),
    // (0, 0), (1, 0), and the start becomes (1, 0). A corner is preferred to a tangent and to the
    // least x, which decides only among curves.
    const Junction_Case cases[] = {
        {"square: the first corner",
         {{1, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 0, 1}, {3, 0, 0}},
         {{1, 1, 0}, {2, 1, 1}, {2, 0, 1}, {3, 0, 0}, {2, 1, 0}}},
        {"curves only: the least x",
         {{1, 3, 0}, {3, 1, 1}, {3, 0, 2}, {3, 2, 3}, {3, 3, 0}},
         {{1, 0, 2}, {3, 2, 3}, {3, 3, 0}, {3, 1, 1}, {3, 0, 2}}},
        {"curves only, least x first: unchanged",
         {{1, 0, 0}, {3, 1, 1}, {3, 2, 2}, {3, 0, 0}},
         {{1, 0, 0}, {3, 1, 1}, {3, 2, 2}, {3, 0, 0}}},
        {"equal least x: the earlier",
         {{1, 5, 0}, {3, 1, 1}, {3, 1, 2}, {3, 5, 0}},
         {{1, 1, 1}, {3, 1, 2}, {3, 5, 0}, {3, 1, 1}}},
        {"tangent before a later corner: the corner",
         {{1, 5, 0}, {4, 1, 1}, {2, 9, 2}, {3, 5, 0}},
         {{1, 9, 2}, {3, 5, 0}, {4, 1, 1}, {2, 9, 2}}},
        {"last record a corner: never changed",
         {{1, 5, 0}, {2, 1, 1}, {3, 0, 2}, {2, 5, 0}},
         {{1, 5, 0}, {2, 1, 1}, {3, 0, 2}, {2, 5, 0}}},
    };
    for (const auto& jc : cases) {
        SCOPED_TRACE(jc.name);
        Tgf_Points pts;
        for (auto& r : jc.in) pts.push_back({r.x, r.y});
        TGF_Contour* c = Tgf_Point_Contour(pts);
        auto* a = static_cast<TGF_Point_Triple*>(c->elements);
        // The contour is built from the points alone, so the kinds are written into its array
        // afterwards, before the junction is chosen.
        for (size_t i = 0; i < jc.in.size(); ++i) a[i].kind = jc.in[i].kind;
        TGF_Contour_Set_Start_Junction(c);
        ASSERT_EQ(c->count, static_cast<int32_t>(jc.out.size()));
        // The array is read through the pointer taken before the call, so the change has to happen
        // in place. Points are moved and not recalculated, which allows an exact comparison.
        for (size_t i = 0; i < jc.out.size(); ++i) {
            EXPECT_EQ(a[i].kind, jc.out[i].kind) << i;
            EXPECT_EQ(a[i].x, jc.out[i].x) << i;
            EXPECT_EQ(a[i].y, jc.out[i].y) << i;
        }
        TGF_Contour_Free(&c, 0);
    }
    // Rotations of every length and shift keep every record once.
    for (int n = 2; n < 12; ++n) {
        for (int k = 1; k < n; ++k) {
            std::vector<TGF_Point_Triple> a(n);
            for (int i = 0; i < n; ++i) a[i] = {i, 0, 0};
            TGF_Point_Array_Rotate(a.data(), n, k);
            // The rotation is to the left: for n = 5 and k = 2 the order becomes 2, 3, 4, 0, 1.
            // Shifts that share a divisor with n, such as 4 of 6, are covered as well.
            for (int i = 0; i < n; ++i) EXPECT_EQ(a[i].kind, (i + k) % n);
        }
    }
}

}  // namespace
