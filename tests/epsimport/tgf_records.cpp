// Records of the contour kit: creation, resizing and release of every kind.
#include <gtest/gtest.h>

#include "tgf_records.h"
#include "tgf_test_util.h"

namespace {

// Every test below must also give back all it takes: the base class compares the memory in use
// before and after.
class TgfRecords : public Tgf_Balance_Test {};

TEST_F(TgfRecords, GroupAndContourDefaults) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("Color"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->zone, 0u);
    EXPECT_EQ(g->ref_count, 1);
    EXPECT_EQ(g->copy_on_ref, 1);
    EXPECT_EQ(g->colour_key, -1);
    // An empty box is stored inside out, with its minimum at 1e35 and its maximum at -1e35, so
    // that the first point taken in by minimum and maximum sets both.
    EXPECT_GT(g->EE.xmin, g->EE.xmax);
    EXPECT_FLOAT_EQ(g->EE.xmin, 1e35f);
    EXPECT_FLOAT_EQ(g->BB.ymax, -1e35f);
    EXPECT_FLOAT_EQ(g->LSB, 1e35f);
    EXPECT_FLOAT_EQ(g->RSB, -1e35f);
    EXPECT_EQ(g->LMin, 0);
    EXPECT_EQ(std::string(g->name.Text(), g->name.Length()), "Color");
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_LCX, 0);
    EXPECT_EQ(c->kind, TGF_KIND_LCX);
    EXPECT_EQ(c->colour_index, -1);
    EXPECT_EQ(c->closed, 0);
    EXPECT_EQ(c->elements, nullptr);
    EXPECT_GT(c->bounds.xmin, c->bounds.xmax);
    // Freeing takes the address of the pointer and clears it, so the caller isn't left with a
    // stale one.
    TGF_Contour_Free(&c, 0);
    EXPECT_EQ(c, nullptr);
    TGF_Signet_Release(&g);
    EXPECT_EQ(g, nullptr);
    TGF_Signet_Release(&g);  // nothing for a missing group
}

TEST_F(TgfRecords, ResizingPointArrays) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("g"));
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
    TGF_Contour_Alloc_Points(g, c, 4);
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    for (int i = 0; i < 4; ++i) p[i] = {i, static_cast<float>(i), static_cast<float>(10 * i)};
    TGF_Contour_Resize_Points(g, c, 6);
    // Resizing may move the records, so the pointer is fetched again after each call. Record 3 was
    // given y = 10 * 3 = 30 and must still hold it.
    p = static_cast<TGF_Point_Triple*>(c->elements);
    EXPECT_EQ(c->count, 6);
    EXPECT_EQ(p[3].y, 30);
    EXPECT_EQ(p[5].kind, 0);  // grown records are zero
    TGF_Contour_Resize_Points(g, c, 2);  // smaller keeps the leading records
    p = static_cast<TGF_Point_Triple*>(c->elements);
    EXPECT_EQ(c->count, 2);
    EXPECT_EQ(p[1].x, 1);
    TGF_Contour_Resize_Points(g, c, -3);  // negative empties
    EXPECT_EQ(c->count, 0);
    EXPECT_EQ(c->elements, nullptr);
    TGF_Contour_Alloc_Points(g, c, 0);
    EXPECT_EQ(c->elements, nullptr);
    // A missing group and contour must be tolerated; there is nothing to check but the return.
    TGF_Contour_Alloc_Points(nullptr, nullptr, 3);
    TGF_Contour_Free(&c, 0);

    TGF_Contour* xy = nullptr;
    TGF_Contour_Create(&xy, TGF_KIND_XY, 0);
    TGF_Contour_Create_XY_Arrays(xy, 3, 0);
    auto* a = static_cast<TGF_XY_Arrays*>(xy->elements);
    a->x[2] = 5;
    TGF_Contour_Resize_XY_Arrays(xy, 8, 0);
    a = static_cast<TGF_XY_Arrays*>(xy->elements);
    EXPECT_EQ(a->x[2], 5);
    EXPECT_EQ(xy->count, 8);
    TGF_Contour_Resize_XY_Arrays(xy, -1, 0);
    EXPECT_EQ(xy->count, 0);
    // The record is read through the pointer fetched before the call: emptying drops the arrays
    // but keeps the record that holds them.
    EXPECT_EQ(a->x, nullptr);
    TGF_Contour_Free(&xy, 0);
    TGF_Signet_Release(&g);
}

