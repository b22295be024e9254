/*
 * Matrix operators of the interpreter and the bridge between matrix arrays on the stack and the
 * float matrices used for calculation. A program's matrix is an array of six numbers; inside it
 * becomes a 3 by 3 matrix stored row by row, with the translation in m[2] and m[5]. Operands are
 * checked while still on the stack, or put back after a failure, so an error leaves them for the
 * handler. Changes to the CTM end in PS_CTM_Changed, which keeps the stored inverse and the
 * user-space current point in step with it.
 */
#include "ps_matrix.h"

#include <iostream>

#include "mth_matrix.h"
#include "ps_graphics_util.h"

using namespace ps_graphics;

namespace {

constexpr double pi = 3.141592654;

// The view's start counts from 1, so start 1 and i = 0 give elements[0]. View and body must exist
// and i must lie within the view; nothing is checked here.
PS_Item** element_place(const PS_Item* matrix, int i) {
    const PS_View* view = matrix->value.view;
    auto* body = static_cast<PS_Array_Body*>(view->body);
    return &body->elements[view->start - 1 + i];
}

// Stores a new real into an element of the array, releasing the old element. Elements
// are never written in place: another array may hold the same number object.
void store_real(PS_Environment* env, PS_Item* matrix, int i, float value) {
    PS_Item** place = element_place(matrix, i);
    // The new number is created before the old one is released, so a failed creation leaves the
    // old element in place rather than a gap.
    PS_Item* real = PS_Create_Real_Item(env, value);
    if (real == nullptr) return;
    PS_Retain_Item(real);
    PS_Release_Item(env, place);
    *place = real;
}

void rotation_matrix(float* r, float degrees) {
    // The negative divisor turns 90 degrees into about -1.5708, the sign MTH_Mat3_Rotation is
    // given throughout; without it rotations would run the other way.
    auto radians = static_cast<float>(static_cast<double>(degrees) * pi / -180.0);
    MTH_Mat3_Rotation(r, radians);
}

// The CTM times T, S or R, followed by the CTM change.
void concat_ctm(PS_Environment* env, const float* m) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return;
    // The new matrix stands on the right, so it acts on a point before the old CTM does. Under a
    // scale of 2, translate 10 20 moves the origin by 20 40. The result is written over the first
    // factor.
    MTH_Mat3_Mul(g->CTM, m, g->CTM);
    PS_CTM_Changed(env);
}

// The top operand a number (the CTM form) or a matrix (the matrix form); below it
// `numbers` more numbers. Checks without popping; null when all is well.
PS_Item* check_number_or_matrix(PS_Environment* env, int numbers, bool* matrix_form) {
    // Makes sure there is a top operand of a usable type before it is peeked at.
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER | PS_TYPE_ARRAY)) return error;
    PS_Item* top = PS_Peek_Oper_Stack(env, 1);
    *matrix_form = top->type == PS_TYPE_ARRAY;
    if (*matrix_form) {
        // Although nothing is popped, this can change the array: integer elements are turned into
        // reals.
        if (PS_Item* error = PS_Check_Matrix_Operand(env, &top)) return error;
        if (numbers == 1) return PS_Check_Operands_2(env, PS_TYPE_ARRAY, PS_MASK_NUMBER);
        return PS_Check_Operands_3(env, PS_TYPE_ARRAY, PS_MASK_NUMBER, PS_MASK_NUMBER);
    }
    // In the CTM form the top number is itself one of the counted numbers, so with a count of 1
    // the first check was enough.
    if (numbers == 1) return nullptr;
    if (numbers == 2) return PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER);
    return PS_Check_Operands_3(env, PS_MASK_NUMBER, PS_MASK_NUMBER, PS_MASK_NUMBER);
}

