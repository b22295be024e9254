// The Type 1 charstring interpreter: decryption, the number encoding, the commands with
// flex and the other subroutines, accented characters, and the charstring operand stack.
#include <initializer_list>
#include <iostream>

#include "../graphics/ps_path_util.h"
#include "../operators/ps_op_util.h"
#include "mth_matrix.h"
#include "ps_environment.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_font.h"
#include "ps_gstate.h"
#include "ps_matrix.h"
#include "ps_path.h"
#include "ps_stack_dict.h"

namespace {

constexpr int16_t kInt = PS_TYPE_INTEGER;
// Type codes are tested with a bitwise and in PS_T1_Check_Operand, so this mask admits an integer
// as well as a real.
constexpr int16_t kNum = PS_TYPE_INTEGER | PS_TYPE_REAL;
// Start value of the running decryption key. Each Charstring_Reader begins with it afresh, so a
// subroutine decrypts independently of the charstring that calls it.
constexpr uint16_t kCharstringKey = 4330;

// The masks run from the top of the stack downward: the first one belongs to the last operand
// pushed. The count is tested before the types, so too few operands give stackunderflow even when
// those present have a wrong type. Nothing is popped, whatever the result.
PS_Item* check_masks(PS_Environment* env, std::initializer_list<int16_t> masks) {
    if (PS_Item* error = PS_T1_Check_Count(env, static_cast<int32_t>(masks.size()))) {
        return error;
    }
    int32_t depth = 1;
    for (int16_t mask : masks) {
        if (PS_Item* error = PS_T1_Check_Operand(env, PS_T1_Peek_Operand(env, depth), mask)) {
            return error;
        }
        ++depth;
    }
    return nullptr;
}

// The pop hands over the stack's reference, which is given back once the value is read. An empty
// stack reads as 0.0, so the commands check their operands first to tell a missing number from a
// zero.
float pop_number(PS_Environment* env) {
    PS_Item* item = PS_T1_Pop_Operand(env);
    float value = PS_Get_Number_Value(item);
    PS_Release_Item(env, &item);
    return value;
}

// A real is not truncated here but gives 0, just as an empty stack does. Callers therefore check
// with kInt and not with kNum.
int32_t pop_integer(PS_Environment* env) {
    PS_Item* item = PS_T1_Pop_Operand(env);
    int32_t value = item != nullptr && item->type == PS_TYPE_INTEGER ? item->value.integer : 0;
    PS_Release_Item(env, &item);
    return value;
}

// Takes over a newly made object that nobody references yet. A successful push raises its count;
// if the stack was full the count is still 0 and the object is freed here, as no one else would do
// it.
void push_new(PS_Environment* env, PS_Item* item) {
    if (item == nullptr) return;
    PS_T1_Push_Operand(env, item);
    if (item->ref_count == 0) PS_Free_Item(env, &item);
}

// Commands that end with the charstring stack emptied, also after an error.
PS_Item* cleared(PS_Environment* env, PS_Item* result) {
    // The result argument has been worked out before this call, so a check written inside the
    // argument, as in the hint commands, still finds its operands on the stack.
    PS_Clear_Type1_BuildChar_Stack(env);
    return result;
}

PS_Item* need_current_point(PS_Environment* env, PS_GState* g) {
    if (g == nullptr || !g->Has_Current_Point) return PS_Raise_Error(env, "nocurrentpoint");
    return nullptr;
}

// Keeps both forms of the current point in step: the user point as given, the device point through
// the CTM. No segment is made, so a caller that draws has to save the old device point first.
void set_point(PS_GState* g, float x, float y) {
    g->User_Point[0] = x;
    g->User_Point[1] = y;
    float dx = x, dy = y;
    PS_MTH_Transform_Point(&dx, &dy, g->CTM);
    g->Device_Point[0] = dx;
    g->Device_Point[1] = dy;
    g->Has_Current_Point = 1;
}

// The side bearing and width of the glyph: as given, and as whole numbers.
void set_metrics(PS_GState* g, float sbx, float wx) {
    // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. The range test comes first
    // because converting a float outside the int32_t range is undefined; written in this negated
    // form it also turns a NaN into 0.
    auto whole = [](float v) {
        if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
        return static_cast<int32_t>(v < 0 ? v - 0.5f : v + 0.5f);
    };
    g->Glyph_Side_Bearing = sbx;
    g->Glyph_Width = wx;
    g->Side_Bearing = whole(sbx);
    g->Char_Width = whole(wx);
}

// Moves the point before the subpath is begun, since the moveto takes the new device point. Each
// move starts its own subpath, even one that only marks a flex point; drop_flex_move takes those
// out again.
void move_by(PS_Environment* env, PS_GState* g, float dx, float dy) {
    set_point(g, g->User_Point[0] + dx, g->User_Point[1] + dy);
    PS_Subpath* sub = ps_path::Begin_Subpath(env, g);
    if (sub == nullptr) return;
    g->Current_Segment =
        PS_Path_Add_Moveto(env, &sub->segments, g->Device_Point[0], g->Device_Point[1]);
}

void line_by(PS_Environment* env, PS_GState* g, float dx, float dy) {
    // The start has to be copied before set_point overwrites the device point. Segments hold
    // device coordinates, so a later change of the CTM leaves them where they are.
    const float x0 = g->Device_Point[0], y0 = g->Device_Point[1];
    PS_Segment** link = ps_path::Segment_Link(env, g);
    set_point(g, g->User_Point[0] + dx, g->User_Point[1] + dy);
    if (link == nullptr) return;
    PS_Segment* s = PS_Path_Add_Lineto(env, link, x0, y0, g->Device_Point[0], g->Device_Point[1]);
    if (s != nullptr) g->Current_Segment = s;
}

// A curve through three displacements, each relative to the point before it.
void curve_by(PS_Environment* env, PS_GState* g, const float* d) {
    // Control points are summed in user space and only the copies in u are transformed. From (0,
    // 0) the displacements 10 0 5 5 0 10 give the user points (10, 0), (15, 5) and (15, 15).
    // Adding to transformed values instead would skip the CTM's scale and rotation for the
    // displacements.
    float u[6];
    float x = g->User_Point[0], y = g->User_Point[1];
    for (int i = 0; i < 6; i += 2) {
        x += d[i];
        y += d[i + 1];
        u[i] = x;
        u[i + 1] = y;
        PS_MTH_Transform_Point(&u[i], &u[i + 1], g->CTM);
    }
    const float x0 = g->Device_Point[0], y0 = g->Device_Point[1];
    PS_Segment** link = ps_path::Segment_Link(env, g);
    // The point advances to the curve's end even when no segment can be added, so that following
    // relative commands still start from the right place.
    g->User_Point[0] = x;
    g->User_Point[1] = y;
    g->Device_Point[0] = u[4];
    g->Device_Point[1] = u[5];
    if (link == nullptr) return;
    PS_Segment* s =
        PS_Path_Add_Curveto(env, link, x0, y0, u[0], u[1], u[2], u[3], u[4], u[5]);
    if (s != nullptr) g->Current_Segment = s;
}

// Gives the font's Private dictionary with a reference that the caller must release, or null when
// there is no font dictionary or no usable entry.
PS_Item* font_private(PS_Environment* env, PS_GState* g) {
    if (g == nullptr || g->Font == nullptr || g->Font->type != PS_TYPE_DICT) return nullptr;
    PS_Item* priv = PS_Dict_Get(g->Font, "Private");
    // An entry that is no dictionary is no Private: its reference goes back, and the
    // pointer with it (the font still holds the entry).
    if (priv != nullptr && priv->type != PS_TYPE_DICT) {
        PS_Release_Item(env, &priv);
        priv = nullptr;
    }
    return priv;
}

int32_t font_len_iv(PS_Environment* env, PS_GState* g) {
    return PS_T1_Font_Len_IV(env, g == nullptr ? nullptr : g->Font);
}

// Takes over the reference to priv and releases it. The result is 4 when lenIV is missing or no
// integer, and -1 for any negative value, which the interpreter reads as unencrypted. A 0 is
// different: encrypted, but with no leading bytes to skip.
int32_t len_iv_of_private(PS_Environment* env, PS_Item* priv) {
    if (priv == nullptr) return 4;
    PS_Item* len_iv = PS_Dict_Get(priv, "lenIV");
    int32_t n = 4;
    if (len_iv != nullptr && len_iv->type == PS_TYPE_INTEGER) {
        n = len_iv->value.integer < 0 ? -1 : len_iv->value.integer;
    }
    PS_Release_Item(env, &len_iv);
    PS_Release_Item(env, &priv);
    return n;
}

// Private's entry under the name: undefined when Private or the entry is missing,
// typecheck (the entry released) when it is not an array.
PS_Item* private_array(PS_Environment* env, const char* name, PS_Item** array) {
    *array = nullptr;
    PS_Item* priv = font_private(env, PS_Get_GState(env));
    if (priv == nullptr) return PS_Raise_Error(env, "undefined");
    PS_Item* entry = PS_Dict_Get(priv, name);
    // Private can go back at once, because the entry was fetched with a reference of its own. On
    // success that reference passes to the caller.
    PS_Release_Item(env, &priv);
    if (entry == nullptr) return PS_Raise_Error(env, "undefined");
    if (entry->type != PS_TYPE_ARRAY) {
        PS_Release_Item(env, &entry);
        return PS_Raise_Error(env, "typecheck");
    }
    *array = entry;
    return nullptr;
}

// Runs a charstring one level deeper (subroutines, accented characters).
PS_Item* run_nested_charstring(PS_Environment* env, PS_Item* charstring) {
    // The outermost charstring already counts as depth 1, so this limit includes it. It is what
    // stops a subroutine that calls itself. Errors met inside the nested charstring are handled
    // there, hence the null result below.
    if (env->Charstring_Depth >= PS_T1_Max_Nesting) return PS_Raise_Error(env, "limitcheck");
    int status = 0;
    PS_Type1_CharString(env, charstring, &status);
    return nullptr;
}

// Removes the subpath that a flex point's move began (only such a subpath: a lone moveto).
void drop_flex_move(PS_Environment* env, PS_GState* g) {
    // All the conditions must hold: the subpath is the last of the path and consists of one
    // moveto. A subpath that already has a line or curve is real outline and stays.
    PS_Subpath* sub = g->Current_Subpath;
    if (sub == nullptr || sub->next != nullptr || sub->segments == nullptr ||
        sub->segments->kind != PS_SEG_MOVETO || sub->segments->next != nullptr) {
        return;
    }
    // The list has links in one direction only, so the predecessor is found by walking from the
    // head. If the walk reaches the end without meeting sub, the path is left alone.
    PS_Subpath* before = nullptr;
    for (PS_Subpath* s = g->Path; s != nullptr && s != sub; s = s->next) before = s;
    if (before == nullptr) {
        if (g->Path != sub) return;
        PS_Free_Path(env, &g->Path);
        g->Current_Subpath = nullptr;
    } else {
        before->next = nullptr;
        PS_Free_Path(env, &sub);
        g->Current_Subpath = before;
    }
    // Drawing must resume at the tail of the subpath before the flex. The freed moveto may still
    // be the current segment, so the pointer is cleared and then set to the last segment of the
    // remaining subpath, if there is one.
    g->Current_Segment = nullptr;
    if (g->Current_Subpath != nullptr) {
        for (PS_Segment* s = g->Current_Subpath->segments; s != nullptr; s = s->next) {
            g->Current_Segment = s;
        }
    }
}

// Joins the eight collected points into two curves: 0, 2, 3, 4 and then 4, 5, 6, 7. Point 1 is the
// flex reference point and is not drawn. The points were stored in device space, so they go into
// the segments untransformed.
void end_flex(PS_Environment* env, PS_GState* g) {
    PS_T1_Flex& f = env->Flex;
    PS_Segment** link = ps_path::Segment_Link(env, g);
    if (link != nullptr) {
        PS_Segment* s = PS_Path_Add_Curveto(env, link, f.x[0], f.y[0], f.x[2], f.y[2], f.x[3],
                                            f.y[3], f.x[4], f.y[4]);
        if (s != nullptr) {
            g->Current_Segment = s;
            s = PS_Path_Add_Curveto(env, &s->next, f.x[4], f.y[4], f.x[5], f.y[5], f.x[6], f.y[6],
                                    f.x[7], f.y[7]);
            if (s != nullptr) g->Current_Segment = s;
        }
    }
    g->Device_Point[0] = f.x[7];
    g->Device_Point[1] = f.y[7];
    // Pushed y first, so that x lies on top. Two charstring pops then carry over x and after it y,
    // which leaves y uppermost, the order in which setcurrentpoint takes them.
    ps_ops::push_result(env, PS_Create_Real_Item(env, g->User_Point[1]));
    ps_ops::push_result(env, PS_Create_Real_Item(env, g->User_Point[0]));
    f.index = 0;
}

// Reads one byte of a charstring: plain bytes past the end are 0.
struct Charstring_Reader {
    const uint8_t* bytes;
    uint32_t length;
    uint32_t position;  // counted from 0
    uint16_t key;
    bool encrypted;

