// The routines of the operand stack, arithmetic, array, dictionary, relational, string,
// type and output operators, entered into the dispatch table by opcode.
#pragma once

#include "PS_Defin.h"
#include "ps_arith_ops.h"
#include "ps_array_ops.h"
#include "ps_dict_ops.h"
#include "ps_output_ops.h"
#include "ps_relational_ops.h"
#include "ps_stack_ops.h"
#include "ps_string_ops.h"
#include "ps_type_ops.h"

// Fills the table by plain assignment, so t must point to an array long enough to be indexed by
// each opcode used below. A value already in one of these slots is replaced, and slots of other
// opcodes stay as they were, so whoever owns the table has to initialize those. Being constexpr,
// the function can also run while a table is built at compile time, which holds only as long as
// the body stays free of run-time work. Every routine entered must have the one signature of
// PS_C_Function.
constexpr void PS_Enter_Operator_Families(PS_C_Function* t) {
    // Operand stack.
    t[PS_OP_POP] = PS_Function_pop;
    t[PS_OP_EXCH] = PS_Function_exch;
    t[PS_OP_DUP] = PS_Function_dup;
    // One entry serves several operators in one: the routine looks at the type of the top operand
    // to choose between copying stack items, an array, a string or a dictionary.
    t[PS_OP_COPY] = PS_Function_copy;
    t[PS_OP_INDEX] = PS_Function_index;
    t[PS_OP_ROLL] = PS_Function_roll;
    t[PS_OP_CLEAR] = PS_Function_clear;
    t[PS_OP_COUNT] = PS_Function_count;
    t[PS_OP_CLEARTOMARK] = PS_Function_cleartomark;
    t[PS_OP_COUNTTOMARK] = PS_Function_counttomark;
    // Arithmetic.
    t[PS_OP_ADD] = PS_Function_add;
    t[PS_OP_DIV] = PS_Function_div;
    t[PS_OP_IDIV] = PS_Function_idiv;
    t[PS_OP_MOD] = PS_Function_mod;
    t[PS_OP_MUL] = PS_Function_mul;
    t[PS_OP_SUB] = PS_Function_sub;
    t[PS_OP_ABS] = PS_Function_abs;
    t[PS_OP_NEG] = PS_Function_neg;
    t[PS_OP_CEILING] = PS_Function_ceiling;
    t[PS_OP_FLOOR] = PS_Function_floor;
    t[PS_OP_ROUND] = PS_Function_round;
    t[PS_OP_TRUNCATE] = PS_Function_truncate;
    t[PS_OP_SQRT] = PS_Function_sqrt;
    t[PS_OP_ATAN] = PS_Function_atan;
    t[PS_OP_COS] = PS_Function_cos;
    t[PS_OP_SIN] = PS_Function_sin;
    t[PS_OP_EXP] = PS_Function_exp;
    t[PS_OP_LN] = PS_Function_ln;
    t[PS_OP_LOG] = PS_Function_log;
    t[PS_OP_RAND] = PS_Function_rand;
    t[PS_OP_SRAND] = PS_Function_srand;
    t[PS_OP_RRAND] = PS_Function_rrand;
    // Arrays and element access.
    t[PS_OP_ARRAY] = PS_Function_array;
    t[PS_OP_LENGTH] = PS_Function_length;
    t[PS_OP_GET] = PS_Function_get;
    t[PS_OP_PUT] = PS_Function_put;
    t[PS_OP_GETINTERVAL] = PS_Function_getinterval;
    t[PS_OP_PUTINTERVAL] = PS_Function_putinterval;
    t[PS_OP_ALOAD] = PS_Function_aload;
    t[PS_OP_ASTORE] = PS_Function_astore;
    t[PS_OP_FORALL] = PS_Function_forall;
    // Dictionaries.
    t[PS_OP_DICT] = PS_Function_dict;
    t[PS_OP_MAXLENGTH] = PS_Function_maxlength;
    t[PS_OP_BEGIN] = PS_Function_begin;
    t[PS_OP_END] = PS_Function_end;
    t[PS_OP_DEF] = PS_Function_def;
    t[PS_OP_LOAD] = PS_Function_load;
    t[PS_OP_STORE] = PS_Function_store;
    t[PS_OP_KNOWN] = PS_Function_known;
    t[PS_OP_WHERE] = PS_Function_where;
    t[PS_OP_CURRENTDICT] = PS_Function_currentdict;
    t[PS_OP_COUNTDICTSTACK] = PS_Function_countdictstack;
    t[PS_OP_DICTSTACK] = PS_Function_dictstack;
    t[PS_OP_ERRORDICT] = PS_Function_errordict;
    t[PS_OP_SYSTEMDICT] = PS_Function_systemdict;
    t[PS_OP_USERDICT] = PS_Function_userdict;
    t[PS_OP_BIND] = PS_Function_bind;
    // Strings.
    t[PS_OP_STRING] = PS_Function_string;
    t[PS_OP_ANCHORSEARCH] = PS_Function_anchorsearch;
    // Shares its implementation with anchorsearch above; the two differ in whether a match may
    // start past the first character.
    t[PS_OP_SEARCH] = PS_Function_search;
    // Accepts a file object as well as a string, unlike the two searches.
    t[PS_OP_TOKEN] = PS_Function_token;
    // Relational, boolean and bitwise.
    t[PS_OP_EQ] = PS_Function_eq;
    // Runs the eq routine and inverts the flag it pushed, so a change to eq changes this operator
    // too.
    t[PS_OP_NE] = PS_Function_ne;
    // The four orderings go through one comparison routine, so their operand checks and rounding
    // are the same.
    t[PS_OP_GE] = PS_Function_ge;
    t[PS_OP_GT] = PS_Function_gt;
    t[PS_OP_LE] = PS_Function_le;
    t[PS_OP_LT] = PS_Function_lt;
    // Shares one routine with or and xor; not has its own, since it takes a single operand.
    t[PS_OP_AND] = PS_Function_and;
    t[PS_OP_NOT] = PS_Function_not;
    t[PS_OP_OR] = PS_Function_or;
    t[PS_OP_XOR] = PS_Function_xor;
    t[PS_OP_BITSHIFT] = PS_Function_bitshift;
    // Types, attributes and conversions.
    t[PS_OP_TYPE] = PS_Function_type;
    t[PS_OP_CVLIT] = PS_Function_cvlit;
    t[PS_OP_CVX] = PS_Function_cvx;
    t[PS_OP_XCHECK] = PS_Function_xcheck;
    t[PS_OP_EXECUTEONLY] = PS_Function_executeonly;
    t[PS_OP_NOACCESS] = PS_Function_noaccess;
    t[PS_OP_READONLY] = PS_Function_readonly;
    t[PS_OP_RCHECK] = PS_Function_rcheck;
    t[PS_OP_WCHECK] = PS_Function_wcheck;
    t[PS_OP_CVI] = PS_Function_cvi;
    t[PS_OP_CVN] = PS_Function_cvn;
    t[PS_OP_CVR] = PS_Function_cvr;
    t[PS_OP_CVRS] = PS_Function_cvrs;
    t[PS_OP_CVS] = PS_Function_cvs;
    // Output.
    t[PS_OP_EQUALSIGN] = PS_Function_equalsign;
    // Consumes its operand like the entry above but prints the debug form, which pstack uses too.
    t[PS_OP_EQUALEQUALSIGN] = PS_Function_equalequalsign;
    t[PS_OP_PRINT] = PS_Function_print;
    t[PS_OP_STACK] = PS_Function_stack;
    t[PS_OP_PSTACK] = PS_Function_pstack;
    t[PS_OP_ECHO] = PS_Function_echo;
}
