// Header copies, contour and group copies, joining and closing, and tree edits.
#include <gtest/gtest.h>

#include "tgf_copies.h"
#include "tgf_geometry_util.h"
#include "tgf_rings.h"
#include "tgf_tree_edits.h"

namespace {

class TgfCopies : public Tgf_Balance_Test {
protected:
    void TearDown() override {
        // The tolerance is global state, and the test that calls TGF_Set_Close_Tolerance leaves it
        // at 0.5. Without this reset, tests that run later in the same process would start with
        // that value instead of 1e-6.
        TGF_State.Closing_Tolerance = 1e-6;
        Tgf_Balance_Test::TearDown();
    }
};

TGF_Contour* line(Tgf_Points p) { return Tgf_Node_Contour(p, false); }

// Follows the node list and keeps only x and y, so two contours that differ in other node fields
// compare equal. The cast is unchecked: c must be of kind TGF_KIND_NODES.
Tgf_Points nodes_of(const TGF_Contour* c) {
    Tgf_Points p;
    for (auto* n = static_cast<const TGF_LC_Node*>(c->elements); n; n = n->next) p.push_back({n->x, n->y});
    return p;
}

TEST_F(TgfCopies, HeaderAndAttributeCopiesLeaveTheRestAlone) {
    TGF_Contour* s = Tgf_Square(0, 0, 5);
    s->colour_index = 7;
    s->paint_number = 1;
    s->orientation = 2;
    s->reserved = 9;
    TGF_Contour* t = Tgf_Node_Contour({{1, 1}, {2, 2}});
    TGF_Contour_Copy_Header(s, t);
    EXPECT_EQ(t->colour_index, 7);
    EXPECT_EQ(t->paint_number, 1);
    EXPECT_EQ(t->orientation, 2);
    EXPECT_EQ(t->reserved, 9);
    EXPECT_EQ(t->closed, 1);
    // The box is copied, not computed again: the nodes of t reach only x = 2, yet xmax becomes 5.
    EXPECT_FLOAT_EQ(t->bounds.xmax, 5);
    // Kind and count describe the element list, which t keeps, so they must not follow the header.
    EXPECT_EQ(t->kind, TGF_KIND_NODES);
    EXPECT_EQ(t->count, 2);
    TGF_Signet* a = Tgf_Group({}, "A");
    TGF_Signet* b = Tgf_Group({t}, "B");
    a->colour_key = 255;
    a->LSB = 3;
    a->reserved[1] = 4;
    a->copy_on_ref = 0;
    // Set to a value a new group does not have, so that the check after the copy can tell a kept
    // count from one taken from a.
    b->ref_count = 2;
    TGF_Signet_Copy_Attributes(a, b);
    EXPECT_EQ(b->colour_key, 255);
    EXPECT_FLOAT_EQ(b->LSB, 3);
    EXPECT_EQ(b->reserved[1], 4u);
    EXPECT_EQ(b->copy_on_ref, 0);
    EXPECT_EQ(LIB_String::Compare(b->name, "B"), 0);
    EXPECT_EQ(b->ref_count, 2);
    EXPECT_EQ(b->root, t);
    // Only one reference really exists. The count goes back to 1 so that the release at the end
    // lets go of b and the contour t it holds.
    b->ref_count = 1;
    TGF_Contour_Free(&s, 0);
    TGF_Signet_Release(&a);
    TGF_Signet_Release(&b);
}

TEST_F(TgfCopies, JoiningOpenSides) {
    // Two lines meeting end to start, then start to start.
    struct Case {
        std::vector<Tgf_Points> pieces;
        // The nodes in order, with each joint listed once: two pieces of two nodes give three
        // nodes, not four. A closed contour repeats its start as its last node, so four sides give
        // five.
        Tgf_Points want;
        bool closed;
    } cases[] = {
        {{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}, {{0, 0}, {10, 0}, {10, 10}}, false},
        {{{{10, 0}, {0, 0}}, {{10, 0}, {10, 10}}}, {{0, 0}, {10, 0}, {10, 10}}, false},
        // Four sides of a square, in any direction: one closed contour.
        {{{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}, {{10, 10}, {0, 10}}, {{0, 0}, {0, 10}}},
         // the last join meets start to start and reverses the contour first
         {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}},
         true},
    };
    for (const Case& k : cases) {
        std::vector<TGF_Contour*> cs;
        for (const Tgf_Points& p : k.pieces) cs.push_back(line(p));
        TGF_Signet* g = nullptr;
        TGF_Signet_Create(&g, LIB_String("G"));
        // Kept as one level in the given order (open contours do not nest).
        for (size_t i = 0; i + 1 < cs.size(); ++i) cs[i]->next = cs[i + 1];
        // The group now owns the whole chain. Joining merges the pieces into one contour, so the
        // checks go through g->root and no longer through the pointers in cs.
        g->root = cs[0];
        TGF_Signet_Join_Open_Contours(g, 0.01f);
        ASSERT_EQ(Tgf_Tree_Count(g->root), 1);
        EXPECT_EQ(g->root->closed, k.closed ? 1 : 0);
        EXPECT_EQ(nodes_of(g->root), k.want);
        EXPECT_EQ(g->root->count, static_cast<int32_t>(k.want.size()));
        TGF_Signet_Release(&g);
    }
}