    // The position advances even past the end, so loops that compare it with the length stop.
    // Every encrypted byte has to pass through here once and in order, because each decryption
    // updates the key for the next.
    uint8_t next() {
        uint8_t cipher = position < length ? bytes[position] : 0;
        ++position;
        return encrypted ? PS_Eexec_Decrypt_Byte(cipher, &key) : cipher;
    }
};

// Shows which command failed and gives the error object back. The escape byte has a meaning only
// when the command is 12; otherwise it is left from an earlier escape, or 0.
void print_error_block(PS_Environment* env, PS_Item*& error, uint8_t command, uint8_t escape) {
    std::cout << ">>> Decryption-Formel ---> " << static_cast<char>(command) << ' '
              << static_cast<char>(escape) << std::endl;
    PS_Dump_Item(error, 3);
    PS_Release_Item(env, &error);
}

PS_Item* run_command(PS_Environment* env, uint8_t v) {
    switch (v) {
        case 1: return PS_Function_hstem(env);
        case 3: return PS_Function_vstem(env);
        case 4: return PS_Function_vmoveto(env);
        case 5: return PS_T1_Function_rlineto(env);
        case 6: return PS_Function_hlineto(env);
        case 7: return PS_Function_vlineto(env);
        case 8: return PS_Function_rrcurveto(env);
        case 9: return PS_T1_Function_closepath(env);
        case 10: return PS_Function_callsubr(env);
        case 11: return nullptr;
        case 13: return PS_Function_hsbw(env);
        case 14: return PS_Type1_Fill_Glyph(env);
        case 15: PS_Clear_Type1_BuildChar_Stack(env); return nullptr;
        case 21: return PS_T1_Function_rmoveto(env);
        case 22: return PS_Function_hmoveto(env);
        case 30: return PS_Function_vhcurveto(env);
        case 31: return PS_Function_hvcurveto(env);
        // An unknown code is reported but is no error: the operands stay on the stack and the
        // charstring goes on with its next byte.
        default:
            std::cout << ">** T1FO : invalid code " << static_cast<char>(v) << std::endl;
            return nullptr;
    }
}

// Handles the second byte of a two-byte command: 12 followed by 12 is div, while a lone 12 never
// reaches run_command.
PS_Item* run_escape(PS_Environment* env, uint8_t e) {
    switch (e) {
        case 0: return PS_Function_dotsection(env);
        case 1: return PS_Function_vstem3(env);
        case 2: return PS_Function_hstem3(env);
        case 6: return PS_Function_seac(env);
        case 7: return PS_Function_sbw(env);
        case 12: return PS_T1_Function_div(env);
        case 15: PS_Clear_Type1_BuildChar_Stack(env); return nullptr;
        case 16: return PS_Function_callothersubr(env);
        case 17: return PS_T1_Function_pop(env);
        case 33: return PS_Function_setcurrentpoint(env);
        default:
            std::cout << ">*> T1FO : invalid code (" << static_cast<char>(12) << ','
                      << static_cast<char>(e) << std::endl;
            return nullptr;
    }
}

}  // namespace

