// Interpreter objects: PS_Item, its value records, creation, reference counting and the
// text form that identifies dictionary keys.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "vm_memory.h"

struct PS_Environment;
struct PS_Item;
struct PS_GState;
struct PS_File_Record;
struct PS_Dict_Body;
struct PS_Stack_Body;
struct PS_Glyph_Set;

// An operator routine: null for success, else the error object (the errordict handler).
using PS_C_Function = PS_Item* (*)(PS_Environment*);

// Type bits.
enum : int16_t {
    PS_TYPE_INTEGER = 1,
    PS_TYPE_REAL = 2,
    PS_TYPE_BOOLEAN = 4,
    PS_TYPE_ARRAY = 8,
    PS_TYPE_STRING = 16,
    PS_TYPE_NAME = 32,
    PS_TYPE_DICT = 64,
    PS_TYPE_OpCode = 128,
    PS_TYPE_FILE = 256,
    PS_TYPE_MARK = 512,
    PS_TYPE_NULL = 1024,
    PS_TYPE_SAVE = 2048,
    PS_TYPE_STACK = 4096,
    PS_TYPE_PROC = 8192,
};

// The types that can serve as dictionary keys (integer, real, boolean, string, name).
constexpr int16_t PS_KEY_TYPES = 55;

// Access attribute values.
enum : int32_t {
    PS_ACCESS_UNLIMITED = 0,
    PS_ACCESS_READ_ONLY = 1,
    PS_ACCESS_EXECUTE_ONLY = 2,
    PS_ACCESS_NONE = 3,
};

// View of a string or array body: start counted from 1 within the body, and length.
struct PS_View {
    int32_t start;
    uint32_t length;
    void* body;  // PS_String_Body or PS_Array_Body
};

struct PS_String_Body {
    int32_t ref_count;
    LIB_String text;  // on zone 0
};

// Every array and dictionary body an environment made is on that environment's list of
// live bodies until it is freed, so that the environment, when it is freed, also finds the
// structures that refer to themselves and that no object of the environment reaches any
// more (reference counts alone never free them).
struct PS_Body_Link {
    PS_Body_Link* prev;
    PS_Body_Link* next;
    PS_Environment* owner;  // null: not on a list
    uint8_t kind;           // PS_TYPE_ARRAY or PS_TYPE_DICT
    void* body;
};

struct PS_Array_Body {
    int32_t ref_count;
    int32_t count;
    PS_Item** elements;  // null when count < 1
    PS_Body_Link link;
};

struct PS_Item {
    int32_t ref_count;   // holders; 0 for a new object
    int32_t executable;  // 0 literal, 1 executable
    int32_t access;      // PS_ACCESS_*
    int16_t type;        // one PS_TYPE_* bit
    uint8_t flag;        // always 0
    union {
        int32_t integer;
        float real;
        uint8_t boolean;
        int32_t opcode;
        PS_View* view;          // ARRAY, STRING
        LIB_String* name;       // NAME
        PS_Dict_Body* dict;     // DICT
        PS_Stack_Body* stack;   // STACK
        PS_File_Record* file;   // FILE
        PS_GState* gstate;      // SAVE
        void* record;
    } value;
    PS_C_Function callback;  // operator objects bound to a C function
};

// Allocation from the environment's zone (PS_Alloc, PS_Free) and from zone 0.
void* PS_Alloc(PS_Environment* env, int32_t size, void** variable);
void PS_Free(PS_Environment* env, int32_t size, void** variable);
void* PS_Alloc_Block(int32_t size, void** variable);
void PS_Free_Block(int32_t size, void** variable);
VM_Zone PS_Zone(const PS_Environment* env);

