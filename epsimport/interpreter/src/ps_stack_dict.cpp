/*
 * Implements the interpreter's bounded stacks and its dictionaries on VM memory, with reference
 * counts on the items they hold. A dictionary is an open-addressing table keyed by the text of its
 * keys, with linear probing and no markers for removed entries. Names are resolved from the top of
 * Dict_Stack downwards, and hits are remembered in a memo that is trusted only while
 * PS_Dict_Generation stands still. Code that moves entries, adds keys or changes Dict_Stack
 * therefore has to step that counter. A push on a full environment stack leaves an error name in
 * Pending_Overflow until it is taken.
 */
#include "ps_stack_dict.h"

#include <cstring>
#include <iostream>

#include "ps_environment.h"
#include "ps_error.h"
#include "ps_key_text.h"

// Starts at 1 so that the zero-filled entries of lookup_memo, whose generation is 0, never look
// current.
uint64_t PS_Dict_Generation = 1;

// ---------------------------------------------------------------------------------------
// Stacks

PS_Stack_Body* PS_Create_Stack_Value(PS_Environment* env, int32_t capacity, uint8_t with_flags) {
    // A negative capacity counts as 0, which gives a stack that refuses every push.
    if (capacity < 0) {
        capacity = 0;
    }
    VM_Zone zone = PS_Zone(env);
    int32_t slot_bytes = VM_Array_Bytes(capacity, sizeof(PS_Item*));
    int32_t flag_bytes = VM_Array_Bytes(capacity, sizeof(uint32_t));
    if (slot_bytes < 0 || flag_bytes < 0) {
        return nullptr;
    }
    auto* body = static_cast<PS_Stack_Body*>(VM_Alloc(sizeof(PS_Stack_Body), zone));
    if (body == nullptr) {
        return nullptr;
    }
    // Only the capacity is set, so VM_Alloc is counted on for zeroed memory: count, and the flags
    // pointer of a stack made without flags, are read later without having been written here.
    body->capacity = capacity;
    if (capacity > 0) {
        body->slots = static_cast<PS_Item**>(VM_Alloc(slot_bytes, zone));
        if (with_flags != 0) {
            body->flags = static_cast<uint32_t*>(VM_Alloc(flag_bytes, zone));
        }
        // Either all the requested blocks exist or none is kept; the caller never gets a partly
        // built stack.
        if (body->slots == nullptr || (with_flags != 0 && body->flags == nullptr)) {
            VM_Free(slot_bytes, body->slots, zone);
            VM_Free(flag_bytes, body->flags, zone);
            VM_Free(sizeof(PS_Stack_Body), body, zone);
            return nullptr;
        }
    }
    return body;
}

namespace {

// Gives null for a missing item as well as for one of another type, so callers need a single test.
PS_Stack_Body* stack_body(PS_Item* stack) {
    if (stack == nullptr || stack->type != PS_TYPE_STACK) {
        return nullptr;
    }
    return stack->value.stack;
}

}  // namespace

bool PS_Push_Stack(PS_Item* stack, PS_Item* item) {
    PS_Stack_Body* body = stack_body(stack);
    // A bad argument and a full stack both return false; only the former is traced, and push_noted
    // tells the two apart by looking at the count.
    if (body == nullptr || item == nullptr) {
        if (VM_State.VM_Trace != 0) std::cout << ">>> Error PS_Push_Stack " << static_cast<const void*>(stack) << " "
                  << static_cast<const void*>(item) << std::endl;
        return false;
    }
    if (body->count >= body->capacity) {
        return false;
    }
    body->slots[body->count] = item;
    // The stack holds its own reference to the item, which a pop later hands to whoever pops.
    PS_Retain_Item(item);
    if (body->flags != nullptr) {
        constexpr int16_t composite =
            PS_TYPE_ARRAY | PS_TYPE_STRING | PS_TYPE_DICT | PS_TYPE_FILE | PS_TYPE_STACK;
        // Types are single bits, so one mask tests for all the composite types; simple items such
        // as integers get 0.
        body->flags[body->count] = (item->type & composite) != 0 ? 1 : 0;
    }
    ++body->count;
    return true;
}

