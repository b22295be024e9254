/*
 * Implements the operators that build, read, fill, slice and loop over arrays, strings and
 * dictionaries on the operand stack. Operands are first peeked at and checked, and popped once the
 * result exists or the store has succeeded, so a reported error leaves them in place. Arrays and
 * strings are windows onto a body, and indexes count from the start of the window. Items are
 * reference counted: a pop hands the stack's reference to the caller, and a push takes one of its
 * own, hence the release after a push. The forall operator also works with the environment's exit,
 * stop and interrupt flags.
 */
#include "ps_array_ops.h"

#include <cstring>
#include <vector>

#include "ps_execute.h"
#include "ps_op_util.h"

using namespace ps_ops;

namespace {

// Type codes are combined as bits into masks for the operand checks, while a single item's type is
// compared for equality.
constexpr int32_t containers = PS_TYPE_ARRAY | PS_TYPE_STRING | PS_TYPE_DICT;
constexpr int32_t sequences = PS_TYPE_ARRAY | PS_TYPE_STRING;

// True when the contents may not be read as data, which aload and getinterval answer with
// invalidaccess.
bool executable_or_none(const PS_Item* item) {
    return item->access == PS_ACCESS_EXECUTE_ONLY || item->access == PS_ACCESS_NONE;
}

// One turn of forall's procedure: false when it could not run or when exit or stop
// ended the loop.
bool run_turn(PS_Environment* env, PS_Item* proc) {
    if (env->Exit_Pending != 0 || env->Stop_Pending != 0 || env->Job_Interrupted) return false;
    return PS_Run_Nested(env, proc);
}

}  // namespace

PS_Item* PS_Function_aload(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* array = PS_Peek_Oper_Stack(env, 1);
    if (executable_or_none(array)) return PS_Raise_Error(env, "invalidaccess");
    // The popped reference keeps the array alive while its elements are pushed. It goes back on
    // top at the end, so an array of 1 and 2 leaves 1, 2 and the array.
    array = PS_Pop_Oper_Stack(env);
    uint32_t n = view_length(array);
    for (uint32_t i = 0; i < n; ++i) {
        PS_Item* fresh = nullptr;
        PS_Item* element = element_or_null(env, array_slot(array, i), &fresh);
        if (element == nullptr) continue;
        // fresh is set when a null item had to be made for an empty slot. If the push is refused
        // nothing else holds that item, so it is freed here; an element owned by the array must
        // not be.
        if (!PS_Push_Oper_Stack(env, element) && fresh != nullptr) PS_Free_Item(env, &fresh);
    }
    PS_Push_Oper_Stack(env, array);
    PS_Release_Item(env, &array);
    return nullptr;
}

PS_Item* PS_Function_array(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_INTEGER)) return error;
    int32_t n = PS_Peek_Oper_Stack(env, 1)->value.integer;
    if (n < 0) return PS_Raise_Error(env, "rangecheck");
    if (n > PS_Max_Array_Length) return PS_Raise_Error(env, "limitcheck");
    PS_Item* array = PS_Create_Array_Item(env, n);
    // One null item serves all slots and gains one reference per slot, so length 1000 still needs
    // a single null. An empty array needs none.
    PS_Item* null = n > 0 ? PS_Create_Null_Item(env) : nullptr;
    if (array == nullptr || (n > 0 && null == nullptr)) {
        PS_Free_Item(env, &array);
        PS_Free_Item(env, &null);
        return PS_Raise_Error(env, "VMerror");
    }
    auto* body = array_body(array);
    for (int32_t i = 0; i < n; ++i) {
        body->elements[i] = null;
        PS_Retain_Item(null);
    }
    // The length operand is removed only now, when nothing can fail for lack of memory for the
    // array or its null.
    PS_Item* count = PS_Pop_Oper_Stack(env);
    PS_Release_Item(env, &count);
    return push_result(env, array);
}