// Creators: a new object with reference count 0 (null when memory is short).
PS_Item* PS_Create_Integer_Item(PS_Environment* env, int32_t value);
PS_Item* PS_Create_Real_Item(PS_Environment* env, float value);
PS_Item* PS_Create_Boolean_Item(PS_Environment* env, uint8_t value);
PS_Item* PS_Create_Sized_String_Item(PS_Environment* env, int32_t length);
PS_Item* PS_Create_String_Item(PS_Environment* env, const LIB_String& text);
PS_Item* PS_Create_Array_Item(PS_Environment* env, int32_t count);
PS_Item* PS_Create_Dict_Item(PS_Environment* env, int32_t capacity);
PS_Item* PS_Create_Stack_Item(PS_Environment* env, int32_t capacity);
PS_Item* PS_Create_Exec_Stack_Item(PS_Environment* env, int32_t capacity);
PS_Item* PS_Create_Operator_Item(PS_Environment* env, int32_t opcode);
PS_Item* PS_Create_Name_Item(PS_Environment* env, const LIB_String& text);
PS_Item* PS_Create_Literal_Name_Item(PS_Environment* env, const LIB_String& text);
PS_Item* PS_Create_Null_Item(PS_Environment* env);
PS_Item* PS_Create_Mark_Item(PS_Environment* env);
PS_Item* PS_Create_Proc_Mark_Item(PS_Environment* env);
PS_Item* PS_Create_Save_Item(PS_Environment* env);
// A graphics-state object with a new, initialised record (built with the graphics state).
PS_Item* PS_Create_GState_Item(PS_Environment* env);
PS_Item* PS_Create_Subarray_Item(PS_Environment* env, PS_Item* array, int32_t start,
                                 int32_t length);
PS_Item* PS_Create_Substring_Item(PS_Environment* env, PS_Item* string, int32_t start,
                                  int32_t length);
PS_Item* PS_Create_Dict_Alias_Item(PS_Environment* env, PS_Item* dict);

// Value builders.
PS_View* PS_Create_String_Value(PS_Environment* env, int32_t length);
PS_View* PS_Create_String_Value(PS_Environment* env, const LIB_String& text);
PS_View* PS_Create_Array_Value(PS_Environment* env, int32_t count);

// Reference counting.
inline void PS_Retain_Item(PS_Item* item) {
    if (item != nullptr) ++item->ref_count;
}
void PS_Release_Item(PS_Environment* env, PS_Item** variable);
void PS_Free_Item(PS_Environment* env, PS_Item** variable);
void PS_Release_Item_Array(PS_Environment* env, int32_t count, PS_Item*** array);

// Text form (the identity of a dictionary key).
LIB_String& PS_Create_StringVal(const PS_Item* item, LIB_String& result);
LIB_String PS_String_Text(const PS_Item* string);
int PS_Items_Equal_By_Text(const PS_Item* a, const PS_Item* b);

int PS_Is_Prime(int64_t n);
// The capacity a dictionary of the requested size gets: odd, then the next prime; a
// negative request counts as 0. -1 when the prime would not fit 31 bits.
int32_t PS_Dict_Capacity_For(int32_t requested);

template <class T>
int PS_Is_Null(T* const* variable) {
    return variable == nullptr || *variable == nullptr ? 1 : 0;
}

// Releases the font reader's glyph set (built with the contour kit's glyph sets).
void PS_Free_Glyph_Set(PS_Glyph_Set** variable);

// Entering a new body on its environment's list of live bodies, and taking it off.
void PS_Link_Body(PS_Environment* env, PS_Body_Link* link, uint8_t kind, void* body);
void PS_Unlink_Body(PS_Body_Link* link);
// Frees what is left on the environment's list of live bodies (called when the
// environment goes): the contents of every such body are released first, so that
// structures referring to themselves come apart.
void PS_Free_Live_Bodies(PS_Environment* env);

// Release of the records of file and graphics-state objects; their units own them.
void PS_Free_File_Value(PS_Environment* env, PS_Item* item);
void PS_Free_GState_Value(PS_Environment* env, PS_Item* item);

// The one-line dump of an object (diagnostics).
void PS_Dump_Item(const PS_Item* item, int depth);
