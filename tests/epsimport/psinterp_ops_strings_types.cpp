// String operators, token, and the type, attribute and conversion operators.
#include "ps_file.h"
#include "ps_ops_fixture.h"

namespace {

using PsStrings = PsOps;

// Runs tables of small programs through the string, token, type, attribute and conversion
// operators and compares the operand stack afterwards. Expected stacks are written from the top
// down, so results read in the reverse of program order. Failing calls stand inside stopped: the
// true on top reports the error, and the entries below it must be the operands unchanged. Only the
// token test on a file builds its operand in C++ and pushes it by hand.
TEST_F(PsStrings, Operators) {
    // A successful search leaves true, the part before the match, the match and the part after it:
    // (bc) in (abcabc) gives (a), (bc) and (abc). anchorsearch has no part before. An empty
    // pattern counts as not found.
    const Program_Case cases[] = {
        {"3 string", "(\\000\\000\\000)"},
        {"65534 string length", "65534"},
        {"(abcabc) (bc) search", "true (a) (bc) (abc)"},
        {"(abc) (ab) anchorsearch", "true (ab) (c)"},
        {"(abc) (bc) anchorsearch", "false (abc)"},
        {"(abc) (abc) search", "true () (abc) ()"},
        {"(abc) (x) search", "false (abc)"},
        {"(abc) () search", "false (abc)"},
        {"(abc) () anchorsearch", "false (abc)"},
        {"(abc) readonly (b) search", "true (a) (b) (c)"},
        // The results are copies: a change to one leaves the searched string alone.
        {"/s (abcabc) def s (b) search pop pop pop 0 88 put s", "(abcabc)"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsStrings, TokenReadsOneObjectAndTheRest) {
    // A number or name takes one following white-space character with it, so (  x  y) leaves ( y)
    // with one of its two spaces. Objects that end in their own delimiter take none, and a slash
    // that ends a name stays in the rest.
    const Program_Case cases[] = {
        {"(15 (St1) {1 2 add}) token", "true 15 (\\(St1\\) {1 2 add})"},
        {"((St1) {1 2 add}) token", "true (St1) ( {1 2 add})"},
        {"( {1 2 add}) token", "true {1 2 add} ()"},
        {"( {1 {2} add} x) token", "true {1 {2} add} ( x)"},
        {"( ) token", "false"},
        {"() token", "false"},
        {"(% only a comment\n) token", "false"},
        {"(abc) token", "true abc ()"},
        {"(/abc/def) token", "true /abc (/def)"},
        {"(2.5e1 x) token", "true 25.0 (x)"},
        {"(<41 42>rest) token", "true (AB) (rest)"},
        {"(abc) 1 2 getinterval token", "true bc ()"},
        {"(  x  y) token", "true x ( y)"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsStrings, TokenOfAFileReadsOnFromTheNextObject) {
    std::string path = folder.Write("tokens.ps", "12 /name (text)(x)");
    // No file operator is there yet: the object is made here.
    PS_Clear_Oper_Stack(env);
    PS_Item* name = PS_Create_String_Item(env, LIB_String(path.c_str()));
    PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
    PS_Item* file = nullptr;
    PS_Item* error = PS_Create_File_Item(env, name, mode, &file);
    // Both are freed before the assertion, because a failed ASSERT returns from the test at once.
    PS_Free_Item(env, &name);
    PS_Free_Item(env, &mode);
    ASSERT_EQ(error, nullptr);
    // This reference keeps the file item alive while the loop clears the operand stack after each
    // round.
    PS_Retain_Item(file);
    std::string seen;
    // The file holds four objects, so the fifth round meets its end.
    for (int i = 0; i < 5; ++i) {
        // token takes the file off the stack, so it is pushed again each time; the reading
        // position lives on in the file object.
        PS_Push_Oper_Stack(env, file);
        {
            Cout_Capture quiet;
            Run_Text(env, "token");
        }
        seen += Stack_Text() + ";";
        PS_Clear_Oper_Stack(env);
    }
    // For a file there is no rest string below true, and at the end of the file only false is
    // left.
    EXPECT_EQ(seen, "true 12;true /name;true (text);true (x);false;");
    PS_Release_Item(env, &file);
}

TEST_F(PsStrings, ErrorsLeaveTheOperandsAsTheyWere) {
    // 65535 is one past the longest string accepted above, and a real such as 1.0 is refused as a
    // length. The procedure left open in ({ 1 2) is an error, whereas a string with no object in
    // it just gives false.
    const Program_Case cases[] = {
        {"-1 { string } stopped", "true -1"},
        {"65535 { string } stopped", "true 65535"},
        {"1.0 { string } stopped", "true 1.0"},
        {"(abc) executeonly (b) { search } stopped", "true (b) (abc)"},
        {"(abc) (b) noaccess { anchorsearch } stopped", "true (b) (abc)"},
        {"(abc) 1 { search } stopped", "true 1 (abc)"},
        {"(abc) executeonly { token } stopped", "true (abc)"},
        {"({ 1 2) { token } stopped", "true ({ 1 2)"},
        {"5 { token } stopped", "true 5"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

using PsTypes = PsOps;

TEST_F(PsTypes, TypeNamesAndAttributes) {
    // Access belongs to the shared item: readonly on a duplicate also makes the original
    // unwritable. The executable attribute does not, since cvx on a duplicate leaves the original
    // literal. A later readonly does not give back the read access that executeonly took away.
    const Program_Case cases[] = {
        {"1 type 1.0 type true type (s) type /n type", "nametype stringtype booleantype realtype integertype"},
        {"1 dict type { } type [ ] type mark type null type /add load type",
         "operatortype nulltype marktype arraytype arraytype dicttype"},
        {"1 type xcheck", "true"},
        {"(s) cvx xcheck (s) xcheck", "false true"},
        {"/n cvx xcheck { } cvlit xcheck", "false true"},
        {"(s) readonly dup rcheck exch wcheck", "false true"},
        {"(s) executeonly readonly rcheck", "false"},
        {"[1] readonly noaccess rcheck", "true"},
        {"{ 1 } executeonly rcheck", "false"},
        {"{ 1 } readonly wcheck", "false"},
        {"1 dict noaccess rcheck", "false"},
        {"(s) dup readonly pop wcheck", "false"},
        {"(s) dup cvx exch xcheck", "false (s)"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsTypes, Conversions) {
    // cvi cuts towards zero, so -3.9 becomes -3, and it stops at the first character that is not
    // part of the number, so (12abc) gives 12. cvs overwrites only the start of its string: 12 in
    // five bytes leaves three zeros. cvrs keeps the sign in base 10 but writes -1 in base 16 as
    // the 32-bit pattern FFFFFFFF.
    const Program_Case cases[] = {
        {"3.9 cvi -3.9 cvi (12abc) cvi 7 cvi", "7 12 -3 3"},
        {"5 cvr (1e3) cvr 2.5 cvr", "2.5 1000.0 5.0"},
        {"(abc) cvn (abc) cvx cvn", "abc /abc"},
        {"3.14159265 20 string cvs", "(3.14159)"},
        {"2.0 20 string cvs 2.5 20 string cvs 0.125 20 string cvs", "(0.125) (2.5) (2.0)"},
        {"123 20 string cvs true 20 string cvs /nm 20 string cvs", "(nm) (true) (123)"},
        {"[1] 20 string cvs", "(--nonstringval--)"},
        {"-2147483648 20 string cvs", "(-2147483648)"},
        {"/s 5 string def 12 s cvs pop s", "(12\\000\\000\\000)"},
        {"255 16 10 string cvrs 5 2 10 string cvrs -1 16 10 string cvrs", "(FFFFFFFF) (101) (FF)"},
        {"-15 10 10 string cvrs 35 36 10 string cvrs", "(Z) (-15)"},
        {"/s 2 string def 255 2 s cvrs pop s", "(11)"},
        {"255 2 2 string cvrs", "(11111111)"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsTypes, ErrorsLeaveTheOperandsAsTheyWere) {
    // 3e9 and (1e10) lie outside the 32-bit integer range, whose upper end is 2147483647. Bases 1
    // and 37 fall just outside the accepted 2 to 36. When cvs or cvrs fails, the destination must
    // still hold its zeros, so nothing may be written before the checks are done.
    const Program_Case cases[] = {
        {"() { cvi } stopped", "true ()"},
        {"(abc) { cvi } stopped", "true (abc)"},
        {"(12) readonly { cvi } stopped", "true (12)"},
        {"3e9 { cvi } stopped", "true 3e+09"},
        {"-3e9 { cvi } stopped", "true -3e+09"},
        {"(1e10) { cvi } stopped", "true (1e10)"},
        {"() { cvr } stopped", "true ()"},
        {"(a) readonly { cvn } stopped", "true (a)"},
        {"() 5 string { cvs } stopped", "true (\\000\\000\\000\\000\\000) ()"},
        {"123456 3 string { cvs } stopped", "true (\\000\\000\\000) 123456"},
        {"1 5 string readonly { cvs } stopped", "true (\\000\\000\\000\\000\\000) 1"},
        {"5 1 5 string { cvrs } stopped", "true (\\000\\000\\000\\000\\000) 1 5"},
        {"5 37 5 string { cvrs } stopped", "true (\\000\\000\\000\\000\\000) 37 5"},
        {"5.0 16 5 string { cvrs } stopped", "true (\\000\\000\\000\\000\\000) 16 5.0"},
        {"1 { readonly } stopped", "true 1"},
        {"/n { rcheck } stopped", "true /n"},
        {"{ type } stopped", "true"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

}  // namespace
