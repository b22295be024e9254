/*
 * Implements the operators that rearrange, duplicate, count and discard operand stack entries,
 * including all forms of copy. Exchange and roll move pointers inside the stack body directly, so
 * no reference counts change; the others go through push, pop and peek, where depth 1 is the top.
 * A popped item carries a reference that the routine must release, push back or hand on. Copy pops
 * its top operand and passes it to the helper for its type, which then owns it and puts it back if
 * a check fails.
 */
#include "ps_stack_ops.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "ps_copy.h"
#include "ps_op_util.h"

using namespace ps_ops;

namespace {

// Slot 0 is the bottom and slot count - 1 the top. Code that writes here bypasses push and pop, so
// it must keep the set of items unchanged.
PS_Stack_Body* operand_body(PS_Environment* env) { return env->Oper_Stack->value.stack; }

}  // namespace

PS_Item* PS_Function_pop(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* item = PS_Pop_Oper_Stack(env);
    PS_Release_Item(env, &item);
    return nullptr;
}

PS_Item* PS_Function_exch(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 2)) return error;
    PS_Stack_Body* body = operand_body(env);
    // The operand count check above guarantees that both indexes are valid.
    std::swap(body->slots[body->count - 1], body->slots[body->count - 2]);
    return nullptr;
}

PS_Item* PS_Function_dup(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    // The same item is pushed again, not a copy, so both entries refer to one object.
    PS_Push_Oper_Stack(env, PS_Peek_Oper_Stack(env, 1));
    return nullptr;
}

// Receives the count already popped, so the stack height tested below covers only the items to be
// copied.
PS_Item* PS_Copy_Stack_Items(PS_Environment* env, PS_Item* count) {
    int32_t n = count->value.integer;
    if (n < 0) {
        push_back(env, count);
        return PS_Raise_Error(env, "rangecheck");
    }
    if (PS_Stack_Count(env->Oper_Stack) < n) {
        push_back(env, count);
        return PS_Raise_Error(env, "stackunderflow");
    }
    for (int32_t i = 0; i < n; ++i) {
        // The depth stays at n because each push brings the next source item there. With a b c and
        // n = 2, b is copied first; the stack is then a b c b, where depth 2 is c.
        PS_Item* copy = PS_Copy_Item(env, PS_Peek_Oper_Stack(env, n));
        if (copy == nullptr) continue;  // a marker or a state no copy is made of
        // A push that failed took no reference, so the copy has no owner and is freed here.
        if (!PS_Push_Oper_Stack(env, copy) && copy->ref_count == 0) PS_Free_Item(env, &copy);
    }
    PS_Release_Item(env, &count);
    return nullptr;
}

// The destination arrives popped and the source is still on the stack, so pushing the destination
// back restores both operands after a failed check.
PS_Item* PS_Copy_Array(PS_Environment* env, PS_Item* destination) {
    PS_Item* below = PS_Peek_Oper_Stack(env, 1);
    if (below == nullptr || below->type != PS_TYPE_ARRAY) {
        push_back(env, destination);
        return PS_Raise_Error(env, "invalidaccess");
    }
    // The source length sets the size of the result. Copying 3 elements into an array of 5 returns
    // a view of the first 3, and the last 2 keep their values.
    uint32_t n = view_length(below);
    if (view_length(destination) < n) {
        push_back(env, destination);
        return PS_Raise_Error(env, "rangecheck");
    }
    // The result views the destination over the copied length, as the reference has it.
    PS_Item* result =
        PS_Create_Subarray_Item(env, destination, destination->value.view->start,
                                static_cast<int32_t>(n));
    // The view is created before the source is popped or an element changed, so this failure has
    // nothing else to undo.
    if (result == nullptr) {
        push_back(env, destination);
        return PS_Raise_Error(env, "VMerror");
    }
    PS_Item* source = PS_Pop_Oper_Stack(env);
    // The copies are made first: source and destination may view one body.
    PS_Item* small[16];
    // Up to 16 pointers fit in the local buffer; a longer array uses the heap, and the comparison
    // with small at the end decides whether to delete it.
    PS_Item** copies = n <= 16 ? small : new PS_Item*[n];
    for (uint32_t i = 0; i < n; ++i) {
        PS_Item** slot = array_slot(source, i);
        copies[i] = slot == nullptr ? nullptr : PS_Copy_Item(env, *slot);
        // This reference belongs to the temporary list and later passes to the destination slot,
        // which is why storing the pointer there needs no further retain.
        PS_Retain_Item(copies[i]);
    }
    for (uint32_t i = 0; i < n; ++i) {
        PS_Item** slot = array_slot(destination, i);
        if (slot == nullptr) {
            // With no slot to take it, the copy's reference is given up here.
            PS_Release_Item(env, &copies[i]);
            continue;
        }
        // The old element must lose its reference before the slot is overwritten, as its pointer
        // is lost afterwards.
        PS_Release_Item(env, slot);
        *slot = copies[i];
    }
    if (copies != small) delete[] copies;
    release(env, source, destination);
    return push_result(env, result);
}