PS_Item* PS_Function_astore(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* array = PS_Peek_Oper_Stack(env, 1);
    if (array->access != PS_ACCESS_UNLIMITED) return PS_Raise_Error(env, "invalidaccess");
    uint32_t n = view_length(array);
    // The array itself is one of the items on the stack and is not counted. The signed 64-bit
    // difference keeps the comparison with n free of wrap-around.
    if (static_cast<int64_t>(PS_Stack_Count(env->Oper_Stack)) - 1 < n) {
        return PS_Raise_Error(env, "stackunderflow");
    }
    array = PS_Pop_Oper_Stack(env);
    // Filled from the last slot down, because the top of the stack is the last element: with 1, 2
    // and 3 below the array, slot 2 gets 3 first and slot 0 gets 1 last.
    for (int64_t i = static_cast<int64_t>(n) - 1; i >= 0; --i) {
        PS_Item* entry = PS_Pop_Oper_Stack(env);  // its reference moves into the slot
        PS_Item** slot = array_slot(array, i);
        if (slot == nullptr) {
            PS_Release_Item(env, &entry);
            continue;
        }
        PS_Item* old = *slot;
        *slot = entry;
        // Released after the slot has its new entry, so the slot never refers to an item that may
        // already be gone.
        PS_Release_Item(env, &old);
    }
    PS_Push_Oper_Stack(env, array);
    PS_Release_Item(env, &array);
    return nullptr;
}

PS_Item* PS_Function_get(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_KEY_TYPES, containers)) return error;
    PS_Item* key = PS_Peek_Oper_Stack(env, 1);
    PS_Item* container = PS_Peek_Oper_Stack(env, 2);
    PS_Item* result = nullptr;
    PS_Item* fresh = nullptr;
    if (container->type == PS_TYPE_DICT) {
        if (PS_Item* error = PS_Dict_Get_Item(env, container, key, &result)) return error;
    } else {
        if (key->type != PS_TYPE_INTEGER) return PS_Raise_Error(env, "typecheck");
        int64_t i = key->value.integer;
        if (i < 0 || i >= view_length(container)) return PS_Raise_Error(env, "rangecheck");
        if (container->type == PS_TYPE_ARRAY) {
            result = element_or_null(env, array_slot(container, i), &fresh);
            // All branches leave result with one reference held here. Without it, an element could
            // vanish when the pops below release the last reference to its container.
            PS_Retain_Item(result);
        } else {
            uint32_t length = 0;
            const uint8_t* bytes = string_bytes(container, &length);
            if (bytes == nullptr || i >= length) return PS_Raise_Error(env, "rangecheck");
            // A string element comes back as an integer from 0 to 255, not as a string of length
            // one.
            result = PS_Create_Integer_Item(env, bytes[i]);
            PS_Retain_Item(result);
        }
        if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    }
    // The operands go before the result is pushed, which also frees room on the stack for it.
    release(env, PS_Pop_Oper_Stack(env), PS_Pop_Oper_Stack(env));
    PS_Push_Oper_Stack(env, result);
    PS_Release_Item(env, &result);
    return nullptr;
}

PS_Item* PS_Function_getinterval(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_3(env, PS_TYPE_INTEGER, PS_TYPE_INTEGER, sequences))
        return error;
    int64_t count = PS_Peek_Oper_Stack(env, 1)->value.integer;
    int64_t index = PS_Peek_Oper_Stack(env, 2)->value.integer;
    PS_Item* container = PS_Peek_Oper_Stack(env, 3);
    if (executable_or_none(container)) return PS_Raise_Error(env, "invalidaccess");
    // The sum is formed in 64 bits, so two large operands cannot wrap past the test. An empty
    // interval at the very end is allowed: index 5 and count 0 on length 5.
    if (index < 0 || count < 0 || index + count > view_length(container)) {
        return PS_Raise_Error(env, "rangecheck");
    }
    // The start of a view counts from its body, so slicing a slice adds up: index 1 in a view that
    // starts at 2 gives 3.
    int32_t start = container->value.view->start + static_cast<int32_t>(index);
    PS_Item* view = container->type == PS_TYPE_ARRAY
                        ? PS_Create_Subarray_Item(env, container, start, static_cast<int32_t>(count))
                        : PS_Create_Substring_Item(env, container, start, static_cast<int32_t>(count));
    // The view is made while the container is still on the stack; its operands are released only
    // when it exists.
    if (view == nullptr) return PS_Raise_Error(env, "VMerror");
    for (int i = 0; i < 3; ++i) release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, view);
}

