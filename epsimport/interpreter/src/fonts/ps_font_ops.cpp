// Font dictionaries and the font operators: definefont, .findfont with its font outline
// files and the Helvetica fallback, scalefont, makefont, setfont, currentfont and
// FontDirectory.
#include <unistd.h>

#include <string>

#include "../operators/ps_op_util.h"
#include "PS_Defin.h"
#include "mth_matrix.h"
#include "ps_copy.h"
#include "ps_environment.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "ps_file_services.h"
#include "ps_font.h"
#include "ps_gstate.h"
#include "ps_matrix.h"
#include "ps_path.h"
#include "ps_stack_dict.h"

namespace {

using ps_ops::push_back;
using ps_ops::release;

// A font key may be a string or a name, so this mask is what definefont and findfont test their
// key operand against.
constexpr int32_t kKey = PS_TYPE_STRING | PS_TYPE_NAME;

LIB_String text_of(const PS_Item* item) {
    LIB_String text;
    // Null and items of other types give an empty text, which PS_Font_Outline_Path refuses, so the
    // callers need no type test of their own.
    if (item != nullptr && (item->type & PS_KEY_TYPES) != 0) PS_Create_StringVal(item, text);
    return text;
}

// The error name a matrix operand fails with (null: an array of six numbers). Nothing in
// the array is changed.
const char* matrix_fault(const PS_Item* item) {
    // The order of the tests decides which error is reported: an array of five strings gives
    // rangecheck, because the length is looked at before the elements.
    if (item == nullptr || item->type != PS_TYPE_ARRAY) return "typecheck";
    if (ps_ops::view_length(item) != 6) return "rangecheck";
    for (int i = 0; i < 6; ++i) {
        PS_Item** slot = ps_ops::array_slot(item, i);
        if (slot == nullptr || *slot == nullptr ||
            ((*slot)->type != PS_TYPE_INTEGER && (*slot)->type != PS_TYPE_REAL)) {
            return "typecheck";
        }
    }
    return nullptr;
}

// A matrix array that passed matrix_fault as the interpreter's 3x3 matrix.
void matrix_of(const PS_Item* item, float* m) {
    // The slots are read without checks, so matrix_fault must have accepted the item first. The
    // six numbers go column by column into the two upper rows: [1 2 3 4 5 6] becomes 1 3 5 / 2 4 6
    // / 0 0 1, with the translation in the last column.
    float v[6];
    for (int i = 0; i < 6; ++i) v[i] = PS_Get_Number_Value(*ps_ops::array_slot(item, i));
    const float rows[9] = {v[0], v[2], v[4], v[1], v[3], v[5], 0, 0, 1};
    for (int i = 0; i < 9; ++i) m[i] = rows[i];
}

// A new six-element matrix array holding m.
PS_Item* new_matrix_item(PS_Environment* env, const float* m) {
    // The identity array only supplies six slots, which m then overwrites. Null comes back when it
    // cannot be created.
    PS_Item* array = PS_Create_Identity_Matrix_Item(env);
    if (array != nullptr) PS_MTH_Matrix_To_Matrix_Item(env, m, &array);
    return array;
}

// Runs a program text in a nested execution.
void run_text(PS_Environment* env, const char* text) {
    PS_Item* program = PS_Create_String_Item(env, LIB_String(text));
    if (program == nullptr) return;
    // The executable mark makes the nested execution run the string as program text instead of
    // treating it as a literal.
    program->executable = 1;
    // Holding a reference keeps the string alive while its own text is being run.
    PS_Retain_Item(program);
    PS_Run_Nested(env, program);
    PS_Release_Item(env, &program);
}

// Runs a font outline file through the run operator in a nested execution.
void run_font_file(PS_Environment* env, const LIB_String& path) {
    PS_Item* name = PS_Create_String_Item(env, path);
    PS_Item* run = PS_Create_Operator_Item(env, PS_OP_RUN);
    // Neither item has been retained yet, so both are freed here and not released.
    if (name == nullptr || run == nullptr) {
        PS_Free_Item(env, &name);
        PS_Free_Item(env, &run);
        return;
    }
    PS_Retain_Item(name);
    PS_Retain_Item(run);
    // The path is the operand that run takes from the stack, so run is started only if the push
    // worked.
    if (PS_Push_Oper_Stack(env, name)) PS_Run_Nested(env, run);
    release(env, name, run);
}

// The font scalefont and makefont derive: a copy of the font with the given matrix as a
// new FontMatrix array. Null (and the error) when the copy or the store fails.
PS_Item* derived_font(PS_Environment* env, PS_Item* font, const float* m, PS_Item** error) {
    *error = nullptr;
    // Working on a copy leaves the source font's own FontMatrix as it was, so one font can be
    // scaled many times.
    PS_Item* copy = PS_Copy_Item_incl_Value(env, font);
    if (copy == nullptr) {
        *error = PS_Raise_Error(env, "invalidfont");
        return nullptr;
    }
    PS_Retain_Item(copy);
    PS_Item* matrix = new_matrix_item(env, m);
    if (matrix == nullptr) {
        *error = PS_Raise_Error(env, "VMerror");
    } else {
        PS_Retain_Item(matrix);
        *error = PS_Dict_Put_Text(env, copy, LIB_String("FontMatrix"), matrix);
        PS_Release_Item(env, &matrix);
    }
    // Callers test the error before they use the copy. On success they own the one reference taken
    // above.
    if (*error != nullptr) PS_Release_Item(env, &copy);
    return copy;
}

}  // namespace

