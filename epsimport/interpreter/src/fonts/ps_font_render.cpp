/*
 * Turns the current font into a table of named contour groups by running its glyph procedures one
 * after another. PS_Render_Font_Groups checks its operand and calls PS_Type1_Read_Font, which
 * steps through the codes, runs each glyph under an identity matrix, picks up what it left in
 * env->Contour_Group and links that into the table. The finished table is parked in the global
 * PS_Font_Render until PS_Render_Font_Take_Table hands it over. PS_Function_library works apart
 * from this: it shifts and then lets go of the contour group the environment holds at that moment.
 */
#include "ps_font_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "../operators/ps_op_util.h"
#include "ps_environment.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "ps_font.h"
#include "ps_gstate.h"
#include "ps_path.h"
#include "ps_stack_dict.h"
#include "tgf_bounds.h"
#include "tgf_group_ops.h"
#include "tgf_records.h"
#include "tgf_to_points.h"
#include "tgf_tree_edits.h"

// Owns the last finished table: PS_Render_Font_Done frees the one it replaces, and taking the
// table out leaves null here.
PS_Font_Render_State PS_Font_Render;

// The direct converter's glyph entry, from the contour kit.
PS_Item* PS_To_QK_Glyph(PS_Environment* env);

namespace {

// Pairs a glyph name with the number its contour group is named after; for the entries past
// ydieresis that number lies above 255.
struct Extra_Name {
    const char* name;
    int32_t code;
};

// The accented letters by their Latin-1 codes, then the glyphs beyond Latin-1.
constexpr Extra_Name kExtra[PS_Extra_Glyph_Count] = {
    {"copyright", 169},
    {"Agrave", 192}, {"Aacute", 193}, {"Acircumflex", 194}, {"Atilde", 195},
    {"Adieresis", 196}, {"Aring", 197}, {"Ccedilla", 199}, {"Egrave", 200},
    {"Eacute", 201}, {"Ecircumflex", 202}, {"Edieresis", 203}, {"Igrave", 204},
    {"Iacute", 205}, {"Icircumflex", 206}, {"Idieresis", 207}, {"Ntilde", 209},
    {"Ograve", 210}, {"Oacute", 211}, {"Ocircumflex", 212}, {"Otilde", 213},
    {"Odieresis", 214}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucircumflex", 219},
    {"Udieresis", 220}, {"Ydieresis", 221},
    {"agrave", 224}, {"aacute", 225}, {"acircumflex", 226}, {"atilde", 227},
    {"adieresis", 228}, {"aring", 229}, {"ccedilla", 231}, {"egrave", 232},
    {"eacute", 233}, {"ecircumflex", 234}, {"edieresis", 235}, {"igrave", 236},
    {"iacute", 237}, {"icircumflex", 238}, {"idieresis", 239}, {"ntilde", 241},
    {"ograve", 242}, {"oacute", 243}, {"ocircumflex", 244}, {"otilde", 245},
    {"odieresis", 246}, {"ugrave", 249}, {"uacute", 250}, {"ucircumflex", 251},
    {"udieresis", 252}, {"ydieresis", 253},
    {"scaron", 256}, {"Scaron", 257}, {"zcaron", 258}, {"Zcaron", 259},
    {"trademark", 260}, {"registered", 261}, {"logicalnot", 262}, {"minus", 263},
};

// The last code that enumeration reaches through the extra table (entries 0 to 52).
constexpr int32_t kLastExtraCode = 308;

// Compares the lengths first, so memcmp never runs past the shorter text, and two empty texts are
// equal without their pointers being read.
bool same_text(const LIB_String& a, const LIB_String& b) {
    if (a.Length() != b.Length()) return false;
    return a.Length() == 0 || std::memcmp(a.Text(), b.Text(), a.Length()) == 0;
}

// Gives an empty text for null and for an item whose type cannot serve as a dictionary key, so
// callers need only test the length.
LIB_String text_of(const PS_Item* item) {
    LIB_String text;
    if (item != nullptr && (item->type & PS_KEY_TYPES) != 0) PS_Create_StringVal(item, text);
    return text;
}

// A real is cut toward zero, so a FontType of 3.0 counts as 3; null, other types, infinities and
// NaN give 0.
int32_t integer_of(const PS_Item* item) {
    if (item == nullptr) return 0;
    if (item->type == PS_TYPE_INTEGER) return item->value.integer;
    if (item->type == PS_TYPE_REAL && std::isfinite(item->value.real)) {
        return static_cast<int32_t>(item->value.real);
    }
    return 0;
}

// Length 0 for anything but an array makes the enumeration stop at once on an unfit Encoding.
uint32_t array_length(const PS_Item* a) {
    return a != nullptr && a->type == PS_TYPE_ARRAY ? ps_ops::view_length(a) : 0;
}

// Indices 0, 4 and 8 are the diagonal of the 3 x 3 matrix, the ones divisible by 4.
void identity(float* m) {
    for (int i = 0; i < 9; ++i) m[i] = i % 4 == 0 ? 1.0f : 0.0f;
}

// Drops the references and clears the places (a release leaves a shared item's place set).
void release_all(PS_Environment* env, std::initializer_list<PS_Item**> items) {
    for (PS_Item** p : items) {
        PS_Release_Item(env, p);
        *p = nullptr;
    }
}

}  // namespace