// The charstring operand stack.

PS_Item* PS_T1_Pop_Operand(PS_Environment* env) {
    return PS_Pop_Stack(env->Type1_BuildChar_Oper_Stack);
}

// Depth 1 is the top. The object still belongs to the stack and no reference is taken for the
// caller, so it must not be released.
PS_Item* PS_T1_Peek_Operand(PS_Environment* env, int32_t depth) {
    return PS_Stack_Peek(env->Type1_BuildChar_Oper_Stack, depth);
}

// A refused push leaves no trace here, unlike PS_Push_Oper_Stack, which notes it as a pending
// overflow. The caller keeps its own reference in either case.
void PS_T1_Push_Operand(PS_Environment* env, PS_Item* item) {
    PS_Push_Stack(env->Type1_BuildChar_Oper_Stack, item);
}

PS_Item* PS_T1_Check_Operand(PS_Environment* env, PS_Item* item, int16_t mask) {
    if (item == nullptr) return PS_Raise_Error(env, "stackunderflow");
    if ((static_cast<uint16_t>(item->type) & static_cast<uint16_t>(mask)) == 0) {
        return PS_Raise_Error(env, "typecheck");
    }
    return nullptr;
}

PS_Item* PS_T1_Check_Count(PS_Environment* env, int32_t n) {
    if (PS_Stack_Count(env->Type1_BuildChar_Oper_Stack) < n) {
        return PS_Raise_Error(env, "stackunderflow");
    }
    return nullptr;
}

