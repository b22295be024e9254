// Output operators: the text forms of =, ==, stack and pstack, byte for byte.
#include "ps_ops_fixture.h"

namespace {

using PsOutput = PsOps;

// Runs short programs and compares the printed text exactly, line ends included, then checks what
// the operators left on the operand stack. The short form prints a placeholder for values without
// a text form, while the debugging form adds attributes and a type name. Failing operators are run
// inside stopped, which leaves true above the untouched operands.
TEST_F(PsOutput, ShortForms) {
    EXPECT_EQ(Output_Of("12 = 2.5 = true = false = (abc) = /abc = 1e20 = -7 ="),
              "(12)\n(2.5)\n( TRUE)\n(FALSE)\n(abc)\n(abc)\n(1e+20)\n(-7)\n");
    EXPECT_EQ(Output_Of("[1] = 1 dict = mark = null = { } ="),
              "(-nonstringval-)\n(-nonstringval-)\n(-nonstringval-)\n(-nonstringval-)\n"
              "(-nonstringval-)\n");
    EXPECT_EQ(Output_Of("1 2 3 stack"), "(1)\n(2)\n(3)\n");
    // The entries stay on the stack. Stack_Text lists them from the top, while stack prints from
    // the bottom.
    EXPECT_EQ(Stack_Text(), "3 2 1");
    EXPECT_EQ(Output_Of("stack"), "");
}

TEST_F(PsOutput, DebuggingForms) {
    EXPECT_EQ(Output_Of("7 =="), "[L,u,1](PS_TYPE_INTEGER)7\n");
    EXPECT_EQ(Output_Of("2.5 =="), "[L,u,1](PS_TYPE_REAL)2.5\n");
    EXPECT_EQ(Output_Of("true == false =="),
              "[L,u,2](PS_TYPE_BOOLEAN) TRUE\n[L,u,2](PS_TYPE_BOOLEAN)FALSE\n");
    EXPECT_EQ(Output_Of("(abc) =="), "[L,u,1](PS_TYPE_STRING) (3,1) abc\n\n");
    EXPECT_EQ(Output_Of("/abc == /abc cvx =="),
              "[L,u,1](PS_TYPE_NAME)abc\n[E,u,1](PS_TYPE_NAME)abc\n");
    EXPECT_EQ(Output_Of("/add load =="), "[E,u,2](PS_TYPE_OpCode)PS_OP_ADD\n");
    EXPECT_EQ(Output_Of("mark == null == [1] readonly =="),
              "[L,u,2](PS_TYPE_MARK)<MARK>\n[L,u,2](PS_TYPE_NULL)<NULL>\n"
              "[L,r,1](PS_TYPE_ARRAY)\n");
    EXPECT_EQ(Output_Of("1 dict == userdict =="), "-dicttype-\n-dicttype-\n");
    // Bytes outside printable ASCII appear as signed decimal codes: the newline is <10>, and octal
    // 344 is 228, shown as 228 - 256 = <-28>.
    EXPECT_EQ(Output_Of("(x\\n\\344) =="), "[L,u,1](PS_TYPE_STRING) (3,1) x<10><-28>\n\n");
    EXPECT_EQ(Output_Of("1 dict (s) 2 pstack"),
              "-dicttype-\n    [L,u,1](PS_TYPE_STRING) (1,1) s\n\n    [L,u,1](PS_TYPE_INTEGER)2\n");
    EXPECT_EQ(Stack_Text(), "2 (s) -dict-");
}

TEST_F(PsOutput, PrintAndEcho) {
    EXPECT_EQ(Output_Of("(no line end) print"), "no line end");
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 0);
    // The explicit length 3 is needed because a plain literal would end at the zero byte.
    EXPECT_EQ(Output_Of("(a\\000b) print"), std::string("a\0b", 3));
    EXPECT_EQ(Output_Of("true echo count ="), "(0)\n");
    const Program_Case cases[] = {
        {"{ = } stopped", "true"},
        {"{ == } stopped", "true"},
        {"1 { print } stopped", "true 1"},
        {"1 { echo } stopped", "true 1"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

}  // namespace
