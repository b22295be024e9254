/*
 * Implements the PostScript dictionary operators and bind over the operand and dictionary stacks
 * of the environment. An operator checks its operand types, usually reads the operands with a
 * peek, and pops them once the steps that can fail have succeeded, so a raised error finds them
 * still in place. A null return means success; otherwise the error object is returned. A pop hands
 * its reference to the caller, who must release it, while a push takes a reference of its own and
 * a peek only lends the item.
 */
#include "ps_dict_ops.h"

#include <cmath>
#include <iostream>
#include <unordered_set>
#include <vector>

#include "ps_array_ops.h"
#include "ps_copy.h"
#include "ps_dump.h"
#include "ps_op_util.h"

using namespace ps_ops;

// Depth counts from 1 at the top. The item is borrowed, so a caller that stores it must retain it
// first.
PS_Item* PS_Peek_Dict_Stack(PS_Environment* env, int32_t depth) {
    return env == nullptr ? nullptr : PS_Stack_Peek(env->Dict_Stack, depth);
}

PS_Item* PS_Function_dict(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    const PS_Item* size = PS_Peek_Oper_Stack(env, 1);
    double n = size->type == PS_TYPE_INTEGER ? size->value.integer
                                             : std::trunc(static_cast<double>(size->value.real));
    // The negated test refuses NaN as well. Truncation has already happened: 2.9 became 2, and
    // -0.5 became -0.0, which passes as 0, while -1 raises rangecheck.
    if (!(n >= 0.0)) return PS_Raise_Error(env, "rangecheck");
    // Tested on the double, before the cast to int32_t, so an infinite or oversized real is never
    // converted.
    if (n > PS_Max_Array_Length) return PS_Raise_Error(env, "limitcheck");
    PS_Item* dict = PS_Create_Dict_Item(env, static_cast<int32_t>(n));
    if (dict == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, dict);
}

PS_Item* PS_Function_maxlength(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_DICT)) return error;
    const PS_Dict_Body* body = PS_Peek_Oper_Stack(env, 1)->value.dict;
    // The answer is the capacity, not the number of entries in use; a dictionary without a body
    // counts as 0.
    PS_Item* result = PS_Create_Integer_Item(env, body == nullptr ? 0 : body->capacity);
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

PS_Item* PS_Function_begin(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_DICT)) return error;
    PS_Item* dict = PS_Pop_Oper_Stack(env);
    // The dictionary stack takes its own reference here, so the popped one is dropped right after,
    // not before.
    PS_Push_Dict_Stack(env, dict);
    PS_Release_Item(env, &dict);
    return nullptr;
}

PS_Item* PS_Function_end(PS_Environment* env) {
    // The two bottom dictionaries cannot be removed: with a count of 3 one end succeeds, and the
    // next one, at 2, raises the error.
    if (env->Dict_Stack == nullptr || PS_Stack_Count(env->Dict_Stack) <= 2) {
        return PS_Raise_Error(env, "dictstackunderflow");
    }
    PS_Item* dict = PS_Pop_Dict_Stack(env);
    PS_Release_Item(env, &dict);
    return nullptr;
}

PS_Item* PS_Function_def(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_ANY, PS_KEY_TYPES)) return error;
    // The key lies below the value, hence depth 2 for the key. Both stay on the stack until the
    // definition has succeeded.
    if (PS_Item* error = PS_Define_In_Current_Dict(env, PS_Peek_Oper_Stack(env, 2),
                                                   PS_Peek_Oper_Stack(env, 1)))
        return error;
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return nullptr;
}

PS_Item* PS_Function_load(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_KEY_TYPES)) return error;
    PS_Item* value = nullptr;
    // The lookup hands over a reference of our own in value, which is released once the operand
    // stack has taken one too.
    if (PS_Item* error = PS_Lookup_Name(env, PS_Peek_Oper_Stack(env, 1), &value)) return error;
    release(env, PS_Pop_Oper_Stack(env));
    PS_Push_Oper_Stack(env, value);
    PS_Release_Item(env, &value);
    return nullptr;
}

PS_Item* PS_Function_store(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_ANY, PS_KEY_TYPES)) return error;
    PS_Item* value = PS_Peek_Oper_Stack(env, 1);
    PS_Item* key = PS_Peek_Oper_Stack(env, 2);
    PS_Item* where = nullptr;
    // A key found anywhere on the dictionary stack is updated in the dictionary that holds it,
    // even below the current one; an unknown key is defined in the current dictionary, as def
    // does. The found dictionary is borrowed and must not be released here.
    PS_Lookup_Dict_Stack(env, key, &where, nullptr);
    PS_Item* error = where != nullptr ? PS_Dict_Put_Growing(env, where, key, value)
                                      : PS_Define_In_Current_Dict(env, key, value);
    if (error != nullptr) return error;
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return nullptr;
}

PS_Item* PS_Function_known(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_KEY_TYPES, PS_TYPE_DICT)) return error;
    // Only the one dictionary given is searched, not the dictionary stack; a slot index of 0
    // already counts as found.
    bool found = PS_Dict_Find_Slot(PS_Peek_Oper_Stack(env, 2), PS_Peek_Oper_Stack(env, 1)) >= 0;
    PS_Item* result = PS_Create_Boolean_Item(env, found ? 1 : 0);
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

PS_Item* PS_Function_where(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_KEY_TYPES)) return error;
    PS_Item* where = nullptr;
    PS_Lookup_Dict_Stack(env, PS_Peek_Oper_Stack(env, 1), &where, nullptr);
    // Made before the key is popped, so a failed allocation leaves the operand in place. A hit
    // ends with the dictionary and true above it, a miss with false alone.
    PS_Item* flag = PS_Create_Boolean_Item(env, where != nullptr ? 1 : 0);
    if (flag == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    if (where != nullptr) PS_Push_Oper_Stack(env, where);
    return push_result(env, flag);
}