// translate, scale and rotate: the CTM times the matrix built from the numbers, or the
// given matrix replaced by that matrix.
template <class Build>
PS_Item* transformation(PS_Environment* env, int numbers, Build build) {
    bool matrix_form = false;
    if (PS_Item* error = check_number_or_matrix(env, numbers, &matrix_form)) return error;
    PS_Item* matrix = matrix_form ? PS_Pop_Oper_Stack(env) : nullptr;
    // Room for two numbers, the most that translate, scale and rotate ask for.
    float values[2] = {0.0f, 0.0f};
    // The last number is on top, so the array is filled from the end and values[0] is the one
    // pushed first.
    for (int i = numbers - 1; i >= 0; --i) values[i] = Pop_Number(env);
    float t[9];
    build(t, values);
    // In the matrix form the CTM is not touched; the given array gets the new contents and returns
    // to the stack as the result.
    if (matrix_form) {
        PS_MTH_Matrix_To_Matrix_Item(env, t, &matrix);
        Push_Back(env, matrix);
    } else {
        concat_ctm(env, t);
    }
    return nullptr;
}

enum class Kind { point, distance };

// transform and its kin: the CTM (or its inverse), or a given matrix (or its inverse).
PS_Item* transform_operator(PS_Environment* env, Kind kind, bool inverse) {
    bool matrix_form = false;
    if (PS_Item* error = check_number_or_matrix(env, 2, &matrix_form)) return error;
    float m[9];
    PS_GState* g = PS_Get_GState(env);
    if (matrix_form) {
        // Read without popping, because the singular test below may still have to leave the
        // operands in place. The check above guarantees six numbers, so m is filled completely.
        PS_MTH_Matrix_Item_To_Matrix(PS_Peek_Oper_Stack(env, 1), m);
    } else if (g != nullptr) {
        for (int i = 0; i < 9; ++i) m[i] = g->CTM[i];
    } else {
        MTH_Mat3_Identity(m);
    }
    if (inverse) {
        // A singular matrix has no inverse: the operands stay for the error handler.
        if (MTH_Mat3_Is_Singular(m)) return PS_Raise_Error(env, "undefinedresult");
        // For the CTM the stored inverse is used, which is why code that writes the CTM must call
        // PS_CTM_Changed. A given matrix has no stored inverse and is inverted here.
        if (!matrix_form && g != nullptr) {
            for (int i = 0; i < 9; ++i) m[i] = g->Inverse_CTM[i];
        } else {
            MTH_Mat3_Invert(m, m);
        }
    }
    // The matrix leaves the stack only now, after the last error exit.
    if (matrix_form) {
        PS_Item* matrix = PS_Pop_Oper_Stack(env);
        PS_Release_Item(env, &matrix);
    }
    // y was pushed last and comes off first. The results go back in the order x, y, so y is on top
    // again.
    PS_Item* y = PS_Pop_Oper_Stack(env);
    PS_Item* x = PS_Pop_Oper_Stack(env);
    PS_Item* rx = nullptr;
    PS_Item* ry = nullptr;
    if (kind == Kind::point) {
        PS_MTH_Transform_Point_Items(env, x, y, m, &rx, &ry);
    } else {
        PS_MTH_Transform_Distance_Items(env, x, y, m, &rx, &ry);
    }
    PS_Release_Item(env, &x);
    PS_Release_Item(env, &y);
    Push_New(env, rx);
    Push_New(env, ry);
    return nullptr;
}

// defaultmatrix, currentmatrix: the operand stays and receives the matrix.
PS_Item* fill_operand(PS_Environment* env, const float* m) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* top = PS_Peek_Oper_Stack(env, 1);
    if (PS_Item* error = PS_Check_Matrix_Operand(env, &top)) return error;
    PS_MTH_Matrix_To_Matrix_Item(env, m, &top);
    return nullptr;
}

}  // namespace

// The new array carries no reference of its own yet; the push in PS_Function_matrix provides one.
// If creation failed or the array has no view, it is returned as it came.
PS_Item* PS_Create_Identity_Matrix_Item(PS_Environment* env) {
    PS_Item* array = PS_Create_Array_Item(env, 6);
    if (array == nullptr || array->value.view == nullptr) return array;
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        PS_Item** place = element_place(array, i);
        // The array may come with elements already in it, so what stands in the place is released
        // before it is replaced.
        PS_Release_Item(env, place);
        *place = PS_Create_Real_Item(env, identity[i]);
        PS_Retain_Item(*place);
    }
    return array;
}

