/*
 * Implements conditionals, loops, exit, stop and stopped, and access to the execution stack. exec,
 * if and ifelse only push the chosen object on the execution stack and return, while the loops and
 * stopped run their body from here through PS_Run_Nested. exit and stop reach them by flags in the
 * environment: Exit_Pending is cleared by the loop it ends, Stop_Pending is what stopped reads for
 * its result. An operator releases the objects it popped before it returns, since pushing one
 * elsewhere takes a reference of its own.
 */
#include <iostream>

#include "ps_environment.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "ps_stack_dict.h"

namespace {

constexpr int16_t runnable = PS_TYPE_ARRAY | PS_TYPE_STRING | PS_TYPE_NAME | PS_TYPE_OpCode |
                             PS_TYPE_FILE;

// For newly made objects that nobody else holds: if the stack refuses one, it has to be freed
// here.
void push_new(PS_Environment* env, PS_Item* item) {
    if (!PS_Push_Oper_Stack(env, item)) PS_Free_Item(env, &item);
}

// One turn of a loop: false when the body could not be run (a full execution stack, an
// ended job), which ends the loop.
bool turn(PS_Environment* env, PS_Item* proc) { return PS_Run_Nested(env, proc); }

// Whatever is not an integer is read as a real, so the operand must have passed PS_MASK_NUMBER.
float number_of(const PS_Item* item) {
    return item->type == PS_TYPE_INTEGER ? static_cast<float>(item->value.integer)
                                         : item->value.real;
}

// A stop left over from outside any stopped would keep every later for and repeat from
// running: only inside stopped does it wait for its stopped.
void clear_stale_stop(PS_Environment* env) {
    if (!env->Stopped_Active) env->Stop_Pending = 0;
}

}  // namespace

PS_Item* PS_Peek_Exec_Stack(PS_Environment* env, int32_t depth) {
    return env == nullptr ? nullptr : PS_Stack_Peek(env->Exec_Stack, depth);
}

PS_Item* PS_Function_exec(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* item = PS_Pop_Oper_Stack(env);
    if ((item->type & runnable) != 0) {
        PS_Push_Exec_Stack(env, item);
    } else {
        PS_Push_Oper_Stack(env, item);
    }
    PS_Release_Item(env, &item);
    return nullptr;
}

PS_Item* PS_Function_if(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_ARRAY, PS_TYPE_BOOLEAN)) return error;
    PS_Item* proc = PS_Pop_Oper_Stack(env);
    PS_Item* result = nullptr;
    // The operand check sees only the type, so a literal array gets this far. The boolean is
    // popped only after this test, which lets the failing branch restore the stack by pushing one
    // object back.
    if (proc->executable == 1) {
        PS_Item* flag = PS_Pop_Oper_Stack(env);
        if (flag->value.boolean != 0) PS_Push_Exec_Stack(env, proc);
        PS_Release_Item(env, &flag);
    } else {
        PS_Push_Oper_Stack(env, proc);
        result = PS_Raise_Error(env, "typecheck");
    }
    PS_Release_Item(env, &proc);
    return result;
}

PS_Item* PS_Function_ifelse(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_3(env, PS_TYPE_ARRAY, PS_TYPE_ARRAY, PS_TYPE_BOOLEAN))
        return error;
    PS_Item* proc2 = PS_Pop_Oper_Stack(env);
    PS_Item* proc1 = PS_Pop_Oper_Stack(env);
    PS_Item* result = nullptr;
    if (proc1->executable == 1 && proc2->executable == 1) {
        PS_Item* flag = PS_Pop_Oper_Stack(env);
        PS_Push_Exec_Stack(env, flag->value.boolean != 0 ? proc1 : proc2);
        PS_Release_Item(env, &flag);
    } else {
        // Pushed in the reverse order of the pops, so that the stack is as it was before the error
        // is raised.
        PS_Push_Oper_Stack(env, proc1);
        PS_Push_Oper_Stack(env, proc2);
        result = PS_Raise_Error(env, "typecheck");
    }
    PS_Release_Item(env, &proc1);
    PS_Release_Item(env, &proc2);
    return result;
}

