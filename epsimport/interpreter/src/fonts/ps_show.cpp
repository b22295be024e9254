// Showing text: show, ashow, widthshow, awidthshow, kshow and stringwidth, with the glyph
// steps of Type 1 and Type 3 fonts, kerning and the widths.
#include <iostream>

#include "../operators/ps_op_util.h"
#include "PS_Defin.h"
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

using ps_ops::release;

// Fallback advance in character units, for a glyph whose width is not settled otherwise. With a
// horizontal scale of 0.012 it comes to 3.336 in user space.
constexpr float kDefaultWidth = 278.0f;

// The font entries one text operator reads; every item is a reference of ours.
struct Font_Info {
    PS_Environment* env = nullptr;
    int32_t font_type = 0;
    // Row order for column vectors: x' = F[0]x + F[1]y + F[2], and y' = F[3]x + F[4]y + F[5].
    float F[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    PS_Item* encoding = nullptr;
    PS_Item* metrics = nullptr;
    PS_Item* kerning = nullptr;
    PS_Item* char_strings = nullptr;
    PS_Item* build_char = nullptr;
    // Number of leading bytes to skip in an encrypted charstring; below zero the charstring is not
    // encrypted.
    int32_t len_iv = 4;

    ~Font_Info() {
        release(env, encoding, metrics, kerning);
        release(env, char_strings, build_char);
    }
};

bool is_number(const PS_Item* item) {
    return item != nullptr && (item->type == PS_TYPE_INTEGER || item->type == PS_TYPE_REAL);
}

// The entry of a dictionary under the text of a key object (null when either is unfit).
PS_Item* entry_of(PS_Item* dict, PS_Item* key) {
    if (dict == nullptr || dict->type != PS_TYPE_DICT || key == nullptr ||
        (key->type & PS_KEY_TYPES) == 0) {
        return nullptr;
    }
    return PS_Dict_Get_Key(dict, key);
}

// The Encoding entry of a code (null beyond the last entry).
PS_Item* glyph_name(const Font_Info& info, int code) {
    PS_Item** slot = ps_ops::array_slot(info.encoding, code);
    return slot == nullptr ? nullptr : *slot;
}

// Checks the font and fills info. FontMatrix must be six numbers, FontType an integer from 1 to 3,
// Encoding an array of 256, and FontBBox must be present. Once ok turns false the later tests are
// skipped, and the function ends in a font error.
PS_Item* PS_Show_Font_Info(PS_Environment* env, PS_Item* font, Font_Info& info) {
    // Set before the first return, because the destructor of info releases through it.
    info.env = env;
    if (font == nullptr || font->type != PS_TYPE_DICT) return PS_Raise_Error(env, "invalidfont");
    PS_Item* matrix = PS_Dict_Get(font, "FontMatrix");
    PS_Item* type = PS_Dict_Get(font, "FontType");
    PS_Item* encoding = PS_Dict_Get(font, "Encoding");
    PS_Item* box = PS_Dict_Get(font, "FontBBox");
    bool ok = matrix != nullptr && matrix->type == PS_TYPE_ARRAY &&
              ps_ops::view_length(matrix) == 6;
    float v[6] = {};
    for (int i = 0; ok && i < 6; ++i) {
        PS_Item** slot = ps_ops::array_slot(matrix, i);
        ok = slot != nullptr && is_number(*slot);
        if (ok) v[i] = PS_Get_Number_Value(*slot);
    }
    ok = ok && type != nullptr && type->type == PS_TYPE_INTEGER && type->value.integer >= 1 &&
         type->value.integer <= 3;
    ok = ok && encoding != nullptr && encoding->type == PS_TYPE_ARRAY &&
         ps_ops::view_length(encoding) == 256;
    ok = ok && box != nullptr;
    if (ok) {
        info.font_type = type->value.integer;
        // The PostScript matrix [a b c d tx ty] is turned into rows a c tx, b d ty, 0 0 1. A
        // slanted [0.012 0 0.003 0.012 0 0] gives F[0] = 0.012, F[1] = 0.003 and F[4] = 0.012.
        const float rows[9] = {v[0], v[2], v[4], v[1], v[3], v[5], 0, 0, 1};
        for (int i = 0; i < 9; ++i) info.F[i] = rows[i];
        info.encoding = encoding;
        // The reference now belongs to info; without this the release at the end would drop it a
        // second time.
        encoding = nullptr;
        info.metrics = PS_Dict_Get(font, "Metrics");
        if (info.font_type == 3) {
            info.build_char = PS_Dict_Get(font, "BuildChar");
            // A Type 3 font cannot draw without BuildChar. A missing CharStrings is let through,
            // and each glyph lookup then finds nothing.
            ok = info.build_char != nullptr;
        } else {
            info.kerning = PS_Dict_Get(font, "Kerning");
            info.char_strings = PS_Dict_Get(font, "CharStrings");
            info.len_iv = PS_T1_Font_Len_IV(env, font);
        }
    }
    // The error is raised while type is still held, as it is passed along; the releases follow.
    PS_Item* error = ok ? nullptr : PS_Raise_Font_Error(env, type);
    release(env, matrix, type, encoding);
    PS_Release_Item(env, &box);
    return error;
}

// Gives the kerning between two codes in character units, or 0 if there is none. Both codes must
// lie in 32 to 126, which also rules out a line feed or return as the previous code. The key is
// the two glyph names run together: "A" and "V" look up "AV". Only an integer entry counts.
float PS_Show_Kerning(const Font_Info& info, int previous, int code) {
    if (info.kerning == nullptr || info.kerning->type != PS_TYPE_DICT || info.encoding == nullptr ||
        previous < 32 || previous > 126 || code < 32 || code > 126) {
        return 0.0f;
    }
    PS_Item* first = glyph_name(info, previous);
    PS_Item* second = glyph_name(info, code);
    if (first == nullptr || second == nullptr || (first->type & PS_KEY_TYPES) == 0 ||
        (second->type & PS_KEY_TYPES) == 0) {
        return 0.0f;
    }
    LIB_String a, b, key;
    PS_Create_StringVal(first, a);
    PS_Create_StringVal(second, b);
    if (!LIB_String_Concat_Into(key, a, b)) return 0.0f;
    PS_Item* amount = PS_Dict_Get(info.kerning, key);
    float k = amount != nullptr && amount->type == PS_TYPE_INTEGER
                  ? static_cast<float>(amount->value.integer)
                  : 0.0f;
    PS_Release_Item(info.env, &amount);
    return k;
}

// CTM := saved CTM x translation(x, y) x F, with its inverse.
void PS_Show_Glyph_Matrix(PS_GState* g, const float* F, float x, float y, const float* saved) {
    float t[9], m[9];
    MTH_Mat3_Translation2(t, x, y);
    MTH_Mat3_Mul(saved, t, m);
    MTH_Mat3_Mul(m, F, g->CTM);
    MTH_Mat3_Invert(g->CTM, g->Inverse_CTM);
}

// Draws one glyph through its charstring and reports its advance in character units. An entry in
// Metrics takes precedence over the width the charstring sets. A code whose name has no charstring
// draws nothing and advances by 0.
void PS_Show_Type1_Glyph(PS_Environment* env, const Font_Info& info, int code, float* wx) {
    *wx = kDefaultWidth;
    PS_Item* name = glyph_name(info, code);
    PS_Item* charstring = entry_of(info.char_strings, name);
    if (charstring == nullptr) {
        *wx = 0.0f;
        return;
    }
    PS_GState* g = PS_Get_GState(env);
    g->Charstring_Flag = 1;
    int status = 0;
    PS_Type1_CharString(env, charstring, &status);
    // Fetched again, since running the charstring may have changed which state is current.
    g = PS_Get_GState(env);
    g->Charstring_Flag = 0;
    PS_Release_Item(env, &charstring);
    PS_Item* metric = entry_of(info.metrics, name);
    if (metric == nullptr) {
        *wx = g->Glyph_Width;
    } else if (is_number(metric)) {
        *wx = PS_Get_Number_Value(metric);
    } else if (metric->type == PS_TYPE_ARRAY && ps_ops::view_length(metric) == 2) {
        PS_Item** second = ps_ops::array_slot(metric, 1);
        if (second != nullptr && is_number(*second)) *wx = PS_Get_Number_Value(*second);
    }
    PS_Release_Item(env, &metric);
}

// Runs a Type 3 font's BuildChar with the font and the code on the stack; the advance is what the
// run left in Char_Metrics[0].
void PS_Show_BuildChar_Glyph(PS_Environment* env, PS_Item* font, PS_Item* build_char, int code,
                      float* wx) {
    *wx = kDefaultWidth;
    if (build_char == nullptr) return;
    PS_GState* g = PS_Get_GState(env);
    PS_Item* kept = g->Font;
    // The procedure may set another font, which would release this one, so an extra reference
    // keeps it alive. That reference passes to the state when the font is put back, hence no
    // release for it.
    PS_Retain_Item(kept);
    PS_Push_Oper_Stack(env, font);
    ps_ops::push_result(env, PS_Create_Integer_Item(env, code));
    // The caller only lends build_char; holding it keeps the procedure alive while it executes.
    PS_Retain_Item(build_char);
    PS_Run_Nested(env, build_char);
    PS_Release_Item(env, &build_char);
    g = PS_Get_GState(env);
    PS_Release_Item(env, &g->Font);
    g->Font = kept;
    *wx = env->Char_Metrics[0];
}

// The painting operators a width probe silences, with what they had.
struct Silenced_Painter {
    PS_Item* item;
    int32_t opcode;
    PS_C_Function callback;
};

// Finds a Type 3 advance by running BuildChar with painting off. The run can change matrices,
// points and path, so all are saved first and put back afterwards, and the caller sees only the
// width.
float PS_Type3_Width(PS_Environment* env, const Font_Info& info, PS_Item* font, int code) {
    Silenced_Painter painters[3] = {};
    const char* names[3] = {"fill", "stroke", "eofill"};
    for (int i = 0; i < 3; ++i) {
        PS_Item* op = PS_Dict_Get(env->System_Dict, LIB_String(names[i]));
        if (op != nullptr && op->type != PS_TYPE_OpCode) PS_Release_Item(env, &op);
        if (op == nullptr) continue;
        painters[i] = {op, op->value.opcode, op->callback};
        // The operator item is changed in place, so code that already holds it is silenced too.
        // That is also why its opcode and callback must be restored before returning.
        op->value.opcode = 0;
        op->callback = PS_Null_Function;
    }
    PS_GState* g = PS_Get_GState(env);
    float ctm[9], inverse[9], user[2], device[2];
    for (int i = 0; i < 9; ++i) {
        ctm[i] = g->CTM[i];
        inverse[i] = g->Inverse_CTM[i];
    }
    for (int i = 0; i < 2; ++i) {
        user[i] = g->User_Point[i];
        device[i] = g->Device_Point[i];
    }
    const uint8_t had_point = g->Has_Current_Point;
    PS_Subpath* path = g->Path;
    PS_Subpath* subpath = g->Current_Subpath;
    PS_Segment* segment = g->Current_Segment;
    // The caller's path is detached, so the probe builds its own and cannot add to or clear the
    // real one.
    g->Path = nullptr;
    g->Current_Subpath = nullptr;
    g->Current_Segment = nullptr;
    PS_Show_Glyph_Matrix(g, info.F, 0.0f, 0.0f, ctm);
    float wx = 0.0f;
    PS_Show_BuildChar_Glyph(env, font, info.build_char, code, &wx);
    g = PS_Get_GState(env);
    for (int i = 0; i < 9; ++i) {
        g->CTM[i] = ctm[i];
        g->Inverse_CTM[i] = inverse[i];
    }
    // Clears the probe's path while the caller's is still detached; after the next three lines it
    // would destroy the caller's instead.
    PS_Clear_Path(env);
    g->Path = path;
    g->Current_Subpath = subpath;
    g->Current_Segment = segment;
    for (int i = 0; i < 2; ++i) {
        g->User_Point[i] = user[i];
        g->Device_Point[i] = device[i];
    }
    g->Has_Current_Point = had_point;
    for (Silenced_Painter& p : painters) {
        if (p.item == nullptr) continue;
        p.item->value.opcode = p.opcode;
        p.item->callback = p.callback;
        PS_Release_Item(env, &p.item);
    }
    return wx;
}

enum class Show_Kind { show, ashow, widthshow, awidthshow };

// Common body of the four show operators. It checks and pops the operands, draws glyph by glyph
// while moving a pen in user space, then restores the matrix and leaves the current point at the
// pen. Errors found up to the font check leave the operands on the stack.
PS_Item* show_text(PS_Environment* env, Show_Kind kind) {
    const int32_t n = PS_MASK_NUMBER;
    PS_Item* check = nullptr;
    switch (kind) {
        case Show_Kind::show: check = PS_Check_Operands_1(env, PS_TYPE_STRING); break;
        case Show_Kind::ashow: check = PS_Check_Operands_3(env, PS_TYPE_STRING, n, n); break;
        case Show_Kind::widthshow:
            check = PS_Check_Operands_4(env, PS_TYPE_STRING, PS_TYPE_INTEGER, n, n);
            break;
        case Show_Kind::awidthshow:
            check = PS_Check_Operands_6(env, PS_TYPE_STRING, n, n, PS_TYPE_INTEGER, n, n);
            break;
    }
    if (check != nullptr) return check;
    PS_GState* g = PS_Get_GState(env);
    // Tested before anything is popped, so there is nothing to put back.
    if (g == nullptr || !g->Has_Current_Point) return PS_Raise_Error(env, "nocurrentpoint");

    // The operands, deepest first.
    const int count = kind == Show_Kind::show ? 1 : kind == Show_Kind::ashow ? 3
                      : kind == Show_Kind::widthshow ? 4 : 6;
    PS_Item* operands[6] = {};
    // Popping yields the top first, so the array is filled from its end. awidthshow then has cx,
    // cy, char, ax, ay and string at 0 to 5, and the string is last for each kind.
    for (int i = count - 1; i >= 0; --i) operands[i] = PS_Pop_Oper_Stack(env);
    // Pushes deepest first, which rebuilds the original order.
    auto restore_operands = [&] {
        for (int i = 0; i < count; ++i) {
            PS_Push_Oper_Stack(env, operands[i]);
            PS_Release_Item(env, &operands[i]);
        }
    };
    auto value = [&](int i) { return PS_Get_Number_Value(operands[i]); };
    PS_Item* string = operands[count - 1];
    float ax = 0, ay = 0, cx = 0, cy = 0;
    // Character codes run from 0 to 255, so -1 matches none, and show and ashow add no extra for a
    // special character.
    int32_t special = -1;
    if (kind == Show_Kind::ashow) {
        ax = value(0);
        ay = value(1);
    } else if (kind == Show_Kind::widthshow) {
        cx = value(0);
        cy = value(1);
        special = operands[2]->value.integer;
    } else if (kind == Show_Kind::awidthshow) {
        cx = value(0);
        cy = value(1);
        special = operands[2]->value.integer;
        ax = value(3);
        ay = value(4);
    }
    if (!ps_ops::readable(string)) {
        restore_operands();
        return PS_Raise_Error(env, "invalidaccess");
    }
    Font_Info info;
    PS_Item* font = g->Font;
    // Held for the whole loop, as a glyph procedure may change the state's font.
    PS_Retain_Item(font);
    if (PS_Item* error = PS_Show_Font_Info(env, font, info)) {
        PS_Release_Item(env, &font);
        restore_operands();
        return error;
    }
    const LIB_String text = PS_String_Text(string);

    float saved[9];
    for (int i = 0; i < 9; ++i) saved[i] = g->CTM[i];
    // The existing path is set aside so that the glyphs start from an empty one; it is joined or
    // restored after the loop.
    PS_Subpath* saved_path = g->Path;
    g->Path = nullptr;
    g->Current_Subpath = nullptr;
    g->Current_Segment = nullptr;
    float pen_x = g->Device_Point[0], pen_y = g->Device_Point[1];
    // Must run before the first glyph changes Inverse_CTM: the device point is taken back to user
    // space, where the pen is kept.
    PS_MTH_Transform_Point(&pen_x, &pen_y, g->Inverse_CTM);
    const float start_x = pen_x;
    // Line feed distance of 1200 character units; with F[4] = 0.012 it is 14.4.
    const float step = 1200.0f * info.F[4];

    int previous = -1;
    int64_t position = 1;
    const int64_t length = text.Length();
    // A stop request leaves the loop but still passes through the restoring steps below.
    while (position <= length && !env->End_Requested && !env->Job_Interrupted) {
        const int code = PS_Show_Next_Char(text, &position);
        // In show alone, code 10 moves the pen down a line and 13 returns it to the starting x,
        // without drawing. The other operators treat both as ordinary glyph codes.
        if (kind == Show_Kind::show && (code == 10 || code == 13)) {
            if (code == 10) pen_y -= step;
            if (code == 13) pen_x = start_x;
            previous = code;
            continue;
        }
        g = PS_Get_GState(env);
        if (previous >= 0 && info.font_type != 3) {
            float kx = PS_Show_Kerning(info, previous, code), ky = 0.0f;
            if (kx != 0.0f) {
                // Kerning is in character units, so F converts it before it moves the pen: -80 at
                // 0.012 is -0.96. It has to come before the glyph matrix is set, or it would shift
                // only the next glyph.
                PS_MTH_Transform_Distance(&kx, &ky, info.F);
                pen_x += kx;
                pen_y += ky;
            }
        }
        PS_Show_Glyph_Matrix(g, info.F, pen_x, pen_y, saved);
        float wx = 0.0f, wy = 0.0f;
        if (info.font_type == 3) {
            PS_Show_BuildChar_Glyph(env, font, info.build_char, code, &wx);
        } else {
            PS_Show_Type1_Glyph(env, info, code, &wx);
        }
        // A width of 500 at 0.012 becomes 6; ax and ay are already in user space and are added
        // unscaled, so ax = 0.5 moves the pen by 6.5.
        PS_MTH_Transform_Distance(&wx, &wy, info.F);
        pen_x += wx + ax;
        pen_y += wy + ay;
        if (code == special) {
            pen_x += cx;
            pen_y += cy;
        }
        previous = code;
    }

    g = PS_Get_GState(env);
    // The last glyph's matrix is still set. The saved one must return before the pen is
    // transformed, or the current point would be scaled by the font.
    for (int i = 0; i < 9; ++i) g->CTM[i] = saved[i];
    MTH_Mat3_Invert(g->CTM, g->Inverse_CTM);
    g->User_Point[0] = pen_x;
    g->User_Point[1] = pen_y;
    float dx = pen_x, dy = pen_y;
    PS_MTH_Transform_Point(&dx, &dy, g->CTM);
    g->Device_Point[0] = dx;
    g->Device_Point[1] = dy;
    PS_Subpath* left = g->Path;
    g->Path = saved_path;
    // After show, outlines still in the path are appended to the caller's path; the other
    // operators discard them.
    if (kind == Show_Kind::show) {
        PS_Subpath** end = &g->Path;
        while (*end != nullptr) end = &(*end)->next;
        *end = left;
    } else {
        PS_Free_Path(env, &left);
    }
    // A fresh subpath with a moveto at the pen lets a following lineto or show go on from the end
    // of the text.
    PS_Subpath* sub = PS_Path_New_Subpath(env, &g->Path);
    g->Current_Subpath = sub;
    g->Current_Segment = nullptr;
    if (sub != nullptr) {
        sub->line_width = g->Line_Width;
        g->Current_Segment = PS_Path_Add_Moveto(env, &sub->segments, dx, dy);
    }
    g->Has_Current_Point = 1;
    PS_Release_Item(env, &font);
    for (int i = 0; i < count; ++i) PS_Release_Item(env, &operands[i]);
    return nullptr;
}

}  // namespace

