/*
 * Keeps one table of operator names, indexed by opcode, and enters the operators in a dictionary.
 * PS_Define_Operators walks the table and passes each name to PS_Define_Opcode, which makes the
 * operator and key objects and puts them. A failed definition is printed and skipped, so the walk
 * goes on.
 */
#include "PS_Defin.h"

#include <iostream>

#include "ps_stack_dict.h"

namespace {

struct Opcode_Entry {
    const char* debug;
    const char* name;
};

constexpr Opcode_Entry opcode_table[PS_Opcode_Count] = {
#define PS_OPCODE_ENTRY(op, debug, name) {#debug, name},
    PS_OPCODE_TABLE(PS_OPCODE_ENTRY)
#undef PS_OPCODE_ENTRY
};

}  // namespace

const char* PS_Opcode_Name(int32_t opcode) {
    if (opcode < 0 || opcode >= PS_Opcode_Count) {
        return nullptr;
    }
    return opcode_table[opcode].name;
}

const char* PS_Opcode_Debug_Name(int32_t opcode) {
    if (opcode < 0 || opcode >= PS_Opcode_Count) {
        return nullptr;
    }
    return opcode_table[opcode].debug;
}

void PS_Define_Opcode(PS_Item* dict, const LIB_String& name, int32_t opcode, PS_Environment* env) {
    PS_Item* op = PS_Create_Operator_Item(env, opcode);
    PS_Item* key = PS_Create_Name_Item(env, name);
    if (op == nullptr || key == nullptr) {
        PS_Free_Item(env, &op);
        PS_Free_Item(env, &key);
        std::cout << "(PS_Defin) Define Opcode fatal error !!" << std::endl;
        return;
    }
    // Held across the put, so that the releases below give back just this function's references.
    PS_Retain_Item(op);
    PS_Retain_Item(key);
    PS_Item* error = PS_Dict_Put(env, dict, key, op);
    PS_Release_Item(env, &op);
    PS_Release_Item(env, &key);
    if (error != nullptr) {
        std::cout << "(PS_Defin) Define Opcode fatal error !!" << std::endl;
        PS_Release_Item(env, &error);  // the handler is not run
    }
}

void PS_Define_Operators(PS_Environment* env, PS_Item* dict) {
    // Opcodes 0 and 1 have table rows but get no dictionary entry.
    for (int32_t opcode = 2; opcode < PS_Opcode_Count; ++opcode) {
        PS_Define_Opcode(dict, LIB_String(opcode_table[opcode].name), opcode, env);
        // The exit operator is entered twice, the second time as break.
        if (opcode == PS_OP_EXIT) {
            PS_Define_Opcode(dict, LIB_String("break"), opcode, env);
        }
    }
}
