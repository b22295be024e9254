/*
 * Creates, shares and frees the interpreter's items, and turns keys into the text by which they
 * are compared. Counting has two levels: an item has its own count, and strings, arrays and
 * dictionaries have a counted body that several items may share. Releases run from PS_Release_Item
 * through PS_Free_Item to free_item_value, which drops the body's count and frees the body at 0.
 * Array and dictionary bodies also hang in the environment's Live_Bodies list, so
 * PS_Free_Live_Bodies can break reference cycles that counts alone would keep alive.
 */
#include "ps_item.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

#include "ps_environment.h"
#include "ps_key_text.h"
#include "ps_stack_dict.h"

// A null env selects zone 0. Allocating and freeing must use the same env, as the zone is taken
// from it both times.
VM_Zone PS_Zone(const PS_Environment* env) { return env == nullptr ? 0 : env->Zone; }

void* PS_Alloc(PS_Environment* env, int32_t size, void** variable) {
    return VM_Alloc_Into(size, variable, PS_Zone(env));
}

void PS_Free(PS_Environment* env, int32_t size, void** variable) {
    VM_Free_Into(size, variable, PS_Zone(env));
}

void* PS_Alloc_Block(int32_t size, void** variable) { return VM_Alloc_Into(size, variable, 0); }

void PS_Free_Block(int32_t size, void** variable) { VM_Free_Into(size, variable, 0); }

namespace {

template <class T>
T* alloc_record(PS_Environment* env) {
    return static_cast<T*>(VM_Alloc(static_cast<int32_t>(sizeof(T)), PS_Zone(env)));
}

template <class T>
void free_record(PS_Environment* env, T*& record) {
    VM_Free(static_cast<int32_t>(sizeof(T)), record, PS_Zone(env));
    record = nullptr;
}

PS_Item* new_item(PS_Environment* env, int16_t type) {
    auto* item = alloc_record<PS_Item>(env);
    if (item != nullptr) {
        item->type = type;
    }
    return item;
}

void free_item_record(PS_Environment* env, PS_Item* item) { free_record(env, item); }

// Frees a string body's text and record (its count has reached 0).
void free_string_body(PS_Environment* env, PS_String_Body* body) {
    // The text was built with placement new, so its destructor has to be called by hand before the
    // record goes.
    body->text.~LIB_String();
    free_record(env, body);
}

void free_array_body(PS_Environment* env, PS_Array_Body* body) {
    // Off the live list first: releasing the elements can run other frees, and the list must not
    // lead to a body that is going away.
    PS_Unlink_Body(&body->link);
    if (body->elements != nullptr) {
        PS_Release_Item_Array(env, body->count, &body->elements);
    }
    free_record(env, body);
}

void free_dict_body(PS_Environment* env, PS_Dict_Body* body) {
    PS_Unlink_Body(&body->link);
    ++PS_Dict_Generation;
    VM_Zone zone = PS_Zone(env);
    int32_t bytes = VM_Array_Bytes(body->capacity, sizeof(void*));
    // The loop runs to capacity, not count; empty slots hold null, which PS_Release_Item skips.
    // Each array is tested on its own, so a body that lacks some of them comes apart too.
    for (int32_t i = 0; i < body->capacity; ++i) {
        if (body->keys != nullptr) {
            PS_Release_Item(env, &body->keys[i]);
        }
        if (body->values != nullptr) {
            PS_Release_Item(env, &body->values[i]);
        }
        if (body->key_texts != nullptr && body->key_texts[i] != nullptr) {
            LIB_String_Delete(body->key_texts[i]);
            body->key_texts[i] = nullptr;
        }
    }
    VM_Free(bytes, body->keys, zone);
    VM_Free(bytes, body->values, zone);
    VM_Free(bytes, body->key_texts, zone);
    VM_Free(VM_Array_Bytes(body->capacity, sizeof(uint32_t)), body->key_hashes, zone);
    free_record(env, body);
}

void free_stack_body(PS_Environment* env, PS_Stack_Body* body) {
    VM_Zone zone = PS_Zone(env);
    if (body->flags != nullptr) {
        VM_Free(VM_Array_Bytes(body->capacity, sizeof(uint32_t)), body->flags, zone);
    }
    if (body->slots != nullptr) {
        // All slots are released, used or not, so a slot above the top must be null or hold a
        // counted item.
        for (int32_t i = 0; i < body->capacity; ++i) {
            PS_Release_Item(env, &body->slots[i]);
        }
        VM_Free(VM_Array_Bytes(body->capacity, sizeof(PS_Item*)), body->slots, zone);
    }
    free_record(env, body);
}

// The new item gets its own PS_View but shares the source's body, so a write through one is seen
// through the other. start counts from 1 in the body, not in the source's view: for a source that
// begins at 4, its third element is start 6. The caller must keep start and length within the
// body.
PS_Item* create_view_item(PS_Environment* env, PS_Item* source, int16_t type, int32_t start,
                          int32_t length) {
    if (source == nullptr || source->type != type || source->value.view == nullptr) {
        return nullptr;
    }
    PS_Item* item = new_item(env, type);
    if (item == nullptr) {
        return nullptr;
    }
    auto* view = alloc_record<PS_View>(env);
    if (view == nullptr) {
        free_item_record(env, item);
        return nullptr;
    }
    view->start = start;
    view->length = length < 0 ? 0 : static_cast<uint32_t>(length);
    view->body = source->value.view->body;
    if (type == PS_TYPE_STRING) {
        ++static_cast<PS_String_Body*>(view->body)->ref_count;
    } else {
        ++static_cast<PS_Array_Body*>(view->body)->ref_count;
    }
    // These flags belong to the item, not the body, so they are copied, and a later change to one
    // item does not reach the other.
    item->executable = source->executable;
    item->access = source->access;
    item->value.view = view;
    return item;
}

}  // namespace

