// Offsets, stroke outlines and rounded corners of line/arc outlines.
#include <cmath>
#include <string>
#include <vector>

#include "tgf_area_util.h"
#include "tgf_circles.h"
#include "tgf_elements.h"
#include "tgf_offset.h"
#include "tgf_orientation.h"
#include "tgf_rings.h"
#include "tgf_round_corners.h"
#include "tgf_stroke.h"
#include "tgf_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The corners run counter-clockwise from (x, y), and the first point is repeated at the end to
// close the outline. A hole built here runs the same way round as its outer square, so the tests
// rely on nesting, not on direction, to make it a hole.
TGF_Contour* Square(float x, float y, float s) {
    return Tgf_Node_Contour({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
}

// The node contour is only a stepping stone: it is converted to a chain of TGF_LCx elements and
// freed here, so the caller has just the returned contour to free.
TGF_Contour* Ring(const Tgf_Points& points, bool closed) {
    TGF_Contour* nodes = Tgf_Node_Contour(points, closed);
    TGF_Contour* ring = TGF_Contour_Node_To_LCx_Contour(nodes, 0);
    TGF_Contour_Free(&nodes, 0);
    ring->closed = closed ? 1 : 0;
    if (!closed) {
        // An open chain: no link from its last element back to its first.
        auto* first = static_cast<TGF_LCx*>(ring->elements);
        // The back link is cut from both sides. The last element's next is reached through
        // first->previous, so it has to be cleared before previous is; the other way round would
        // go through a null pointer.
        if (first->previous != nullptr) {
            first->previous->next = nullptr;
            first->previous = nullptr;
        }
    }
    TGF_Contour_Compute_Bounds(ring);
    return ring;
}

// Works for both forms that Ring returns: a closed ring ends the walk when it comes back to the
// first element, an open chain when next is null. An empty contour gives an empty vector. The
// pointers stay owned by the contour.
std::vector<TGF_LCx*> Elements(const TGF_Contour* c) {
    std::vector<TGF_LCx*> v;
    auto* first = static_cast<TGF_LCx*>(c->elements);
    for (TGF_LCx* e = first; e != nullptr;) {
        v.push_back(e);
        e = e->next;
        if (e == first) break;
    }
    return v;
}

// The order is both x limits, then both y limits, not two corner points. The case tables fill it
// by position, so {-1, 11, -1, 1} is 12 wide and 2 high.
struct Box {
    float xmin, xmax, ymin, ymax;
};

// Follows only the next links, so inner contours are not visited; they lie within their outer one
// and would not widen the box. The stored bounds are used as they are, which means they must be up
// to date before the call.
Box Tree_Box(const TGF_Contour* first) {
    TGF_Box b{};
    TGF_Bounds_Reset(&b);
    for (const TGF_Contour* c = first; c != nullptr; c = c->next) {
        TGF_Box u{};
        TGF_Bounds_Union(&u, &b, &c->bounds);
        b = u;
    }
    return {b.xmin, b.xmax, b.ymin, b.ymax};
}

class TgfOffset : public Tgf_Balance_Test {};

// An offset x moves every side outwards by x, so a side of 10 becomes 10 + 2x: 12 for 1 (area 144)
// and 2 for -4 (area 4). The full 144 also shows that corners stay sharp, as rounded ones would
// give 140 + pi. At -6 the sides pass each other, 10 - 12 < 0, and no contour is left.
TEST_F(TgfOffset, SquaresGrowAndShrink) {
    struct Case {
        const char* name;
        double x;
        int contours;
        double area;
        Box box;
    };
    const Case cases[] = {
        {"grown by 1", 1, 1, 144, {-1, 11, -1, 11}},
        {"shrunk by 4", -4, 1, 4, {4, 6, 4, 6}},
        {"shrunk by 6", -6, 0, 0, {}},
    };
    for (const Case& c : cases) {
        TGF_Contour* square = Square(0, 0, 10);
        TGF_Contour* out = nullptr;
        TGF_Contour_Tree_Offset(square, &out, c.x, 0);
        EXPECT_EQ(Tgf_Contour_Count(out), c.contours) << c.name;
        EXPECT_NEAR(Tgf_Filled_Area(out), c.area, 1e-3) << c.name;
        // With no contour in the result there is nothing to dereference or measure, so the box and
        // the flags are compared only for the cases that keep one.
        if (c.contours > 0) {
            Box b = Tree_Box(out);
            EXPECT_NEAR(b.xmin, c.box.xmin, 1e-4) << c.name;
            EXPECT_NEAR(b.xmax, c.box.xmax, 1e-4) << c.name;
            EXPECT_NEAR(b.ymin, c.box.ymin, 1e-4) << c.name;
            EXPECT_NEAR(b.ymax, c.box.ymax, 1e-4) << c.name;
            EXPECT_EQ(out->kind, TGF_KIND_NODES) << c.name;
            EXPECT_TRUE(out->closed) << c.name;
        }
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free_Tree(&square, 0);
    }
}

TEST_F(TgfOffset, ANarrowHoleClosesAndAWideOneShrinks) {
    struct Case {
        float hole;
        int contours;
        double area;
    };
    const Case cases[] = {{1.5f, 1, 144}, {4.0f, 2, 144 - 4}};
    for (const Case& c : cases) {
        TGF_Contour* outer = Square(0, 0, 10);
        // The hole belongs to the tree once it hangs on first_inner, so freeing the tree of the
        // outer contour releases it too.
        outer->first_inner = Square(3, 3, c.hole);
        TGF_Contour* out = nullptr;
        TGF_Contour_Tree_Offset(outer, &out, 1, 0);
        EXPECT_EQ(Tgf_Contour_Count(out), c.contours) << c.hole;
        EXPECT_NEAR(Tgf_Filled_Area(out), c.area, 1e-3) << c.hole;
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free_Tree(&outer, 0);
    }
}

TEST_F(TgfOffset, CornersOfArcsAreMitred) {
    // Arcs of radius 10 over the chord from (0, 0) to (10, 0) meet the chord at 30 degrees:
    // a lens of two such arcs has 60-degree corners, a D of one arc and the chord 30-degree
    // ones. Grown by 1, each corner moves out to where the moved elements' end tangents
    // meet (by 1 / sin 30 and 1 / sin 15 degrees), not to where the grown circles cross.
    const double h = 10 - 5 * std::sqrt(3.0);  // the arcs' height over the chord
    const double top = h + 1;
    struct Case {
        const char* name;
        bool lens;
        Box box;
    };
    // The corner of the D moves by 1 / sin 15 along its bisector. The share of that along the
    // chord is cos 15 / sin 15 = 2 + sqrt(3), about 3.73, and the share across it is exactly 1,
    // hence the -1 for ymin. In the lens the bisector is the x axis itself, so the tip moves by
    // the full 1 / sin 30 = 2, to -2 and 12.
    const double d_tip = 2 + std::sqrt(3.0);
    const Case cases[] = {
        {"lens", true, {-2, 12, static_cast<float>(-top), static_cast<float>(top)}},
        {"D", false, {static_cast<float>(-d_tip), static_cast<float>(10 + d_tip), -1, static_cast<float>(top)}},
    };
    for (const Case& c : cases) {
        TGF_Contour* shape = nullptr;
        TGF_Contour_Create(&shape, TGF_KIND_NODES, 0);
        TGF_Contour_Append_Node(shape, 0, 0, 0, 0, 0);
        // The arc is stored on the node it leads to, and a negative radius runs clockwise, so from
        // (0, 0) to (10, 0) it bulges upwards. The lens returns by a second clockwise arc that
        // bulges downwards; the D returns by a straight line.
        TGF_Contour_Append_Node(shape, 0, 1, 10, 0, -10);
        TGF_Contour_Append_Node(shape, 0, c.lens ? 1 : 0, 0, 0, c.lens ? -10 : 0);
        shape->closed = 1;
        TGF_Contour_Compute_Bounds(shape);
        Box in = Tree_Box(shape);
        // All nodes have y = 0, so a height of h = 10 - 8.66 = 1.34 can only come from bounds that
        // include the bulge of the arc.
        EXPECT_NEAR(in.ymax, h, 1e-4) << c.name;
        TGF_Contour* out = nullptr;
        TGF_Contour_Tree_Offset(shape, &out, 1, 0);
        ASSERT_EQ(Tgf_Contour_Count(out), 1) << c.name;
        Box b = Tree_Box(out);
        EXPECT_NEAR(b.xmin, c.box.xmin, 1e-3) << c.name;
        EXPECT_NEAR(b.xmax, c.box.xmax, 1e-3) << c.name;
        EXPECT_NEAR(b.ymin, c.box.ymin, 1e-3) << c.name;
        EXPECT_NEAR(b.ymax, c.box.ymax, 1e-3) << c.name;
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free_Tree(&shape, 0);
    }
}

TEST_F(TgfOffset, GroupAndSingleContourForms) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("A"));
    g->root = Square(0, 0, 10);
    g->root->next = Square(20, 0, 10);
    TGF_Signet* grown = nullptr;
    // Grown by 6, the squares reach from -6 to 16 and from 14 to 36. They share a strip of 2 by
    // 22, so the union is 2 * 484 - 44 = 924, and the offset has to merge the contours, not just
    // move them.
    TGF_Signet_Offset(g, &grown, 6);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::string(grown->name.Text(), grown->name.Length()), "A");
    EXPECT_EQ(Tgf_Contour_Count(grown->root), 1);  // the two grown squares overlap
    EXPECT_NEAR(grown->EE.xmin, -6, 1e-4);
    EXPECT_NEAR(grown->EE.xmax, 36, 1e-4);
    EXPECT_NEAR(Tgf_Filled_Area(grown->root), 2 * 22 * 22 - 2 * 22, 1e-2);
    TGF_Contour* single = nullptr;
    // The root still has the second square on its next link, yet only the contour passed in is
    // grown: one result of 12 by 12.
    TGF_Contour_Offset(g, g->root, &single, 1);
    EXPECT_EQ(Tgf_Contour_Count(single), 1);
    EXPECT_NEAR(Tgf_Filled_Area(single), 144, 1e-3);
    TGF_Contour_Free_Tree(&single, 0);
    TGF_Signet* none = nullptr;
    // A null group is accepted and leaves the output pointer null.
    TGF_Signet_Offset(nullptr, &none, 1);
    EXPECT_EQ(none, nullptr);
    TGF_Signet_Release(&grown);
    TGF_Signet_Release(&g);
}

