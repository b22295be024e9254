/*
 * Copies objects at three depths. PS_Copy_Item makes a new object for the same value,
 * PS_Copy_Item_incl_Value also gives strings, arrays and dictionaries a new body but keeps the
 * elements, and PS_Copy_Item_Deep copies the elements as well, all the way down. The two copying
 * templates serve the last two, with a function that decides what becomes of an entry. What a copy
 * stores is retained for it, and an array or dictionary copy that cannot be finished is freed and
 * reported as null. Graphics states add paths, which are duplicated or dropped but not shared.
 */
#include "ps_copy.h"

#include <iostream>
#include <unordered_set>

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
    // After the assignment both records point to the same objects, so the copy needs a reference
    // of its own to each; otherwise freeing one state would take them from the other.
    for (PS_Item* proc : g->Procedure) PS_Retain_Item(proc);
    PS_Retain_Item(g->Font);
    PS_Retain_Item(g->Dash_Array);
    PS_Retain_Item(g->Reserved_Item);
    // The path pointers are still the source's at this point; the copy needs its own records
    // because a state's paths are freed with PS_Free_Path, not counted.
    g->Path = PS_Copy_Path(env, s->Path);
    g->Clip_Path = PS_Copy_Path(env, s->Clip_Path);
    // The assigned pointers lead into the source's path. They are aimed at the last subpath and
    // its last segment in the copy, and the segment is reset for each subpath so that an empty
    // last one leaves null.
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

// Passes null through, so callers can wrap a copy that may have failed.
PS_Item* with_attribute(PS_Item* copy, const PS_Item* source) {
    if (copy != nullptr) copy->executable = source->executable;
    return copy;
}

// A new string object holding a copy of the characters of the source's window.
PS_Item* copy_string_value(PS_Environment* env, PS_Item* string) {
    LIB_String text = PS_String_Text(string);
    if (text.IsEmpty()) return PS_Create_Sized_String_Item(env, 0);
    return PS_Create_String_Item(env, text);
}

// A new dictionary of the source's capacity whose occupied slots, at the same places,
// hold the given keys and values (each given one reference). The hashing stays valid
// because every key keeps its place and text.
template <class Entry>
PS_Item* copy_dict_value(PS_Environment* env, PS_Item* dict, Entry entry) {
    const PS_Dict_Body* source = dict->value.dict;
    if (source == nullptr) return nullptr;
    PS_Item* copy = PS_Create_Dict_Item(env, source->capacity);
    if (copy == nullptr) return nullptr;
    PS_Dict_Body* body = copy->value.dict;
    // Entries are copied slot by slot, which needs tables of equal size.
    if (body->capacity != source->capacity) {
        PS_Free_Item(env, &copy);
        return nullptr;
    }
    for (int32_t i = 0; i < source->capacity; ++i) {
        if (source->keys[i] == nullptr) continue;
        // Both start as the source's own objects; entry may replace them by copies through the
        // references.
        PS_Item* key = source->keys[i];
        PS_Item* value = source->values[i];
        if (!entry(key, value) || key == nullptr || value == nullptr) {
            // A reference count of 0 marks an object made by entry that nothing holds yet. The
            // source's own objects are counted and must not be freed here.
            if (key != nullptr && key->ref_count == 0) PS_Free_Item(env, &key);
            if (value != nullptr && value->ref_count == 0) PS_Free_Item(env, &value);
            PS_Free_Item(env, &copy);
            return nullptr;
        }
        LIB_String* text = LIB_String_New(*source->key_texts[i], PS_Zone(env));
        if (text == nullptr) {
            if (key->ref_count == 0) PS_Free_Item(env, &key);
            if (value->ref_count == 0) PS_Free_Item(env, &value);
            PS_Free_Item(env, &copy);
            return nullptr;
        }
        // References are taken only now that nothing more can fail for this slot.
        PS_Retain_Item(key);
        PS_Retain_Item(value);
        body->keys[i] = key;
        body->values[i] = value;
        body->key_texts[i] = text;
        body->key_hashes[i] = source->key_hashes[i];
        // Raised slot by slot, so that a copy given up halfway has a count matching its contents.
        ++body->count;
    }
    return copy;
}

// A new array over a new body of the source's length; entry i is made by the function.
template <class Entry>
PS_Item* copy_array_value(PS_Environment* env, PS_Item* array, Entry entry) {
    const PS_View* view = array->value.view;
    if (view == nullptr) return nullptr;
    PS_Item* copy = PS_Create_Array_Item(env, static_cast<int32_t>(view->length));
    if (copy == nullptr) return nullptr;
    const auto* source = static_cast<const PS_Array_Body*>(view->body);
    auto* body = static_cast<PS_Array_Body*>(copy->value.view->body);
    for (uint32_t i = 0; i < view->length; ++i) {
        // start counts from one: with start 3, entry 0 is read from index 2.
        int64_t at = static_cast<int64_t>(view->start) - 1 + i;
        PS_Item* element = source != nullptr && source->elements != nullptr && at >= 0 &&
                                   at < source->count
                               ? source->elements[at]
                               : nullptr;
        // Empty elements and positions outside the body are skipped, and the slot stays as the new
        // array was created.
        if (element == nullptr) continue;
        PS_Item* made = element;
        if (!entry(made)) {
            PS_Free_Item(env, &copy);
            return nullptr;
        }
        PS_Retain_Item(made);
        body->elements[i] = made;
    }
    return copy;
}

// The recursive copy; the bodies on the way down are kept to find a structure that
// contains itself.
struct Deep_Copier {
    PS_Environment* env;
    std::unordered_set<const void*> open;
    int depth = 0;

