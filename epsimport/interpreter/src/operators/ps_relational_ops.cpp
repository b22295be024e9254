/*
 * Implements equality, ordering, logical and shift operators on the operand stack. Operands are
 * peeked first and the result item is created while they are still in place; only then are they
 * popped, released and replaced by the result. A type error or a failed allocation therefore
 * returns with the operands still on the stack. Equality accepts any pair of types, whereas
 * ordering takes numbers or strings and logic takes integers or booleans, each without mixing the
 * two kinds.
 */
#include "ps_relational_ops.h"

#include "ps_file.h"
#include "ps_op_util.h"
#include "ps_operand_values.h"

using namespace ps_ops;

// These four test the sign of the three-way result of Compare, where zero means equal.
bool PS_String_GE(const LIB_String& a, const LIB_String& b) { return LIB_String::Compare(a, b) >= 0; }
bool PS_String_GT(const LIB_String& a, const LIB_String& b) { return LIB_String::Compare(a, b) > 0; }
bool PS_String_LE(const LIB_String& a, const LIB_String& b) { return LIB_String::Compare(a, b) <= 0; }
bool PS_String_LT(const LIB_String& a, const LIB_String& b) { return LIB_String::Compare(a, b) < 0; }

namespace {

// Type codes are used as bit flags, so one mask test accepts either kind of text.
constexpr int16_t texts = PS_TYPE_STRING | PS_TYPE_NAME;

// Both equality and ordering go through this, so texts that differ only in what the right trim
// removes count as equal.
LIB_String trimmed_text(const PS_Item* item) { return LIB_String_TrimRight(PS_Item_To_Text(item)); }

}  // namespace

// The second item's type selects the rule, and the first is then tested against it before its
// value is read, because the value members depend on the type. Both pointers must be valid.
bool PS_Items_Equal(const PS_Item* any1, const PS_Item* any2) {
    switch (any2->type) {
        case PS_TYPE_INTEGER:
            if (any1->type == PS_TYPE_INTEGER) return any1->value.integer == any2->value.integer;
            // Mixed numbers are compared in double, which holds every 32-bit integer and every
            // float exactly. The integer 16777217 is thus unequal to the real 16777216.0, although
            // the ordering operators below would round them to the same value.
            return any1->type == PS_TYPE_REAL && static_cast<double>(any2->value.integer) ==
                                                     static_cast<double>(any1->value.real);
        case PS_TYPE_REAL:
            if (any1->type == PS_TYPE_REAL) return any1->value.real == any2->value.real;
            return any1->type == PS_TYPE_INTEGER && static_cast<double>(any1->value.integer) ==
                                                        static_cast<double>(any2->value.real);
        case PS_TYPE_BOOLEAN:
            return any1->type == PS_TYPE_BOOLEAN && any1->value.boolean == any2->value.boolean;
        case PS_TYPE_STRING:
        case PS_TYPE_NAME:
            return (any1->type & texts) != 0 &&
                   LIB_String_Equal(trimmed_text(any1), trimmed_text(any2)) != 0;
        // Elements are compared by pointer, not by value: two arrays match when they hold the very
        // same items in the same order. Separately made arrays of equal numbers differ, while two
        // empty arrays are equal. A missing slot counts the same as a slot holding null.
        case PS_TYPE_ARRAY: {
            if (any1->type != PS_TYPE_ARRAY) return false;
            uint32_t n = view_length(any2);
            if (view_length(any1) != n) return false;
            for (uint32_t i = 0; i < n; ++i) {
                PS_Item** a = array_slot(any1, i);
                PS_Item** b = array_slot(any2, i);
                if ((a == nullptr ? nullptr : *a) != (b == nullptr ? nullptr : *b)) return false;
            }
            return true;
        }
        // Identity of the body decides; two dictionaries with the same entries but separate bodies
        // are unequal.
        case PS_TYPE_DICT:
            return any1->type == PS_TYPE_DICT && any1->value.dict == any2->value.dict;
        // The callback is part of the identity, so an equal opcode number alone is not enough.
        case PS_TYPE_OpCode:
            return any1->type == PS_TYPE_OpCode && any1->value.opcode == any2->value.opcode &&
                   any1->callback == any2->callback;
        case PS_TYPE_FILE: {
            if (any1->type != PS_TYPE_FILE) return false;
            const PS_File_Record* a = any1->value.file;
            const PS_File_Record* b = any2->value.file;
            // With a record missing on either side, the files are equal only if both are missing.
            // Otherwise name and mode decide, so two separate records for the same name and mode
            // are equal.
            if (a == nullptr || b == nullptr) return a == b;
            return LIB_String_Equal(a->name, b->name) != 0 && LIB_String_Equal(a->mode, b->mode) != 0;
        }
        case PS_TYPE_STACK:
            return any1->type == PS_TYPE_STACK && any1->value.stack == any2->value.stack;
        case PS_TYPE_SAVE:
            // A graphics state equals only itself.
            return any1->type == PS_TYPE_SAVE && any1->value.gstate == any2->value.gstate;
        // No value is looked at for these types; two marks, for example, are equal.
        case PS_TYPE_NULL:
        case PS_TYPE_MARK:
        case PS_TYPE_PROC:
            return any1->type == any2->type;
        default:
            return false;
    }
}

