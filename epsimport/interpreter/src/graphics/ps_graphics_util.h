// Small helpers shared by the graphics-state, matrix, path and colour operators.
#pragma once

#include "ps_environment.h"
#include "ps_error.h"
#include "ps_gstate.h"
#include "ps_item.h"
#include "ps_stack_dict.h"

namespace ps_graphics {

// Pushes a new object; a refused push frees it.
inline void Push_New(PS_Environment* env, PS_Item* item) {
    if (!PS_Push_Oper_Stack(env, item)) PS_Free_Item(env, &item);
}

inline void Push_Real(PS_Environment* env, float value) {
    Push_New(env, PS_Create_Real_Item(env, value));
}

// Pops the top operand and gives its number value (the operand is released).
inline float Pop_Number(PS_Environment* env) {
    PS_Item* item = PS_Pop_Oper_Stack(env);
    float value = PS_Get_Number_Value(item);
    PS_Release_Item(env, &item);
    return value;
}

// Pushes an object back that was popped with its reference (the reference moves to the
// stack, or the object is released when the push is refused).
inline void Push_Back(PS_Environment* env, PS_Item*& item) {
    PS_Push_Oper_Stack(env, item);
    PS_Release_Item(env, &item);
}

// A zero-filled record from the environment's zone.
template <class T>
T* New_Record(PS_Environment* env) {
    void* memory = nullptr;
    PS_Alloc(env, static_cast<int32_t>(sizeof(T)), &memory);
    return static_cast<T*>(memory);
}

template <class T>
void Free_Record(PS_Environment* env, T** place) {
    void* memory = *place;
    if (memory != nullptr) PS_Free(env, static_cast<int32_t>(sizeof(T)), &memory);
    *place = nullptr;
}

}  // namespace ps_graphics