// Builds the path of an outline file in the current directory: Foo with /work as the directory
// gives /work/Foo plus the extension. On false, path is left untouched.
bool PS_Font_Outline_Path(const LIB_String& name, LIB_String& path) {
    if (name.IsEmpty()) return false;
    // The text is taken with its length, so an embedded NUL survives to the test below. It would
    // otherwise cut the path short at the system call.
    const std::string text(name.Text(), name.Length());
    if (text.find('/') != std::string::npos || text.find('\0') != std::string::npos ||
        text == "." || text == "..") {
        return false;
    }
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return false;
    std::string full(buffer);
    // The root directory already ends in a slash and must not get a second one.
    if (full.empty() || full.back() != '/') full += '/';
    full += text;
    full += PS_Font_Outline_Extension;
    if (full.size() > LIB_String_Max_Length) return false;
    path = LIB_String(full.data(), static_cast<uint32_t>(full.size()), 0);
    return true;
}

// Returns null for a usable font and the raised error otherwise. Each test runs only if the
// earlier ones passed, and the values fetched so far are released together at the end whichever
// one failed.
PS_Item* PS_Check_Font(PS_Environment* env, PS_Item* font) {
    if (font == nullptr || font->type != PS_TYPE_DICT) return PS_Raise_Error(env, "invalidfont");
    PS_Item* type = PS_Dict_Get(font, "FontType");
    PS_Item* matrix = nullptr;
    PS_Item* encoding = nullptr;
    PS_Item* box = nullptr;
    PS_Item* build = nullptr;
    bool ok = type != nullptr && type->type == PS_TYPE_INTEGER && type->value.integer >= 1 &&
              type->value.integer <= 3;
    if (ok) {
        matrix = PS_Dict_Get(font, "FontMatrix");
        ok = matrix_fault(matrix) == nullptr;
    }
    if (ok) {
        encoding = PS_Dict_Get(font, "Encoding");
        ok = encoding != nullptr && encoding->type == PS_TYPE_ARRAY &&
             ps_ops::view_length(encoding) == 256;
    }
    if (ok) {
        box = PS_Dict_Get(font, "FontBBox");
        ok = box != nullptr;
    }
    // Type 3 glyphs are drawn by the font's own BuildChar procedure, so only that type has to
    // bring one.
    if (ok && type->value.integer == 3) {
        build = PS_Dict_Get(font, "BuildChar");
        ok = build != nullptr;
    }
    // The error is raised before the release because PS_Raise_Font_Error still reads the type
    // item.
    PS_Item* error = ok ? nullptr : PS_Raise_Font_Error(env, type);
    release(env, type, matrix, encoding);
    release(env, box, build);
    return error;
}

// The type may be null or no integer, in which case the plain invalidfont stands. The note for
// type 42 changes only the report text, and the returned handler is the same.
PS_Item* PS_Raise_Font_Error(PS_Environment* env, const PS_Item* type) {
    PS_Item* handler = PS_Raise_Error(env, "invalidfont");
    // The interpreter draws Type 1 and Type 3 glyphs; a host's report says which font it
    // could not draw.
    if (env != nullptr && type != nullptr && type->type == PS_TYPE_INTEGER &&
        type->value.integer == 42) {
        env->Raised_Error += " (a Type 42 font: TrueType glyphs are not drawn)";
    }
    return handler;
}

