/*
 * Implements the PostScript file operators together with save, restore and vmstatus. These
 * operators generally pop their operands first and, on failure, push them back in the original
 * order before the error is returned, so each popped reference must end up either released or back
 * on the stack. File names pass through an existence and policy check, and changes to the file
 * system must also lie inside the host's write folder. The reading operators share one
 * end-of-input test, and the string readers share one tail that pushes their results. run does not
 * execute anything itself but leaves the opened file on the execution stack.
 */
#include "ps_file_ops.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ps_copy.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_file_services.h"
#include "ps_gstate.h"
#include "ps_op_util.h"
#include "vm_memory.h"

using namespace ps_ops;

namespace {

// Gives a borrowed record, or null when the item is missing or not a file.
PS_File_Record* record_of(PS_Item* file) {
    return file == nullptr || file->type != PS_TYPE_FILE ? nullptr : file->value.file;
}

// The next byte of a file and whether there was one. Outside an eexec section the
// character 4 only ever means the end; inside one a decrypted byte may be 4, so the end is
// told by the stream having been closed.
bool next_char(PS_Environment* env, PS_Item* file, int* c) {
    *c = PS_Read_File_Char(env, file);
    if (*c != PS_END_OF_INPUT) return true;
    // Callers must go by the return value, not by the character: a 4 read while the stream is
    // still open is data and gives true, a 4 after it has closed gives false.
    PS_File_Record* r = record_of(file);
    return r != nullptr && r->input != nullptr;
}

// Copies by length, so embedded zero bytes survive; the empty literal stands in for a null
// pointer, which std::string must not be given.
std::string text_of(const LIB_String& s) {
    return std::string(s.Text() == nullptr ? "" : s.Text(), s.Length());
}

// The real path of a file that may not exist yet: its folder resolved, its name kept.
std::string real_location(const std::string& path) {
    size_t slash = path.rfind('/');
    // For "out/a.ps" the folder is "out/" and the base "a.ps"; a bare "a.ps" is resolved against
    // the working directory.
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A last part of ".." would step out of the folder just resolved, so it is refused, like "."
    // and an empty name. An empty result means no location.
    if (base.empty() || base == "." || base == "..") return std::string();
    char buffer[PATH_MAX];
    if (realpath(folder.c_str(), buffer) == nullptr) return std::string();
    std::string out = buffer;
    // The root folder already ends in a slash, so one is added only where it is lacking.
    if (out.back() != '/') out += '/';
    return out + base;
}

// Completes a name with the default ".PS" (working directory where the name has no
// folder); true when the file is there and the file policy lets the program see it.
bool existing_file(PS_Environment* env, LIB_String& completed, PS_Item* name) {
    if (PS_File_Exists(completed, PS_String_Text(name), LIB_String(".PS")) == 0) return false;
    // A file hidden by the policy gives the same false as a missing one, so callers report both
    // with the same error.
    return PS_File_Allowed(env, completed);
}

// Takes over the caller's references to a and b, which must not be used afterwards. a goes back
// deepest, so pass the operands in stack order.
PS_Item* fail_with(PS_Environment* env, const char* error, PS_Item* a, PS_Item* b = nullptr) {
    push_back(env, a, b);
    return PS_Raise_Error(env, error);
}

// Shared tail of readstring, readhexstring and readline: the rest of the string blanked,
// the whole string and the flag pushed.
void finish_read(PS_Environment* env, PS_Item* file, PS_Item* string, uint8_t* bytes,
                 uint32_t filled, uint32_t length, bool flag) {
    // With an empty string bytes may be null, but then length is 0 and the loop does not run. Two
    // bytes read into a string of five leave three blanks, and the full five-byte string is
    // returned rather than a shorter one.
    for (uint32_t i = filled; i < length; ++i) bytes[i] = ' ';
    PS_Push_Oper_Stack(env, string);
    push_result(env, PS_Create_Boolean_Item(env, flag ? 1 : 0));
    // Released last, after the operand stack has taken its own reference to the string.
    release(env, file, string);
}

// Writing operators: no file object has an output stream.
PS_Item* refuse_write(PS_Environment* env, int32_t top_mask) {
    if (PS_Item* error = PS_Check_Operands_2(env, top_mask, PS_TYPE_FILE)) return error;
    PS_Item* top = PS_Pop_Oper_Stack(env);
    PS_Item* file = PS_Pop_Oper_Stack(env);
    PS_File_Record* r = record_of(file);
    // Each path here ends in an error: a file not opened with "w" gives invalidaccess, one opened
    // with "w" gives ioerror.
    const char* error = LIB_String::Compare(r->mode, "w") != 0 ? "invalidaccess" : "ioerror";
    return fail_with(env, error, file, top);
}

// On success the caller owns the popped reference and must release it; on error the operand stays
// on the stack and the output is not set.
PS_Item* pop_file(PS_Environment* env, PS_Item** file) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_FILE)) return error;
    *file = PS_Pop_Oper_Stack(env);
    return nullptr;
}

}  // namespace