TEST_F(TgfOffset, ArcsChangeTheirRadius) {
    struct Case {
        double radius, x, moved_radius;
        uint8_t cusps;
    };
    // A concave arc of a clockwise contour (centre outside, positive radius) grown past
    // its radius turns inside out.
    const Case cases[] = {{2, 1, 1, 0}, {2, 3, -1, 1}, {-2, 1, -3, 0}, {-2, -3, 1, 1}};
    for (const Case& c : cases) {
        TGF_LCx e{};
        e.L_C = TGF_CIRCLE;
        e.a = 0;
        e.b = 0;
        e.radius = c.radius;
        e.sx = std::fabs(c.radius);
        e.sy = 0;
        e.ex = 0;
        e.ey = std::fabs(c.radius);
        e.Te = 90;
        TGF_LCx_Offset_Circle(&e, c.x);
        EXPECT_DOUBLE_EQ(e.radius, c.moved_radius);
        EXPECT_EQ(e.cusps, c.cusps);
        // The end points must move with the radius and stay on the new circle around the unchanged
        // centre; the sweep of 90 degrees is kept even when the radius changes its sign.
        EXPECT_NEAR(std::hypot(e.sx, e.sy), std::fabs(c.moved_radius), 1e-12);
        EXPECT_DOUBLE_EQ(e.Te, 90);
    }
}

