// Byte scripts of dictionary and stack operations, checked against a std::map and a
// std::vector model. Keys of every key type; equal texts across types are one key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "ps_environment.h"
#include "ps_error.h"
#include "ps_item.h"
#include "ps_stack_dict.h"

namespace {

// Replays the input as a script against an interpreter dictionary and execution stack and, in
// step, against two standard containers, aborting at the first difference. The first two bytes
// size the dictionary and the stack; after them each operation takes one byte to select it and
// further bytes for its key or depth. Keys are built together with the text the model files them
// under, and errors are compared as indexes planted in the error dictionary during setup. After
// the script, the remaining entries are looked up once more, everything is released, and the
// memory count must equal its starting value.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(byte()) << (8 * i);
        return w;
    }
};

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "model mismatch: %s\n", what);
        std::abort();
    }
}

// A key object and the text the model expects for it.
PS_Item* make_key(PS_Environment* env, Reader& in, std::string& text) {
    uint8_t kind = in.byte() % 6;
    char buffer[16];
    switch (kind) {
        case 0: {
            uint32_t v = in.word();
            // The leading space and eight digits are part of the key: 10 gives " 0000000a" and -1
            // gives " ffffffff". Both take nine characters and the terminator, within the 16-byte
            // buffer.
            std::snprintf(buffer, sizeof buffer, " %08x", v);
            text = buffer;
            return PS_Create_Integer_Item(env, static_cast<int32_t>(v));
        }
        case 1: {
            uint32_t bits = in.word();
            // A real is keyed by its bit pattern, not its decimal value: 1.0 gives "3f800000". The
            // width pads to just two places, so zero bits give " 0".
            std::snprintf(buffer, sizeof buffer, "%2x", bits);
            text = buffer;
            float f;
            std::memcpy(&f, &bits, 4);
            return PS_Create_Real_Item(env, f);
        }
        case 2: {
            uint8_t b = in.byte() & 1;
            text = b ? "true" : "false";
            return PS_Create_Boolean_Item(env, b);
        }
        case 5: {  // a non-key type
            // The empty text is no expectation here; callers must test the key's type before they
            // look at the text.
            text.clear();
            return PS_Create_Array_Item(env, in.byte() % 3);
        }
        default: {
            // Short texts of a small alphabet collide often, across types too (" 0000000a",
            // "true", "3f800000").
            static const char alphabet[] = {'t', 'r', 'u', 'e', ' ', '0', 'a', 'f', '\0', '3', '8'};
            // Lengths run from 0 to 9, and nine is just enough to spell an integer key's text.
            // Zero gives the empty key, which a put must ignore.
            size_t n = in.byte() % 10;
            text.clear();
            for (size_t i = 0; i < n; ++i) text.push_back(alphabet[in.byte() % sizeof alphabet]);
            LIB_String s(text.data(), static_cast<uint32_t>(text.size()), 0);
            return kind == 3 ? PS_Create_String_Item(env, s) : PS_Create_Name_Item(env, s);
        }
    }
}

// Reduces an error to a number and gives up its reference: -1 for no error, -2 for an error that
// is not an integer, otherwise the index stored under that error's name.
int error_index(PS_Environment* env, PS_Item* error) {
    if (error == nullptr) return -1;
    int index = error->type == PS_TYPE_INTEGER ? error->value.integer : -2;
    PS_Release_Item(env, &error);
    return index;
}