TEST_F(TgfCopies, CloseNearAndCloseByTolerance) {
    TGF_Contour* c = line({{0, 0}, {10, 0}, {10, 10}, {0.005f, 0}});
    // The ends are 0.005 apart, within the 0.01 allowed. Closing puts the first node at the last
    // node's x, 0.005, and not halfway between them.
    TGF_Contour_Tree_Close_Near(c, 0.01f);
    EXPECT_EQ(c->closed, 1);
    EXPECT_FLOAT_EQ(static_cast<TGF_LC_Node*>(c->elements)->x, 0.005f);
    TGF_Contour_Free(&c, 0);
    // Point contours: three records within 1e-7 close (midpoint), two records never.
    TGF_Contour* p3 = Tgf_Point_Contour({{1, 1}, {2, 1}, {1.0000001f, 1}}, false);
    TGF_Contour* p2 = Tgf_Point_Contour({{1, 1}, {1, 1}}, false);
    TGF_Contour* k1 = Tgf_Node_Contour({{0, 0}, {1, 0}, {0, 0}});
    TGF_Contour* k5 = TGF_Contour_Node_To_LCx_Contour(k1, 0);
    TGF_Contour_Free(&k1, 0);
    // Linked as siblings, the three contours are visited by one update call and freed by one call
    // at the end.
    p3->next = p2;
    p2->next = k5;
    TGF_Contour_Tree_Update_Closed_Flags(p3);
    EXPECT_EQ(p3->closed, 1);
    EXPECT_EQ(p2->closed, 0);
    // The flag is 0 here although this contour was made from nodes that start and end at (0, 0).
    EXPECT_EQ(k5->closed, 0);
    auto* r = static_cast<TGF_Point_Triple*>(p3->elements);
    EXPECT_FLOAT_EQ(r[0].x, r[2].x);
    // The sign is dropped: -0.5 is stored as 0.5.
    TGF_Set_Close_Tolerance(-0.5f);
    EXPECT_DOUBLE_EQ(TGF_State.Closing_Tolerance, 0.5);
    TGF_Contour_Free_Tree(&p3, 0);
}

