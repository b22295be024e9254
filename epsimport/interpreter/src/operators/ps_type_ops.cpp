/*
 * Implements the operators that query or change an object's type, executable attribute and access,
 * and those that convert between numbers, names and strings. Operands are checked and read while
 * still on the operand stack, the result object is made next, and the operands are popped last, so
 * no operand is gone yet when an error is raised. replace_top carries this order for operators
 * with one operand. A null return means success; otherwise the error handed back by a check or by
 * PS_Raise_Error is passed on.
 */
#include "ps_type_ops.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ps_copy.h"
#include "ps_op_util.h"
#include "ps_operand_values.h"

using namespace ps_ops;

namespace {

constexpr int32_t composites = PS_TYPE_ARRAY | PS_TYPE_STRING | PS_TYPE_DICT | PS_TYPE_FILE;

const char* type_name(int16_t type) {
    switch (type) {
        case PS_TYPE_INTEGER: return "integertype";
        case PS_TYPE_REAL: return "realtype";
        case PS_TYPE_BOOLEAN: return "booleantype";
        case PS_TYPE_ARRAY: return "arraytype";
        case PS_TYPE_STRING: return "stringtype";
        case PS_TYPE_NAME: return "nametype";
        case PS_TYPE_DICT: return "dicttype";
        case PS_TYPE_OpCode: return "operatortype";
        case PS_TYPE_FILE: return "filetype";
        case PS_TYPE_MARK: return "marktype";
        case PS_TYPE_NULL: return "nulltype";
        case PS_TYPE_PROC: return "proctype";
        default: return nullptr;  // graphics states and stacks have no type name
    }
}

// The caller builds the result while the old top is still on the stack, so it may be made from
// that object. Null stands for a failed creation: VMerror is raised and the operand stays.
PS_Item* replace_top(PS_Environment* env, PS_Item* result) {
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

// Sets the attribute on a copy that takes the operand's place, so other references to the same
// object keep theirs.
PS_Item* converted(PS_Environment* env, int32_t executable) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_ANY)) return error;
    PS_Item* item = PS_Peek_Oper_Stack(env, 1);
    PS_Item* copy = PS_Copy_Item(env, item);
    // For these types a null from PS_Copy_Item counts as a failed creation. For others, such as
    // PS_TYPE_PROC, it only means that no copy is made, and the object itself is changed further
    // down.
    constexpr int16_t copied = PS_TYPE_INTEGER | PS_TYPE_REAL | PS_TYPE_BOOLEAN | PS_TYPE_ARRAY |
                               PS_TYPE_STRING | PS_TYPE_NAME | PS_TYPE_DICT | PS_TYPE_OpCode |
                               PS_TYPE_MARK | PS_TYPE_NULL;
    if (copy == nullptr && (item->type & copied) != 0) return PS_Raise_Error(env, "VMerror");
    if (copy == nullptr || copy == item) {
        // Files and stacks, and objects no copy is made of: the object itself changes.
        item->executable = executable;
        return nullptr;
    }
    copy->executable = executable;
    return replace_top(env, copy);
}

// Changes the object itself, which stays on the stack, so whoever else refers to it sees the new
// access. An access other than the two given is left alone without an error; as the callers pass
// only unlimited access or the target itself, access can be narrowed here but not widened.
PS_Item* set_access(PS_Environment* env, int32_t to, int32_t from1, int32_t from2) {
    if (PS_Item* error = PS_Check_Operands_1(env, composites)) return error;
    PS_Item* item = PS_Peek_Oper_Stack(env, 1);
    if (item->access == from1 || item->access == from2) item->access = to;
    return nullptr;
}

PS_Item* check_access(PS_Environment* env, bool (*test)(int32_t)) {
    if (PS_Item* error = PS_Check_Operands_1(env, composites)) return error;
    return replace_top(env,
                       PS_Create_Boolean_Item(env, test(PS_Peek_Oper_Stack(env, 1)->access) ? 1 : 0));
}

// The number at the start of a string's text as "%g" reads it; syntaxerror for an empty
// text or one that does not start with a number.
PS_Item* string_number(PS_Environment* env, const PS_Item* string, float* value) {
    if (string->access != PS_ACCESS_UNLIMITED) return PS_Raise_Error(env, "invalidaccess");
    LIB_String text = PS_Item_To_Text(string);
    if (text.IsEmpty()) return PS_Raise_Error(env, "syntaxerror");
    // sscanf needs a terminating zero, which a text given by pointer and length need not have.
    std::string copy(text.Text(), text.Length());
    // Leading white space is skipped and whatever follows the number is ignored: " 3.7x" reads as
    // 3.7.
    if (std::sscanf(copy.c_str(), "%g", value) != 1) return PS_Raise_Error(env, "syntaxerror");
    return nullptr;
}