bool PS_File_Writable(PS_Environment* env, const LIB_String& path) {
    // Without a write folder nothing is writable.
    if (env == nullptr || env->Write_Folder.IsEmpty()) return false;
    char buffer[PATH_MAX];
    if (realpath(text_of(env->Write_Folder).c_str(), buffer) == nullptr) return false;
    std::string root = buffer;
    // The closing slash makes the prefix test respect folder borders: without it, a root of
    // "/work/out" would also accept "/work/outer/a.ps".
    if (root.back() != '/') root += '/';
    // Compared after its folder is resolved, so a path that climbs out through ".." or a linked
    // folder is judged by where it really leads.
    std::string file = real_location(text_of(path));
    return !file.empty() && file.compare(0, root.size(), root) == 0;
}

PS_Item* PS_Function_save(PS_Environment* env) {
    if (VM_State.VM_Trace != 0) std::cout << " $$$$  VM Save called " << std::endl;
    PS_Item* save = PS_Create_GState_Item(env);
    if (save == nullptr) return PS_Raise_Error(env, "VMerror");
    // The save object is a copy of the current graphics state, so later changes to that state do
    // not reach it. Its current point is marked as absent.
    PS_Copy_GState(env, env->PS_GState, save);
    if (save->value.gstate != nullptr) save->value.gstate->Has_Current_Point = 0;
    return push_result(env, save);
}

PS_Item* PS_Function_restore(PS_Environment* env) {
    if (VM_State.VM_Trace != 0) std::cout << " $$$$  VM Restore called " << std::endl;
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) return error;
    PS_Item* save = PS_Pop_Oper_Stack(env);
    // Checked by hand because a save object without a graphics state must be refused too.
    if (save == nullptr || save->type != PS_TYPE_SAVE || save->value.gstate == nullptr) {
        return fail_with(env, "typecheck", save);
    }
    PS_Item* fresh = PS_Create_GState_Item(env);
    if (fresh == nullptr) return fail_with(env, "VMerror", save);
    // A new item starts without a holder; this reference is the one the environment keeps once
    // fresh is installed below.
    PS_Retain_Item(fresh);
    // The saved state is copied, not installed itself, so drawing after the restore does not alter
    // the save object. The current state is given up only after the copy is complete.
    PS_Copy_GState(env, save, fresh);
    fresh->value.gstate->Has_Current_Point = 0;
    PS_Release_Item(env, &env->PS_GState);
    env->PS_GState = fresh;
    PS_Release_Item(env, &save);
    return nullptr;
}

PS_Item* PS_Function_vmstatus(PS_Environment* env) {
    // The operator's three results are pushed as zeros, so programs that pop them find the
    // expected number of operands.
    for (int i = 0; i < 3; ++i) push_result(env, PS_Create_Integer_Item(env, 0));
    return nullptr;
}

