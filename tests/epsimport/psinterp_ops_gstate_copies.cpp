// Copies of graphics states: with their paths (PS_Copy_Item) and without (PS_Copy_GState).
#include "ps_copy.h"
#include "ps_gstate.h"
#include "ps_ops_fixture.h"

namespace {

using PsGStateCopies = PsOps;

// Builds a graphics state with two subpaths, a gray level and a dash array, then copies it in two
// steps. PS_Copy_Item must yield an item with its own path list, and PS_Copy_GState, writing that
// copy into a new record, must carry the plain values over and leave the path pointers null.
TEST_F(PsGStateCopies, ACopyCarriesThePathsACopiedRecordNone) {
    Stack_After("0 0 moveto 10 0 lineto closepath 20 20 moveto 30 20 lineto 0.5 setgray "
                "[3 1] 0 setdash");
    PS_Item* current = env->PS_GState;
    ASSERT_NE(current, nullptr);
    PS_Item* copy = PS_Copy_Item(env, current);
    ASSERT_NE(copy, nullptr);
    PS_Retain_Item(copy);
    PS_GState* c = copy->value.gstate;
    ASSERT_NE(c->Path, nullptr);
    ASSERT_NE(c->Path->next, nullptr);
    EXPECT_NE(c->Path, current->value.gstate->Path);
    // The second moveto opened a second subpath, so the current one must be the second node of the
    // copy's own list.
    EXPECT_EQ(c->Current_Subpath, c->Path->next);
    ASSERT_NE(c->Current_Segment, nullptr);
    EXPECT_EQ(c->Current_Segment->next, nullptr);
    // Unlike the path, the dash array is shared by pointer.
    EXPECT_EQ(c->Dash_Array, current->value.gstate->Dash_Array);

    PS_Item* target = PS_Create_GState_Item(env);
    ASSERT_NE(target, nullptr);
    PS_Retain_Item(target);
    PS_Copy_GState(env, copy, target);
    PS_GState* t = target->value.gstate;
    EXPECT_EQ(t->Path, nullptr);
    EXPECT_EQ(t->Current_Subpath, nullptr);
    EXPECT_EQ(t->Current_Segment, nullptr);
    EXPECT_EQ(t->Clip_Path, nullptr);
    EXPECT_FLOAT_EQ(t->Gray, c->Gray);
    EXPECT_FLOAT_EQ(t->Device_Point[0], c->Device_Point[0]);
    EXPECT_EQ(t->Dash_Array, c->Dash_Array);
    PS_Copy_GState(env, nullptr, target);  // nothing happens
    PS_Release_Item(env, &target);
    PS_Release_Item(env, &copy);
    PS_Clear_Oper_Stack(env);
    Stack_After("newpath");
}

}  // namespace