PS_Item* PS_Copy_String(PS_Environment* env, PS_Item* destination) {
    PS_Item* below = PS_Peek_Oper_Stack(env, 1);
    if (below == nullptr || below->type != PS_TYPE_STRING) {
        push_back(env, destination);
        return PS_Raise_Error(env, "invalidaccess");
    }
    uint32_t n = view_length(below);
    if (view_length(destination) < n) {
        push_back(env, destination);
        return PS_Raise_Error(env, "rangecheck");
    }
    // As with arrays, the result covers just the copied length: 3 bytes copied into a string of 8
    // give a string of 3.
    PS_Item* result = PS_Create_Substring_Item(
        env, destination, destination->value.view->start, static_cast<int32_t>(n));
    if (result == nullptr) {
        push_back(env, destination);
        return PS_Raise_Error(env, "VMerror");
    }
    PS_Item* source = PS_Pop_Oper_Stack(env);
    uint32_t from_length = 0, to_length = 0;
    uint8_t* from = string_bytes(source, &from_length);
    uint8_t* to = string_bytes(destination, &to_length);
    if (from != nullptr && to != nullptr && n > 0) {
        // Both strings may view overlapping bytes of one body, which memmove allows and memcpy
        // does not. The length is also bounded by what each side reports as available.
        std::memmove(to, from, std::min(n, std::min(from_length, to_length)));
    }
    release(env, source, destination);
    return push_result(env, result);
}

PS_Item* PS_Copy_Dict(PS_Environment* env, PS_Item* destination) {
    PS_Item* below = PS_Peek_Oper_Stack(env, 1);
    if (below == nullptr || below->type != PS_TYPE_DICT) {
        push_back(env, destination);
        return PS_Raise_Error(env, "invalidaccess");
    }
    PS_Dict_Body* to = destination->value.dict;
    PS_Dict_Body* from = below->value.dict;
    // Capacities are compared, not entry counts: a source of capacity 10 with 2 entries does not
    // fit a destination of capacity 5. The destination must also be empty.
    if (to == nullptr || from == nullptr || to->capacity < from->capacity || to->count > 0) {
        push_back(env, destination);
        return PS_Raise_Error(env, "rangecheck");
    }
    PS_Item* source = PS_Pop_Oper_Stack(env);
    if (from != to) {
        for (int32_t i = 0; i < from->capacity; ++i) {
            // A null key marks an unused slot of the table, so the loop runs over the capacity and
            // not the count.
            if (from->keys[i] == nullptr) continue;
            PS_Item* error = PS_Dict_Put(env, destination, from->keys[i], from->values[i]);
            PS_Release_Item(env, &error);
        }
    }
    PS_Release_Item(env, &source);
    // The push takes its own reference, so the one that came with the pop can be released
    // afterwards. Unlike the array and string forms, this returns the destination item itself.
    PS_Push_Oper_Stack(env, destination);
    PS_Release_Item(env, &destination);
    return nullptr;
}

PS_Item* PS_Function_copy(PS_Environment* env) {
    constexpr int32_t forms = PS_TYPE_INTEGER | PS_TYPE_ARRAY | PS_TYPE_STRING | PS_TYPE_DICT;
    if (PS_Item* error = PS_Check_Operands_1(env, forms)) return error;
    PS_Item* top = PS_Pop_Oper_Stack(env);
    switch (top->type) {
        case PS_TYPE_INTEGER: return PS_Copy_Stack_Items(env, top);
        case PS_TYPE_ARRAY: return PS_Copy_Array(env, top);
        case PS_TYPE_STRING: return PS_Copy_String(env, top);
        default: return PS_Copy_Dict(env, top);
    }
}