// cvi of a real: truncated toward zero; beyond the 32-bit range (or not a number) it
// cannot be an integer.
PS_Item* integer_of(PS_Environment* env, double x, int32_t* result) {
    double t = std::trunc(x);
    // Written as a negated range test because comparisons with NaN are false, so NaN is refused
    // here too. The cast below would be undefined for such values. 2147483647.0 passes,
    // 2147483648.0 does not.
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return PS_Raise_Error(env, "rangecheck");
    *result = static_cast<int32_t>(t);
    return nullptr;
}

// The text cvs makes of a real: "%0.5f" without trailing zeros, one digit kept after
// the point.
std::string real_text(float value) {
    // Large enough for any float: a sign, 39 digits before the point, the point, five decimals and
    // the terminating zero make 47.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.5f", static_cast<double>(value));
    std::string text = buffer;
    size_t point = text.find('.');
    if (point != std::string::npos) {
        // 2.50000 ends at its 5 and gives 2.5. In 3.00000 the last character that is not a zero is
        // the point itself, so one zero after it is kept: 3.0. Text without a point, such as inf
        // or nan, stays as printed.
        size_t last = text.find_last_not_of('0');
        if (last == point) last = point + 1;
        text.erase(last + 1);
    }
    return text;
}

// Stores the text into the first positions of the string operand (as many as fit).
void store_text(PS_Item* string, const char* text, uint32_t length) {
    uint32_t room = 0;
    uint8_t* bytes = string_bytes(string, &room);
    // No terminator is written, and bytes behind the text keep their old content.
    if (bytes != nullptr) std::memcpy(bytes, text, length < room ? length : room);
}

}  // namespace

PS_Item* PS_Function_type(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_ANY)) return error;
    const char* name = type_name(PS_Peek_Oper_Stack(env, 1)->type);
    if (name == nullptr) {
        release(env, PS_Pop_Oper_Stack(env));
        return nullptr;
    }
    return replace_top(env, PS_Create_Name_Item(env, LIB_String(name)));
}

PS_Item* PS_Function_cvlit(PS_Environment* env) { return converted(env, 0); }
PS_Item* PS_Function_cvx(PS_Environment* env) { return converted(env, 1); }

PS_Item* PS_Function_xcheck(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_ANY)) return error;
    return replace_top(env,
                       PS_Create_Boolean_Item(env, PS_Peek_Oper_Stack(env, 1)->executable == 1));
}

PS_Item* PS_Function_executeonly(PS_Environment* env) {
    return set_access(env, PS_ACCESS_EXECUTE_ONLY, PS_ACCESS_UNLIMITED, PS_ACCESS_EXECUTE_ONLY);
}
PS_Item* PS_Function_noaccess(PS_Environment* env) {
    return set_access(env, PS_ACCESS_NONE, PS_ACCESS_UNLIMITED, PS_ACCESS_UNLIMITED);
}
PS_Item* PS_Function_readonly(PS_Environment* env) {
    return set_access(env, PS_ACCESS_READ_ONLY, PS_ACCESS_UNLIMITED, PS_ACCESS_UNLIMITED);
}

PS_Item* PS_Function_rcheck(PS_Environment* env) {
    return check_access(env, [](int32_t a) {
        return a == PS_ACCESS_UNLIMITED || a == PS_ACCESS_READ_ONLY;
    });
}
PS_Item* PS_Function_wcheck(PS_Environment* env) {
    return check_access(env, [](int32_t a) { return a == PS_ACCESS_UNLIMITED; });
}

PS_Item* PS_Function_cvi(PS_Environment* env) {
    constexpr int32_t mask = PS_TYPE_INTEGER | PS_TYPE_REAL | PS_TYPE_STRING;
    if (PS_Item* error = PS_Check_Operands_1(env, mask)) return error;
    const PS_Item* item = PS_Peek_Oper_Stack(env, 1);
    // An integer is already the result; the same object stays on the stack.
    if (item->type == PS_TYPE_INTEGER) return nullptr;
    float value = item->type == PS_TYPE_REAL ? item->value.real : 0.0f;
    if (item->type == PS_TYPE_STRING) {
        if (PS_Item* error = string_number(env, item, &value)) return error;
    }
    int32_t result = 0;
    if (PS_Item* error = integer_of(env, value, &result)) return error;
    return replace_top(env, PS_Create_Integer_Item(env, result));
}