// The caller's table must have room for PS_Extra_Glyph_Count entries. The order matters as much as
// the content, because enumeration finds an entry by its index.
void PS_Type1_Fill_Extra_Glyph_Table(PS_Glyph_Table_Entry* table) {
    for (int i = 0; i < PS_Extra_Glyph_Count; ++i) {
        table[i].name = LIB_String(kExtra[i].name);
        table[i].code = kExtra[i].code;
    }
}

// On success the caller holds a reference to the FontType item and must release it; only its
// presence is tested here, not its type or value.
PS_Item* PS_Type1_Font_Type(PS_Environment* env, PS_Item* font, PS_Item** font_type) {
    *font_type = font != nullptr && font->type == PS_TYPE_DICT
                     ? PS_Dict_Get(font, "FontType")
                     : nullptr;
    return *font_type == nullptr ? PS_Raise_Error(env, "invalidfont") : nullptr;
}

// Hands over two references or none: when one entry is missing, the other is released before the
// error is raised, so a failed call leaves the caller nothing to drop.
PS_Item* PS_Type3_Font_Parts(PS_Environment* env, PS_Item* font, PS_Item** build_char,
                             PS_Item** encoding) {
    const bool dict = font != nullptr && font->type == PS_TYPE_DICT;
    *build_char = dict ? PS_Dict_Get(font, "BuildChar") : nullptr;
    *encoding = dict ? PS_Dict_Get(font, "Encoding") : nullptr;
    if (*build_char != nullptr && *encoding != nullptr) return nullptr;
    release_all(env, {build_char, encoding});
    return PS_Raise_Error(env, "invalidfont");
}

// Sets the three results to 0 and leaves value alone, which matters because PS_Type1_Read_Font
// passes null for it.
void PS_Type1_Font_Info(const LIB_String& text, int32_t* value, int32_t* a, int32_t* b,
                        int32_t* c) {
    (void)text;
    (void)value;
    *a = *b = *c = 0;
}

// Runs once for a font read without error, when the groups are linked but before the flag is set
// and the table renested. font_matrix is null for a Type 3 font, whose parts do not include it.
void PS_Font_Metrics_Hook(float cap_height, int32_t value, PS_Item* font_matrix,
                          TGF_Font_Table* table) {
    (void)cap_height;
    (void)value;
    (void)font_matrix;
    (void)table;
}

void PS_Font_Table_Hook(TGF_Font_Table* table) { (void)table; }

// Steps to the next code and lifts anything lower to 32: 31 becomes 32, 254 becomes 255, and 255
// becomes 256 with false as the answer.
bool PS_Font_Next_Code(int32_t* code) {
    ++*code;
    if (*code < 32) *code = 32;
    return *code <= 255;
}

