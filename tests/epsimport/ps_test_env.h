// A small interpreter environment for the tests: errordict, systemdict with the operator
// table, userdict and the stacks, as the interpreter's start-up lays them out.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "PS_Defin.h"
#include "ps_environment.h"
#include "ps_item.h"
#include "ps_stack_dict.h"
#include "vm_memory.h"

inline PS_Environment* Make_Test_Environment(bool with_operators = true) {
    void* memory = nullptr;
    PS_Alloc_Block(sizeof(PS_Environment), &memory);
    auto* env = new (memory) PS_Environment{};
    env->Error_Dict = PS_Create_Dict_Item(env, 50);
    env->System_Dict = PS_Create_Dict_Item(env, 2048);
    env->User_Dict = PS_Create_Dict_Item(env, 1536);
    env->Oper_Stack = PS_Create_Stack_Item(env, 2000);
    env->Dict_Stack = PS_Create_Stack_Item(env, 100);
    env->Exec_Stack = PS_Create_Exec_Stack_Item(env, 250);
    env->Graphic_Stack = PS_Create_Stack_Item(env, 20);
    env->Type1_BuildChar_Oper_Stack = PS_Create_Stack_Item(env, 24);
    for (PS_Item* item : {env->Error_Dict, env->System_Dict, env->User_Dict, env->Oper_Stack,
                          env->Dict_Stack, env->Exec_Stack, env->Graphic_Stack,
                          env->Type1_BuildChar_Oper_Stack}) {
        PS_Retain_Item(item);
    }
    PS_Push_Dict_Stack(env, env->System_Dict);
    if (with_operators) {
        PS_Define_Operators(env, env->System_Dict);
    }
    PS_Push_Dict_Stack(env, env->User_Dict);
    return env;
}

inline void Free_Test_Environment(PS_Environment*& env) {
    PS_Clear_Oper_Stack(env);
    PS_Clear_Exec_Stack(env);
    PS_Clear_Dict_Stack(env);
    PS_Clear_Graphic_Stack(env);
    PS_Clear_BuildChar_Stack(env);
    for (PS_Item** field : {&env->Error_Dict, &env->System_Dict, &env->User_Dict,
                            &env->Oper_Stack, &env->Dict_Stack, &env->Exec_Stack,
                            &env->Graphic_Stack, &env->Type1_BuildChar_Oper_Stack}) {
        PS_Release_Item(env, field);
    }
    env->~PS_Environment();
    void* memory = env;
    PS_Free_Block(sizeof(PS_Environment), &memory);
    env = nullptr;
}

// Catches what the interpreter writes to standard output.
class Cout_Capture {
public:
    Cout_Capture() : old_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~Cout_Capture() { std::cout.rdbuf(old_); }
    std::string Text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* old_;
};

// Turns the interpreter's trace lines on for the lifetime of the object.
class Trace_Switch {
public:
    Trace_Switch() : old_(VM_State.VM_Trace) { VM_State.VM_Trace = 1; }
    ~Trace_Switch() { VM_State.VM_Trace = old_; }

private:
    int32_t old_;
};

// Checks that a test gives back every byte it took from the memory layer.
class VM_Balance_Test : public ::testing::Test {
protected:
    void SetUp() override { start_ = VM_State.VM_Used; }
    void TearDown() override { EXPECT_EQ(VM_State.VM_Used, start_) << "memory not given back"; }

private:
    int32_t start_ = 0;
};
