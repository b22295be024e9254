/*
 * Builds, resets and tears down the interpreter record, and feeds files into it. PS_Init allocates
 * the record, creates its dictionaries and stacks, enters the start-up names and then runs the
 * setup file. The load functions open a file item, push it on the execution stack and let
 * PS_Execute consume it. Record fields hold their items by reference count, and since dictionaries
 * can refer to each other, teardown has to break those cycles before the counts can reach zero.
 * PS_File_Allowed decides by resolved path whether a file may be used.
 */
#include "ps_environment.h"

#include <climits>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "PS_Defin.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_file_services.h"
#include "ps_gstate.h"
#include "ps_stack_dict.h"

namespace {

// The nine floats are a 3 by 3 matrix, so the diagonal sits at indexes 0, 4 and 8, the multiples
// of 4.
void set_identity(float* m) {
    for (int i = 0; i < 9; ++i) {
        m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    }
}

// Each minimum is set above its maximum, which marks a box that encloses nothing yet.
void set_empty_bbox(PS_Environment* env) {
    env->Document_BBox[0] = 3.37e38f;  // xmin
    env->Document_BBox[1] = 8.43e-37f;  // xmax
    env->Document_BBox[2] = 3.37e38f;  // ymin
    env->Document_BBox[3] = 8.43e-37f;  // ymax
}

// Takes the reference that a record field holds and passes the item through, so it can wrap a
// create call.
PS_Item* retained(PS_Item* item) {
    PS_Retain_Item(item);
    return item;
}

// Enters a start-up name; objects that the dictionary did not take are freed.
void define_startup(PS_Environment* env, const char* name, PS_Item* value) {
    PS_Item* key = PS_Create_Name_Item(env, LIB_String(name));
    PS_Item* error = PS_Define_In_Current_Dict(env, key, value);
    // A refused definition is dropped silently and start-up goes on with the next name.
    PS_Release_Item(env, &error);
    // A count of 0 means that nobody holds the object. System_Dict and User_Dict already carry the
    // reference of their record field, so they survive here even when their entry was refused.
    if (key != nullptr && key->ref_count == 0) PS_Free_Item(env, &key);
    if (value != nullptr && value->ref_count == 0) PS_Free_Item(env, &value);
}

// A directory text as a default path: with its closing "/".
LIB_String as_directory(const LIB_String& dir) {
    LIB_String d(dir, 0);
    // An empty text stays empty: a lone "/" would name the root directory.
    if (!d.IsEmpty() && d.Text()[d.Length() - 1] != '/' && d.Text()[d.Length() - 1] != '\\') {
        d.AppendChar('/');
    }
    return d;
}

// Gives the absolute path with links and ".." resolved, or an empty string on any failure,
// including a path that does not exist.
std::string real_path(const LIB_String& s) {
    std::string text(s.Text() == nullptr ? "" : s.Text(), s.Length());
    // The C calls below stop at the first NUL, so a text with one inside would be checked as a
    // shorter path than the one given.
    if (text.empty() || text.find('\0') != std::string::npos) return {};
    // Backslashes separate folders, unless a file of that very name exists.
    if (::access(text.c_str(), F_OK) != 0) {
        for (char& c : text) {
            if (c == '\\') c = '/';
        }
    }
    char* real = ::realpath(text.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string result(real);
    // With a null second argument realpath allocates the result itself, and the caller has to free
    // it.
    std::free(real);
    return result;
}

// True for a dictionary, array or stack with a body: what the walk below looks into.
bool is_container(const PS_Item* it) {
    if (it == nullptr) return false;
    switch (it->type) {
        case PS_TYPE_DICT: return it->value.dict != nullptr;
        case PS_TYPE_ARRAY: return it->value.view != nullptr && it->value.view->body != nullptr;
        case PS_TYPE_STACK: return it->value.stack != nullptr;
        default: return false;
    }
}

// Every dictionary and array reachable from the item, once each. Only containers are
// followed and remembered: the names, numbers and operators that fill the system
// dictionary are thousands of items that hold nothing.
void collect_containers(PS_Item* item, std::unordered_set<PS_Item*>& seen,
                        std::vector<PS_Item*>& out) {
    // A work list instead of recursion, so the nesting depth of the program's data does not use up
    // the call stack.
    std::vector<PS_Item*> todo;
    auto visit = [&](PS_Item* child) {
        if (is_container(child)) todo.push_back(child);
    };
    visit(item);
    while (!todo.empty()) {
        PS_Item* it = todo.back();
        todo.pop_back();
        // An item reached a second time is skipped; without this a dictionary that holds itself
        // would keep the loop going forever.
        if (!seen.insert(it).second) continue;
        if (it->type == PS_TYPE_DICT) {
            out.push_back(it);
            PS_Dict_Body* b = it->value.dict;
            // The whole capacity is scanned because count does not say which slots are filled;
            // visit passes over the null ones.
            for (int32_t i = 0; i < b->capacity; ++i) {
                visit(b->keys[i]);
                visit(b->values[i]);
            }
        } else if (it->type == PS_TYPE_ARRAY) {
            out.push_back(it);
            auto* b = static_cast<PS_Array_Body*>(it->value.view->body);
            // Covers the whole body, not just the part this view shows, since the body holds
            // references for all its elements.
            for (int32_t i = 0; i < b->count; ++i) visit(b->elements[i]);
        } else {
            // Stacks are followed but not added to the output, because empty_container handles
            // only dictionaries and arrays.
            PS_Stack_Body* b = it->value.stack;
            for (int32_t i = 0; i < b->count; ++i) visit(b->slots[i]);
        }
    }
}

// Empties a container body, releasing what it refers to (the body itself stays).
void empty_container(PS_Environment* env, PS_Item* it) {
    if (it->type == PS_TYPE_DICT) {
        PS_Dict_Body* b = it->value.dict;
        for (int32_t i = 0; i < b->capacity; ++i) {
            PS_Item* k = b->keys[i];
            PS_Item* v = b->values[i];
            // The slots are cleared before their items are released, so a release that leads back
            // to this dictionary finds nothing to release twice.
            b->keys[i] = nullptr;
            b->values[i] = nullptr;
            if (b->key_texts[i] != nullptr) {
                LIB_String_Delete(b->key_texts[i]);
                b->key_texts[i] = nullptr;
            }
            PS_Release_Item(env, &k);
            PS_Release_Item(env, &v);
        }
        b->count = 0;
        ++PS_Dict_Generation;
    } else {
        auto* b = static_cast<PS_Array_Body*>(it->value.view->body);
        for (int32_t i = 0; i < b->count; ++i) {
            PS_Item* e = b->elements[i];
            // Two array items may share one body; the second one then finds only nulls here.
            b->elements[i] = nullptr;
            PS_Release_Item(env, &e);
        }
    }
}

}  // namespace

// With File_Policy 0, or without a record, every path passes. Otherwise the file must exist and
// either be a font outline in the current directory or lie at any depth below one of the four
// folders of the record.
bool PS_File_Allowed(PS_Environment* env, const LIB_String& path) {
    if (env == nullptr || env->File_Policy == 0) {
        return true;
    }
    std::string file = real_path(path);
    // Also refuses a file that does not exist yet, since it has no resolved path.
    if (file.empty()) {
        return false;
    }
    // The font outline files that .findfont runs from the current directory.
    const std::string extension = PS_Font_Outline_Extension;
    char cwd[4096];
    if (file.size() > extension.size() &&
        file.compare(file.size() - extension.size(), extension.size(), extension) == 0 &&
        ::getcwd(cwd, sizeof cwd) != nullptr) {
        std::string here = real_path(LIB_String(cwd));
        if (!here.empty() && here.back() != '/') here += '/';
        // No further "/" after the prefix means the file lies directly in the directory. With here
        // as "/job/", a font file in "/job/" passes, while one in "/job/sub/" goes on to the
        // folder test.
        if (!here.empty() && file.compare(0, here.size(), here) == 0 &&
            file.find('/', here.size()) == std::string::npos) {
            return true;
        }
    }
    for (const LIB_String* folder :
         {&env->Program_Folder, &env->Setup_Folder, &env->Procset_Directory, &env->Read_Folder}) {
        std::string root = real_path(*folder);
        // An unset folder permits nothing, and the next line needs at least one character to look
        // at.
        if (root.empty()) continue;
        // The closing "/" keeps sibling folders apart: "/data" is a prefix of "/database/x", but
        // "/data/" is not.
        if (root.back() != '/') root += '/';
        if (file.compare(0, root.size(), root) == 0) {
            return true;
        }
    }
    return false;
}

void PS_Init(PS_Environment** variable, LIB_String setup_name, LIB_String setup_directory) {
    if (variable == nullptr) {
        return;
    }
    *variable = nullptr;
    void* memory = nullptr;
    if (PS_Alloc_Block(sizeof(PS_Environment), &memory) == nullptr) {
        std::cout << " PS_Init failed " << std::endl;
        return;
    }
    // The record is constructed inside a raw block, so PS_Free_Environment must call the
    // destructor itself and return the block with the same size.
    auto* env = new (memory) PS_Environment{};
    env->Progress_Callback = nullptr;
    env->Step_Callback = nullptr;
    const float metrics[6] = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) env->Char_Metrics[i] = metrics[i];
    env->Offset_Flag = 1;
    env->Test_Mode = 0;
    env->Condition_Flag = 1;
    set_identity(env->Default_Matrix);
    env->Zone = 0;
    env->Path_Budget = PS_Default_Path_Budget;
    env->PS_GState = retained(PS_Create_GState_Item(env));
    set_empty_bbox(env);

