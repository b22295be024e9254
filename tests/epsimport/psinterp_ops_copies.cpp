// Copies of objects at their three depths, and the window start of strings.
#include "ps_copy.h"
#include "ps_file.h"
#include "ps_operand_values.h"
#include "ps_ops_fixture.h"

namespace {

using PsCopies = PsOps;

// An object made by a program, held by the test.
PS_Item* Made(PS_Environment* env, const std::string& program) {
    // Leftovers are cleared first so that the item popped below can only come from this program.
    PS_Clear_Oper_Stack(env);
    {
        Cout_Capture quiet;
        Run_Text(env, program);
    }
    // The stack's hold on the item passes to the caller, so the clearing below cannot free it. The
    // caller has to release it, directly or through Held.
    PS_Item* item = PS_Pop_Oper_Stack(env);
    PS_Clear_Oper_Stack(env);
    return item;
}

// Owns one hold on an item and gives it up at the end of the scope, so the environment must
// outlive it.
struct Held {
    PS_Environment* env;
    PS_Item* item;
    // A new object (no holder yet) is retained; one that Made popped is adopted.
    Held(PS_Environment* e, PS_Item* i) : env(e), item(i) {
        if (item != nullptr && item->ref_count == 0) PS_Retain_Item(item);
    }
    ~Held() { PS_Release_Item(env, &item); }
};

TEST_F(PsCopies, SimpleObjectsGetNewItemsWithTheirAttribute) {
    for (const char* program : {"7", "2.5", "true", "/abc", "/abc cvx", "null", "mark", "/add load"}) {
        PS_Item* source = Made(env, program);
        PS_Item* copy = PS_Copy_Item(env, source);
        ASSERT_NE(copy, nullptr) << program;
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->type, source->type);
        EXPECT_EQ(copy->executable, source->executable);
        // A copy starts without a holder. Pushing it gives it one, and the comparison then
        // consumes both operands; the source survives through the hold that Made passed on.
        EXPECT_EQ(copy->ref_count, 0);
        PS_Push_Oper_Stack(env, source);
        PS_Push_Oper_Stack(env, copy);
        EXPECT_EQ(Stack_After_Run("eq"), "true") << program;
        PS_Release_Item(env, &source);
    }
    EXPECT_EQ(PS_Copy_Item(env, nullptr), nullptr);
    PS_Item* marker = PS_Create_Proc_Mark_Item(env);
    EXPECT_EQ(PS_Copy_Item(env, marker), nullptr);
    // The marker was never held, so it is freed directly instead of released.
    PS_Free_Item(env, &marker);
}

TEST_F(PsCopies, ArraysAtTheThreeDepths) {
    Held source(env, Made(env, "[1 [2 3] (x)]"));
    Held shared(env, PS_Copy_Item(env, source.item));
    Held value(env, PS_Copy_Item_incl_Value(env, source.item));
    Held deep(env, PS_Copy_Item_Deep(env, source.item));
    ASSERT_NE(shared.item, nullptr);
    ASSERT_NE(value.item, nullptr);
    ASSERT_NE(deep.item, nullptr);
    auto element = [](PS_Item* array, int i) {
        auto* body = static_cast<PS_Array_Body*>(array->value.view->body);
        // The start of a view counts from 1 and the body's elements from 0, hence the subtraction.
        return body->elements[array->value.view->start - 1 + i];
    };
    // The plain copy shares the body. The copy by value has its own body but the same element
    // items, and the deep copy has new items and bodies down to the nested array and the string.
    EXPECT_EQ(shared.item->value.view->body, source.item->value.view->body);
    EXPECT_NE(value.item->value.view->body, source.item->value.view->body);
    EXPECT_EQ(element(value.item, 1), element(source.item, 1));
    EXPECT_NE(element(deep.item, 1), element(source.item, 1));
    EXPECT_NE(element(deep.item, 1)->value.view->body, element(source.item, 1)->value.view->body);
    EXPECT_NE(element(deep.item, 2)->value.view->body, element(source.item, 2)->value.view->body);
    // Replacing entry 0 of the one-level copy leaves the source alone.
    PS_Push_Oper_Stack(env, value.item);
    Stack_After_Run("0 99 put");
    EXPECT_EQ(element(source.item, 0)->value.integer, 1);
    PS_Push_Oper_Stack(env, source.item);
    // The empty program only lists the stack. The array has to be gone again afterwards, or the
    // next listing would show two.
    EXPECT_EQ(Stack_After_Run(""), "[1 [2 3] (x)]");
    PS_Push_Oper_Stack(env, deep.item);
    EXPECT_EQ(Stack_After_Run(""), "[1 [2 3] (x)]");
}

