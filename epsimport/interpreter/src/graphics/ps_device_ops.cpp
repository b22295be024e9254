/*
 * Device-level operators of the interpreter: glyph metrics, page output, painting and images, run
 * without drawing anything. Operators take their operands from Oper_Stack and return null on
 * success or an error object. Image data is still pulled through the program's own procedure,
 * because that procedure may read input or change state the rest of the job depends on. showpage
 * goes to PS_Function_initgraphics and the painting operators go to PS_Function_newpath, so the
 * state changes that follow painting still happen.
 */
#include "ps_device_ops.h"

#include <iostream>

#include "ps_environment.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "ps_gstate.h"
#include "ps_path.h"
#include "ps_stack_dict.h"

namespace {

constexpr int32_t kNumber = PS_TYPE_INTEGER | PS_TYPE_REAL;

// Takes charge of a new object: a refused push frees it here, and a null from a failed creation is
// skipped, so callers need no check.
void push_new(PS_Environment* env, PS_Item* item) {
    if (item != nullptr && !PS_Push_Oper_Stack(env, item)) PS_Free_Item(env, &item);
}

// Operand types must have been checked before this call. The pop hands over the stack's reference,
// so the value is read before that reference is released.
float pop_float(PS_Environment* env) {
    PS_Item* item = PS_Pop_Oper_Stack(env);
    float v = PS_Get_Number_Value(item);
    PS_Release_Item(env, &item);
    return v;
}

bool no_environment(PS_Environment* env, const char* line) {
    if (env != nullptr) return false;
    std::cout << line << std::endl;
    return true;
}

// In a 3 by 3 matrix stored row by row the diagonal sits at indices 0, 4 and 8, the multiples of
// 4.
void set_identity(float* m) {
    for (int i = 0; i < 9; ++i) m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
}

// image and imagemask: the data procedure runs once a row; what it leaves is dropped.
PS_Item* run_image(PS_Environment* env, int32_t third_mask, const char* message) {
    // Masks are listed from the top of the stack down: procedure, matrix, third operand, height,
    // width.
    if (PS_Item* error = PS_Check_Operands_5(env, PS_TYPE_ARRAY, PS_TYPE_ARRAY, third_mask,
                                             PS_TYPE_INTEGER, PS_TYPE_INTEGER)) {
        return error;
    }
    PS_Item* proc = PS_Pop_Oper_Stack(env);
    // An array operand may be plain data, so the executable flag is tested as well. Only the
    // procedure has been popped at this point, and pushing it back restores the five operands for
    // the error handler.
    if (proc->executable != 1) {
        PS_Push_Oper_Stack(env, proc);
        PS_Release_Item(env, &proc);
        return PS_Raise_Error(env, "typecheck");
    }
    PS_Item* matrix = PS_Pop_Oper_Stack(env);
    PS_Item* third = PS_Pop_Oper_Stack(env);
    PS_Item* height = PS_Pop_Oper_Stack(env);
    PS_Item* width = PS_Pop_Oper_Stack(env);
    std::cout << message << std::endl;
    const int32_t rows = height->value.integer;
    // Measured after the five operands are gone, so it marks the level that belongs to the
    // program.
    const int32_t depth = PS_Stack_Count(env->Oper_Stack);
    // A height of zero or below runs the procedure not even once. With height 3 it runs up to
    // three times, whatever the width.
    for (int32_t row = 0; row < rows; ++row) {
        if (!PS_Run_Nested(env, proc)) break;
        // A procedure that left nothing takes nothing from below it.
        if (PS_Stack_Count(env->Oper_Stack) > depth) {
            PS_Item* data = PS_Pop_Oper_Stack(env);
            PS_Release_Item(env, &data);
        }
        // An interrupted job or a pending stop ends the rows early. The flags are left as they are
        // and the code falls through to the releases below, so the operands are given back on this
        // way out too.
        if (env->Job_Interrupted || env->Stop_Pending != 0) break;
    }
    for (PS_Item* item : {proc, matrix, third, height, width}) PS_Release_Item(env, &item);
    return nullptr;
}

}  // namespace