    env->Error_Dict = retained(PS_Create_Dict_Item(env, 50));
    env->System_Dict = retained(PS_Create_Dict_Item(env, 2048));
    env->User_Dict = retained(PS_Create_Dict_Item(env, 1536));
    env->Font_Dict = retained(PS_Create_Dict_Item(env, 100));
    env->Oper_Stack = retained(PS_Create_Stack_Item(env, 2000));
    env->Dict_Stack = retained(PS_Create_Stack_Item(env, 100));
    env->Exec_Stack = retained(PS_Create_Exec_Stack_Item(env, 250));
    env->Graphic_Stack = retained(PS_Create_Stack_Item(env, 20));
    // User_Dict is left out because it gets unlimited access below. Creation may have failed,
    // hence the null test.
    for (PS_Item* item : {env->Error_Dict, env->System_Dict, env->Font_Dict, env->Oper_Stack,
                          env->Dict_Stack, env->Exec_Stack, env->Graphic_Stack}) {
        if (item != nullptr) item->access = PS_ACCESS_READ_ONLY;
    }
    if (env->User_Dict != nullptr) env->User_Dict->access = PS_ACCESS_UNLIMITED;
    env->Type1_BuildChar_Oper_Stack = retained(PS_Create_Stack_Item(env, 24));
    if (env->Type1_BuildChar_Oper_Stack != nullptr) {
        env->Type1_BuildChar_Oper_Stack->access = PS_ACCESS_READ_ONLY;
    }