PS_Item* PS_Create_Integer_Item(PS_Environment* env, int32_t value) {
    PS_Item* item = new_item(env, PS_TYPE_INTEGER);
    if (item != nullptr) {
        item->value.integer = value;
    }
    return item;
}

PS_Item* PS_Create_Real_Item(PS_Environment* env, float value) {
    PS_Item* item = new_item(env, PS_TYPE_REAL);
    if (item != nullptr) {
        item->value.real = value;
    }
    return item;
}

PS_Item* PS_Create_Boolean_Item(PS_Environment* env, uint8_t value) {
    PS_Item* item = new_item(env, PS_TYPE_BOOLEAN);
    if (item != nullptr) {
        item->value.boolean = value != 0 ? 1 : 0;
    }
    return item;
}

// A negative length is taken as 0; one above LIB_String_Max_Length gives null. The view starts at
// 1 and covers the whole text, and the body begins with one holder, this view.
PS_View* PS_Create_String_Value(PS_Environment* env, int32_t length) {
    if (length < 0) {
        length = 0;
    }
    if (static_cast<uint32_t>(length) > LIB_String_Max_Length) {
        return nullptr;
    }
    auto* view = alloc_record<PS_View>(env);
    auto* body = alloc_record<PS_String_Body>(env);
    if (view == nullptr || body == nullptr) {
        if (view != nullptr) free_record(env, view);
        if (body != nullptr) free_record(env, body);
        return nullptr;
    }
    // The string is built in zone 0 although the record lies in the environment's zone. From here
    // on a failure must go through free_string_body, which destroys the text; before this line the
    // bare records are freed.
    new (&body->text) LIB_String(VM_Zone{0});
    if (!body->text.SetLength(static_cast<uint32_t>(length))) {
        free_string_body(env, body);
        free_record(env, view);
        return nullptr;
    }
    body->ref_count = 1;
    view->start = 1;
    view->length = static_cast<uint32_t>(length);
    view->body = body;
    return view;
}

