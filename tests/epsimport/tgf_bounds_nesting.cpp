// Boxes of contours and groups, and nesting by containment.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_inside.h"
#include "tgf_records.h"
#include "tgf_test_util.h"

namespace {

class TgfBounds : public Tgf_Balance_Test {};

TEST_F(TgfBounds, ArcBoxesByQuadrants) {
    struct { double sx, sy, ex, ey, r; TGF_Box_Double want; } rows[] = {
        {1, 0, 0, 1, 1, {0, 1, 0, 1}},          // quarter: quadrant 4 to 2
        {1, 0, 0, 1, -1, {-1, 1, -1, 1}},       // clockwise: three quarters
        {2, 1, 1, 2, 3, {1, 2, 1, 2}},          // short arc in quadrant 1
        {-1, 2, 1, 2, 3, {-3, 3, -3, 2}},       // 2 to 1: left, bottom, right
        {1, -2, -1, -2, 3, {-3, 3, -2, 3}},     // 4 to 3: right, top, left
        {0.5, 0.5, 0.5, 0.5, 1, {0.5, 0.5, 0.5, 0.5}},  // a full circle: the point
    };
    for (auto& r : rows) {
        TGF_Box_Double b{};
        TGF_Arc_Ordered(&b, r.sx, r.sy, r.ex, r.ey, 0, 0, r.r);
        EXPECT_DOUBLE_EQ(b.xmin, r.want.xmin);
        EXPECT_DOUBLE_EQ(b.xmax, r.want.xmax);
        EXPECT_DOUBLE_EQ(b.ymin, r.want.ymin);
        EXPECT_DOUBLE_EQ(b.ymax, r.want.ymax);
    }
    EXPECT_EQ(TGF_Quadrant_Double(0, 1, 0, 0), 2);
    EXPECT_EQ(TGF_Quadrant_Double(1, 0, 0, 0), 4);
}

TEST_F(TgfBounds, ContourBoxesOfEveryKind) {
    // Kind 1 with an arc bulging above the chord: the top of the circle is in the box.
    TGF_Contour* arc = nullptr;
    TGF_Contour_Create(&arc, TGF_KIND_NODES, 0);
    TGF_Contour_Append_Node(arc, 0, 0, 1, 0, 0);
    TGF_Contour_Append_Node(arc, 0, 1, -1, 0, 1);  // half circle counter-clockwise over the top
    TGF_Contour_Append_Node(arc, 0, 7, 5, 5, 0);   // another type: skipped
    TGF_Contour_Compute_Bounds(arc);
    EXPECT_FLOAT_EQ(arc->bounds.xmin, -1);
    EXPECT_FLOAT_EQ(arc->bounds.xmax, 1);
    EXPECT_FLOAT_EQ(arc->bounds.ymin, 0);
    EXPECT_FLOAT_EQ(arc->bounds.ymax, 1);
    TGF_Contour_Free(&arc, 0);

    // Kind 5: each element gets its own box.
    TGF_Contour* ring = nullptr;
    TGF_Contour_Create(&ring, TGF_KIND_LCX, 0);
    TGF_LCx* line = TGF_LCx_Create(0);
    *line = {nullptr, nullptr, -1, 0, 0, 0, 0, 0, 0, 1.0, -1, 0, 1, 0, TGF_LINE, 2, 0, 0};
    TGF_LCx* half = TGF_LCx_Create(0);
    *half = {nullptr, nullptr, -1, 0, 0, 0, 0, 0, 0, 180, 1, 0, -1, 0, TGF_CIRCLE, 0, 0, 1};
    TGF_Contour_Append_LCx(ring, line);
    TGF_Contour_Append_LCx(ring, half);
    TGF_Contour_Compute_Bounds(ring);
    EXPECT_DOUBLE_EQ(line->xmin, -1);
    EXPECT_DOUBLE_EQ(line->xmax, 1);
    EXPECT_DOUBLE_EQ(half->ymax, 1);
    EXPECT_FLOAT_EQ(ring->bounds.ymax, 1);
    EXPECT_FLOAT_EQ(ring->bounds.ymin, 0);
    TGF_Contour_Free(&ring, 0);

    // Kind 3: a line segment X = t, Y = 2t over [0, 1].
    TGF_Contour* poly = nullptr;
    TGF_Contour_Create(&poly, TGF_KIND_POLY, 0);
    TGF_Poly_Segment* s = nullptr;
    TGF_Poly_Segment_Create(0, &s, 1, 1, -1, -1);
    s->X[1] = 1;
    s->Y[1] = 2;
    poly->elements = s;
    TGF_Contour_Compute_Bounds(poly);
    EXPECT_FLOAT_EQ(poly->bounds.xmax, 1);
    EXPECT_FLOAT_EQ(poly->bounds.ymax, 2);
    TGF_Contour_Free(&poly, 0);

    // Kind 4: a clamped quadratic from (0, 0) over (1, 2) to (2, 0).
    TGF_Contour* spline = nullptr;
    TGF_Contour_Create(&spline, TGF_KIND_BSPLINE, 0);
    TGF_Contour_Create_BSpline_Segment(0, spline, 3, 3);
    auto* b = static_cast<TGF_BSpline_Segment*>(spline->elements);
    const float knots[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) b->knots[i] = knots[i];
    b->x[1] = 1;
    b->x[2] = 2;
    b->y[1] = 2;
    b->Ta = 0;
    b->Te = 1;
    float* weights = b->w;
    b->w = nullptr;  // no weights
    TGF_Contour_Compute_Bounds(spline);
    EXPECT_FLOAT_EQ(spline->bounds.xmin, 0);
    EXPECT_FLOAT_EQ(spline->bounds.xmax, 2);
    EXPECT_NEAR(spline->bounds.ymax, 1.0, 0.01);  // the curve's top (half the control height)
    int32_t total, corners, curves, tangents;
    TGF_Contour_Point_Counts(spline, &total, &corners, &curves, &tangents);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(corners, 1);
    b->w = weights;
    TGF_Contour_Free(&spline, 0);
}

TEST_F(TgfBounds, EmptyBoxRules) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("g"));
    TGF_Signet_Update_Bounds(g);
    EXPECT_EQ(g->EE.xmin, 0);
    EXPECT_EQ(g->EE.xmax, 0);
    EXPECT_EQ(g->EE.ymin, 0);
    EXPECT_EQ(g->EE.ymax, 0);
    TGF_Box box{};
    TGF_Signet_List_Bounds(nullptr, &box);
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.ymax, 0);
    g->root = Tgf_Square(1, 2, 3);
    TGF_Signet_Update_Bounds(g);
    TGF_Colour_Group_Node node{g, nullptr};
    TGF_Signet_List_Bounds(&node, &box);
    EXPECT_EQ(box.xmin, 1);
    EXPECT_EQ(box.xmax, 4);
    EXPECT_EQ(box.ymin, 2);
    EXPECT_EQ(box.ymax, 5);
    TGF_Font_Table* table = nullptr;
    TGF_Font_Table_Create(&table);
    TGF_Font_Table_Bounds(table);
    EXPECT_EQ(table->bounds.xmin, 0);
    EXPECT_EQ(table->bounds.xmax, 0);
    table->groups[0] = g;
    TGF_Font_Table_Bounds(table);
    EXPECT_EQ(table->bounds.xmax, 4);
    table->groups[0] = nullptr;
    TGF_Font_Table_Free(&table);
    TGF_Signet_Release(&g);
}