TEST_F(TgfCopies, ExtractionKeepsClosedInnerContoursInTheSource) {
    // An open contour holding a closed one (nested by hand), beside a closed square.
    TGF_Contour* open = line({{0, 0}, {100, 0}, {100, 100}});
    TGF_Contour* inner = Tgf_Square(10, 10, 5);
    TGF_Contour* other = Tgf_Square(200, 0, 5);
    // Set directly because TGF_Contour_Insert puts nothing inside an open contour and would leave
    // the two as siblings.
    open->first_inner = inner;
    open->next = other;
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("G"));
    g->root = open;
    // The source goes from open[inner] other to other inner, and the new group holds open alone.
    // The caller owns the new group and releases it.
    TGF_Signet* colour = TGF_Signet_Extract_Open_Contours(g);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(LIB_String::Compare(colour->name, "Color"), 0);
    EXPECT_EQ(Tgf_Tree_Count(colour->root), 1);
    EXPECT_EQ(colour->root->closed, 0);
    EXPECT_EQ(g->root, other);
    // The freed inner contour goes behind the remaining sibling, not into the place its open
    // parent had.
    EXPECT_EQ(other->next, inner);
    // With nothing to extract the result is null, not an empty group, so there is nothing to
    // release.
    EXPECT_EQ(TGF_Signet_Extract_Open_Contours(g), nullptr);  // nothing open any more
    TGF_Signet_Release(&colour);
    TGF_Signet_Release(&g);
}

TEST_F(TgfCopies, FlattenFindRemoveDetach) {
    TGF_Contour* outer = Tgf_Square(0, 0, 100);
    TGF_Contour* hole = Tgf_Square(10, 10, 50);
    TGF_Contour* island = Tgf_Square(20, 20, 10);
    TGF_Contour* side = Tgf_Square(200, 0, 10);
    TGF_Signet* g = Tgf_Group({outer, hole, island, side});
    ASSERT_EQ(g->root, outer);
    ASSERT_EQ(outer->first_inner, hole);
    ASSERT_EQ(hole->first_inner, island);
    // Receives the contour whose link leads to the one sought, which is a previous sibling when
    // the side is 1 (next) and the enclosing contour when it is 0 (first_inner). The root gives
    // null with side 1, a failed search null with side 0.
    TGF_Contour* parent = nullptr;
    int32_t sideno = -1;
    EXPECT_TRUE(TGF_Signet_Find_Link(g, island, &parent, &sideno));
    EXPECT_EQ(parent, hole);
    EXPECT_EQ(sideno, 0);
    EXPECT_TRUE(TGF_Signet_Find_Link(g, side, &parent, &sideno));
    EXPECT_EQ(parent, outer);
    EXPECT_EQ(sideno, 1);
    EXPECT_TRUE(TGF_Signet_Find_Link(g, outer, &parent, &sideno));
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(sideno, 1);
    // Lies within outer's area but is not linked into the tree: the search goes by pointer, not by
    // position.
    TGF_Contour* stranger = Tgf_Square(0, 0, 1);
    EXPECT_FALSE(TGF_Signet_Find_Link(g, stranger, &parent, &sideno));
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(sideno, 0);
    // Removing the hole moves the island up one level.
    TGF_Signet_Remove_Contour(g, hole);
    EXPECT_EQ(outer->first_inner, island);
    EXPECT_EQ(island->first_inner, nullptr);
    // Detaching with inner keeps the subtree together.
    g->root = TGF_Contour_Tree_Detach_With_Inner(g->root, outer);
    EXPECT_EQ(g->root, side);
    EXPECT_EQ(outer->first_inner, island);
    // The sibling link must be cut, or freeing outer's tree later would also free side, which g
    // still owns.
    EXPECT_EQ(outer->next, nullptr);
    // Flattening: root -> inner through the first-inner link, next pointing back.
    TGF_Contour* chain = outer;
    TGF_Contour_Tree_Flatten(&chain);
    EXPECT_EQ(chain, outer);
    EXPECT_EQ(outer->first_inner, island);
    EXPECT_EQ(island->next, outer);
    // The back link makes a cycle, outer to island through first_inner and island to outer through
    // next. It has to go before TGF_Contour_Free_Tree walks both links.
    TGF_Contour_Chain_Clear_Next(chain);
    EXPECT_EQ(island->next, nullptr);
    TGF_Contour_Free_Tree(&chain, 0);
    TGF_Contour_Free(&stranger, 0);
    TGF_Signet_Release(&g);
}