PS_View* PS_Create_String_Value(PS_Environment* env, const LIB_String& text) {
    PS_View* view = PS_Create_String_Value(env, static_cast<int32_t>(text.Length()));
    if (view != nullptr) {
        static_cast<PS_String_Body*>(view->body)->text.Assign(text);
    }
    return view;
}

PS_Item* PS_Create_Sized_String_Item(PS_Environment* env, int32_t length) {
    PS_Item* item = new_item(env, PS_TYPE_STRING);
    if (item == nullptr) {
        return nullptr;
    }
    item->value.view = PS_Create_String_Value(env, length);
    if (item->value.view == nullptr) {
        free_item_record(env, item);
        return nullptr;
    }
    return item;
}

PS_Item* PS_Create_String_Item(PS_Environment* env, const LIB_String& text) {
    PS_Item* item = new_item(env, PS_TYPE_STRING);
    if (item == nullptr) {
        return nullptr;
    }
    item->value.view = PS_Create_String_Value(env, text);
    if (item->value.view == nullptr) {
        free_item_record(env, item);
        return nullptr;
    }
    return item;
}

PS_View* PS_Create_Array_Value(PS_Environment* env, int32_t count) {
    if (count < 0) {
        count = 0;
    }
    // A negative byte count is refused before anything is allocated, so there is nothing to give
    // back.
    int32_t bytes = VM_Array_Bytes(count, sizeof(PS_Item*));
    if (bytes < 0) {
        return nullptr;
    }
    auto* view = alloc_record<PS_View>(env);
    auto* body = alloc_record<PS_Array_Body>(env);
    PS_Item** elements = nullptr;
    // An empty array has no element block, so null elements are a failure only when count is above
    // 0.
    if (count > 0) {
        elements = static_cast<PS_Item**>(VM_Alloc(bytes, PS_Zone(env)));
    }
    if (view == nullptr || body == nullptr || (count > 0 && elements == nullptr)) {
        if (view != nullptr) free_record(env, view);
        if (body != nullptr) free_record(env, body);
        VM_Free(bytes, elements, PS_Zone(env));
        return nullptr;
    }
    body->ref_count = 1;
    body->count = count;
    body->elements = elements;
    // Linked only once the body is complete, since PS_Free_Live_Bodies reads the count and
    // elements of every linked array.
    PS_Link_Body(env, &body->link, PS_TYPE_ARRAY, body);
    view->start = 1;
    view->length = static_cast<uint32_t>(count);
    view->body = body;
    return view;
}

PS_Item* PS_Create_Array_Item(PS_Environment* env, int32_t count) {
    PS_Item* item = new_item(env, PS_TYPE_ARRAY);
    if (item == nullptr) {
        return nullptr;
    }
    item->value.view = PS_Create_Array_Value(env, count);
    if (item->value.view == nullptr) {
        free_item_record(env, item);
        return nullptr;
    }
    return item;
}

PS_Item* PS_Create_Dict_Item(PS_Environment* env, int32_t capacity) {
    // A null env is refused here, while the integer and array creators use zone 0 for it.
    PS_Item* item = env == nullptr ? nullptr : new_item(env, PS_TYPE_DICT);
    if (item != nullptr) {
        item->value.dict = PS_Create_Dict_Value(env, capacity);
        if (item->value.dict == nullptr) {
            free_item_record(env, item);
            item = nullptr;
        }
    }
    if (item == nullptr && VM_State.VM_Trace != 0) {
        std::cout << "(PS_Create_Dict_Item) FATAL Cannot create item " << std::endl;
    }
    return item;
}

namespace {

PS_Item* create_stack_item(PS_Environment* env, int32_t capacity, uint8_t with_flags) {
    PS_Item* item = env == nullptr ? nullptr : new_item(env, PS_TYPE_STACK);
    if (item != nullptr) {
        item->value.stack = PS_Create_Stack_Value(env, capacity, with_flags);
        if (item->value.stack == nullptr) {
            free_item_record(env, item);
            item = nullptr;
        }
    }
    if (item == nullptr && VM_State.VM_Trace != 0) {
        std::cout << "(PS_Create_Stack_Item) FATAL Cannot create item " << std::endl;
    }
    return item;
}

}  // namespace

