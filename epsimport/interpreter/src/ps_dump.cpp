#include "ps_dump.h"

#include <bit>
#include <cstdio>
#include <iomanip>
#include <iostream>

#include "PS_Defin.h"
#include "ps_environment.h"
#include "ps_file.h"
#include "ps_gstate.h"
#include "ps_path.h"
#include "ps_stack_dict.h"
#include "tgf_bounds.h"
#include "tgf_dump.h"
#include "tgf_records.h"

namespace {

const char* const type_names[14] = {
    "PS_TYPE_INTEGER", "PS_TYPE_REAL",   "PS_TYPE_BOOLEAN", "PS_TYPE_ARRAY", "PS_TYPE_STRING",
    "PS_TYPE_NAME",    "PS_TYPE_DICT",   "PS_TYPE_OpCode",  "PS_TYPE_FILE",  "PS_TYPE_MARK",
    "PS_TYPE_NULL",    "PS_TYPE_SAVE",   "PS_TYPE_STACK",   "PS_TYPE_PROC"};

const char* type_name(int16_t type) {
    auto bits = static_cast<uint16_t>(type);
    if (bits == 0 || !std::has_single_bit(bits)) return "";
    int index = std::countr_zero(bits);
    return index < 14 ? type_names[index] : "";
}

// "[L,u,2](PS_TYPE_...)": the head of every object line, "[" in a field of depth.
void dump_head(const PS_Item* item, int depth) {
    std::cout << std::setw(depth) << "[";
    if (item->executable == 0) std::cout << "L,";
    if (item->executable == 1) std::cout << "E,";
    static const char* const access[4] = {"u,", "r,", "e,", "n,"};
    if (item->access >= 0 && item->access <= 3) std::cout << access[item->access];
    std::cout << static_cast<int16_t>(item->ref_count) << "]";
    std::cout << "(" << type_name(item->type) << ")";
}

// The value of step 4 of the one-line form (no line end).
void dump_value(const PS_Item* item) {
    switch (item->type) {
        case PS_TYPE_INTEGER: std::cout << item->value.integer; break;
        case PS_TYPE_REAL: std::cout << item->value.real; break;
        case PS_TYPE_BOOLEAN: std::cout << (item->value.boolean != 0 ? " TRUE" : "FALSE"); break;
        case PS_TYPE_STRING: PS_Dump_String_Item(item); break;
        case PS_TYPE_NAME:
            if (item->value.name != nullptr) PS_Dump_String_Text(*item->value.name);
            else PS_Dump_String_Text(LIB_String());
            break;
        case PS_TYPE_OpCode: {
            const char* debug = PS_Opcode_Debug_Name(item->value.opcode);
            if (debug != nullptr) std::cout << debug;
            break;
        }
        case PS_TYPE_FILE:
            if (item->value.file != nullptr) PS_Dump_String_Text(item->value.file->name);
            break;
        case PS_TYPE_MARK: std::cout << "<MARK>"; break;
        case PS_TYPE_NULL: std::cout << "<NULL>"; break;
        case PS_TYPE_SAVE: std::cout << "<SAVE>"; break;
        case PS_TYPE_PROC: std::cout << "<PROC>"; break;
        default: break;
    }
}

}  // namespace

void PS_Dump_Item(const PS_Item* item, int depth) {
    if (item == nullptr) {
        std::cout << "<NIL>" << std::endl;
        return;
    }
    dump_head(item, depth);
    dump_value(item);
    std::cout << std::endl;
}

void PS_Dump_Item_Tree(const PS_Item* item, int depth) {
    if (item == nullptr) {
        std::cout << "<NIL>" << std::endl;
        return;
    }
    dump_head(item, depth);
    switch (item->type) {
        case PS_TYPE_ARRAY: PS_Dump_Array_Item(item, depth + 1); break;
        case PS_TYPE_DICT: PS_Dump_Dict_Entries(item, depth + 1); break;
        case PS_TYPE_STACK:
            std::cout << std::endl;
            PS_Dump_Stack(item, depth + 1);
            break;
        default: dump_value(item); break;
    }
    std::cout << "" << std::endl;
}