int index_of(const char* name) {
    for (int i = 0; i < PS_Error_Name_Count; ++i) {
        if (std::strcmp(PS_Error_Names[i], name) == 0) return i;
    }
    // Differs from both -1 and -2, so a misspelt name fails the check instead of matching "no
    // error".
    return -3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Taken before the first allocation, so the comparison at the end covers the environment block
    // too.
    int32_t used_at_start = VM_State.VM_Used;
    Reader in{data, size};
    void* memory = nullptr;
    PS_Alloc_Block(sizeof(PS_Environment), &memory);
    auto* env = new (memory) PS_Environment{};
    env->Error_Dict = PS_Create_Dict_Item(env, 50);
    PS_Retain_Item(env->Error_Dict);
    // Each error name maps to its own position in the table, which lets the checks below tell one
    // error from another. This has to be in place before an operation can fail.
    for (int i = 0; i < PS_Error_Name_Count; ++i) {
        PS_Item* e = PS_Dict_Put_Text(env, env->Error_Dict, LIB_String(PS_Error_Names[i]),
                                      PS_Create_Integer_Item(env, i));
        check(e == nullptr, "errordict");
    }
    const int32_t asked = in.byte() % 40;
    PS_Item* dict = PS_Create_Dict_Item(env, asked);
    PS_Retain_Item(dict);
    // The model follows the capacity the dictionary reports, not the one asked for.
    const int32_t capacity = dict->value.dict->capacity;
    const int32_t stack_capacity = in.byte() % 8;
    PS_Item* stack = PS_Create_Exec_Stack_Item(env, stack_capacity);
    PS_Retain_Item(stack);

    std::map<std::string, int32_t> model;
    std::vector<int32_t> stack_model;
    int32_t next_value = 0;

    while (in.more()) {
        uint8_t op = in.byte() % 6;
        if (op <= 2) {
            std::string text;
            PS_Item* key = make_key(env, in, text);
            // Ends the script early, but the final lookups and the cleanup still run.
            if (key == nullptr) break;
            PS_Retain_Item(key);
            bool key_type = (key->type & PS_KEY_TYPES) != 0;
            if (op == 0) {
                PS_Item* value = PS_Create_Integer_Item(env, next_value);
                PS_Retain_Item(value);
                int err = error_index(env, PS_Dict_Put(env, dict, key, value));
                if (!key_type) {
                    check(err == index_of("typecheck"), "put typecheck");
                } else if (text.empty()) {
                    // Tested before the capacity, so an empty key gives no error even when the
                    // dictionary is full, and the model stays unchanged.
                    check(err == -1, "empty key ignored");
                } else if (model.count(text) == 0 && static_cast<int32_t>(model.size()) >= capacity) {
                    check(err == index_of("dictfull"), "dictfull");
                } else {
                    check(err == -1, "put ok");
                    model[text] = next_value;
                }
                // Advances after refused puts as well, so no two puts or pushes share a value and
                // a stale entry shows up as a wrong number.
                ++next_value;
                PS_Release_Item(env, &value);
            } else if (op == 1) {
                PS_Item* found = nullptr;
                int err = error_index(env, PS_Dict_Get_Item(env, dict, key, &found));
                auto it = model.find(text);
                if (!key_type) {
                    check(err == index_of("typecheck"), "get typecheck");
                } else if (it == model.end()) {
                    check(err == index_of("undefined") && found == nullptr, "get undefined");
                } else {
                    check(err == -1 && found != nullptr && found->value.integer == it->second, "get value");
                }
                PS_Release_Item(env, &found);
            } else {
                PS_Item* removed = PS_Dict_Remove(env, dict, key);
                auto it = model.find(text);
                // Unlike put and get, removal reports neither a wrong key type nor a missing key
                // as an error; both yield null.
                if (!key_type || it == model.end()) {
                    check(removed == nullptr, "remove absent");
                } else {
                    check(removed != nullptr && removed->value.integer == it->second, "remove value");
                    model.erase(it);
                }
                PS_Release_Item(env, &removed);
            }
            // Also catches a refused put or a failed lookup that changed the number of entries.
            check(dict->value.dict->count == static_cast<int32_t>(model.size()), "count");
            PS_Release_Item(env, &key);
        } else if (op == 3) {
            PS_Item* item = PS_Create_Integer_Item(env, next_value);
            bool pushed = PS_Push_Stack(stack, item);
            check(pushed == (static_cast<int32_t>(stack_model.size()) < stack_capacity), "push");
            if (pushed) {
                stack_model.push_back(next_value);
            } else {
                // A refused push leaves the item with the caller, and it was never retained here,
                // so it is freed directly.
                PS_Free_Item(env, &item);
            }
            ++next_value;
        } else if (op == 4) {
            PS_Item* item = PS_Pop_Stack(stack);
            if (stack_model.empty()) {
                check(item == nullptr, "pop empty");
            } else {
                check(item != nullptr && item->value.integer == stack_model.back(), "pop");
                stack_model.pop_back();
            }
            PS_Release_Item(env, &item);
        } else {
            // Depths run from -1 to 8, which covers both sides of the valid range.
            int32_t depth = static_cast<int32_t>(in.byte() % 10) - 1;
            PS_Item* item = PS_Stack_Peek(stack, depth);
            int32_t n = static_cast<int32_t>(stack_model.size());
            if (depth < 1 || depth > n) {
                check(item == nullptr, "peek outside");
            } else {
                // Depth 1 is the top: with 7 pushed before 9, n is 2, depth 1 reads index 1 (9)
                // and depth 2 reads index 0 (7). The peeked item stays on the stack and, unlike a
                // popped one, is not released.
                check(item != nullptr && item->value.integer == stack_model[n - depth], "peek");
            }
        }
    }
    // Every remaining key is still found with its value.
    for (auto& [text, value] : model) {
        // Looks up by plain text whatever type the key had when stored, so an entry put under
        // integer 10 must answer to " 0000000a". The explicit length keeps texts with embedded
        // zero bytes whole.
        PS_Item* found = PS_Dict_Get(dict, LIB_String(text.data(), static_cast<uint32_t>(text.size()), 0));
        check(found != nullptr && found->value.integer == value, "final lookup");
        PS_Release_Item(env, &found);
    }
    // Values still on the stack or in the dictionary must go with their container, or the last
    // check fails. The environment is passed to these releases, so it is destroyed after them.
    PS_Release_Item(env, &stack);
    PS_Release_Item(env, &dict);
    PS_Release_Item(env, &env->Error_Dict);
    // The object was built by placement new in a block from the interpreter's allocator, so its
    // destructor is called by hand before the block is returned with the same size.
    env->~PS_Environment();
    PS_Free_Block(sizeof(PS_Environment), &memory);
    check(VM_State.VM_Used == used_at_start, "memory given back");
    return 0;
}