PS_Item* PS_Function_index(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_INTEGER)) return error;
    PS_Item* count = PS_Pop_Oper_Stack(env);
    int32_t n = count->value.integer;
    if (n < 0) {
        push_back(env, count);
        return PS_Raise_Error(env, "rangecheck");
    }
    // The sum is formed in 64 bits because n + 1 would overflow for the largest 32-bit integer.
    // Once the test has passed, n + 1 is at most the stack height and fits again.
    if (static_cast<int64_t>(PS_Stack_Count(env->Oper_Stack)) < static_cast<int64_t>(n) + 1) {
        push_back(env, count);
        return PS_Raise_Error(env, "stackunderflow");
    }
    PS_Release_Item(env, &count);
    // Operand 0 means the top entry, which peek calls depth 1.
    PS_Push_Oper_Stack(env, PS_Peek_Oper_Stack(env, n + 1));
    return nullptr;
}

void PS_Roll_Stack(PS_Environment* env, int32_t n, int32_t j) {
    PS_Stack_Body* body = operand_body(env);
    // Also keeps the remainder below from dividing by zero.
    if (n <= 0 || n > body->count) return;
    // Brings any shift into 0 to n - 1, since the C++ remainder keeps the sign: j = -1 with n = 3
    // gives (-1 + 3) % 3 = 2.
    int32_t s = static_cast<int32_t>(((static_cast<int64_t>(j) % n) + n) % n);
    if (s == 0) return;
    // Distance d from the top is slot top - d; afterwards it holds what was at (d + s) mod n.
    PS_Item** top = &body->slots[body->count - 1];
    // Following steps of s from one position returns to it after n / gcd(n, s) moves, so gcd(n, s)
    // separate cycles cover all positions. For n = 6 and s = 4 there are two: 0, 4, 2 and 1, 5, 3.
    int32_t cycles = std::gcd(n, s);
    for (int32_t start = 0; start < cycles; ++start) {
        // The first entry of a cycle is overwritten first, so it is kept and written to the last
        // position. With a b c, n = 3 and s = 1, the result is c a b.
        PS_Item* saved = *(top - start);
        int32_t d = start;
        for (;;) {
            int32_t next = (d + s) % n;
            if (next == start) break;
            *(top - d) = *(top - next);
            d = next;
        }
        *(top - d) = saved;
    }
}

PS_Item* PS_Function_roll(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_INTEGER, PS_TYPE_INTEGER)) return error;
    PS_Item* shift = PS_Pop_Oper_Stack(env);
    PS_Item* count = PS_Pop_Oper_Stack(env);
    int32_t n = count->value.integer;
    int32_t j = shift->value.integer;
    if (n < 0) {
        push_back(env, count, shift);
        return PS_Raise_Error(env, "rangecheck");
    }
    if (PS_Stack_Count(env->Oper_Stack) < n) {
        push_back(env, count, shift);
        return PS_Raise_Error(env, "stackunderflow");
    }
    // Both operands are off the stack by now, so the roll sees only the n items below them.
    release(env, count, shift);
    PS_Roll_Stack(env, n, j);
    return nullptr;
}

PS_Item* PS_Function_clear(PS_Environment* env) {
    PS_Clear_Oper_Stack(env);
    return nullptr;
}

PS_Item* PS_Function_count(PS_Environment* env) {
    // The height is read before the result is pushed, so the count does not include itself.
    return push_result(env, PS_Create_Integer_Item(env, PS_Stack_Count(env->Oper_Stack)));
}

PS_Item* PS_Function_cleartomark(PS_Environment* env) {
    while (PS_Stack_Count(env->Oper_Stack) > 0) {
        PS_Item* item = PS_Pop_Oper_Stack(env);
        // The type must be noted before the release, which may free the item. The mark itself is
        // removed too; if none is found, the stack has been emptied by the time the error is
        // raised.
        bool mark = item->type == PS_TYPE_MARK;
        PS_Release_Item(env, &item);
        if (mark) return nullptr;
    }
    return PS_Raise_Error(env, "unmatchedmark");
}

PS_Item* PS_Function_counttomark(PS_Environment* env) {
    int32_t n = PS_Stack_Count(env->Oper_Stack);
    for (int32_t depth = 1; depth <= n; ++depth) {
        if (PS_Peek_Oper_Stack(env, depth)->type == PS_TYPE_MARK) {
            // The mark's own position is left out: with mark 7 8 it is found at depth 3 and the
            // result is 2.
            return push_result(env, PS_Create_Integer_Item(env, depth - 1));
        }
    }
    return PS_Raise_Error(env, "stackunderflow");
}
