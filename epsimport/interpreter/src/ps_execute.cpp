#include "ps_execute.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>

#include "PS_Defin.h"
#include "ps_environment.h"
#include "ps_error.h"
#include "ps_file.h"
#include "ps_stack_dict.h"

namespace {

PS_Item* exec_top(PS_Environment* env) { return PS_Stack_Peek(env->Exec_Stack, 1); }

uint32_t* top_flag(PS_Environment* env) {
    PS_Stack_Body* body = env->Exec_Stack->value.stack;
    return &body->flags[body->count - 1];
}

// The element at 1-based position p of an array view (null outside its body).
PS_Item* array_element(const PS_Item* array, uint32_t p) {
    const PS_View* view = array->value.view;
    const auto* body = static_cast<const PS_Array_Body*>(view->body);
    int64_t at = static_cast<int64_t>(view->start) + p - 2;
    if (body == nullptr || at < 0 || at >= body->count || body->elements == nullptr) {
        return nullptr;
    }
    return body->elements[at];
}

// The byte at 1-based position p of a string view, with the mapping of file content; 4
// beyond the view or its body.
int string_char(const PS_Item* string, uint32_t p) {
    const PS_View* view = string->value.view;
    const auto* body = static_cast<const PS_String_Body*>(view->body);
    if (body == nullptr || p < 1 || p > view->length) return PS_END_OF_INPUT;
    int64_t at = static_cast<int64_t>(view->start) + p - 1;
    if (at < 1 || at > body->text.Length()) return PS_END_OF_INPUT;
    return PS_Map_Plain_Byte(static_cast<uint8_t>(body->text.Text()[at - 1]));
}

// A token that no stack took is freed.
void dispose_token(PS_Environment* env, PS_Item* token) {
    if (token != nullptr && token->ref_count == 0) {
        PS_Free_Item(env, &token);
    }
}

// Ends the job: every nested run and loop returns, the execution stack is emptied.
void end_job(PS_Environment* env) {
    env->Job_Interrupted = 1;
    PS_Stack_Clear(env, env->Exec_Stack);
}

// Reports an error as the driver does without errordict: the handler and the name.
void report_plain(PS_Environment* env, PS_Item* handler, const char* name) {
    PS_Dump_Item(handler, 3);
    PS_Item* item = PS_Create_Name_Item(env, LIB_String(name));
    PS_Dump_Item(item, 3);
    PS_Free_Item(env, &item);
    PS_Release_Item(env, &handler);
}

// The text of a name a step runs, kept for the name pushed with a driver's own error (the
// name object may be gone by then). Short names are held without a heap block: this runs
// for every step.
struct Step_Name_Text {
    char local[64];
    uint32_t length = 0;
    LIB_String spill;
    void Set(const LIB_String& name) {
        length = name.Length();
        if (length <= sizeof local) {
            if (length > 0) std::memcpy(local, name.Text(), length);
        } else {
            spill = LIB_String(name, 0);
        }
    }
    LIB_String Text() const {
        return length <= sizeof local ? LIB_String(local, length, 0) : LIB_String(spill, 0);
    }
};

// The text of what a step runs, for the name pushed with a driver's own error.
const char* step_name(PS_Item* top, Step_Name_Text& keep) {
    if (top == nullptr) return nullptr;
    if (top->type == PS_TYPE_OpCode) return PS_Opcode_Name(top->value.opcode);
    if (top->type == PS_TYPE_NAME && top->value.name != nullptr) {
        keep.Set(*top->value.name);
        return nullptr;
    }
    return nullptr;
}

void note_error(PS_Environment* env, const std::string& command);

// Raises the overflow that a refused push left behind.
void raise_pending_overflow(PS_Environment* env, const char* overflow, const char* name,
                            const LIB_String& name_text) {
    PS_Item* handler = PS_Raise_Error(env, overflow);
    LIB_String offending = name != nullptr ? LIB_String(name)
                           : !name_text.IsEmpty() ? LIB_String(name_text, 0)
                                                  : LIB_String(overflow);
    if (LIB_String::Compare(LIB_String(overflow), "execstackoverflow") == 0) {
        // Runaway recursion: reported as without errordict, and the job ends.
        note_error(env, std::string(offending.Text() == nullptr ? "" : offending.Text(),
                                    offending.Length()));
        PS_Item* item = PS_Create_Name_Item(env, offending);
        PS_Dump_Item(handler, 3);
        PS_Dump_Item(item, 3);
        PS_Free_Item(env, &item);
        PS_Release_Item(env, &handler);
        PS_Item* innermost = PS_Pop_Exec_Stack(env);
        PS_Release_Item(env, &innermost);
        end_job(env);
        return;
    }
    if (LIB_String::Compare(LIB_String(overflow), "stackoverflow") == 0) {
        PS_Clear_Oper_Stack(env);
    }
    PS_Item* item = PS_Create_Name_Item(env, offending);
    if (!PS_Push_Oper_Stack(env, item)) PS_Free_Item(env, &item);
    PS_Take_Pending_Overflow(env);
    PS_Handle_Error(env, handler);
}

// An operator or a name met in a running procedure is carried out within the procedure's
// step instead of going through the execution stack first: the same effect in one step
// instead of two or three (the names of a procedure that is not bound are looked up the
// way the name step does it). The execution trace and the collection of a procedure body
// take the ordinary way. False when the element is left to the ordinary way.
bool run_element_at_once(PS_Environment* env, PS_Item* element) {
    if (env->Test_Mode || env->Proc_Depth > 0) return false;
    if (element->type != PS_TYPE_OpCode && element->type != PS_TYPE_NAME) return false;
    // The caller holds the element, so its text is still there for an overflow's name.
    auto name_text = [element] {
        return element->type == PS_TYPE_NAME && element->value.name != nullptr
                   ? LIB_String(*element->value.name, 0)
                   : LIB_String();
    };
    const char* op_name = nullptr;
    PS_Item* error = nullptr;
    if (element->type == PS_TYPE_OpCode) {
        op_name = PS_Opcode_Name(element->value.opcode);
        error = PS_Execute_Operator(env, element);
    } else {
        PS_Item* value = nullptr;
        error = PS_Lookup_Name(env, element, &value);
        if (value == nullptr) {
            PS_Push_Oper_Stack(env, element);
        } else if (value->type == PS_TYPE_OpCode) {
            // What the name step raised (nothing) comes first, then the operator's own.
            if (const char* overflow = PS_Take_Pending_Overflow(env)) {
                raise_pending_overflow(env, overflow, nullptr, name_text());
            }
            op_name = PS_Opcode_Name(value->value.opcode);
            error = PS_Execute_Operator(env, value);
        } else {
            PS_Execute_Or_Push(value, env);
        }
        PS_Release_Item(env, &value);
    }
    if (error != nullptr) PS_Handle_Error(env, error);
    if (const char* overflow = PS_Take_Pending_Overflow(env)) {
        raise_pending_overflow(env, overflow, op_name, name_text());
    }
    return true;
}

int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// True when a host budget (steps or wall time) or the host itself ends the run now.
bool budget_ends_run(PS_Environment* env) {
    if (env->End_Requested) return true;
    ++env->Steps_Taken;
    bool exhausted = env->Step_Budget > 0 && env->Steps_Taken > env->Step_Budget;
    if (!exhausted && env->Time_Budget_Ms > 0 && (env->Steps_Taken & 1023) == 0) {
        exhausted = steady_ms() - env->Run_Started_Ms > env->Time_Budget_Ms;
    }
    if (exhausted) {
        PS_End_Job_By_Budget(env, env->Step_Budget > 0 && env->Steps_Taken > env->Step_Budget
                                      ? PS_BUDGET_STEPS
                                      : PS_BUDGET_TIME);
    }
    return exhausted;
}

// The line that names the budget that ended the job.
void write_budget_note(PS_Environment* env) {
    env->Budget_Note_Pending = 0;
    std::cout << ">>> PS (PS_Execute) Budget exhausted: the program was stopped ";
    switch (env->Budget_Exhausted) {
        case PS_BUDGET_TIME:
            std::cout << "after " << env->Time_Budget_Ms / 1000.0 << " s (" << env->Steps_Taken
                      << " steps)";
            break;
        case PS_BUDGET_PATH:
            std::cout << "when its paths reached " << env->Path_Budget << " bytes";
            break;
        default: std::cout << "after " << env->Step_Budget << " steps"; break;
    }
    std::cout << std::endl;
}

// The count of the errors a run left unwritten.
void write_error_count(PS_Environment* env) {
    if (env->Errors_Reported > PS_Error_Report_Limit) {
        std::cout << ">>> PS (PS_Execute) " << env->Errors_Reported - PS_Error_Report_Limit
                  << " more errors not shown (" << env->Errors_Reported << " in all)" << std::endl;
    }
    env->Errors_Reported = 0;
}

}  // namespace

