// Operand stack operators: roll in place, the four forms of copy, marks, the full stack,
// and the operand stack left as it was by every error.
#include "ps_copy.h"
#include "ps_ops_fixture.h"
#include "ps_stack_ops.h"

namespace {

using PsStackOps = PsOps;

TEST_F(PsStackOps, RollRotatesLikeTheReference) {
    // Every (n, j) for n up to 6 and j from -13 to 13 against a model of the rotation:
    // after "n j roll" the entry i places above the bottom of the n is entry (i - j) mod n.
    for (int n = 0; n <= 6; ++n) {
        for (int j = -13; j <= 13; ++j) {
            std::string program = "99";
            for (int i = 1; i <= n; ++i) program += " " + std::to_string(i);
            program += " " + std::to_string(n) + " " + std::to_string(j) + " roll";
            std::vector<int> model(n);
            for (int i = 0; i < n; ++i) model[i] = ((i - j) % n + n) % n + 1;
            std::string expected;
            for (int i = n - 1; i >= 0; --i) expected += std::to_string(model[i]) + " ";
            expected += "99";
            EXPECT_EQ(Stack_After(program), expected) << program;
        }
    }
    EXPECT_EQ(Stack_After("1 2 3 3 -4 roll"), Stack_After("1 2 3 3 2 roll"));
    EXPECT_EQ(Stack_After("(a) (b) (c) 3 1 roll"), "(b) (a) (c)");
    EXPECT_EQ(Stack_After("(a) (b) (c) 3 -1 roll"), "(a) (c) (b)");
    EXPECT_EQ(Stack_After("1 2 0 5 roll"), "2 1");
    EXPECT_EQ(Stack_After("1 2 3 3 0 roll"), "3 2 1");
    EXPECT_EQ(Stack_After("1 2 3 3 2147483647 roll"), Stack_After("1 2 3 3 1 roll"));
    EXPECT_EQ(Stack_After("1 2 3 3 -2147483648 roll"), Stack_After("1 2 3 3 1 roll"));
}

TEST_F(PsStackOps, RollMovesReferencesOnly) {
    Cout_Capture quiet;
    Run_Text(env, "(x) [1] 7 3 1 roll");
    int32_t counts[3];
    for (int d = 1; d <= 3; ++d) counts[d - 1] = PS_Peek_Oper_Stack(env, d)->ref_count;
    EXPECT_EQ(Stack_Text(), "[1] (x) 7");
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(PS_Peek_Oper_Stack(env, d)->ref_count, counts[d - 1]);
}

TEST_F(PsStackOps, ProgramsGiveTheReferenceResults) {
    const Program_Case cases[] = {
        {"1 2 pop", "1"},
        {"1 2 exch", "1 2"},
        {"1 dup", "1 1"},
        {"1 (ab) 2 copy", "(ab) 1 (ab) 1"},
        {"1 2 3 0 copy", "3 2 1"},
        {"[1 2 3] [0 0 0 0] copy", "[1 2 3]"},
        {"[1 2 3] [0 0 0 0] dup 3 1 roll copy pop", "[1 2 3 0]"},
        {"(ab) (xyz) copy", "(ab)"},
        {"(ab) (xyz) dup 3 1 roll copy pop", "(abz)"},
        {"1 2 3 2 index", "1 3 2 1"},
        {"1 2 3 0 index", "3 3 2 1"},
        {"1 2 clear", ""},
        {"1 2 count", "2 2 1"},
        {"count", "0"},
        {"1 mark 2 3 cleartomark", "1"},
        {"1 mark 2 3 counttomark", "2 3 2 -mark- 1"},
        {"mark counttomark", "0 -mark-"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsStackOps, DupAndIndexShareTheItem) {
    Stack_After("(ab) dup readonly 1 index");
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 1), PS_Peek_Oper_Stack(env, 2));
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 3), PS_Peek_Oper_Stack(env, 2));
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 3)->access, PS_ACCESS_READ_ONLY);
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 1)->ref_count, 3);
    // copy makes new items over the same text body.
    Stack_After("(ab) 1 copy");
    PS_Item* a = PS_Peek_Oper_Stack(env, 1);
    PS_Item* b = PS_Peek_Oper_Stack(env, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->value.view->body, b->value.view->body);
}