// Besides checking, this normalises: integers are replaced by reals in the array itself, so [1 0 0
// 1 0 0] becomes six reals that later code can rely on. A wrong type gives typecheck, a length
// other than 6 gives rangecheck. Null means the matrix is usable.
PS_Item* PS_Check_Matrix_Operand(PS_Environment* env, PS_Item** place) {
    if (place == nullptr || *place == nullptr || (*place)->type != PS_TYPE_ARRAY ||
        (*place)->value.view == nullptr) {
        return PS_Raise_Error(env, "typecheck");
    }
    PS_Item* matrix = *place;
    if (matrix->value.view->length != 6 || matrix->value.view->body == nullptr) {
        return PS_Raise_Error(env, "rangecheck");
    }
    PS_Item* result = nullptr;
    // The loop does not stop at a bad element, so integers after it are converted too.
    for (int i = 0; i < 6; ++i) {
        PS_Item* element = *element_place(matrix, i);
        if (element != nullptr && element->type == PS_TYPE_INTEGER) {
            store_real(env, matrix, i, static_cast<float>(element->value.integer));
        } else if (element == nullptr || element->type != PS_TYPE_REAL) {
            // With two bad elements the first error object would be lost; it is released before
            // the second one replaces it.
            PS_Release_Item(env, &result);
            result = PS_Raise_Error(env, "typecheck");
        }
    }
    return result;
}

// An unusable item leaves m exactly as it was, and an element that is no number leaves its own
// entry. Callers therefore either check the operand first or fill m with the identity.
void PS_MTH_Matrix_Item_To_Matrix(const PS_Item* matrix, float* m) {
    if (matrix == nullptr || matrix->type != PS_TYPE_ARRAY || matrix->value.view == nullptr ||
        matrix->value.view->length < 6 || matrix->value.view->body == nullptr) {
        return;
    }
    const int index[6] = {0, 3, 1, 4, 2, 5};  // a b c d tx ty into m0 m3 m1 m4 m2 m5
    for (int i = 0; i < 6; ++i) {
        const PS_Item* element = *element_place(matrix, i);
        if (element == nullptr) continue;
        if (element->type == PS_TYPE_INTEGER) {
            m[index[i]] = static_cast<float>(element->value.integer);
        } else if (element->type == PS_TYPE_REAL) {
            m[index[i]] = element->value.real;
        }
    }
    // The bottom row is not part of the six numbers and is set so that the matrix stays affine.
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 1.0f;
}

// Replaces the elements and keeps the array object, so the operand the program handed in is the
// one that receives the result.
void PS_MTH_Matrix_To_Matrix_Item(PS_Environment* env, const float* m, PS_Item** place) {
    if (place == nullptr || *place == nullptr) return;
    if (PS_Item* error = PS_Check_Matrix_Operand(env, place)) {
        std::cout << " PS_MTH_Matrix_To_Matrix_Item Matrix invalid " << std::endl;
        // There is no way to return the error from here, so it is reported on the console and its
        // object released. The array keeps its old values.
        PS_Release_Item(env, &error);
        return;
    }
    // The reverse of the index table in PS_MTH_Matrix_Item_To_Matrix; the two must be changed
    // together.
    const float values[6] = {m[0], m[3], m[1], m[4], m[2], m[5]};
    for (int i = 0; i < 6; ++i) store_real(env, *place, i, values[i]);
}

void PS_MTH_Transform_Point(float* x, float* y, const float* m) {
    // Both inputs are saved first, because the new y still needs the old x. With the matrix [2 0 0
    // 2 20 40], the point 5 5 becomes 30 50.
    double ox = *x, oy = *y;
    *x = static_cast<float>(static_cast<double>(m[0]) * ox + static_cast<double>(m[1]) * oy + m[2]);
    *y = static_cast<float>(static_cast<double>(m[3]) * ox + static_cast<double>(m[4]) * oy + m[5]);
}

// Leaves out m[2] and m[5], since a distance does not move with the origin: under [2 0 0 2 20 40],
// 5 5 becomes 10 10.
void PS_MTH_Transform_Distance(float* dx, float* dy, const float* m) {
    double ox = *dx, oy = *dy;
    *dx = static_cast<float>(static_cast<double>(m[0]) * ox + static_cast<double>(m[1]) * oy);
    *dy = static_cast<float>(static_cast<double>(m[3]) * ox + static_cast<double>(m[4]) * oy);
}

