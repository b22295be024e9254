// Arithmetic and mathematical operators: integer wrap-around, the real results, the
// angle constants, the random generator, and the operands left by every error.
#include "ps_arith_ops.h"
#include "ps_ops_fixture.h"
#include "ps_random.h"

namespace {

using PsArith = PsOps;

TEST_F(PsArith, ProgramsGiveTheirResults) {
    // Integer results wrap to 32 bits: 65536 times 65536 is 2^32 and leaves 0. The remainder takes
    // the sign of the dividend, as -7 = 2 * -3 - 1. Halves round upward, so -2.5 gives -2.0, and
    // angles run from 0 up to 360, so -1 0 atan gives 270. Reals such as 1e20 must not pass
    // through a 32-bit integer on the way.
    const Program_Case cases[] = {
        {"1 2 add", "3"},
        {"1 2.5 add", "3.5"},
        {"2147483647 1 add", "-2147483648"},
        {"-2147483648 1 sub", "2147483647"},
        {"65536 65536 mul", "0"},
        {"3 4 mul", "12"},
        {"3 0.5 mul", "1.5"},
        {"1 2 div", "0.5"},
        {"4 2 div", "2.0"},
        {"7 2 idiv", "3"},
        {"7 -2 idiv", "-3"},
        {"-7 2 mod", "-1"},
        {"7 -2 mod", "1"},
        {"-2147483648 -1 idiv", "-2147483648"},
        {"-2147483648 -1 mod", "0"},
        {"-5 abs", "5"},
        {"-2.5 abs", "2.5"},
        {"-2147483648 abs", "-2147483648"},
        {"5 neg", "-5"},
        {"-2147483648 neg", "-2147483648"},
        {"2.5 neg", "-2.5"},
        {"3.7 truncate", "3.0"},
        {"-3.7 truncate", "-3.0"},
        {"3.2 ceiling", "4.0"},
        {"-3.2 floor", "-4.0"},
        {"3 floor", "3"},
        {"2.5 round", "3.0"},
        {"-2.5 round", "-2.0"},
        {"3.49 round", "3.0"},
        {"7 round", "7"},
        {"1e20 floor", "1e+20"},
        {"-3e10 ceiling", "-3e+10"},
        {"3e9 truncate", "3e+09"},
        {"16 sqrt", "4.0"},
        {"0 1 atan", "0.0"},
        {"1 0 atan", "90.0"},
        {"-1 0 atan", "270.0"},
        {"1 -1 atan", "135.0"},
        {"0 cos", "1.0"},
        {"2 3 exp", "8.0"},
        {"-8 3 exp", "-512.0"},
        {"-2 2 exp", "4.0"},
        {"4 0.5 exp", "2.0"},
        {"1 ln", "0.0"},
        {"100 log", "2.0"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsArith, ResultTypes) {
    // Rounding operators keep the type of their operand, while division, roots and powers give a
    // real even when the result is whole.
    const Program_Case cases[] = {
        {"1 2 add type", "integertype"},
        {"1 2.0 add type", "realtype"},
        {"4 2 div type", "realtype"},
        {"3 floor type", "integertype"},
        {"3.5 floor type", "realtype"},
        {"4 sqrt type", "realtype"},
        {"2 3 exp type", "realtype"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsArith, PiIsTakenAs3141592654) {
    Stack_After("90 cos 180 sin 45 sin");
    // Position 1 is the top of the stack, so position 3 holds the first result. The constant is
    // about 4.102e-10 above pi: the sine of 180 degrees is minus that amount and the cosine of 90
    // degrees minus half of it. A more exact pi would fail here.
    EXPECT_NEAR(PS_Peek_Oper_Stack(env, 3)->value.real, -2.05103e-10f, 1e-14f);
    EXPECT_NEAR(PS_Peek_Oper_Stack(env, 2)->value.real, -4.10207e-10f, 1e-14f);
    EXPECT_FLOAT_EQ(PS_Peek_Oper_Stack(env, 1)->value.real,
                    static_cast<float>(std::sin(45 * 3.141592654 / 180)));
    Stack_After("1 1 atan 1 2 atan");
    EXPECT_FLOAT_EQ(PS_Peek_Oper_Stack(env, 2)->value.real, 45.0f);
    EXPECT_FLOAT_EQ(PS_Peek_Oper_Stack(env, 1)->value.real,
                    static_cast<float>(std::atan2(1.0, 2.0) * 180 / 3.141592654));
}

TEST_F(PsArith, TheRandomGeneratorFollowsItsRecurrence) {
    PS_Random_Word = 0;
    EXPECT_EQ(Stack_After("rand"), "0");
    // The first rand started from word 0 and moved it to 1, so the local copy of the recurrence
    // continues from 1.
    uint32_t word = 1;
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        double x = PS_Random_Next(&word);
        // Each new number goes in front because the stack is listed from the top, where the latest
        // result is.
        expected = std::to_string(static_cast<int32_t>(x * 2147483647.0)) + (i ? " " : "") + expected;
    }
    EXPECT_EQ(Stack_After("rand rand rand"), expected);
    // srand takes its seed from the stack and rrand gives it back; the stack stays balanced.
    EXPECT_EQ(Stack_After("12345 srand rrand"), "12345");
    // The word is unsigned, but the seed comes back as a signed integer, so -1 survives the round
    // trip.
    EXPECT_EQ(Stack_After("-1 srand rrand"), "-1");
    EXPECT_EQ(Stack_After("7 srand rand 7 srand rand eq"), "true");
    // The word is global and outlives the environment, so it is set back for the tests that
    // follow.
    PS_Random_Word = 0;
}

TEST_F(PsArith, ErrorsLeaveTheOperandsAsTheyWere) {
    // The stack is listed from the top: first the true that stopped pushes, then the operands in
    // reverse order of pushing. They must return with their type unchanged, so the failed sqrt
    // leaves the integer -1 and the failed idiv leaves 1.0 a real. With too few operands only the
    // true remains.
    const Program_Case cases[] = {
        {"1 { add } stopped", "true 1"},
        {"1 (a) { add } stopped", "true (a) 1"},
        {"(a) 1 { sub } stopped", "true 1 (a)"},
        {"1 0 { div } stopped", "true 0 1"},
        {"1 0.0 { div } stopped", "true 0.0 1"},
        {"1 0 { idiv } stopped", "true 0 1"},
        {"1 0 { mod } stopped", "true 0 1"},
        {"1.0 2 { idiv } stopped", "true 2 1.0"},
        {"-1 { sqrt } stopped", "true -1"},
        {"0 0 { atan } stopped", "true 0 0"},
        {"-8 0.5 { exp } stopped", "true 0.5 -8"},
        {"0 { ln } stopped", "true 0"},
        {"0 { log } stopped", "true 0"},
        {"-1 { log } stopped", "true -1"},
        {"(x) { neg } stopped", "true (x)"},
        {"1.5 { srand } stopped", "true 1.5"},
        {"{ srand } stopped", "true"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsArith, WithoutAnEnvironmentTheSeedOperatorsOnlySaySo) {
    Cout_Capture capture;
    // The message is checked along with the null result, since null alone does not show that
    // anything was reported.
    EXPECT_EQ(PS_Function_srand(nullptr), nullptr);
    EXPECT_EQ(PS_Function_rrand(nullptr), nullptr);
    EXPECT_EQ(capture.Text(),
              "(PS_Arith_Operator : srand) Fatal Environment NIL!!\n"
              "(PS_Arith_Operator : rrand) Fatal Environment NIL!!\n");
}

}  // namespace