void PS_End_Job(PS_Environment* env) {
    if (env != nullptr) env->End_Requested = 1;
}

void PS_End_Job_By_Budget(PS_Environment* env, uint8_t kind) {
    if (env == nullptr) return;
    if (env->End_Requested == 0 || env->Budget_Exhausted == 0) {
        env->Budget_Exhausted = kind;
        env->Budget_Note_Pending = 1;
    }
    env->End_Requested = 1;
    // Outside a run nobody ends the job: the line is written now.
    if (env->Execute_Depth == 0 && env->Budget_Note_Pending) write_budget_note(env);
}

bool PS_Run_Nested(PS_Environment* env, PS_Item* item) {
    if (env == nullptr || env->Job_Interrupted || !PS_Push_Exec_Stack(env, item)) {
        return false;
    }
    PS_Execute(env);
    return true;
}

void PS_Execute(PS_Environment* env) {
    if (env == nullptr || env->Exec_Stack == nullptr || env->Job_Interrupted) {
        return;
    }
    int32_t n = PS_Stack_Count(env->Exec_Stack);
    if (n == 0) {
        return;
    }
    if (env->Execute_Depth++ == 0) {
        env->Steps_Taken = 0;
        env->Errors_Reported = 0;
        env->Run_Started_Ms = env->Time_Budget_Ms > 0 ? steady_ms() : 0;
    }
    while (!env->Job_Interrupted && PS_Stack_Count(env->Exec_Stack) >= n) {
        PS_Item* top = exec_top(env);
        Step_Name_Text name_text;
        const char* name = step_name(top, name_text);
        PS_Item* error = nullptr;
        switch (top->type) {
            case PS_TYPE_ARRAY: error = PS_Execute_Array_Step(env); break;
            case PS_TYPE_STRING: error = PS_Execute_String_Step(env); break;
            case PS_TYPE_NAME: error = PS_Execute_Name_Step(env); break;
            case PS_TYPE_OpCode: error = PS_Execute_Operator_Step(env); break;
            case PS_TYPE_FILE: error = PS_Execute_File_Step(env); break;
            default: {
                // Any other executable object goes to the operand stack.
                PS_Item* item = PS_Pop_Exec_Stack(env);
                PS_Push_Oper_Stack(env, item);
                PS_Release_Item(env, &item);
                break;
            }
        }
        if (error != nullptr) {
            PS_Handle_Error(env, error);
        }
        if (const char* overflow = PS_Take_Pending_Overflow(env)) {
            raise_pending_overflow(env, overflow, name, name_text.Text());
        }
        if (env->Step_Callback != nullptr) {
            env->Step_Callback();
        }
        if (!env->Job_Interrupted && budget_ends_run(env)) {
            PS_Item* handler = PS_Raise_Error(env, "interrupt");
            report_plain(env, handler, "interrupt");
            end_job(env);
            if (env->Budget_Note_Pending) {
                write_error_count(env);
                write_budget_note(env);
            }
        }
    }
    if (--env->Execute_Depth == 0) {
        write_error_count(env);
        // A budget that ran out in the run's last step (a glyph of the last show).
        if (env->Budget_Note_Pending) write_budget_note(env);
        env->Job_Interrupted = 0;
        env->End_Requested = 0;
    }
}