PS_Item* PS_T1_Check_Operands_1(PS_Environment* env, int16_t m1) { return check_masks(env, {m1}); }
PS_Item* PS_T1_Check_Operands_2(PS_Environment* env, int16_t m1, int16_t m2) {
    return check_masks(env, {m1, m2});
}
PS_Item* PS_T1_Check_Operands_4(PS_Environment* env, int16_t m1, int16_t m2, int16_t m3,
                                int16_t m4) {
    return check_masks(env, {m1, m2, m3, m4});
}
PS_Item* PS_T1_Check_Operands_5(PS_Environment* env, int16_t m1, int16_t m2, int16_t m3,
                                int16_t m4, int16_t m5) {
    return check_masks(env, {m1, m2, m3, m4, m5});
}
PS_Item* PS_T1_Check_Operands_6(PS_Environment* env, int16_t m1, int16_t m2, int16_t m3,
                                int16_t m4, int16_t m5, int16_t m6) {
    return check_masks(env, {m1, m2, m3, m4, m5, m6});
}

// Moving one by one from the top reverses the order: with 1 2 3 on the charstring stack, 3 on top,
// the operand stack receives 3, then 2, then 1 and ends with 1 on top. The release afterwards
// drops the reference that came with the pop.
void PS_T1_Move_To_Operand_Stack(int32_t n, PS_Environment* env) {
    for (int32_t i = 0; i < n; ++i) {
        PS_Item* item = PS_T1_Pop_Operand(env);
        if (item == nullptr) return;
        PS_Push_Oper_Stack(env, item);
        PS_Release_Item(env, &item);
    }
}

void PS_Clear_Type1_BuildChar_Stack(PS_Environment* env) {
    PS_Stack_Clear(env, env->Type1_BuildChar_Oper_Stack);
}

int32_t PS_T1_Font_Len_IV(PS_Environment* env, PS_Item* font) {
    if (font == nullptr || font->type != PS_TYPE_DICT) return 4;
    PS_Item* priv = PS_Dict_Get(font, "Private");
    if (priv != nullptr && priv->type != PS_TYPE_DICT) {
        PS_Release_Item(env, &priv);
        priv = nullptr;
    }
    return len_iv_of_private(env, priv);
}

// The interpreter.