// Only the operand types are tested here; the font's entries are checked when findfont or
// scalefont uses it.
PS_Item* PS_Function_definefont(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_DICT, kKey)) return error;
    PS_Item* font = PS_Pop_Oper_Stack(env);
    PS_Item* key = PS_Pop_Oper_Stack(env);
    PS_Item* error = PS_Dict_Put(env, env->Font_Dict, key, font);
    if (error != nullptr) {
        // Key first, then font, restores the stack as it was before the operator.
        push_back(env, key, font);
        return error;
    }
    env->Font_Name = text_of(key);
    PS_Push_Oper_Stack(env, font);
    release(env, font, key);
    return nullptr;
}

// An entry in Font_Dict can be a finished font, used directly, or a string or name, which is an
// alias for an outline file. With no entry, the key itself names the file. If the file route
// fails, a copy of Helvetica is stored under the requested key.
PS_Item* PS_Function_findfont(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, kKey)) return error;
    PS_Item* key = PS_Pop_Oper_Stack(env);
    PS_Item* entry = nullptr;
    PS_Item* lookup = PS_Dict_Get_Item(env, env->Font_Dict, key, &entry);
    // A failed lookup is no error yet, since the font may still come from a file.
    PS_Release_Item(env, &lookup);

    LIB_String file_name;
    PS_Item* result = nullptr;
    PS_Item* error = nullptr;
    if (entry == nullptr) {
        file_name = text_of(key);
    } else if (entry->type == PS_TYPE_STRING || entry->type == PS_TYPE_NAME) {
        file_name = text_of(entry);  // an alias: the name of the file to run
        PS_Release_Item(env, &entry);
    } else {
        result = entry;
    }
    if (result == nullptr) {
        LIB_String path, completed;
        if (PS_Font_Outline_Path(file_name, path) &&
            PS_File_Exists(completed, path, LIB_String()) != 0) {
            // The alias is taken out before the file runs, so the lookup afterwards can find only
            // what the file defined under this key. Left in place, the alias itself would come
            // back as the result. It is restored below if the file defined nothing.
            PS_Item* old = PS_Dict_Remove(env, env->Font_Dict, key);
            run_font_file(env, completed);
            error = PS_Dict_Get_Item(env, env->Font_Dict, key, &result);
            if (result == nullptr && old != nullptr) {
                PS_Item* put = PS_Dict_Put(env, env->Font_Dict, key, old);
                PS_Release_Item(env, &put);
            }
            PS_Release_Item(env, &old);
        } else {
            // A missing file, and a name that can name no file in the current directory.
            error = PS_Raise_Error(env, "ioerror");
        }
    }
    // A request for the Helvetica file itself skips the fallback, which would only repeat it. A
    // finished font from Font_Dict has set no error, so if it is malformed it ends in invalidfont
    // below and is not replaced.
    if (error != nullptr && LIB_String::Compare(file_name, "Helvetica") != 0) {
        PS_Release_Item(env, &error);
        PS_Release_Item(env, &result);
        const int32_t before = PS_Stack_Count(env->Oper_Stack);
        run_text(env, "/Helvetica findfont");
        // Only what the fallback left is taken, never an operand of the program.
        PS_Item* found = PS_Stack_Count(env->Oper_Stack) > before ? PS_Pop_Oper_Stack(env) : nullptr;
        // A failed nested findfont puts its key back, so found can be the name Helvetica instead
        // of a font. This check rejects that as well as null.
        PS_Item* check = PS_Check_Font(env, found);
        if (check != nullptr) {
            PS_Release_Item(env, &check);
            error = PS_Raise_Error(env, "undefined");
        } else {
            // The copy gives the requested key a font separate from the Helvetica entry. Once
            // stored, the next findfont of this key finds a dictionary and needs neither file nor
            // fallback.
            result = PS_Copy_Item_incl_Value(env, found);
            if (result == nullptr) {
                error = PS_Raise_Error(env, "VMerror");
            } else {
                PS_Retain_Item(result);
                error = PS_Dict_Put(env, env->Font_Dict, key, result);
            }
        }
        PS_Release_Item(env, &found);
    }
    // Fonts from the dictionary, from a file and from the fallback all pass this check before they
    // reach the stack.
    if (error == nullptr && result != nullptr) error = PS_Check_Font(env, result);
    if (error == nullptr && result == nullptr) error = PS_Raise_Error(env, "invalidfont");
    if (error != nullptr) {
        PS_Release_Item(env, &result);
        push_back(env, key);
        return error;
    }
    PS_Push_Oper_Stack(env, result);
    release(env, result, key);
    return nullptr;
}