// The tree as text: each level in brackets, contours by their box's xmin.
std::string tree_text(const TGF_Contour* c) {
    std::string s;
    for (; c != nullptr; c = c->next) {
        s += std::to_string(static_cast<int>(c->bounds.xmin));
        if (c->first_inner) s += "[" + tree_text(c->first_inner) + "]";
        if (c->next) s += " ";
    }
    return s;
}

TEST_F(TgfBounds, NestingOrderAndOpenContours) {
    // Squares inserted in either order give the same tree.
    TGF_Contour* big = Tgf_Square(0, 0, 10);
    TGF_Contour* small = Tgf_Square(2, 2, 2);
    TGF_Contour* level = TGF_Contour_Insert(nullptr, small);
    level = TGF_Contour_Insert(level, big);
    EXPECT_EQ(tree_text(level), "0[2]");
    TGF_Contour_Free_Tree(&level, 0);
    level = TGF_Contour_Insert(nullptr, Tgf_Square(0, 0, 10));
    level = TGF_Contour_Insert(level, Tgf_Square(2, 2, 2));
    EXPECT_EQ(tree_text(level), "0[2]");
    TGF_Contour_Free_Tree(&level, 0);

    // An open contour contains nothing.
    TGF_Contour* open = Tgf_Point_Contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, false);
    TGF_Contour* inside = Tgf_Square(2, 2, 2);
    EXPECT_FALSE(TGF_Contour_Contains(open, inside));
    level = TGF_Contour_Insert(open, inside);
    EXPECT_EQ(tree_text(level), "0 2");
    TGF_Contour_Free_Tree(&level, 0);

    // Disjoint contours stay siblings in insertion order; a container takes them inside
    // and moves to the end of the level.
    level = nullptr;
    for (float x : {30.f, 10.f, 50.f}) level = TGF_Contour_Insert(level, Tgf_Square(x, 0, 5));
    EXPECT_EQ(tree_text(level), "30 10 50");
    level = TGF_Contour_Insert(level, Tgf_Square(70, -1, 3));
    level = TGF_Contour_Insert(level, Tgf_Square(25, -5, 40));  // holds 30 and 50
    EXPECT_EQ(tree_text(level), "10 70 25[50 30]");
    level = TGF_Contour_Insert(level, Tgf_Square(31, 1, 1));  // into 30
    EXPECT_EQ(tree_text(level), "10 70 25[50 30[31]]");
    // Renesting the tree keeps its containment.
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("g"));
    g->root = level;
    TGF_Signet_Renest(g);
    std::string renested = tree_text(g->root);
    EXPECT_TRUE(renested.find("25[50 30[31]]") != std::string::npos ||
                renested.find("25[30[31] 50]") != std::string::npos) << renested;
    EXPECT_NE(renested.find("10"), std::string::npos);
    int32_t n, inner, outer, points, corners, curves, tangents;
    TGF_Signet_Statistics(g, &n, &inner, &outer, &points, &corners, &curves, &tangents);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(outer, 4);  // 10, 70, 25 and 31
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(points, 30);
    EXPECT_EQ(corners, 30);
    const TGF_Contour* c31 = nullptr;
    for (const TGF_Contour* c = g->root; c; c = c->next) {
        if (c->bounds.xmin != 25) continue;
        for (const TGF_Contour* d = c->first_inner; d; d = d->next) {
            if (d->first_inner) c31 = d->first_inner;
        }
    }
    ASSERT_NE(c31, nullptr);
    EXPECT_EQ(TGF_Signet_Contour_Parity(g, g->root), 1);
    EXPECT_EQ(TGF_Signet_Contour_Parity(g, c31), 1);
    TGF_Signet_Release(&g);
}