TEST_F(TgfRecords, EveryKindIsReleasedWithItsWholeTree) {
    VM_Zone zone = 0;
    ASSERT_EQ(VM_Create_Zone(&zone, 1024), 1);
    // The same tree is built twice, once in zone 0 and once in a zone of its own, since each
    // release has to name the zone its memory came from.
    for (VM_Zone z : {VM_Zone{0}, zone}) {
        TGF_Contour* kinds[6] = {};
        for (int k = 0; k < 6; ++k) TGF_Contour_Create(&kinds[k], k, z);
        // The point allocator takes its zone from a group, so a bare group on the stack with only
        // the zone set will do.
        TGF_Signet holder{};
        holder.zone = z;
        TGF_Contour_Alloc_Points(&holder, kinds[0], 5);
        TGF_Contour_Append_Node(kinds[0], z, 0, 1, 1, 0);  // the optional node list
        TGF_Contour_Append_Node(kinds[1], z, 0, 0, 0, 0);
        TGF_Contour_Append_Node(kinds[1], z, 1, 1, 0, 2);
        EXPECT_EQ(kinds[1]->count, 2);
        TGF_Contour_Create_XY_Arrays(kinds[2], 7, z);
        TGF_Poly_Segment* poly = nullptr;
        // A count of -1 for nz leaves Z null and is stored as it is.
        TGF_Poly_Segment_Create(z, &poly, 3, 2, -1, 0);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->Z, nullptr);
        EXPECT_EQ(poly->nz, -1);
        // Passing the address of next links the second segment behind the first.
        TGF_Poly_Segment_Create(z, &poly->next, 1, 1, 1, 1);
        kinds[3]->elements = poly;
        TGF_Contour_Create_BSpline_Segment(z, kinds[4], 6, 4);
        // The second call appends: the first segment keeps n = 6, and the one with no coefficients
        // follows it with null knots.
        TGF_Contour_Create_BSpline_Segment(z, kinds[4], 0, 2);
        auto* bs = static_cast<TGF_BSpline_Segment*>(kinds[4]->elements);
        ASSERT_NE(bs, nullptr);
        ASSERT_NE(bs->next, nullptr);
        EXPECT_EQ(bs->next->knots, nullptr);
        EXPECT_EQ(bs->n, 6);
        for (int i = 0; i < 3; ++i) TGF_Contour_Append_LCx(kinds[5], TGF_LCx_Create(z));
        EXPECT_EQ(kinds[5]->count, 3);
        // Nest them: 0 holds 1 and 2, 1 holds 3, 2 holds 4 and 5.
        kinds[0]->first_inner = kinds[1];
        kinds[1]->next = kinds[2];
        kinds[1]->first_inner = kinds[3];
        kinds[2]->first_inner = kinds[4];
        kinds[4]->next = kinds[5];
        // A group is created in zone 0, so it can own the tree only there; the tree of the other
        // zone is freed directly.
        if (z == 0) {
            TGF_Signet* g = nullptr;
            TGF_Signet_Create(&g, LIB_String("tree"));
            g->root = kinds[0];
            TGF_Signet_Release(&g);
        } else {
            // Destroying the zone later would hide contours left behind, so the drop in use is
            // checked while the zone still exists.
            int32_t used = VM_State.VM_Used;
            TGF_Contour_Free_Tree(&kinds[0], z);
            EXPECT_LT(VM_State.VM_Used, used);
        }
    }
    EXPECT_EQ(VM_Destroy_Zone(&zone), 1);
}

// The contours and groups are handed over to the list and the table; that they are freed too is
// seen only in the balance at the end.
TEST_F(TgfRecords, GroupListsAndFontTables) {
    TGF_Colour_Group_Node* list = nullptr;
    for (int i = 0; i < 3; ++i) {
        auto* node = static_cast<TGF_Colour_Group_Node*>(VM_Alloc(sizeof(TGF_Colour_Group_Node), 0));
        TGF_Signet_Create(&node->group, LIB_String("Color"));
        node->group->root = Tgf_Square(0, 0, 1);
        node->next = list;
        list = node;
    }
    TGF_Signet_Ref_List_Free(&list, 0);
    EXPECT_EQ(list, nullptr);
    TGF_Font_Table* table = nullptr;
    TGF_Font_Table_Create(&table);
    ASSERT_NE(table, nullptr);
    // The slots start at the first code of the table, so code 65, the letter A, sits at 65 less
    // that code.
    TGF_Signet_Create(&table->groups[65 - TGF_Font_Table_First_Code], LIB_String("A"));
    TGF_Font_Table_Free(&table);
    EXPECT_EQ(table, nullptr);
}

TEST_F(TgfRecords, DeepTreesAreFreedWithoutRecursion) {
    TGF_Contour* root = nullptr;
    TGF_Contour** link = &root;
    for (int i = 0; i < 100000; ++i) {
        TGF_Contour_Create(link, TGF_KIND_POINTS, 0);
        // The next contour goes into the inner link of this one, giving a chain 100000 levels
        // deep; a release that called itself for each level could exhaust the stack.
        link = &(*link)->first_inner;
    }
    TGF_Contour_Free_Tree(&root, 0);
    EXPECT_EQ(root, nullptr);
}

}  // namespace