// Translates the value of an octal escape. Values beyond a byte become a space: \777 is 511 and
// gives 32.
int PS_Show_Octal_Code(int value) {
    // The Macintosh codes of the umlauts go to the codes the standard encoding vector
    // holds them at.
    switch (value) {
        case 128: return 131;  // Adieresis
        case 133: return 214;  // Odieresis
        case 134: return 220;  // Udieresis
        case 138: return 228;  // adieresis
        case 154: return 246;  // odieresis
        case 159: return 252;  // udieresis
        default: return value >= 0 && value <= 255 ? value : 32;
    }
}

// Reads one character at a 1-based position, which must not exceed the length, and moves position
// past it. A backslash with three octal digits still in the text counts as one character: \101
// gives 65 and advances by 4. Any other backslash is returned as 92, advancing by 1. Plain bytes
// skip the umlaut mapping.
int PS_Show_Next_Char(const LIB_String& text, int64_t* position) {
    const int64_t p = *position;
    const int code = static_cast<uint8_t>(*text.CharAt(p));
    auto octal = [&](int64_t at) {
        const char c = *text.CharAt(at);
        return c >= '0' && c <= '7';
    };
    if (code == '\\' && p + 3 <= static_cast<int64_t>(text.Length()) && octal(p + 1) &&
        octal(p + 2) && octal(p + 3)) {
        const int value = (*text.CharAt(p + 1) - '0') * 64 + (*text.CharAt(p + 2) - '0') * 8 +
                          (*text.CharAt(p + 3) - '0');
        *position = p + 4;
        return PS_Show_Octal_Code(value);
    }
    *position = p + 1;
    return code;
}