void PS_Type1_CharString(PS_Environment* env, PS_Item* charstring, int* status) {
    uint32_t length = 0;
    const uint8_t* bytes = charstring != nullptr && charstring->type == PS_TYPE_STRING
                               ? ps_ops::string_bytes(charstring, &length)
                               : nullptr;
    // Only the outermost charstring resets the counter. Subroutines and the parts of an accented
    // character add to the same total, so nesting cannot multiply the byte budget.
    if (env->Charstring_Depth == 0) env->Charstring_Bytes = 0;
    ++env->Charstring_Depth;
    if (bytes != nullptr && length > 0) {
        const int32_t len_iv = font_len_iv(env, PS_Get_GState(env));
        Charstring_Reader r{bytes, length, 0, kCharstringKey, len_iv >= 0};
        // The leading lenIV bytes are decrypted and thrown away rather than jumped over, since the
        // key for the first real byte depends on the bytes before it. Unencrypted charstrings have
        // no such bytes.
        const uint32_t skip = len_iv < 0 ? 0u : static_cast<uint32_t>(len_iv);
        while (r.position < skip && r.position < length) r.next();
        PS_Item* pending = nullptr;
        uint8_t command = 0, escape = 0;
        while (r.position < length) {
            // An error does not end the glyph. It is printed at the start of the next round, while
            // command and escape still name its cause, and reading continues. An error of the very
            // last command is released after the loop without being printed.
            if (pending != nullptr) print_error_block(env, pending, command, escape);
            if (env->End_Requested || env->Job_Interrupted) break;
            // Goes up once per round, that is per number or command. The further bytes of a long
            // number and the second byte of an escape are read inside the round and add nothing.
            env->Charstring_Bytes += 1;
            // Glyphs count against the host's step budget too (a step for 8 bytes): a
            // drawing cannot hide endless work inside one show.
            if ((env->Charstring_Bytes & 7) == 0 && env->Step_Budget > 0 &&
                ++env->Steps_Taken > env->Step_Budget) {
                PS_End_Job_By_Budget(env, PS_BUDGET_STEPS);
                break;
            }
            if (env->Charstring_Bytes > PS_T1_Glyph_Byte_Budget) {
                // The message appears once per glyph. A subroutine that passes the budget stops at
                // budget + 1 and prints; its caller then counts budget + 2 and stops silently.
                if (env->Charstring_Bytes == PS_T1_Glyph_Byte_Budget + 1) {
                    std::cout << ">** T1FO : glyph too long, the rest is skipped" << std::endl;
                }
                break;
            }
            const uint8_t v = r.next();
            if (v >= 32) {
                int32_t value = 0;
                // One byte covers -107 to 107: 139 is 0 and 246 is 107. Two bytes continue from
                // there: 247 0 is 108, 250 255 is 3 * 256 + 255 + 108 = 1131, and 251 0 is -108,
                // down to -1131 for 254 255.
                if (v <= 246) {
                    value = v - 139;
                } else if (v <= 250) {
                    value = (v - 247) * 256 + r.next() + 108;
                } else if (v <= 254) {
                    value = -(v - 251) * 256 - r.next() - 108;
                } else {
                    // After 255 come four bytes, highest first. They are gathered unsigned, so
                    // that shifting into the top bit is well defined, and then read as a signed
                    // value: FF FF FF FE gives -2.
                    uint32_t u = 0;
                    for (int i = 0; i < 4; ++i) u = u << 8 | r.next();
                    value = static_cast<int32_t>(u);
                }
                push_new(env, PS_Create_Integer_Item(env, value));
                continue;
            }
            command = v;
            if (v == 12) {
                // Read through the same reader to keep the key in step. If 12 was the final byte,
                // the reader supplies a 0 in place of the missing one, before any decryption.
                escape = r.next();
                pending = run_escape(env, escape);
            } else {
                pending = run_command(env, v);
            }
        }
        PS_Release_Item(env, &pending);
    }
    --env->Charstring_Depth;
    PS_Clear_Type1_BuildChar_Stack(env);
    // The status is 0 whatever happened: failures inside a charstring are printed or dropped, not
    // reported to the caller.
    if (status != nullptr) *status = 0;
}

PS_Item* PS_Type1_Fill_Glyph(PS_Environment* env) {
    // Looked up in the system dictionary directly and not through the dictionary stack, so a fill
    // that the program defines in a dictionary of its own is not used for glyphs.
    PS_Item* fill = PS_Dict_Get(env->System_Dict, "fill");
    PS_Item* result = nullptr;
    if (fill != nullptr) {
        // The operand stack belongs to the surrounding program. Its height is noted here, and
        // whatever lies above it after the fill is popped and released.
        const int32_t before = PS_Stack_Count(env->Oper_Stack);
        if (fill->type == PS_TYPE_OpCode) {
            result = PS_Execute_Operator(env, fill);
        } else {
            PS_Run_Nested(env, fill);
        }
        // The name an operator's failure leaves is not the surrounding program's.
        while (PS_Stack_Count(env->Oper_Stack) > before) {
            PS_Item* extra = PS_Pop_Oper_Stack(env);
            PS_Release_Item(env, &extra);
        }
        PS_Release_Item(env, &fill);
    }
    PS_Clear_Type1_BuildChar_Stack(env);
    return result;
}

// All or nothing: on success the caller owns three references and must release them, on failure
// all three places are null. A font that is no dictionary takes the same way to invalidfont as one
// that lacks an entry.
PS_Item* PS_Type1_Font_Parts(PS_Environment* env, PS_Item* font, PS_Item** font_matrix,
                             PS_Item** char_strings, PS_Item** encoding) {
    const bool dict = font != nullptr && font->type == PS_TYPE_DICT;
    *font_matrix = dict ? PS_Dict_Get(font, "FontMatrix") : nullptr;
    *char_strings = dict ? PS_Dict_Get(font, "CharStrings") : nullptr;
    *encoding = dict ? PS_Dict_Get(font, "Encoding") : nullptr;
    if (*font_matrix != nullptr && *char_strings != nullptr && *encoding != nullptr) {
        return nullptr;
    }
    // A release only drops this reference (the font keeps its own): the places are cleared
    // so that no caller releases them twice.
    for (PS_Item** place : {font_matrix, char_strings, encoding}) {
        PS_Release_Item(env, place);
        *place = nullptr;
    }
    return PS_Raise_Error(env, "invalidfont");
}

// Hints: their operands are dropped.

PS_Item* PS_Function_hstem(PS_Environment* env) {
    return cleared(env, PS_T1_Check_Operands_2(env, kNum, kNum));
}
PS_Item* PS_Function_vstem(PS_Environment* env) {
    return cleared(env, PS_T1_Check_Operands_2(env, kNum, kNum));
}
PS_Item* PS_Function_hstem3(PS_Environment* env) {
    return cleared(env, PS_T1_Check_Operands_6(env, kNum, kNum, kNum, kNum, kNum, kNum));
}
PS_Item* PS_Function_vstem3(PS_Environment* env) {
    return cleared(env, PS_T1_Check_Operands_6(env, kNum, kNum, kNum, kNum, kNum, kNum));
}
PS_Item* PS_Function_dotsection(PS_Environment* env) { return cleared(env, nullptr); }

