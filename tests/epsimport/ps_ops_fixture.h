// The fixture of the operator tests: a started environment, programs run as jobs, the
// operand stack as text (top first, blank separated) and the output of a program.
#pragma once

#include <string>

#include "ps_run_util.h"

class PsOps : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Start_Environment(folder.Path());
    }
    void TearDown() override {
        PS_Free_Environment(&env);
        VM_Balance_Test::TearDown();
    }
    // The operand stack after the program, top first, separated by blanks.
    std::string Stack_After(const std::string& program) {
        PS_Clear_Oper_Stack(env);
        {
            Cout_Capture quiet;
            Run_Text(env, program);
        }
        return Stack_Text();
    }
    // Runs the program on the operand stack as it is; gives the stack text and clears it.
    std::string Stack_After_Run(const std::string& program) {
        {
            Cout_Capture quiet;
            Run_Text(env, program);
        }
        std::string text = Stack_Text();
        PS_Clear_Oper_Stack(env);
        return text;
    }
    std::string Stack_Text() {
        std::string text = Operand_Stack_Text(env);
        for (char& c : text) {
            if (c == '\n') c = ' ';
        }
        if (!text.empty()) text.pop_back();
        return text;
    }
    // What the program writes to standard output (the stack is cleared first).
    std::string Output_Of(const std::string& program) {
        PS_Clear_Oper_Stack(env);
        return Run_Text_Output(env, program);
    }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};

struct Program_Case {
    const char* program;
    const char* stack;  // top first
};