PS_Item* PS_Function_eq(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 2)) return error;
    bool equal = PS_Items_Equal(PS_Peek_Oper_Stack(env, 2), PS_Peek_Oper_Stack(env, 1));
    PS_Item* result = PS_Create_Boolean_Item(env, equal ? 1 : 0);
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

// Changes the flag that eq has just pushed instead of making a second item. This relies on that
// item not being shared, since any other holder would see the value flip as well.
PS_Item* PS_Function_ne(PS_Environment* env) {
    if (PS_Item* error = PS_Function_eq(env)) return error;
    PS_Item* top = PS_Peek_Oper_Stack(env, 1);
    if (top == nullptr || top->type != PS_TYPE_BOOLEAN) return PS_Raise_Error(env, "typecheck");
    top->value.boolean = top->value.boolean != 0 ? 0 : 1;
    return nullptr;
}

namespace {

enum class Order { ge, gt, le, lt };

// The lower operand is the left side: 3 5 lt tests 3 < 5 and gives true.
PS_Item* compare(PS_Environment* env, Order order) {
    constexpr int32_t mask = PS_TYPE_INTEGER | PS_TYPE_REAL | PS_TYPE_STRING;
    if (PS_Item* error = PS_Check_Operands_2(env, mask, mask)) return error;
    const PS_Item* b = PS_Peek_Oper_Stack(env, 1);
    const PS_Item* a = PS_Peek_Oper_Stack(env, 2);
    bool result = false;
    if (b->type == PS_TYPE_STRING) {
        if (a->type != PS_TYPE_STRING) return PS_Raise_Error(env, "typecheck");
        LIB_String x = trimmed_text(a), y = trimmed_text(b);
        switch (order) {
            case Order::ge: result = PS_String_GE(x, y); break;
            case Order::gt: result = PS_String_GT(x, y); break;
            case Order::le: result = PS_String_LE(x, y); break;
            case Order::lt: result = PS_String_LT(x, y); break;
        }
    } else {
        // The mask check lets a string through in either position, so the mixed pair has to be
        // refused in both branches.
        if (a->type == PS_TYPE_STRING) return PS_Raise_Error(env, "typecheck");
        // Single precision, as the values are kept: integers beyond 2^24 are rounded.
        float x = PS_Item_Number_Value(a), y = PS_Item_Number_Value(b);
        // For example, 16777217 16777216 gt gives false, because the first operand becomes
        // 16777216.0 as a float.
        switch (order) {
            case Order::ge: result = x >= y; break;
            case Order::gt: result = x > y; break;
            case Order::le: result = x <= y; break;
            case Order::lt: result = x < y; break;
        }
    }
    PS_Item* flag = PS_Create_Boolean_Item(env, result ? 1 : 0);
    if (flag == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, flag);
}

enum class Logic { and_, or_, xor_ };

PS_Item* logic(PS_Environment* env, Logic op) {
    constexpr int32_t mask = PS_TYPE_INTEGER | PS_TYPE_BOOLEAN;
    if (PS_Item* error = PS_Check_Operands_2(env, mask, mask)) return error;
    const PS_Item* b = PS_Peek_Oper_Stack(env, 1);
    const PS_Item* a = PS_Peek_Oper_Stack(env, 2);
    // An integer with a boolean passes the mask check above, so it is rejected here before one
    // member is read for both operands.
    if (a->type != b->type) return PS_Raise_Error(env, "typecheck");
    PS_Item* result = nullptr;
    if (a->type == PS_TYPE_INTEGER) {
        auto x = static_cast<uint32_t>(a->value.integer), y = static_cast<uint32_t>(b->value.integer);
        // With 12 and 10 the results are 8 for and, 14 for or, and 6 for xor.
        uint32_t r = op == Logic::and_ ? (x & y) : op == Logic::or_ ? (x | y) : (x ^ y);
        result = PS_Create_Integer_Item(env, static_cast<int32_t>(r));
    } else {
        // Flags are reduced to true or false first, so two different nonzero values both count as
        // true and their xor is false.
        bool x = a->value.boolean != 0, y = b->value.boolean != 0;
        bool r = op == Logic::and_ ? (x && y) : op == Logic::or_ ? (x || y) : (x != y);
        result = PS_Create_Boolean_Item(env, r ? 1 : 0);
    }
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

}  // namespace

PS_Item* PS_Function_ge(PS_Environment* env) { return compare(env, Order::ge); }
PS_Item* PS_Function_gt(PS_Environment* env) { return compare(env, Order::gt); }
PS_Item* PS_Function_le(PS_Environment* env) { return compare(env, Order::le); }
PS_Item* PS_Function_lt(PS_Environment* env) { return compare(env, Order::lt); }
PS_Item* PS_Function_and(PS_Environment* env) { return logic(env, Logic::and_); }
PS_Item* PS_Function_or(PS_Environment* env) { return logic(env, Logic::or_); }
PS_Item* PS_Function_xor(PS_Environment* env) { return logic(env, Logic::xor_); }

PS_Item* PS_Function_not(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_INTEGER | PS_TYPE_BOOLEAN)) return error;
    const PS_Item* a = PS_Peek_Oper_Stack(env, 1);
    // An integer has all its bits inverted, so 5 becomes -6; a boolean flips between 0 and 1.
    PS_Item* result = a->type == PS_TYPE_INTEGER
                          ? PS_Create_Integer_Item(env, ~a->value.integer)
                          : PS_Create_Boolean_Item(env, a->value.boolean != 0 ? 0 : 1);
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}

PS_Item* PS_Function_bitshift(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_INTEGER, PS_TYPE_INTEGER)) return error;
    // The top operand is the shift count and the one below is the value. The count is widened to
    // 64 bits so that negating the smallest 32-bit integer further down cannot overflow.
    int64_t shift = PS_Peek_Oper_Stack(env, 1)->value.integer;
    int32_t value = PS_Peek_Oper_Stack(env, 2)->value.integer;
    int32_t r = value;
    if (shift > 0) {
        // The unsigned cast lets bits move through the sign position, and the remainder keeps the
        // count between 0 and 31, as C++ requires for a 32-bit operand. A count of 33 therefore
        // shifts by one, and 32 leaves the value unchanged.
        r = static_cast<int32_t>(static_cast<uint32_t>(value) << (shift % 32));
    } else if (shift < 0) {
        // A value of -8 with a count of -1 gives -4.
        r = value >> ((-shift) % 32);  // the sign bit comes in from the left
    }
    PS_Item* result = PS_Create_Integer_Item(env, r);
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    release(env, PS_Pop_Oper_Stack(env));
    release(env, PS_Pop_Oper_Stack(env));
    return push_result(env, result);
}