// Side bearing and width.

PS_Item* PS_Function_hsbw(PS_Environment* env) {
    // Fonts write fractional widths with div: the operands may be reals.
    if (PS_Item* error = PS_T1_Check_Operands_2(env, kNum, kNum)) return cleared(env, error);
    // Operands come off in reverse: the width was pushed last.
    const float wx = pop_number(env);
    const float sbx = pop_number(env);
    if (PS_GState* g = PS_Get_GState(env)) set_metrics(g, sbx, wx);
    // Gives the path commands the current point they insist on. No subpath is begun; the glyph's
    // first move does that.
    if (PS_GState* g = PS_Get_GState(env)) set_point(g, sbx, 0.0f);
    return cleared(env, nullptr);
}

PS_Item* PS_Function_sbw(PS_Environment* env) {
    if (PS_Item* error = PS_T1_Check_Operands_4(env, kNum, kNum, kNum, kNum)) {
        return cleared(env, error);
    }
    // The value is not used but has to be popped, because wx lies beneath it.
    pop_number(env);  // wy: text runs horizontally
    const float wx = pop_number(env);
    const float sby = pop_number(env);
    const float sbx = pop_number(env);
    if (PS_GState* g = PS_Get_GState(env)) {
        // The glyph's own width, not the one the glyph before it left.
        set_metrics(g, sbx, wx);
        set_point(g, sbx, sby);
    }
    return cleared(env, nullptr);
}

// Moves, lines and curves.

PS_Item* PS_T1_Function_rmoveto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    // The current point is tested before the operands, so a command that lacks both reports
    // nocurrentpoint. The other move, line and curve commands keep this order.
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_2(env, kNum, kNum)) return cleared(env, error);
    const float dy = pop_number(env);
    const float dx = pop_number(env);
    move_by(env, g, dx, dy);
    return cleared(env, nullptr);
}

PS_Item* PS_Function_hmoveto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_1(env, kNum)) return cleared(env, error);
    move_by(env, g, pop_number(env), 0.0f);
    return cleared(env, nullptr);
}

PS_Item* PS_Function_vmoveto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_1(env, kNum)) return cleared(env, error);
    move_by(env, g, 0.0f, pop_number(env));
    return cleared(env, nullptr);
}

PS_Item* PS_T1_Function_rlineto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_2(env, kNum, kNum)) return cleared(env, error);
    const float dy = pop_number(env);
    const float dx = pop_number(env);
    line_by(env, g, dx, dy);
    return cleared(env, nullptr);
}

PS_Item* PS_Function_hlineto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_1(env, kNum)) return cleared(env, error);
    line_by(env, g, pop_number(env), 0.0f);
    return cleared(env, nullptr);
}

PS_Item* PS_Function_vlineto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_1(env, kNum)) return cleared(env, error);
    line_by(env, g, 0.0f, pop_number(env));
    return cleared(env, nullptr);
}

PS_Item* PS_Function_rrcurveto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_6(env, kNum, kNum, kNum, kNum, kNum, kNum)) {
        return cleared(env, error);
    }
    float d[6];
    // Filled from the end, since the top operand is the last displacement.
    for (int i = 5; i >= 0; --i) d[i] = pop_number(env);
    curve_by(env, g, d);
    return cleared(env, nullptr);
}

PS_Item* PS_Function_vhcurveto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_4(env, kNum, kNum, kNum, kNum)) {
        return cleared(env, error);
    }
    // Declarators are initialized from left to right, so the names must stand in pop order. As
    // arguments of one call the pops would have no fixed order.
    const float dx3 = pop_number(env), dy2 = pop_number(env), dx2 = pop_number(env),
                dy1 = pop_number(env);
    // The curve leaves vertically and arrives horizontally, so the first dx and the last dy are 0.
    // Operands 10 20 30 40 become 0 10 20 30 40 0.
    const float d[6] = {0.0f, dy1, dx2, dy2, dx3, 0.0f};
    curve_by(env, g, d);
    return cleared(env, nullptr);
}

PS_Item* PS_Function_hvcurveto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return cleared(env, error);
    if (PS_Item* error = PS_T1_Check_Operands_4(env, kNum, kNum, kNum, kNum)) {
        return cleared(env, error);
    }
    const float dy3 = pop_number(env), dy2 = pop_number(env), dx2 = pop_number(env),
                dx1 = pop_number(env);
    // The mirror image of vhcurveto: operands 10 20 30 40 become 10 0 20 30 0 40.
    const float d[6] = {dx1, 0.0f, dx2, dy2, 0.0f, dy3};
    curve_by(env, g, d);
    return cleared(env, nullptr);
}

PS_Item* PS_T1_Function_closepath(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    // With nothing to close the command does nothing and raises no error. It also leaves the
    // current point where it was, so a following relative move counts from the last drawn point
    // and not from the start of the subpath.
    if (g != nullptr && g->Current_Subpath != nullptr && g->Current_Segment != nullptr &&
        g->Current_Subpath->segments != nullptr) {
        const PS_Segment* first = g->Current_Subpath->segments;
        PS_Segment* s = PS_Path_Add_Closepath(env, &g->Current_Segment->next, g->Device_Point[0],
                                              g->Device_Point[1], first->x, first->y);
        if (s != nullptr) g->Current_Segment = s;
    }
    return cleared(env, nullptr);
}

