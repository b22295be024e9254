/*
 * Implements arithmetic, rounding, trigonometric and random-number operators on the operand stack.
 * An operator checks its operand types, reads the values in place, computes, and hands the result
 * to replace_top, so an error found on the way leaves the operands on the stack. The top of the
 * stack is the last operand: in a two-operand operator, depth 1 is the right-hand one and depth 2
 * the left-hand one. Integers mostly stay integers with 32-bit wrap-around, and reals are computed
 * in double and stored as float. The random operators share the single state word PS_Random_Word.
 */
#include "ps_arith_ops.h"

#include <cmath>
#include <cstdint>
#include <iostream>

#include "ps_op_util.h"
#include "ps_operand_values.h"
#include "ps_random.h"

using namespace ps_ops;

namespace {

constexpr double pi = 3.141592654;
// Exactly twice the rounded pi above, so the turn added in atan converts to 360 degrees with the
// same constant.
constexpr double two_pi = 6.283185308;

// A 32-bit integer fits a double without loss; going through float would turn 16777217 into
// 16777216.
double exact(const PS_Item* item) {
    return item->type == PS_TYPE_INTEGER ? static_cast<double>(item->value.integer)
                                         : static_cast<double>(item->value.real);
}

// Replaces the top `popped` operands by the result (made before anything is popped, so
// that a refused allocation leaves the operands where they were).
PS_Item* replace_top(PS_Environment* env, int popped, PS_Item* result) {
    if (result == nullptr) return PS_Raise_Error(env, "VMerror");
    for (int i = 0; i < popped; ++i) {
        PS_Item* item = PS_Pop_Oper_Stack(env);
        PS_Release_Item(env, &item);
    }
    return push_result(env, result);
}

// Precision drops to float here, once the whole calculation has been done in double.
PS_Item* real_result(PS_Environment* env, int popped, double value) {
    return replace_top(env, popped, PS_Create_Real_Item(env, static_cast<float>(value)));
}

enum class Op { add, sub, mul };

PS_Item* binary(PS_Environment* env, Op op) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    const PS_Item* b = PS_Peek_Oper_Stack(env, 1);
    const PS_Item* a = PS_Peek_Oper_Stack(env, 2);
    // Two integers give an integer; if either operand is real, both are computed as double and the
    // result is real.
    if (a->type == PS_TYPE_INTEGER && b->type == PS_TYPE_INTEGER) {
        // Two's complement: a result beyond 32 bits wraps around.
        auto x = static_cast<uint32_t>(a->value.integer);
        auto y = static_cast<uint32_t>(b->value.integer);
        // Unsigned arithmetic makes the wrap well defined, and its low 32 bits equal those of the
        // signed result: 2147483647 plus 1 gives -2147483648.
        uint32_t r = op == Op::add ? x + y : op == Op::sub ? x - y : x * y;
        return replace_top(env, 2, PS_Create_Integer_Item(env, static_cast<int32_t>(r)));
    }
    double x = exact(a), y = exact(b);
    return real_result(env, 2, op == Op::add ? x + y : op == Op::sub ? x - y : x * y);
}

// ceiling, floor, round and truncate of a real: the integral value when it lies in the
// 32-bit range, else the operand itself.
PS_Item* integral(PS_Environment* env, double (*rounding)(double)) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    const PS_Item* a = PS_Peek_Oper_Stack(env, 1);
    // An integer is already integral, so returning null here means success with the operand left
    // in place.
    if (a->type == PS_TYPE_INTEGER) return nullptr;
    double r = rounding(static_cast<double>(a->value.real));
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // leaves the operand alone. It must come before the cast, which is undefined outside the
    // 32-bit range.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return nullptr;
    // The result stays a real. Passing through an integer also turns a negative zero into plain
    // zero, as for the ceiling of -0.5.
    return real_result(env, 1, static_cast<double>(static_cast<int32_t>(r)));
}

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
double round_half_up(double x) { return std::floor(x + 0.5); }

