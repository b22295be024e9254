#include <array>
#include <ctime>
#include <iostream>

#include "PS_Defin.h"
#include "ps_dump.h"
#include "ps_environment.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "operators/ps_operator_families.h"
#include "ps_stack_dict.h"
#include "graphics/ps_graphics_routines.h"
#include "ps_device_ops.h"
#include "ps_file_ops.h"
#include "fonts/ps_font_routines.h"
#include "ps_font_render.h"

namespace {

// The routines by opcode. Each operator family enters its routines here as it lands; an
// opcode without a routine does nothing.
constexpr std::array<PS_C_Function, PS_Opcode_Count> make_routine_table() {
    std::array<PS_C_Function, PS_Opcode_Count> t{};
    PS_Enter_Operator_Families(t.data());
    t[PS_OP_EXEC] = PS_Function_exec;
    t[PS_OP_IF] = PS_Function_if;
    t[PS_OP_IFELSE] = PS_Function_ifelse;
    t[PS_OP_LOOP] = PS_Function_loop;
    t[PS_OP_FOR] = PS_Function_for;
    t[PS_OP_REPEAT] = PS_Function_repeat;
    t[PS_OP_EXIT] = PS_Function_exit;
    t[PS_OP_STOP] = PS_Function_stop;
    t[PS_OP_STOPPED] = PS_Function_stopped;
    t[PS_OP_COUNTEXECSTACK] = PS_Function_countexecstack;
    t[PS_OP_EXECSTACK] = PS_Function_execstack;
    t[PS_OP_QUIT] = PS_Function_quit;
    t[PS_OP_START] = PS_Function_start;
    t[PS_OP_BRACERIGHT] = PS_Function_braceright;
    t[PS_OP_BRACKETRIGHT] = PS_Function_bracketright;
    t[PS_OP_USERTIME] = PS_Function_usertime;
    t[PS_OP_PROCSET] = PS_Function_procset;
    PS_Enter_Graphics_Routines(t);
    PS_Enter_Font_Routines(t);
    // Memory and files.
    t[PS_OP_SAVE] = PS_Function_save;
    t[PS_OP_RESTORE] = PS_Function_restore;
    t[PS_OP_VMSTATUS] = PS_Function_vmstatus;
    t[PS_OP_FILE] = PS_Function_file;
    t[PS_OP_CLOSEFILE] = PS_Function_closefile;
    t[PS_OP_DELETEFILE] = PS_Function_deletefile;
    t[PS_OP_RENAMEFILE] = PS_Function_renamefile;
    t[PS_OP_READ] = PS_Function_read;
    t[PS_OP_WRITE] = PS_Function_write;
    t[PS_OP_READHEXSTRING] = PS_Function_readhexstring;
    t[PS_OP_WRITEHEXSTRING] = PS_Function_writehexstring;
    t[PS_OP_READSTRING] = PS_Function_readstring;
    t[PS_OP_WRITESTRING] = PS_Function_writestring;
    t[PS_OP_READLINE] = PS_Function_readline;
    t[PS_OP_BYTESAVAILABLE] = PS_Function_bytesavailable;
    t[PS_OP_FLUSH] = PS_Function_flush;
    t[PS_OP_FLUSHFILE] = PS_Function_flushfile;
    t[PS_OP_RESETFILE] = PS_Function_resetfile;
    t[PS_OP_STATUS] = PS_Function_status;
    t[PS_OP_RUN] = PS_Function_run;
    t[PS_OP_CURRENTFILE] = PS_Function_currentfile;
    // Device, page, painting, images and the font cache.
    t[PS_OP_CACHESTATUS] = PS_Function_cachestatus;
    t[PS_OP_SETCACHEDEVICE] = PS_Function_setcachedevice;
    t[PS_OP_SETCHARWIDTH] = PS_Function_setcharwidth;
    t[PS_OP_SETCACHELIMIT] = PS_Function_setcachelimit;
    t[PS_OP_SHOWPAGE] = PS_Function_showpage;
    t[PS_OP_COPYPAGE] = PS_Function_copypage;
    t[PS_OP_BANDDEVICE] = PS_Function_banddevice;
    t[PS_OP_FRAMEDEVICE] = PS_Function_framedevice;
    t[PS_OP_NULLDEVICE] = PS_Function_nulldevice;
    t[PS_OP_RENDERBANDS] = PS_Function_renderbands;
    t[PS_OP_ERASEPAGE] = PS_Function_erasepage;
    t[PS_OP_FILL] = PS_Function_fill;
    t[PS_OP_EOFILL] = PS_Function_eofill;
    t[PS_OP_STROKE] = PS_Function_stroke;
    t[PS_OP_IMAGE] = PS_Op_image;
    t[PS_OP_LIBRARY] = PS_Function_library;
    t[PS_OP_IMAGEMASK] = PS_Op_imagemask;
    return t;
}

constexpr std::array<PS_C_Function, PS_Opcode_Count> routines = make_routine_table();

// The name pushed after an error of an ordinary opcode.
const char* error_name(int32_t opcode) {
    switch (opcode) {
        case PS_OP_FINDFONT: return "findfont";
        case PS_OP_STANDARDENCODING: return "standardencoding";
        default: return PS_Opcode_Name(opcode);
    }
}

void push_name(PS_Environment* env, const char* text) {
    PS_Item* name = PS_Create_Name_Item(env, LIB_String(text));
    if (!PS_Push_Oper_Stack(env, name)) {
        PS_Free_Item(env, &name);
    }
}

PS_Item* run(PS_Environment* env, int32_t opcode) {
    PS_C_Function routine = routines[static_cast<size_t>(opcode)];
    return routine == nullptr ? nullptr : routine(env);
}

void dump_banner(PS_Environment* env, const char* head, const char* tail, PS_Item* stack) {
    std::cout << head << std::endl;
    PS_Dump_Stack(stack, 2);
    std::cout << tail << std::endl;
    (void)env;
}

}  // namespace