TEST_F(TgfCopies, CopiesOfTreesAndGroups) {
    TGF_Signet* g = Tgf_Group({Tgf_Square(0, 0, 100), Tgf_Square(10, 10, 50), Tgf_Square(200, 0, 10)}, "Src");
    g->colour_key = 0x10203;
    TGF_Signet* copy = TGF_Signet_Copy_Points(g);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(LIB_String::Compare(copy->name, "Src"), 0);
    EXPECT_EQ(copy->colour_key, 0x10203);
    EXPECT_EQ(Tgf_Tree_Count(copy->root), 3);
    EXPECT_NE(copy->root, g->root);
    // Released before the source is counted again, which shows that the copy shares no contours
    // with it.
    TGF_Signet_Release(&copy);
    EXPECT_EQ(Tgf_Tree_Count(g->root), 3);  // the source is intact
    // A contour that cannot be copied is left out alone: its inner contours take its place
    // and its siblings follow.
    TGF_Contour* xy = nullptr;
    TGF_Contour_Create(&xy, TGF_KIND_XY, 0);
    TGF_Contour* first = g->root;
    TGF_Contour* inner = first->first_inner;
    // Puts xy between the outer square and its hole, so the tree has four contours, of which three
    // can be copied.
    first->first_inner = xy;
    xy->first_inner = inner;
    TGF_Contour* tree = TGF_Contour_Tree_Copy(nullptr, g->root);
    EXPECT_EQ(Tgf_Tree_Count(tree), 3);
    ASSERT_NE(tree->first_inner, nullptr);
    EXPECT_EQ(tree->first_inner->kind, TGF_KIND_POINTS);
    ASSERT_NE(tree->next, nullptr);
    TGF_Contour_Free_Tree(&tree, 0);
    // The hole goes back to its real parent and xy lets go of it, so that xy is freed alone and g
    // still owns its three squares.
    first->first_inner = inner;
    xy->first_inner = nullptr;
    TGF_Contour_Free(&xy, 0);
    // A scratch copy of line/arc contours; adding and appending copies.
    TGF_Signet* nodes = Tgf_Group({Tgf_Node_Contour({{0, 0}, {10, 0}, {10, 10}, {0, 0}})}, "N");
    TGF_Signet* scratch = nullptr;
    TGF_Signet_Copy_Temporary(nodes, &scratch);
    EXPECT_EQ(LIB_String::Compare(scratch->name, "Temporaer"), 0);
    EXPECT_EQ(Tgf_Tree_Count(scratch->root), 1);
    TGF_Signet* target = nullptr;
    // A null target is allowed: the call creates the group. The source keeps its contours, so both
    // groups are released at the end.
    TGF_Signet_Add_Copy(&target, g);
    EXPECT_EQ(Tgf_Tree_Count(target->root), 3);
    TGF_Signet_Append_Copy(&target, nodes);
    EXPECT_EQ(Tgf_Tree_Count(target->root), 4);
    TGF_Contour* last = target->root;
    while (last->next) last = last->next;
    EXPECT_EQ(last->kind, TGF_KIND_NODES);  // after the last top-level contour
    // The square at x = 200 with side 10 gives 210. The contour appended last reaches only x = 10,
    // so a box taken from it alone would fail here.
    EXPECT_FLOAT_EQ(target->EE.xmax, 210);   // the box of the whole tree
    EXPECT_FLOAT_EQ(target->EE.xmin, 0);
    for (TGF_Signet** s : {&g, &nodes, &scratch, &target}) TGF_Signet_Release(s);
}

}  // namespace
