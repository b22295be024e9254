// Error raising, the operand checks and the operator table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PS_Defin.h"
#include "ps_error.h"
#include "ps_stack_dict.h"
#include "ps_test_env.h"

namespace {

// Gives each test a new environment with an empty errordict. Tests that need to know which error
// was raised call number_errors first; a raised error then comes back as an integer, and
// error_name turns it into its name. The environment is made after the base class's SetUp and
// freed before its TearDown, so its whole life lies between the two.
class PsErrors : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Make_Test_Environment(true);
    }
    void TearDown() override {
        Free_Test_Environment(env);
        VM_Balance_Test::TearDown();
    }
    // errordict maps each error name to an integer: its index in the error table.
    void number_errors() {
        // A null result from the put means the entry was stored; otherwise the result is an error
        // item.
        for (int i = 0; i < PS_Error_Name_Count; ++i) {
            PS_Item* error = PS_Dict_Put_Text(env, env->Error_Dict, LIB_String(PS_Error_Names[i]),
                                              PS_Create_Integer_Item(env, i));
            ASSERT_EQ(error, nullptr);
        }
    }
    // Takes over the caller's reference and gives it back, so it can be wrapped directly round a
    // check. No error gives an empty string, and an item that is not an integer, such as the
    // default handler, gives "?". The name is read before the release, which may free the item.
    std::string error_name(PS_Item* error) {
        if (error == nullptr) return "";
        std::string s = error->type == PS_TYPE_INTEGER ? PS_Error_Names[error->value.integer] : "?";
        PS_Release_Item(env, &error);
        return s;
    }
    void push(PS_Item* item) { ASSERT_TRUE(PS_Push_Oper_Stack(env, item)); }
    PS_Environment* env = nullptr;
};

TEST_F(PsErrors, EmptyErrordictGivesTheDefaultHandler) {
    PS_Item* handler = nullptr;
    {
        Cout_Capture capture;
        // With no entry for the name, the message goes to cout and the caller gets a new literal
        // string "==", which it alone owns; hence the reference count of 1.
        handler = PS_Raise_Error(env, LIB_String("typecheck"));
        EXPECT_EQ(capture.Text(), "(Error-Dict not defined) : typecheck\n");
    }
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->type, PS_TYPE_STRING);
    EXPECT_EQ(handler->executable, 0);
    EXPECT_EQ(handler->access, 0);
    EXPECT_EQ(handler->ref_count, 1);
    LIB_String text = PS_String_Text(handler);
    EXPECT_EQ(std::string(text.Text(), text.Length()), "==");
    // The release takes the address of the pointer and sets it to null, which the next line
    // checks.
    PS_Release_Item(env, &handler);
    EXPECT_EQ(handler, nullptr);

    // Even past the memory ceiling an error can be reported.
    VM_Set_Limit(1);
    {
        Cout_Capture capture;
        handler = PS_Raise_Error(env, "VMerror");
    }
    // The ceiling is taken away before the assertion, because a failing ASSERT leaves the test at
    // once and the limit of 1 would stay for whatever runs next.
    VM_Set_Limit(0);
    ASSERT_NE(handler, nullptr);
    PS_Release_Item(env, &handler);
}

TEST_F(PsErrors, StoredHandlerIsHandedOutWithAReference) {
    number_errors();
    PS_Item* handler = PS_Raise_Error(env, "rangecheck");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->ref_count, 2);  // errordict and the caller
    // error_name gives back the caller's reference; the one errordict holds remains.
    EXPECT_EQ(error_name(handler), "rangecheck");
}

TEST_F(PsErrors, ErrorTableHoldsTheOverflowAndMemoryErrors) {
    std::set<std::string> names(PS_Error_Names, PS_Error_Names + PS_Error_Name_Count);
    // A set drops repeats, so this counts the different names: an entry listed twice would make it
    // smaller.
    EXPECT_EQ(names.size(), 22u);
    for (const char* n : {"stackunderflow", "typecheck", "dictfull", "unmatchedmark",
                          "stackoverflow", "execstackoverflow", "dictstackoverflow",
                          "limitcheck", "VMerror", "interrupt"}) {
        EXPECT_TRUE(names.count(n)) << n;
        EXPECT_EQ(PS_Is_Error_Name(LIB_String(n)), 1);
    }
    EXPECT_EQ(PS_Is_Error_Name(LIB_String("nosucherror")), 0);
}