PS_Item* PS_Function_loop(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* proc = PS_Pop_Oper_Stack(env);
    PS_Item* result = nullptr;
    if (proc->executable == 1) {
        env->Exit_Pending = 0;
        env->Stop_Pending = 0;
        // The turn is part of the condition: the flags are read first, and the body runs only if
        // both are clear.
        while (env->Exit_Pending == 0 && env->Stop_Pending == 0 && turn(env, proc)) {
        }
        env->Exit_Pending = 0;
        env->Stop_Pending = 0;
    } else {
        PS_Push_Oper_Stack(env, proc);
        result = PS_Raise_Error(env, "typecheck");
    }
    PS_Release_Item(env, &proc);
    return result;
}

PS_Item* PS_Function_for(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_4(env, PS_TYPE_ARRAY, PS_MASK_NUMBER, PS_MASK_NUMBER,
                                             PS_MASK_NUMBER))
        return error;
    PS_Item* proc = PS_Pop_Oper_Stack(env);
    PS_Item* result = nullptr;
    if (proc->executable == 1) {
        PS_Item* limit_item = PS_Pop_Oper_Stack(env);
        PS_Item* increment_item = PS_Pop_Oper_Stack(env);
        PS_Item* initial_item = PS_Pop_Oper_Stack(env);
        float limit = number_of(limit_item);
        float increment = number_of(increment_item);
        float control = number_of(initial_item);
        // The limit has no say in this: 0 1 2.5 pushes the integers 0, 1 and 2.
        bool integer_loop = initial_item->type == PS_TYPE_INTEGER &&
                            increment_item->type == PS_TYPE_INTEGER;
        PS_Release_Item(env, &limit_item);
        PS_Release_Item(env, &increment_item);
        PS_Release_Item(env, &initial_item);
        env->Exit_Pending = 0;
        clear_stale_stop(env);
        // The sign of the increment picks the comparison, made before the first turn: 10 -3 1
        // pushes 10, 7, 4 and 1 and ends at -2, while 5 1 1 does not run at all. An increment of 0
        // uses the second comparison, so it repeats until something else ends it if the initial
        // value is at or above the limit.
        while ((increment > 0 ? control <= limit : control >= limit) && env->Exit_Pending == 0 &&
               env->Stop_Pending == 0 && !env->Job_Interrupted) {
            push_new(env, integer_loop ? PS_Create_Integer_Item(env, static_cast<int32_t>(control))
                                       : PS_Create_Real_Item(env, control));
            if (!turn(env, proc)) break;
            // The control value is kept here, so it does not matter what the body does with the
            // object pushed for it.
            control = control + increment;
        }
        // The exit was meant for this loop and is used up; a pending stop stays set for the
        // stopped around it.
        env->Exit_Pending = 0;
    } else {
        PS_Push_Oper_Stack(env, proc);
        result = PS_Raise_Error(env, "typecheck");
    }
    PS_Release_Item(env, &proc);
    return result;
}

PS_Item* PS_Function_repeat(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_ARRAY, PS_TYPE_INTEGER)) return error;
    PS_Item* proc = PS_Pop_Oper_Stack(env);
    PS_Item* result = nullptr;
    if (proc->executable == 1) {
        PS_Item* count_item = PS_Pop_Oper_Stack(env);
        // 64 bits let n pass the largest 32-bit count without overflow; zero or a negative count
        // runs no turn.
        int64_t count = count_item->value.integer;
        PS_Release_Item(env, &count_item);
        env->Exit_Pending = 0;
        clear_stale_stop(env);
        for (int64_t n = 1; n <= count && env->Exit_Pending == 0 && env->Stop_Pending == 0; ++n) {
            if (!turn(env, proc)) break;
        }
        env->Exit_Pending = 0;
    } else {
        PS_Push_Oper_Stack(env, proc);
        result = PS_Raise_Error(env, "typecheck");
    }
    PS_Release_Item(env, &proc);
    return result;
}