    PS_Item* copy(PS_Item* item) {
        if (item == nullptr) return nullptr;
        // These end the recursion: a string gets its own characters, other types go through
        // PS_Copy_Item. If that returns null, the copy of the whole structure fails.
        if (item->type != PS_TYPE_ARRAY && item->type != PS_TYPE_DICT) {
            if (item->type == PS_TYPE_STRING) return with_attribute(copy_string_value(env, item), item);
            return PS_Copy_Item(env, item);
        }
        const void* body = item->type == PS_TYPE_ARRAY
                               ? (item->value.view == nullptr ? nullptr : item->value.view->body)
                               : static_cast<const void*>(item->value.dict);
        // A body already in the set contains itself. The insertion comes last, so a refusal for
        // depth leaves nothing behind, and a body met again stays entered for the outer call that
        // put it there.
        if (body == nullptr || depth >= PS_Copy_Deep_Limit || !open.insert(body).second) {
            return nullptr;
        }
        ++depth;
        PS_Item* result = nullptr;
        auto deep = [this](PS_Item*& entry) {
            PS_Item* made = copy(entry);
            entry = made;
            return made != nullptr;
        };
        if (item->type == PS_TYPE_ARRAY) {
            result = copy_array_value(env, item, deep);
        } else {
            result = copy_dict_value(env, item, [&](PS_Item*& key, PS_Item*& value) {
                PS_Item* k = copy(key);
                PS_Item* v = k == nullptr ? nullptr : copy(value);
                key = k;
                value = v;
                return k != nullptr && v != nullptr;
            });
        }
        --depth;
        // Taken out again on the way up, so only nesting counts as a cycle: an array holding the
        // same inner array twice is copied with two separate inner arrays.
        open.erase(body);
        return with_attribute(result, item);
    }
};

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
            // PS_Create_Operator_Item is given only the opcode, so the callback is carried over by
            // hand.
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
        // The same object comes back without a new reference; a caller has to compare the pointers
        // to notice, as cvlit and cvx do.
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

// Path elements copied for one step of the execution budget: each is a record made and
// filled, as much work as the step of a simple operator.
constexpr int64_t kCopiedSegmentsPerStep = 1;

PS_Subpath* PS_Copy_Path(PS_Environment* env, PS_Subpath* path) {
    PS_Subpath* head = nullptr;
    PS_Subpath* last = nullptr;
    int64_t copied = 0;
    for (const PS_Subpath* sub = path; sub != nullptr; sub = sub->next) {
        // The first copy hangs on head, later ones on the link of the one before.
        PS_Subpath* copy = PS_Path_New_Subpath(env, last ? &last->next : &head);
        if (copy == nullptr) break;
        last = copy;
        copy->line_width = sub->line_width;
        copy->mark1 = sub->mark1;
        PS_Segment** link = &copy->segments;
        for (const PS_Segment* seg = sub->segments; seg != nullptr; seg = seg->next) {
            // link moves on only if a segment was made, so after a failure the next one takes the
            // place and the chain has no gap.
            if (PS_Segment* made = PS_Copy_Segment(env, link, seg)) link = &made->next;
            ++copied;
        }
        // The subpath record counts too: two subpaths of five segments each cost 12 steps.
        ++copied;
    }
    // A long copy counts as work against the host's step budget: a program that doubles
    // a path in a loop (clip, clippath) is stopped by its budget, not by the clock.
    if (env != nullptr) env->Steps_Taken += copied / kCopiedSegmentsPerStep;
    return head;
}

PS_Item* PS_Copy_Item_incl_Value(PS_Environment* env, PS_Item* item) {
    if (item == nullptr) return nullptr;
    switch (item->type) {
        case PS_TYPE_STRING: return with_attribute(copy_string_value(env, item), item);
        case PS_TYPE_ARRAY:
            // The function leaves the element as it is, so both arrays hold the same objects:
            // changing an element object shows in both, storing another one in a slot does not.
            return with_attribute(copy_array_value(env, item, [](PS_Item*&) { return true; }),
                                  item);
        case PS_TYPE_DICT:
            return with_attribute(
                copy_dict_value(env, item, [](PS_Item*&, PS_Item*&) { return true; }), item);
        case PS_TYPE_FILE:
            std::cout << "(PS_Copy) PS_Copy_Item_incl_Value) PS_Type_File nicht unterst\xFCtzt"
                      << std::endl;
            return nullptr;
        case PS_TYPE_STACK:
            std::cout << "(PS_Copy) PS_Copy_Item_incl_Value) PS_Type_Stack nicht unterst\xFCtzt"
                      << std::endl;
            return nullptr;
        default: return PS_Copy_Item(env, item);
    }
}

PS_Item* PS_Copy_Item_Deep(PS_Environment* env, PS_Item* item) {
    // A fresh copier for the call, so no open bodies or depth are left from an earlier one.
    Deep_Copier copier{env, {}, 0};
    return copier.copy(item);
}

void PS_Copy_GState(PS_Environment* env, PS_Item* source, PS_Item* target) {
    // Copying a state onto itself must end here: the releases below would free what is to be
    // copied.
    if (source == nullptr || target == nullptr || source->type != PS_TYPE_SAVE ||
        target->type != PS_TYPE_SAVE || source->value.gstate == nullptr ||
        target->value.gstate == nullptr || source == target) {
        return;
    }
    PS_GState* g = target->value.gstate;
    const PS_GState* s = source->value.gstate;
    // Released before the source's are retained; objects held by both survive, since the source
    // keeps its own references.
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
    // The target ends without paths; its current point is the source's.
    g->Path = nullptr;
    // These came over with the assignment and point into the source's path, so they are cleared,
    // not freed.
    g->Current_Subpath = nullptr;
    g->Current_Segment = nullptr;
    g->Clip_Path = nullptr;
}