TEST_F(PsErrors, OperandChecksCountFirstThenTopDown) {
    number_errors();
    // add with one number: stackunderflow, the number stays.
    push(PS_Create_Integer_Item(env, 1));
    // The first mask belongs to the top of the stack (depth 1), the second to the item under it.
    // One integer for two masks fails on the count, before its type matters.
    EXPECT_EQ(error_name(PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)),
              "stackunderflow");
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 1);
    // a string on top of the number: depth 1 fails.
    push(PS_Create_String_Item(env, LIB_String("s")));
    EXPECT_EQ(error_name(PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)), "typecheck");
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 2);
    // depth 1 passes, depth 2 fails.
    EXPECT_EQ(error_name(PS_Check_Operands_2(env, 16, 16)), "typecheck");
    // Mask 16 accepts the string on top and the number mask the integer below. In the line before,
    // 16 for both depths let the string through and failed on the integer. 48 is 16 + 32, so it
    // accepts the string as well.
    EXPECT_EQ(PS_Check_Operands_2(env, 16, PS_MASK_NUMBER), nullptr);
    EXPECT_EQ(PS_Check_Operands_1(env, 48), nullptr);
    PS_Clear_Oper_Stack(env);

    // Eight operands for a check of twelve: stackunderflow before any type is looked at.
    for (int i = 0; i < 8; ++i) {
        push(PS_Create_Mark_Item(env));
    }
    // The mask 1 would refuse these marks with a typecheck, so the stackunderflow proves that the
    // count is tested first.
    EXPECT_EQ(error_name(PS_Check_Operands_12(env, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)),
              "stackunderflow");
    // All bits accept anything that is there.
    push(PS_Create_Null_Item(env));
    EXPECT_EQ(PS_Check_Operands_3(env, PS_MASK_ANY, PS_MASK_ANY, PS_MASK_ANY), nullptr);
    // A missing item is an underflow and not a typecheck, even under the mask that accepts every
    // type.
    EXPECT_EQ(error_name(PS_Check_Operand_Type(env, nullptr, PS_MASK_ANY)), "stackunderflow");
    PS_Clear_Oper_Stack(env);

    // Each family member checks its own depths in order: the first failing depth decides.
    struct { int depth_failing; } rows[] = {{1}, {3}, {5}, {7}};
    for (auto& r : rows) {
        // Pushed from 7 down to 1, so that d is the depth from the top when the loop ends. The
        // item at the failing depth is a mark and the others are integers.
        for (int d = 7; d >= 1; --d) {
            push(d == r.depth_failing ? static_cast<PS_Item*>(PS_Create_Mark_Item(env))
                                      : PS_Create_Integer_Item(env, d));
        }
        EXPECT_EQ(error_name(PS_Check_Operands_7(env, 1, 1, 1, 1, 1, 1, 1)), "typecheck");
        // The same stack passes once the mask at the mark's depth is 512, the bit for marks. For a
        // mark at depth 3 the masks are 1, 1, 512, 1, 1, 1, 1.
        EXPECT_EQ(PS_Check_Operands_7(env, r.depth_failing == 1 ? 512 : 1,
                                      r.depth_failing == 2 ? 512 : 1,
                                      r.depth_failing == 3 ? 512 : 1,
                                      r.depth_failing == 4 ? 512 : 1,
                                      r.depth_failing == 5 ? 512 : 1,
                                      r.depth_failing == 6 ? 512 : 1,
                                      r.depth_failing == 7 ? 512 : 1),
                  nullptr);
        // 513 is 512 + 1 and accepts a mark or an integer. These checks look at the top 4, 5 or 6
        // of the seven items and do not mind the rest.
        EXPECT_EQ(PS_Check_Operands_4(env, 513, 513, 513, 513), nullptr);
        EXPECT_EQ(PS_Check_Operands_5(env, 513, 513, 513, 513, 513), nullptr);
        EXPECT_EQ(PS_Check_Operands_6(env, 513, 513, 513, 513, 513, 513), nullptr);
        PS_Clear_Oper_Stack(env);
    }
    EXPECT_EQ(error_name(PS_Check_Operand_Count(env, 1)), "stackunderflow");
    EXPECT_EQ(PS_Check_Operand_Count(env, 0), nullptr);
}

