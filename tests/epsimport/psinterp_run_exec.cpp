// The execution driver, the operator dispatch and the control operators.
#include <cstring>

#include "PS_Defin.h"
#include "ps_error.h"
#include "ps_file.h"
#include "ps_run_util.h"

namespace {

class PsExec : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Start_Environment(folder.Path());
    }
    void TearDown() override {
        PS_Free_Environment(&env);
        VM_Balance_Test::TearDown();
    }
    // The operand stack after the program, top first, separated by blanks.
    std::string Stack_After(const std::string& program) {
        PS_Clear_Oper_Stack(env);
        {
            Cout_Capture quiet;
            Run_Text(env, program);
        }
        std::string text = Operand_Stack_Text(env);
        for (char& c : text) if (c == '\n') c = ' ';
        if (!text.empty()) text.pop_back();
        return text;
    }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};

TEST_F(PsExec, ProgramsLeaveTheirOperands) {
    struct Case {
        const char* program;
        const char* stack;  // top first
    } cases[] = {
        {"", ""},
        {"1 2 3", "3 2 1"},
        {"{1 2 add}", "{1 2 add}"},
        {"{ {1} 2 }", "{{1} 2}"},
        {"{1 2} exec", "2 1"},
        {"[1 2 3] exec", "[1 2 3]"},
        {"[ 1 [2 (x)] ]", "[1 [2 (x)]]"},
        {"[ ]", "[]"},
        {"true {1} if", "1"},
        {"false {1} if", ""},
        {"true {1} {2} ifelse false {1} {2} ifelse", "2 1"},
        {"1 1 3 {} for", "3 2 1"},
        {"1 0.5 2 {} for", "2.0 1.5 1.0"},
        {"1.0 1 3 {} for", "3.0 2.0 1.0"},
        {"1 1.0 3 {} for", "3.0 2.0 1.0"},
        {"3 -1 1 {} for", "1 2 3"},
        {"1 1 0 {} for", ""},
        {"3 {7} repeat", "7 7 7"},
        {"0 {7} repeat -5 {7} repeat", ""},
        {"{exit} loop 5", "5"},
        {"{true {exit} if 2} loop", "2"},
        {"{stop} stopped", "true"},
        {"{1} stopped", "false 1"},
        {"5 stopped", "false 5"},
        {"{{stop} loop} stopped", "false"},
        {"{1 undefinedname 2} stopped", "true 1"},
        {"{ 1 {2 stop} stopped 3 } stopped", "false 3 true 2 1"},
        {"1 1 2 { 1 1 2 {} for } for", "2 1 2 2 1 1"},
        {"//true", "true"},
        {"{ 1 //add }", "{1 --add--}"},
        {"mark null", "null -mark-"},
        {"} {1 2 add}", "{1 2 add}"},  // a stray } does not open the next body for running
        // Faults mended: stop ends for and repeat; an inner stopped does not switch off
        // the outer one; an exit outside a loop does not eat the next loop's turns.
        {"{ 3 { 1 stop } repeat } stopped", "true 1"},
        {"{ 1 1 3 { stop } for } stopped", "true 1"},
        {"{ {1} stopped pop2 } stopped", "true false 1"},
        {"{ exit } exec 2 {9} repeat", "9 9"},
        {"{ exit } exec 1 1 2 {} for", "2 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
        EXPECT_EQ(PS_Stack_Count(env->Exec_Stack), 0) << c.program;
        EXPECT_EQ(env->Proc_Depth, 0) << c.program;
    }
}

TEST_F(PsExec, ExecutedStringsMapBytesLikeFiles) {
    EXPECT_EQ(Stack_After("1\n2"), "2 1");
    EXPECT_EQ(Stack_After("(a\tb)"), "(a b)");
    EXPECT_EQ(Stack_After("(caf\xE9)"), "(caf\\351)");
}

TEST_F(PsExec, ControlOperatorsCheckTheirOperands) {
    struct Case {
        const char* program;
        const char* stack;
    } cases[] = {
        {"{1} true if", "true {1}"},
        {"true [1] if", "[1] true"},
        {"true [1] {2} ifelse", "{2} [1] true"},
        {"[1] loop", "[1]"},
        {"1 1 3 [1] for", "[1] 3 1 1"},
        {"(x) 1 3 {} for", "{} 3 1 (x)"},
        {"3 [1] repeat", "[1] 3"},
        {"exec", ""},
        {"if", ""},
        {"stopped", ""},
        {"5 execstack", "5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Stack_After(c.program), c.stack) << c.program;
    }
}

TEST_F(PsExec, ExecutionStackQueries) {
    // countexecstack inside a procedure counts the procedure and the program text.
    EXPECT_EQ(Stack_After("{ countexecstack } exec"), "2");
    EXPECT_EQ(Stack_After("countexecstack"), "1");
    Cout_Capture quiet;
    PS_Clear_Oper_Stack(env);
    PS_Item* array = PS_Create_Array_Item(env, 5);
    PS_Push_Oper_Stack(env, array);
    PS_Item* op = PS_Create_Operator_Item(env, PS_OP_EXECSTACK);
    PS_Retain_Item(op);
    PS_Item* string = PS_Create_String_Item(env, LIB_String("x"));
    PS_Push_Exec_Stack(env, string);
    EXPECT_EQ(PS_Execute_Operator(env, op), nullptr);
    EXPECT_EQ(Operand_Stack_Text(env), "[(x)]\n");
    PS_Clear_Oper_Stack(env);
    array = PS_Create_Array_Item(env, 5);
    array->access = PS_ACCESS_READ_ONLY;
    PS_Push_Oper_Stack(env, array);
    PS_Item* error = PS_Execute_Operator(env, op);
    EXPECT_NE(error, nullptr);
    PS_Release_Item(env, &error);
    EXPECT_EQ(Operand_Stack_Text(env), "execstack\n[null null null null null]\n");
    PS_Clear_Exec_Stack(env);
    PS_Release_Item(env, &op);
}

TEST_F(PsExec, DispatchRunsCallbacksAndOpcodesAndNamesErrors) {
    struct Case {
        int32_t opcode;
        const char* operands;  // program run first
        const char* stack;     // after the operator, top first
    } cases[] = {
        {0, "1", "1"},
        {1, "1", "1"},
        {300, "1", "1"},
        {PS_OP_EPSFRUN, "1", "1"},
        {PS_OP_COPYPAGE, "1", "1"},
        {PS_OP_RENDERBANDS, "", ""},
        {PS_OP_ADD, "1", "add 1"},
        {PS_OP_BRACERIGHT, "1", "} 1"},
        {PS_OP_BRACKETRIGHT, "", "]"},
        {PS_OP_EXIT, "", "exit"},
        {PS_OP_STOP, "", ""},  // invalidexit without a name
        {PS_OP_QUIT, "", ""},
        {PS_OP_START, "", ""},
    };
    for (const Case& c : cases) {
        Stack_After(c.operands);
        PS_Item* op = PS_Create_Operator_Item(env, c.opcode);
        PS_Retain_Item(op);
        Cout_Capture quiet;
        PS_Item* error = PS_Execute_Operator(env, op);
        PS_Release_Item(env, &error);
        PS_Release_Item(env, &op);
        std::string text = Operand_Stack_Text(env);
        for (char& ch : text) if (ch == '\n') ch = ' ';
        if (!text.empty()) text.pop_back();
        EXPECT_EQ(text, c.stack) << c.opcode;
    }
    // A failing callback leaves the name "user defined".
    PS_Clear_Oper_Stack(env);
    PS_Item* op = PS_Create_Operator_Item(env, 0);
    op->callback = [](PS_Environment* e) { return PS_Raise_Error(e, "rangecheck"); };
    PS_Retain_Item(op);
    Cout_Capture quiet;
    PS_Item* error = PS_Execute_Operator(env, op);
    EXPECT_NE(error, nullptr);
    PS_Release_Item(env, &error);
    PS_Release_Item(env, &op);
    EXPECT_EQ(Operand_Stack_Text(env), "user defined\n");
}

TEST_F(PsExec, UsertimePushesTheProcessorTime) {
    EXPECT_EQ(Stack_After("usertime").find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 1);
}

TEST_F(PsExec, ErrorsRunTheirHandlerFromErrordict) {
    // A handler in errordict runs with the offending name on top.
    PS_Item* handler = PS_Create_Array_Item(env, 2);
    handler->executable = 1;
    auto* body = static_cast<PS_Array_Body*>(handler->value.view->body);
    body->elements[0] = PS_Create_Integer_Item(env, 99);
    body->elements[1] = PS_Create_Operator_Item(env, PS_OP_BRACKETRIGHT);
    PS_Retain_Item(body->elements[0]);
    PS_Retain_Item(body->elements[1]);
    PS_Dict_Put_Text(env, env->Error_Dict, LIB_String("undefined"), handler);
    PS_Dict_Put_Text(env, env->Error_Dict, LIB_String("stackunderflow"), handler);
    // The undefined name stays for the handler, which adds 99 and closes the array.
    EXPECT_EQ(Stack_After("[ nosuch"), "[nosuch 99]");
}

TEST_F(PsExec, ErrorPathWithoutErrordictPrintsHandlerAndName) {
    PS_Item* errordict = env->Error_Dict;
    env->Error_Dict = nullptr;
    PS_Clear_Oper_Stack(env);
    std::string out = Run_Text_Output(env, "1 nosuch 2");
    EXPECT_EQ(out,
              "%%>>> !!! No Dict !!! >>> 9 undefined\n"
              "(Error-Dict not defined) : undefined\n"
              "  [L,u,1](PS_TYPE_STRING) (2,1) ==\n\n"
              "  [E,u,1](PS_TYPE_NAME)nosuch\n");
    EXPECT_EQ(Operand_Stack_Text(env), "2\n1\n");
    env->Error_Dict = errordict;
}

TEST_F(PsExec, TraceShowsEveryObjectScheduled) {
    env->Test_Mode = 1;
    std::string out = Run_Text_Output(env, "7");
    EXPECT_EQ(out, " Scan Buffer : >7< (1) :  55\nE> \n[L,u,0](PS_TYPE_INTEGER)7\n\n");
    // The handler of an error (the text "==") runs untraced.
    out = Run_Text_Output(env, "nosuch");
    EXPECT_EQ(out, " Scan Buffer : >nosuch< (6) :  110 111 115 117 99 104\n"
                   "E> \n[E,u,0](PS_TYPE_NAME)nosuch\n\n"
                   "(Error-Dict not defined) : undefined\n"
                   "[E,u,1](PS_TYPE_NAME)nosuch\n");
    EXPECT_EQ(env->Test_Mode, 1);
    env->Test_Mode = 0;
}

TEST_F(PsExec, RunawayRecursionEndsInExecstackoverflow) {
    const char* programs[] = {
        "/f { f } def",  // def is not there yet: the recursion is built by hand below
    };
    (void)programs;
    // f = { f }: each call keeps its procedure on the execution stack.
    PS_Item* proc = PS_Create_Array_Item(env, 1);
    proc->executable = 1;
    static_cast<PS_Array_Body*>(proc->value.view->body)->elements[0] =
        PS_Create_Name_Item(env, LIB_String("f"));
    PS_Retain_Item(static_cast<PS_Array_Body*>(proc->value.view->body)->elements[0]);
    PS_Dict_Put_Text(env, env->User_Dict, LIB_String("f"), proc);
    // g = { { g } loop }: every level nests a loop (a native run of the driver).
    PS_Item* inner = PS_Create_Array_Item(env, 1);
    inner->executable = 1;
    static_cast<PS_Array_Body*>(inner->value.view->body)->elements[0] =
        PS_Create_Name_Item(env, LIB_String("g"));
    PS_Retain_Item(static_cast<PS_Array_Body*>(inner->value.view->body)->elements[0]);
    PS_Item* outer = PS_Create_Array_Item(env, 2);
    outer->executable = 1;
    auto* ob = static_cast<PS_Array_Body*>(outer->value.view->body);
    ob->elements[0] = inner;
    ob->elements[1] = PS_Create_Operator_Item(env, PS_OP_LOOP);
    PS_Retain_Item(ob->elements[0]);
    PS_Retain_Item(ob->elements[1]);
    PS_Dict_Put_Text(env, env->User_Dict, LIB_String("g"), outer);
    for (const char* program : {"1 f 2", "1 g 2", "1 { { { g } loop } loop } loop 2"}) {
        PS_Clear_Oper_Stack(env);
        std::string out = Run_Text_Output(env, program);
        EXPECT_NE(out.find("(Error-Dict not defined) : execstackoverflow"), std::string::npos)
            << program;
        EXPECT_EQ(PS_Stack_Count(env->Exec_Stack), 0) << program;
        EXPECT_EQ(env->Job_Interrupted, 0) << program;
        // The job ended: what follows the runaway call did not run.
        EXPECT_EQ(Operand_Stack_Text(env).find("2\n"), std::string::npos) << program;
    }
}

// A nesting a million levels deep, built by the program's own operators, is walked by
// bind and ==, compared, and freed when its name goes, without running out of C stack
// (the other kinds of nesting come apart the same way; a tenth of the depth keeps them quick).
TEST_F(PsExec, MillionLevelNestingsAreWalkedAndFreed) {
    struct Case {
        const char* what;
        const char* build;
        const char* walk;
        const char* free;
    } cases[] = {
        {"arrays", "/a [] def 1000000 { /a [a] def } repeat", "a == a a eq ==", "/a null def"},
        {"procedures", "/p {} def 100000 { /p [/p load] cvx def } repeat",
         "/p load bind == /p load 1 array copy pop", "/p 0 def"},
        {"dictionaries", "/d 1 dict def 100000 { /d 1 dict dup /x d put def } repeat",
         "d length == d /x get d eq ==", "/d 0 def"},
        {"mixed", "/m [] def 100000 { /m 1 dict dup /x [m] put def } repeat",
         "m /x get 0 get length ==", "/m 0 def"},
    };
    Run_Text_Output(env, "/a null def /p 0 def /d 0 def /m 0 def");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PS_Clear_Oper_Stack(env);
        const int32_t before = VM_State.VM_Used;
        const std::string out =
            Run_Text_Output(env, std::string(c.build) + " " + c.walk + " " + c.free + " (end) =");
        EXPECT_EQ(out.find("Error"), std::string::npos) << out.substr(0, 2000);
        EXPECT_NE(out.find("(end)"), std::string::npos) << out.substr(0, 2000);
        EXPECT_EQ(VM_State.VM_Used, before) << "every level given back";
    }
}

TEST_F(PsExec, AStepBudgetInterruptsEndlessLoops) {
    env->Step_Budget = 100000;
    for (const char* program : {"{} loop", "{ {} loop } loop", "1 0 1 {} for", "1 { 1 {} repeat } loop"}) {
        std::string out = Run_Text_Output(env, program);
        EXPECT_NE(out.find("(Error-Dict not defined) : interrupt"), std::string::npos) << program;
        EXPECT_EQ(PS_Stack_Count(env->Exec_Stack), 0) << program;
    }
    // The next job runs normally.
    EXPECT_EQ(Stack_After("3 {1} repeat"), "1 1 1");
    env->Step_Budget = 0;
}

// The job's last line names the budget that stopped it and its size.
TEST_F(PsExec, TheBudgetThatStopsAProgramIsNamedLast) {
    struct Case {
        const char* program;
        int64_t steps, ms, path_bytes;
        uint8_t kind;
        const char* last_line;
    } cases[] = {
        {"{} loop", 5000, 0, 0, PS_BUDGET_STEPS,
         ">>> PS (PS_Execute) Budget exhausted: the program was stopped after 5000 steps"},
        {"{} loop", 0, 50, 0, PS_BUDGET_TIME,
         ">>> PS (PS_Execute) Budget exhausted: the program was stopped after 0.05 s ("},
        {"0 0 moveto { 1 1 rlineto } loop", 0, 0, 4096, PS_BUDGET_PATH,
         ">>> PS (PS_Execute) Budget exhausted: the program was stopped when its paths reached 4096 bytes"},
    };
    const int64_t held = env->Path_Bytes;  // the clip path
    for (const Case& c : cases) {
        env->Step_Budget = c.steps;
        env->Time_Budget_Ms = c.ms;
        env->Path_Budget = c.path_bytes;
        env->Budget_Exhausted = 0;
        std::string out = Run_Text_Output(env, c.program);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        const std::string last = out.substr(out.rfind('\n') + 1);
        EXPECT_EQ(last.compare(0, std::strlen(c.last_line), c.last_line), 0) << c.program << ": " << last;
        EXPECT_EQ(env->Budget_Exhausted, c.kind) << c.program;
        EXPECT_EQ(PS_Stack_Count(env->Exec_Stack), 0) << c.program;
        // The path stopped at its budget.
        EXPECT_LE(env->Path_Bytes, c.path_bytes > 0 ? c.path_bytes : env->Path_Bytes);
        Run_Text_Output(env, "newpath");
    }
    env->Step_Budget = 0;
    env->Time_Budget_Ms = 0;
    env->Path_Budget = PS_Default_Path_Budget;
    // A freed path gives its bytes back: a new one may be as long again.
    EXPECT_EQ(env->Path_Bytes, held);
    EXPECT_EQ(Stack_After("0 0 moveto 1 1 lineto 2 2 lineto currentpoint"), "2.0 2.0");
}

// A loop that fails on every turn writes its first errors and a count of the others, not
// two lines for each.
TEST_F(PsExec, ErrorsOfALoopAreWrittenUpToALimitAndCounted) {
    std::string out = Run_Text_Output(env, "1 1 1000 { pop (a) 1 add pop pop } for");
    size_t lines = 0, errors = 0;
    for (size_t at = out.find("(Error-Dict not defined) : typecheck"); at != std::string::npos;
         at = out.find("(Error-Dict not defined) : typecheck", at + 1))
        ++errors;
    for (char ch : out) lines += ch == '\n';
    EXPECT_EQ(errors, size_t(PS_Error_Report_Limit));
    EXPECT_LE(lines, size_t(2 * PS_Error_Report_Limit + 1));
    EXPECT_NE(out.find(">>> PS (PS_Execute) 900 more errors not shown (1000 in all)"), std::string::npos) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
    // The silent errors still took the failing operator's name: the stack is as after
    // reported ones (the operands of each failed add stay; clear emptied them).
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 0);
    // The next run counts afresh.
    out = Run_Text_Output(env, "(a) 1 add clear");
    EXPECT_NE(out.find("(Error-Dict not defined) : typecheck"), std::string::npos);
    EXPECT_EQ(out.find("more errors"), std::string::npos);
}