void PS_Stack_Clear(PS_Environment* env, PS_Item* stack) {
    PS_Stack_Body* body = stack_body(stack);
    if (body == nullptr) {
        return;
    }
    // The pops below bypass PS_Pop_Dict_Stack, so the memo has to be made invalid here.
    if (env != nullptr && stack == env->Dict_Stack) ++PS_Dict_Generation;
    while (body->count > 0) {
        // The item is off the stack before its reference is dropped, so a release that frees it
        // leaves no dangling slot in use.
        PS_Item* item = PS_Pop_Stack(stack);
        PS_Release_Item(env, &item);
    }
    body->count = 0;
}

int32_t PS_Stack_Capacity(PS_Item* stack) {
    if (stack == nullptr || stack->value.record == nullptr) {
        return 0;
    }
    if (stack->type == PS_TYPE_STACK) {
        return stack->value.stack->capacity;
    }
    // For arrays and strings the capacity is the length of the view; any other type gives 0.
    if (stack->type == PS_TYPE_ARRAY || stack->type == PS_TYPE_STRING) {
        return static_cast<int32_t>(stack->value.view->length);
    }
    return 0;
}

namespace {

bool push_noted(PS_Environment* env, PS_Item* stack, PS_Item* item, const char* overflow) {
    if (env == nullptr) {
        return false;
    }
    if (PS_Push_Stack(stack, item)) {
        return true;
    }
    PS_Stack_Body* body = stack_body(stack);
    // Only a push that failed for lack of room is noted, and the first name stays until it is
    // taken, so later overflows do not hide the one that came first.
    if (body != nullptr && item != nullptr && body->count >= body->capacity &&
        env->Pending_Overflow == nullptr) {
        env->Pending_Overflow = overflow;
    }
    return false;
}

}  // namespace

bool PS_Push_Oper_Stack(PS_Environment* env, PS_Item* item) {
    return push_noted(env, env ? env->Oper_Stack : nullptr, item, "stackoverflow");
}
PS_Item* PS_Pop_Oper_Stack(PS_Environment* env) {
    return env ? PS_Pop_Stack(env->Oper_Stack) : nullptr;
}
PS_Item* PS_Peek_Oper_Stack(PS_Environment* env, int32_t depth) {
    return env ? PS_Stack_Peek(env->Oper_Stack, depth) : nullptr;
}
bool PS_Push_Exec_Stack(PS_Environment* env, PS_Item* item) {
    return push_noted(env, env ? env->Exec_Stack : nullptr, item, "execstackoverflow");
}
PS_Item* PS_Pop_Exec_Stack(PS_Environment* env) {
    return env ? PS_Pop_Stack(env->Exec_Stack) : nullptr;
}
bool PS_Push_Dict_Stack(PS_Environment* env, PS_Item* dict) {
    // Stepped even if the push then fails; that costs no more than a few repeated searches.
    ++PS_Dict_Generation;
    return push_noted(env, env ? env->Dict_Stack : nullptr, dict, "dictstackoverflow");
}
PS_Item* PS_Pop_Dict_Stack(PS_Environment* env) {
    ++PS_Dict_Generation;
    return env ? PS_Pop_Stack(env->Dict_Stack) : nullptr;
}
bool PS_Push_Graphic_Stack(PS_Environment* env, PS_Item* gstate) {
    // PostScript has no overflow error of its own for the graphics state stack, so limitcheck is
    // the name noted.
    return push_noted(env, env ? env->Graphic_Stack : nullptr, gstate, "limitcheck");
}
void PS_Clear_Oper_Stack(PS_Environment* env) {
    if (env) PS_Stack_Clear(env, env->Oper_Stack);
}
void PS_Clear_Exec_Stack(PS_Environment* env) {
    if (env) PS_Stack_Clear(env, env->Exec_Stack);
}
void PS_Clear_Dict_Stack(PS_Environment* env) {
    if (env) PS_Stack_Clear(env, env->Dict_Stack);
}
void PS_Clear_Graphic_Stack(PS_Environment* env) {
    if (env) PS_Stack_Clear(env, env->Graphic_Stack);
}
void PS_Clear_BuildChar_Stack(PS_Environment* env) {
    if (env) PS_Stack_Clear(env, env->Type1_BuildChar_Oper_Stack);
}

