// The walks over contour trees: the order of the walk, the colour set on every contour.
#include <gtest/gtest.h>

#include <string>

#include "../../epsimport/tgf/src/tgf_tree_walk.h"
#include "tgf_elements.h"
#include "tgf_records.h"
#include "tgf_test_util.h"

namespace {

// outer 1 [ inner 2 [ innermost 3 ] ], outer 4 [ inner 5 ]: told apart by their x.
TGF_Contour* three_levels() {
    TGF_Contour* outer1 = Tgf_Square(1, 0, 100);
    TGF_Contour* inner = Tgf_Square(2, 10, 50);
    TGF_Contour* innermost = Tgf_Square(3, 20, 10);
    TGF_Contour* outer2 = Tgf_Square(4, 200, 100);
    TGF_Contour* inner2 = Tgf_Square(5, 210, 10);
    // first_inner goes down one level and next goes to a sibling, so these four links join all
    // five squares to outer1. The caller frees the whole tree through that one pointer.
    outer1->first_inner = inner;
    inner->first_inner = innermost;
    outer1->next = outer2;
    outer2->first_inner = inner2;
    return outer1;
}

// Writes each visited contour's left edge as an integer followed by a space, so an expected string
// ends in a space and an empty walk gives an empty string.
std::string walk_order(TGF_Contour* first) {
    std::string order;
    tgf_detail::Walk_Tree(first, [&](TGF_Contour* c) {
        order += std::to_string(static_cast<int>(c->bounds.xmin)) + " ";
    });
    return order;
}

TEST(TgfTreeWalks, EachContourBeforeItsInnerOnesAndThoseBeforeItsLaterSiblings) {
    TGF_Contour* tree = three_levels();
    EXPECT_EQ(walk_order(tree), "1 2 3 4 5 ");
    // Started at contour 2, the walk goes down to 3 and ends there, because 2 has no next; it
    // doesn't climb back to 1 or go across to 4.
    EXPECT_EQ(walk_order(tree->first_inner), "2 3 ");
    EXPECT_EQ(walk_order(nullptr), "");
    TGF_Contour* single = Tgf_Square(7, 0, 1);
    EXPECT_EQ(walk_order(single), "7 ");
    TGF_Contour_Free_Tree(&single, 0);
    TGF_Contour_Free_Tree(&tree, 0);
}

TEST(TgfTreeWalks, LongLevelsAndDeepNestingAreWalkedWithoutExhaustingTheStack) {
    // 20000 siblings and 20000 levels of nesting, every contour one record.
    constexpr int n = 20000;
    // The flat pass chains the contours through next, the nested one through first_inner. A walk
    // that recursed along either link would need 20000 stack frames in one of the two passes.
    for (bool nested : {false, true}) {
        TGF_Contour* first = nullptr;
        TGF_Contour* last = nullptr;
        for (int i = 0; i < n; ++i) {
            TGF_Contour* c = Tgf_Point_Contour({{static_cast<float>(i), 0}});
            // first stays at the head for the walks and the release, while last marks the end, so
            // each contour is attached without searching the chain.
            if (first == nullptr) first = c;
            else if (nested) last->first_inner = c;
            else last->next = c;
            last = c;
        }
        int visited = 0;
        tgf_detail::Walk_Tree(first, [&](TGF_Contour*) { ++visited; });
        EXPECT_EQ(visited, n);
        TGF_Contour_Tree_Set_Colour(first, 9);
        // last is the contour farthest from the start, so its colour shows that the pass got to
        // the end of the chain. The release below has to cope with the same two shapes.
        EXPECT_EQ(last->colour_index, 9);
        TGF_Contour_Free_Tree(&first, 0);
    }
}

TEST(TgfTreeWalks, SetColourGivesEveryContourTheIndexAndLeavesOtherTreesAlone) {
    TGF_Contour* tree = three_levels();
    // The contours are collected by following the links by hand, so the check doesn't depend on
    // the walk being tested.
    TGF_Contour* all[] = {tree, tree->first_inner, tree->first_inner->first_inner, tree->next,
                          tree->next->first_inner};
    int32_t k = 0;
    // Colours 1 to 5 are set first, so a contour that the pass skips keeps a value other than the
    // expected one.
    for (TGF_Contour* c : all) c->colour_index = ++k;
    // This index is above the largest signed 32-bit value, so the checks cast colour_index back to
    // uint32_t before comparing.
    TGF_Contour_Tree_Set_Colour(tree, 0xFFFFFFF0u);
    for (TGF_Contour* c : all) {
        EXPECT_EQ(static_cast<uint32_t>(c->colour_index), 0xFFFFFFF0u) << c->bounds.xmin;
    }
    // From the second outer contour on: its subtree only.
    TGF_Contour_Tree_Set_Colour(tree->next, 3);
    // Contour 2 hangs under the first outer contour, which can't be reached from tree->next, so it
    // keeps the earlier index.
    EXPECT_EQ(static_cast<uint32_t>(tree->first_inner->colour_index), 0xFFFFFFF0u);
    EXPECT_EQ(tree->next->colour_index, 3);
    EXPECT_EQ(tree->next->first_inner->colour_index, 3);
    TGF_Contour_Tree_Set_Colour(nullptr, 1);  // an empty tree is left alone
    TGF_Contour_Free_Tree(&tree, 0);
}

TEST(TgfTreeWalks, ThePassesOverATreeOfRingsReachEveryLevel) {
    TGF_Contour* tree = three_levels();
    // The rings form a tree of their own beside the source tree, so both are freed at the end.
    TGF_Contour* rings = TGF_Contour_Tree_To_Elements(tree, 0);
    ASSERT_NE(rings, nullptr);
    ASSERT_NE(rings->first_inner, nullptr);
    ASSERT_NE(rings->first_inner->first_inner, nullptr);
    // This pointer is read again after both passes, so the test also relies on them keeping the
    // innermost ring in place.
    TGF_Contour* innermost = rings->first_inner->first_inner;
    const int32_t before = innermost->count;
    EXPECT_EQ(before, 4);
    TGF_Contour_Tree_Drop_Degenerate_Elements(rings, 0);
    EXPECT_EQ(innermost->count, before) << "no element of a 10-unit square is degenerate";
    TGF_Contour_Tree_Intersect_Elements(rings);
    EXPECT_EQ(innermost->count, before) << "a square's sides meet only at its corners";
    TGF_Contour_Free_Tree(&rings, 0);
    TGF_Contour_Free_Tree(&tree, 0);
}

}  // namespace
