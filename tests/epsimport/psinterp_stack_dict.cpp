// Stacks, dictionaries and name lookup.
#include <gtest/gtest.h>

#include <string>

#include "PS_Defin.h"
#include "ps_error.h"
#include "ps_stack_dict.h"
#include "ps_test_env.h"

namespace {

// Each test gets its own environment, and the expectations pin down who owns an item at each
// moment. A fresh item starts with a reference count of 0. A container that accepts it adds a
// reference, and a refused call leaves it with the caller. That is why the tests dispose of unheld
// items with PS_Free_Item and give back references with PS_Release_Item. Tests that compare error
// names must call name_errors first, since error_name reads the text stored in errordict. From
// there the tests move from single stacks over hashing and probing to lookup through the
// dictionary stack.
class PsStackDict : public VM_Balance_Test {
protected:
    // The base fixture is set up before the environment exists and torn down after it is gone, so
    // the environment's whole life lies inside the base fixture's.
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Make_Test_Environment(false);
    }
    void TearDown() override {
        Free_Test_Environment(env);
        VM_Balance_Test::TearDown();
    }
    // The item comes back with no reference on it. The caller must hand it to a container that
    // keeps it or free it.
    PS_Item* name(const char* text) { return PS_Create_Literal_Name_Item(env, LIB_String(text)); }
    // Puts and expects success; the dictionary takes the references.
    void put(PS_Item* dict, PS_Item* key, PS_Item* value) {
        // On the expected path the error is null, and the release below is then called on a null
        // item. After a failed put, key and value would still belong to the caller.
        PS_Item* error = PS_Dict_Put(env, dict, key, value);
        EXPECT_EQ(error, nullptr);
        PS_Release_Item(env, &error);
    }
    // The name of the error an error object stands for (handlers are the "==" string when
    // errordict is empty, so the tests put the error names themselves into errordict).
    std::string error_name(PS_Item* error) {
        // The helper consumes the error: it copies the text out and then releases the item, so a
        // call can be wrapped directly around the function under test. A null error gives an empty
        // string, which makes a missing error fail against any expected name.
        if (error == nullptr) return "";
        LIB_String text;
        PS_Create_StringVal(error, text);
        // Text() may be null, and building a std::string from a null pointer is undefined, hence
        // the fallback.
        std::string s(text.Text() ? text.Text() : "", text.Length());
        PS_Release_Item(env, &error);
        return s;
    }
    // Maps each error name to a string holding that same name, so an error object read back as
    // text names itself. The ASSERT inside ends only this helper, and the calling test goes on
    // after it.
    void name_errors() {
        for (int i = 0; i < PS_Error_Name_Count; ++i) {
            PS_Item* value = PS_Create_String_Item(env, LIB_String(PS_Error_Names[i]));
            PS_Item* error = PS_Dict_Put_Text(env, env->Error_Dict, LIB_String(PS_Error_Names[i]),
                                              value);
            ASSERT_EQ(error, nullptr);
        }
    }
    PS_Environment* env = nullptr;
};