const char* PS_Take_Pending_Overflow(PS_Environment* env) {
    if (env == nullptr) {
        return nullptr;
    }
    // Reading also clears the name, so one overflow is reported once and the next one can be
    // noted.
    const char* name = env->Pending_Overflow;
    env->Pending_Overflow = nullptr;
    return name;
}

// ---------------------------------------------------------------------------------------
// Dictionaries

PS_Dict_Body* PS_Create_Dict_Value(PS_Environment* env, int32_t capacity) {
    // The real capacity is the one PS_Dict_Capacity_For returns, which need not equal the number
    // asked for; a negative result is treated as failure.
    int32_t cap = PS_Dict_Capacity_For(capacity);
    int32_t ref_bytes = cap < 0 ? -1 : VM_Array_Bytes(cap, sizeof(void*));
    int32_t hash_bytes = cap < 0 ? -1 : VM_Array_Bytes(cap, sizeof(uint32_t));
    if (ref_bytes < 0 || hash_bytes < 0) {
        return nullptr;
    }
    VM_Zone zone = PS_Zone(env);
    auto* body = static_cast<PS_Dict_Body*>(VM_Alloc(sizeof(PS_Dict_Body), zone));
    if (body == nullptr) {
        return nullptr;
    }
    // A probe takes a null key for an empty slot, so these arrays too must arrive zeroed.
    body->keys = static_cast<PS_Item**>(VM_Alloc(ref_bytes, zone));
    body->values = static_cast<PS_Item**>(VM_Alloc(ref_bytes, zone));
    body->key_texts = static_cast<LIB_String**>(VM_Alloc(ref_bytes, zone));
    body->key_hashes = static_cast<uint32_t*>(VM_Alloc(hash_bytes, zone));
    if (body->keys == nullptr || body->values == nullptr || body->key_texts == nullptr ||
        body->key_hashes == nullptr) {
        VM_Free(ref_bytes, body->keys, zone);
        VM_Free(ref_bytes, body->values, zone);
        VM_Free(ref_bytes, body->key_texts, zone);
        VM_Free(hash_bytes, body->key_hashes, zone);
        VM_Free(sizeof(PS_Dict_Body), body, zone);
        return nullptr;
    }
    // The new body starts with one reference, which belongs to the creator.
    body->ref_count = 1;
    body->count = 0;
    body->capacity = cap;
    PS_Link_Body(env, &body->link, PS_TYPE_DICT, body);
    return body;
}

// XORs the text as 32-bit words into one value. Equal texts give equal hashes, but different texts
// may share one: "abcdefgh" and "efghabcd" do, so a match must be confirmed by comparing texts.
uint32_t PS_Dict_Hash_Bytes(const char* text, uint32_t length) {
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    // Builds the word byte by byte, lowest first, so the result depends neither on alignment nor
    // on the machine's byte order.
    auto word = [p](uint32_t at) {
        return static_cast<uint32_t>(p[at]) | static_cast<uint32_t>(p[at + 1]) << 8 |
               static_cast<uint32_t>(p[at + 2]) << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
    };
    uint32_t acc = 0;
    // Only the first 32 bytes of a long text count, so long keys that differ later share a hash
    // and are told apart by the text comparison.
    if (length >= 32) {
        for (uint32_t w = 0; w < 8; ++w) {
            acc ^= word(4 * w);
        }
        return acc;
    }
    // The last one to three bytes go in first. For "abcde" the tail gives 0x65, and XOR with the
    // word 0x64636261 gives 0x64636204.
    uint32_t tail = length % 4;
    for (uint32_t i = 0; i < tail; ++i) {
        acc |= static_cast<uint32_t>(p[length - tail + i]) << (8 * i);
    }
    for (uint32_t w = 0; w < length / 4; ++w) {
        acc ^= word(4 * w);
    }
    return acc;
}