PS_Item* PS_Create_Stack_Item(PS_Environment* env, int32_t capacity) {
    return create_stack_item(env, capacity, 0);
}

PS_Item* PS_Create_Exec_Stack_Item(PS_Environment* env, int32_t capacity) {
    return create_stack_item(env, capacity, 1);
}

PS_Item* PS_Create_Operator_Item(PS_Environment* env, int32_t opcode) {
    PS_Item* item = new_item(env, PS_TYPE_OpCode);
    if (item != nullptr) {
        item->executable = 1;
        item->value.opcode = opcode;
    }
    return item;
}

namespace {

// Names are not shared: each item holds its own LIB_String, deleted with it. executable is 1 for a
// name to be executed and 0 for a literal one.
PS_Item* create_name(PS_Environment* env, const LIB_String& text, int32_t executable) {
    PS_Item* item = new_item(env, PS_TYPE_NAME);
    if (item == nullptr) {
        return nullptr;
    }
    item->value.name = LIB_String_New(text, PS_Zone(env));
    if (item->value.name == nullptr) {
        free_item_record(env, item);
        return nullptr;
    }
    item->executable = executable;
    return item;
}

}  // namespace

PS_Item* PS_Create_Name_Item(PS_Environment* env, const LIB_String& text) {
    return create_name(env, text, 1);
}

PS_Item* PS_Create_Literal_Name_Item(PS_Environment* env, const LIB_String& text) {
    return create_name(env, text, 0);
}

PS_Item* PS_Create_Null_Item(PS_Environment* env) { return new_item(env, PS_TYPE_NULL); }
PS_Item* PS_Create_Mark_Item(PS_Environment* env) { return new_item(env, PS_TYPE_MARK); }
PS_Item* PS_Create_Proc_Mark_Item(PS_Environment* env) { return new_item(env, PS_TYPE_PROC); }
PS_Item* PS_Create_Save_Item(PS_Environment* env) { return new_item(env, PS_TYPE_SAVE); }

PS_Item* PS_Create_Subarray_Item(PS_Environment* env, PS_Item* array, int32_t start,
                                 int32_t length) {
    return create_view_item(env, array, PS_TYPE_ARRAY, start, length);
}

PS_Item* PS_Create_Substring_Item(PS_Environment* env, PS_Item* string, int32_t start,
                                  int32_t length) {
    return create_view_item(env, string, PS_TYPE_STRING, start, length);
}

// Points to the same dictionary body and adds a holder, with no view in between, so entries, count
// and capacity are common to both items. The item's executable and access flags are not copied.
PS_Item* PS_Create_Dict_Alias_Item(PS_Environment* env, PS_Item* dict) {
    if (dict == nullptr || dict->type != PS_TYPE_DICT || dict->value.dict == nullptr) {
        return nullptr;
    }
    PS_Item* item = new_item(env, PS_TYPE_DICT);
    if (item != nullptr) {
        item->value.dict = dict->value.dict;
        ++item->value.dict->ref_count;
    }
    return item;
}


// *variable becomes null only if this was the last holder; otherwise it still points to the item,
// though the caller has given up its share.
void PS_Release_Item(PS_Environment* env, PS_Item** variable) {
    if (variable == nullptr || *variable == nullptr) {
        return;
    }
    if (--(*variable)->ref_count <= 0) {
        PS_Free_Item(env, variable);
    }
}

