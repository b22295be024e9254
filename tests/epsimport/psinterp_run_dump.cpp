// The diagnostic printers, byte for byte.
#include "PS_Defin.h"
#include "ps_dump.h"
#include "ps_run_util.h"

namespace {

// Pins the exact output of the printers for items, stacks, dictionaries, arrays and the whole
// environment. The tests make items directly or run short programs that call the dump operators,
// and compare the captured text. Many expected lines contain a reference count, so the way an item
// is retained, stored or released before the dump is part of what is compared.
class PsDump : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Start_Environment(folder.Path());
    }
    void TearDown() override {
        PS_Free_Environment(&env);
        VM_Balance_Test::TearDown();
    }
    template <class F>
    std::string Output(F f) {
        Cout_Capture capture;
        f();
        return capture.Text();
    }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};

TEST_F(PsDump, OneLineForms) {
    PS_Item* op = PS_Create_Operator_Item(env, PS_OP_ADD);
    // Counts are set by hand here, without retaining, so that the third field in the brackets has
    // a known value.
    op->ref_count = 2;
    PS_Item* string = PS_Create_String_Item(env, LIB_String("abc"));
    string->ref_count = 1;
    PS_Item* empty_name = PS_Create_Literal_Name_Item(env, LIB_String(""));
    PS_Item* yes = PS_Create_Boolean_Item(env, 1);
    PS_Item* no = PS_Create_Boolean_Item(env, 0);
    PS_Item* blanks = PS_Create_String_Item(env, LIB_String("   "));
    // Bytes outside the printable range appear as signed numbers in angle brackets: the line feed
    // as <10>, and 0xE4, which is 228, as 228 - 256 = <-28>.
    std::string bytes = "a\n";
    bytes += '\xE4';
    PS_Item* odd = PS_Create_String_Item(env, LIB_String(bytes.c_str()));
    PS_Item* mark = PS_Create_Mark_Item(env);
    mark->access = PS_ACCESS_NONE;
    // With 5, which is neither 0 nor 1, the dump drops the E or L letter and the brackets hold
    // just access and count.
    mark->executable = 5;
    struct Case {
        const PS_Item* item;
        int depth;
        const char* text;
    } cases[] = {
        {nullptr, 0, "<NIL>\n"},
        {op, 0, "[E,u,2](PS_TYPE_OpCode)PS_OP_ADD\n"},
        {string, 0, "[L,u,1](PS_TYPE_STRING) (3,1) abc\n\n"},
        {empty_name, 0, "[L,u,0](PS_TYPE_NAME)L\xE4nge 0 --> NIL\n\n"},
        {yes, 0, "[L,u,0](PS_TYPE_BOOLEAN) TRUE\n"},
        {no, 2, " [L,u,0](PS_TYPE_BOOLEAN)FALSE\n"},
        {blanks, 0, "[L,u,0](PS_TYPE_STRING) (3,1) \n\n"},
        {odd, 0, "[L,u,0](PS_TYPE_STRING) (3,1) a<10><-28>\n\n"},
        {mark, 0, "[n,0](PS_TYPE_MARK)<MARK>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Output([&] { PS_Dump_Item(c.item, c.depth); }), c.text);
    }
    PS_Item* long_string = PS_Create_String_Item(env, LIB_String(std::string(100, 'x').c_str()));
    // A line break goes in after 65 characters, so 100 of them split into 65 and 35, with no line
    // feed at the end.
    EXPECT_EQ(Output([&] { PS_Dump_String_Text(PS_String_Text(long_string)); }),
              std::string(65, 'x') + "\n" + std::string(35, 'x'));
    for (PS_Item* item : {op, string, empty_name, yes, no, blanks, odd, mark, long_string}) {
        // The hand-set counts go back to 0, so that each item is freed as one without holders. The
        // loop variable is a copy: the named pointers still hold the old addresses afterwards and
        // must not be used.
        item->ref_count = 0;
        PS_Free_Item(env, &item);
    }
}

TEST_F(PsDump, StacksAndDictionaries) {
    PS_Item* stack = PS_Create_Stack_Item(env, 5);
    PS_Retain_Item(stack);
    for (int v : {7, 8, 9}) PS_Push_Stack(stack, PS_Create_Integer_Item(env, v));
    PS_Item* top = PS_Pop_Stack(stack);
    // Popping hands the stack's reference to the caller, who has to release it. The 9 is then
    // gone, and the dump lists 7 and 8 from the bottom up, numbered from 0.
    PS_Release_Item(env, &top);
    EXPECT_EQ(Output([&] { PS_Dump_Stack(stack, 2); }),
              " 0      [L,u,1](PS_TYPE_INTEGER)7\n 1      [L,u,1](PS_TYPE_INTEGER)8\n");
    PS_Release_Item(env, &stack);

    PS_Item* dict = PS_Create_Dict_Item(env, 5);
    PS_Retain_Item(dict);
    PS_Item* key = PS_Create_Literal_Name_Item(env, LIB_String("foo"));
    PS_Dict_Put(env, dict, key, PS_Create_Integer_Item(env, 1));
    int32_t slot = PS_Dict_Find_Slot(dict, key);
    // The slot is looked up rather than written down, as it depends on where the dictionary places
    // the key. It is padded to two columns, so slot 4 would start the line as " 4".
    std::string expected = std::string(slot < 10 ? " " : "") + std::to_string(slot) +
                           "  [L,u,1](PS_TYPE_NAME)foo\n    [L,u,1](PS_TYPE_INTEGER)1\n";
    EXPECT_EQ(Output([&] { PS_Dump_Dict_Entries(dict, 2); }), expected);
    // A dictionary inside a dictionary shows one line in the tree.
    PS_Item* outer = PS_Create_Dict_Item(env, 3);
    PS_Retain_Item(outer);
    PS_Item* inner_key = PS_Create_Literal_Name_Item(env, LIB_String("d"));
    // The inner dictionary now has two holders, this test and outer, which is the 2 in the tree
    // line. Both are released at the end.
    PS_Dict_Put(env, outer, inner_key, dict);
    int32_t outer_slot = PS_Dict_Find_Slot(outer, inner_key);
    EXPECT_EQ(Output([&] { PS_Dump_Item_Tree(outer, 0); }),
              "[L,u,1](PS_TYPE_DICT)" + std::to_string(outer_slot) +
                  " [L,u,1](PS_TYPE_NAME)d\n  [L,u,2](PS_TYPE_DICT)\n\n");
    PS_Release_Item(env, &outer);
    PS_Release_Item(env, &dict);
}

TEST_F(PsDump, ArraysShowTheirAddressAndElements) {
    PS_Item* array = PS_Create_Array_Item(env, 2);
    PS_Retain_Item(array);
    auto* body = static_cast<PS_Array_Body*>(array->value.view->body);
    body->elements[0] = PS_Create_Integer_Item(env, 3);
    // Writing into the body bypasses any counting, so the reference held by the array is added by
    // hand. The second element stays null and prints as <NIL>; elements are numbered from 1.
    PS_Retain_Item(body->elements[0]);
    std::string out = Output([&] { PS_Dump_Array_Item(array, 1); });
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(array));
    EXPECT_EQ(out, std::string("(Addr :") + address + "\n1[L,u,1](PS_TYPE_INTEGER)3\n2<NIL>\n");
    PS_Release_Item(env, &array);
}