TEST_F(TgfOffset, JoiningMovedElements) {
    // Tangent lines meeting ahead of both ends, and a pair whose tangents diverge.
    TGF_Contour* c = Ring({{0, 0}, {1, 0}, {2, 1}, {2, 2}}, false);
    auto e = Elements(c);
    double mx = 0, my = 0;
    bool exists = false;
    // The first line runs along y = 0 and the third along x = 2. Their tangents cross at (2, 0),
    // which lies beyond the end (1, 0) of the first and before the start (2, 1) of the third, so
    // both can be extended to it.
    EXPECT_TRUE(TGF_LCx_Tangents_Meet(e[0], e[2], &mx, &my, &exists));
    EXPECT_TRUE(exists);
    EXPECT_NEAR(mx, 2, 1e-12);
    EXPECT_NEAR(my, 0, 1e-12);
    // In the opposite order the same crossing lies behind the end (2, 2) of the upright line, so
    // extending it forwards never gets there.
    EXPECT_FALSE(TGF_LCx_Tangents_Meet(e[2], e[0], &mx, &my, &exists));
    // Two parallel lines that no longer meet get a bridge.
    TGF_LCx* a = e[0];
    TGF_LCx* far = e[2];
    // The line now runs parallel to the first, one unit above it, so there is no crossing to
    // extend to. The end points are set by hand, which is why TGF_LCx_Update has to follow.
    far->sx = 5, far->sy = 1, far->ex = 6, far->ey = 1;
    TGF_LCx_Update(far);
    // The diagonal element is taken out of the chain for a moment so that the two parallel lines
    // are direct neighbours. It is kept here because it still has to be freed with the contour.
    TGF_LCx* keep = a->next;
    a->next = far;
    far->previous = a;
    TGF_LCx_Join(a, far, 1);
    ASSERT_NE(a->next, far);
    EXPECT_EQ(a->next->L_C, TGF_LINE);
    EXPECT_DOUBLE_EQ(a->next->ex, 5);
    TGF_LCx* bridge = a->next;
    // The bridge from (1, 0) to (5, 1) was inserted by the join and is freed by hand. Relinking
    // the diagonal on both sides then restores the three elements, so that freeing the contour
    // reaches each of them once.
    VM_Free(sizeof(TGF_LCx), bridge, 0);
    a->next = keep;
    far->previous = keep;
    // The tolerance scales with the size of the coordinates: 0.0005 at 1000 is a share of 5e-7 and
    // counts as equal, while 0.01 at 1 is a share of 1e-2 and does not.
    EXPECT_TRUE(TGF_Points_Equal_Relative(1000, 0, 1000.0005, 0));
    EXPECT_FALSE(TGF_Points_Equal_Relative(1, 0, 1.01, 0));
    TGF_Contour_Free(&c, 0);
}