PS_Item* PS_Function_currentdict(PS_Environment* env) {
    PS_Item* top = PS_Peek_Dict_Stack(env, 1);
    if (top == nullptr) return PS_Raise_Error(env, "dictstackunderflow");
    PS_Item* copy = PS_Copy_Item(env, top);
    if (copy == nullptr) return PS_Raise_Error(env, "VMerror");
    // Set on the copy, so the item on the dictionary stack keeps its own access.
    copy->access = PS_ACCESS_UNLIMITED;
    return push_result(env, copy);
}

PS_Item* PS_Function_countdictstack(PS_Environment* env) {
    return push_result(env, PS_Create_Integer_Item(env, PS_Stack_Count(env->Dict_Stack)));
}

PS_Item* PS_Function_dictstack(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* array = PS_Peek_Oper_Stack(env, 1);
    int32_t n = PS_Stack_Count(env->Dict_Stack);
    if (array->access != PS_ACCESS_UNLIMITED) return PS_Raise_Error(env, "invalidaccess");
    if (view_length(array) < static_cast<uint32_t>(n)) return PS_Raise_Error(env, "rangecheck");
    // The result covers just the first n elements of the operand's window. It is made before a
    // slot is overwritten, so a failed allocation leaves the array unchanged.
    PS_Item* result = PS_Create_Subarray_Item(env, array, array->value.view->start, n);
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    for (int32_t i = 0; i < n; ++i) {
        PS_Item** slot = array_slot(array, i);
        if (slot == nullptr) continue;
        // Depth runs against the index so that the bottom dictionary comes first: with n = 3, i =
        // 0 reads depth 3 and i = 2 reads depth 1.
        PS_Item* dict = PS_Peek_Dict_Stack(env, n - i);
        // Retained before the old content is released, because the slot may already hold this same
        // dictionary.
        PS_Retain_Item(dict);
        PS_Item* old = *slot;
        *slot = dict;
        PS_Release_Item(env, &old);
    }
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

PS_Item* PS_Function_errordict(PS_Environment* env) {
    push_shared(env, env->Error_Dict);
    return nullptr;
}

PS_Item* PS_Function_systemdict(PS_Environment* env) {
    push_shared(env, env->System_Dict);
    return nullptr;
}

PS_Item* PS_Function_userdict(PS_Environment* env) {
    push_shared(env, env->User_Dict);
    return nullptr;
}

namespace {

// Tells bind which objects it must leave unmodified; unlimited access gives false.
bool protected_access(const PS_Item* item) {
    return item->access == PS_ACCESS_READ_ONLY || item->access == PS_ACCESS_EXECUTE_ONLY;
}

// Binds every procedure reachable from the given one, each body once: a procedure that
// contains itself is walked once, and deep nesting takes no C stack.
void bind_procedure(PS_Environment* env, PS_Item* proc) {
    // Keyed by body rather than by array object, so two objects that share a body count as one.
    std::unordered_set<const void*> walked;
    std::vector<PS_Item*> pending{proc};
    while (!pending.empty()) {
        PS_Item* array = pending.back();
        pending.pop_back();
        if (array->value.view == nullptr || !walked.insert(array->value.view->body).second) {
            continue;
        }
        uint32_t n = view_length(array);
        // These pointers are borrowed. That holds because only name slots are overwritten below,
        // so the parent's slots keep the nested arrays alive. For children A and B, B is pushed
        // first and A is therefore walked first.
        std::vector<PS_Item*> nested;
        for (uint32_t i = 0; i < n; ++i) {
            PS_Item** slot = array_slot(array, i);
            if (slot == nullptr || *slot == nullptr) continue;
            PS_Item* element = *slot;
            if (element->executable != 1 || protected_access(element)) continue;
            if (element->type == PS_TYPE_ARRAY) {
                nested.push_back(element);
            } else if (element->type == PS_TYPE_NAME) {
                // An unknown name stays as it is, without an error's report.
                PS_Item* where = nullptr;
                PS_Lookup_Dict_Stack(env, element, &where, nullptr);
                if (where == nullptr) continue;
                PS_Item* value = nullptr;
                PS_Item* error = PS_Lookup_Name(env, element, &value);
                PS_Release_Item(env, &error);
                // Only names that resolve to a built-in operator are replaced. In { add foo },
                // with foo a user procedure, add's slot changes and foo stays a name to be looked
                // up at run time.
                if (value != nullptr && value->type == PS_TYPE_OpCode) {
                    *slot = value;  // the lookup's reference moves into the slot
                    value = nullptr;
                    // Drops the reference the slot held on the name; value was cleared above so
                    // that the release below does not take back the slot's new reference.
                    PS_Release_Item(env, &element);
                }
                PS_Release_Item(env, &value);
            }
        }
        // Depth first, in element order.
        for (auto it = nested.rbegin(); it != nested.rend(); ++it) pending.push_back(*it);
    }
}

}  // namespace

PS_Item* PS_Function_bind(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* proc = PS_Peek_Oper_Stack(env, 1);
    // A literal or protected array is no error: it stays on the operand stack unbound.
    if (proc->executable != 1 || protected_access(proc)) return nullptr;
    bind_procedure(env, proc);
    if (env->Test_Mode) {
        std::cout << "B> ";
        PS_Dump_Item_Tree(proc, 0);
        std::cout << std::endl;
    }
    return nullptr;
}
