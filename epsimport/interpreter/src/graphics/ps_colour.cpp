/*
 * Keeps the current colour, halftone screens and transfer procedures in the graphics state, and
 * the black generation and undercolour removal procedures in the environment. Colours are
 * converted to RGB on the way in and a gray value is derived beside it, so the readers work from
 * those four numbers and not from the operands once given. The setters check types before popping
 * and put the operands back if a procedure is not executable. Procedures are reference counted, so
 * each place that keeps one needs its own reference.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "PS_Defin.h"
#include "ps_graphics_util.h"

using namespace ps_graphics;

namespace {

// Stores the components unclamped and refreshes Gray with them, so that the four fields stay in
// step. Without a graphics state the colour is dropped.
void set_colour(PS_Environment* env, float red, float green, float blue) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return;
    g->Red = red;
    g->Green = green;
    g->Blue = blue;
    g->Gray = PS_Gray_Of(red, green, blue);
}

// Pops n numbers, the last operand first; values[0] is the deepest.
void pop_numbers(PS_Environment* env, int n, float* values) {
    for (int i = n - 1; i >= 0; --i) values[i] = Pop_Number(env);
}

void store_procedure(PS_Environment* env, PS_Item** slot, PS_Item* proc) {
    // Retaining before releasing keeps the object alive when the slot already holds this same
    // procedure.
    PS_Retain_Item(proc);
    PS_Release_Item(env, slot);
    *slot = proc;
}

// Pops n operands (the last first) into items[0..n-1], deepest first.
void pop_items(PS_Environment* env, int n, PS_Item** items) {
    for (int i = n - 1; i >= 0; --i) items[i] = PS_Pop_Oper_Stack(env);
}

void push_back_all(PS_Environment* env, int n, PS_Item** items) {
    for (int i = 0; i < n; ++i) Push_Back(env, items[i]);
}

void release_all(PS_Environment* env, int n, PS_Item** items) {
    for (int i = 0; i < n; ++i) PS_Release_Item(env, &items[i]);
}

// Screens: (frequency, angle, procedure) triples for the given slots, deepest first.
PS_Item* set_screens(PS_Environment* env, int triples, const int* slots) {
    // Masks run from the top of the stack down, so the procedure comes first in each triple
    // although the operands are written frequency, angle, procedure. The buffers hold twelve
    // entries and the check below handles just 3 or 12 operands, so triples must be 1 or 4.
    int32_t masks[12];
    for (int i = 0; i < triples; ++i) {
        masks[3 * i] = PS_TYPE_ARRAY;
        masks[3 * i + 1] = PS_MASK_NUMBER;
        masks[3 * i + 2] = PS_MASK_NUMBER;
    }
    PS_Item* error = triples == 1
                         ? PS_Check_Operands_3(env, masks[0], masks[1], masks[2])
                         : PS_Check_Operands_12(env, masks[0], masks[1], masks[2], masks[3],
                                                masks[4], masks[5], masks[6], masks[7], masks[8],
                                                masks[9], masks[10], masks[11]);
    if (error != nullptr) return error;
    PS_Item* items[12];
    pop_items(env, 3 * triples, items);
    // The type masks do not cover executability, so it is tested here, for all triples before the
    // first slot is written. A bad one thus leaves the graphics state unchanged.
    for (int i = 0; i < triples; ++i) {
        if (items[3 * i + 2]->executable != 1) {
            push_back_all(env, 3 * triples, items);
            return PS_Raise_Error(env, "typecheck");
        }
    }
    if (PS_GState* g = PS_Get_GState(env)) {
        for (int i = 0; i < triples; ++i) {
            // A single triple is copied to slots 0 to 3 and the slots argument is not read, which
            // is why setscreen may pass null. With four, triple i goes to slots[i] alone.
            for (int k = 0; k < (triples == 1 ? 4 : 1); ++k) {
                int slot = triples == 1 ? k : slots[i];
                g->Screen_Frequency[slot] = PS_Get_Number_Value(items[3 * i]);
                g->Screen_Angle[slot] = PS_Get_Number_Value(items[3 * i + 1]);
                store_procedure(env, &g->Procedure[slot], items[3 * i + 2]);
            }
        }
    }
    release_all(env, 3 * triples, items);
    return nullptr;
}

// Transfer procedures: one for all four slots, or four for the four slots.
PS_Item* set_transfers(PS_Environment* env, int count) {
    const int32_t a = PS_TYPE_ARRAY;
    PS_Item* error = count == 1 ? PS_Check_Operands_1(env, a) : PS_Check_Operands_4(env, a, a, a, a);
    if (error != nullptr) return error;
    PS_Item* items[4];
    pop_items(env, count, items);
    for (int i = 0; i < count; ++i) {
        if (items[i]->executable != 1) {
            push_back_all(env, count, items);
            return PS_Raise_Error(env, "typecheck");
        }
    }
    if (PS_GState* g = PS_Get_GState(env)) {
        for (int slot = 0; slot < 4; ++slot) {
            // With one operand its procedure gains four references, one for each slot; with four,
            // the deepest operand goes to slot 0.
            store_procedure(env, &g->Procedure[slot], items[count == 1 ? 0 : slot]);
        }
    }
    release_all(env, count, items);
    return nullptr;
}

PS_Item* set_environment_procedure(PS_Environment* env, PS_Item* PS_Environment::*field) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_TYPE_ARRAY)) return error;
    PS_Item* proc = PS_Pop_Oper_Stack(env);
    if (proc->executable != 1) {
        Push_Back(env, proc);
        return PS_Raise_Error(env, "typecheck");
    }
    PS_Release_Item(env, &(env->*field));
    env->*field = proc;  // keeps the reference the stack held
    return nullptr;
}

PS_Item* operator_element(PS_Environment* env, int32_t opcode) {
    return PS_Create_Operator_Item(env, opcode);
}

// An executable array of the given new objects (each retained by the array).
PS_Item* procedure_of(PS_Environment* env, std::initializer_list<PS_Item*> elements) {
    PS_Item* array = PS_Create_Array_Item(env, static_cast<int32_t>(elements.size()));
    if (array == nullptr) return nullptr;
    array->executable = 1;
    auto* body = static_cast<PS_Array_Body*>(array->value.view->body);
    int32_t i = 0;
    for (PS_Item* element : elements) {
        // The view's start counts from 1, so element i sits at start - 1 + i: with start 1 the
        // first element goes to index 0. Whatever the new array held there is released before it
        // is overwritten.
        PS_Item** place = &body->elements[array->value.view->start - 1 + i++];
        PS_Release_Item(env, place);
        *place = element;
        PS_Retain_Item(element);
    }
    return array;
}

// An empty slot pushes nothing, so the operators that read procedures can leave fewer results on
// the stack.
void push_procedure(PS_Environment* env, PS_Item* proc) {
    if (proc != nullptr) PS_Push_Oper_Stack(env, proc);
}

}  // namespace

// Plain mean of the three components, summed in double, with results under 0.01 taken as black:
// 0.3, 0.6, 0.9 gives 0.6, while 0.02, 0, 0 gives about 0.0067 and so 0.
float PS_Gray_Of(float red, float green, float blue) {
    double gray = (static_cast<double>(blue) + green + red) / 3.0;
    return gray < 0.01 ? 0.0f : static_cast<float>(gray);
}

void PS_Convert_HSB_To_RGB(float hue, float saturation, float brightness, float* red,
                           float* green, float* blue) {
    if (saturation == 0.0f) {
        *red = *green = *blue = brightness;
        return;
    }
    float h6 = hue * 6.0f;
    // The sector is h6 truncated toward zero; a hue that puts it outside 1 to 5 (huge
    // ones beyond the int range too, and NaN) takes the first sector's formulas.
    const float whole = std::trunc(h6);
    const int sector = whole >= 1.0f && whole <= 5.0f ? static_cast<int>(whole) : 0;
    // The fraction tells how far the hue has moved through its sector; q falls and t rises with
    // it. Hue 0.25 at full saturation and brightness gives h6 = 1.5, sector 1 and f = 0.5, so the
    // colour is 0.5, 1, 0. Hue 1 gives h6 = 6, which takes the first sector with f = 0 and yields
    // the same red as hue 0.
    float f = h6 - whole;
    float p = brightness * (1.0f - saturation);
    float q = brightness * (1.0f - f * saturation);
    float t = brightness * (1.0f - saturation * (1.0f - f));
    float v = brightness;
    switch (sector) {
        case 1: *red = q, *green = v, *blue = p; break;
        case 2: *red = p, *green = v, *blue = t; break;
        case 3: *red = p, *green = q, *blue = v; break;
        case 4: *red = t, *green = p, *blue = v; break;
        case 5: *red = v, *green = p, *blue = q; break;
        default: *red = v, *green = t, *blue = p; break;
    }
}

void PS_Convert_RGB_To_HSB(float red, float green, float blue, float* hue, float* saturation,
                           float* brightness) {
    // Equal components have no hue, and leaving here keeps delta from being a zero divisor below.
    if (red == green && green == blue) {
        *hue = 0.0f;
        *saturation = 0.0f;
        *brightness = red;
        return;
    }
    float largest = std::max(red, std::max(green, blue));
    float smallest = std::min(red, std::min(green, blue));
    float delta = largest - smallest;
    *brightness = largest;
    *saturation = delta / largest;
    // Counted in sixths of the circle: the largest component picks base 0, 2 or 4, and the
    // difference of the other two shifts it by at most 1.
    float h;
    if (red == largest) {
        h = (green - blue) / delta;
    } else if (green == largest) {
        h = 2.0f + (blue - red) / delta;
    } else {
        h = 4.0f + (red - green) / delta;
    }
    // Reds leaning to blue come out below zero and wrap round: 1, 0, 0.5 gives -0.5, then 5.5, and
    // a hue of about 0.917.
    if (h < 0.0f) h += 6.0f;
    *hue = h / 6.0f;
}

void PS_Convert_CMYK_To_RGB(float cyan, float magenta, float yellow, float black, float* red,
                            float* green, float* blue) {
    // Black at or below 0 counts as none and at or above 1 as full, so an out-of-range black
    // cannot brighten the colour or flip its sign. In between, each ink's complement is scaled:
    // cyan 0.2 with black 0.5 gives red 0.8 * 0.5 = 0.4.
    if (black <= 0.0f) {
        *red = 1.0f - cyan;
        *green = 1.0f - magenta;
        *blue = 1.0f - yellow;
    } else if (black >= 1.0f) {
        *red = *green = *blue = 0.0f;
    } else {
        *red = (1.0f - cyan) * (1.0f - black);
        *green = (1.0f - magenta) * (1.0f - black);
        *blue = (1.0f - yellow) * (1.0f - black);
    }
}

PS_Item* PS_Function_setgray(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_1(env, PS_MASK_NUMBER)) return error;
    float gray = Pop_Number(env);
    // Gray still passes through PS_Gray_Of, so after setgray with 0.005 currentgray returns 0
    // while the RGB components keep 0.005.
    set_colour(env, gray, gray, gray);
    return nullptr;
}

PS_Item* PS_Function_currentgray(PS_Environment* env) {
    if (PS_GState* g = PS_Get_GState(env)) Push_Real(env, g->Gray);
    return nullptr;
}

PS_Item* PS_Function_sethsbcolor(PS_Environment* env) {
    const int32_t n = PS_MASK_NUMBER;
    if (PS_Item* error = PS_Check_Operands_3(env, n, n, n)) return error;
    float v[3], r, g, b;
    pop_numbers(env, 3, v);
    PS_Convert_HSB_To_RGB(v[0], v[1], v[2], &r, &g, &b);
    set_colour(env, r, g, b);
    return nullptr;
}

PS_Item* PS_Function_currenthsbcolor(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    float h, s, b;
    // Derived from the stored RGB, so the hue of a gray is lost: 0.3 0 0.5 given to sethsbcolor
    // reads back as 0 0 0.5.
    PS_Convert_RGB_To_HSB(g->Red, g->Green, g->Blue, &h, &s, &b);
    for (float v : {h, s, b}) Push_Real(env, v);
    return nullptr;
}

PS_Item* PS_Function_setrgbcolor(PS_Environment* env) {
    const int32_t n = PS_MASK_NUMBER;
    if (PS_Item* error = PS_Check_Operands_3(env, n, n, n)) return error;
    float v[3];
    pop_numbers(env, 3, v);
    set_colour(env, v[0], v[1], v[2]);
    return nullptr;
}

PS_Item* PS_Function_currentrgbcolor(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    for (float v : {g->Red, g->Green, g->Blue}) Push_Real(env, v);
    return nullptr;
}

PS_Item* PS_Function_setcmykcolor(PS_Environment* env) {
    const int32_t n = PS_MASK_NUMBER;
    if (PS_Item* error = PS_Check_Operands_4(env, n, n, n, n)) return error;
    float v[4], r, g, b;
    pop_numbers(env, 4, v);
    PS_Convert_CMYK_To_RGB(v[0], v[1], v[2], v[3], &r, &g, &b);
    set_colour(env, r, g, b);
    return nullptr;
}

PS_Item* PS_Function_currentcmykcolor(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    // The inks are complements of the stored RGB, and black is the complement of Gray: RGB 1, 0.5,
    // 0 gives 0, 0.5, 1 and 0.5.
    for (float v : {g->Red, g->Green, g->Blue, g->Gray}) {
        Push_Real(env, static_cast<float>(1.0 - static_cast<double>(v)));
    }
    return nullptr;
}

PS_Item* PS_Function_setscreen(PS_Environment* env) { return set_screens(env, 1, nullptr); }

PS_Item* PS_Function_currentscreen(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    Push_Real(env, g->Screen_Frequency[PS_SLOT_GRAY]);
    Push_Real(env, g->Screen_Angle[PS_SLOT_GRAY]);
    push_procedure(env, g->Procedure[PS_SLOT_GRAY]);
    return nullptr;
}

PS_Item* PS_Function_setcolorscreen(PS_Environment* env) {
    const int slots[4] = {PS_SLOT_RED, PS_SLOT_GREEN, PS_SLOT_BLUE, PS_SLOT_GRAY};
    return set_screens(env, 4, slots);
}

PS_Item* PS_Function_currentcolorscreen(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    for (int slot = 0; slot < 4; ++slot) {
        Push_Real(env, g->Screen_Frequency[slot]);
        Push_Real(env, g->Screen_Angle[slot]);
        push_procedure(env, g->Procedure[slot]);
    }
    return nullptr;
}

PS_Item* PS_Function_settransfer(PS_Environment* env) { return set_transfers(env, 1); }

PS_Item* PS_Function_currenttransfer(PS_Environment* env) {
    if (PS_GState* g = PS_Get_GState(env)) push_procedure(env, g->Procedure[PS_SLOT_GRAY]);
    return nullptr;
}

PS_Item* PS_Function_setcolortransfer(PS_Environment* env) { return set_transfers(env, 4); }

PS_Item* PS_Function_currentcolortransfer(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    for (PS_Item* proc : g->Procedure) push_procedure(env, proc);
    return nullptr;
}

PS_Item* PS_Function_setblackgeneration(PS_Environment* env) {
    return set_environment_procedure(env, &PS_Environment::Black_Generation);
}

PS_Item* PS_Function_currentblackgeneration(PS_Environment* env) {
    if (env == nullptr) return nullptr;
    // Built on first request and kept in the environment, so later calls return the same object
    // until the setter replaces it. The default maps 0.4 to 0 and leaves 0.7 as it is; 0.5 itself
    // still gives 0.
    if (env->Black_Generation == nullptr) {
        // { dup 0.5 le { pop 0 } if }
        PS_Item* inner = procedure_of(env, {operator_element(env, PS_OP_POP),
                                            PS_Create_Integer_Item(env, 0)});
        env->Black_Generation = procedure_of(
            env, {operator_element(env, PS_OP_DUP), PS_Create_Real_Item(env, 0.5f),
                  operator_element(env, PS_OP_LE), inner, operator_element(env, PS_OP_IF)});
        // This reference belongs to the environment field; set_environment_procedure gives it up
        // when it installs another procedure.
        PS_Retain_Item(env->Black_Generation);
    }
    push_procedure(env, env->Black_Generation);
    return nullptr;
}

PS_Item* PS_Function_setundercolorremoval(PS_Environment* env) {
    return set_environment_procedure(env, &PS_Environment::Undercolor_Removal);
}

PS_Item* PS_Function_currentundercolorremoval(PS_Environment* env) {
    if (env == nullptr) return nullptr;
    if (env->Undercolor_Removal == nullptr) {
        // The default is an empty procedure, which leaves its operand as it found it.
        env->Undercolor_Removal = procedure_of(env, {});
        PS_Retain_Item(env->Undercolor_Removal);
    }
    push_procedure(env, env->Undercolor_Removal);
    return nullptr;
}