TEST_F(TgfBounds, TwentyThousandDotsOfOneColour) {
    // One level of tens of thousands of siblings: the walk along a level is iterative.
    TGF_Contour* level = nullptr;
    for (int i = 0; i < 20000; ++i) {
        level = TGF_Contour_Insert(level, Tgf_Square(static_cast<float>((i % 200) * 3),
                                                     static_cast<float>((i / 200) * 3), 1));
    }
    int count = 0;
    for (TGF_Contour* c = level; c != nullptr; c = c->next) {
        EXPECT_EQ(c->first_inner, nullptr);
        ++count;
    }
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(level->bounds.xmin, 0);  // insertion order kept
    TGF_Contour_Free_Tree(&level, 0);
}

}  // namespace

namespace {

// The tree as text: each contour's box and depth, depth first.
std::string Tree_Text(const TGF_Contour* c, int depth = 0) {
    std::string out;
    for (; c != nullptr; c = c->next) {
        char line[160];
        std::snprintf(line, sizeof line, "%d:%g,%g,%g,%g;", depth, c->bounds.xmin, c->bounds.xmax,
                      c->bounds.ymin, c->bounds.ymax);
        out += line;
        out += Tree_Text(c->first_inner, depth + 1);
    }
    return out;
}

bool Same_Box(const TGF_Box& a, const TGF_Box& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(TgfBounds, FilingGivesTheTreeAndBoxOfInsertionWithARecomputedBox) {
    // Each drawing is filed into one group contour by contour and inserted into another with
    // the box computed again over the whole tree: after every contour both agree.
    const float inf = std::numeric_limits<float>::infinity();
    struct Drawing {
        const char* name;
        std::vector<std::vector<std::pair<float, float>>> contours;  // squares as (x, y), (s, 0)
    };
    std::vector<Drawing> drawings;
    Drawing grid{"disjoint squares, many of a level", {}};
    for (int i = 0; i < 300; ++i) grid.contours.push_back({{float(i % 20) * 3, float(i / 20) * 3}, {1, 0}});
    drawings.push_back(grid);
    Drawing nested{"squares in squares, a container after its contents", {}};
    for (int i = 0; i < 120; ++i) {
        const float x = float(i % 10) * 40, y = float(i / 10) * 40;
        nested.contours.push_back({{x + 10, y + 10}, {5, 0}});
        nested.contours.push_back({{x + 12, y + 12}, {1, 0}});
        if (i % 3 == 0) nested.contours.push_back({{x, y}, {30, 0}});
    }
    nested.contours.push_back({{-10, -10}, {1000, 0}});  // takes the whole first level inside
    drawings.push_back(nested);
    Drawing overlapping{"overlapping squares", {}};
    for (int i = 0; i < 200; ++i) overlapping.contours.push_back({{float(i % 13) * 2.5f, float(i % 17) * 1.5f}, {4, 0}});
    drawings.push_back(overlapping);
    Drawing signed_zero{"zero and infinite coordinates", {{{-0.0f, 0}, {1, 0}}, {{inf, 2}, {1, 0}}, {{0, -0.0f}, {1, 0}}}};
    drawings.push_back(signed_zero);

    for (const Drawing& d : drawings) {
        TGF_Signet* filed = nullptr;
        TGF_Signet* inserted = nullptr;
        TGF_Signet_Create(&filed, LIB_String("filed"));
        TGF_Signet_Create(&inserted, LIB_String("inserted"));
        size_t n = 0;
        for (const auto& c : d.contours) {
            const float x = c[0].first, y = c[0].second, s = c[1].first;
            TGF_Signet_File_Contour(filed, Tgf_Square(x, y, s));
            inserted->root = TGF_Contour_Insert(inserted->root, Tgf_Square(x, y, s));
            TGF_Signet_Compute_Bounds(inserted, inserted->root);
            ++n;
            if (n % 7 == 0) {
                // A contour freed elsewhere, and a box changed from outside: the filing starts
                // again from the tree.
                TGF_Contour* other = Tgf_Square(0, 0, 1);
                TGF_Contour_Free(&other, 0);
            }
            if (n % 11 == 0) filed->EE.xmax += 1;
        }
        EXPECT_EQ(Tree_Text(filed->root), Tree_Text(inserted->root)) << d.name;
        const TGF_Box& a = filed->EE;
        const TGF_Box& b = inserted->EE;
        EXPECT_TRUE(a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax)
            << d.name << ": " << a.xmin << " " << a.xmax << " " << a.ymin << " " << a.ymax;
        if (std::string(d.name) != "zero and infinite coordinates") EXPECT_TRUE(Same_Box(a, b)) << d.name;
        TGF_Signet_Release(&filed);
        TGF_Signet_Release(&inserted);
    }
}

TEST_F(TgfBounds, FilingScatteredOverlappingContoursGivesTheTreeOfPlainInsertion) {
    // Squares of many sizes at scattered places, filed into one group: large ones take
    // smaller ones filed before them inside, also the first of a level, and empty it. The
    // levels the filing keeps indexed give the tree that plain insertion gives.
    TGF_Signet* filed = nullptr;
    TGF_Contour* inserted = nullptr;
    TGF_Signet_Create(&filed, LIB_String("filed"));
    uint32_t seed = 137;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 800; ++i) {
        const float s = i % 50 == 49 ? 20 + 40 * next() : 0.5f + 3 * next();
        const float x = 150 * next(), y = 150 * next();
        TGF_Signet_File_Contour(filed, Tgf_Square(x, y, s));
        inserted = TGF_Contour_Insert(inserted, Tgf_Square(x, y, s));
    }
    // One square over everything, then one beside it.
    TGF_Signet_File_Contour(filed, Tgf_Square(-10, -10, 300));
    inserted = TGF_Contour_Insert(inserted, Tgf_Square(-10, -10, 300));
    TGF_Signet_File_Contour(filed, Tgf_Square(400, 0, 5));
    inserted = TGF_Contour_Insert(inserted, Tgf_Square(400, 0, 5));
    EXPECT_EQ(Tree_Text(filed->root), Tree_Text(inserted));
    EXPECT_EQ(filed->root->next->next, nullptr);
    TGF_Signet_Release(&filed);
    TGF_Contour_Free_Tree(&inserted, 0);
}

TEST_F(TgfBounds, FilingAGroupWithoutContoursOrANullContour) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("g"));
    TGF_Signet_File_Contour(g, nullptr);
    EXPECT_EQ(g->root, nullptr);
    TGF_Signet_File_Contour(nullptr, nullptr);
    // A contour with no points keeps the empty box; its corners still reach the group's box
    // (as the box over the tree takes them), and a square after it changes nothing.
    TGF_Contour* empty = nullptr;
    TGF_Contour_Create(&empty, TGF_KIND_POINTS, 0);
    TGF_Contour_Compute_Bounds(empty);
    for (TGF_Contour* c : {empty, Tgf_Square(2, 3, 1)}) {
        TGF_Signet_File_Contour(g, c);
        const TGF_Box filed = g->EE;
        TGF_Signet_Compute_Bounds(g, g->root);
        EXPECT_TRUE(Same_Box(filed, g->EE));
        EXPECT_EQ(g->EE.xmin, -1e35f);
        EXPECT_EQ(g->EE.xmax, 1e35f);
    }
    TGF_Signet_Release(&g);
    // A group made again where the last one was starts afresh.
    TGF_Signet_Create(&g, LIB_String("again"));
    TGF_Signet_File_Contour(g, Tgf_Square(-5, -5, 1));
    EXPECT_EQ(g->EE.xmax, -4);
    TGF_Signet_Release(&g);
}