    // The order matters: start-up names go into the current dictionary, so the system dictionary
    // is pushed before them and the user dictionary only after the last one.
    PS_Push_Dict_Stack(env, env->System_Dict);
    PS_Define_Operators(env, env->System_Dict);
    // Makes the system dictionary an entry of itself, one of the cycles that teardown has to
    // break.
    define_startup(env, "systemdict", env->System_Dict);
    define_startup(env, "userdict", env->User_Dict);
    define_startup(env, "version", PS_Create_String_Item(env, LIB_String("47.0")));
    define_startup(env, "initialized", PS_Create_Integer_Item(env, 502677444));
    define_startup(env, "appletalktype", PS_Create_String_Item(env, LIB_String("LaserWriter")));
    define_startup(env, "mark", PS_Create_Mark_Item(env));
    define_startup(env, "[", PS_Create_Mark_Item(env));
    define_startup(env, "null", PS_Create_Null_Item(env));
    define_startup(env, "false", PS_Create_Boolean_Item(env, 0));
    define_startup(env, "true", PS_Create_Boolean_Item(env, 1));
    PS_Push_Dict_Stack(env, env->User_Dict);
    PS_Item* error = PS_Add_C_Function(env, LIB_String("setoffset"), PS_Function_setoffset);
    PS_Release_Item(env, &error);