// Works on copies of the values, so the operand items keep their numbers and remain the caller's
// to release. The results are new objects without a reference.
void PS_MTH_Transform_Point_Items(PS_Environment* env, const PS_Item* x, const PS_Item* y,
                                  const float* m, PS_Item** rx, PS_Item** ry) {
    float vx = PS_Get_Number_Value(x), vy = PS_Get_Number_Value(y);
    PS_MTH_Transform_Point(&vx, &vy, m);
    *rx = PS_Create_Real_Item(env, vx);
    *ry = PS_Create_Real_Item(env, vy);
}

void PS_MTH_Transform_Distance_Items(PS_Environment* env, const PS_Item* x, const PS_Item* y,
                                     const float* m, PS_Item** rx, PS_Item** ry) {
    float vx = PS_Get_Number_Value(x), vy = PS_Get_Number_Value(y);
    PS_MTH_Transform_Distance(&vx, &vy, m);
    *rx = PS_Create_Real_Item(env, vx);
    *ry = PS_Create_Real_Item(env, vy);
}

void PS_Get_Default_Matrix(PS_Environment* env, float* m) {
    if (env == nullptr) {
        MTH_Mat3_Identity(m);
        return;
    }
    for (int i = 0; i < 9; ++i) m[i] = env->Default_Matrix[i];
}

// Does not change the current CTM; the new default takes effect at the next initmatrix or
// initgraphics.
void PS_Set_Default_Matrix(PS_Environment* env, const float* m) {
    if (env == nullptr) return;
    for (int i = 0; i < 9; ++i) env->Default_Matrix[i] = m[i];
}

// Must follow a write to the CTM. The current point stays fixed on the device, so its user
// coordinates are worked out again through the new inverse: a device point of 20 40 under a plain
// scale of 2 becomes 10 20.
void PS_CTM_Changed(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return;
    MTH_Mat3_Invert(g->CTM, g->Inverse_CTM);
    g->User_Point[0] = g->Device_Point[0];
    g->User_Point[1] = g->Device_Point[1];
    PS_MTH_Transform_Point(&g->User_Point[0], &g->User_Point[1], g->Inverse_CTM);
}

PS_Item* PS_Function_matrix(PS_Environment* env) {
    Push_New(env, PS_Create_Identity_Matrix_Item(env));
    return nullptr;
}

PS_Item* PS_Function_initmatrix(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    PS_Get_Default_Matrix(env, g->CTM);
    PS_CTM_Changed(env);
    return nullptr;
}

// Only the shape of the operand matters; its old values are overwritten.
PS_Item* PS_Function_identmatrix(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* matrix = PS_Pop_Oper_Stack(env);
    PS_Item* error = PS_Check_Matrix_Operand(env, &matrix);
    if (error == nullptr) {
        float m[9];
        MTH_Mat3_Identity(m);
        PS_MTH_Matrix_To_Matrix_Item(env, m, &matrix);
    }
    // Runs on success and failure alike, so the array is back on the stack even when an error is
    // returned.
    Push_Back(env, matrix);
    return error;
}

PS_Item* PS_Function_defaultmatrix(PS_Environment* env) {
    float m[9];
    PS_Get_Default_Matrix(env, m);
    return fill_operand(env, m);
}

PS_Item* PS_Function_currentmatrix(PS_Environment* env) {
    float m[9];
    if (PS_GState* g = PS_Get_GState(env)) {
        for (int i = 0; i < 9; ++i) m[i] = g->CTM[i];
    } else {
        // Without a graphics state the program receives the identity instead of an error.
        MTH_Mat3_Identity(m);
    }
    return fill_operand(env, m);
}

PS_Item* PS_Function_setmatrix(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* top = PS_Peek_Oper_Stack(env, 1);
    if (PS_Item* error = PS_Check_Matrix_Operand(env, &top)) return error;
    PS_Item* matrix = PS_Pop_Oper_Stack(env);
    if (PS_GState* g = PS_Get_GState(env)) {
        // Writes straight into the CTM. The check above has ensured six numbers, so no entry of
        // the old matrix survives.
        PS_MTH_Matrix_Item_To_Matrix(matrix, g->CTM);
        PS_CTM_Changed(env);
    }
    PS_Release_Item(env, &matrix);
    return nullptr;
}

PS_Item* PS_Function_translate(PS_Environment* env) {
    return transformation(env, 2, [](float* t, const float* v) {
        MTH_Mat3_Translation2(t, v[0], v[1]);
    });
}