PS_Item* PS_Function_file(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_TYPE_STRING)) return error;
    PS_Item* access = PS_Pop_Oper_Stack(env);
    PS_Item* name = PS_Pop_Oper_Stack(env);
    LIB_String mode = PS_String_Text(access);
    LIB_String completed;
    if (LIB_String::Compare(mode, "r") == 0) {
        // The name may gain the default extension here, and completed then holds the name that is
        // really opened.
        if (!existing_file(env, completed, name)) {
            return fail_with(env, "undefinedfilename", name, access);
        }
    } else if (LIB_String::Compare(mode, "w") == 0) {
        // Writing is open only inside the host's write folder (and even there the object is
        // an input copy, as every file object is).
        if (!existing_file(env, completed, name) || !PS_File_Writable(env, completed)) {
            return fail_with(env, "invalidfileaccess", name, access);
        }
    } else {
        return fail_with(env, "invalidfileaccess", name, access);
    }
    // The file opened is the one tested (the name completed with ".PS").
    PS_Item* tested = PS_Create_String_Item(env, completed);
    if (tested == nullptr) return fail_with(env, "VMerror", name, access);
    // Gives the new string one reference of ours, which the release after the open drops whether
    // or not the open succeeded.
    PS_Retain_Item(tested);
    PS_Item* file = nullptr;
    PS_Item* error = PS_Create_File_Item(env, tested, access, &file);
    PS_Release_Item(env, &tested);
    if (error != nullptr) {
        // The open has already produced its error object, so the operands are put back without
        // raising a second one.
        push_back(env, name, access);
        return error;
    }
    release(env, name, access);
    return push_result(env, file);
}

PS_Item* PS_Function_closefile(PS_Environment* env) {
    PS_Item* file = nullptr;
    if (PS_Item* error = pop_file(env, &file)) return error;
    PS_File_Record* r = record_of(file);
    PS_Item* error = nullptr;
    // Inside an eexec section closefile only ends that section and leaves the file open; a further
    // closefile then closes it.
    if (r->eexec_active) {
        r->eexec_active = 0;
    } else {
        error = PS_Close_File_Item(env, file);
    }
    PS_Release_Item(env, &file);
    return error;
}

PS_Item* PS_Function_deletefile(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING)) return error;
    PS_Item* name = PS_Pop_Oper_Stack(env);
    LIB_String completed;
    // The order of the tests picks the error: not found or hidden, then outside the write folder,
    // then a failed deletion. Success is read from the lowest bit of the result alone.
    if (!existing_file(env, completed, name)) return fail_with(env, "undefinedfilename", name);
    if (!PS_File_Writable(env, completed)) return fail_with(env, "invalidfileaccess", name);
    if ((PS_File_Delete(completed, LIB_String()) & 1) == 0) return fail_with(env, "ioerror", name);
    PS_Release_Item(env, &name);
    return nullptr;
}

PS_Item* PS_Function_renamefile(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_TYPE_STRING)) return error;
    PS_Item* new_name = PS_Pop_Oper_Stack(env);
    PS_Item* old_name = PS_Pop_Oper_Stack(env);
    LIB_String completed;
    if (!existing_file(env, completed, old_name)) {
        return fail_with(env, "undefinedfilename", old_name, new_name);
    }
    // The new name is taken as the system would take it (below the working directory when
    // relative); both ends must lie inside the write folder.
    LIB_String target;
    // The order matters: target is filled in by the middle call and only then tested against the
    // write folder.
    if (!PS_File_Writable(env, completed) ||
        !PS_Resolve_File_Path(target, PS_String_Text(new_name), LIB_String()) ||
        !PS_File_Writable(env, target)) {
        return fail_with(env, "invalidfileaccess", old_name, new_name);
    }
    if ((PS_File_Rename(completed, target) & 1) == 0) {
        return fail_with(env, "ioerror", old_name, new_name);
    }
    release(env, old_name, new_name);
    return nullptr;
}