    env->Procset_Loaded_Dict = retained(PS_Create_Dict_Item(env, 100));
    env->Procset_Dict = PS_Create_Dict_Item(env, 100);
    if (env->Procset_Dict != nullptr) env->Procset_Dict->access = PS_ACCESS_READ_ONLY;
    env->DSC_Enabled = 1;
    PS_Retain_Item(env->Procset_Dict);
    // Discards an overflow left by the start-up pushes; otherwise PS_Execute would raise it after
    // the first step of the setup file.
    PS_Take_Pending_Overflow(env);
    *variable = env;

    // The caller already has the record at this point, so a setup file that cannot be found still
    // leaves it with an initialized environment.
    env->Setup_Folder = as_directory(setup_directory);
    LIB_String resolved;
    if (PS_Resolve_File_Path(resolved, setup_name, env->Setup_Folder)) {
        PS_Load_File(env, resolved);
    }
}

void PS_Reset_Environment(PS_Environment** variable) {
    if (variable == nullptr || *variable == nullptr) {
        return;
    }
    PS_Environment* env = *variable;
    // Only the stacks are emptied. The system, user, font and error dictionaries keep their
    // entries, so definitions made by an earlier job stay visible after a reset.
    PS_Stack_Clear(env, env->Oper_Stack);
    PS_Stack_Clear(env, env->Exec_Stack);
    PS_Stack_Clear(env, env->Dict_Stack);
    PS_Stack_Clear(env, env->Graphic_Stack);
    PS_Stack_Clear(env, env->Type1_BuildChar_Oper_Stack);
    set_identity(env->Default_Matrix);
    // Leftovers here would change the next run: with Job_Interrupted set PS_Execute returns at
    // once, and with Proc_Depth above 0 tokens are collected on the operand stack instead of being
    // run.
    env->Stopped_Active = 0;
    env->Stop_Pending = 0;
    env->Exit_Pending = 0;
    env->Proc_Depth = 0;
    env->Job_Interrupted = 0;
    PS_Release_Item(env, &env->Procset_Loaded_Dict);
    env->Procset_Loaded_Dict = retained(PS_Create_Dict_Item(env, 100));
    // initgraphics: the document box gets its empty value, the graphics state its defaults.
    PS_Function_initgraphics(env);
    // Restores the order PS_Init left, user dictionary above system dictionary, after the
    // dictionary stack was cleared.
    PS_Push_Dict_Stack(env, env->System_Dict);
    PS_Push_Dict_Stack(env, env->User_Dict);
    PS_Take_Pending_Overflow(env);
}

void PS_Free_Environment(PS_Environment** variable) {
    if (variable == nullptr || *variable == nullptr) {
        return;
    }
    PS_Environment* env = *variable;
    PS_Item** fields[] = {&env->Error_Dict,   &env->System_Dict,
                          &env->User_Dict,    &env->Font_Dict,
                          &env->Procset_Dict, &env->Procset_Loaded_Dict,
                          &env->Oper_Stack,   &env->Type1_BuildChar_Oper_Stack,
                          &env->Dict_Stack,   &env->Exec_Stack,
                          &env->Graphic_Stack, &env->PS_GState,
                          &env->Black_Generation, &env->Undercolor_Removal};
    // Dictionaries refer to themselves (systemdict holds systemdict) and to each other:
    // every container reachable from the record is emptied first, each kept alive by one
    // reference of ours while that happens.
    std::unordered_set<PS_Item*> seen;
    std::vector<PS_Item*> containers;
    // The set is shared by all fields, so a container reachable from several of them is listed
    // once.
    for (PS_Item** field : fields) collect_containers(*field, seen, containers);
    // All are retained before the first is emptied: emptying one can drop the last other reference
    // to a container further down the list, whose pointer would then dangle.
    for (PS_Item* c : containers) PS_Retain_Item(c);
    for (PS_Item* c : containers) empty_container(env, c);
    for (PS_Item* field : {env->Oper_Stack, env->Type1_BuildChar_Oper_Stack, env->Dict_Stack,
                           env->Exec_Stack, env->Graphic_Stack}) {
        PS_Stack_Clear(env, field);
    }
    // Gives back the extra reference. Containers still held by a record field last until the next
    // loop.
    for (PS_Item* c : containers) PS_Release_Item(env, &c);
    for (PS_Item** field : fields) PS_Release_Item(env, field);
    // What is left are structures that refer to themselves and that the program dropped.
    PS_Free_Live_Bodies(env);
    env->~PS_Environment();
    void* memory = env;
    PS_Free_Block(sizeof(PS_Environment), &memory);
    *variable = nullptr;
}