TEST_F(PsStackDict, FullStackRefusesAndNotesIt) {
    PS_Item* stack = PS_Create_Stack_Item(env, 2);
    PS_Item* a = PS_Create_Integer_Item(env, 1);
    PS_Item* b = PS_Create_Integer_Item(env, 2);
    PS_Item* c = PS_Create_Integer_Item(env, 3);
    EXPECT_TRUE(PS_Push_Stack(stack, a));
    EXPECT_TRUE(PS_Push_Stack(stack, b));
    EXPECT_FALSE(PS_Push_Stack(stack, c));
    EXPECT_EQ(PS_Stack_Count(stack), 2);
    // A refused push takes no reference, so c still belongs to the test and is freed by hand
    // further down.
    EXPECT_EQ(c->ref_count, 0);
    // Peek counts from the top starting at 1: with a and b pushed, 1 gives b and 2 gives a. Depth
    // 3 is below the bottom, and 0 and negative depths are outside the range, so all of these give
    // null.
    EXPECT_EQ(PS_Stack_Peek(stack, 1), b);
    EXPECT_EQ(PS_Stack_Peek(stack, 2), a);
    EXPECT_EQ(PS_Stack_Peek(stack, 3), nullptr);
    EXPECT_EQ(PS_Stack_Peek(stack, 0), nullptr);
    EXPECT_EQ(PS_Stack_Peek(stack, -1), nullptr);
    PS_Item* top = PS_Pop_Stack(stack);
    EXPECT_EQ(top, b);
    // Pop empties the slot as well as lowering the count, and it passes the stack's reference to
    // the caller, who must release it.
    EXPECT_EQ(stack->value.stack->slots[1], nullptr);
    PS_Release_Item(env, &top);
    PS_Item* last = PS_Pop_Stack(stack);
    PS_Release_Item(env, &last);
    EXPECT_EQ(PS_Pop_Stack(stack), nullptr);
    PS_Free_Item(env, &c);
    {
        // The stack is empty by now, so this push is refused because of the null item and not for
        // lack of room. Searching backwards from position 0 makes rfind a plain prefix test.
        Trace_Switch trace;
        Cout_Capture capture;
        EXPECT_FALSE(PS_Push_Stack(stack, nullptr));
        EXPECT_EQ(capture.Text().rfind(">>> Error PS_Push_Stack ", 0), 0u);
    }
    {
        Cout_Capture capture;
        EXPECT_FALSE(PS_Push_Stack(stack, nullptr));
        EXPECT_EQ(capture.Text(), "") << "a trace line without the trace switch";
    }
    PS_Free_Item(env, &stack);

    // The environment's shortcuts note which stack refused.
    struct { PS_Item* PS_Environment::*stack; bool (*push)(PS_Environment*, PS_Item*);
             const char* error; } shortcuts[] = {
        {&PS_Environment::Oper_Stack, PS_Push_Oper_Stack, "stackoverflow"},
        {&PS_Environment::Exec_Stack, PS_Push_Exec_Stack, "execstackoverflow"},
        {&PS_Environment::Dict_Stack, PS_Push_Dict_Stack, "dictstackoverflow"},
        {&PS_Environment::Graphic_Stack, PS_Push_Graphic_Stack, "limitcheck"},
    };
    for (auto& s : shortcuts) {
        PS_Item* target = env->*s.stack;
        // One item fills the whole stack, gaining a reference with each successful push. The
        // matching releases at the end of the loop body bring it back down, and the last of them
        // disposes of it.
        PS_Item* filler = PS_Create_Dict_Item(env, 1);
        int32_t pushed = 0;
        while (s.push(env, filler)) {
            ++pushed;
        }
        // The dictionary stack already holds two entries, so it accepts two pushes fewer than its
        // capacity.
        EXPECT_EQ(pushed + (s.stack == &PS_Environment::Dict_Stack ? 2 : 0),
                  PS_Stack_Capacity(target));
        // Taking the pending overflow also clears it, which the second call shows. A note left
        // behind would be mistaken for the next stack's.
        EXPECT_STREQ(PS_Take_Pending_Overflow(env), s.error);
        EXPECT_EQ(PS_Take_Pending_Overflow(env), nullptr);
        // Only as many items are popped as were pushed, so the two entries that were on the
        // dictionary stack beforehand stay there.
        for (int32_t i = 0; i < pushed; ++i) {
            PS_Item* back = PS_Pop_Stack(target);
            PS_Release_Item(env, &back);
        }
    }
}

TEST_F(PsStackDict, ExecStackSlotFlags) {
    // Arrays, strings, dictionaries and stacks are expected to set the slot's flag to 1, while
    // names, integers and operators leave it at 0.
    struct { PS_Item* item; uint32_t flag; } cases[] = {
        {PS_Create_Array_Item(env, 1), 1},       {PS_Create_String_Item(env, LIB_String("x")), 1},
        {PS_Create_Dict_Item(env, 1), 1},        {PS_Create_Stack_Item(env, 1), 1},
        {name("n"), 0},                          {PS_Create_Integer_Item(env, 3), 0},
        {PS_Create_Operator_Item(env, 2), 0},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(PS_Push_Exec_Stack(env, c.item));
        PS_Stack_Body* body = env->Exec_Stack->value.stack;
        // The push has already raised the count, so the newest entry's flag sits at count - 1.
        EXPECT_EQ(body->flags[body->count - 1], c.flag);
    }
    // The stack holds the only references to the case items, so clearing it disposes of them and
    // no case is freed by hand.
    PS_Clear_Exec_Stack(env);
    EXPECT_EQ(PS_Stack_Count(env->Exec_Stack), 0);
}