// A path that doubles with every turn (clip prepends a copy of the path, clippath
// copies the clip path back) costs its copying against the budget, one step for each
// segment copied: the job is interrupted once the copies reach the budget, before the
// path grows to millions of segments.
TEST_F(PsExec, PathCopiesCountAgainstTheStepBudget) {
    env->Step_Budget = 20000;
    std::string out = Run_Text_Output(env, "0 0 moveto 10 10 lineto 10 0 lineto closepath {clippath clip} loop");
    EXPECT_NE(out.find("(Error-Dict not defined) : interrupt"), std::string::npos);
    EXPECT_EQ(PS_Stack_Count(env->Exec_Stack), 0);
    env->Step_Budget = 0;
    Run_Text_Output(env, "initclip newpath");
}

TEST_F(PsExec, AFullOperandStackIsEmptiedBeforeTheError) {
    std::string program;
    for (int i = 0; i < 2100; ++i) program += "1 ";
    std::string out = Run_Text_Output(env, program);
    EXPECT_NE(out.find("(Error-Dict not defined) : stackoverflow"), std::string::npos);
    EXPECT_LT(PS_Stack_Count(env->Oper_Stack), 200);
}

TEST_F(PsExec, ProgressIsReportedWhileAFileRuns) {
    static std::vector<int> seen;
    seen.clear();
    env->Progress_Callback = [](int percent, PS_File_Record*) { seen.push_back(percent); };
    std::string path = folder.Write("p.ps", "1 2 3 4 5 6 7 8 9 10");
    PS_Load_File(env, LIB_String(path.c_str()));
    env->Progress_Callback = nullptr;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 100);
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 10);
}

