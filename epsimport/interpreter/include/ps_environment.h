// The interpreter environment: the record that every interpreter routine takes first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib_string.h"
#include "ps_font.h"
#include "ps_item.h"

struct TGF_Signet;
struct TGF_Colour_Group_Node;

using PS_Progress_Callback = void (*)(int percent, PS_File_Record* file);
using PS_Step_Callback = void (*)();

// The budgets of a host that end a job when they run out (PS_Environment::Budget_Exhausted).
enum : uint8_t {
    PS_BUDGET_STEPS = 1,  // Step_Budget steps (glyph charstrings count as well)
    PS_BUDGET_TIME = 2,   // Time_Budget_Ms of wall time
    PS_BUDGET_PATH = 3,   // Path_Budget bytes of path records
};
// The ceiling on path records an environment starts with (32 MiB).
constexpr int64_t PS_Default_Path_Budget = int64_t(32) << 20;
// Errors of one run written in full; the ones after are counted.
constexpr int64_t PS_Error_Report_Limit = 100;
// Distinct error and command pairs a run keeps for its host's report.
constexpr std::size_t PS_Error_Note_Limit = 8;

// One kind of error a program met outside any stopped context: the error's name, the
// command that raised it and how often it did.
struct PS_Error_Note {
    std::string error;
    std::string command;
    int64_t count = 0;
};

struct PS_Environment {
    PS_Item* Error_Dict;
    PS_Item* System_Dict;
    PS_Item* User_Dict;
    PS_Item* Font_Dict;
    PS_Item* Procset_Dict;
    PS_Item* Procset_Loaded_Dict;
    PS_Item* Oper_Stack;
    PS_Item* Type1_BuildChar_Oper_Stack;
    PS_Item* Dict_Stack;
    PS_Item* Exec_Stack;
    PS_Item* Graphic_Stack;
    PS_Item* PS_GState;
    float Char_Metrics[6];
    float Default_Matrix[9];
    LIB_String Current_File_Path;
    VM_Zone Zone;
    uint8_t Offset_Flag;
    uint8_t Condition_Flag;
    uint8_t Test_Mode;
    uint8_t DSC_Enabled;
    LIB_String Procset_Directory;
    LIB_String Scan_Buffer;
    uint8_t Stopped_Active;
    uint8_t Stop_Pending;
    uint8_t Exit_Pending;
    int32_t Proc_Depth;
    TGF_Signet* Contour_Group;
    TGF_Signet* Spare_Group;
    TGF_Colour_Group_Node* Colour_Groups;
    float Document_BBox[4];
    int32_t Paint_Count;
    PS_Item* Black_Generation;
    PS_Item* Undercolor_Removal;
    PS_Progress_Callback Progress_Callback;
    PS_Step_Callback Step_Callback;
    // Name of the error that a refused push left for the driver to raise (null: none):
    // "stackoverflow", "execstackoverflow", "dictstackoverflow" or "limitcheck".
    const char* Pending_Overflow;

    // Safety limits set by the host (both 0 after PS_Init: none).
    // Steps the execution driver may take in one outermost run; beyond it "interrupt" is
    // raised and the job ends.
    int64_t Step_Budget;
    int64_t Steps_Taken;
    // Wall time in milliseconds one outermost run may take (0: none), the run's start on
    // the steady clock, and 1 once a budget ended a run (cleared only by the host).
    int64_t Time_Budget_Ms;
    int64_t Run_Started_Ms;
    uint8_t Budget_Exhausted;  // 0, or the PS_BUDGET_* kind that ended a run
    // 1 while the line naming the budget that ends the job is still to be written (the
    // driver writes it as the job's last line).
    uint8_t Budget_Note_Pending;
    // Bytes of the path records (subpaths and segments) alive, and their ceiling (set by
    // PS_Init to PS_Default_Path_Budget; 0: none). Building past it ends the job as the
    // other budgets do.
    int64_t Path_Bytes;
    int64_t Path_Budget;
    // Errors reported with the default handler in the outermost run: the first
    // PS_Error_Report_Limit are written, the rest only counted (the count is written when
    // the run ends).
    int64_t Errors_Reported;
    // The name of the error raised last, and the errors that reached a handler outside a
    // stopped context since the host last cleared them (PS_Clear_Error_Notes): their
    // count and the first PS_Error_Note_Limit distinct error and command pairs.
    std::string Raised_Error;
    int64_t Errors_Met;
    std::vector<PS_Error_Note> Error_Notes;
    // Set by a host (from a callback or a bound C function) to end the whole run: the
    // driver ends the job at its next step.
    uint8_t End_Requested;
    // 1 while a job is being ended (interrupt, execution-stack overflow): every loop and
    // nested run returns at once; cleared when the outermost run returns.
    uint8_t Job_Interrupted;
    // Nesting depth of PS_Execute runs.
    int32_t Execute_Depth;
    // File policy: with File_Policy 1 a file is opened only when its real path lies below
    // Program_Folder, Setup_Folder or Procset_Directory; any other path counts as missing.
    uint8_t File_Policy;
    LIB_String Program_Folder;
    LIB_String Setup_Folder;
    // A further folder whose files may be read under the policy (a host's choice; empty:
    // none).
    LIB_String Read_Folder;
    // The folder inside which deletefile, renamefile and files opened for writing may act;
    // empty (the default): nowhere.
    LIB_String Write_Folder;
    // The array and dictionary bodies made with this environment and not yet freed.
    PS_Body_Link* Live_Bodies;
    // The key under which definefont last defined a font.
    LIB_String Font_Name;
    // The charstring interpreter: the flex points, the nesting depth of subroutine and
    // accent calls, and the bytes the glyph being drawn has interpreted so far.
    PS_T1_Flex Flex;
    int32_t Charstring_Depth;
    int64_t Charstring_Bytes;
};

// Start-up, reset and release of an environment.
void PS_Init(PS_Environment** variable, LIB_String setup_name, LIB_String setup_directory);
void PS_Reset_Environment(PS_Environment** variable);
// Releases every object, procedure and text the record holds, then the record.
void PS_Free_Environment(PS_Environment** variable);
void PS_Load_File(PS_Environment* env, LIB_String path);
PS_Item* PS_Run_Procset_File(PS_Environment* env, LIB_String name);
PS_Item* PS_Function_setoffset(PS_Environment* env);
int PS_Toggle_Test_Mode(PS_Environment* env);
PS_GState* PS_Get_GState(PS_Environment* env);
// Ends the whole run from inside it (a bound C function, a step callback): the driver ends
// the job at its next step, every nested run and loop returns.
void PS_End_Job(PS_Environment* env);
// Ends the whole run because a budget ran out (kind PS_BUDGET_*): the job ends at the
// driver's next step, and its last line names the budget. The first budget that runs out
// is the one named.
void PS_End_Job_By_Budget(PS_Environment* env, uint8_t kind);
// Forgets the errors the environment noted (Errors_Met, Error_Notes).
void PS_Clear_Error_Notes(PS_Environment* env);
// True when the file policy lets the completed path be read (always without a policy).
bool PS_File_Allowed(PS_Environment* env, const LIB_String& path);
