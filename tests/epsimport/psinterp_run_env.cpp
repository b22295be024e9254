// Start-up, reset and release of an environment; running files; the file policy.
#include <filesystem>

#include "ps_error.h"
#include "ps_file.h"
#include "ps_run_util.h"

namespace {

// Follows an environment through start-up, reset and release, and checks which files it may open.
// The tests start it in a temporary folder, with or without a setup file, and then read its
// stacks, dictionaries, flags and reference counts directly. Since the fixture holds only the
// folder, a test that creates an environment also frees it before it ends. Counts changed by
// lookups are put back by hand, so that the release finds the balance it expects.
class PsEnvironment : public VM_Balance_Test {
protected:
    Temp_Folder folder;
};

PS_Item* lookup(PS_Environment* env, const char* name) {
    PS_Item* value = nullptr;
    PS_Item* error = PS_Lookup_Text(env, LIB_String(name), &value);
    PS_Release_Item(env, &error);
    // The lookup hands out a counted reference, which is dropped here without freeing anything.
    // The pointer returned is therefore borrowed and good only as long as a dictionary still holds
    // the item; it is null if the name is unknown.
    if (value != nullptr) --value->ref_count;  // a peek for the test
    return value;
}

TEST_F(PsEnvironment, InitBuildsTheStartUpState) {
    std::string output;
    PS_Environment* env = Start_Environment(folder.Path(), &output);
    ASSERT_NE(env, nullptr);
    // The folder is empty, so the setup file is missing. That is reported but does not stop the
    // start, and all the checks below describe an environment without one.
    EXPECT_NE(output.find(">>> PS (PS_Load_File) File not found : "), std::string::npos);
    EXPECT_EQ(PS_Stack_Count(env->Dict_Stack), 2);
    // Position 1 is the top of the stack, so names are sought in the user dictionary before the
    // system dictionary.
    EXPECT_EQ(PS_Stack_Peek(env->Dict_Stack, 1), env->User_Dict);
    EXPECT_EQ(PS_Stack_Peek(env->Dict_Stack, 2), env->System_Dict);
    for (PS_Item* stack : {env->Oper_Stack, env->Exec_Stack, env->Graphic_Stack,
                           env->Type1_BuildChar_Oper_Stack}) {
        EXPECT_EQ(PS_Stack_Count(stack), 0);
    }
    // The three holders are the field in the environment, the dictionary stack and the entry under
    // the dictionary's own name, looked up below. The items in the next loop are held by their
    // field alone.
    EXPECT_EQ(env->System_Dict->ref_count, 3);
    EXPECT_EQ(env->User_Dict->ref_count, 3);
    for (PS_Item* item : {env->Error_Dict, env->Font_Dict, env->Procset_Dict,
                          env->Procset_Loaded_Dict, env->Oper_Stack, env->Dict_Stack,
                          env->Exec_Stack, env->Graphic_Stack, env->Type1_BuildChar_Oper_Stack}) {
        EXPECT_EQ(item->ref_count, 1);
    }
    EXPECT_EQ(env->Error_Dict->access, PS_ACCESS_READ_ONLY);
    EXPECT_EQ(env->User_Dict->access, PS_ACCESS_UNLIMITED);
    EXPECT_EQ(env->Procset_Dict->access, PS_ACCESS_READ_ONLY);
    EXPECT_EQ(env->Procset_Loaded_Dict->access, PS_ACCESS_UNLIMITED);
    PS_Item* version = lookup(env, "version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(Equal_Equal_Form(version), "(47.0)");
    PS_Item* mark = lookup(env, "mark");
    PS_Item* bracket = lookup(env, "[");
    ASSERT_TRUE(mark && bracket);
    EXPECT_EQ(mark->type, PS_TYPE_MARK);
    EXPECT_EQ(bracket->type, PS_TYPE_MARK);
    // Both names give a mark, but each has an object of its own.
    EXPECT_NE(mark, bracket);
    EXPECT_EQ(lookup(env, "systemdict"), env->System_Dict);
    EXPECT_EQ(lookup(env, "userdict"), env->User_Dict);
    EXPECT_EQ(lookup(env, "initialized")->value.integer, 502677444);
    EXPECT_NE(PS_Dict_Get(env->User_Dict, LIB_String("setoffset")), nullptr);
    PS_Item* in_user = PS_Dict_Get(env->User_Dict, LIB_String("setoffset"));
    EXPECT_EQ(in_user->ref_count, 3);  // the entry and two lookups of ours
    // PS_Dict_Get adds a reference on each successful call. Without this correction the item would
    // outlive the environment.
    in_user->ref_count -= 2;
    EXPECT_EQ(PS_Dict_Get(env->System_Dict, LIB_String("setoffset")), nullptr);
    // The f suffix matters: the comparison is exact, and a double literal would differ from the
    // stored float in its last digits.
    EXPECT_EQ(env->Document_BBox[0], 3.37e38f);
    EXPECT_EQ(env->Document_BBox[1], 8.43e-37f);
    EXPECT_EQ(env->DSC_Enabled, 1);
    EXPECT_EQ(env->Offset_Flag, 1);
    PS_Free_Environment(&env);
    EXPECT_EQ(env, nullptr);
}

TEST_F(PsEnvironment, ResetEmptiesTheStacksAndKeepsTheDefinitions) {
    PS_Environment* env = Start_Environment(folder.Path());
    PS_Item* key = PS_Create_Literal_Name_Item(env, LIB_String("kept"));
    PS_Item* value = PS_Create_Integer_Item(env, 7);
    PS_Dict_Put(env, env->User_Dict, key, value);
    PS_Item* entry = PS_Create_String_Item(env, LIB_String("my.ps"));
    // The procset dictionary is read-only for programs, yet this direct call still writes to it,
    // as the count of 1 after the reset shows.
    PS_Dict_Put_Text(env, env->Procset_Dict, LIB_String("MyProcs"), entry);
    PS_Dict_Put_Text(env, env->Procset_Loaded_Dict, LIB_String("MyProcs_1_0"),
                     PS_Create_String_Item(env, LIB_String("Loaded")));
    Run_Text(env, "1 2 3 4 5");
    // Three more entries make five on the dictionary stack; the reset has to bring it back to the
    // two of the start-up.
    for (int i = 0; i < 3; ++i) PS_Push_Dict_Stack(env, env->User_Dict);
    for (int i = 0; i < 2; ++i) PS_Push_Graphic_Stack(env, PS_Create_Null_Item(env));
    env->Document_BBox[0] = 0;
    env->Stop_Pending = env->Exit_Pending = env->Stopped_Active = 1;
    env->Proc_Depth = 2;
    // Kept for comparing addresses only. The reset gives this dictionary up and puts an empty one
    // in its place, so the old pointer must not be followed afterwards.
    PS_Item* old_loaded = env->Procset_Loaded_Dict;
    PS_Reset_Environment(&env);
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 0);
    EXPECT_EQ(PS_Stack_Count(env->Graphic_Stack), 0);
    EXPECT_EQ(PS_Stack_Count(env->Dict_Stack), 2);
    EXPECT_EQ(PS_Stack_Peek(env->Dict_Stack, 1), env->User_Dict);
    EXPECT_NE(lookup(env, "kept"), nullptr);
    EXPECT_NE(env->Procset_Loaded_Dict, old_loaded);
    EXPECT_EQ(env->Procset_Loaded_Dict->value.dict->count, 0);
    EXPECT_EQ(env->Procset_Dict->value.dict->count, 1);
    EXPECT_EQ(env->Document_BBox[0], 3.37e38f);
    EXPECT_EQ(env->Stop_Pending + env->Exit_Pending + env->Stopped_Active, 0);
    EXPECT_EQ(env->Proc_Depth, 0);
    PS_Free_Environment(&env);
}

TEST_F(PsEnvironment, SetoffsetTakesOnlyABoolean) {
    PS_Environment* env = Start_Environment(folder.Path());
    Run_Text(env, "5 setoffset");
    // A refused operand stays on the stack. The false further down is taken, which leaves this
    // same 5 behind.
    EXPECT_EQ(Operand_Stack_Text(env), "5\n");
    EXPECT_EQ(env->Offset_Flag, 1);
    Run_Text(env, "false setoffset");
    EXPECT_EQ(Operand_Stack_Text(env), "5\n");
    EXPECT_EQ(env->Offset_Flag, 0);
    EXPECT_NE(PS_Get_GState(env), nullptr);
    EXPECT_EQ(PS_Get_GState(env), env->PS_GState->value.gstate);
    EXPECT_EQ(PS_Get_GState(nullptr), nullptr);
    Cout_Capture capture;
    EXPECT_EQ(PS_Toggle_Test_Mode(env), 0);
    EXPECT_EQ(PS_Toggle_Test_Mode(env), 0);
    EXPECT_EQ(capture.Text(), ">>> Testmode on \n>>> Testmode off \n");
    PS_Free_Environment(&env);
}

TEST_F(PsEnvironment, SetupFileRunsFromItsFolder) {
    folder.Write("PS_SETUP.PS", "%!\n11 22\n");
    PS_Environment* env = nullptr;
    // The setup file is named without a folder and found through the third argument. The operand
    // stack text lists the top first, so 11 22 reads back as 22, 11.
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(folder.Path().c_str()));
    EXPECT_EQ(Operand_Stack_Text(env), "22\n11\n");
    EXPECT_TRUE(env->Current_File_Path.IsEmpty());  // restored when the file was freed
    PS_Free_Environment(&env);
}