void PS_Dump_Dict_Entries(const PS_Item* dict, int depth) {
    if (dict == nullptr || dict->type != PS_TYPE_DICT || dict->value.dict == nullptr) return;
    const PS_Dict_Body* body = dict->value.dict;
    for (int32_t i = 0; i < body->capacity; ++i) {
        if (body->keys[i] == nullptr) continue;
        std::cout << std::setw(depth) << i;
        PS_Dump_Item(body->keys[i], depth + 1);
        std::cout << std::setw(depth) << " ";
        PS_Dump_Item(body->values[i], depth + 1);
    }
}

void PS_Dump_Stack(const PS_Item* stack, int depth) {
    if (stack == nullptr || stack->type != PS_TYPE_STACK || stack->value.stack == nullptr) return;
    const PS_Stack_Body* body = stack->value.stack;
    for (int32_t i = 0; i < body->capacity; ++i) {
        if (body->slots[i] == nullptr) continue;
        std::cout << std::setw(depth) << i;
        PS_Dump_Item(body->slots[i], depth + 5);
    }
}

void PS_Dump_Array_Item(const PS_Item* array, int depth) {
    if (array == nullptr || array->type != PS_TYPE_ARRAY || array->value.view == nullptr) return;
    const PS_View* view = array->value.view;
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(array));
    std::cout << std::setw(depth) << "(Addr :" << address << std::endl;
    const auto* body = static_cast<const PS_Array_Body*>(view->body);
    for (uint32_t i = 1; i <= view->length; ++i) {
        std::cout << std::setw(depth) << i;
        int64_t at = static_cast<int64_t>(view->start) + i - 2;
        const PS_Item* element =
            body != nullptr && at >= 0 && at < body->count ? body->elements[at] : nullptr;
        PS_Dump_Item(element, depth);
    }
}

void PS_Dump_String_Item(const PS_Item* string) {
    if (string == nullptr || string->value.view == nullptr) return;
    const auto* body = static_cast<const PS_String_Body*>(string->value.view->body);
    std::cout << " (" << string->value.view->length << "," << (body ? body->ref_count : 0)
              << ") ";
    if (body != nullptr && !body->text.IsEmpty()) {
        PS_Dump_String_Text(PS_String_Text(string));
    } else {
        std::cout << " <NIL>";
    }
    std::cout << std::endl;
}

void PS_Dump_Char(char c, int* column) {
    if (++*column > 80) {
        std::cout << std::endl;
        *column = 1;
    }
    std::cout << c;
}

void PS_Dump_String_Text(const LIB_String& text) {
    if (text.IsEmpty()) {
        std::cout << "L\xE4nge 0 --> NIL" << std::endl;
        return;
    }
    uint32_t n = text.Length();
    const char* p = text.Text();
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
    int column = 15;
    for (uint32_t i = 0; i < n; ++i) {
        auto c = static_cast<signed char>(p[i]);
        if (c >= 32 && c <= 126) {
            PS_Dump_Char(c, &column);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "<%d>", static_cast<int>(c));
            for (const char* q = code; *q != '\0'; ++q) PS_Dump_Char(*q, &column);
        }
    }
}

int PS_Dump_Environment(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "Environment ist NIL NIL NIL NIL !!!!!!!" << std::endl;
        return 0;
    }
    const std::string separator = " " + std::string(61, '-');
    const struct {
        const char* heading;
        PS_Item* item;
    } parts[] = {
        {" Dump Error_Dict ", env->Error_Dict},
        {" Dump System_Dict ", env->System_Dict},
        {" Dump User_Dict ", env->User_Dict},
        {" Dump Font_Dict ", env->Font_Dict},
        {" Dump Procset_Dict ", env->Procset_Dict},
        {" Dump Procset_Loaded_Dict ", env->Procset_Loaded_Dict},
        {" Dump Oper_Stack ", env->Oper_Stack},
        {" Dump Type1_BuildChar_Oper_Stack ", env->Type1_BuildChar_Oper_Stack},
        {" Dump Dict_Stack ", env->Dict_Stack},
        {" Dump Exec_Stack ", env->Exec_Stack},
        {" Dump Graphic_Stack ", env->Graphic_Stack},
        {" Dump PS_GState ", env->PS_GState},
    };
    for (const auto& part : parts) {
        std::cout << separator << std::endl << part.heading << std::endl << separator << std::endl;
        PS_Dump_Item_Tree(part.item, 0);
        std::cout << separator << std::endl << std::endl << std::endl;
    }
    return 0;
}