class TgfStroke : public Tgf_Balance_Test {};

TEST_F(TgfStroke, CapsOfAStraightLine) {
    struct Case {
        int32_t cap;
        double area;
        Box box;
        int arcs;
    };
    // The width argument is the distance to each side, so 1 gives a band 2 wide: 10 * 2 = 20 with
    // cap 0. Cap 2 lengthens the band by 1 at both ends, 12 * 2 = 24, and cap 1 adds two half
    // discs of radius 1, together pi.
    const Case cases[] = {
        {0, 20, {0, 10, -1, 1}, 0},
        {2, 24, {-1, 11, -1, 1}, 0},
        {1, 20 + kPi, {-1, 11, -1, 1}, 4},  // two half discs of two arcs each
    };
    for (const Case& c : cases) {
        TGF_Contour* line = Tgf_Node_Contour({{0, 0}, {10, 0}}, false);
        TGF_Contour* out = TGF_Contour_Stroke_Outline(line, 1, c.cap, 0, 10, 0);
        ASSERT_EQ(Tgf_Contour_Count(out), 1) << c.cap;
        EXPECT_NEAR(Tgf_Filled_Area(out), c.area, 1e-3) << c.cap;
        Box b = Tree_Box(out);
        EXPECT_NEAR(b.xmin, c.box.xmin, 1e-4) << c.cap;
        EXPECT_NEAR(b.xmax, c.box.xmax, 1e-4) << c.cap;
        EXPECT_NEAR(b.ymin, c.box.ymin, 1e-4) << c.cap;
        EXPECT_NEAR(b.ymax, c.box.ymax, 1e-4) << c.cap;
        int arcs = 0;
        // The start node has type 0, and every arc is counted at the node where it ends.
        for (TGF_LC_Node* n = static_cast<TGF_LC_Node*>(out->elements); n != nullptr; n = n->next) {
            arcs += n->type == 1;
        }
        EXPECT_EQ(arcs, c.arcs) << c.cap;
        EXPECT_EQ(out->colour_index, line->colour_index);
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free(&line, 0);
    }
}

TEST_F(TgfStroke, AClosedSquareGivesItsOuterAndInnerContour) {
    for (bool reversed : {false, true}) {
        TGF_Contour* square = reversed ? Tgf_Node_Contour({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}})
                                       : Square(0, 0, 10);
        // The sides move by 1 both ways, giving 12 by 12 = 144 outside and 8 by 8 = 64 inside. The
        // direction of the input must not show in the result: the outer contour comes out
        // clockwise and the inner one counter-clockwise for both.
        TGF_Contour* out = TGF_Contour_Stroke_Outline(square, 1, 0, 0, 10, 0);
        ASSERT_EQ(Tgf_Contour_Count(out), 2) << reversed;
        ASSERT_NE(out->first_inner, nullptr) << reversed;
        EXPECT_NEAR(std::fabs(Tgf_Contour_Area(out)), 144, 1e-3) << reversed;
        EXPECT_NEAR(std::fabs(Tgf_Contour_Area(out->first_inner)), 64, 1e-3) << reversed;
        EXPECT_EQ(TGF_Contour_Orientation(out), TGF_CW_ORIENTED) << reversed;
        EXPECT_EQ(TGF_Contour_Orientation(out->first_inner), TGF_CCW_ORIENTED) << reversed;
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free(&square, 0);
    }
}

