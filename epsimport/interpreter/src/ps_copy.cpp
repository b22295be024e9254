#include "ps_copy.h"

#include <iostream>

#include "ps_environment.h"
#include "ps_gstate.h"
#include "ps_item.h"
#include "ps_path.h"
#include "ps_stack_dict.h"

namespace {

PS_Item* copy_gstate(PS_Environment* env, PS_Item* source) {
    PS_Item* item = PS_Create_GState_Item(env);
    if (item == nullptr || item->value.gstate == nullptr || source->value.gstate == nullptr) {
        return item;
    }
    PS_GState* g = item->value.gstate;
    const PS_GState* s = source->value.gstate;
    // The fresh record's own objects and paths go before the source's are copied over.
    for (PS_Item*& proc : g->Procedure) PS_Release_Item(env, &proc);
    PS_Release_Item(env, &g->Dash_Array);
    PS_Release_Item(env, &g->Reserved_Item);
    PS_Release_Item(env, &g->Font);
    PS_Free_Path(env, &g->Path);
    PS_Free_Path(env, &g->Clip_Path);
    *g = *s;
    for (PS_Item* proc : g->Procedure) PS_Retain_Item(proc);
    PS_Retain_Item(g->Font);
    PS_Retain_Item(g->Dash_Array);
    PS_Retain_Item(g->Reserved_Item);
    g->Path = PS_Copy_Path(env, s->Path);
    g->Clip_Path = PS_Copy_Path(env, s->Clip_Path);
    g->Current_Subpath = nullptr;
    g->Current_Segment = nullptr;
    for (PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
        g->Current_Subpath = sub;
        g->Current_Segment = nullptr;
        for (PS_Segment* seg = sub->segments; seg != nullptr; seg = seg->next) {
            g->Current_Segment = seg;
        }
    }
    return item;
}

}  // namespace

PS_Item* PS_Copy_Item(PS_Environment* env, PS_Item* item) {
    if (item == nullptr) return nullptr;
    PS_Item* copy = nullptr;
    switch (item->type) {
        case PS_TYPE_INTEGER: copy = PS_Create_Integer_Item(env, item->value.integer); break;
        case PS_TYPE_REAL: copy = PS_Create_Real_Item(env, item->value.real); break;
        case PS_TYPE_BOOLEAN: copy = PS_Create_Boolean_Item(env, item->value.boolean); break;
        case PS_TYPE_NAME:
            copy = item->value.name ? PS_Create_Name_Item(env, *item->value.name)
                                    : PS_Create_Name_Item(env, LIB_String(""));
            break;
        case PS_TYPE_MARK: copy = PS_Create_Mark_Item(env); break;
        case PS_TYPE_NULL: copy = PS_Create_Null_Item(env); break;
        case PS_TYPE_OpCode:
            copy = PS_Create_Operator_Item(env, item->value.opcode);
            if (copy != nullptr) copy->callback = item->callback;
            break;
        case PS_TYPE_ARRAY:
            if (item->value.view == nullptr) return nullptr;
            copy = PS_Create_Subarray_Item(env, item, item->value.view->start,
                                           static_cast<int32_t>(item->value.view->length));
            break;
        case PS_TYPE_STRING:
            if (item->value.view == nullptr) return nullptr;
            copy = PS_Create_Substring_Item(env, item, item->value.view->start,
                                            static_cast<int32_t>(item->value.view->length));
            break;
        case PS_TYPE_DICT: copy = PS_Create_Dict_Alias_Item(env, item); break;
        case PS_TYPE_FILE:
        case PS_TYPE_STACK: return item;
        case PS_TYPE_SAVE: copy = copy_gstate(env, item); break;
        default: return nullptr;
    }
    if (copy != nullptr) copy->executable = item->executable;
    return copy;
}

PS_Segment* PS_Copy_Segment(PS_Environment* env, PS_Segment** link, const PS_Segment* s) {
    switch (s->kind) {
        case PS_SEG_ARC:
            return PS_Path_Add_Arc(env, link, s->x, s->y, s->arc.Xa, s->arc.Ya, s->arc.R1,
                                   s->arc.R2, s->arc.R3, s->arc.R4, s->arc.P1, s->arc.P2,
                                   s->arc.O);
        case PS_SEG_MOVETO: return PS_Path_Add_Moveto(env, link, s->x, s->y);
        case PS_SEG_LINETO:
            return PS_Path_Add_Lineto(env, link, s->x, s->y, s->line.x1, s->line.y1);
        case PS_SEG_CLOSEPATH:
            return PS_Path_Add_Closepath(env, link, s->x, s->y, s->line.x1, s->line.y1);
        case PS_SEG_CURVETO:
            return PS_Path_Add_Curveto(env, link, s->x, s->y, s->curve.x1, s->curve.y1,
                                       s->curve.x2, s->curve.y2, s->curve.x3, s->curve.y3);
        default:
            std::cout << " Fehler PS_Segment Copy " << std::endl;
            return nullptr;
    }
}

PS_Subpath* PS_Copy_Path(PS_Environment* env, PS_Subpath* path) {
    PS_Subpath* head = nullptr;
    PS_Subpath* last = nullptr;
    for (const PS_Subpath* sub = path; sub != nullptr; sub = sub->next) {
        PS_Subpath* copy = PS_Path_New_Subpath(env, last ? &last->next : &head);
        if (copy == nullptr) break;
        last = copy;
        copy->line_width = sub->line_width;
        copy->mark1 = sub->mark1;
        PS_Segment** link = &copy->segments;
        for (const PS_Segment* seg = sub->segments; seg != nullptr; seg = seg->next) {
            if (PS_Segment* made = PS_Copy_Segment(env, link, seg)) link = &made->next;
        }
    }
    return head;
}