TEST_F(PsEnvironment, TheShippedSetupFileLeavesAnEmptyDatabase) {
    std::string data = std::string(KORRIN_BINARY_DIR) + "/share/tarsel";
    // Stops the test here if the file is absent, before an interpreter is started.
    ASSERT_TRUE(std::filesystem::exists(data + "/PS_SETUP.PS"));
    Cout_Capture capture;
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(data.c_str()));
    // Empty output means the setup file was found and ran without an error message.
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(env->Procset_Dict->value.dict->count, 0);
    EXPECT_EQ(PS_Stack_Count(env->Oper_Stack), 0);
    PS_Free_Environment(&env);
}

TEST_F(PsEnvironment, LoadFileOfAMissingFileSaysSo) {
    PS_Environment* env = Start_Environment(folder.Path());
    // Starting the capture after the environment keeps the start-up message about the missing
    // setup file out of the expected text.
    Cout_Capture capture;
    std::string missing = folder.Path() + "/none.ps";
    PS_Load_File(env, LIB_String(missing.c_str()));
    EXPECT_EQ(capture.Text(), "(Error-Dict not defined) : ioerror\n"
                              ">>> PS (PS_Load_File) File not found : " + missing + "\n");
    PS_Free_Environment(&env);
}

TEST_F(PsEnvironment, FreeingGivesBackEveryByteAlsoAfterSelfReferences) {
    // Taken before the environment exists, so everything it allocates has to be given back for the
    // last check to hold.
    int32_t before = VM_State.VM_Used;
    PS_Environment* env = Start_Environment(folder.Path());
    Run_Text(env, "[ 1 2 (abc) { 3 } ] { 4 [ 5 ] } mark /n 16#FF");
    // A dictionary that holds itself, and an array that holds itself.
    PS_Item* key = PS_Create_Literal_Name_Item(env, LIB_String("me"));
    // The dictionary now holds a reference to itself, so its count cannot reach 0 by releasing the
    // outside holders alone. The release of the environment has to break such rings.
    PS_Dict_Put(env, env->User_Dict, key, env->User_Dict);
    PS_Item* array = PS_Create_Array_Item(env, 1);
    static_cast<PS_Array_Body*>(array->value.view->body)->elements[0] = array;
    // This reference belongs to element 0, which was written directly. The push adds another for
    // the stack, so once the stack lets go the array is still held by itself.
    PS_Retain_Item(array);
    PS_Push_Oper_Stack(env, array);
    PS_Free_Environment(&env);
    EXPECT_EQ(VM_State.VM_Used, before);
}