TEST_F(TgfStroke, JoinsOfARightAngle) {
    // Two legs of 10 turning left at (10, 0), w = 1: the outer corner lies at (11, -1).
    const double bevel = 2 * 20 - 1 + 0.5;  // two 10 by 2 legs, less their overlap, plus the bevel
    struct Case {
        const char* name;
        int32_t join;
        float limit;
        double area;
    };
    // At a right angle the mitre is sqrt(2) = 1.4142 times the stroke width long. The limits 1.415
    // and 1.4 lie just on either side of that, so the first keeps the corner and the second falls
    // back to the bevel.
    const Case cases[] = {
        {"mitred at 1.415", 0, 1.415f, bevel + 0.5},
        {"bevelled at 1.4", 0, 1.4f, bevel},
        {"bevel", 2, 10, bevel},
        {"round", 1, 10, bevel + kPi / 4 - 0.5},
    };
    for (const Case& c : cases) {
        TGF_Contour* path = Tgf_Node_Contour({{0, 0}, {10, 0}, {10, 10}}, false);
        TGF_Contour* out = TGF_Contour_Stroke_Outline(path, 1, 0, c.join, c.limit, 0);
        EXPECT_EQ(Tgf_Contour_Count(out), 1) << c.name;
        EXPECT_NEAR(Tgf_Filled_Area(out), c.area, 1e-3) << c.name;
        TGF_Contour_Free_Tree(&out, 0);
        TGF_Contour_Free(&path, 0);
    }
}

TEST_F(TgfStroke, APathThatDoublesBack) {
    TGF_Contour* path = Tgf_Node_Contour({{0, 0}, {10, 0}, {5, 0}}, false);
    TGF_Contour* out = TGF_Contour_Stroke_Outline(path, 1, 0, 0, 10, 0);
    // At least one contour has to exist before the area and the box are read from it; a larger
    // count is accepted.
    ASSERT_GE(Tgf_Contour_Count(out), 1);
    // The outline is that of the longer leg, 10 by 2 (within the nudge); the doubled leg
    // may stay inside it as a second loop.
    EXPECT_NEAR(std::fabs(Tgf_Contour_Area(out)), 20, 0.1);
    Box b = Tree_Box(out);
    EXPECT_NEAR(b.xmin, 0, 0.01);
    EXPECT_NEAR(b.xmax, 10, 0.01);
    EXPECT_NEAR(b.ymin, -1, 0.01);
    EXPECT_NEAR(b.ymax, 1, 0.01);
    TGF_Contour_Free_Tree(&out, 0);
    TGF_Contour_Free(&path, 0);
    // A null contour gives a null outline.
    EXPECT_EQ(TGF_Contour_Stroke_Outline(nullptr, 1, 0, 0, 10, 0), nullptr);
}

class TgfRoundCorners : public Tgf_Balance_Test {};