uint32_t PS_Dict_Hash(const LIB_String& key_text, int32_t capacity) {
    // Avoids a division by zero for a dictionary without slots.
    if (capacity < 1) {
        return 0;
    }
    return PS_Dict_Hash_Bytes(key_text.Text(), key_text.Length()) %
           static_cast<uint32_t>(capacity);
}

namespace {

PS_Dict_Body* dict_body(PS_Item* dict) {
    if (dict == nullptr || dict->type != PS_TYPE_DICT) {
        return nullptr;
    }
    return dict->value.dict;
}

// Probes for a text. Result: the slot holding it, or -1 with *free_slot the empty slot
// where the probe ended (-1 when every slot is taken).
int32_t probe(const PS_Dict_Body* body, const char* text, uint32_t length, uint32_t hash,
              int32_t* free_slot) {
    if (free_slot != nullptr) {
        *free_slot = -1;
    }
    int32_t cap = body->capacity;
    // The capacity must be at least 1, as it is the divisor. With capacity 11 and hash 21 the
    // probe starts at slot 10 and goes on at slot 0.
    int32_t slot = static_cast<int32_t>(hash % static_cast<uint32_t>(cap));
    // The bound ends the search in a full table, where no empty slot would stop it.
    for (int32_t n = 0; n < cap; ++n) {
        // An empty slot proves that the text is absent. This holds only because PS_Dict_Remove
        // closes the gaps it makes.
        if (body->keys[slot] == nullptr) {
            if (free_slot != nullptr) {
                *free_slot = slot;
            }
            return -1;
        }
        // Comparing the full hash first avoids a text comparison for most neighbours that merely
        // share the run of slots.
        if (body->key_hashes[slot] == hash) {
            const LIB_String* stored = body->key_texts[slot];
            if (LIB_Compare_Bytes(stored->Text(), stored->Length(), text, length) == 0) {
                return slot;
            }
        }
        if (++slot == cap) {
            slot = 0;
        }
    }
    return -1;
}

int32_t find_key(const PS_Dict_Body* body, const PS_Item* key) {
    PS_Key_Text text;
    // Keys without text are never stored, so they count as not found without a probe.
    if (body == nullptr || !PS_Key_Text_Of(key, text) || text.length == 0) {
        return -1;
    }
    return probe(body, text.data, text.length, PS_Dict_Hash_Bytes(text.data, text.length),
                 nullptr);
}

// The key must not be null; callers test that first.
bool is_key_type(const PS_Item* key) { return (key->type & PS_KEY_TYPES) != 0; }

// Stores a key object with its text and hash in an empty slot.
void place(PS_Dict_Body* body, int32_t slot, PS_Item* key, LIB_String* text, uint32_t hash) {
    // The value, the count and the references are the caller's business, because PS_Dict_Put adds
    // an entry while PS_Dict_Remove only moves one.
    body->keys[slot] = key;
    body->key_texts[slot] = text;
    body->key_hashes[slot] = hash;
}

}  // namespace

int32_t PS_Dict_Find_Slot(PS_Item* dict, PS_Item* key) {
    // The slot stays good only until the dictionary grows or loses an entry, since both can move
    // the others.
    return find_key(dict_body(dict), key);
}

namespace {

PS_Item* get_bytes(PS_Item* dict, const char* text, uint32_t length) {
    PS_Dict_Body* body = dict_body(dict);
    if (body == nullptr) {
        std::cout << "%%>>> !!! No Dict !!! >>> " << length << " ";
        if (text != nullptr) std::cout.write(text, length);
        std::cout << std::endl;
        return nullptr;
    }
    if (length == 0) {
        return nullptr;
    }
    int32_t slot = probe(body, text, length, PS_Dict_Hash_Bytes(text, length), nullptr);
    if (slot < 0) {
        return nullptr;
    }
    PS_Item* value = body->values[slot];
    // The caller receives a reference of its own and has to release it; an absent key gives null
    // and no error.
    PS_Retain_Item(value);
    return value;
}

}  // namespace

PS_Item* PS_Dict_Get(PS_Item* dict, const LIB_String& key_text) {
    return get_bytes(dict, key_text.Text(), key_text.Length());
}