// Moves counter on and returns the next glyph name with a reference the caller must release. A
// Type 3 font follows its Encoding to the end, however long. Other fonts take codes 32 to 255 from
// Encoding and then 256 to 308 from the extra table, so accented glyphs the encoding does not hold
// are reached by name. False ends the enumeration and leaves glyph null.
bool PS_Font_Next_Glyph(PS_Environment* env, PS_Item** glyph, int32_t* counter,
                        const PS_Item* font_type, const PS_Item* names,
                        const PS_Glyph_Table_Entry* table) {
    *glyph = nullptr;
    const uint32_t length = array_length(names);
    if (integer_of(font_type) == 3) {
        ++*counter;
        if (*counter < 0 || static_cast<uint32_t>(*counter) >= length) return false;
        PS_Item** slot = ps_ops::array_slot(names, *counter);
        if (slot == nullptr || *slot == nullptr) return false;
        *glyph = *slot;
        PS_Retain_Item(*glyph);
        return true;
    }
    if (*counter < 255 && PS_Font_Next_Code(counter)) {
        // An Encoding with fewer than 256 entries ends the whole enumeration here, before the
        // extra table is reached; an empty slot does the same.
        if (static_cast<uint32_t>(*counter) >= length) return false;
        PS_Item** slot = ps_ops::array_slot(names, *counter);
        if (slot == nullptr || *slot == nullptr) return false;
        *glyph = *slot;
        PS_Retain_Item(*glyph);
        return true;
    }
    if (*counter < 255) *counter = 255;
    ++*counter;
    if (*counter > kLastExtraCode) return false;
    *glyph = PS_Create_Literal_Name_Item(env, table[*counter - 256].name);
    if (*glyph == nullptr) return false;
    // The other branches return a retained item, so the new name gets its reference too and the
    // caller can release them all alike.
    PS_Retain_Item(*glyph);
    return true;
}

// Names the current contour group after a character number, or after the glyph itself when no
// number is found. The tests run from special to general, so their order decides the name. Nothing
// happens when the glyph left no group.
void PS_Font_Set_Glyph_Group_Name(PS_Environment* env, int32_t code, const PS_Item* glyph,
                                  const PS_Item* font_type, const PS_Glyph_Table_Entry* table) {
    TGF_Signet* group = env->Contour_Group;
    if (group == nullptr) return;
    static constexpr int32_t kCodes[] = {225, 227, 233, 234, 235, 241, 249, 250, 251};
    static constexpr const char* kNames[] = {"198", "170", "216", "215", "186",
                                             "230", "248", "247", "223"};
    char buffer[32];
    // These codes are renamed before the font type is looked at, so they win over the rules below:
    // code 225 gives "198", not "225".
    for (size_t i = 0; i < sizeof kCodes / sizeof kCodes[0]; ++i) {
        if (code == kCodes[i]) {
            group->name.AssignText(kNames[i]);
            return;
        }
    }
    if (code <= 255) {
        // From 128 up a Type 3 encoding is matched by glyph name, not by code: a glyph called
        // "eacute" at code 142 is named "233". A name the table does not hold becomes the group's
        // name as it stands.
        if (integer_of(font_type) == 3 && code >= 128) {
            const LIB_String name = text_of(glyph);
            for (int i = 0; i < PS_Extra_Glyph_Count; ++i) {
                if (same_text(table[i].name, name)) {
                    std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(table[i].code));
                    group->name.AssignText(buffer);
                    return;
                }
            }
            group->name.Assign(name);
            return;
        }
        // Padded to three digits, so code 65 gives "065", in line with the "032" that the reader
        // gives the space.
        std::snprintf(buffer, sizeof buffer, "%3.3ld", static_cast<long>(code));
        group->name.AssignText(buffer);
        return;
    }
    if (code <= kLastExtraCode) {
        // Enumeration codes above 255 are only table positions, so the entry's own number is used:
        // 257 is entry 1, Agrave, and gives "192".
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(table[code - 256].code));
        group->name.AssignText(buffer);
        return;
    }
    // Reached by a Type 3 Encoding that runs on past code 308.
    group->name.Assign(text_of(glyph));
}