TEST_F(PsErrors, OperatorTable) {
    // Equal counts mean that no operator name replaced another in the dictionary and none failed
    // to fit.
    EXPECT_EQ(env->System_Dict->value.dict->count, PS_Operator_Name_Count);
    EXPECT_EQ(env->System_Dict->value.dict->capacity, 2053);
    PS_Item* exit_op = PS_Dict_Get(env->System_Dict, LIB_String("exit"));
    PS_Item* break_op = PS_Dict_Get(env->System_Dict, LIB_String("break"));
    ASSERT_NE(exit_op, nullptr);
    ASSERT_NE(break_op, nullptr);
    // The two names have separate items that carry the same opcode, so the items differ while both
    // values are 79.
    EXPECT_NE(exit_op, break_op);
    EXPECT_EQ(exit_op->value.opcode, 79);
    EXPECT_EQ(break_op->value.opcode, 79);
    PS_Release_Item(env, &exit_op);
    PS_Release_Item(env, &break_op);
    PS_Item* pop = PS_Dict_Get(env->System_Dict, LIB_String("pop"));
    EXPECT_EQ(pop->type, PS_TYPE_OpCode);
    EXPECT_EQ(pop->executable, 1);
    EXPECT_EQ(pop->access, 0);
    // One reference belongs to the dictionary and one to this lookup, which is why each found item
    // is released here.
    EXPECT_EQ(pop->ref_count, 2);
    EXPECT_STREQ(PS_Opcode_Debug_Name(pop->value.opcode), "PS_OP_POP");
    PS_Release_Item(env, &pop);
    for (const char* missing : {"findfont", "StandardEncoding", "procset", ""}) {
        EXPECT_EQ(PS_Dict_Get(env->System_Dict, LIB_String(missing)), nullptr) << missing;
    }

    // Opcodes 0 and 1 have a debug name but no operator name, so the loop makes no dictionary
    // lookup for them.
    struct { int32_t opcode; const char* name; const char* debug; } rows[] = {
        {0, nullptr, "PS_OP_USER_DEFINED"}, {1, nullptr, "PS_OP_Nop"},
        {2, "pop", "PS_OP_POP"},             {33, "rrand", "PS_OP_RRAND"},
        {57, "userdict", "PS_OP_USERDICT"},  {79, "exit", "PS_OP_EXIT"},
        {100, "epsfrun", "PS_OP_EPSFRUN"},   {119, "=", "PS_OP_EQUALSIGN"},
        {120, "==", "PS_OP_EQUALEQUALSIGN"}, {129, "}", "PS_OP_BRACERIGHT"},
        {130, "]", "PS_OP_BRACKETRIGHT"},    {131, "usertime", "PS_OP_USERTIME"},
        {167, "currentundercolorremoval", "PS_OP_CURRENTUNDERCOLORREMOVAL"},
        {183, "invertmatrix", "PS_OP_INVERTMATRIX"}, {205, "eoclip", "PS_OP_EOCLIP"},
        {223, "setcurrentpoint", "PS_OP_SETCURRENTPOINT"}, {226, "type1fontread", "PS_OP_TYPE1FONTREAD"},
        {239, "renderbands", "PS_OP_RENDERBANDS"}, {241, ".findfont", "PS_OP_FINDFONT"},
        {252, "FontDirectory", "PS_OP_FONTDIRECTORY"},
        {253, ".StandardEncoding", "PS_OP_STANDARDENCODING"},
        {257, "setcachelimit", "PS_OP_SETCACHELIMIT"}, {261, ".procset", "PS_OP_PROCSET"},
    };
    for (auto& r : rows) {
        EXPECT_STREQ(PS_Opcode_Debug_Name(r.opcode), r.debug) << r.opcode;
        EXPECT_STREQ(PS_Opcode_Name(r.opcode), r.name) << r.opcode;
        if (r.name != nullptr) {
            PS_Item* op = PS_Dict_Get(env->System_Dict, LIB_String(r.name));
            ASSERT_NE(op, nullptr) << r.name;
            EXPECT_EQ(op->value.opcode, r.opcode);
            PS_Release_Item(env, &op);
        }
    }
    // 262 lies just past the last row and -1 before the first; both give null.
    EXPECT_EQ(PS_Opcode_Name(262), nullptr);
    EXPECT_EQ(PS_Opcode_Debug_Name(-1), nullptr);
    // Every opcode from 2 on is reachable by its name.
    std::set<std::string> debug_names;
    // The round trip from opcode to name to dictionary item must end at the same opcode. It starts
    // at 2 because 0 and 1 have no name to look up.
    for (int32_t op = 0; op < PS_Opcode_Count; ++op) {
        debug_names.insert(PS_Opcode_Debug_Name(op));
        if (op >= 2) {
            PS_Item* found = PS_Dict_Get(env->System_Dict, LIB_String(PS_Opcode_Name(op)));
            ASSERT_NE(found, nullptr) << op;
            EXPECT_EQ(found->value.opcode, op);
            PS_Release_Item(env, &found);
        }
    }
    // Two opcodes with the same debug name would make the set smaller than 262.
    EXPECT_EQ(debug_names.size(), 262u);
}

TEST_F(PsErrors, DefineOpcodeIntoAFullDictionary) {
    // There is room for three operators. The definition does not stop at the first one that fails:
    // it goes through the whole table and prints one line for each name left over.
    PS_Item* small = PS_Create_Dict_Item(env, 3);
    std::string out;
    {
        Cout_Capture capture;
        PS_Define_Operators(env, small);
        out = capture.Text();
    }
    EXPECT_EQ(small->value.dict->count, 3);
    size_t lines = 0;
    // The search goes on one character after the last hit, so each message is counted once and the
    // loop ends when find returns npos.
    for (size_t at = out.find("(PS_Defin) Define Opcode fatal error !!\n"); at != std::string::npos;
         at = out.find("(PS_Defin) Define Opcode fatal error !!\n", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, static_cast<size_t>(PS_Operator_Name_Count - 3));
    // No reference was taken on this dictionary, so it goes by PS_Free_Item and not by
    // PS_Release_Item.
    PS_Free_Item(env, &small);
}

}  // namespace
