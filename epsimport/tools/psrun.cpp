// psrun: runs PostScript files with the EPS import's interpreter, each in a fresh
// environment made by the interpreter's start-up (with the start-up file of the data
// folder beside the program), and writes the diagnostic stream to standard output.
//
//   psrun [--files DIR] [--read DIR] [--steps N] [--seconds S]
//         [--direct VARIANT | --render-font] [--trace] file...
//
// Each file runs as an EPS import runs it: it may read only files in its own folder (and
// the start-up files of the data folder), and it is stopped after 100000000 steps or 20 s
// (--steps and --seconds set other budgets, 0 lifts one); its paths are held to the
// interpreter's path budget. --read DIR lets it read the files below DIR too.
// deletefile and renamefile act only inside DIR (given with --files); without it they are
// refused with invalidfileaccess.
//
// --direct VARIANT binds fill, eofill and stroke to one of the direct converter's paint
// procedures (PS_To_QK, PS_To_QK_Stroke, PS_To_QK_Union, PS_To_QK_By_Colour, ...) and,
// after the file, dumps the collecting group and the colour groups.
// --render-font binds fill to PS_To_QK, runs the file (a Type 1 font program), renders
// every glyph of the font it defined into contour groups and dumps them in code order.
// --trace writes the interpreter's trace lines too (each save and restore, each refused
// allocation with the memory in use); without it only the capped error lines appear.
//
// The exit status is 0 when every file was found and run, 1 when one was missing, 2 for
// a wrong call.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "eps_import.h"
#include "ps_environment.h"
#include "ps_error.h"
#include "ps_font_render.h"
#include "ps_stack_dict.h"
#include "ps_to_qk.h"
#include "tgf_dump.h"
#include "tgf_records.h"

namespace {

std::string data_folder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "share/tarsel/";
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1) + "../share/tarsel/";
}

struct Variant {
    const char* name;
    PS_C_Function function;
};

constexpr Variant kVariants[] = {
    {"PS_To_QK", PS_To_QK},
    {"PS_To_QK_Stroke", PS_To_QK_Stroke},
    {"PS_To_QK_Union", PS_To_QK_Union},
    {"PS_To_QK_Stroke_Union", PS_To_QK_Stroke_Union},
    {"PS_To_QK_Union_Silent", PS_To_QK_Union_Silent},
    {"PS_To_QK_By_Colour", PS_To_QK_By_Colour},
    {"PS_To_QK_Stroke_By_Colour", PS_To_QK_Stroke_By_Colour},
    {"PS_To_QK_Union_By_Colour", PS_To_QK_Union_By_Colour},
    {"PS_To_QK_Stroke_Union_By_Colour", PS_To_QK_Stroke_Union_By_Colour},
};

PS_C_Function find_variant(const std::string& name) {
    for (const Variant& v : kVariants) {
        if (name == v.name) return v.function;
    }
    return nullptr;
}

void bind_painting(PS_Environment* env, PS_C_Function function, bool fill_only) {
    PS_Push_Dict_Stack(env, env->System_Dict);
    for (const char* name : {"fill", "eofill", "stroke"}) {
        if (fill_only && std::string(name) != "fill") continue;
        PS_Item* error = PS_Define_C_Function(env, LIB_String(name), function);
        PS_Release_Item(env, &error);
    }
    PS_Item* dict = PS_Pop_Dict_Stack(env);
    PS_Release_Item(env, &dict);
}

void dump_direct(PS_Environment* env) {
    if (env->Contour_Group != nullptr) TGF_Signet_Dump(env->Contour_Group, true);
    for (TGF_Colour_Group_Node* n = env->Colour_Groups; n != nullptr; n = n->next) {
        TGF_Signet_Dump(n->group, true);
    }
    std::cout.flush();
}