namespace {

// Objects whose last holder went while another object was being freed wait here and are
// freed one after the other by the outermost free: a nesting of arrays, dictionaries or
// procedures of any depth comes apart without taking C stack.
struct Pending_Free {
    PS_Environment* env;
    PS_Item* item;
};
thread_local std::vector<Pending_Free> pending_frees;
// True while an outermost PS_Free_Item runs on this thread; nested calls then queue their item
// instead of recursing.
thread_local bool freeing_items = false;

void free_item_value(PS_Environment* env, PS_Item* item) {
    switch (item->type) {
        case PS_TYPE_ARRAY:
            if (item->value.view != nullptr) {
                // The view belongs to this item alone and goes with it; the body stays while other
                // views hold it. Elements that free_array_body releases come back to PS_Free_Item
                // and are queued there.
                auto* body = static_cast<PS_Array_Body*>(item->value.view->body);
                if (body != nullptr && --body->ref_count <= 0) {
                    free_array_body(env, body);
                }
                free_record(env, item->value.view);
            }
            break;
        case PS_TYPE_STRING:
            if (item->value.view != nullptr) {
                auto* body = static_cast<PS_String_Body*>(item->value.view->body);
                if (body != nullptr && --body->ref_count <= 0) {
                    free_string_body(env, body);
                }
                free_record(env, item->value.view);
            }
            break;
        case PS_TYPE_NAME:
            LIB_String_Delete(item->value.name);
            item->value.name = nullptr;
            break;
        case PS_TYPE_DICT:
            if (item->value.dict != nullptr && --item->value.dict->ref_count <= 0) {
                free_dict_body(env, item->value.dict);
            }
            item->value.dict = nullptr;
            break;
        case PS_TYPE_FILE:
            PS_Free_File_Value(env, item);
            break;
        case PS_TYPE_SAVE:
            if (item->value.gstate != nullptr) {
                PS_Free_GState_Value(env, item);
            }
            break;
        case PS_TYPE_STACK:
            if (item->value.stack != nullptr) {
                // A stack body has no count here: the one item owns it outright.
                free_stack_body(env, item->value.stack);
                item->value.stack = nullptr;
            }
            break;
        default:
            break;
    }
    free_item_record(env, item);
}

}  // namespace

// An item whose count is above 0 is left alone. Calling this directly suits an item that nobody
// holds yet (count 0), where PS_Release_Item would take the count to -1 and cause a dump.
void PS_Free_Item(PS_Environment* env, PS_Item** variable) {
    if (variable == nullptr || *variable == nullptr) {
        return;
    }
    PS_Item* item = *variable;
    if (item->ref_count < 0) {
        PS_Dump_Item(item, 0);  // an unbalanced release
    }
    if (item->ref_count > 0) {
        return;
    }
    *variable = nullptr;
    if (freeing_items) {
        try {
            pending_frees.push_back({env, item});
            return;
        } catch (const std::bad_alloc&) {
            // No room to wait: freed at once, on the stack.
        }
        free_item_value(env, item);
        return;
    }
    // For an array that holds an array that holds a string, freeing the outer value queues the
    // inner array; the loop takes that off, which queues the string, and the next round frees the
    // string.
    freeing_items = true;
    free_item_value(env, item);
    while (!pending_frees.empty()) {
        // Copied and popped before the free, because the free may push new entries and move the
        // vector's storage.
        Pending_Free next = pending_frees.back();
        pending_frees.pop_back();
        free_item_value(next.env, next.item);
    }
    freeing_items = false;
    // A queue that grew large gives its memory back; up to 4096 entries stay reserved for the next
    // free.
    if (pending_frees.capacity() > 4096) std::vector<Pending_Free>().swap(pending_frees);
}

// A new body goes to the head of the list. With a null env the owner stays null and the body is in
// no list.
void PS_Link_Body(PS_Environment* env, PS_Body_Link* link, uint8_t kind, void* body) {
    link->kind = kind;
    link->body = body;
    link->prev = nullptr;
    link->next = nullptr;
    link->owner = env;
    if (env == nullptr) return;
    link->next = env->Live_Bodies;
    if (link->next != nullptr) link->next->prev = link;
    env->Live_Bodies = link;
}

// A link without an owner is in no list, so a second call does nothing. A null prev means the link
// is the head, and Live_Bodies has to move on.
void PS_Unlink_Body(PS_Body_Link* link) {
    if (link->owner == nullptr) return;
    if (link->prev != nullptr) {
        link->prev->next = link->next;
    } else {
        link->owner->Live_Bodies = link->next;
    }
    if (link->next != nullptr) link->next->prev = link->prev;
    link->prev = link->next = nullptr;
    link->owner = nullptr;
}