void PS_Dump_Path(const PS_Subpath* first) {
    for (const PS_Subpath* sub = first; sub != nullptr; sub = sub->next) {
        for (const PS_Segment* s = sub->segments; s != nullptr; s = s->next) {
            switch (s->kind) {
                case PS_SEG_ARC: {
                    const PS_Arc_Fields& a = s->arc;
                    std::cout << "arc         " << " Xa " << a.Xa << " Ya " << a.Ya << " R1 " << a.R1
                              << " R2 " << a.R2 << " R3 " << a.R3 << " R4 " << a.R4 << " P1 "
                              << a.P1 << " P2 " << a.P2 << " O  " << (a.O != 0 ? " TRUE" : "FALSE")
                              << std::endl;
                    break;
                }
                case PS_SEG_MOVETO:
                    std::cout << "moveto      " << " " << s->x << " " << s->y << std::endl;
                    break;
                case PS_SEG_LINETO:
                    std::cout << "lineto      " << " " << s->line.x1 << " " << s->line.y1
                              << std::endl;
                    break;
                case PS_SEG_CURVETO: {
                    const PS_Curve_Fields& c = s->curve;
                    std::cout << "curveto     ";
                    for (float v : {s->x, s->y, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3}) {
                        std::cout << " " << v;
                    }
                    std::cout << std::endl;
                    break;
                }
                case PS_SEG_CLOSEPATH: std::cout << "closepath" << std::endl; break;
                default: break;
            }
        }
    }
}

namespace {

// The counts of one group, with its colour line when asked for.
void print_group_statistics(const TGF_Signet* group, bool colour) {
    int32_t contours = 0, inner = 0, outer = 0, points = 0, corners = 0, curves = 0, tangents = 0;
    TGF_Signet_Statistics(group, &contours, &inner, &outer, &points, &corners, &curves, &tangents);
    std::cout << std::endl << "Statistik : " << std::endl;
    if (colour) {
        const int32_t key = group->colour_key;
        std::cout << "Farbe       (" << (key & 255) << " " << ((key >> 8) & 255) << " "
                  << ((key >> 16) & 255) << ")" << std::endl;
    }
    std::cout << "Anzahl Konturen        : " << contours << std::endl;
    std::cout << "Anzahl \xE4u\xDF" "ere          : " << outer << std::endl;
    std::cout << "Anzahl Punkte          : " << points << std::endl;
    std::cout << "Anzahl Eckpunkte       : " << corners << std::endl;
    std::cout << "Anzahl Kurvenpunkte    : " << curves << std::endl;
    std::cout << "Anzahl Tangentenpunkte : " << tangents << std::endl;
}

}  // namespace

int PS_Print_Statistics(PS_Environment* env) {
    if (env == nullptr) return 0;
    if (const PS_GState* g = PS_Get_GState(env)) PS_Dump_Path(g->Path);
    for (const TGF_Colour_Group_Node* n = env->Colour_Groups; n != nullptr; n = n->next) {
        if (n->group != nullptr) print_group_statistics(n->group, true);
    }
    if (env->Contour_Group != nullptr) print_group_statistics(env->Contour_Group, false);
    if (env->Spare_Group != nullptr) {
        TGF_Signet_Dump(env->Spare_Group, true);
        print_group_statistics(env->Spare_Group, false);
    }
    return 0;
}

int PS_Print_Memory_Usage(PS_Environment* env) {
    if (env != nullptr) VM_Print_Usage();
    return 0;
}