PS_Item* PS_Execute_Array_Step(PS_Environment* env) {
    PS_Item* top = exec_top(env);
    if (top->executable != 1) {
        PS_Item* item = PS_Pop_Exec_Stack(env);
        PS_Push_Oper_Stack(env, item);
        PS_Release_Item(env, &item);
        return nullptr;
    }
    uint32_t* flag = top_flag(env);
    if (top->value.view == nullptr || *flag > top->value.view->length) {
        PS_Item* item = PS_Pop_Exec_Stack(env);
        PS_Release_Item(env, &item);
        return nullptr;
    }
    PS_Item* element = array_element(top, *flag);
    ++*flag;
    if (element == nullptr) {
        return nullptr;
    }
    if (element->executable != 0 && element->type != PS_TYPE_ARRAY) {
        PS_Retain_Item(element);  // the element may leave its array while it runs
        if (!run_element_at_once(env, element)) PS_Execute_Or_Push(element, env);
        PS_Release_Item(env, &element);
    } else {
        PS_Push_Oper_Stack(env, element);
    }
    return nullptr;
}

int PS_String_Read_Char(PS_Environment* env) {
    PS_Item* top = exec_top(env);
    uint32_t* flag = top_flag(env);
    ++*flag;
    return string_char(top, *flag);
}