// Finds the advance without drawing by reading the charstring just far enough to meet hsbw or sbw.
// Unencrypted, the bytes 189 248 236 13 push 50, then 600, and hsbw returns 600. Null, an empty
// string or a charstring without either command gives 0.
float PS_Charstring_Width(PS_Item* charstring, int32_t len_iv) {
    uint32_t length = 0;
    const uint8_t* bytes = charstring != nullptr && charstring->type == PS_TYPE_STRING
                               ? ps_ops::string_bytes(charstring, &length)
                               : nullptr;
    if (bytes == nullptr || length == 0) return 0.0f;
    // Starting key of Type 1 charstring encryption. Each decrypted byte changes it, so bytes have
    // to be read in order.
    uint16_t key = 4330;
    uint32_t i = 0;
    auto next = [&]() -> int {
        if (i >= length) return -1;
        const uint8_t b = bytes[i++];
        return len_iv < 0 ? b : PS_Eexec_Decrypt_Byte(b, &key);
    };
    if (len_iv >= 0) {
        // With fewer bytes than the leading ones and one more, every byte is skipped.
        const uint32_t skip = length <= static_cast<uint32_t>(len_iv) ? length
                                                                      : static_cast<uint32_t>(len_iv);
        while (i < skip) next();
    }
    // The numbers read so far (div folds two into one): the width is the one hsbw takes
    // last, or the third of sbw's four.
    float stack[24];
    int depth = 0;
    auto push = [&](float f) {
        // Numbers beyond 24 are dropped to keep the array in bounds.
        if (depth < 24) stack[depth++] = f;
    };
    for (int v = next(); v >= 0; v = next()) {
        if (v >= 32 && v <= 246) {
            // One-byte numbers cover -107 to 107: byte 139 is 0 and 239 is 100.
            push(static_cast<float>(v - 139));
        } else if (v >= 247 && v <= 250) {
            const int w = next();
            if (w < 0) break;
            // Two-byte numbers cover 108 to 1131: 248 followed by 10 is 256 + 10 + 108 = 374.
            push(static_cast<float>((v - 247) * 256 + w + 108));
        } else if (v >= 251 && v <= 254) {
            const int w = next();
            if (w < 0) break;
            // The negative mirror of the case above: 252 followed by 10 is -374.
            push(static_cast<float>(-(v - 251) * 256 - w - 108));
        } else if (v == 255) {
            uint32_t u = 0;
            // Four bytes, highest first, form a signed 32-bit number: FF FF FF 38 is -200.
            for (int k = 0; k < 4; ++k) u = u << 8 | static_cast<uint32_t>(next() & 0xFF);
            push(static_cast<float>(static_cast<int32_t>(u)));
        } else if (v == 12) {
            const int e = next();
            // Widths that are not whole are written as a division: 6005 10 div leaves 600.5. With
            // a zero divisor or too few numbers the stack stays as it is.
            if (e == 12 && depth >= 2 && stack[depth - 1] != 0.0f) {
                stack[depth - 2] = static_cast<float>(static_cast<double>(stack[depth - 2]) /
                                                      stack[depth - 1]);
                --depth;
            } else if (e == 7) {
                // sbw takes sbx sby wx wy, so the horizontal width is the second from the top.
                return depth >= 4 ? stack[depth - 2] : 0.0f;
            } else if (e != 12) {
                depth = 0;
            }
        } else if (v == 13) {
            return depth > 0 ? stack[depth - 1] : 0.0f;
        } else {
            // Other commands use up their numbers, so none may remain to be mistaken for a width.
            depth = 0;
        }
    }
    return 0.0f;
}

