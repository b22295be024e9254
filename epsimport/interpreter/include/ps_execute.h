// The execution driver, the operator dispatch, the scanner with the handling of document
// structuring comments, and the operators that steer execution.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

// A character source of the scanner: the next character, PS_END_OF_INPUT (4) at its end.
using PS_Reader = int (*)(PS_Environment*);

// Execution driver.
void PS_Execute(PS_Environment* env);
void PS_Execute_Or_Push(PS_Item* item, PS_Environment* env);
void PS_Handle_Error(PS_Environment* env, PS_Item* handler);
PS_Item* PS_Execute_Array_Step(PS_Environment* env);
PS_Item* PS_Execute_String_Step(PS_Environment* env);
PS_Item* PS_Execute_Name_Step(PS_Environment* env);
PS_Item* PS_Execute_Operator_Step(PS_Environment* env);
PS_Item* PS_Execute_File_Step(PS_Environment* env);
int PS_String_Read_Char(PS_Environment* env);
int PS_File_Read_Char_Top(PS_Environment* env);
// Pushes the object onto the execution stack and runs the driver until it is consumed.
// False (nothing run) when the execution stack is full or the job is being ended.
bool PS_Run_Nested(PS_Environment* env, PS_Item* item);

// Operator dispatch.
PS_Item* PS_Execute_Operator(PS_Environment* env, PS_Item* op);
// The routine of an opcode (null: none yet, the opcode does nothing).
PS_C_Function PS_Opcode_Routine(int32_t opcode);

// Scanner.
void PS_Scan_Token(PS_Environment* env, int* current, PS_Item** token, PS_Reader reader);
int32_t PS_Scan_Radix_Number(const LIB_String& text, int16_t* type);

// Structuring comments and procsets.
PS_Item* PS_Handle_DSC_Comment(PS_Environment* env, int* current, PS_Reader reader);
void PS_DSC_Parse_Procset_Line(PS_Environment* env, LIB_String& key, LIB_String& name);
bool PS_DSC_Parse_Resource_Line(PS_Environment* env, LIB_String& key, LIB_String& name);
void PS_Procset_Require(PS_Environment* env, const LIB_String& key, const LIB_String& name);
void PS_Procset_Begin(PS_Environment* env, const LIB_String& key, const LIB_String& name,
                      int* current, PS_Reader reader, const char* end_word);
void PS_DSC_Skip_Section(PS_Environment* env, int* current, PS_Reader reader,
                         const char* end_word);

// Control operators.
PS_Item* PS_Function_exec(PS_Environment* env);
PS_Item* PS_Function_if(PS_Environment* env);
PS_Item* PS_Function_ifelse(PS_Environment* env);
PS_Item* PS_Function_loop(PS_Environment* env);
PS_Item* PS_Function_for(PS_Environment* env);
PS_Item* PS_Function_repeat(PS_Environment* env);
PS_Item* PS_Function_exit(PS_Environment* env);
PS_Item* PS_Function_stop(PS_Environment* env);
PS_Item* PS_Function_stopped(PS_Environment* env);
PS_Item* PS_Function_countexecstack(PS_Environment* env);
PS_Item* PS_Function_execstack(PS_Environment* env);
PS_Item* PS_Function_quit(PS_Environment* env);
PS_Item* PS_Function_start(PS_Environment* env);
PS_Item* PS_Peek_Exec_Stack(PS_Environment* env, int32_t depth);

// Procedure and array construction, the processor time, the procset database.
PS_Item* PS_Function_braceright(PS_Environment* env);
PS_Item* PS_Function_bracketright(PS_Environment* env);
PS_Item* PS_Function_usertime(PS_Environment* env);
PS_Item* PS_Function_procset(PS_Environment* env);