TEST_F(PsStackDict, HashStartSlots) {
    // The expected slots agree with XORing the text's little-endian four-byte words and taking the
    // remainder by the capacity. "abc" is 0x636261 = 6513249, which leaves 26 for 53 and 1133 for
    // 2053. "abcde" gives 0x64636261 ^ 0x65, which leaves 14. "i" (105) and "4" (52) both land on
    // 52, the last slot of 53, and the probing test relies on that collision.
    struct { const char* text; int32_t capacity; uint32_t slot; } cases[] = {
        {"abc", 53, 26}, {"abc", 2053, 1133}, {"abcde", 53, 14}, {"i", 53, 52}, {"4", 53, 52}};
    for (auto& c : cases) {
        EXPECT_EQ(PS_Dict_Hash(LIB_String(c.text), c.capacity), c.slot) << c.text;
    }
    // 32 bytes and more: the first eight words only.
    std::string long1(40, 'a'), long2(40, 'a');
    // Index 35 lies in the ninth word, bytes 32 to 35, so the two texts differ only beyond the
    // part that is hashed.
    long2[35] = 'b';
    EXPECT_EQ(PS_Dict_Hash(LIB_String(long1.c_str()), 53), PS_Dict_Hash(LIB_String(long2.c_str()), 53));
}

TEST_F(PsStackDict, ProbingWrapsAndRemovalKeepsTheRunReachable) {
    PS_Item* dict = PS_Create_Dict_Item(env, 50);  // capacity 53
    PS_Item* i = name("i");
    PS_Item* four = name("4");
    PS_Retain_Item(i);  // the test keeps its own references to the keys
    PS_Retain_Item(four);
    put(dict, i, PS_Create_Integer_Item(env, 1));
    put(dict, four, PS_Create_Integer_Item(env, 2));
    EXPECT_EQ(PS_Dict_Find_Slot(dict, i), 52);
    // Both keys start at slot 52. "i" took it first, so the probe for "4" steps past the end of
    // the table and finds slot 0 free.
    EXPECT_EQ(PS_Dict_Find_Slot(dict, four), 0);  // wrapped
    // Removal returns the stored value together with the dictionary's reference to it, so the
    // caller has to release it.
    PS_Item* removed = PS_Dict_Remove(env, dict, i);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->value.integer, 1);
    PS_Release_Item(env, &removed);
    // Slot 52, where the search for "4" starts, has just lost its entry. If removal merely emptied
    // it, the search would stop there and miss the key in slot 0. The check accepts any slot, so
    // the entry may also have been moved.
    EXPECT_GE(PS_Dict_Find_Slot(dict, four), 0);
    PS_Item* again = name("4");
    put(dict, again, PS_Create_Integer_Item(env, 3));
    EXPECT_EQ(dict->value.dict->count, 1);  // stored once
    EXPECT_EQ(again->ref_count, 0);         // the first key object stayed
    PS_Free_Item(env, &again);
    PS_Item* got = PS_Dict_Get(dict, LIB_String("4"));
    EXPECT_EQ(got->value.integer, 3);
    PS_Release_Item(env, &got);
    EXPECT_EQ(PS_Dict_Remove(env, dict, i), nullptr);  // absent now
    PS_Free_Item(env, &dict);
    PS_Release_Item(env, &i);
    PS_Release_Item(env, &four);
}

