/*
 * Keeps the graphics state: its defaults, its life as a stack object, and the operators that save,
 * restore, set and report it. The current state hangs on env->PS_GState; gsave pushes a copy on
 * Graphic_Stack and grestore makes the popped copy current. Setters check an operand before they
 * change the state, and put it back when its value is refused, so the error handler finds the
 * stack as it was. The state owns references to its procedures, dash array and font, so replacing
 * one means releasing the old one.
 */
#include "ps_gstate.h"

#include "mth_matrix.h"
#include "ps_copy.h"
#include "ps_graphics_util.h"
#include "ps_matrix.h"

using namespace ps_graphics;

namespace {

// Font is left out on purpose of this list's use in PS_GState_Init: resetting the graphics keeps
// the font, and PS_Free_GState_Value releases it separately.
void release_references(PS_Environment* env, PS_GState* g) {
    for (PS_Item*& proc : g->Procedure) PS_Release_Item(env, &proc);
    PS_Release_Item(env, &g->Dash_Array);
    PS_Release_Item(env, &g->Reserved_Item);
}

// Builds the default clip as a closed rectangle from 0 0 to 612 792. Clip_Path must have been
// freed first. The corners are stored as given, without passing through the CTM.
void add_clip_rectangle(PS_Environment* env, PS_GState* g) {
    PS_Subpath* sub = PS_Path_New_Subpath(env, &g->Clip_Path);
    if (sub == nullptr) return;
    sub->line_width = 0.0f;
    // Each call gets the address of the previous segment's next link, so the segments chain in
    // drawing order and each starts where the last one ended.
    PS_Segment* s = PS_Path_Add_Moveto(env, &sub->segments, 0, 0);
    s = PS_Path_Add_Lineto(env, &s->next, 0, 0, 612, 0);
    s = PS_Path_Add_Lineto(env, &s->next, 612, 0, 612, 792);
    s = PS_Path_Add_Lineto(env, &s->next, 612, 792, 0, 792);
    PS_Path_Add_Closepath(env, &s->next, 0, 792, 0, 0);
}

// Lets a field take its own reference in the same expression that fills it.
PS_Item* retained(PS_Item* item) {
    PS_Retain_Item(item);
    return item;
}

// Entries 0 and 2 start huge and entries 1 and 3 tiny, an inverted box that covers nothing. The
// box lives in the environment and not in the graphics state, so gsave and grestore do not touch
// it.
void set_empty_bbox(PS_Environment* env) {
    env->Document_BBox[0] = 3.37e38f;
    env->Document_BBox[1] = 8.43e-37f;
    env->Document_BBox[2] = 3.37e38f;
    env->Document_BBox[3] = 8.43e-37f;
}

PS_Item* set_cap_or_join(PS_Environment* env, int32_t PS_GState::*field) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_INTEGER)) return error;
    PS_Item* item = PS_Pop_Oper_Stack(env);
    // The unsigned cast folds two tests into one: -1 becomes 4294967295 and fails together with 3
    // and above, leaving 0, 1 and 2.
    if (static_cast<uint32_t>(item->value.integer) > 2u) {
        Push_Back(env, item);
        return PS_Raise_Error(env, "rangecheck");
    }
    // Without a graphics state the operand is still consumed and the operator succeeds.
    if (PS_GState* g = PS_Get_GState(env)) g->*field = item->value.integer;
    PS_Release_Item(env, &item);
    return nullptr;
}

// A number that must pass the test, else rangecheck with the operand back in place.
template <class Test>
PS_Item* set_float(PS_Environment* env, float PS_GState::*field, Test ok) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    PS_Item* item = PS_Pop_Oper_Stack(env);
    float value = PS_Get_Number_Value(item);
    if (!ok(value)) {
        Push_Back(env, item);
        return PS_Raise_Error(env, "rangecheck");
    }
    if (PS_GState* g = PS_Get_GState(env)) g->*field = value;
    PS_Release_Item(env, &item);
    return nullptr;
}

// Pushes nothing at all when there is no graphics state, so a program then finds no result on the
// stack.
PS_Item* push_float(PS_Environment* env, float PS_GState::*field) {
    if (PS_GState* g = PS_Get_GState(env)) Push_Real(env, g->*field);
    return nullptr;
}

PS_Item* push_integer(PS_Environment* env, int32_t PS_GState::*field) {
    if (PS_GState* g = PS_Get_GState(env)) Push_New(env, PS_Create_Integer_Item(env, g->*field));
    return nullptr;
}

}  // namespace