// Reports fixed figures, not measured ones. They are pushed in list order, which leaves 12500 on
// top.
PS_Item* PS_Function_cachestatus(PS_Environment* env) {
    for (int32_t v : {89572, 243216, 35, 242, 857, 3038, 12500}) {
        push_new(env, PS_Create_Integer_Item(env, v));
    }
    return nullptr;
}

// The last operand is on top, so filling runs from index 5 down to 0: after 500 0 10 20 480 700,
// Char_Metrics[0] is 500 and Char_Metrics[5] is 700.
PS_Item* PS_Function_setcachedevice(PS_Environment* env) {
    if (PS_Item* error =
            PS_Check_Operands_6(env, kNumber, kNumber, kNumber, kNumber, kNumber, kNumber)) {
        return error;
    }
    for (int i = 5; i >= 0; --i) env->Char_Metrics[i] = pop_float(env);
    return nullptr;
}

// Sets just the first two metrics; entries 2 to 5 keep what an earlier setcachedevice stored.
PS_Item* PS_Function_setcharwidth(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, kNumber, kNumber)) return error;
    env->Char_Metrics[1] = pop_float(env);
    env->Char_Metrics[0] = pop_float(env);
    return nullptr;
}

// The limit is type-checked and consumed, but has no effect.
PS_Item* PS_Function_setcachelimit(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_INTEGER)) return error;
    PS_Item* n = PS_Pop_Oper_Stack(env);
    PS_Release_Item(env, &n);
    return nullptr;
}

// Ends a page by resetting the graphics state, which also resets Document_BBox; a caller that
// needs the box must read it before this runs.
PS_Item* PS_Function_showpage(PS_Environment* env) {
    if (no_environment(env, "(PS_Setup : showpage) Environment NIL !!")) return nullptr;
    return PS_Function_initgraphics(env);
}

// Like the three device operators and erasepage below, this changes no state. The result of
// no_environment is ignored because both outcomes return null.
PS_Item* PS_Function_copypage(PS_Environment* env) {
    no_environment(env, "(PS_Setup : copypage) Environment NIL !!");
    return nullptr;
}

PS_Item* PS_Function_banddevice(PS_Environment* env) {
    no_environment(env, "(PS_Setup : banddevice) Environment NIL !!");
    return nullptr;
}

PS_Item* PS_Function_framedevice(PS_Environment* env) {
    no_environment(env, "(PS_Setup : framedevice) Environment NIL !!");
    return nullptr;
}

PS_Item* PS_Function_renderbands(PS_Environment* env) {
    no_environment(env, "(PS_Setup : renderbands) Environment NIL !!");
    return nullptr;
}

PS_Item* PS_Function_erasepage(PS_Environment* env) {
    no_environment(env, "(PS_Image_Operator PS_Function_erasepage) Envirnoment ist NIL");
    return nullptr;
}

// The identity is its own inverse, so setting both matrices keeps the pair consistent without an
// inversion.
PS_Item* PS_Function_nulldevice(PS_Environment* env) {
    if (PS_GState* g = PS_Get_GState(env)) {
        set_identity(g->CTM);
        set_identity(g->Inverse_CTM);
    }
    return nullptr;
}

// The three painting operators differ only in name here: they produce no marks and hand over to
// newpath.
PS_Item* PS_Function_fill(PS_Environment* env) { return PS_Function_newpath(env); }
PS_Item* PS_Function_eofill(PS_Environment* env) { return PS_Function_newpath(env); }
PS_Item* PS_Function_stroke(PS_Environment* env) { return PS_Function_newpath(env); }

// The third operand is the one difference between the two image operators: an integer here, a
// boolean for imagemask.
PS_Item* PS_Op_image(PS_Environment* env) {
    return run_image(env, PS_TYPE_INTEGER, ">> PS_Op_image --> image-data ignored !!!");
}

PS_Item* PS_Op_imagemask(PS_Environment* env) {
    return run_image(env, PS_TYPE_BOOLEAN, ">>> PS_Op_imagemask --> imagemask-data ignored !!!");
}

