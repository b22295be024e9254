// Small helpers shared by the operator families: pushing results, reading the windows of
// array and string objects, and the common checks of access.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ps_environment.h"
#include "ps_error.h"
#include "ps_item.h"
#include "ps_stack_dict.h"

namespace ps_ops {

// Pushes a new result; an object that no stack took (a full stack, a null object) is
// freed. A null object from a refused allocation is reported as VMerror.
inline PS_Item* push_result(PS_Environment* env, PS_Item* item) {
    if (item == nullptr) return PS_Raise_Error(env, "VMerror");
    if (!PS_Push_Oper_Stack(env, item) && item->ref_count == 0) PS_Free_Item(env, &item);
    return nullptr;
}

// Pushes an object that others hold already (an element, a dictionary entry).
inline void push_shared(PS_Environment* env, PS_Item* item) {
    if (item != nullptr) PS_Push_Oper_Stack(env, item);
}

// Puts popped operands back, the first of the list deepest, and drops our references.
inline void push_back(PS_Environment* env, PS_Item* a, PS_Item* b = nullptr,
                      PS_Item* c = nullptr) {
    for (PS_Item* item : {a, b, c}) {
        if (item == nullptr) continue;
        PS_Push_Oper_Stack(env, item);
        PS_Release_Item(env, &item);
    }
}

inline void release(PS_Environment* env, PS_Item* a, PS_Item* b = nullptr, PS_Item* c = nullptr) {
    PS_Release_Item(env, &a);
    PS_Release_Item(env, &b);
    PS_Release_Item(env, &c);
}

inline PS_Array_Body* array_body(const PS_Item* array) {
    return array->value.view == nullptr ? nullptr
                                        : static_cast<PS_Array_Body*>(array->value.view->body);
}

inline uint32_t view_length(const PS_Item* item) {
    return item->value.view == nullptr ? 0 : item->value.view->length;
}

// The slot of element i (counted from 0) of an array object; null outside its body.
inline PS_Item** array_slot(const PS_Item* array, int64_t i) {
    const PS_View* view = array->value.view;
    if (view == nullptr || i < 0 || i >= view->length) return nullptr;
    auto* body = static_cast<PS_Array_Body*>(view->body);
    int64_t at = static_cast<int64_t>(view->start) - 1 + i;
    if (body == nullptr || body->elements == nullptr || at < 0 || at >= body->count) {
        return nullptr;
    }
    return &body->elements[at];
}

// The bytes of a string object's window (null when it has none) and its length.
inline uint8_t* string_bytes(const PS_Item* string, uint32_t* length) {
    *length = 0;
    const PS_View* view = string->value.view;
    if (view == nullptr || view->body == nullptr) return nullptr;
    auto* body = static_cast<PS_String_Body*>(view->body);
    int64_t first = view->start;
    int64_t last = first + view->length - 1;
    if (first < 1 || last > body->text.Length() || view->length == 0) return nullptr;
    *length = view->length;
    return reinterpret_cast<uint8_t*>(body->text.Text()) + (first - 1);
}

// Access that lets a value be read (unlimited or read-only).
inline bool readable(const PS_Item* item) {
    return item->access == PS_ACCESS_UNLIMITED || item->access == PS_ACCESS_READ_ONLY;
}

// A fresh null object stands for a slot that holds none (an empty slot of a body that
// no operator filled).
inline PS_Item* element_or_null(PS_Environment* env, PS_Item** slot, PS_Item** fresh) {
    *fresh = nullptr;
    if (slot != nullptr && *slot != nullptr) return *slot;
    *fresh = PS_Create_Null_Item(env);
    return *fresh;
}

}  // namespace ps_ops