PS_Item* PS_Dict_Get(PS_Item* dict, const char* key_text) {
    // A null text is treated as an empty one, which finds nothing.
    return get_bytes(dict, key_text, key_text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(key_text)));
}

PS_Item* PS_Dict_Get_Key(PS_Item* dict, const PS_Item* key) {
    PS_Key_Text text;
    PS_Key_Text_Of(key, text);
    return get_bytes(dict, text.data, text.length);
}

PS_Item* PS_Dict_Get_Item(PS_Environment* env, PS_Item* dict, PS_Item* key, PS_Item** result) {
    if (result != nullptr) {
        *result = nullptr;
    }
    if (dict == nullptr || key == nullptr) {
        return PS_Raise_Error(env, "undefined");
    }
    if (!is_key_type(key)) {
        return PS_Raise_Error(env, "typecheck");
    }
    PS_Dict_Body* body = dict_body(dict);
    // An item that is no dictionary yields a null body and so ends in "undefined" like an absent
    // key, not in "typecheck". Null as the function's result means success.
    int32_t slot = find_key(body, key);
    if (slot < 0) {
        return PS_Raise_Error(env, "undefined");
    }
    if (result != nullptr) {
        *result = body->values[slot];
        PS_Retain_Item(*result);
    }
    return nullptr;
}

PS_Item* PS_Dict_Put(PS_Environment* env, PS_Item* dict, PS_Item* key, PS_Item* value) {
    if (dict == nullptr || key == nullptr || value == nullptr) {
        return PS_Raise_Error(env, "undefined");
    }
    PS_Dict_Body* body = dict_body(dict);
    if (body == nullptr || !is_key_type(key)) {
        return PS_Raise_Error(env, "typecheck");
    }
    PS_Key_Text text;
    PS_Key_Text_Of(key, text);
    if (text.length == 0) {
        return nullptr;  // a key without text is never stored
    }
    uint32_t hash = PS_Dict_Hash_Bytes(text.data, text.length);
    int32_t free_slot = -1;
    int32_t slot = probe(body, text.data, text.length, hash, &free_slot);
    if (slot >= 0) {
        // The new value is retained before the old one is released, because they may be the same
        // item and the release could free it. The generation stays as it is: the memo remembers
        // the slot, not the value, and so sees the replacement.
        PS_Retain_Item(value);
        PS_Item* old = body->values[slot];
        body->values[slot] = value;
        PS_Release_Item(env, &old);
        return nullptr;
    }
    // Checked only for a new key, so a full dictionary still accepts new values for the keys it
    // has.
    if (body->count >= body->capacity || free_slot < 0) {
        return PS_Raise_Error(env, "dictfull");
    }
    // The dictionary keeps its own copy of the text, made before the table is touched, so a
    // shortage of memory leaves the table unchanged.
    LIB_String* stored = LIB_String_New(text.data, text.length, PS_Zone(env));
    if (stored == nullptr) {
        return PS_Raise_Error(env, "VMerror");
    }
    place(body, free_slot, key, stored, hash);
    // A new key may hide the same name in a dictionary further down the stack, which the memo
    // could still point to.
    ++PS_Dict_Generation;
    body->values[free_slot] = value;
    PS_Retain_Item(key);
    PS_Retain_Item(value);
    ++body->count;
    return nullptr;
}