void PS_Load_File(PS_Environment* env, LIB_String path) {
    if (env == nullptr) {
        return;
    }
    PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
    PS_Item* name = PS_Create_String_Item(env, path);
    PS_Item* file = nullptr;
    PS_Item* error = PS_Create_File_Item(env, name, mode, &file);
    PS_Free_Item(env, &mode);
    PS_Free_Item(env, &name);
    if (error != nullptr) {
        std::cout << ">>> PS (PS_Load_File) File not found : ";
        LIB_String_Write(std::cout, path) << std::endl;
        PS_Release_Item(env, &error);
        return;
    }
    // After a refused push no stack holds the file, so it is freed here, and the pending overflow
    // is taken so that a later step does not raise it.
    if (!PS_Push_Exec_Stack(env, file)) {
        PS_Take_Pending_Overflow(env);
        PS_Free_Item(env, &file);
        return;
    }
    // Returns when the execution stack is shorter than at the call. With 3 items below the file,
    // the run starts at 4 and ends at 3, so the caller's items stay put.
    PS_Execute(env);
}

// Returns the error item when the file cannot be opened, for the caller to handle, and null
// otherwise. Errors inside the procset are dealt with by PS_Execute and do not come back here.
PS_Item* PS_Run_Procset_File(PS_Environment* env, LIB_String name) {
    if (env == nullptr) {
        return nullptr;
    }
    LIB_String resolved(name, 0);
    PS_Resolve_File_Path(resolved, name, as_directory(env->Procset_Directory));
    PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
    PS_Item* path = PS_Create_String_Item(env, resolved);
    PS_Item* file = nullptr;
    PS_Item* error = PS_Create_File_Item(env, path, mode, &file);
    PS_Free_Item(env, &mode);
    PS_Free_Item(env, &path);
    if (error == nullptr) {
        // Off only while the procset runs; a file that fails to open leaves the flag untouched.
        env->DSC_Enabled = 0;
        if (PS_Push_Exec_Stack(env, file)) {
            PS_Execute(env);
        } else {
            PS_Take_Pending_Overflow(env);
            PS_Free_Item(env, &file);
        }
        env->DSC_Enabled = 1;
    }
    return error;
}

// On a missing or wrong operand the error is dropped, the operand stays on the stack and the flag
// keeps its value.
PS_Item* PS_Function_setoffset(PS_Environment* env) {
    PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_BOOLEAN);
    if (error != nullptr) {
        PS_Release_Item(env, &error);
        return nullptr;
    }
    PS_Item* flag = PS_Pop_Oper_Stack(env);
    env->Offset_Flag = flag->value.boolean;
    // The pop handed over the stack's reference, so the value has to be read before this release.
    PS_Release_Item(env, &flag);
    return nullptr;
}

// While the mode is on, PS_Execute_Or_Push prints each item it gets, and procedure elements take
// the ordinary way through the execution stack so that they show up in the trace.
int PS_Toggle_Test_Mode(PS_Environment* env) {
    if (env == nullptr) {
        return 0;
    }
    env->Test_Mode = env->Test_Mode ? 0 : 1;
    std::cout << (env->Test_Mode ? ">>> Testmode on " : ">>> Testmode off ") << std::endl;
    return 0;
}

// The pointer is borrowed: the item in the record still owns the state, and no reference is added.
PS_GState* PS_Get_GState(PS_Environment* env) {
    if (env == nullptr || env->PS_GState == nullptr) {
        return nullptr;
    }
    return env->PS_GState->value.gstate;
}
