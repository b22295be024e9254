// The interpreter environment: the record that every interpreter routine takes first.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

struct TGF_Signet;
struct TGF_Colour_Group_Node;

using PS_Progress_Callback = void (*)(int percent, PS_File_Record* file);
using PS_Step_Callback = void (*)();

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
};