namespace {

// Gives the body room for about twice its entries, every entry placed anew; false when
// the memory is short (the body stays as it was).
bool grow(PS_Environment* env, PS_Dict_Body* body) {
    // Keeps 2 * capacity + 1 within 32 bits; a capacity of 5 asks for 11.
    if (body->capacity >= INT32_MAX / 4) return false;
    const int32_t cap = PS_Dict_Capacity_For(2 * body->capacity + 1);
    const int32_t ref_bytes = cap < 0 ? -1 : VM_Array_Bytes(cap, sizeof(void*));
    const int32_t hash_bytes = cap < 0 ? -1 : VM_Array_Bytes(cap, sizeof(uint32_t));
    if (ref_bytes < 0 || hash_bytes < 0) return false;
    VM_Zone zone = PS_Zone(env);
    auto* keys = static_cast<PS_Item**>(VM_Alloc(ref_bytes, zone));
    auto* values = static_cast<PS_Item**>(VM_Alloc(ref_bytes, zone));
    auto* texts = static_cast<LIB_String**>(VM_Alloc(ref_bytes, zone));
    auto* hashes = static_cast<uint32_t*>(VM_Alloc(hash_bytes, zone));
    if (keys == nullptr || values == nullptr || texts == nullptr || hashes == nullptr) {
        VM_Free(ref_bytes, keys, zone);
        VM_Free(ref_bytes, values, zone);
        VM_Free(ref_bytes, texts, zone);
        VM_Free(hash_bytes, hashes, zone);
        return false;
    }
    // Entries move with their references and stored hashes, so nothing is retained, released or
    // hashed again. Keys are already distinct, so the first empty slot will do without comparing
    // texts.
    for (int32_t i = 0; i < body->capacity; ++i) {
        if (body->keys[i] == nullptr) continue;
        int32_t slot = static_cast<int32_t>(body->key_hashes[i] % static_cast<uint32_t>(cap));
        while (keys[slot] != nullptr) slot = slot + 1 == cap ? 0 : slot + 1;
        keys[slot] = body->keys[i];
        values[slot] = body->values[i];
        texts[slot] = body->key_texts[i];
        hashes[slot] = body->key_hashes[i];
    }
    // The old sizes come from body->capacity and must therefore be worked out before it is
    // overwritten below.
    const int32_t old_refs = VM_Array_Bytes(body->capacity, sizeof(void*));
    VM_Free(old_refs, body->keys, zone);
    VM_Free(old_refs, body->values, zone);
    VM_Free(old_refs, body->key_texts, zone);
    VM_Free(VM_Array_Bytes(body->capacity, sizeof(uint32_t)), body->key_hashes, zone);
    body->keys = keys;
    body->values = values;
    body->key_texts = texts;
    body->key_hashes = hashes;
    body->capacity = cap;
    // Slots remembered in the memo belong to the old layout.
    ++PS_Dict_Generation;
    return true;
}

}  // namespace

PS_Item* PS_Dict_Put_Growing(PS_Environment* env, PS_Item* dict, PS_Item* key, PS_Item* value) {
    PS_Dict_Body* body = dict_body(dict);
    // The table grows only when it is full and the key is new; replacing a value never enlarges
    // it. Unusable arguments skip the growth and get their error from PS_Dict_Put.
    if (body != nullptr && key != nullptr && value != nullptr && is_key_type(key) &&
        body->count >= body->capacity && find_key(body, key) < 0 && !grow(env, body)) {
        return PS_Raise_Error(env, "VMerror");
    }
    return PS_Dict_Put(env, dict, key, value);
}

PS_Item* PS_Dict_Put_Text(PS_Environment* env, PS_Item* dict, const LIB_String& key_text,
                          PS_Item* value) {
    PS_Item* key = PS_Create_Literal_Name_Item(env, key_text);
    if (key == nullptr) {
        return PS_Raise_Error(env, "VMerror");
    }
    // Holds the new key during the put. The release afterwards leaves it to the dictionary, or
    // frees it when the dictionary kept the key it already had or the put failed.
    PS_Retain_Item(key);
    PS_Item* error = PS_Dict_Put(env, dict, key, value);
    PS_Release_Item(env, &key);
    return error;
}