PS_Item* PS_Function_show(PS_Environment* env) { return show_text(env, Show_Kind::show); }
PS_Item* PS_Function_ashow(PS_Environment* env) { return show_text(env, Show_Kind::ashow); }
PS_Item* PS_Function_widthshow(PS_Environment* env) {
    return show_text(env, Show_Kind::widthshow);
}
PS_Item* PS_Function_awidthshow(PS_Environment* env) {
    return show_text(env, Show_Kind::awidthshow);
}

PS_Item* PS_Function_kshow(PS_Environment* env) {
    PS_Item* string = PS_Pop_Oper_Stack(env);
    PS_Item* procedure = PS_Pop_Oper_Stack(env);
    release(env, string, procedure);
    std::cout << ">>> KSHOW Called not ready" << std::endl;
    return nullptr;
}

// Adds up the advances of a string and pushes x and then y, so y ends on top. Each width comes
// from Metrics if present, then from a BuildChar probe for Type 3 or from the charstring. The text
// is not drawn and the current point stays.
PS_Item* PS_Function_stringwidth(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_STRING)) return error;
    PS_Item* string = PS_Pop_Oper_Stack(env);
    // Puts the string back for an error return, so the operand stack is as it was.
    auto fail = [&](PS_Item* error) {
        PS_Push_Oper_Stack(env, string);
        PS_Release_Item(env, &string);
        return error;
    };
    if (!ps_ops::readable(string)) return fail(PS_Raise_Error(env, "invalidaccess"));
    PS_GState* g = PS_Get_GState(env);
    PS_Item* font = g == nullptr ? nullptr : g->Font;
    // Probing a Type 3 width runs font code that may replace the state's font, so a reference of
    // our own is held until the end.
    PS_Retain_Item(font);
    Font_Info info;
    if (PS_Item* error = PS_Show_Font_Info(env, font, info)) {
        PS_Release_Item(env, &font);
        return fail(error);
    }
    const LIB_String text = PS_String_Text(string);
    float total = 0.0f;
    int64_t position = 1;
    while (position <= static_cast<int64_t>(text.Length()) && !env->End_Requested &&
           !env->Job_Interrupted) {
        const int code = PS_Show_Next_Char(text, &position);
        PS_Item* name = glyph_name(info, code);
        PS_Item* metric = entry_of(info.metrics, name);
        float width = kDefaultWidth;
        if (metric != nullptr) {
            if (is_number(metric)) {
                width = PS_Get_Number_Value(metric);
            } else if (metric->type == PS_TYPE_ARRAY && ps_ops::view_length(metric) >= 2) {
                PS_Item** second = ps_ops::array_slot(metric, 1);
                if (second != nullptr && is_number(*second)) width = PS_Get_Number_Value(*second);
            }
            PS_Release_Item(env, &metric);
        } else if (info.font_type == 3) {
            width = PS_Type3_Width(env, info, font, code);
        } else if (PS_Item* charstring = entry_of(info.char_strings, name)) {
            width = PS_Charstring_Width(charstring, info.len_iv);
            PS_Release_Item(env, &charstring);
        }
        total += width;
    }
    // The advance of a horizontal text: (W, 0) in character space.
    float wx = total, wy = 0.0f;
    // The sum is converted once, through F without its translation: 1000 units at 0.012 give 12. A
    // rotated font matrix gives a y part other than 0.
    PS_MTH_Transform_Distance(&wx, &wy, info.F);
    PS_Release_Item(env, &font);
    PS_Release_Item(env, &string);
    ps_ops::push_result(env, PS_Create_Real_Item(env, wx));
    ps_ops::push_result(env, PS_Create_Real_Item(env, wy));
    return nullptr;
}