PS_Item* PS_Function_read(PS_Environment* env) {
    PS_Item* file = nullptr;
    if (PS_Item* error = pop_file(env, &file)) return error;
    int c = 0;
    if (next_char(env, file, &c)) {
        // The mask keeps the result within 0 to 255. A byte of 65 leaves 65 and true; at the end
        // of input false is pushed alone, with no integer below it.
        push_result(env, PS_Create_Integer_Item(env, c & 0xFF));
        push_result(env, PS_Create_Boolean_Item(env, 1));
    } else {
        push_result(env, PS_Create_Boolean_Item(env, 0));
    }
    PS_Release_Item(env, &file);
    return nullptr;
}

// The writing operators differ only in the type demanded of the top operand.
PS_Item* PS_Function_write(PS_Environment* env) { return refuse_write(env, PS_TYPE_INTEGER); }
PS_Item* PS_Function_writehexstring(PS_Environment* env) {
    return refuse_write(env, PS_TYPE_STRING);
}
PS_Item* PS_Function_writestring(PS_Environment* env) { return refuse_write(env, PS_TYPE_STRING); }

PS_Item* PS_Function_readhexstring(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_TYPE_FILE)) return error;
    PS_Item* string = PS_Pop_Oper_Stack(env);
    PS_Item* file = PS_Pop_Oper_Stack(env);
    uint32_t length = 0;
    uint8_t* bytes = string_bytes(string, &length);
    uint32_t filled = 0;
    bool ended = false;
    // Stops as soon as the string is full, so the digits that follow stay in the file for the next
    // read.
    while (filled < length && !ended) {
        int digits[2] = {0, 0};
        for (int d = 0; d < 2 && !ended; ++d) {
            int c = 0;
            // Skips anything that is not a hex digit, such as blanks and line breaks. The end must
            // be tested as well, or the loop would never leave an exhausted file.
            do {
                if (!next_char(env, file, &c)) ended = true;
            } while (!ended && !PS_Is_Hex_Digit(c));
            digits[d] = c;
        }
        // A lone digit at the end is dropped: "4A 7" read into three bytes stores 0x4A, then two
        // blanks, and the flag is false.
        if (!ended) bytes[filled++] = PS_Hex_Pair_To_Byte(digits[0], digits[1]);
    }
    finish_read(env, file, string, bytes, filled, length, filled == length);
    return nullptr;
}

PS_Item* PS_Function_readstring(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_TYPE_FILE)) return error;
    PS_Item* string = PS_Pop_Oper_Stack(env);
    PS_Item* file = PS_Pop_Oper_Stack(env);
    uint32_t length = 0;
    uint8_t* bytes = string_bytes(string, &length);
    // The loop below tests for room before it reads, so no byte beyond the string's length is
    // taken from the file.
    uint32_t filled = 0;
    int c = 0;
    while (filled < length && next_char(env, file, &c)) bytes[filled++] = static_cast<uint8_t>(c);
    finish_read(env, file, string, bytes, filled, length, filled == length);
    return nullptr;
}

PS_Item* PS_Function_readline(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_TYPE_FILE)) return error;
    PS_Item* string = PS_Pop_Oper_Stack(env);
    PS_Item* file = PS_Pop_Oper_Stack(env);
    uint32_t length = 0;
    uint8_t* bytes = string_bytes(string, &length);
    int c = 0;
    // Leading line breaks are skipped, which also disposes of the LF left behind when the previous
    // call stopped at the CR of a CR LF pair. Empty lines are therefore passed over, not returned.
    bool more = next_char(env, file, &c);
    while (more && (c == 13 || c == 10)) more = next_char(env, file, &c);
    uint32_t filled = 0;
    while (more && c != 10 && c != 13) {
        // Tested only when another character of the line has arrived, so a line of exactly the
        // string's length fits: "abc" and a line break go into three bytes, "abcd" raises
        // rangecheck.
        if (filled == length) return fail_with(env, "rangecheck", file, string);
        bytes[filled++] = static_cast<uint8_t>(c);
        more = next_char(env, file, &c);
    }
    // The flag tells whether a line break ended the line. A last line without one still delivers
    // its text, with false.
    finish_read(env, file, string, bytes, filled, length, more);
    return nullptr;
}