PS_Item* PS_Function_length(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, containers)) return error;
    PS_Item* container = PS_Peek_Oper_Stack(env, 1);
    // A dictionary reports its number of entries, not its capacity, and an array or string the
    // length of its window, not of its body. A dictionary without a body counts as 0.
    int64_t n = container->type == PS_TYPE_DICT
                    ? (container->value.dict == nullptr ? 0 : container->value.dict->count)
                    : view_length(container);
    PS_Item* result = PS_Create_Integer_Item(env, static_cast<int32_t>(n));
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

PS_Item* PS_Function_put(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_3(env, PS_MASK_ANY, PS_KEY_TYPES, containers))
        return error;
    PS_Item* value = PS_Peek_Oper_Stack(env, 1);
    PS_Item* key = PS_Peek_Oper_Stack(env, 2);
    PS_Item* container = PS_Peek_Oper_Stack(env, 3);
    if (container->type == PS_TYPE_DICT) {
        if (PS_Item* error = PS_Dict_Put_Growing(env, container, key, value)) return error;
    } else {
        if (key->type != PS_TYPE_INTEGER) return PS_Raise_Error(env, "typecheck");
        int64_t i = key->value.integer;
        if (container->type == PS_TYPE_ARRAY) {
            PS_Item** slot = array_slot(container, i);
            if (slot == nullptr) return PS_Raise_Error(env, "rangecheck");
            // The new value is retained before the old one is released, as both may be the same
            // item and it must not drop to no references in between.
            PS_Retain_Item(value);
            PS_Item* old = *slot;
            *slot = value;
            PS_Release_Item(env, &old);
        } else {
            if (value->type != PS_TYPE_INTEGER) return PS_Raise_Error(env, "typecheck");
            uint32_t length = 0;
            uint8_t* bytes = string_bytes(container, &length);
            int32_t byte = value->value.integer;
            // Strings hold plain bytes, so a value outside 0 to 255 is refused rather than cut to
            // 8 bits.
            if (i < 0 || i >= length || bytes == nullptr || byte < 0 || byte > 255) {
                return PS_Raise_Error(env, "rangecheck");
            }
            bytes[i] = static_cast<uint8_t>(byte);
        }
    }
    // Reached only when the store succeeded, so after an error value, key and container are all
    // still on the stack.
    for (int n = 0; n < 3; ++n) release(env, PS_Pop_Oper_Stack(env));
    return nullptr;
}

PS_Item* PS_Function_putinterval(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_3(env, sequences, PS_TYPE_INTEGER, sequences))
        return error;
    PS_Item* source = PS_Peek_Oper_Stack(env, 1);
    int64_t index = PS_Peek_Oper_Stack(env, 2)->value.integer;
    PS_Item* destination = PS_Peek_Oper_Stack(env, 3);
    if (destination->access != PS_ACCESS_UNLIMITED || !readable(source)) {
        return PS_Raise_Error(env, "invalidaccess");
    }
    if (source->type != destination->type) return PS_Raise_Error(env, "typecheck");
    uint32_t n = view_length(source);
    uint32_t limit = view_length(destination);
    // The interval must start inside the destination and fit wholly: with 5 elements and a source
    // of 2, index 3 passes and index 4 fails. Unlike in getinterval, an index equal to the length
    // is refused even for an empty source.
    if (index < 0 || index >= limit || index + n > limit) return PS_Raise_Error(env, "rangecheck");
    if (destination->type == PS_TYPE_STRING) {
        uint32_t from_length = 0, to_length = 0;
        const uint8_t* from = string_bytes(source, &from_length);
        uint8_t* to = string_bytes(destination, &to_length);
        // As if through a temporary: the two windows may overlap in one body.
        if (from != nullptr && to != nullptr && n > 0 && from_length == n &&
            index + n <= to_length) {
            std::memmove(to + index, from, n);
        }
    } else {
        // The elements are collected and retained before any slot changes, since source and
        // destination may share a body. Copying the first three of 1 2 3 4 to index 1 gives 1 1 2
        // 3; a direct forward copy would give 1 1 1 1.
        std::vector<PS_Item*> items(n, nullptr);
        for (uint32_t i = 0; i < n; ++i) {
            PS_Item** slot = array_slot(source, i);
            items[i] = slot == nullptr ? nullptr : *slot;
            PS_Retain_Item(items[i]);
        }
        for (uint32_t i = 0; i < n; ++i) {
            PS_Item** slot = array_slot(destination, index + i);
            if (slot == nullptr) {
                // With no slot to take it over, the reference collected above has to be given
                // back.
                PS_Release_Item(env, &items[i]);
                continue;
            }
            PS_Item* old = *slot;
            *slot = items[i];
            // The slot now owns the reference taken during collection, so only the item it
            // replaced is released.
            PS_Release_Item(env, &old);
        }
    }
    for (int i = 0; i < 3; ++i) release(env, PS_Pop_Oper_Stack(env));
    return nullptr;
}