PS_Item* PS_Dict_Remove(PS_Environment* env, PS_Item* dict, PS_Item* key) {
    PS_Dict_Body* body = dict_body(dict);
    if (body == nullptr || key == nullptr || !is_key_type(key)) {
        return nullptr;
    }
    int32_t slot = find_key(body, key);
    if (slot < 0) {
        return nullptr;
    }
    // Removing an entry can move its neighbours, so remembered slots no longer hold.
    ++PS_Dict_Generation;
    // The dictionary's reference to the value passes to the caller, who has to release it; hence
    // the key is released here but the value is not.
    PS_Item* value = body->values[slot];
    PS_Release_Item(env, &body->keys[slot]);
    body->keys[slot] = nullptr;
    body->values[slot] = nullptr;
    LIB_String_Delete(body->key_texts[slot]);
    body->key_texts[slot] = nullptr;
    body->key_hashes[slot] = 0;
    --body->count;
    // The keys that probing placed after the emptied slot move back to where a probe for
    // them now ends, so that every remaining key stays reachable.
    int32_t cap = body->capacity;
    int32_t next = slot + 1 == cap ? 0 : slot + 1;
    // The run ends at the first empty slot. Say the capacity is 11 and two keys have hash 21, the
    // first in slot 10 and the second in slot 0: removing the first moves the second to slot 10.
    for (int32_t n = 1; n < cap && body->keys[next] != nullptr; ++n) {
        PS_Item* k = body->keys[next];
        PS_Item* v = body->values[next];
        LIB_String* t = body->key_texts[next];
        uint32_t h = body->key_hashes[next];
        // The slot is emptied before the search so that the entry may land in it again, which also
        // guarantees that the search below ends.
        body->keys[next] = nullptr;
        body->values[next] = nullptr;
        body->key_texts[next] = nullptr;
        int32_t to = static_cast<int32_t>(h % static_cast<uint32_t>(cap));
        while (body->keys[to] != nullptr) {
            to = to + 1 == cap ? 0 : to + 1;
        }
        place(body, to, k, t, h);
        body->values[to] = v;
        next = next + 1 == cap ? 0 : next + 1;
    }
    return value;
}

PS_Item* PS_Define_In_Current_Dict(PS_Environment* env, PS_Item* key, PS_Item* value) {
    PS_Item* current = env == nullptr ? nullptr : PS_Stack_Peek(env->Dict_Stack, 1);
    if (current == nullptr) {
        return PS_Raise_Error(env, "dictstackunderflow");
    }
    // Definitions go into the top dictionary and enlarge it when needed, so a full one does not
    // raise "dictfull" here.
    return PS_Dict_Put_Growing(env, current, key, value);
}

void PS_Lookup_Dict_Stack(PS_Environment* env, PS_Item* key, PS_Item** dict, int32_t* slot) {
    if (dict != nullptr) *dict = nullptr;
    if (slot != nullptr) *slot = -1;
    if (env == nullptr || key == nullptr) {
        return;
    }
    PS_Stack_Body* stack = stack_body(env->Dict_Stack);
    if (stack == nullptr) {
        return;
    }
    // Searched from the top down, so the newest dictionary wins. The dictionary handed back is
    // borrowed, without a reference added, and entries that are no dictionaries are passed over.
    for (int32_t i = stack->count - 1; i >= 0; --i) {
        int32_t found = find_key(dict_body(stack->slots[i]), key);
        if (found >= 0) {
            if (dict != nullptr) *dict = stack->slots[i];
            if (slot != nullptr) *slot = found;
            return;
        }
    }
}

namespace {

// What the last lookups of a text found (the slot of the dictionary that held it), valid
// while PS_Dict_Generation stays as it was when it was found.
struct Lookup_Memo {
    const PS_Environment* env;
    uint64_t generation;
    // Holds no reference, so it may be followed only after env and generation have been found to
    // match.
    PS_Dict_Body* body;
    int32_t slot;
};

// Each text has exactly one possible entry here; texts that share it simply overwrite one another.
Lookup_Memo lookup_memo[512];

PS_Item* lookup_bytes(PS_Environment* env, const char* text, uint32_t length,
                      PS_Item** result) {
    PS_Stack_Body* stack = env == nullptr ? nullptr : stack_body(env->Dict_Stack);
    if (stack != nullptr && length > 0) {
        uint32_t hash = PS_Dict_Hash_Bytes(text, length);
        // The shift keeps the top 9 bits of the 32-bit product, an index from 0 to 511; hash 1
        // gives entry 316.
        Lookup_Memo& memo = lookup_memo[(hash * 2654435761u) >> 23];
        // The order matters: body may be gone once the generation has moved on, so it is read
        // last. Hash and text are still compared, since other texts can share the entry.
        if (memo.env == env && memo.generation == PS_Dict_Generation &&
            memo.body->key_hashes[memo.slot] == hash) {
            const LIB_String* stored = memo.body->key_texts[memo.slot];
            if (stored != nullptr &&
                LIB_Compare_Bytes(stored->Text(), stored->Length(), text, length) == 0) {
                *result = memo.body->values[memo.slot];
                PS_Retain_Item(*result);
                return nullptr;
            }
        }
        for (int32_t i = stack->count - 1; i >= 0; --i) {
            PS_Dict_Body* body = dict_body(stack->slots[i]);
            if (body == nullptr) {
                LIB_String shown(text, length, 0);
                PS_Dict_Get(stack->slots[i], shown);  // reports the entry that is no dictionary
                continue;
            }
            int32_t slot = probe(body, text, length, hash, nullptr);
            if (slot >= 0) {
                // Only hits are remembered; an undefined name is searched for in full each time.
                memo = Lookup_Memo{env, PS_Dict_Generation, body, slot};
                *result = body->values[slot];
                PS_Retain_Item(*result);
                return nullptr;
            }
        }
    }
    // A missing environment, an unusable stack and an empty text end here too, with the same error
    // as an unknown name.
    return PS_Raise_Error(env, "undefined");
}

}  // namespace