TEST_F(TgfRoundCorners, ASquareGetsFourFilletsOfSixPieces) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("R"));
    TGF_Contour* square = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true);
    // At a right angle a fillet of radius 2 starts 2 away from the corner, so each side keeps 10 -
    // 2 * 2 = 6. Each quarter turn is split into six arcs of 15 degrees: 4 lines and 24 arcs, 28
    // elements in all.
    TGF_Contour* round = TGF_Contour_Round_Corners(g, square, 2, 2);
    ASSERT_NE(round, nullptr);
    int lines = 0, arcs = 0;
    for (TGF_LCx* e : Elements(round)) {
        if (e->L_C == TGF_LINE) {
            ++lines;
            EXPECT_NEAR(std::hypot(e->a, e->b), 6, 1e-9);
        } else {
            ++arcs;
            EXPECT_NEAR(e->Te, 15, 1e-6);
            EXPECT_NEAR(std::fabs(e->radius), 2, 1e-12);
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(arcs, 24);
    EXPECT_EQ(round->count, 28);
    // A square corner of 2 by 2 is replaced by a quarter disc, so each one loses 4 - pi and the
    // four together (4 - pi) * 4, about 3.43.
    EXPECT_NEAR(Tgf_Ring_Area(round), 100 - (4 - kPi) * 4, 1e-9);
    TGF_Contour_Free(&round, 0);
    TGF_Contour_Free(&square, 0);
    TGF_Signet_Release(&g);
}

TEST_F(TgfRoundCorners, WhichJunctionsAreCorners) {
    struct Case {
        const char* name;
        double turn_degrees;
        double a, b;
        int arcs;
    };
    // The smallest turn that counts as a corner lies between 1.9 and 2.1 degrees. The radius is
    // picked by the direction of the turn: a is used for right turns and b for left ones, and a
    // radius of 0 leaves such corners sharp. The number of pieces grows with the turn, from 1 at
    // 2.1 degrees to 6 at 90.
    const Case cases[] = {
        {"a turn of 1.9 degrees", 1.9, 2, 2, 0},
        {"a turn of 2.1 degrees", 2.1, 2, 2, 1},
        {"a left turn, left radius 0", 90, 2, 0, 0},
        {"a left turn, right radius 0", 90, 0, 2, 6},
        {"a right turn, right radius 0", -90, 0, 2, 0},
    };
    for (const Case& c : cases) {
        const double t = c.turn_degrees * kPi / 180;
        // The second line leaves (10, 0) at the angle t and is 10 long, so a positive angle turns
        // left and a negative one right.
        TGF_Contour* chain = Ring({{0, 0}, {10, 0}, {float(10 + 10 * std::cos(t)), float(10 * std::sin(t))}}, false);
        TGF_Contour* round = TGF_Contour_Round_Corners(nullptr, chain, c.a, c.b);
        ASSERT_NE(round, nullptr) << c.name;
        int arcs = 0;
        for (TGF_LCx* e : Elements(round)) arcs += e->L_C == TGF_CIRCLE;
        EXPECT_EQ(arcs, c.arcs) << c.name;
        TGF_Contour_Free(&round, 0);
        TGF_Contour_Free(&chain, 0);
    }
}

TEST_F(TgfRoundCorners, AShortNeighbourIsRoundedAcross) {
    // The corner at (10, 0) turns into a line of 0.5 that the next line continues.
    TGF_Contour* chain = Ring({{0, 0}, {10, 0}, {10, 0.5f}, {10, 10}}, false);
    // The fillet needs 2 units on both sides of the corner, but the neighbour has only 0.5. As the
    // next line runs on in the same direction, the fillet ends on that one at (10, 2), and the
    // short line disappears from the result.
    TGF_Contour* round = TGF_Contour_Round_Corners(nullptr, chain, 2, 2);
    ASSERT_NE(round, nullptr);
    auto e = Elements(round);
    ASSERT_EQ(e.size(), 8u);  // the first line, six pieces, the long line
    EXPECT_NEAR(e.front()->ex, 8, 1e-9);
    EXPECT_NEAR(e.back()->sy, 2, 1e-9);
    EXPECT_NEAR(e.back()->ey, 10, 1e-9);
    for (size_t i = 1; i + 1 < e.size(); ++i) EXPECT_EQ(e[i]->L_C, TGF_CIRCLE);
    TGF_Contour_Free(&round, 0);
    TGF_Contour_Free(&chain, 0);
}

TEST_F(TgfRoundCorners, SingleCorners) {
    TGF_Contour* square = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true);
    TGF_LCx* A = nullptr;
    TGF_LCx* B = nullptr;
    struct Case {
        double x, y;
        bool found;
    };
    // The start point of the ring is a corner like the others.
    for (const Case& c : {Case{10, 0.05, true}, Case{0, 0, true}, Case{5, 0, false}}) {
        EXPECT_EQ(TGF_LCx_Find_Corner(square, c.x, c.y, &A, &B), c.found) << c.x << " " << c.y;
    }
    // The loop ended with a failed search, so A and B have to be set again: A is the side that
    // ends at (10, 0) and B the one that starts there.
    ASSERT_TRUE(TGF_LCx_Find_Corner(square, 10, 0, &A, &B));
    double cx, cy, px, py, qx, qy;
    // The centre lies 2 inside both sides, at (8, 2). The fillet leaves A at (8, 0), the point p,
    // and reaches B at (10, 2), the point q. An element paired with itself and a radius of 0 are
    // both refused.
    ASSERT_TRUE(TGF_Corner_Fillet(square, A, B, 2, &cx, &cy, &px, &py, &qx, &qy));
    EXPECT_NEAR(cx, 8, 1e-9);
    EXPECT_NEAR(cy, 2, 1e-9);
    EXPECT_NEAR(px, 8, 1e-9);
    EXPECT_NEAR(qy, 2, 1e-9);
    EXPECT_FALSE(TGF_Corner_Fillet(square, A, A, 2, &cx, &cy, &px, &py, &qx, &qy));
    EXPECT_FALSE(TGF_Corner_Fillet(square, A, B, 0, &cx, &cy, &px, &py, &qx, &qy));
    // Only the marked corner of a copy is rounded.
    TGF_Contour* copy = TGF_Contour_Copy_LCx(square, 0);
    // A corner is marked on the element that starts at it. One rounded corner takes 4 - pi off the
    // area of 100.
    B->corner_selected = 1;
    TGF_Contour_Round_Marked_Corners(nullptr, copy, square, 2, 2);
    int arcs = 0;
    for (TGF_LCx* e : Elements(copy)) arcs += e->L_C == TGF_CIRCLE;
    EXPECT_EQ(arcs, 6);
    EXPECT_NEAR(Tgf_Ring_Area(copy), 100 - (4 - kPi), 1e-9);
    TGF_Contour_Free(&copy, 0);
    TGF_Contour_Free(&square, 0);
}