PS_Item* PS_Function_cvr(PS_Environment* env) {
    constexpr int32_t mask = PS_TYPE_INTEGER | PS_TYPE_REAL | PS_TYPE_STRING;
    if (PS_Item* error = PS_Check_Operands_1(env, mask)) return error;
    const PS_Item* item = PS_Peek_Oper_Stack(env, 1);
    if (item->type == PS_TYPE_REAL) return nullptr;
    float value = 0.0f;
    if (item->type == PS_TYPE_INTEGER) {
        // A float holds all integers exactly only up to 16777216 in size; beyond that the value
        // may be rounded, so 16777217 becomes 16777216.
        value = static_cast<float>(item->value.integer);
    } else if (PS_Item* error = string_number(env, item, &value)) {
        return error;
    }
    return replace_top(env, PS_Create_Real_Item(env, value));
}

PS_Item* PS_Function_cvn(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING)) return error;
    const PS_Item* string = PS_Peek_Oper_Stack(env, 1);
    if (string->access != PS_ACCESS_UNLIMITED) return PS_Raise_Error(env, "invalidaccess");
    LIB_String text = PS_Item_To_Text(string);
    return replace_top(env, string->executable == 1 ? PS_Create_Name_Item(env, text)
                                                    : PS_Create_Literal_Name_Item(env, text));
}

PS_Item* PS_Function_cvs(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_MASK_ANY)) return error;
    PS_Item* string = PS_Peek_Oper_Stack(env, 1);
    const PS_Item* object = PS_Peek_Oper_Stack(env, 2);
    if (string->access != PS_ACCESS_UNLIMITED) return PS_Raise_Error(env, "invalidaccess");
    LIB_String text;
    char buffer[32];
    switch (object->type) {
        case PS_TYPE_INTEGER:
            std::snprintf(buffer, sizeof buffer, "%d", object->value.integer);
            text = LIB_String(buffer);
            break;
        case PS_TYPE_REAL: text = LIB_String(real_text(object->value.real).c_str()); break;
        case PS_TYPE_BOOLEAN: text = LIB_String(object->value.boolean != 0 ? "true" : "false"); break;
        case PS_TYPE_STRING:
        case PS_TYPE_NAME: text = PS_Item_To_Text(object); break;
        // Arrays, dictionaries, marks and the like get this fixed text of 16 characters, so a
        // shorter string ends in the rangecheck below.
        default: text = LIB_String("--nonstringval--"); break;
    }
    // Tested before anything is written: -125 needs a string of at least 4.
    if (text.IsEmpty() || text.Length() > view_length(string)) {
        return PS_Raise_Error(env, "rangecheck");
    }
    // Made before the operand string is written to, so a VMerror leaves its characters unchanged.
    PS_Item* result = PS_Create_String_Item(env, text);
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    store_text(string, text.Text(), text.Length());
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

PS_Item* PS_Function_cvrs(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_3(env, PS_TYPE_STRING, PS_TYPE_INTEGER, PS_TYPE_INTEGER))
        return error;
    PS_Item* string = PS_Peek_Oper_Stack(env, 1);
    int32_t radix = PS_Peek_Oper_Stack(env, 2)->value.integer;
    int32_t number = PS_Peek_Oper_Stack(env, 3)->value.integer;
    if (string->access != PS_ACCESS_UNLIMITED) return PS_Raise_Error(env, "invalidaccess");
    // 36 is the limit because the digits are 0 to 9 and then A to Z.
    if (radix < 2 || radix > 36) return PS_Raise_Error(env, "rangecheck");
    // The longest output is 32 binary digits and the terminating zero.
    char digits[40];
    int n = 0;
    if (radix == 10) {
        n = std::snprintf(digits, sizeof digits, "%d", number);
    } else {
        // Every other radix writes the unsigned 32-bit form of the value.
        char reversed[40];
        // The cast wraps negative numbers modulo 2^32: -1 in radix 16 becomes FFFFFFFF, whereas
        // radix 10 above keeps the sign.
        auto value = static_cast<uint32_t>(number);
        // Runs at least once so that 0 gives "0". Digits come out lowest first: 26 in radix 16
        // yields A, then 1, and the loop after it turns them round into 1A.
        do {
            uint32_t d = value % static_cast<uint32_t>(radix);
            reversed[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10));
            value /= static_cast<uint32_t>(radix);
        } while (value != 0);
        for (int i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
        digits[n] = '\0';
    }
    PS_Item* result = PS_Create_String_Item(env, LIB_String(digits));
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    store_text(string, digits, static_cast<uint32_t>(n));
    for (int i = 0; i < 3; ++i) release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}