PS_Item* PS_Function_scale(PS_Environment* env) {
    return transformation(env, 2, [](float* t, const float* v) {
        MTH_Mat3_Scaling2(t, v[0], v[1]);
    });
}

PS_Item* PS_Function_rotate(PS_Environment* env) {
    return transformation(env, 1, [](float* t, const float* v) { rotation_matrix(t, v[0]); });
}

PS_Item* PS_Function_concat(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* top = PS_Peek_Oper_Stack(env, 1);
    if (PS_Item* error = PS_Check_Matrix_Operand(env, &top)) return error;
    PS_Item* matrix = PS_Pop_Oper_Stack(env);
    float m[9];
    MTH_Mat3_Identity(m);
    PS_MTH_Matrix_Item_To_Matrix(matrix, m);
    PS_Release_Item(env, &matrix);
    concat_ctm(env, m);
    return nullptr;
}

PS_Item* PS_Function_concatmatrix(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 3)) return error;
    // Tests the type of the top operand, the one that will receive the product, before the three
    // matrices are looked at in detail.
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    // The three are checked before any is popped, so a bad one leaves the whole set on the stack.
    for (int depth = 3; depth >= 1; --depth) {
        PS_Item* place = PS_Peek_Oper_Stack(env, depth);
        if (PS_Item* error = PS_Check_Matrix_Operand(env, &place)) return error;
    }
    PS_Item* m3 = PS_Pop_Oper_Stack(env);
    PS_Item* m2 = PS_Pop_Oper_Stack(env);
    PS_Item* m1 = PS_Pop_Oper_Stack(env);
    float a[9], b[9], c[9];
    MTH_Mat3_Identity(a);
    MTH_Mat3_Identity(b);
    PS_MTH_Matrix_Item_To_Matrix(m1, a);
    PS_MTH_Matrix_Item_To_Matrix(m2, b);
    // The factors are swapped because the product must apply m1 first and m2 second. With m1 a
    // scale of 2 and m2 a translation by 10 20, the result is [2 0 0 2 10 20]. Both inputs were
    // copied out before m3 is written, so the same array may serve as input and result.
    MTH_Mat3_Mul(b, a, c);
    PS_MTH_Matrix_To_Matrix_Item(env, c, &m3);
    PS_Release_Item(env, &m1);
    PS_Release_Item(env, &m2);
    Push_Back(env, m3);
    return nullptr;
}

// The four operators differ only in two choices: point or distance, and forward or inverse.
PS_Item* PS_Function_transform(PS_Environment* env) {
    return transform_operator(env, Kind::point, false);
}
PS_Item* PS_Function_dtransform(PS_Environment* env) {
    return transform_operator(env, Kind::distance, false);
}
PS_Item* PS_Function_itransform(PS_Environment* env) {
    return transform_operator(env, Kind::point, true);
}
PS_Item* PS_Function_idtransform(PS_Environment* env) {
    return transform_operator(env, Kind::distance, true);
}

PS_Item* PS_Function_invertmatrix(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_ARRAY, PS_TYPE_ARRAY)) return error;
    for (int depth = 1; depth <= 2; ++depth) {
        PS_Item* place = PS_Peek_Oper_Stack(env, depth);
        if (PS_Item* error = PS_Check_Matrix_Operand(env, &place)) return error;
    }
    float m[9];
    MTH_Mat3_Identity(m);
    // The source lies below the array that receives the result, and is read in place so that a
    // singular matrix leaves both operands on the stack.
    PS_MTH_Matrix_Item_To_Matrix(PS_Peek_Oper_Stack(env, 2), m);
    if (MTH_Mat3_Is_Singular(m)) return PS_Raise_Error(env, "undefinedresult");
    MTH_Mat3_Invert(m, m);
    PS_Item* m2 = PS_Pop_Oper_Stack(env);
    PS_Item* m1 = PS_Pop_Oper_Stack(env);
    // The old contents of m2 are replaced: inverting [2 0 0 2 20 40] stores [0.5 0 0 0.5 -10 -20].
    PS_MTH_Matrix_To_Matrix_Item(env, m, &m2);
    PS_Release_Item(env, &m1);
    Push_Back(env, m2);
    return nullptr;
}