void render_font(PS_Environment* env, const char* path) {
    PS_Item* operand = PS_Create_String_Item(env, LIB_String(path));
    if (!PS_Push_Oper_Stack(env, operand)) PS_Free_Item(env, &operand);
    PS_Item* error = PS_Render_Font_Groups(env);
    if (error != nullptr) {
        std::cout << "psrun: the font could not be rendered" << std::endl;
        PS_Release_Item(env, &error);
    }
    TGF_Font_Table* table = PS_Render_Font_Take_Table();
    if (table != nullptr) {
        for (TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next) {
            TGF_Signet_Dump(n->group, true);
        }
        TGF_Font_Table_Free(&table);
    }
    std::cout.flush();
}

bool readable_file(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of a file, as a real path with its closing '/' (empty when it cannot be made).
std::string real_folder_of(const char* path) {
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr) return std::string();
    std::string file(resolved);
    return file.substr(0, file.rfind('/') + 1);
}

// A count option's value: false when it is no number of 0 or more.
bool count_value(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == 0 && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    std::string write_folder, read_folder;
    PS_C_Function direct = nullptr;
    bool render = false;
    double steps = static_cast<double>(EPS_Default_Step_Budget);
    double seconds = EPS_Default_Time_Budget_Ms / 1000.0;
    while (first < argc) {
        const std::string option = argv[first];
        if (option == "--files" && first + 1 < argc) {
            write_folder = argv[first + 1];
            first += 2;
        } else if (option == "--read" && first + 1 < argc) {
            read_folder = argv[first + 1];
            first += 2;
        } else if ((option == "--steps" || option == "--seconds") && first + 1 < argc) {
            if (!count_value(argv[first + 1], option == "--steps" ? steps : seconds)) {
                std::cerr << "psrun: " << option << " takes a number of 0 or more" << std::endl;
                return 2;
            }
            first += 2;
        } else if (option == "--direct" && first + 1 < argc) {
            direct = find_variant(argv[first + 1]);
            if (direct == nullptr) {
                std::cerr << "psrun: no paint procedure " << argv[first + 1] << std::endl;
                return 2;
            }
            first += 2;
        } else if (option == "--render-font") {
            render = true;
            ++first;
        } else if (option == "--trace") {
            VM_State.VM_Trace = 1;
            ++first;
        } else {
            break;
        }
    }
    if (argc <= first || (render && direct != nullptr)) {
        std::cerr << "usage: psrun [--files DIR] [--read DIR] [--steps N] [--seconds S] "
                     "[--direct VARIANT | --render-font] [--trace] file..."
                  << std::endl;
        return 2;
    }
    std::string folder = data_folder();
    int status = 0;
    for (int i = first; i < argc; ++i) {
        if (!readable_file(argv[i])) {
            std::cerr << "psrun: cannot read " << argv[i] << std::endl;
            status = 1;
            continue;
        }
        PS_Environment* env = nullptr;
        PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(folder.c_str()));
        if (env == nullptr) {
            std::cerr << "psrun: no interpreter for " << argv[i] << std::endl;
            return 1;
        }
        env->Write_Folder = LIB_String(write_folder.c_str());
        // The confinement and budgets of an import.
        env->File_Policy = 1;
        env->Program_Folder = LIB_String(real_folder_of(argv[i]).c_str());
        env->Read_Folder = LIB_String(read_folder.c_str());
        env->Step_Budget = static_cast<int64_t>(steps);
        env->Time_Budget_Ms = static_cast<int64_t>(seconds * 1000.0);
        if (direct != nullptr) bind_painting(env, direct, false);
        if (render) bind_painting(env, PS_To_QK, true);
        PS_Load_File(env, LIB_String(argv[i]));
        std::cout.flush();
        if (direct != nullptr) dump_direct(env);
        if (render) render_font(env, argv[i]);
        TGF_Signet_Release(&env->Contour_Group);
        env->Contour_Group = nullptr;
        TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
        PS_Reset_Environment(&env);
        PS_Free_Environment(&env);
    }
    return status;
}