TEST_F(PsCopies, DictionariesKeepCapacityAndSlots) {
    Held source(env, Made(env, "7 dict dup /a 1 put dup /b 2 put dup (c) 3 put"));
    // Both copies are made before the first round, and each gets its holder when its turn comes.
    for (PS_Item* copy : {PS_Copy_Item_incl_Value(env, source.item), PS_Copy_Item_Deep(env, source.item)}) {
        Held held(env, copy);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->value.dict, source.item->value.dict);
        // The copy keeps the room of 7, not just enough for the 3 entries. The lookups below show
        // that the keys are still found in it.
        EXPECT_EQ(copy->value.dict->capacity, 7);
        EXPECT_EQ(copy->value.dict->count, 3);
        PS_Push_Oper_Stack(env, copy);
        EXPECT_EQ(Stack_After_Run("dup /a get exch dup /b get exch /c get"), "3 2 1");
    }
    Held alias(env, PS_Copy_Item(env, source.item));
    EXPECT_EQ(alias.item->value.dict, source.item->value.dict);
}

TEST_F(PsCopies, FilesStacksAndCycles) {
    std::string path = folder.Write("f.ps", "1");
    PS_Item* name = PS_Create_String_Item(env, LIB_String(path.c_str()));
    PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
    PS_Item* file = nullptr;
    ASSERT_EQ(PS_Create_File_Item(env, name, mode, &file), nullptr);
    // The file item is used further on without these two, so they can be freed as soon as it
    // exists.
    PS_Free_Item(env, &name);
    PS_Free_Item(env, &mode);
    Held held(env, file);
    // A file is not duplicated: the result is the same item, so it must not be released as if it
    // were a second one.
    EXPECT_EQ(PS_Copy_Item(env, file), file);
    EXPECT_EQ(PS_Copy_Item_Deep(env, file), file);
    {
        Cout_Capture capture;
        EXPECT_EQ(PS_Copy_Item_incl_Value(env, file), nullptr);
        EXPECT_EQ(PS_Copy_Item_incl_Value(env, env->Oper_Stack), nullptr);
        // The umlaut is written as a single byte, so the comparison fails if the message is ever
        // stored as UTF-8.
        EXPECT_EQ(capture.Text(),
                  "(PS_Copy) PS_Copy_Item_incl_Value) PS_Type_File nicht unterst\xFCtzt\n"
                  "(PS_Copy) PS_Copy_Item_incl_Value) PS_Type_Stack nicht unterst\xFCtzt\n");
    }
    EXPECT_EQ(PS_Copy_Item(env, env->Oper_Stack), env->Oper_Stack);
    // A structure that contains itself has no deep copy; a shared part is copied twice.
    Held cycle(env, Made(env, "[0 [1]] dup 1 get 0 2 index put"));
    // The inner array holds the outer one, so following the elements would never end. The copy
    // notices the cycle and gives null.
    EXPECT_EQ(PS_Copy_Item_Deep(env, cycle.item), nullptr);
    Held dict_cycle(env, Made(env, "1 dict dup /self 2 index put"));
    EXPECT_EQ(PS_Copy_Item_Deep(env, dict_cycle.item), nullptr);
    Held shared(env, Made(env, "[1] dup 2 array astore"));
    // The same array stands in both slots, but neither contains the other. Meeting an item twice
    // must not be mistaken for a cycle.
    Held deep(env, PS_Copy_Item_Deep(env, shared.item));
    ASSERT_NE(deep.item, nullptr);
    // The cycles are broken again so that the environment gives everything back.
    PS_Push_Oper_Stack(env, cycle.item);
    Stack_After_Run("1 get 0 0 put");
    PS_Push_Oper_Stack(env, dict_cycle.item);
    Stack_After_Run("/self 0 put");
}

TEST_F(PsCopies, StringWindowStarts) {
    Held fresh(env, Made(env, "10 string"));
    EXPECT_EQ(PS_String_Item_Offset(fresh.item), 1);
    Held view(env, Made(env, "10 string 3 4 getinterval"));
    // The interval starts at index 3 counted from 0, which is window start 4 counted from 1. The
    // plain copy keeps this start because it shares the body.
    EXPECT_EQ(PS_String_Item_Offset(view.item), 4);
    Held copy(env, PS_Copy_Item(env, view.item));
    EXPECT_EQ(PS_String_Item_Offset(copy.item), 4);
    Held value(env, PS_Copy_Item_incl_Value(env, view.item));
    // The copy by value takes only the 4 visible characters into a new body, so its window starts
    // at 1 again.
    EXPECT_EQ(PS_String_Item_Offset(value.item), 1);
    EXPECT_EQ(value.item->value.view->length, 4u);
}

}  // namespace

namespace {

// A structure that refers to itself and that the program dropped is given back when the
// environment goes (the fixture checks that every byte returns).
TEST_F(PsCopies, DroppedCyclesGoWithTheEnvironment) {
    // An array stored in its own slot 0 and a dictionary stored under its own key x are both
    // popped. Each still holds itself, so its count cannot reach 0 and dropping it frees nothing.
    Stack_After("[0] dup 0 2 index put pop 1 dict dup /x 2 index put pop "
                "[0] [1] 2 copy 0 exch put 0 exch put");
    // The bodies must still be listed here, since that list is how the environment can reach them
    // when it goes.
    EXPECT_NE(env->Live_Bodies, nullptr);
}

}  // namespace
