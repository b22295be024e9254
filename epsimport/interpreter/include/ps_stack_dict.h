// Stacks with fixed capacities and hash dictionaries with text-form keys.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

struct PS_Stack_Body {
    int32_t count;      // objects on the stack; slot count - 1 is the top
    int32_t capacity;   // fixed at creation
    PS_Item** slots;    // capacity references (null when the capacity is below 1)
    uint32_t* flags;    // execution stack only: one progress position a slot
};

struct PS_Dict_Body {
    int32_t ref_count;  // dictionary objects sharing the body
    int32_t count;      // entries
    int32_t capacity;   // an odd prime, fixed
    PS_Item** keys;     // null for a free slot
    PS_Item** values;
    // The text form and hash of each stored key, taken when it was stored: a key stays
    // identified by the text it had then.
    LIB_String** key_texts;
    uint32_t* key_hashes;
    PS_Body_Link link;
};

// Stacks.
PS_Stack_Body* PS_Create_Stack_Value(PS_Environment* env, int32_t capacity, uint8_t with_flags);
// True when the object was stored; false (nothing stored, no reference taken) for a full
// stack or a missing argument.
bool PS_Push_Stack(PS_Item* stack, PS_Item* item);
void PS_Stack_Clear(PS_Environment* env, PS_Item* stack);

// Inline: the execution driver and every operator use them at each step.
inline PS_Item* PS_Pop_Stack(PS_Item* stack) {
    PS_Stack_Body* body =
        stack == nullptr || stack->type != PS_TYPE_STACK ? nullptr : stack->value.stack;
    if (body == nullptr || body->count <= 0) {
        return nullptr;
    }
    --body->count;
    PS_Item* item = body->slots[body->count];
    body->slots[body->count] = nullptr;
    return item;
}

inline PS_Item* PS_Stack_Peek(PS_Item* stack, int32_t depth) {
    PS_Stack_Body* body =
        stack == nullptr || stack->type != PS_TYPE_STACK ? nullptr : stack->value.stack;
    if (body == nullptr || depth < 1 || depth > body->count) {
        return nullptr;
    }
    return body->slots[body->count - depth];
}

// The count of a stack; for an array or string object the start of its view.
inline int32_t PS_Stack_Count(PS_Item* stack) {
    if (stack == nullptr || stack->value.record == nullptr) {
        return 0;
    }
    if (stack->type == PS_TYPE_STACK) {
        return stack->value.stack->count;
    }
    if (stack->type == PS_TYPE_ARRAY || stack->type == PS_TYPE_STRING) {
        return stack->value.view->start;
    }
    return 0;
}
int32_t PS_Stack_Capacity(PS_Item* stack);

// The environment's stacks. A refused push is noted in env->Pending_Overflow.
bool PS_Push_Oper_Stack(PS_Environment* env, PS_Item* item);
PS_Item* PS_Pop_Oper_Stack(PS_Environment* env);
PS_Item* PS_Peek_Oper_Stack(PS_Environment* env, int32_t depth);
bool PS_Push_Exec_Stack(PS_Environment* env, PS_Item* item);
PS_Item* PS_Pop_Exec_Stack(PS_Environment* env);
bool PS_Push_Dict_Stack(PS_Environment* env, PS_Item* dict);
PS_Item* PS_Pop_Dict_Stack(PS_Environment* env);
bool PS_Push_Graphic_Stack(PS_Environment* env, PS_Item* gstate);
void PS_Clear_Oper_Stack(PS_Environment* env);
void PS_Clear_Exec_Stack(PS_Environment* env);
void PS_Clear_Dict_Stack(PS_Environment* env);
void PS_Clear_Graphic_Stack(PS_Environment* env);
void PS_Clear_BuildChar_Stack(PS_Environment* env);
// The error name of a refused push still waiting to be raised, cleared by the call
// (null when there is none).
const char* PS_Take_Pending_Overflow(PS_Environment* env);

// Counts every change after which a lookup through the dictionary stack may find another
// entry than before: a new key, a key removed, a dictionary emptied or freed, the
// dictionary stack pushed, popped or cleared. The lookups keep what they found while it
// stays the same (replacing the value of a key changes nothing here).
extern uint64_t PS_Dict_Generation;

// Dictionaries. Results named "error" are the error objects of PS_Raise_Error.
PS_Dict_Body* PS_Create_Dict_Value(PS_Environment* env, int32_t capacity);
uint32_t PS_Dict_Hash(const LIB_String& key_text, int32_t capacity);
uint32_t PS_Dict_Hash_Bytes(const char* text, uint32_t length);
int32_t PS_Dict_Find_Slot(PS_Item* dict, PS_Item* key);
PS_Item* PS_Dict_Get(PS_Item* dict, const LIB_String& key_text);
// The same lookups without making a text object: under a C string, and under the text of a
// key object (a name, string, number or boolean, as PS_Create_StringVal gives it).
PS_Item* PS_Dict_Get(PS_Item* dict, const char* key_text);
PS_Item* PS_Dict_Get_Key(PS_Item* dict, const PS_Item* key);
PS_Item* PS_Dict_Get_Item(PS_Environment* env, PS_Item* dict, PS_Item* key, PS_Item** result);
PS_Item* PS_Dict_Put(PS_Environment* env, PS_Item* dict, PS_Item* key, PS_Item* value);
// The put of the program's own operators (def, put, store): a full dictionary grows to
// about twice its room instead of raising dictfull, as real prologs expect of their
// dictionaries (their sizes are counted for the writer's own interpreter).
PS_Item* PS_Dict_Put_Growing(PS_Environment* env, PS_Item* dict, PS_Item* key, PS_Item* value);
PS_Item* PS_Dict_Put_Text(PS_Environment* env, PS_Item* dict, const LIB_String& key_text,
                          PS_Item* value);
PS_Item* PS_Dict_Remove(PS_Environment* env, PS_Item* dict, PS_Item* key);
PS_Item* PS_Define_In_Current_Dict(PS_Environment* env, PS_Item* key, PS_Item* value);
void PS_Lookup_Dict_Stack(PS_Environment* env, PS_Item* key, PS_Item** dict, int32_t* slot);
PS_Item* PS_Lookup_Name(PS_Environment* env, PS_Item* key, PS_Item** result);
PS_Item* PS_Lookup_Text(PS_Environment* env, const LIB_String& key_text, PS_Item** result);
PS_Item* PS_Add_C_Function(PS_Environment* env, const LIB_String& name, PS_C_Function function);
PS_Item* PS_Define_C_Function(PS_Environment* env, const LIB_String& name,
                              PS_C_Function function);