PS_Item* PS_Function_bytesavailable(PS_Environment* env) {
    PS_Item* file = nullptr;
    if (PS_Item* error = pop_file(env, &file)) return error;
    int32_t n = record_of(file)->output != nullptr ? 123 : -1;
    PS_Release_Item(env, &file);
    return push_result(env, PS_Create_Integer_Item(env, n));
}

PS_Item* PS_Function_flush(PS_Environment*) {
    // Nothing names a "%stdout" file object: the diagnostic stream is flushed.
    std::cout << std::endl;
    return nullptr;
}

PS_Item* PS_Function_flushfile(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_FILE)) return error;
    PS_Item* file = PS_Pop_Oper_Stack(env);
    // Flushing is done by closing the file. Unlike closefile, this does not stop at an active
    // eexec section.
    if (PS_Item* error = PS_Close_File_Item(env, file)) {
        push_back(env, file);
        return error;
    }
    PS_Release_Item(env, &file);
    return nullptr;
}

PS_Item* PS_Function_resetfile(PS_Environment* env) {
    PS_Item* file = nullptr;
    if (PS_Item* error = pop_file(env, &file)) return error;
    // Reading starts again from the first byte, even after the stream has gone bad; a closed file
    // is left as it is.
    if (PS_File_Record* r = record_of(file); r->input != nullptr) {
        r->input->position = 0;
        r->input->good = true;
    }
    PS_Release_Item(env, &file);
    return nullptr;
}

PS_Item* PS_Function_status(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_FILE | PS_TYPE_STRING)) return error;
    PS_Item* operand = PS_Pop_Oper_Stack(env);
    bool answer = false;
    if (operand->type == PS_TYPE_FILE) {
        // Whether the file object is still open.
        answer = record_of(operand)->input != nullptr;
    } else {
        // For a string the question is whether such a file exists and may be seen; the completed
        // name itself is not needed.
        LIB_String completed;
        answer = existing_file(env, completed, operand);
    }
    PS_Release_Item(env, &operand);
    return push_result(env, PS_Create_Boolean_Item(env, answer ? 1 : 0));
}

PS_Item* PS_Function_run(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING)) return error;
    PS_Item* name = PS_Pop_Oper_Stack(env);
    LIB_String completed;
    if (PS_File_Exists(completed, PS_String_Text(name), env->Current_File_Path) == 0 ||
        !PS_File_Allowed(env, completed)) {
        return fail_with(env, "undefinedfilename", name);
    }
    PS_Item* access = PS_Create_String_Item(env, LIB_String("r"));
    if (access == nullptr) return fail_with(env, "VMerror", name);
    PS_Retain_Item(access);
    PS_Item* file = nullptr;
    PS_Item* error = PS_Create_File_Item(env, name, access, &file);
    PS_Release_Item(env, &access);
    if (error != nullptr) {
        push_back(env, name);
        return error;
    }
    // Marks the file as a program to be executed rather than a literal object.
    file->executable = 1;
    // The new file has no holder yet, so if the execution stack refuses it, it must be freed here.
    if (!PS_Push_Exec_Stack(env, file)) PS_Free_Item(env, &file);
    PS_Release_Item(env, &name);
    return nullptr;
}

PS_Item* PS_Function_currentfile(PS_Environment* env) {
    const int32_t n = PS_Stack_Count(env->Exec_Stack);
    // Searches from the top down, so the innermost file being executed is found first, past any
    // procedures above it. The item is borrowed from the execution stack and needs no release.
    for (int32_t depth = 1; depth <= n; ++depth) {
        PS_Item* item = PS_Stack_Peek(env->Exec_Stack, depth);
        if (item != nullptr && item->type == PS_TYPE_FILE) {
            PS_Push_Oper_Stack(env, item);
            return nullptr;
        }
    }
    return PS_Raise_Error(env, "stackunderflow");
}