TEST_F(PsDump, DumpOperatorsWriteBanners) {
    struct Case {
        const char* program;
        const char* text;
    } cases[] = {
        {"dumpexec", "---------- EXEC >>>>>>>>>>\n 0      [L,u,1](PS_TYPE_STRING) (8,1) dumpexec\n\n"
                     "<<<<<<<<<< EXEC ----------\n"},
        {"5 dumpoper", "---------- OPER >>>>>>>>>>\n 0      [L,u,1](PS_TYPE_INTEGER)5\n"
                       "<<<<<<<<<< OPER ----------\n"},
        // The handler (the text "==") prints the name of the operator.
        {"dumpdict", "---------- DICT >>>>>>>>>>\n(Error-Dict not defined) : stackunderflow\n"
                     "<<<<<<<<<< DICT ----------\n[E,u,1](PS_TYPE_NAME)dumpdict\n"},
        {"3 dumpdict", "---------- DICT >>>>>>>>>>\n(Error-Dict not defined) : typecheck\n"
                       "<<<<<<<<<< DICT ----------\n[E,u,1](PS_TYPE_NAME)dumpdict\n"},
    };
    for (const Case& c : cases) {
        // Clearing before each program, not after it, leaves the operand of the last case in
        // place: the 3 that dumpdict refused is still there for the check below.
        PS_Clear_Oper_Stack(env);
        EXPECT_EQ(Run_Text_Output(env, c.program), c.text) << c.program;
    }
    EXPECT_EQ(Operand_Stack_Text(env), "3\n");
    PS_Clear_Oper_Stack(env);
    EXPECT_EQ(Run_Text_Output(env, "userdict dumpdict").find("---------- DICT >>>>>>>>>>\n"), 0u);
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 0);
}

TEST_F(PsDump, AnUnbalancedReleaseIsListedBeforeTheFree) {
    // A new item has count 0, so releasing it without a retain takes it to -1. The item is printed
    // with that count, then freed, and the pointer is cleared.
    PS_Item* item = PS_Create_Integer_Item(env, 12);
    EXPECT_EQ(Output([&] { PS_Release_Item(env, &item); }), "[L,u,-1](PS_TYPE_INTEGER)12\n");
    EXPECT_EQ(item, nullptr);
}

TEST_F(PsDump, EnvironmentDump) {
    EXPECT_EQ(Output([] { PS_Dump_Environment(nullptr); }),
              "Environment ist NIL NIL NIL NIL !!!!!!!\n");
    std::string out = Output([&] { EXPECT_EQ(PS_Dump_Environment(env), 0); });
    const std::string separator = " " + std::string(61, '-') + "\n";
    // A match at position 0 shows that the error dictionary comes first, is read-only (the r) and
    // has no entries listed under it.
    EXPECT_EQ(out.rfind(separator + " Dump Error_Dict \n" + separator + "[L,r,1](PS_TYPE_DICT)\n", 0), 0u);
    EXPECT_NE(out.find(separator + " Dump PS_GState \n" + separator + "[L,u,1](PS_TYPE_SAVE)<SAVE>\n" +
                       separator + "\n\n"),
              std::string::npos);
    EXPECT_NE(out.find("PS_OP_ADD"), std::string::npos);
    EXPECT_EQ(PS_Print_Memory_Usage(nullptr), 0);
}

}  // namespace