// Arithmetic and the exchange with the PostScript operand stack.

PS_Item* PS_T1_Function_div(PS_Environment* env) {
    // Errors return without emptying the stack, and so does success: the quotient is an operand
    // for a later command, as when hsbw gets a fractional width. The operands 7 2 leave 3.5.
    if (PS_Item* error = PS_T1_Check_Operands_2(env, kNum, kNum)) return error;
    PS_Item* num2 = PS_T1_Pop_Operand(env);
    const float divisor = PS_Get_Number_Value(num2);
    if (divisor == 0.0f) {
        // Puts the divisor back, so both operands are still there when the error is raised. The
        // stack takes its own reference, and the popped one is released after that.
        PS_T1_Push_Operand(env, num2);
        PS_Release_Item(env, &num2);
        return PS_Raise_Error(env, "undefinedresult");
    }
    PS_Release_Item(env, &num2);
    const double num1 = pop_number(env);
    push_new(env, PS_Create_Real_Item(env, static_cast<float>(num1 / divisor)));
    return nullptr;
}

// The way back from the PostScript operand stack: it fetches what an OtherSubrs procedure or
// end_flex left there, one object per call.
PS_Item* PS_T1_Function_pop(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operand_Count(env, 1)) {
        std::cout << "POP ????" << std::endl;
        return error;
    }
    PS_Item* item = PS_Pop_Oper_Stack(env);
    PS_T1_Push_Operand(env, item);
    PS_Release_Item(env, &item);
    return nullptr;
}

PS_Item* PS_Function_setcurrentpoint(PS_Environment* env) {
    if (PS_Item* error = PS_T1_Check_Operands_2(env, kNum, kNum)) return error;
    const float y = pop_number(env);
    const float x = pop_number(env);
    // Changes the point only; no moveto is added, so the open subpath continues. After a flex this
    // sets the device point anew from the user point.
    if (PS_GState* g = PS_Get_GState(env)) set_point(g, x, y);
    return nullptr;
}

// Subroutines.

PS_Item* PS_Function_callsubr(PS_Environment* env) {
    PS_Item* subrs = nullptr;
    if (PS_Item* error = private_array(env, "Subrs", &subrs)) return error;
    // From here on the array reference is held, so each way out has to release it.
    if (PS_Item* error = PS_T1_Check_Operands_1(env, kInt)) {
        PS_Release_Item(env, &subrs);
        return error;
    }
    const int32_t n = pop_integer(env);
    PS_Item* error = nullptr;
    PS_Item** slot = ps_ops::array_slot(subrs, n);
    if (n < 0 || slot == nullptr) {
        error = PS_Raise_Error(env, "rangecheck");
    } else {
        PS_Item* subr = *slot;
        // Keeps the subroutine alive while it runs, independent of the array slot it came from.
        PS_Retain_Item(subr);
        error = run_nested_charstring(env, subr);
        PS_Release_Item(env, &subr);
    }
    PS_Release_Item(env, &subrs);
    return error;
}

PS_Item* PS_Function_callothersubr(PS_Environment* env) {
    PS_Item* others = nullptr;
    if (PS_Item* error = private_array(env, "OtherSubrs", &others)) return error;
    PS_Item* error = PS_T1_Check_Operands_2(env, kInt, kInt);
    int32_t number = 0, count = 0;
    if (error == nullptr) {
        // The subroutine number lies on top, the operand count beneath it. The count is compared
        // with the stack only after both are popped, so it has to be covered by the remaining
        // operands alone.
        number = pop_integer(env);
        count = pop_integer(env);
        if (number < 0 || count < 0 || number >= static_cast<int32_t>(ps_ops::view_length(others))) {
            error = PS_Raise_Error(env, "rangecheck");
        } else if (count > PS_Stack_Count(env->Type1_BuildChar_Oper_Stack)) {
            error = PS_Raise_Error(env, "stackunderflow");
        }
    }
    PS_GState* g = PS_Get_GState(env);
    if (error == nullptr && g != nullptr) {
        PS_T1_Flex& f = env->Flex;
        // Numbers 0 to 2 are the flex steps and are carried out here; the font's own procedures
        // for them are not run. They must still be within the length of OtherSubrs to get this
        // far.
        if (number == 0) {
            end_flex(env, g);
        } else if (number == 1) {
            // Point 0 is where the flex begins. Seven calls of number 2 then fill points 1 to 7,
            // and number 0 draws the curves.
            f.x[0] = g->Device_Point[0];
            f.y[0] = g->Device_Point[1];
            f.index = 1;
        } else if (number == 2) {
            // The move to this point has begun a subpath that must not cut the outline in two.
            // Removing it keeps the device point, which is then recorded.
            drop_flex_move(env, g);
            // The clamp keeps the index inside the eight places. After point 6 it becomes 7 and
            // stays there, so surplus points overwrite the last one.
            const int32_t i = f.index < 0 ? 0 : (f.index > 7 ? 7 : f.index);
            f.x[i] = g->Device_Point[0];
            f.y[i] = g->Device_Point[1];
            if (f.index < 7) f.index = i + 1;
        } else {
            PS_T1_Move_To_Operand_Stack(count, env);
            PS_Item** slot = ps_ops::array_slot(others, number);
            PS_Item* procedure = slot == nullptr ? nullptr : *slot;
            // The height is noted so that the two dictionaries pushed for the procedure, and any
            // it leaves open itself, can be popped afterwards. The font lies above the system
            // dictionary and is searched first.
            const int32_t dicts = PS_Stack_Count(env->Dict_Stack);
            if (procedure != nullptr && PS_Push_Dict_Stack(env, env->System_Dict)) {
                if (g->Font != nullptr && g->Font->type == PS_TYPE_DICT) {
                    PS_Push_Dict_Stack(env, g->Font);
                }
                PS_Retain_Item(procedure);
                PS_Run_Nested(env, procedure);
                PS_Release_Item(env, &procedure);
            }
            while (PS_Stack_Count(env->Dict_Stack) > dicts) {
                PS_Item* dict = PS_Pop_Dict_Stack(env);
                PS_Release_Item(env, &dict);
            }
        }
    }
    PS_Release_Item(env, &others);
    return error;
}