// sqrt, ln and log: undefinedresult outside the domain, the operand left as it was.
PS_Item* unary_real(PS_Environment* env, double (*f)(double), bool zero_allowed) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    double x = PS_Item_Number_Value(PS_Peek_Oper_Stack(env, 1));
    // The negated comparisons reject NaN along with values outside the domain. Zero is allowed for
    // sqrt but not for the logarithms, which have no finite value there.
    if (zero_allowed ? !(x >= 0.0) : !(x > 0.0)) return PS_Raise_Error(env, "undefinedresult");
    return real_result(env, 1, f(x));
}

double log10_of(double x) { return std::log(x) / std::log(10.0); }

// Division truncates towards zero and the remainder takes the sign of the dividend: -7 and 2 give
// -3 and -1. Reals are refused by the type check, even integral ones.
PS_Item* integer_division(PS_Environment* env, bool remainder) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_INTEGER, PS_TYPE_INTEGER)) return error;
    int64_t b = PS_Peek_Oper_Stack(env, 1)->value.integer;
    int64_t a = PS_Peek_Oper_Stack(env, 2)->value.integer;
    if (b == 0) return PS_Raise_Error(env, "undefinedresult");
    // In 64 bits the most negative integer divided by -1 needs no trap; its quotient
    // wraps back to itself and its remainder is 0.
    int64_t r = remainder ? a % b : a / b;
    auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(r)));
    return replace_top(env, 2, PS_Create_Integer_Item(env, wrapped));
}

}  // namespace

PS_Item* PS_Function_add(PS_Environment* env) { return binary(env, Op::add); }
PS_Item* PS_Function_sub(PS_Environment* env) { return binary(env, Op::sub); }
PS_Item* PS_Function_mul(PS_Environment* env) { return binary(env, Op::mul); }

// The result is real even for two integers, so 6 and 3 give 2.0. Both operands are narrowed to
// float before dividing, so integers beyond 24 bits may be rounded first. A negative zero divisor
// also counts as zero.
PS_Item* PS_Function_div(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    float b = PS_Item_Number_Value(PS_Peek_Oper_Stack(env, 1));
    if (b == 0.0f) return PS_Raise_Error(env, "undefinedresult");
    float a = PS_Item_Number_Value(PS_Peek_Oper_Stack(env, 2));
    return real_result(env, 2, static_cast<double>(a) / static_cast<double>(b));
}

PS_Item* PS_Function_idiv(PS_Environment* env) { return integer_division(env, false); }
PS_Item* PS_Function_mod(PS_Environment* env) { return integer_division(env, true); }

PS_Item* PS_Function_abs(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    const PS_Item* a = PS_Peek_Oper_Stack(env, 1);
    if (a->type == PS_TYPE_INTEGER) {
        auto x = static_cast<uint32_t>(a->value.integer);
        // Negating as unsigned avoids signed overflow; -2147483648 has no positive counterpart in
        // 32 bits and comes back unchanged.
        uint32_t r = a->value.integer < 0 ? 0u - x : x;
        return replace_top(env, 1, PS_Create_Integer_Item(env, static_cast<int32_t>(r)));
    }
    return real_result(env, 1, std::fabs(static_cast<double>(a->value.real)));
}

PS_Item* PS_Function_neg(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    const PS_Item* a = PS_Peek_Oper_Stack(env, 1);
    if (a->type == PS_TYPE_INTEGER) {
        // As in abs, the most negative integer wraps back to itself.
        uint32_t r = 0u - static_cast<uint32_t>(a->value.integer);
        return replace_top(env, 1, PS_Create_Integer_Item(env, static_cast<int32_t>(r)));
    }
    return replace_top(env, 1, PS_Create_Real_Item(env, -a->value.real));
}