// Releases what the state holds before refilling it, so the record must be either zero-filled, as
// New_Record gives it, or already initialised; stray pointers would be released as if they were
// real.
void PS_GState_Init(PS_Environment* env, PS_GState* g) {
    if (g == nullptr) return;
    release_references(env, g);
    PS_Free_Path(env, &g->Path);
    PS_Free_Path(env, &g->Clip_Path);
    PS_Get_Default_Matrix(env, g->CTM);
    // CTM and Inverse_CTM must change together, since itransform and the current point rely on the
    // stored inverse.
    MTH_Mat3_Invert(g->CTM, g->Inverse_CTM);
    g->Red = g->Green = g->Blue = 0.0f;
    g->Gray = 0.0f;
    // One empty executable array serves as the default for the four procedures. Each slot takes
    // its own reference, to match the one release per slot in release_references.
    PS_Item* empty = PS_Create_Array_Item(env, 0);
    if (empty != nullptr) empty->executable = 1;
    for (int i = 0; i < 4; ++i) {
        g->Screen_Frequency[i] = 60.0f;
        g->Screen_Angle[i] = 45.0f;
        g->Procedure[i] = retained(empty);
    }
    g->User_Point[0] = g->User_Point[1] = 0.0f;
    g->Device_Point[0] = g->Device_Point[1] = 0.0f;
    g->Has_Current_Point = 0;
    // These pointed into the path freed above and must not outlive it.
    g->Current_Subpath = nullptr;
    g->Current_Segment = nullptr;
    add_clip_rectangle(env, g);
    g->Line_Width = 1.0f;
    g->Line_Cap = 0;
    g->Line_Join = 0;
    g->Flatness = 1.0f;
    g->Miter_Limit = 10.0f;
    g->Dash_Offset = 0.0f;
    // An empty array means no dashes. It is a separate object from the shared empty procedure,
    // which is marked executable.
    g->Dash_Array = retained(PS_Create_Array_Item(env, 0));
}

// The state travels inside a save object, which lets the ordinary stack, copy and release routines
// handle it. If the record cannot be allocated, value.gstate is null, which PS_GState_Init
// accepts.
PS_Item* PS_Create_GState_Item(PS_Environment* env) {
    PS_Item* item = PS_Create_Save_Item(env);
    if (item == nullptr) return nullptr;
    item->value.gstate = New_Record<PS_GState>(env);
    PS_GState_Init(env, item->value.gstate);
    return item;
}

// Frees what the state owns but not the item around it. The contents go before the record, because
// the record holds the pointers to them.
void PS_Free_GState_Value(PS_Environment* env, PS_Item* item) {
    if (item == nullptr || item->value.gstate == nullptr) return;
    PS_GState* g = item->value.gstate;
    PS_Free_Path(env, &g->Path);
    PS_Free_Path(env, &g->Clip_Path);
    release_references(env, g);
    PS_Release_Item(env, &g->Font);
    Free_Record(env, &g);
    // Free_Record cleared only the local pointer. Clearing the field as well makes a second call
    // return at once.
    item->value.gstate = nullptr;
}

// The copy goes on the stack and the present object stays current, so later changes do not reach
// the saved one.
PS_Item* PS_Function_gsave(PS_Environment* env) {
    if (env == nullptr || env->PS_GState == nullptr) return nullptr;
    // A full stack of saved states is an error the program can see, not a lost state.
    if (PS_Stack_Count(env->Graphic_Stack) >= PS_Stack_Capacity(env->Graphic_Stack)) {
        return PS_Raise_Error(env, "limitcheck");
    }
    PS_Item* copy = PS_Copy_Item(env, env->PS_GState);
    if (copy == nullptr) return PS_Raise_Error(env, "VMerror");
    // A refused push leaves the copy without an owner, so it is freed here.
    if (!PS_Push_Graphic_Stack(env, copy)) {
        PS_Take_Pending_Overflow(env);
        PS_Free_Item(env, &copy);
        return PS_Raise_Error(env, "limitcheck");
    }
    return nullptr;
}

// With nothing saved this is not an error; the current state simply stays. After 1 setlinewidth
// gsave 5 setlinewidth grestore, the width is 1 again.
PS_Item* PS_Function_grestore(PS_Environment* env) {
    if (env == nullptr) return nullptr;
    PS_Item* saved = PS_Pop_Stack(env->Graphic_Stack);
    if (saved == nullptr) return nullptr;
    PS_Release_Item(env, &env->PS_GState);
    env->PS_GState = saved;  // keeps the reference the stack held
    return nullptr;
}