// Builds the table in out and stores the font's name in text1. On error the table is freed and the
// error item returned; on success the caller owns the table. The graphics state's matrices are
// replaced during the run and put back afterwards, and env->Contour_Group ends up null.
PS_Item* PS_Type1_Read_Font(PS_Environment* env, LIB_String& text1, const LIB_String& text2,
                            TGF_Font_Table** out, int32_t* result, uint8_t flag) {
    PS_Glyph_Table_Entry* extra = new PS_Glyph_Table_Entry[PS_Extra_Glyph_Count];
    PS_Type1_Fill_Extra_Glyph_Table(extra);
    *out = nullptr;
    *result = 0;
    TGF_Font_Table_Create(out);
    // A group left from earlier drawing must go first, or it would be taken for the outline of the
    // first glyph.
    TGF_Signet_Release(&env->Contour_Group);
    env->Contour_Group = nullptr;
    PS_Item* error = nullptr;
    PS_GState* g = PS_Get_GState(env);
    PS_Item* font = nullptr;
    if (g != nullptr && g->Font != nullptr) {
        font = g->Font;
        PS_Retain_Item(font);
    } else if (g != nullptr && env->Font_Dict != nullptr) {
        // With no font set, the one registered under env->Font_Name is used and stays set in the
        // graphics state. The lookup's reference becomes the state's, and the retain below is for
        // the local variable.
        font = PS_Dict_Get(env->Font_Dict, env->Font_Name);
        if (font != nullptr) {
            g->Font = font;
            PS_Retain_Item(font);
        }
    }
    float cap_height = 0;
    PS_Item* font_matrix = nullptr;
    if (g == nullptr || font == nullptr || *out == nullptr) {
        error = PS_Raise_Error(env, "invalidfont");
    } else {
        float ctm[9], inverse[9];
        for (int i = 0; i < 9; ++i) {
            ctm[i] = g->CTM[i];
            inverse[i] = g->Inverse_CTM[i];
        }
        // With both matrices at identity the outlines come out in the font's own character units,
        // unaffected by the page's scale or position.
        identity(g->CTM);
        identity(g->Inverse_CTM);
        PS_Item* name = PS_Dict_Get(font, "FontName");
        text1 = name != nullptr ? text_of(name) : LIB_String();
        release_all(env, {&name});
        PS_Item* font_type = nullptr;
        PS_Item* build_char = nullptr;
        PS_Item* char_strings = nullptr;
        PS_Item* encoding = nullptr;
        error = PS_Type1_Font_Type(env, font, &font_type);
        const bool type3 = error == nullptr && integer_of(font_type) == 3;
        if (error == nullptr) {
            error = type3 ? PS_Type3_Font_Parts(env, font, &build_char, &encoding)
                          : PS_Type1_Font_Parts(env, font, &font_matrix, &char_strings, &encoding);
        }
        // One below the first code, since enumeration steps before it reads.
        int32_t counter = 31;
        PS_Item* glyph = nullptr;
        bool first_group = true;
        while (error == nullptr &&
               PS_Font_Next_Glyph(env, &glyph, &counter, font_type, encoding, extra)) {
            const int32_t code = counter;
            const LIB_String glyph_text = text_of(glyph);
            // An unused slot is passed over, except at code 32: the space still gets a group, as
            // its width is needed even if nothing is drawn.
            bool skip = code != 32 && glyph_text.Length() == 7 && same_text(glyph_text, LIB_String(".notdef"));
            PS_Item* charstring = nullptr;
            if (!skip && !type3) {
                charstring = PS_Dict_Get(char_strings, glyph_text);
                skip = charstring == nullptr;
            }
            if (skip) {
                release_all(env, {&glyph});
                continue;
            }
            // What the glyph's procedure leaves above this depth is its own.
            const int32_t depth = PS_Stack_Count(env->Oper_Stack);
            // Glyphs are collected one at a time, so no segment of the previous one may remain in
            // the path.
            PS_Clear_Path(env);
            if (type3) {
                // BuildChar expects the font dictionary below the character code on the operand
                // stack.
                PS_Push_Oper_Stack(env, font);
                PS_Item* code_item = PS_Create_Integer_Item(env, code);
                // A refused push leaves the new item without an owner, so it is freed here.
                if (!PS_Push_Oper_Stack(env, code_item)) PS_Free_Item(env, &code_item);
                PS_Run_Nested(env, build_char);
                // A procedure that painted has already made its group; otherwise the path it left
                // is converted now.
                if (env->Contour_Group == nullptr) PS_To_QK_Glyph(env);
            } else {
                // The flag is up only while the charstring runs. The state is fetched again
                // afterwards because font code may have changed which one is current.
                g = PS_Get_GState(env);
                g->Charstring_Flag = 1;
                int status = 0;
                PS_Type1_CharString(env, charstring, &status);
                g = PS_Get_GState(env);
                g->Charstring_Flag = 0;
            }
            release_all(env, {&charstring});
            g = PS_Get_GState(env);
            if (code == 32) {
                // The space's own group (its fill made one when it drew anything) goes first.
                TGF_Signet_Release(&env->Contour_Group);
                env->Contour_Group = nullptr;
                TGF_Signet_Create(&env->Contour_Group, LIB_String("032"));
                if (env->Contour_Group != nullptr) env->Contour_Group->EE = TGF_Box{0, 0, 0, 0};
            } else if (env->Contour_Group != nullptr) {
                PS_Font_Set_Glyph_Group_Name(env, code, glyph, font_type, extra);
                TGF_Signet_Simplify(env->Contour_Group, 0.000001f);
                TGF_Signet_Update_Closed_Flags(env->Contour_Group);
                TGF_Signet_Update_Bounds(env->Contour_Group);
            }
            if (TGF_Signet* group = env->Contour_Group) {
                // Side bearings start at 0. A Type 3 glyph takes its right edge as its width,
                // other fonts the width the charstring set. LMin and RMax then cover both outline
                // and advance: an xmin of -20 gives LMin -20, and an xmax of 480 with width 500
                // gives RMax 500.
                group->LSB = 0;
                group->RSB = type3 ? group->EE.xmax : g->Glyph_Width;
                group->LMin = std::min(group->EE.xmin, group->LSB);
                group->RMax = std::max(group->EE.xmax, group->RSB);
                // Code 72 is the letter H, whose top serves as the cap height, rounded to the
                // nearest whole unit: 699.6 becomes 700.
                if (code == 72) cap_height = std::floor(group->EE.ymax + 0.5f);
                group->copy_on_ref = flag;
                auto* node = static_cast<TGF_Colour_Group_Node*>(
                    VM_Alloc(static_cast<int32_t>(sizeof(TGF_Colour_Group_Node)), 0));
                if (node != nullptr) {
                    node->group = group;
                    // Walks to the tail so that the table keeps the groups in code order.
                    TGF_Colour_Group_Node** link = &(*out)->extra;
                    while (*link != nullptr) link = &(*link)->next;
                    *link = node;
                    // The first group's box is copied, not merged, so the table's starting box has
                    // no part in the result.
                    if (first_group) {
                        (*out)->bounds = group->EE;
                        first_group = false;
                    } else {
                        TGF_Box merged{};
                        TGF_Bounds_Union(&merged, &(*out)->bounds, &group->EE);
                        (*out)->bounds = merged;
                    }
                } else {
                    // Without a node the table cannot own the group, so it is released instead of
                    // leaking.
                    TGF_Signet_Release(&group);
                }
            }
            while (PS_Stack_Count(env->Oper_Stack) > depth) {
                PS_Item* left = PS_Pop_Oper_Stack(env);
                PS_Release_Item(env, &left);
            }
            // Cleared without a release: the group now belongs to the table or is already gone.
            env->Contour_Group = nullptr;
            release_all(env, {&glyph});
            // A stop request is not an error, so the groups read up to here still make a finished
            // table.
            if (env->Job_Interrupted || env->End_Requested) break;
        }
        release_all(env, {&glyph});
        release_all(env, {&font_type, &build_char, &char_strings, &encoding});
        // Also reached when the font's parts were missing, so the page's matrices come back on
        // that path as well.
        g = PS_Get_GState(env);
        if (g != nullptr) {
            for (int i = 0; i < 9; ++i) {
                g->CTM[i] = ctm[i];
                g->Inverse_CTM[i] = inverse[i];
            }
        }
    }
    release_all(env, {&font});
    if (error == nullptr) {
        int32_t a = 0, b = 0;
        // Sets result to 0, as PS_Type1_Font_Info does for its three outputs.
        PS_Type1_Font_Info(text2, nullptr, result, &a, &b);
        PS_Font_Metrics_Hook(cap_height, *result, font_matrix, *out);
        PS_Font_Table_Hook(*out);
        TGF_Font_Set_Flag(*out, flag);
        TGF_Font_Renest_All(*out);
    } else {
        TGF_Font_Table_Free(out);
    }
    release_all(env, {&font_matrix});
    delete[] extra;
    return error;
}