PS_C_Function PS_Opcode_Routine(int32_t opcode) {
    if (opcode < 0 || opcode >= PS_Opcode_Count) return nullptr;
    return routines[static_cast<size_t>(opcode)];
}

PS_Item* PS_Execute_Operator(PS_Environment* env, PS_Item* op) {
    if (op->callback != nullptr) {
        PS_Item* result = op->callback(env);
        if (result != nullptr) push_name(env, "user defined");
        return result;
    }
    int32_t opcode = op->value.opcode;
    if (opcode < 0 || opcode >= PS_Opcode_Count) {
        return nullptr;
    }
    switch (opcode) {
        case PS_OP_USER_DEFINED:
        case PS_OP_Nop:
        case PS_OP_EPSFRUN:
        case PS_OP_TYPE1FONTLIBRARY:
        case PS_OP_TYPE1FONTREAD:
        case PS_OP_COPYPAGE:
        case PS_OP_BANDDEVICE:
        case PS_OP_FRAMEDEVICE:
        case PS_OP_RENDERBANDS:
            return nullptr;
        case PS_OP_CLEAR:
        case PS_OP_STOP:
        case PS_OP_QUIT:
        case PS_OP_START:
        case PS_OP_GRESTOREALL:
        case PS_OP_INITGRAPHICS:
        case PS_OP_INITMATRIX:
        case PS_OP_NEWPATH:
        case PS_OP_CLOSEPATH:
        case PS_OP_REVERSEPATH:
        case PS_OP_CLIPPATH:
        case PS_OP_ERASEPAGE:
        case PS_OP_SHOWPAGE:
        case PS_OP_NULLDEVICE:
        case PS_OP_FONTDIRECTORY:
            return run(env, opcode);
        case PS_OP_INITCLIP:
        case PS_OP_EOCLIP: {
            PS_Item* result = run(env, opcode);
            PS_Release_Item(env, &result);
            return nullptr;
        }
        case PS_OP_DUMPEXEC:
            dump_banner(env, "---------- EXEC >>>>>>>>>>", "<<<<<<<<<< EXEC ----------",
                        env->Exec_Stack);
            return nullptr;
        case PS_OP_DUMPOPER:
            dump_banner(env, "---------- OPER >>>>>>>>>>", "<<<<<<<<<< OPER ----------",
                        env->Oper_Stack);
            return nullptr;
        case PS_OP_DUMPDICT: {
            std::cout << "---------- DICT >>>>>>>>>>" << std::endl;
            PS_Item* result = PS_Check_Operands_1(env, PS_TYPE_DICT);
            if (result == nullptr) {
                PS_Item* dict = PS_Pop_Oper_Stack(env);
                PS_Dump_Dict_Entries(dict, 2);
                PS_Release_Item(env, &dict);
            } else {
                push_name(env, "dumpdict");
            }
            std::cout << "<<<<<<<<<< DICT ----------" << std::endl;
            return result;
        }
        default: {
            PS_Item* result = run(env, opcode);
            if (result != nullptr) push_name(env, error_name(opcode));
            return result;
        }
    }
}

PS_Item* PS_Function_usertime(PS_Environment* env) {
    // The processor time of the process in milliseconds.
    std::clock_t ticks = std::clock();
    auto ms = static_cast<int32_t>(static_cast<double>(ticks) * 1000.0 / CLOCKS_PER_SEC);
    PS_Item* item = PS_Create_Integer_Item(env, ms);
    if (!PS_Push_Oper_Stack(env, item)) PS_Free_Item(env, &item);
    return nullptr;
}

PS_Item* PS_Function_procset(PS_Environment* env) {
    if (!PS_Push_Oper_Stack(env, env->Procset_Dict)) {
        return nullptr;
    }
    return nullptr;
}