// Accented characters.

PS_Item* PS_Function_seac(PS_Environment* env) {
    if (PS_Item* error = PS_T1_Check_Operands_5(env, kInt, kInt, kInt, kInt, kInt)) {
        return cleared(env, error);
    }
    PS_GState* g = PS_Get_GState(env);
    PS_Item *matrix = nullptr, *char_strings = nullptr, *encoding = nullptr;
    // Fails for a missing graphics state too, so g is not null below this check. Of the three
    // parts only CharStrings is read here; the others must exist and are released at the end.
    if (PS_Item* error = PS_Type1_Font_Parts(env, g == nullptr ? nullptr : g->Font, &matrix,
                                             &char_strings, &encoding)) {
        return cleared(env, error);
    }
    const int32_t achar = pop_integer(env), bchar = pop_integer(env), ady = pop_integer(env),
                  adx = pop_integer(env), asb = pop_integer(env);
    // The base glyph runs on the same operand stack and has to find it empty.
    PS_Clear_Type1_BuildChar_Stack(env);
    PS_Item* error = nullptr;
    if (achar < 0 || achar > 255 || bchar < 0 || bchar > 255) {
        error = PS_Raise_Error(env, "rangecheck");
    }
    // The accent's origin: the base glyph's side bearing point moved by adx - asb.
    const float tx = static_cast<float>(adx - asb) + g->Glyph_Side_Bearing;
    // Both offsets are taken before the base glyph runs, because its hsbw or sbw replaces
    // Glyph_Side_Bearing. With side bearing 40, adx 120 and asb 50, tx is 110; an accent whose own
    // side bearing is 50 then starts at 160, which is 120 to the right of the base's 40.
    const float ty = static_cast<float>(ady);
    // The codes are turned into names by the standard encoding, not by the font's Encoding entry,
    // so a re-encoded font still finds its parts.
    PS_Item* base = error == nullptr && char_strings->type == PS_TYPE_DICT
                        ? PS_Dict_Get(char_strings, LIB_String(PS_Standard_Encoding_Name(bchar)))
                        : nullptr;
    if (error == nullptr && base == nullptr) error = PS_Raise_Error(env, "undefined");
    if (error == nullptr) {
        error = run_nested_charstring(env, base);
        PS_Item* accent = PS_Dict_Get(char_strings, LIB_String(PS_Standard_Encoding_Name(achar)));
        if (error == nullptr && accent == nullptr) error = PS_Raise_Error(env, "undefined");
        if (error == nullptr) {
            float saved_ctm[9], saved_inverse[9], t[9];
            for (int i = 0; i < 9; ++i) {
                saved_ctm[i] = g->CTM[i];
                saved_inverse[i] = g->Inverse_CTM[i];
            }
            // Saved after the base has run and restored after the accent, so the finished
            // character keeps the base glyph's metrics whatever the accent sets.
            const int32_t side_bearing = g->Side_Bearing, width = g->Char_Width;
            const float glyph_side_bearing = g->Glyph_Side_Bearing, glyph_width = g->Glyph_Width;
            // The accent is shifted through the CTM, because its points are transformed as they
            // are added. The base's segments are already in device space and do not move.
            MTH_Mat3_Translation2(t, tx, ty);
            MTH_Mat3_Mul(g->CTM, t, g->CTM);
            MTH_Mat3_Invert(g->CTM, g->Inverse_CTM);
            error = run_nested_charstring(env, accent);
            // Reached after an error as well, as nothing returns in between; otherwise the shift
            // would carry over to whatever is drawn next.
            for (int i = 0; i < 9; ++i) {
                g->CTM[i] = saved_ctm[i];
                g->Inverse_CTM[i] = saved_inverse[i];
            }
            g->Side_Bearing = side_bearing;
            g->Char_Width = width;
            g->Glyph_Side_Bearing = glyph_side_bearing;
            g->Glyph_Width = glyph_width;
        }
        PS_Release_Item(env, &accent);
    }
    PS_Release_Item(env, &base);
    PS_Release_Item(env, &matrix);
    PS_Release_Item(env, &char_strings);
    PS_Release_Item(env, &encoding);
    return cleared(env, error);
}

// eexec.

PS_Item* PS_Function_eexec(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_FILE)) return error;
    PS_Item* file = PS_Pop_Oper_Stack(env);
    // The file is switched while the popped reference is still held; releasing it first could free
    // the object.
    PS_Eexec_Begin(file);
    PS_Release_Item(env, &file);
    return nullptr;
}