PS_Item* PS_Function_scalefont(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_TYPE_DICT)) return error;
    PS_Item* scale = PS_Pop_Oper_Stack(env);
    PS_Item* font = PS_Pop_Oper_Stack(env);
    // This check also vouches for the FontMatrix, so matrix_of can read it below without testing
    // it again.
    PS_Item* error = PS_Check_Font(env, font);
    PS_Item* copy = nullptr;
    if (error == nullptr) {
        PS_Item* old = PS_Dict_Get(font, "FontMatrix");
        float f[9], s[9], m[9];
        matrix_of(old, f);
        PS_Release_Item(env, &old);
        const float k = PS_Get_Number_Value(scale);
        // A uniform scale is multiplied with the font's matrix: 12 scalefont on [0.001 0 0 0.001 0
        // 0] gives [0.012 0 0 0.012 0 0].
        MTH_Mat3_Scaling2(s, k, k);
        MTH_Mat3_Mul(s, f, m);
        copy = derived_font(env, font, m, &error);
    }
    if (error != nullptr) {
        push_back(env, font, scale);
        return error;
    }
    PS_Push_Oper_Stack(env, copy);
    release(env, copy, font, scale);
    return nullptr;
}

PS_Item* PS_Function_makefont(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_ARRAY, PS_TYPE_DICT)) return error;
    PS_Item* matrix = PS_Pop_Oper_Stack(env);
    PS_Item* font = PS_Pop_Oper_Stack(env);
    PS_Item* old = PS_Dict_Get(font, "FontMatrix");
    PS_Item* error = nullptr;
    // The operand is tested before the font's own matrix, so its fault is reported when both are
    // bad. A font without a FontMatrix fails with typecheck.
    if (const char* fault = matrix_fault(matrix)) {
        error = PS_Raise_Error(env, fault);
    } else if (const char* font_fault = matrix_fault(old)) {
        error = PS_Raise_Error(env, font_fault);
    }
    PS_Item* copy = nullptr;
    if (error == nullptr) {
        // The product goes into a new array: the operand stays as the program wrote it, so
        // a procedure with a literal matrix gives the same font on every call.
        float given[9], f[9], m[9];
        matrix_of(matrix, given);
        matrix_of(old, f);
        MTH_Mat3_Mul(given, f, m);
        copy = derived_font(env, font, m, &error);
    }
    // The fetched FontMatrix is released on the error path and the normal path alike.
    PS_Release_Item(env, &old);
    if (error != nullptr) {
        push_back(env, font, matrix);
        return error;
    }
    PS_Push_Oper_Stack(env, copy);
    release(env, copy, font, matrix);
    return nullptr;
}

PS_Item* PS_Function_setfont(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_DICT)) return error;
    PS_Item* font = PS_Pop_Oper_Stack(env);
    PS_GState* g = PS_Get_GState(env);
    // Without a graphics state there is nowhere to keep the font, so it is dropped and no error is
    // raised.
    if (g == nullptr) {
        PS_Release_Item(env, &font);
        return nullptr;
    }
    // The popped reference moves into the graphics state without another retain. Setting the
    // current font again is fine, because the popped item holds its own reference while the old
    // one is released.
    PS_Release_Item(env, &g->Font);
    g->Font = font;
    return nullptr;
}

PS_Item* PS_Function_currentfont(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g != nullptr && g->Font != nullptr) {
        PS_Push_Oper_Stack(env, g->Font);
        return nullptr;
    }
    // With no font set the program gets a null object, which setfont would refuse because it takes
    // only a dictionary.
    return ps_ops::push_result(env, PS_Create_Null_Item(env));
}

PS_Item* PS_Function_FontDirectory(PS_Environment* env) {
    // This is the dictionary that definefont and findfont store into. If there is none, nothing is
    // pushed and no error is raised.
    if (env->Font_Dict != nullptr) PS_Push_Oper_Stack(env, env->Font_Dict);
    return nullptr;
}