TEST_F(PsStackOps, CopyOfArraysAndStringsHandsBackTheDestination) {
    // The copy is a view of the destination: changing it leaves the source alone.
    EXPECT_EQ(Stack_After("/a [1 2 3] def a dup length array copy 0 99 put a"), "[1 2 3]");
    EXPECT_EQ(Stack_After("/s (abc) def s dup length string copy 0 65 put s"), "(abc)");
    EXPECT_EQ(Stack_After("/d [0 0 0 0] def [1 2] d copy 0 7 put d"), "[7 2 0 0]");
    // Within one body the copy reads every element before it writes.
    EXPECT_EQ(Stack_After("/a [1 2 3 4] def a 0 3 getinterval a 1 3 getinterval copy pop a"),
              "[1 1 2 3]");
    EXPECT_EQ(Stack_After("/s (abcd) def s 0 3 getinterval s 1 3 getinterval copy pop s"),
              "(aabc)");
}

TEST_F(PsStackOps, CopyOfDictionaries) {
    EXPECT_EQ(Stack_After("1 dict dup /a 1 put 5 dict copy dup length exch /a get"), "1 1");
    EXPECT_EQ(Stack_After("5 dict 1 dict { copy } stopped"), "true -dict- -dict-");
    EXPECT_EQ(Stack_After("1 dict 1 dict dup /x 0 put { copy } stopped"), "true -dict- -dict-");
}

TEST_F(PsStackOps, ErrorsLeaveTheOperandsAsTheyWere) {
    // Inside stopped the error's name is taken away again: what stays is the operands.
    const Program_Case cases[] = {
        {"{ pop } stopped", "true"},
        {"1 { exch } stopped", "true 1"},
        {"{ dup } stopped", "true"},
        {"1 2 -1 { copy } stopped", "true -1 2 1"},
        {"1 2 3 { copy } stopped", "true 3 2 1"},
        {"(x) { copy } stopped", "true (x)"},
        {"5 [1] { copy } stopped", "true [1] 5"},
        {"[1 2] [1] { copy } stopped", "true [1] [1 2]"},
        {"(ab) (a) { copy } stopped", "true (a) (ab)"},
        {"1 2 -1 { index } stopped", "true -1 2 1"},
        {"1 2 2 { index } stopped", "true 2 2 1"},
        {"1 2 3.0 { index } stopped", "true 3.0 2 1"},
        {"1 2 -1 1 { roll } stopped", "true 1 -1 2 1"},
        {"1 2 3 1 { roll } stopped", "true 1 3 2 1"},
        {"1 2 1.5 { roll } stopped", "true 1.5 2 1"},
        {"1 2 { counttomark } stopped", "true 2 1"},
        {"1 2 { cleartomark } stopped", "true"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsStackOps, AFullStackKeepsItsEntries) {
    PS_Clear_Oper_Stack(env);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(PS_Push_Oper_Stack(env, PS_Create_Integer_Item(env, i)));
    }
    {
        Cout_Capture quiet;
        EXPECT_EQ(PS_Function_dup(env), nullptr);
        EXPECT_EQ(PS_Function_count(env), nullptr);
        PS_Take_Pending_Overflow(env);
    }
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 2000);
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 1)->value.integer, 1999);
    // 2000 entries rotated: every one still there, once.
    PS_Roll_Stack(env, 2000, 7);
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 1)->value.integer, 1992);
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 2000)->value.integer, 1993);
    PS_Clear_Oper_Stack(env);
}

}  // namespace