// Takes ownership of table. The earlier one is freed unless it is the same pointer, as freeing
// that would leave the global pointing at released memory.
void PS_Render_Font_Done(const LIB_String& text, TGF_Font_Table* table, int32_t result) {
    (void)text;
    if (PS_Font_Render.Table != nullptr && PS_Font_Render.Table != table) {
        TGF_Font_Table_Free(&PS_Font_Render.Table);
    }
    PS_Font_Render.Table = table;
    PS_Font_Render.Result = result;
}

// Passes ownership to the caller; clearing the global keeps a later PS_Render_Font_Done from
// freeing a table that is in use elsewhere.
TGF_Font_Table* PS_Render_Font_Take_Table() {
    TGF_Font_Table* t = PS_Font_Render.Table;
    PS_Font_Render.Table = nullptr;
    return t;
}

// Operator body with one string operand, which must not be empty. The font that is read is the
// current one; the string does not choose it.
PS_Item* PS_Render_Font_Groups(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING)) return error;
    PS_Item* operand = PS_Pop_Oper_Stack(env);
    const LIB_String text = text_of(operand);
    if (text.Length() == 0) {
        // The operand goes back before the error is raised, so the stack looks as it did before
        // the call. Push keeps its own reference, which is why the popped one is still released.
        PS_Push_Oper_Stack(env, operand);
        release_all(env, {&operand});
        return PS_Raise_Error(env, "rangecheck");
    }
    // Only a starting value: a font that is found overwrites it with its FontName, or with an
    // empty text if it has none.
    LIB_String path(env->Current_File_Path, 0);
    TGF_Font_Table* table = nullptr;
    int32_t result = 0;
    PS_Item* error = PS_Type1_Read_Font(env, path, LIB_String(), &table, &result, 1);
    if (error == nullptr) PS_Render_Font_Done(text, table, result);
    release_all(env, {&operand});
    return error;
}