PS_Item* PS_Execute_String_Step(PS_Environment* env) {
    PS_Item* top = exec_top(env);
    uint32_t* flag = top_flag(env);
    if (top->value.view != nullptr && *flag <= top->value.view->length) {
        int c = string_char(top, *flag);
        PS_Item* token = nullptr;
        PS_Retain_Item(top);  // the string stays while its token is scanned
        PS_Scan_Token(env, &c, &token, PS_String_Read_Char);
        PS_Execute_Or_Push(token, env);
        dispose_token(env, token);
        PS_Release_Item(env, &top);
        return nullptr;
    }
    PS_Item* item = PS_Pop_Exec_Stack(env);
    PS_Release_Item(env, &item);
    return nullptr;
}

PS_Item* PS_Execute_Name_Step(PS_Environment* env) {
    PS_Item* name = PS_Pop_Exec_Stack(env);
    PS_Item* value = nullptr;
    PS_Item* error = PS_Lookup_Name(env, name, &value);
    if (value != nullptr) {
        PS_Execute_Or_Push(value, env);
        PS_Release_Item(env, &value);
    } else {
        PS_Push_Oper_Stack(env, name);
    }
    PS_Release_Item(env, &name);
    return error;
}

PS_Item* PS_Execute_Operator_Step(PS_Environment* env) {
    PS_Item* op = PS_Pop_Exec_Stack(env);
    PS_Item* result = PS_Execute_Operator(env, op);
    PS_Release_Item(env, &op);
    return result;
}

int PS_File_Read_Char_Top(PS_Environment* env) { return PS_Read_File_Char(env, exec_top(env)); }

PS_Item* PS_Execute_File_Step(PS_Environment* env) {
    PS_Item* top = exec_top(env);
    PS_File_Record* r = top->value.file;
    if (env->Progress_Callback != nullptr && r != nullptr && r->length > 0 && r->input != nullptr) {
        env->Progress_Callback(
            static_cast<int>(r->input->position * 100.0 / r->length), r);
    }
    uint32_t* flag = top_flag(env);
    int c = static_cast<int32_t>(*flag);
    if (c <= 1) c = 32;
    if (c == PS_END_OF_INPUT) {
        PS_Item* item = PS_Pop_Exec_Stack(env);
        PS_Release_Item(env, &item);
        return nullptr;
    }
    PS_Item* token = nullptr;
    PS_Retain_Item(top);
    PS_Scan_Token(env, &c, &token, PS_File_Read_Char_Top);
    // The look-ahead is kept as a signed byte (the bytes 128 to 255 then read as a blank).
    // A procset run nested by the scanner has left the file on top again; should anything
    // else be there, the file no longer runs.
    if (exec_top(env) == top) {
        *top_flag(env) = static_cast<uint32_t>(
            static_cast<int32_t>(static_cast<signed char>(static_cast<uint8_t>(c))));
    }
    PS_Execute_Or_Push(token, env);
    dispose_token(env, token);
    PS_Release_Item(env, &top);
    return nullptr;
}

void PS_Execute_Or_Push(PS_Item* item, PS_Environment* env) {
    if (env->Test_Mode) {
        std::cout << "E> " << std::endl;
        PS_Dump_Item(item, 0);
        std::cout << std::endl;
    }
    if (item == nullptr) {
        return;
    }
    if (item->type == PS_TYPE_OpCode) {
        if (item->value.opcode == PS_OP_BRACERIGHT && item->callback == nullptr) {
            // A stray } leaves the depth at 0: below it, the next body's tokens would run
            // instead of being collected.
            if (env->Proc_Depth > 0) --env->Proc_Depth;
            PS_Push_Exec_Stack(env, item);
        } else if (env->Proc_Depth > 0) {
            PS_Push_Oper_Stack(env, item);
        } else {
            PS_Push_Exec_Stack(env, item);
        }
        return;
    }
    if (item->type == PS_TYPE_PROC) {
        ++env->Proc_Depth;
        PS_Push_Oper_Stack(env, item);
        return;
    }
    if (item->executable == 1 && env->Proc_Depth < 1) {
        PS_Push_Exec_Stack(env, item);
    } else {
        PS_Push_Oper_Stack(env, item);
    }
}