PS_Item* PS_Function_forall(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_ARRAY, containers)) return error;
    if (PS_Peek_Oper_Stack(env, 1)->executable != 1) return PS_Raise_Error(env, "typecheck");
    // Both operands leave the stack, so that the procedure sees only what was below them and the
    // current element. The references held here keep them alive until the loop ends, whatever the
    // procedure does.
    PS_Item* proc = PS_Pop_Oper_Stack(env);
    PS_Item* container = PS_Pop_Oper_Stack(env);
    // A leftover exit must not end this loop before its first turn. A pending stop is cleared only
    // when no stopped context is active, as that context still has to see it.
    env->Exit_Pending = 0;
    if (!env->Stopped_Active) env->Stop_Pending = 0;
    if (container->type == PS_TYPE_ARRAY) {
        uint32_t n = view_length(container);
        for (uint32_t i = 0; i < n; ++i) {
            // Tested before the push, so that an ended loop leaves no unused element on the stack.
            if (env->Exit_Pending != 0 || env->Stop_Pending != 0 || env->Job_Interrupted) break;
            PS_Item* fresh = nullptr;
            PS_Item* element = element_or_null(env, array_slot(container, i), &fresh);
            if (element == nullptr) break;
            // Gives a freshly made null its first reference. After the push and the release, the
            // stack's reference is the one that remains.
            PS_Retain_Item(element);
            PS_Push_Oper_Stack(env, element);
            PS_Release_Item(env, &element);
            if (!run_turn(env, proc)) break;
        }
    } else if (container->type == PS_TYPE_STRING) {
        uint32_t n = view_length(container);
        for (uint32_t i = 0; i < n; ++i) {
            if (env->Exit_Pending != 0 || env->Stop_Pending != 0 || env->Job_Interrupted) break;
            uint32_t length = 0;
            // Fetched anew on each turn, so bytes the procedure stores in the string are seen by
            // later turns. The number of turns stays as fixed before the loop.
            const uint8_t* bytes = string_bytes(container, &length);
            if (bytes == nullptr || i >= length) break;
            PS_Item* byte = PS_Create_Integer_Item(env, bytes[i]);
            if (byte == nullptr) break;  // no memory left for the byte: the loop ends
            push_result(env, byte);
            if (!run_turn(env, proc)) break;
        }
    } else {
        PS_Dict_Body* body = container->value.dict;
        int32_t entries = body == nullptr ? 0 : body->count;
        int32_t visited = 0;
        // Walks the slots in table order, not in order of insertion, and skips empty ones. The
        // entry count taken before the loop ends the walk as soon as that many keys have been
        // visited.
        for (int32_t slot = 0; body != nullptr && slot < body->capacity && visited < entries;
             ++slot) {
            if (env->Exit_Pending != 0 || env->Stop_Pending != 0 || env->Job_Interrupted) break;
            if (body->keys[slot] == nullptr) continue;
            ++visited;
            PS_Item* key = body->keys[slot];
            PS_Item* value = body->values[slot];
            PS_Retain_Item(key);
            PS_Retain_Item(value);
            // The key goes first, so the procedure finds the value on top and the key beneath it.
            PS_Push_Oper_Stack(env, key);
            PS_Push_Oper_Stack(env, value);
            release(env, key, value);
            if (!run_turn(env, proc)) break;
        }
    }
    // An exit ends this loop alone, so it is cleared here and an enclosing loop goes on. A pending
    // stop is left set for the callers further out.
    env->Exit_Pending = 0;
    release(env, container, proc);
    return nullptr;
}
