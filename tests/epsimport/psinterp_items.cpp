// Interpreter objects: creation, reference counts, text forms, capacities.
#include <gtest/gtest.h>

#include <string>

#include "ps_item.h"
#include "ps_stack_dict.h"
#include "ps_test_env.h"

namespace {

// Reads an item's text into a string the checks can compare. A null text pointer is replaced by
// "", since a std::string must not be built from a null pointer, and the explicit length keeps
// zero bytes inside the text, which a plain C string copy would cut off.
std::string text_form(const PS_Item* item) {
    LIB_String s;
    PS_Create_StringVal(item, s);
    return std::string(s.Text() ? s.Text() : "", s.Length());
}

// The environment's whole life lies inside the base fixture's: the base is set up before the
// environment is made and torn down after it is freed. Keep that order, and free every item in the
// test body while env still exists.
class PsItems : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Make_Test_Environment(false);
    }
    void TearDown() override {
        Free_Test_Environment(env);
        VM_Balance_Test::TearDown();
    }
    PS_Environment* env = nullptr;
};

// The capacity is the smallest prime not below the request, and never less than 3. For example 200
// gives 211, because 201 to 210 are all composite, while 3 is prime already and stays. Zero and
// negative requests land on 3.
TEST(PsCapacity, DictionaryCapacitiesArePrimes) {
    struct { int32_t asked, got; } cases[] = {{0, 3},       {1, 3},       {2, 3},     {3, 3},
                                              {4, 5},       {9, 11},      {50, 53},   {100, 101},
                                              {200, 211},   {1536, 1543}, {2048, 2053},
                                              {-7, 3},      {25, 29}};
    for (auto& c : cases) {
        EXPECT_EQ(PS_Dict_Capacity_For(c.asked), c.got) << c.asked;
    }
    // The squares 9, 25 and 49 catch a trial division that stops just short of the root, and 2047
    // is 23 * 89, so its smallest factor is fairly large. 1 counts as not prime, 2 as prime
    // although even.
    struct { int64_t n; int prime; } primes[] = {{1, 0}, {2, 1}, {3, 1}, {4, 0}, {7, 1}, {9, 0},
                                                 {25, 0}, {29, 1}, {49, 0}, {2053, 1}, {2047, 0}};
    for (auto& p : primes) {
        EXPECT_EQ(PS_Is_Prime(p.n), p.prime) << p.n;
    }
}