// Takes two non-empty strings and finishes off the current contour group. Having no group is
// reported on the console but is not an error.
PS_Item* PS_Function_library(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_STRING, PS_TYPE_STRING)) return error;
    PS_Item* second = PS_Pop_Oper_Stack(env);
    PS_Item* first = PS_Pop_Oper_Stack(env);
    if (text_of(first).Length() == 0 || text_of(second).Length() == 0) {
        PS_Push_Oper_Stack(env, first);
        PS_Push_Oper_Stack(env, second);
        release_all(env, {&first, &second});
        return PS_Raise_Error(env, "rangecheck");
    }
    TGF_Signet* group = env->Contour_Group;
    if (group == nullptr) {
        std::cout << ">>> Postscript Sign ist NIL" << std::endl;
    } else {
        if (group->root != nullptr && group->root->kind == TGF_KIND_NODES) {
            // The copy is made from the old tree, so that tree may be freed only after the new one
            // stands in its place.
            TGF_Contour* old = group->root;
            group->root = TGF_Contour_Tree_Copy_Into(group, old, 0.5f, 0.1f, 'A');
            TGF_Contour_Free_Tree(&old, group->zone);
        }
        // Moves the outline so that its left side bearing falls on x = 0: an LSB of 40 shifts it
        // 40 units to the left.
        TGF_Signet_Translate(group, -group->LSB, 0.0f);
        // The environment's reference goes; it must not keep a pointer to what it let go.
        TGF_Signet_Release(&env->Contour_Group);
        env->Contour_Group = nullptr;
        TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
    }
    release_all(env, {&first, &second});
    return nullptr;
}
