// Array, element access and dictionary operators, and bind.
#include "ps_dict_ops.h"
#include "ps_ops_fixture.h"

namespace {

using PsArrays = PsOps;

TEST_F(PsArrays, ElementAccess) {
    // Intervals count from the start of the view they are taken from: 1 3 on [1 2 3 4 5] views [2
    // 3 4], and 1 1 on that gives [3]. An exit leaves only the innermost forall, so each of the
    // three repeat rounds leaves 1 and 2, and count finds 6. A forall over a dictionary pushes the
    // key and then the value.
    const Program_Case cases[] = {
        {"[1 2 3 4 5] 1 3 getinterval 1 1 getinterval", "[3]"},
        {"(abcde) 1 3 getinterval 1 2 getinterval", "(cd)"},
        {"(abc) dup 0 200 put 0 get", "200"},
        {"/a [1 2 3] def a 0 99 put a", "[99 2 3]"},
        {"/a [1 2 3] readonly def a 0 99 put a", "[99 2 3]"},
        {"/a [1 2 3 4] def a 1 2 getinterval 0 (x) put a", "[1 (x) 3 4]"},
        {"3 array", "[null null null]"},
        {"0 array", "[]"},
        {"[ ]", "[]"},
        {"{ 1 { 2 } 3 }", "{1 {2} 3}"},
        {"{ 1 { 2 } 3 } 1 get", "{2}"},
        {"[1 2 3] length (abcd) length 3 dict dup /k 1 put length", "1 4 3"},
        {"[1 2 3] aload", "[1 2 3] 3 2 1"},
        {"1 2 3 3 array astore", "[1 2 3]"},
        {"1 2 3 2 array astore", "[2 3] 1"},
        {"0 array astore", "[]"},
        {"/d 3 dict def d /k (v) put d /k get", "(v)"},
        {"[1 2 3] { dup 2 eq { exit } if } forall", "2 1"},
        {"0 [1 2 3] { add } forall", "6"},
        {"(a) { } forall", "97"},
        {"1 dict dup /k 5 put { } forall", "5 /k"},
        {"3 { [1 2 3] { dup 2 eq { exit } if } forall } repeat count", "6 2 1 2 1 2 1"},
        {"[[1 2] [3]] { { } forall } forall", "3 2 1"},
        {"/a [1 2 3] def a { pop a 2 0 put } forall a", "[1 2 0]"},
        {"(abcd) dup 1 (xy) putinterval", "(axyd)"},
        {"[1 2 3 4] dup 2 [8 9] putinterval", "[1 2 8 9]"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsArrays, ViewsShareTheirBody) {
    // getinterval views the container: a write through it shows in the container.
    EXPECT_EQ(Stack_After("/s (abcdef) def s 2 3 getinterval 0 88 put s"), "(abXdef)");
    Stack_After("5 array");
    PS_Item* array = PS_Peek_Oper_Stack(env, 1);
    auto* body = static_cast<PS_Array_Body*>(array->value.view->body);
    // A new array fills its slots with one shared null item, hence the count of 5 below. Storing
    // into a slot must therefore replace the pointer; changing the item itself would change the
    // whole array.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(body->elements[i], body->elements[0]);
    EXPECT_EQ(body->elements[0]->ref_count, 5);
}

TEST_F(PsArrays, PutintervalWithinOneBodyCopiesAsThroughATemporary) {
    // The source "abcd" overlaps its target one place to the right. Copying forward byte by byte
    // would read bytes already overwritten and give "aaaaaf".
    EXPECT_EQ(Stack_After("/s (abcdef) def s 1 s 0 4 getinterval putinterval s"), "(aabcdf)");
    // Here the source lies to the right of the target, so copying backward would be the wrong
    // order and give "eeeeef". Both directions have to work.
    EXPECT_EQ(Stack_After("/s (abcdef) def s 0 s 1 4 getinterval putinterval s"), "(bcdeef)");
    EXPECT_EQ(Stack_After("/a [1 2 3 4 5] def a 1 a 0 3 getinterval putinterval a"),
              "[1 1 2 3 5]");
}

TEST_F(PsArrays, ErrorsLeaveTheOperandsAsTheyWere) {
    // Bounds are checked before anything changes. An interval at 1 of length 2 needs 3 elements
    // and [1 2] has two; "xy" at 3 needs 5 characters and "abcd" has four. For putinterval an
    // index equal to the length is refused even for an empty source. A string element must be 0 to
    // 255, and an array may have at most 65535 elements.
    const Program_Case cases[] = {
        {"{ ] } stopped", "true"},
        {"1 { } stopped pop -1 { array } stopped", "true -1 1"},
        {"65536 { array } stopped", "true 65536"},
        {"[1 2] executeonly { aload } stopped", "true [1 2]"},
        {"1 [0 0] { astore } stopped", "true [0 0] 1"},
        {"1 2 [0 0] readonly { astore } stopped", "true [0 0] 2 1"},
        {"[1] 1 { get } stopped", "true 1 [1]"},
        {"[1] -1 { get } stopped", "true -1 [1]"},
        {"[1] /k { get } stopped", "true /k [1]"},
        {"(a) 1 { get } stopped", "true 1 (a)"},
        {"1 dict /k { get } stopped", "true /k -dict-"},
        {"[1] 0 [] { get } stopped", "true [] 0 [1]"},
        {"[1 2] 1 2 { getinterval } stopped", "true 2 1 [1 2]"},
        {"[1 2] -1 1 { getinterval } stopped", "true 1 -1 [1 2]"},
        {"(ab) executeonly 0 1 { getinterval } stopped", "true 1 0 (ab)"},
        {"/n { length } stopped", "true /n"},
        {"[1] 1 2 { put } stopped", "true 2 1 [1]"},
        {"(a) 0 256 { put } stopped", "true 256 0 (a)"},
        {"(a) 0 (b) { put } stopped", "true (b) 0 (a)"},
        // A full dictionary grows: the fourth put is no error.
        {"1 dict dup /a 1 put dup /b 2 put dup /c 3 put dup /d 4 { put } stopped exch length",
         "4 false"},
        {"(abcd) 4 () { putinterval } stopped", "true () 4 (abcd)"},
        {"(abcd) 3 (xy) { putinterval } stopped", "true (xy) 3 (abcd)"},
        {"(abcd) 0 [1] { putinterval } stopped", "true [1] 0 (abcd)"},
        {"(abcd) readonly 0 (x) { putinterval } stopped", "true (x) 0 (abcd)"},
        {"[1] [2] { forall } stopped", "true [2] [1]"},
        {"1 { } { forall } stopped", "true {} 1"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

using PsDicts = PsOps;

TEST_F(PsDicts, Operators) {
    // A string works as a key like the name with the same text. The store operator changes the
    // entry where the name is found and otherwise defines it in the current dictionary. The
    // dictionary stack starts with two entries, systemdict at the bottom. The requested room is
    // raised to a prime: 10 gives 11, 4 gives 5, 3 stays 3, and 0 still gives 3.
    const Program_Case cases[] = {
        {"/a 5 def (a) load", "5"},
        {"() 5 def count", "0"},
        {"/a 1 def /a 2 store a", "2"},
        {"/b 1 store b", "1"},
        {"1 dict begin /c 1 def /c 2 store c end /c where", "false 2"},
        {"/e 1 def userdict /e known userdict /nosuch known", "false true"},
        {"/nosuch where", "false"},
        {"/f 1 def /f where exch userdict eq", "true true"},
        {"countdictstack 1 dict begin countdictstack end", "3 2"},
        {"currentdict userdict eq", "true"},
        {"systemdict /add known errordict type", "dicttype true"},
        {"systemdict begin /sysdef 1 def end systemdict /sysdef known", "true"},
        {"10 array dictstack dup length exch 0 get systemdict eq", "true 2"},
        {"3 dict maxlength 4 dict maxlength 0 dict maxlength 10 dict maxlength", "11 3 5 3"},
        {"100 dict maxlength 2.9 dict maxlength", "3 101"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsDicts, CapacityIsTheNextPrimeAndAFullDictionaryGrows) {
    EXPECT_EQ(Stack_After("4 dict dup begin 1 1 5 { 0 def } for end length"), "5");
    // def, put and store past the room: the dictionary grows to the next prime above twice
    // its room and keeps every entry.
    EXPECT_EQ(Stack_After("4 dict begin 1 1 5 { 0 def } for { 6 0 def } stopped end"), "false");
    // The key already exists in a full dictionary, so its value is replaced and read back as 1.
    EXPECT_EQ(Stack_After("4 dict begin 1 1 5 { 0 def } for 5 1 def currentdict 5 get end"), "1");
    // The room for 4 is 5. The sixth key needs more, and the next prime above 2 * 5 is 11, so the
    // listing shows length 6 and then room 11.
    EXPECT_EQ(Stack_After("4 dict dup begin 1 1 6 { dup def } for end dup maxlength exch length"), "6 11");
    // Reaching 200 entries takes several growths. Reading keys 1, 77 and 200 checks that early,
    // middle and late entries can all be found after them.
    EXPECT_EQ(Stack_After("2 dict dup begin 1 1 200 { dup 10 mul def } for end "
                          "dup length exch dup 1 get exch dup 77 get exch 200 get"),
              "2000 770 10 200");
    // Storing to z replaces its value, while w is found nowhere and becomes a new entry, which
    // makes 4 in all.
    EXPECT_EQ(Stack_After("1 dict begin /x 1 def /y 2 def /z 3 def /z 4 store /w 5 store "
                          "currentdict length end"),
              "4");
}

TEST_F(PsDicts, ErrorsLeaveTheOperandsAsTheyWere) {
    // A real size is cut toward zero before the check, so -0.5 becomes 0 and is accepted, while
    // -1.5 becomes -1 and is refused. The array for dictstack must hold the whole stack, which is
    // two deep here, so one element is too few.
    const Program_Case cases[] = {
        {"-1 { dict } stopped", "true -1"},
        {"-1.5 { dict } stopped", "true -1.5"},
        {"65536 { dict } stopped", "true 65536"},
        {"-0.5 dict length", "0"},
        {"(x) { begin } stopped", "true (x)"},
        {"{ end } stopped", "true"},
        {"/k { def } stopped", "true /k"},
        {"[1] 2 { def } stopped", "true 2 [1]"},
        {"/nosuch { load } stopped", "true /nosuch"},
        {"1 dict begin /a 1 def /b 1 def /c 1 def /d 1 { def } stopped currentdict length end", "4 false"},
        {"1 { known } stopped", "true 1"},
        {"1 array { dictstack } stopped", "true [null]"},
        {"10 array readonly { dictstack } stopped", "true [null null null null null null null null null null]"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
    // The first end removes the dictionary just begun. The second would remove one of the two
    // permanent ones and is refused, which is the true listed first.
    EXPECT_EQ(Stack_After("1 dict begin { end } stopped { end } stopped"), "true false");
}

TEST_F(PsDicts, BindReplacesOperatorNames) {
    // A name is replaced only if it is executable and its lookup gives an operator: p is a
    // procedure and the redefined add is 5, so both stay names. Nested procedures are bound as
    // well, but a read-only or execute-only one is left as it is, even inside an outer one that is
    // bound.
    const Program_Case cases[] = {
        {"{ moveto lineto } bind", "{--moveto-- --lineto--}"},
        {"{ 1 { add } 2 } bind", "{1 {--add--} 2}"},
        {"/p { 1 } def { p add } bind", "{p --add--}"},
        {"{ add } readonly bind", "{add}"},
        {"{ add } executeonly bind", "{add}"},
        {"[ /add cvx ] bind", "[add]"},
        {"[ { add } readonly /sub cvx ] cvx bind", "{{add} --sub--}"},
        {"{ nosuchname } bind", "{nosuchname}"},
        {"/add 5 def { add } bind", "{add}"},
    };
    for (const Program_Case& c : cases) EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
}

TEST_F(PsDicts, BindEndsOnAProcedureThatContainsItself) {
    // The put stores the procedure in its own slot 1, replacing the 0, so a bind that follows
    // nested procedures without noting its path would never return.
    Stack_After("/p { add 0 } def /p load dup 1 /p load put bind");
    PS_Item* proc = PS_Peek_Oper_Stack(env, 1);
    auto* body = static_cast<PS_Array_Body*>(proc->value.view->body);
    EXPECT_EQ(body->elements[0]->type, PS_TYPE_OpCode);
    // The slot must still hold the same item, not a bound copy, while the name in slot 0 has
    // become an operator.
    EXPECT_EQ(body->elements[1], proc);
    // Break the cycle so that the environment gives everything back.
    Stack_After("/p load 1 0 put");
}

TEST_F(PsDicts, BindPrintsWhatItBoundInTestMode) {
    Stack_After("{ add }");
    // Switched on only after the program has run, and bind is called directly, so the captured
    // text comes from bind alone.
    env->Test_Mode = 1;
    std::string out;
    {
        Cout_Capture capture;
        EXPECT_EQ(PS_Function_bind(env), nullptr);
        out = capture.Text();
    }
    env->Test_Mode = 0;
    // Searching backward from position 0 can match only at the start, so this checks the beginning
    // of the output.
    EXPECT_EQ(out.rfind("B> [E,u,1](PS_TYPE_ARRAY)", 0), 0u) << out;
    EXPECT_NE(out.find("(PS_TYPE_OpCode)PS_OP_ADD"), std::string::npos) << out;
}

}  // namespace