TEST_F(PsStackDict, KeysAreTheirTextForms) {
    name_errors();
    PS_Item* dict = PS_Create_Dict_Item(env, 10);
    put(dict, PS_Create_Integer_Item(env, 5), PS_Create_Integer_Item(env, 50));
    PS_Item* found = nullptr;
    PS_Item* key = name(" 00000005");
    // The return value carries only the error. The value comes out through found with a reference
    // that the caller releases.
    EXPECT_EQ(PS_Dict_Get_Item(env, dict, key, &found), nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value.integer, 50);
    PS_Release_Item(env, &found);
    PS_Free_Item(env, &key);

    // A string and a name with one text are one key; the first key object stays.
    PS_Item* skey = PS_Create_String_Item(env, LIB_String("k"));
    put(dict, skey, PS_Create_Integer_Item(env, 1));
    PS_Item* nkey = name("k");
    put(dict, nkey, PS_Create_Integer_Item(env, 2));
    EXPECT_EQ(nkey->ref_count, 0);
    PS_Free_Item(env, &nkey);
    int32_t slot = PS_Dict_Find_Slot(dict, skey);
    EXPECT_EQ(dict->value.dict->keys[slot], skey);
    EXPECT_EQ(dict->value.dict->values[slot]->value.integer, 2);

    // 1 and 1.0 are two keys, and a REAL key finds itself.
    put(dict, PS_Create_Integer_Item(env, 1), PS_Create_Integer_Item(env, 10));
    PS_Item* real = PS_Create_Real_Item(env, 1.0f);
    put(dict, real, PS_Create_Integer_Item(env, 11));
    PS_Item* real2 = PS_Create_Real_Item(env, 1.0f);
    EXPECT_EQ(PS_Dict_Find_Slot(dict, real2), PS_Dict_Find_Slot(dict, real));
    PS_Free_Item(env, &real2);
    // The four entries are 5, k, 1 and 1.0. The string k and the name k were put one after the
    // other but count once.
    EXPECT_EQ(dict->value.dict->count, 4);

    // The boolean true and the name true are one key.
    put(dict, PS_Create_Boolean_Item(env, 1), PS_Create_Integer_Item(env, 20));
    PS_Item* tname = name("true");
    EXPECT_GE(PS_Dict_Find_Slot(dict, tname), 0);
    PS_Free_Item(env, &tname);

    // A key without a text form is ignored on put and undefined on lookup.
    PS_Item* empty = PS_Create_String_Item(env, LIB_String(""));
    PS_Item* value = PS_Create_Integer_Item(env, 9);
    // The put reports no error and yet stores nothing, so key and value both stay with the test,
    // which frees them below.
    EXPECT_EQ(PS_Dict_Put(env, dict, empty, value), nullptr);
    EXPECT_EQ(error_name(PS_Dict_Get_Item(env, dict, empty, &found)), "undefined");
    EXPECT_EQ(found, nullptr);
    PS_Free_Item(env, &empty);
    PS_Free_Item(env, &value);
    PS_Free_Item(env, &dict);
}

TEST_F(PsStackDict, DictfullAndBadArguments) {
    name_errors();
    PS_Item* dict = PS_Create_Dict_Item(env, 3);
    PS_Item* keys[3] = {name("a"), name("b"), name("c")};
    for (PS_Item* k : keys) {
        put(dict, k, PS_Create_Null_Item(env));
    }
    PS_Item* d = name("d");
    PS_Item* v = PS_Create_Null_Item(env);
    // Three entries fill a dictionary made for three, so only a new key is refused. The refused
    // calls from here on take no references, which is why d and v can be used again and again and
    // are freed once at the end.
    EXPECT_EQ(error_name(PS_Dict_Put(env, dict, d, v)), "dictfull");
    put(dict, keys[1], PS_Create_Integer_Item(env, 1));  // a present key still succeeds
    EXPECT_EQ(dict->value.dict->count, 3);

    PS_Item* array = PS_Create_Array_Item(env, 1);
    PS_Item* found = nullptr;
    EXPECT_EQ(error_name(PS_Dict_Put(env, dict, array, v)), "typecheck");
    EXPECT_EQ(error_name(PS_Dict_Put(env, nullptr, d, v)), "undefined");
    EXPECT_EQ(error_name(PS_Dict_Put(env, dict, d, nullptr)), "undefined");
    EXPECT_EQ(error_name(PS_Dict_Put(env, array, d, v)), "typecheck");
    EXPECT_EQ(error_name(PS_Dict_Get_Item(env, dict, array, &found)), "typecheck");
    EXPECT_EQ(error_name(PS_Dict_Get_Item(env, nullptr, d, &found)), "undefined");
    EXPECT_EQ(error_name(PS_Dict_Get_Item(env, dict, d, &found)), "undefined");
    EXPECT_EQ(error_name(PS_Lookup_Name(env, array, &found)), "typecheck");
    EXPECT_EQ(error_name(PS_Lookup_Name(env, nullptr, &found)), "undefined");
    EXPECT_EQ(error_name(PS_Lookup_Text(env, LIB_String(""), &found)), "undefined");
    // Removal and slot search have no error to return: a wrong or missing dictionary and an
    // unusable key show up only as null or -1.
    EXPECT_EQ(PS_Dict_Remove(env, dict, array), nullptr);
    EXPECT_EQ(PS_Dict_Remove(env, nullptr, d), nullptr);
    EXPECT_EQ(PS_Dict_Find_Slot(array, d), -1);
    {
        Cout_Capture capture;
        EXPECT_EQ(PS_Dict_Get(array, LIB_String("abc")), nullptr);
        EXPECT_EQ(capture.Text(), "%%>>> !!! No Dict !!! >>> 3 abc\n");
    }
    PS_Item* dict_stack_saved = env->Dict_Stack;
    // An empty stack stands in for the dictionary stack, so there is no current dictionary to
    // define in. The retain gives it the one reference that the release below drops. The saved
    // stack must be put back before teardown.
    env->Dict_Stack = PS_Create_Stack_Item(env, 2);
    PS_Retain_Item(env->Dict_Stack);
    EXPECT_EQ(error_name(PS_Define_In_Current_Dict(env, d, v)), "dictstackunderflow");
    PS_Release_Item(env, &env->Dict_Stack);
    env->Dict_Stack = dict_stack_saved;
    for (PS_Item** i : {&d, &v, &array, &dict}) {
        PS_Free_Item(env, i);
    }
}