PS_Item* PS_Lookup_Name(PS_Environment* env, PS_Item* key, PS_Item** result) {
    PS_Item* ignored = nullptr;
    // A caller who only wants to know whether the name exists passes null. The value's reference
    // then goes to ignored and is dropped after the lookup.
    if (result == nullptr) {
        result = &ignored;
    }
    *result = nullptr;
    if (key != nullptr && !is_key_type(key)) {
        return PS_Raise_Error(env, "typecheck");
    }
    PS_Key_Text text;
    // A null key passes the type test above and is turned into "undefined" here.
    if (!PS_Key_Text_Of(key, text)) {
        return PS_Raise_Error(env, "undefined");
    }
    PS_Item* error = lookup_bytes(env, text.data, text.length, result);
    PS_Release_Item(env, &ignored);
    return error;
}

PS_Item* PS_Lookup_Text(PS_Environment* env, const LIB_String& key_text, PS_Item** result) {
    PS_Item* ignored = nullptr;
    if (result == nullptr) {
        result = &ignored;
    }
    *result = nullptr;
    PS_Item* error = lookup_bytes(env, key_text.Text(), key_text.Length(), result);
    PS_Release_Item(env, &ignored);
    return error;
}

PS_Item* PS_Add_C_Function(PS_Environment* env, const LIB_String& name, PS_C_Function function) {
    PS_Item* op = PS_Create_Operator_Item(env, 0);
    PS_Item* key = PS_Create_Name_Item(env, name);
    if (op == nullptr || key == nullptr) {
        // These items have not been retained yet, so whichever of the two was made is freed
        // directly instead of released.
        PS_Free_Item(env, &op);
        PS_Free_Item(env, &key);
        return PS_Raise_Error(env, "VMerror");
    }
    op->callback = function;
    // Temporary references protect both items during the definition; after the releases the
    // dictionary's references remain, or the items go if the definition failed.
    PS_Retain_Item(op);
    PS_Retain_Item(key);
    PS_Item* error = PS_Define_In_Current_Dict(env, key, op);
    PS_Release_Item(env, &op);
    PS_Release_Item(env, &key);
    return error;
}

PS_Item* PS_Define_C_Function(PS_Environment* env, const LIB_String& name,
                              PS_C_Function function) {
    PS_Item* found = nullptr;
    PS_Item* error = PS_Lookup_Text(env, name, &found);
    if (error != nullptr) {
        return error;
    }
    // PS_Dict_Put refuses null values, so a successful lookup has set found.
    if (found->type != PS_TYPE_OpCode) {
        PS_Release_Item(env, &found);
        return PS_Raise_Error(env, "typecheck");
    }
    // Changes the operator item in place, so everything that holds this same item gets the new
    // function. The dictionary entry stays the same, and the generation need not be stepped.
    found->value.opcode = 0;
    found->callback = function;
    PS_Release_Item(env, &found);
    return nullptr;
}