TEST_F(PsEnvironment, FilePolicyKeepsReadsInsideTheAllowedFolders) {
    std::filesystem::create_directories(folder.Path() + "/job/sub");
    std::filesystem::create_directories(folder.Path() + "/other");
    folder.Write("job/main.ps", "1 (sub/inner.ps) run\n");
    folder.Write("job/sub/inner.ps", "2\n");
    folder.Write("other/secret.ps", "3\n");
    PS_Environment* env = Start_Environment(folder.Path());
    env->File_Policy = 1;
    // Both fields are needed: the policy flag turns the check on, and the folder says where reads
    // are allowed, including the folders below it.
    env->Program_Folder = LIB_String((folder.Path() + "/job").c_str());
    // The path with /job/../other begins with the allowed folder but leads out of it, so comparing
    // the beginnings of the names would not be enough. The missing file lies inside and is refused
    // because it cannot be opened.
    struct Case {
        std::string name;
        bool allowed;
    } cases[] = {
        {folder.Path() + "/job/main.ps", true},
        {folder.Path() + "/job/sub/inner.ps", true},
        {folder.Path() + "/job/../other/secret.ps", false},
        {folder.Path() + "/other/secret.ps", false},
        {folder.Path() + "/job/missing.ps", false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        PS_Item* name = PS_Create_String_Item(env, LIB_String(c.name.c_str()));
        PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
        PS_Item* file = nullptr;
        // On success the error is null and file is set; on refusal it is the other way round. Both
        // are passed on for release in either case, so no branch is needed.
        PS_Item* error = PS_Create_File_Item(env, name, mode, &file);
        EXPECT_EQ(error == nullptr, c.allowed) << c.name;
        PS_Release_Item(env, &error);
        PS_Free_Item(env, &file);
        EXPECT_TRUE(env->Current_File_Path.IsEmpty()) << c.name;  // restored when freed
        PS_Free_Item(env, &name);
        PS_Free_Item(env, &mode);
    }
    EXPECT_EQ(env->Current_File_Path.Length(), 0u);
    PS_Free_Environment(&env);
}

}  // namespace