TEST_F(TgfRoundCorners, FilletGeometry) {
    double ax, ay, bx, by;
    // With equal radii the crossings lie halfway between the centres, at x = 4, and sqrt(25 - 16)
    // = 3 to either side. The signs are compared only with each other, so the order of the two
    // points is left open. Circles too far apart and concentric ones have no crossing.
    ASSERT_TRUE(TGF_Circle_Intersections(0, 0, 5, 8, 0, 5, &ax, &ay, &bx, &by));
    EXPECT_NEAR(ax, 4, 1e-12);
    EXPECT_NEAR(std::fabs(ay), 3, 1e-12);
    EXPECT_NEAR(ay, -by, 1e-12);
    ASSERT_TRUE(TGF_Circle_Intersections(0, 0, 5, 0, 8, 5, &ax, &ay, &bx, &by));
    EXPECT_NEAR(ay, 4, 1e-12);
    EXPECT_FALSE(TGF_Circle_Intersections(0, 0, 1, 8, 0, 1, &ax, &ay, &bx, &by));
    EXPECT_FALSE(TGF_Circle_Intersections(0, 0, 1, 0, 0, 2, &ax, &ay, &bx, &by));
    // A line into a counter-clockwise quarter arc about (5, 0): a left turn of 90 degrees.
    TGF_Contour* shape = Ring({{0, 0}, {10, 0}}, false);
    TGF_LCx* line = Elements(shape)[0];
    TGF_LCx arc{};
    arc.L_C = TGF_CIRCLE;
    arc.sx = 10, arc.sy = 0, arc.ex = 5, arc.ey = 5, arc.radius = 5;
    TGF_LCx_Update(&arc);
    double tL, tK, cx, cy;
    // The fillet circle of radius 1 touches the line from above, so its centre has y = 1, and it
    // lies inside the arc's circle, 5 - 1 = 4 from (5, 0). Hence x = 5 + sqrt(16 - 1), about 8.87.
    // Both results are shares of the element: tL is 8.87 / 10, and tK is the angle of the touching
    // point, 14.48 degrees, over the sweep of 90, about 0.16.
    ASSERT_TRUE(TGF_Fillet_Line_Circle(line, &arc, -1, true, &tL, &tK, &cx, &cy));
    EXPECT_NEAR(cx, 5 + std::sqrt(15.0), 1e-9);
    EXPECT_NEAR(cy, 1, 1e-9);
    EXPECT_NEAR(tL, cx / 10, 1e-9);
    EXPECT_NEAR(tK, std::atan2(1.25, 1.25 * std::sqrt(15.0)) * 180 / kPi / 90, 1e-6);
    // The centre would have to lie inside the arc's circle on its other side.
    EXPECT_FALSE(TGF_Fillet_Line_Circle(line, &arc, -6, true, &tL, &tK, &cx, &cy));
    TGF_Contour_Free(&shape, 0);
}

}  // namespace