PS_Item* PS_Function_ceiling(PS_Environment* env) {
    return integral(env, [](double x) { return std::ceil(x); });
}
PS_Item* PS_Function_floor(PS_Environment* env) {
    return integral(env, [](double x) { return std::floor(x); });
}
PS_Item* PS_Function_round(PS_Environment* env) { return integral(env, round_half_up); }
PS_Item* PS_Function_truncate(PS_Environment* env) {
    return integral(env, [](double x) { return std::trunc(x); });
}

PS_Item* PS_Function_sqrt(PS_Environment* env) {
    return unary_real(env, [](double x) { return std::sqrt(x); }, true);
}
PS_Item* PS_Function_ln(PS_Environment* env) {
    return unary_real(env, [](double x) { return std::log(x); }, false);
}
PS_Item* PS_Function_log(PS_Environment* env) { return unary_real(env, log10_of, false); }

PS_Item* PS_Function_atan(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    double den = PS_Item_Number_Value(PS_Peek_Oper_Stack(env, 1));
    double num = PS_Item_Number_Value(PS_Peek_Oper_Stack(env, 2));
    if (num == 0.0 && den == 0.0) return PS_Raise_Error(env, "undefinedresult");
    double r = std::atan2(num, den);
    // atan2 gives an angle between minus pi and pi, and negative ones are moved up by a full turn.
    // For num -1 and den 0 that is -pi/2 plus two_pi, stored as 270 degrees.
    if (r < 0.0) r += two_pi;
    return real_result(env, 2, r * 180.0 / pi);
}

PS_Item* PS_Function_cos(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    // Degrees become radians in double precision, starting from the operand's exact value.
    return real_result(env, 1, std::cos(exact(PS_Peek_Oper_Stack(env, 1)) * pi / 180.0));
}

PS_Item* PS_Function_sin(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    return real_result(env, 1, std::sin(exact(PS_Peek_Oper_Stack(env, 1)) * pi / 180.0));
}

PS_Item* PS_Function_exp(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    double exponent = PS_Item_Number_Value(PS_Peek_Oper_Stack(env, 1));
    double base = PS_Item_Number_Value(PS_Peek_Oper_Stack(env, 2));
    // A base that is not negative needs no special care, and a NaN base goes the same way so that
    // pow passes it on.
    if (base >= 0.0 || std::isnan(base)) return real_result(env, 2, std::pow(base, exponent));
    double whole = std::trunc(exponent);
    if (exponent - whole != 0.0) return PS_Raise_Error(env, "undefinedresult");
    // For a negative base only whole exponents have a real result. The power is taken of the
    // positive base and the sign follows from the exponent's parity: -2 to the 3 is -(8), and -2
    // to the -3 is -(0.125).
    double r = std::pow(-base, exponent);
    return real_result(env, 2, std::fmod(whole, 2.0) != 0.0 ? -r : r);
}

PS_Item* PS_Function_rand(PS_Environment* env) {
    double x = PS_Random_Next(&PS_Random_Word);
    // The generator's value is scaled by the largest 32-bit integer and truncated. The call above
    // has updated the shared word by then, whether or not the push succeeds.
    return push_result(env, PS_Create_Integer_Item(env, static_cast<int32_t>(x * 2147483647.0)));
}

PS_Item* PS_Function_srand(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "(PS_Arith_Operator : srand) Fatal Environment NIL!!" << std::endl;
        return nullptr;
    }
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_INTEGER)) return error;
    PS_Item* seed = PS_Pop_Oper_Stack(env);
    // The seed's bits are taken as they are, so a negative number from rrand restores the same
    // word. It has to be read before the item is released.
    PS_Random_Word = static_cast<uint32_t>(seed->value.integer);
    PS_Release_Item(env, &seed);
    return nullptr;
}

PS_Item* PS_Function_rrand(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "(PS_Arith_Operator : rrand) Fatal Environment NIL!!" << std::endl;
        return nullptr;
    }
    // Reads the word without advancing it, so handing this number to srand later brings the
    // generator back to this point. Words above 2147483647 appear as negative integers.
    return push_result(env, PS_Create_Integer_Item(env, static_cast<int32_t>(PS_Random_Word)));
}