// Takes apart rings such as an array that contains itself, whose count cannot fall to 0 by
// ordinary releases. Three passes hold each body, empty it and drop the hold: a self-containing
// array with count 1 goes to 2, back to 1 when its element is released, and to 0 in the last pass.
// A body that something else still holds stays, emptied.
void PS_Free_Live_Bodies(PS_Environment* env) {
    if (env == nullptr || env->Live_Bodies == nullptr) return;
    // A snapshot, because freeing a body unlinks it and would break a walk along next.
    std::vector<PS_Body_Link*> live;
    for (PS_Body_Link* l = env->Live_Bodies; l != nullptr; l = l->next) live.push_back(l);
    // Each body is held once more while the contents of all of them are released, so
    // that none is freed under our hands.
    for (PS_Body_Link* l : live) {
        if (l->kind == PS_TYPE_ARRAY) ++static_cast<PS_Array_Body*>(l->body)->ref_count;
        else ++static_cast<PS_Dict_Body*>(l->body)->ref_count;
    }
    for (PS_Body_Link* l : live) {
        if (l->kind == PS_TYPE_ARRAY) {
            auto* b = static_cast<PS_Array_Body*>(l->body);
            for (int32_t i = 0; i < b->count; ++i) {
                // The slot is cleared before the release, so no array leads to an item already
                // freed.
                PS_Item* e = b->elements[i];
                b->elements[i] = nullptr;
                PS_Release_Item(env, &e);
            }
        } else {
            auto* b = static_cast<PS_Dict_Body*>(l->body);
            for (int32_t i = 0; i < b->capacity; ++i) {
                PS_Item* k = b->keys[i];
                PS_Item* v = b->values[i];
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
        }
    }
    for (PS_Body_Link* l : live) {
        if (l->kind == PS_TYPE_ARRAY) {
            auto* b = static_cast<PS_Array_Body*>(l->body);
            if (--b->ref_count <= 0) free_array_body(env, b);
        } else {
            auto* b = static_cast<PS_Dict_Body*>(l->body);
            if (--b->ref_count <= 0) free_dict_body(env, b);
        }
    }
}

// Null elements are skipped. count must be the number the array was allocated with, as the size
// given to VM_Free is computed from it.
void PS_Release_Item_Array(PS_Environment* env, int32_t count, PS_Item*** array) {
    if (array == nullptr || *array == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        PS_Release_Item(env, &(*array)[i]);
    }
    VM_Free(VM_Array_Bytes(count, sizeof(PS_Item*)), *array, PS_Zone(env));
    *array = nullptr;
}

// out.data points to out.buffer, to a literal or to the item's own text, so it is usable only
// while both out and key live, and its end is given by length. False means the type has no text;
// an empty string returns true with length 0.
bool PS_Key_Text_Of(const PS_Item* key, PS_Key_Text& out) {
    out.data = out.buffer;
    out.length = 0;
    if (key == nullptr) {
        return false;
    }
    switch (key->type) {
        case PS_TYPE_INTEGER:
            // Width 9 with 8 digits puts one space in front: 255 becomes " 000000ff".
            out.length = static_cast<uint32_t>(std::snprintf(
                out.buffer, sizeof out.buffer, "%9.8x", static_cast<uint32_t>(key->value.integer)));
            return true;
        case PS_TYPE_REAL:
            // The bits of the float are printed, not its value: 1.0 becomes "3f800000". With at
            // most 8 characters this cannot equal an integer's 9, so 1 and 1.0 give different
            // texts.
            out.length = static_cast<uint32_t>(std::snprintf(
                out.buffer, sizeof out.buffer, "%2x", std::bit_cast<uint32_t>(key->value.real)));
            return true;
        case PS_TYPE_BOOLEAN:
            out.data = key->value.boolean != 0 ? "true" : "false";
            out.length = key->value.boolean != 0 ? 4 : 5;
            return true;
        case PS_TYPE_STRING: {
            const PS_View* view = key->value.view;
            if (view == nullptr || view->body == nullptr) {
                return true;
            }
            const LIB_String& text = static_cast<const PS_String_Body*>(view->body)->text;
            // Cuts the view to the text: start 3 and length 4 on 5 characters give first 3 and
            // last 6, lowered to 5, so 3 characters from offset 2. The 64-bit sum keeps start +
            // length from wrapping.
            int64_t first = view->start < 1 ? 1 : view->start;
            int64_t last = static_cast<int64_t>(view->start) + view->length - 1;
            if (last > text.Length()) {
                last = text.Length();
            }
            if (last >= first) {
                out.data = text.Text() + (first - 1);
                out.length = static_cast<uint32_t>(last - first + 1);
            }
            return true;
        }
        case PS_TYPE_NAME:
            if (key->value.name != nullptr) {
                out.data = key->value.name->Text();
                out.length = key->value.name->Length();
            }
            return true;
        default:
            return false;
    }
}

LIB_String& PS_Create_StringVal(const PS_Item* item, LIB_String& result) {
    result.SetLength(0);
    if (item == nullptr) {
        return result;
    }
    PS_Key_Text text;
    if (PS_Key_Text_Of(item, text)) {
        result.Append(text.data, text.length);
        return result;
    }
    // The message appears only for a type that is a single bit, up to PS_TYPE_PROC; other types
    // without text give the empty result silently.
    if (item->type > 0 && item->type <= PS_TYPE_PROC &&
        std::has_single_bit(static_cast<uint16_t>(item->type))) {
        std::cout << "PS_Create_StringVal called; wrong item type" << std::endl;
    }
    return result;
}

// Empty for anything but a string, names included, although PS_Key_Text_Of could give their text.
LIB_String PS_String_Text(const PS_Item* string) {
    LIB_String result;
    if (string != nullptr && string->type == PS_TYPE_STRING) {
        PS_Key_Text text;
        PS_Key_Text_Of(string, text);
        result.Append(text.data, text.length);
    }
    return result;
}

// The types must match, so a string and a name with the same letters are not equal. Objects
// without text, and empty texts, equal only themselves, by the pointer test at the top.
int PS_Items_Equal_By_Text(const PS_Item* a, const PS_Item* b) {
    if (a == b && a != nullptr) {
        return 1;
    }
    if (a == nullptr || b == nullptr || a->type != b->type) {
        return 0;
    }
    PS_Key_Text ta, tb;
    if (!PS_Key_Text_Of(a, ta) || !PS_Key_Text_Of(b, tb)) {
        return 0;
    }
    if (ta.length == 0 || tb.length == 0) {
        return 0;
    }
    return LIB_Compare_Bytes(ta.data, ta.length, tb.data, tb.length) == 0 ? 1 : 0;
}

int PS_Is_Prime(int64_t n) {
    if (n == 1) return 0;
    if (n == 2) return 1;
    if (n % 2 == 0) return 0;
    if (n < 9) return 1;
    if (n % 3 == 0) return 0;
    int64_t limit = static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(n))));
    // Steps of 2 and 4 in turn try 5, 7, 11, 13, 17, 19 and so on, leaving out multiples of 2 and
    // 3, which were ruled out above. For 49 the limit is 7, and d = 7 divides it.
    int64_t step = 2;
    for (int64_t d = 5; d <= limit; d += step, step = 6 - step) {
        if (n % d == 0) return 0;
    }
    return 1;
}

// Gives the smallest odd prime not below the request: 0 becomes 1 and then 3, 8 becomes 9 and then
// 11, 13 stays 13. Negative requests count as 0.
int32_t PS_Dict_Capacity_For(int32_t requested) {
    int64_t c = requested < 0 ? 0 : requested;
    if (c % 2 == 0) {
        ++c;
    }
    while (!PS_Is_Prime(c)) {
        c += 2;
    }
    return c > INT32_MAX ? -1 : static_cast<int32_t>(c);
}