namespace {
// exit and stop: the running entry leaves the execution stack and the flag tells the
// loop (or stopped) around it to end.
PS_Item* leave_running_entry(PS_Environment* env, uint8_t PS_Environment::*pending) {
    if (env == nullptr || env->Exec_Stack == nullptr) return nullptr;
    if (PS_Stack_Count(env->Exec_Stack) > 0) {
        PS_Item* entry = PS_Pop_Exec_Stack(env);
        // The member pointer chooses the flag; exit and stop differ in nothing else.
        env->*pending = 1;
        PS_Release_Item(env, &entry);
        return nullptr;
    }
    return PS_Raise_Error(env, "invalidexit");
}
}  // namespace

PS_Item* PS_Function_exit(PS_Environment* env) { return leave_running_entry(env, &PS_Environment::Exit_Pending); }

PS_Item* PS_Function_stop(PS_Environment* env) { return leave_running_entry(env, &PS_Environment::Stop_Pending); }

PS_Item* PS_Function_stopped(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    // A stopped inside another keeps the outer one's state for it.
    uint8_t outer_active = env->Stopped_Active;
    uint8_t outer_pending = env->Stop_Pending;
    env->Stopped_Active = 1;
    env->Stop_Pending = 0;
    PS_Item* item = PS_Pop_Oper_Stack(env);
    if ((item->type & runnable) != 0) {
        PS_Run_Nested(env, item);
    } else {
        // An object that cannot run is its own result: 5 stopped leaves 5 and false.
        PS_Push_Oper_Stack(env, item);
    }
    PS_Release_Item(env, &item);
    // Read before the outer value is put back, which would overwrite it.
    uint8_t stopped = env->Stop_Pending;
    env->Stopped_Active = outer_active;
    env->Stop_Pending = outer_pending;
    if (!env->Job_Interrupted) push_new(env, PS_Create_Boolean_Item(env, stopped));
    return nullptr;
}

PS_Item* PS_Function_countexecstack(PS_Environment* env) {
    push_new(env, PS_Create_Integer_Item(env, PS_Stack_Count(env->Exec_Stack)));
    return nullptr;
}

PS_Item* PS_Function_execstack(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* array = PS_Pop_Oper_Stack(env);
    int32_t n = PS_Stack_Count(env->Exec_Stack);
    PS_Item* result = nullptr;
    PS_View* view = array->value.view;
    if (array->access != PS_ACCESS_UNLIMITED) {
        result = PS_Raise_Error(env, "invalidaccess");
    } else if (view == nullptr || static_cast<int64_t>(n) > view->length) {
        result = PS_Raise_Error(env, "rangecheck");
    }
    if (result == nullptr) {
        auto* body = static_cast<PS_Array_Body*>(view->body);
        for (int32_t i = 0; i < n; ++i) {
            // start counts from one: with start 1 the first entry goes to index 0.
            int64_t at = static_cast<int64_t>(view->start) + i - 1;
            if (body == nullptr || at < 0 || at >= body->count) break;
            // Depth n is the bottom of the stack, so the entries are stored bottom first.
            PS_Item* entry = PS_Peek_Exec_Stack(env, n - i);
            // Retained before the old element is released, as both may be the same object.
            PS_Retain_Item(entry);
            PS_Release_Item(env, &body->elements[at]);
            body->elements[at] = entry;
        }
        // The result covers just the filled part: a 10-element array and 3 entries give a window
        // of 3.
        push_new(env, PS_Create_Subarray_Item(env, array, view->start, n));
    } else {
        PS_Push_Oper_Stack(env, array);
    }
    PS_Release_Item(env, &array);
    return result;
}

PS_Item* PS_Function_quit(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "(PS_Control_Operator : quit) Fatal Environment NIL!!" << std::endl;
    }
    return nullptr;
}

PS_Item* PS_Function_start(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "PS_Arith_Operator : start) Fatal Environment NIL!!" << std::endl;
    }
    return nullptr;
}