TEST_F(TgfBounds, ColourGroupsByKey) {
    TGF_Colour_Group_Node* list = nullptr;
    TGF_Colour_Group_Node** end = nullptr;
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 5, &end), nullptr);
    EXPECT_EQ(end, &list);
    auto append = [&](int32_t key) {
        TGF_Colour_Group_Node** link = nullptr;
        TGF_Colour_Group_Of(&list, key, &link);
        auto* node = static_cast<TGF_Colour_Group_Node*>(VM_Alloc(sizeof(TGF_Colour_Group_Node), 0));
        TGF_Signet_Create(&node->group, LIB_String("Color"));
        node->group->colour_key = key;
        *link = node;
        return node->group;
    };
    // Nodes appended after the first look-up are found; of two with one key, the first.
    TGF_Signet* red = append(0xFF);
    std::vector<TGF_Signet*> many;
    for (int32_t k = 0; k < 1000; ++k) many.push_back(append(0x10000 + k));
    TGF_Signet* second_red = append(0xFF);
    EXPECT_NE(second_red, red);
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0xFF), red);
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0x10000 + 999), many.back());
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0x10000 + 500), many[500]);
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 7), nullptr);
    // A node's group taken away (released by its holder): the look-up walks the list again.
    TGF_Signet_Release(&list->group);
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0xFF), second_red);
    // A node put at the front by other means.
    auto* front = static_cast<TGF_Colour_Group_Node*>(VM_Alloc(sizeof(TGF_Colour_Group_Node), 0));
    TGF_Signet_Create(&front->group, LIB_String("Color"));
    front->group->colour_key = 0xFF;
    front->next = list;
    list = front;
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0xFF), front->group);
    // A freed list is found empty, and a list made again is indexed afresh.
    TGF_Signet_Ref_List_Free(&list, 0);
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0xFF), nullptr);
    TGF_Signet* blue = append(0xFF0000);
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0xFF0000), blue);
    EXPECT_EQ(TGF_Colour_Group_Of(&list, 0xFF), nullptr);
    TGF_Signet_Ref_List_Free(&list, 0);
}