namespace {

// The text of the command an error handler finds on top of the operand stack.
std::string offending_command(PS_Environment* env) {
    const PS_Item* top = PS_Peek_Oper_Stack(env, 1);
    if (top == nullptr) return std::string();
    if (top->type == PS_TYPE_OpCode) {
        const char* name = PS_Opcode_Name(top->value.opcode);
        return name == nullptr ? std::string() : std::string(name);
    }
    if (top->type == PS_TYPE_NAME && top->value.name != nullptr &&
        top->value.name->Text() != nullptr) {
        return std::string(top->value.name->Text(), top->value.name->Length());
    }
    return std::string();
}

// Notes an error that reached a handler outside a stopped context, for the host.
void note_error(PS_Environment* env, const std::string& command) {
    ++env->Errors_Met;
    for (PS_Error_Note& note : env->Error_Notes) {
        if (note.error == env->Raised_Error && note.command == command) {
            ++note.count;
            return;
        }
    }
    if (env->Error_Notes.size() < PS_Error_Note_Limit) {
        env->Error_Notes.push_back(PS_Error_Note{env->Raised_Error, command, 1});
    }
}

}  // namespace

void PS_Clear_Error_Notes(PS_Environment* env) {
    if (env == nullptr) return;
    env->Errors_Met = 0;
    env->Error_Notes.clear();
}

void PS_Handle_Error(PS_Environment* env, PS_Item* handler) {
    if (handler == nullptr) {
        return;
    }
    if (!env->Stopped_Active) note_error(env, offending_command(env));
    if (env->Stopped_Active) {
        PS_Item* name = PS_Pop_Oper_Stack(env);
        PS_Release_Item(env, &name);
        PS_Item* error = PS_Function_stop(env);
        PS_Release_Item(env, &error);
        PS_Release_Item(env, &handler);
        return;
    }
    uint8_t test_mode = env->Test_Mode;
    env->Test_Mode = 0;
    if (env->Error_Dict != nullptr) {
        if (PS_Push_Dict_Stack(env, env->Error_Dict)) {
            PS_Run_Nested(env, handler);
            PS_Item* dict = PS_Pop_Dict_Stack(env);
            PS_Release_Item(env, &dict);
        }
        PS_Take_Pending_Overflow(env);
        PS_Release_Item(env, &handler);
    } else {
        PS_Dump_Item(handler, 3);
        PS_Release_Item(env, &handler);
        PS_Item* name = PS_Pop_Oper_Stack(env);
        PS_Dump_Item(name, 3);
        PS_Release_Item(env, &name);
    }
    env->Test_Mode = test_mode;
}

void PS_Error_Report(PS_Environment* env, PS_Item* handler) {
    if (env == nullptr || handler == nullptr) {
        return;
    }
    if (env->Error_Dict != nullptr && PS_Push_Dict_Stack(env, env->Error_Dict)) {
        PS_Run_Nested(env, handler);
        PS_Item* dict = PS_Pop_Dict_Stack(env);
        PS_Release_Item(env, &dict);
    }
    std::cout << "Operanden_Stack" << std::endl << "---------------" << std::endl;
    PS_Clear_Oper_Stack(env);
    std::cout << "Exec_Stack" << std::endl << "----------" << std::endl;
    PS_Clear_Exec_Stack(env);
    PS_Item* error = PS_Add_C_Function(env, LIB_String("dump"), PS_Function_dump);
    PS_Release_Item(env, &error);
    error = PS_Add_C_Function(env, LIB_String("setconditionhandler"),
                             PS_Function_setconditionhandler);
    PS_Release_Item(env, &error);
    PS_Take_Pending_Overflow(env);
}

PS_Item* PS_Function_dump(PS_Environment* env) {
    PS_Item* error = PS_Check_Operand_Count(env, 1);
    if (error != nullptr) {
        PS_Release_Item(env, &error);
        std::cout << "%%%%[ Error: stackunderflow ; OffendingCommand: dump ]" << std::endl;
        return nullptr;
    }
    PS_Dump_Item(PS_Peek_Oper_Stack(env, 1), 0);
    return nullptr;
}

PS_Item* PS_Function_setconditionhandler(PS_Environment* env) {
    PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_BOOLEAN);
    if (error != nullptr) {
        PS_Release_Item(env, &error);
        return nullptr;
    }
    PS_Item* flag = PS_Pop_Oper_Stack(env);
    env->Condition_Flag = flag->value.boolean;
    PS_Release_Item(env, &flag);
    return nullptr;
}