// Only the address matters here: the tests compare it with the callback stored in the operator
// item.
PS_Item* c_function_a(PS_Environment*) { return nullptr; }

TEST_F(PsStackDict, LookupThroughTheDictionaryStack) {
    name_errors();
    // x is stored in both dictionaries with different values and y only in systemdict, so the
    // value found tells which dictionary answered.
    put(env->System_Dict, name("x"), PS_Create_Integer_Item(env, 1));
    put(env->User_Dict, name("x"), PS_Create_Integer_Item(env, 2));
    put(env->System_Dict, name("y"), PS_Create_Integer_Item(env, 3));
    PS_Item* found = nullptr;
    PS_Item* x = name("x");
    EXPECT_EQ(PS_Lookup_Name(env, x, &found), nullptr);
    EXPECT_EQ(found->value.integer, 2);  // userdict first
    PS_Release_Item(env, &found);
    PS_Item* where = nullptr;
    int32_t slot = -1;
    PS_Lookup_Dict_Stack(env, x, &where, &slot);
    EXPECT_EQ(where, env->User_Dict);
    EXPECT_GE(slot, 0);
    PS_Item* y = name("y");
    PS_Lookup_Dict_Stack(env, y, &where, &slot);
    EXPECT_EQ(where, env->System_Dict);
    PS_Item* z = name("z");
    PS_Lookup_Dict_Stack(env, z, &where, &slot);
    // where and slot still hold the hit for y, so this also shows that a miss resets both of them.
    EXPECT_EQ(where, nullptr);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(error_name(PS_Lookup_Name(env, z, &found)), "undefined");
    EXPECT_EQ(PS_Lookup_Text(env, LIB_String("y"), &found), nullptr);
    EXPECT_EQ(found->value.integer, 3);
    PS_Release_Item(env, &found);

    // Binding C functions.
    EXPECT_EQ(PS_Add_C_Function(env, LIB_String("cfun"), c_function_a), nullptr);
    PS_Item* cfun = PS_Dict_Get(env->User_Dict, LIB_String("cfun"));
    ASSERT_NE(cfun, nullptr);
    EXPECT_EQ(cfun->value.opcode, 0);
    EXPECT_EQ(cfun->callback, c_function_a);
    PS_Release_Item(env, &cfun);
    EXPECT_EQ(error_name(PS_Define_C_Function(env, LIB_String("nothere"), c_function_a)),
              "undefined");
    EXPECT_EQ(error_name(PS_Define_C_Function(env, LIB_String("x"), c_function_a)), "typecheck");
    PS_Item* xv = PS_Dict_Get(env->User_Dict, LIB_String("x"));
    EXPECT_EQ(xv->type, PS_TYPE_INTEGER);  // unchanged
    EXPECT_EQ(xv->value.integer, 2);
    PS_Release_Item(env, &xv);
    PS_Define_Opcode(env->System_Dict, LIB_String("fill"), PS_OP_FILL, env);
    PS_Item* held = PS_Dict_Get(env->System_Dict, LIB_String("fill"));  // a procedure's copy
    // Binding changes the existing operator item in place instead of storing a new one. held was
    // fetched before the call and still sees the new callback, as would a procedure that already
    // contains the item.
    EXPECT_EQ(PS_Define_C_Function(env, LIB_String("fill"), c_function_a), nullptr);
    EXPECT_EQ(held->value.opcode, 0);
    EXPECT_EQ(held->callback, c_function_a);
    PS_Release_Item(env, &held);
    for (PS_Item** i : {&x, &y, &z}) {
        PS_Free_Item(env, i);
    }
}

}  // namespace
