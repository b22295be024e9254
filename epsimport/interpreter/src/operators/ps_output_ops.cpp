/*
 * Prints operands to std::cout in two forms. The short form puts a simple value or a placeholder
 * in parentheses, and the debug form hands values to PS_Dump_Item, except for four object types
 * that get a fixed label. The print, = and == operators check, pop, write and then release one
 * operand, while stack and pstack only peek and leave the operand stack unchanged.
 */
#include "ps_output_ops.h"

#include <iostream>

#include "ps_operand_values.h"
#include "ps_op_util.h"

using namespace ps_ops;

// The item must not be null, since its type is read at once. An integer 12 comes out as (12) on a
// line of its own.
void PS_Write_Short_Form(const PS_Item* item) {
    std::cout << "(";
    switch (item->type) {
        case PS_TYPE_INTEGER: std::cout << item->value.integer; break;
        case PS_TYPE_REAL: std::cout << item->value.real; break;
        // The leading blank makes both words five characters wide.
        case PS_TYPE_BOOLEAN: std::cout << (item->value.boolean != 0 ? " TRUE" : "FALSE"); break;
        case PS_TYPE_STRING:
        case PS_TYPE_NAME: LIB_String_Write(std::cout, PS_Item_To_Text(item)); break;
        default: std::cout << "-nonstringval-"; break;
    }
    std::cout << ")" << std::endl;
}

// The width matters only to PS_Dump_Item; the fixed labels ignore it.
void PS_Write_Debug_Form(const PS_Item* item, int width) {
    switch (item->type) {
        case PS_TYPE_DICT: std::cout << "-dicttype-" << std::endl; break;
        case PS_TYPE_FILE: std::cout << "-filetype-" << std::endl; break;
        case PS_TYPE_SAVE: std::cout << "-savetype-" << std::endl; break;
        case PS_TYPE_STACK: std::cout << "-stacktype-" << std::endl; break;
        default: PS_Dump_Item(item, width); break;
    }
}

PS_Item* PS_Function_print(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING)) return error;
    PS_Item* string = PS_Pop_Oper_Stack(env);
    // File objects have no output stream, so whatever "%stdout" may name, the text goes to
    // the diagnostic stream.
    LIB_String_Write(std::cout, PS_Item_To_Text(string));
    // The release has to follow the write, because the text is taken from the item.
    PS_Release_Item(env, &string);
    return nullptr;
}

PS_Item* PS_Function_equalsign(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* item = PS_Pop_Oper_Stack(env);
    PS_Write_Short_Form(item);
    PS_Release_Item(env, &item);
    return nullptr;
}

PS_Item* PS_Function_equalequalsign(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* item = PS_Pop_Oper_Stack(env);
    PS_Write_Debug_Form(item, 0);
    PS_Release_Item(env, &item);
    return nullptr;
}

PS_Item* PS_Function_stack(PS_Environment* env) {
    int32_t n = PS_Stack_Count(env->Oper_Stack);
    // Depth n is the bottom entry and depth 1 the top, so with 1 2 3 on the stack the lines are
    // (1), (2), (3). An empty stack prints nothing.
    for (int32_t depth = n; depth >= 1; --depth) PS_Write_Short_Form(PS_Peek_Oper_Stack(env, depth));
    return nullptr;
}

PS_Item* PS_Function_pstack(PS_Environment* env) {
    int32_t n = PS_Stack_Count(env->Oper_Stack);
    for (int32_t depth = n; depth >= 1; --depth) {
        PS_Write_Debug_Form(PS_Peek_Oper_Stack(env, depth), 5);
    }
    return nullptr;
}

PS_Item* PS_Function_echo(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_BOOLEAN)) return error;
    release(env, PS_Pop_Oper_Stack(env));
    return nullptr;
}