TEST_F(PsExec, OtherExecutableObjectsMoveToTheOperandStack) {
    PS_Item* number = PS_Create_Integer_Item(env, 5);
    number->executable = 1;
    PS_Push_Exec_Stack(env, number);
    PS_Execute(env);
    EXPECT_EQ(Operand_Stack_Text(env), "5\n");
    EXPECT_EQ(PS_Stack_Count(env->Exec_Stack), 0);
    PS_Execute(env);  // an empty execution stack: at once
}

TEST_F(PsExec, ErrorReportRunsTheHandlerAndEmptiesTheStacks) {
    Stack_After("1 2");
    PS_Item* handler = PS_Create_String_Item(env, LIB_String("3"));
    PS_Retain_Item(handler);
    Cout_Capture capture;
    PS_Error_Report(env, handler);
    PS_Release_Item(env, &handler);
    EXPECT_EQ(capture.Text(), "Operanden_Stack\n---------------\nExec_Stack\n----------\n");
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 0);
    Cout_Capture dumped;
    Run_Text(env, "dump 4 dump true setconditionhandler");
    EXPECT_EQ(dumped.Text(), "(Error-Dict not defined) : stackunderflow\n"
                             "%%%%[ Error: stackunderflow ; OffendingCommand: dump ]\n"
                             "[L,u,1](PS_TYPE_INTEGER)4\n");
    EXPECT_EQ(env->Condition_Flag, 1);
    Run_Text(env, "false setconditionhandler");
    EXPECT_EQ(env->Condition_Flag, 0);
}

}  // namespace