TEST_F(PsItems, TextForms) {
    // Integers come out as a space and eight lower-case hex digits, with -1 in two's complement.
    // Reals show their IEEE single-precision bits without the space: -2.5 is -1.25 * 2^1, so the
    // sign bit, exponent 128 and fraction .25 make c0200000. Zero is the exception, with the short
    // form " 0".
    struct { PS_Item* item; const char* text; } cases[] = {
        {PS_Create_Integer_Item(env, 10), " 0000000a"},
        {PS_Create_Integer_Item(env, 255), " 000000ff"},
        {PS_Create_Integer_Item(env, -1), " ffffffff"},
        {PS_Create_Boolean_Item(env, 1), "true"},
        {PS_Create_Boolean_Item(env, 0), "false"},
        {PS_Create_Name_Item(env, LIB_String("true")), "true"},
        {PS_Create_String_Item(env, LIB_String("abc")), "abc"},
        {PS_Create_Real_Item(env, 1.0f), "3f800000"},
        {PS_Create_Real_Item(env, 0.0f), " 0"},
        {PS_Create_Real_Item(env, -2.5f), "c0200000"},
        {PS_Create_Null_Item(env), ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(text_form(c.item), c.text);
        PS_Free_Item(env, &c.item);
    }
    // An array has no text form: the result is empty and a message is printed, unlike the null
    // item above, whose empty text is a regular result.
    PS_Item* array = PS_Create_Array_Item(env, 2);
    {
        Cout_Capture capture;
        EXPECT_EQ(text_form(array), "");
        EXPECT_EQ(capture.Text(), "PS_Create_StringVal called; wrong item type\n");
    }
    PS_Free_Item(env, &array);
    EXPECT_EQ(text_form(nullptr), "");
    // A type value that is no type bit: empty, and nothing printed.
    PS_Item* odd = PS_Create_Null_Item(env);
    odd->type = 16384;
    {
        Cout_Capture capture;
        EXPECT_EQ(text_form(odd), "");
        EXPECT_EQ(capture.Text(), "");
    }
    // The real type goes back before the free, so that the item is released as the kind it was
    // created as.
    odd->type = PS_TYPE_NULL;
    PS_Free_Item(env, &odd);
}

// Creation gives a count of 0, so a new item belongs to nobody yet. A push adds one reference, and
// a pop hands that same reference to the caller without lowering the count, which is why the
// caller has to release what it popped.
TEST_F(PsItems, ReferenceProtocol) {
    PS_Item* n = PS_Create_Integer_Item(env, 7);
    EXPECT_EQ(n->ref_count, 0);
    PS_Push_Oper_Stack(env, n);
    EXPECT_EQ(n->ref_count, 1);
    PS_Item* popped = PS_Pop_Oper_Stack(env);
    EXPECT_EQ(popped, n);
    EXPECT_EQ(popped->ref_count, 1);
    PS_Release_Item(env, &popped);
    EXPECT_EQ(popped, nullptr);
    // A release of an object nobody held frees it as well.
    PS_Item* loose = PS_Create_Mark_Item(env);
    PS_Release_Item(env, &loose);
    EXPECT_EQ(loose, nullptr);
    // Both a pointer to a null item and a null pointer itself are accepted, so callers may release
    // without checking first.
    PS_Item* none = nullptr;
    PS_Release_Item(env, &none);
    PS_Release_Item(env, nullptr);
    EXPECT_EQ(PS_Is_Null(&none), 1);
}

// Two counts are at work: one on each item and one on the body that several views share. Freeing a
// view gives up one count of the body, which lasts until its last view is gone.
TEST_F(PsItems, PartViewsShareTheBody) {
    PS_Item* s = PS_Create_String_Item(env, LIB_String("0123456789"));
    // Start positions count from 1: start 3 with length 4 in "0123456789" gives "2345".
    PS_Item* part = PS_Create_Substring_Item(env, s, 3, 4);
    ASSERT_NE(part, nullptr);
    auto* body = static_cast<PS_String_Body*>(s->value.view->body);
    EXPECT_EQ(body->ref_count, 2);
    LIB_String text = PS_String_Text(part);
    EXPECT_EQ(std::string(text.Text(), text.Length()), "2345");
    EXPECT_EQ(text_form(part), "2345");
    PS_Retain_Item(s);
    PS_Release_Item(env, &s);  // the body lives on for the part view
    // Reading body here is valid only because part still holds it; after part's release below, the
    // pointer must not be used.
    EXPECT_EQ(body->ref_count, 1);
    EXPECT_EQ(text_form(part), "2345");
    PS_Release_Item(env, &part);

    PS_Item* a = PS_Create_Array_Item(env, 5);
    // Set before the part view is made, because the view takes over the flag from its source at
    // creation.
    a->executable = 1;
    PS_Item* sub = PS_Create_Subarray_Item(env, a, 2, 3);
    EXPECT_EQ(sub->executable, 1);
    EXPECT_EQ(sub->value.view->body, a->value.view->body);
    EXPECT_EQ(PS_Stack_Count(sub), 2);     // a view's start
    EXPECT_EQ(PS_Stack_Capacity(sub), 3);  // and length
    PS_Free_Item(env, &a);
    PS_Free_Item(env, &sub);
    EXPECT_EQ(PS_Create_Subarray_Item(env, nullptr, 1, 1), nullptr);
    EXPECT_EQ(PS_Create_Dict_Alias_Item(env, nullptr), nullptr);

    PS_Item* d = PS_Create_Dict_Item(env, 5);
    // An alias is a second item pointing at the same dictionary, so the dictionary's own count
    // rises to 2 and freeing one of the items leaves it to the other.
    PS_Item* alias = PS_Create_Dict_Alias_Item(env, d);
    EXPECT_EQ(alias->value.dict, d->value.dict);
    EXPECT_EQ(d->value.dict->ref_count, 2);
    PS_Free_Item(env, &d);
    PS_Free_Item(env, &alias);
}

// A dictionary read under a key object's text or under a C string finds what a read
// under the text itself finds: part views of a string by their own bytes only, numbers and
// booleans by their text forms, an empty text or a missing dictionary nothing.
TEST_F(PsItems, LookupsWithoutATextObject) {
    PS_Item* d = PS_Create_Dict_Item(env, 7);
    PS_Item* whole = PS_Create_String_Item(env, LIB_String("lenIVxyz"));
    struct Entry { const char* text; int32_t value; } entries[] = {{"lenIV", 1}, {"lenIVxyz", 2}, {"IVx", 3}};
    for (const Entry& e : entries) {
        // The dictionary takes the only reference of each new value and key.
        PS_Item* error = PS_Dict_Put_Text(env, d, LIB_String(e.text), PS_Create_Integer_Item(env, e.value));
        PS_Release_Item(env, &error);
    }
    // An integer key is stored under its text form, here " 0000002a", so a lookup with another
    // integer item of value 42 finds it.
    PS_Item* error = PS_Dict_Put(env, d, PS_Create_Integer_Item(env, 42), PS_Create_Integer_Item(env, 4));
    PS_Release_Item(env, &error);

    // An expected 0 stands for "not found". That is unambiguous because the stored values run from
    // 1 to 4.
    struct Case { PS_Item* key; int32_t expected; } cases[] = {
        {PS_Create_Literal_Name_Item(env, LIB_String("lenIV")), 1},
        {PS_Create_Name_Item(env, LIB_String("lenIVxyz")), 2},
        {PS_Create_Substring_Item(env, whole, 1, 5), 1},  // "lenIV" of the longer body
        {PS_Create_Substring_Item(env, whole, 4, 3), 3},  // "IVx"
        {PS_Create_Substring_Item(env, whole, 1, 4), 0},  // "lenI": no entry
        {PS_Create_String_Item(env, LIB_String("")), 0},
        {PS_Create_Integer_Item(env, 42), 4},
        {PS_Create_Integer_Item(env, 43), 0},
        {PS_Create_Boolean_Item(env, 1), 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.key, nullptr);
        const std::string text = text_form(c.key);
        PS_Item* by_key = PS_Dict_Get_Key(d, c.key);
        PS_Item* by_text = PS_Dict_Get(d, LIB_String(text.c_str()));
        PS_Item* by_c_string = PS_Dict_Get(d, text.c_str());
        // These compare pointers, so all three ways of lookup must return the very same stored
        // object, not just an equal value.
        EXPECT_EQ(by_key, by_text) << text;
        EXPECT_EQ(by_c_string, by_text) << text;
        EXPECT_EQ(by_key == nullptr ? 0 : by_key->value.integer, c.expected) << text;
        // Each lookup result is released here, and the misses are null, which the release accepts.
        for (PS_Item** i : {&by_key, &by_text, &by_c_string}) PS_Release_Item(env, i);
    }
    // A missing dictionary or key text finds nothing.
    EXPECT_EQ(PS_Dict_Get(nullptr, "lenIV"), nullptr);
    // The cast gives the null pointer the C string type, so that this form of the lookup is the
    // one tested.
    EXPECT_EQ(PS_Dict_Get(d, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(PS_Dict_Get_Key(d, nullptr), nullptr);
    EXPECT_EQ(PS_Dict_Get_Key(nullptr, cases[0].key), nullptr);
    for (Case& c : cases) PS_Free_Item(env, &c.key);
    for (PS_Item** i : {&d, &whole}) PS_Free_Item(env, i);
}

TEST_F(PsItems, ManyHoldersOfOneObject) {
    // The array operator fills every element with one object: 40,000 holders must keep
    // it alive (a 16-bit count would wrap past 32,767) and free it once.
    constexpr int32_t n = 40000;
    PS_Item* array = PS_Create_Array_Item(env, n);
    ASSERT_NE(array, nullptr);
    PS_Item* shared = PS_Create_Null_Item(env);
    auto* body = static_cast<PS_Array_Body*>(array->value.view->body);
    // The elements are written straight into the body, so the count has to be raised by hand for
    // each slot; otherwise freeing the array would give up references that were never taken.
    for (int32_t i = 0; i < n; ++i) {
        body->elements[i] = shared;
        PS_Retain_Item(shared);
    }
    EXPECT_EQ(shared->ref_count, n);
    // The release gets a copy of the pointer, since it may null the one it is given and shared is
    // still read afterwards. The count goes from 40,000 to 40,001 and back.
    PS_Item* probe = shared;
    PS_Retain_Item(probe);
    PS_Release_Item(env, &probe);  // one holder less: still alive
    EXPECT_EQ(shared->ref_count, n);
    // Freeing the array gives up all 40,000 references, and the last one frees shared, so shared
    // must not be freed separately.
    PS_Free_Item(env, &array);
}

// Equal text is not enough: a string and a name both reading "abc" differ, while an executable and
// a literal name match. An array equals itself although it has no text form, yet two separate
// empty strings do not match.
TEST_F(PsItems, EqualByText) {
    PS_Item* s = PS_Create_String_Item(env, LIB_String("abc"));
    PS_Item* n1 = PS_Create_Name_Item(env, LIB_String("abc"));
    PS_Item* n2 = PS_Create_Literal_Name_Item(env, LIB_String("abc"));
    PS_Item* e1 = PS_Create_String_Item(env, LIB_String(""));
    PS_Item* e2 = PS_Create_String_Item(env, LIB_String(""));
    PS_Item* a = PS_Create_Array_Item(env, 1);
    EXPECT_EQ(PS_Items_Equal_By_Text(s, n1), 0);
    EXPECT_EQ(PS_Items_Equal_By_Text(n1, n2), 1);
    EXPECT_EQ(PS_Items_Equal_By_Text(a, a), 1);
    EXPECT_EQ(PS_Items_Equal_By_Text(e1, e2), 0);
    EXPECT_EQ(PS_Items_Equal_By_Text(s, nullptr), 0);
    EXPECT_EQ(n1->executable, 1);
    EXPECT_EQ(n2->executable, 0);
    for (PS_Item** i : {&s, &n1, &n2, &e1, &e2, &a}) {
        PS_Free_Item(env, i);
    }
}

TEST_F(PsItems, CreatorsAndTheirAttributes) {
    PS_Item* op = PS_Create_Operator_Item(env, 2);
    EXPECT_EQ(op->type, PS_TYPE_OpCode);
    EXPECT_EQ(op->executable, 1);
    EXPECT_EQ(op->callback, nullptr);
    PS_Item* sized = PS_Create_Sized_String_Item(env, 4);
    // The new string holds four zero bytes, and the comparison covers length as well as content.
    EXPECT_EQ(text_form(sized), std::string(4, '\0'));
    // Any nonzero argument is stored as 1, so 7 becomes 1.
    PS_Item* b = PS_Create_Boolean_Item(env, 7);
    EXPECT_EQ(b->value.boolean, 1);
    PS_Item* save = PS_Create_Save_Item(env);
    EXPECT_EQ(save->type, PS_TYPE_SAVE);
    PS_Item* proc = PS_Create_Proc_Mark_Item(env);
    EXPECT_EQ(proc->type, PS_TYPE_PROC);
    PS_Item* stack = PS_Create_Exec_Stack_Item(env, 3);
    EXPECT_NE(stack->value.stack->flags, nullptr);
    PS_Item* empty_array = PS_Create_Array_Item(env, 0);
    // An array of length zero still has a view and a body; only the element pointer is null, so
    // code must look at the length before touching elements.
    EXPECT_EQ(static_cast<PS_Array_Body*>(empty_array->value.view->body)->elements, nullptr);
    for (PS_Item** i : {&op, &sized, &b, &save, &proc, &stack, &empty_array}) {
        PS_Free_Item(env, i);
    }
    {
        Trace_Switch trace;
        Cout_Capture capture;
        // Without an environment these creators return null and report it on the output instead of
        // crashing.
        EXPECT_EQ(PS_Create_Dict_Item(nullptr, 3), nullptr);
        EXPECT_EQ(PS_Create_Stack_Item(nullptr, 3), nullptr);
        EXPECT_EQ(capture.Text(),
                  "(PS_Create_Dict_Item) FATAL Cannot create item \n"
                  "(PS_Create_Stack_Item) FATAL Cannot create item \n");
    }
}

TEST_F(PsItems, HugeRequestsFailCleanly) {
    Cout_Capture capture;  // the memory layer reports each refusal
    EXPECT_EQ(PS_Create_Dict_Item(env, INT32_MAX), nullptr);
    EXPECT_EQ(PS_Create_Dict_Item(env, 100000000), nullptr);
    EXPECT_EQ(PS_Create_Array_Item(env, 200000000), nullptr);
    EXPECT_EQ(PS_Create_Array_Item(env, INT32_MAX), nullptr);
    EXPECT_EQ(PS_Create_Stack_Item(env, INT32_MAX), nullptr);
    EXPECT_EQ(PS_Create_Sized_String_Item(env, 70000), nullptr);
    // A negative size is not refused like the huge ones: it is raised to the smallest capacity, 3.
    PS_Item* neg = PS_Create_Dict_Item(env, -5);
    ASSERT_NE(neg, nullptr);
    EXPECT_EQ(neg->value.dict->capacity, 3);
    PS_Free_Item(env, &neg);
}

}  // namespace