// Each round pops one state, so the loop ends, and the oldest saved state is the one left current.
PS_Item* PS_Function_grestoreall(PS_Environment* env) {
    if (env == nullptr) return nullptr;
    while (PS_Stack_Count(env->Graphic_Stack) > 0) PS_Function_grestore(env);
    return nullptr;
}

// Resets the current state in place; states saved on Graphic_Stack are not affected.
PS_Item* PS_Function_initgraphics(PS_Environment* env) {
    if (env == nullptr) return nullptr;
    set_empty_bbox(env);
    PS_GState_Init(env, PS_Get_GState(env));
    return nullptr;
}

// Any number passes, zero and negative widths included.
PS_Item* PS_Function_setlinewidth(PS_Environment* env) {
    return set_float(env, &PS_GState::Line_Width, [](float) { return true; });
}
PS_Item* PS_Function_currentlinewidth(PS_Environment* env) {
    return push_float(env, &PS_GState::Line_Width);
}
PS_Item* PS_Function_setlinecap(PS_Environment* env) {
    return set_cap_or_join(env, &PS_GState::Line_Cap);
}
PS_Item* PS_Function_currentlinecap(PS_Environment* env) {
    return push_integer(env, &PS_GState::Line_Cap);
}
PS_Item* PS_Function_setlinejoin(PS_Environment* env) {
    return set_cap_or_join(env, &PS_GState::Line_Join);
}
PS_Item* PS_Function_currentlinejoin(PS_Environment* env) {
    return push_integer(env, &PS_GState::Line_Join);
}
// A limit of exactly 1 is accepted; 0.99 gives rangecheck.
PS_Item* PS_Function_setmiterlimit(PS_Environment* env) {
    return set_float(env, &PS_GState::Miter_Limit, [](float v) { return v >= 1.0f; });
}
PS_Item* PS_Function_currentmiterlimit(PS_Environment* env) {
    return push_float(env, &PS_GState::Miter_Limit);
}
// Zero is refused here, unlike for the line width.
PS_Item* PS_Function_setflat(PS_Environment* env) {
    return set_float(env, &PS_GState::Flatness, [](float v) { return v > 0.0f; });
}
PS_Item* PS_Function_currentflat(PS_Environment* env) {
    return push_float(env, &PS_GState::Flatness);
}

PS_Item* PS_Function_setdash(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_TYPE_ARRAY)) return error;
    PS_Item* offset = PS_Pop_Oper_Stack(env);
    PS_Item* array = PS_Pop_Oper_Stack(env);
    const char* failure = nullptr;
    const PS_View* view = array->value.view;
    const auto* body = view ? static_cast<const PS_Array_Body*>(view->body) : nullptr;
    // A view is a window on a shared array body with a start counted from 1: start 3 and length 2
    // cover elements[2] and elements[3]. An empty array skips the loop and is accepted.
    for (uint32_t i = 0; view != nullptr && body != nullptr && i < view->length; ++i) {
        const PS_Item* element = body->elements[view->start - 1 + static_cast<int32_t>(i)];
        // Dash lengths are numbers; a length of 0 or below is out of range.
        if (element == nullptr || (element->type & PS_MASK_NUMBER) == 0) {
            failure = "typecheck";
            break;
        }
        if (PS_Get_Number_Value(element) <= 0.0f) {
            failure = "rangecheck";
            break;
        }
    }
    // The array goes back first and the offset second, which restores the original order with the
    // offset on top.
    if (failure != nullptr) {
        Push_Back(env, array);
        Push_Back(env, offset);
        return PS_Raise_Error(env, failure);
    }
    // The state changes only after every element has passed, so a bad array leaves the old dash
    // pattern in force.
    if (PS_GState* g = PS_Get_GState(env)) {
        PS_Release_Item(env, &g->Dash_Array);
        g->Dash_Array = array;  // keeps the reference the stack held
        // Ownership has moved to the state; nulling the local pointer keeps the release below from
        // taking that reference away.
        array = nullptr;
        g->Dash_Offset = PS_Get_Number_Value(offset);
    }
    PS_Release_Item(env, &array);
    PS_Release_Item(env, &offset);
    return nullptr;
}

PS_Item* PS_Function_currentdash(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    // Pushes a copy of the item, so the state's own reference is not handed out. The offset
    // follows and ends on top, the order setdash expects.
    Push_New(env, PS_Copy_Item(env, g->Dash_Array));
    Push_Real(env, g->Dash_Offset);
    return nullptr;
}
