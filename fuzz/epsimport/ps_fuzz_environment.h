// One interpreter environment for the runs of a fuzz target, kept only while a run leaves
// it exactly as a fresh one would be.
//
// Starting an environment (the system dictionary with every operator, user dictionary,
// stacks, graphics state) and freeing it again took about nine tenths of the time of a
// short input under the sanitizers. After each run the environment is put back: the
// stacks and graphics state by PS_Reset_Environment, the dictionaries of the start-up
// (systemdict, userdict, errordict, FontDict, the procset dictionary) back to their
// start-up entries, the host's fields back to the values the target set. Then a walk of
// everything the environment reaches (every object with its type, attributes, value and
// reference count, every dictionary slot, string byte, stack slot and path segment, the
// list of live bodies, the record's fields and the interpreter memory it holds) is
// compared with the same walk made right after start-up. Objects are told apart by the
// order in which the walk first meets them, so the comparison holds the shape of the
// object graph, not the addresses. Where anything differs (a definition left in a
// read-only dictionary, a changed string of systemdict, a structure that refers to itself
// and was dropped, an open file, a font left in the graphics state), the environment is
// freed, checked to have given back all its memory, and started anew: every run begins
// from a state equal to a fresh start-up put through PS_Reset_Environment (which the
// targets ran after every run before).
//
// The walk is the harness's own bookkeeping: it is kept out of the coverage
// instrumentation, so that its loops neither cost a hook call for each comparison nor
// count as features of the input.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <streambuf>
#include <string>
#include <vector>

#include "lib_string.h"
#include "ps_environment.h"
#include "ps_file.h"
#include "ps_gstate.h"
#include "ps_item.h"
#include "ps_path.h"
#include "ps_stack_dict.h"
#include "vm_memory.h"

#if defined(__clang__)
#define PS_FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))
// The walk's per-word steps, inlined into the walk (a call for each word of the record
// was a tenth of the time of a short run).
#define PS_FUZZ_WORD_STEP __attribute__((no_sanitize("coverage"), always_inline))
#else
#define PS_FUZZ_NO_COVERAGE
#define PS_FUZZ_WORD_STEP
#endif

namespace ps_fuzz {

// The diagnostic stream of a run, thrown away: the text goes into a put area that is
// started again whenever it is full. An error report writes a few hundred characters;
// a stream buffer without a put area takes them one virtual call at a time.
class Discard_Buffer : public std::streambuf {
public:
    Discard_Buffer() { setp(area_, area_ + sizeof area_); }

protected:
    PS_FUZZ_NO_COVERAGE int overflow(int c) override {
        setp(area_, area_ + sizeof area_);
        if (c != traits_type::eof()) sputc(static_cast<char>(c));
        return traits_type::not_eof(c);
    }

private:
    char area_[4096];
};

// The walk's record: a stream of words, compared with the start-up record as it is made.
//
// Objects are numbered in the order the walk first meets them. The walk after a run
// meets, in the main, the very objects of the start-up walk (the entries of systemdict
// and the other start-up dictionaries are put back as they were), so it first looks an
// object up among the start-up walk's objects: while every object met so far is the one
// the start-up walk met at that place, an object's number is its start-up number. From the
// first object that is not on, the objects met before it keep their start-up numbers and
// the others are numbered in the walk's own table. Either way the numbers (and so the
// record) are those the order of meeting gives.
class Walk {
public:
    PS_FUZZ_NO_COVERAGE void Begin(const std::vector<uint64_t>* reference) {
        reference_ = reference;
        words_.clear();
        at_ = 0;
        same_ = true;
        next_id_ = 1;
        following_ = reference_ != nullptr && !reference_table_.empty();
        followed_ = 0;
        Fresh_Table();
    }
    // After a walk without a reference: its objects are the start-up's.
    PS_FUZZ_NO_COVERAGE void Keep_As_Reference() {
        reference_table_ = table_;
        reference_generation_ = generation_;
        reference_objects_.assign(next_id_, nullptr);
        for (const Slot& s : table_) {
            if (s.generation == generation_) reference_objects_[s.id] = s.key;
        }
    }
    PS_FUZZ_NO_COVERAGE bool Same() const {
        return same_ && (reference_ == nullptr || at_ == reference_->size());
    }
    // False once the walk differs from its reference: what is left need not be walked.
    PS_FUZZ_NO_COVERAGE bool Going() const { return same_; }
    const std::vector<uint64_t>& Words() const { return words_; }

    PS_FUZZ_WORD_STEP void Add(uint64_t w) {
        if (reference_ == nullptr) {
            words_.push_back(w);
            return;
        }
        if (!same_) return;
        if (at_ >= reference_->size() || (*reference_)[at_] != w) {
            same_ = false;
            return;
        }
        ++at_;
    }
    // The count, then the bytes in words of eight (the last one filled with zeros).
    PS_FUZZ_NO_COVERAGE void Add_Bytes(const void* data, uint32_t n) {
        Add(n);
        const auto* p = static_cast<const uint8_t*>(data);
        const size_t words = (static_cast<size_t>(n) + 7) / 8;
        if (reference_ == nullptr) {
            const size_t at = words_.size();
            words_.resize(at + words, 0);
            if (n > 0) std::memcpy(words_.data() + at, p, n);
            return;
        }
        if (!same_) return;
        if (at_ + words > reference_->size()) {
            same_ = false;
            return;
        }
        // Word by word (memcmp would hand every comparison to the fuzzer's own hooks).
        const uint64_t* ref = reference_->data() + at_;
        const size_t whole = n / 8;
        for (size_t i = 0; i < whole; ++i) {
            uint64_t w;
            std::memcpy(&w, p + 8 * i, 8);
            if (ref[i] != w) {
                same_ = false;
                return;
            }
        }
        if (whole < words) {
            uint64_t w = 0;
            std::memcpy(&w, p + 8 * whole, n - 8 * whole);
            if (ref[whole] != w) {
                same_ = false;
                return;
            }
        }
        at_ += words;
    }
    PS_FUZZ_NO_COVERAGE void Add_Text(const LIB_String& s) { Add_Bytes(s.Text(), s.Length()); }
    PS_FUZZ_WORD_STEP void Add_Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Add(bits);
    }

    // 0 for an object met for the first time (it gets the next number), else its number.
    PS_FUZZ_NO_COVERAGE uint32_t Seen(const void* p) {
        if (following_) {
            // Most objects are met for the first time, and where the start-up walk met
            // them: its next object, without a look-up of the table (a cache miss each).
            if (next_id_ < reference_objects_.size() && reference_objects_[next_id_] == p) {
                ++next_id_;
                return 0;
            }
            const uint32_t id = Find(reference_table_, reference_generation_, p);
            if (id != 0 && id < next_id_) return id;
            if (id == next_id_) {
                ++next_id_;
                return 0;
            }
            // Another object than the start-up walk's: the objects met so far are the
            // start-up walk's first ones, and keep their numbers.
            following_ = false;
            followed_ = next_id_;
        } else if (followed_ > 1) {
            const uint32_t id = Find(reference_table_, reference_generation_, p);
            if (id != 0 && id < followed_) return id;
        }
        if (uint32_t id = Find(table_, generation_, p)) return id;
        Insert(p, next_id_++);
        return 0;
    }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t id = 0;
        uint32_t generation = 0;
    };
    PS_FUZZ_NO_COVERAGE static size_t Hash(const void* p, size_t mask) {
        return (reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
    }
    PS_FUZZ_NO_COVERAGE static uint32_t Find(const std::vector<Slot>& table, uint32_t generation, const void* p) {
        if (table.empty()) return 0;
        const size_t mask = table.size() - 1;
        for (size_t i = Hash(p, mask);; i = (i + 1) & mask) {
            const Slot& s = table[i];
            if (s.generation != generation) return 0;
            if (s.key == p) return s.id;
        }
    }
    PS_FUZZ_NO_COVERAGE void Insert(const void* p, uint32_t id) {
        if (2 * (used_ + 1) > table_.size()) Grow();
        const size_t mask = table_.size() - 1;
        size_t i = Hash(p, mask);
        while (table_[i].generation == generation_) i = (i + 1) & mask;
        table_[i] = Slot{p, id, generation_};
        ++used_;
    }
    // An empty table: entries of the last walk are told apart by their generation.
    PS_FUZZ_NO_COVERAGE void Fresh_Table() {
        if (table_.empty()) table_.assign(1u << 13, Slot{});
        if (++generation_ == 0) {
            table_.assign(table_.size(), Slot{});
            generation_ = 1;
        }
        used_ = 0;
    }
    PS_FUZZ_NO_COVERAGE void Grow() {
        std::vector<Slot> old;
        old.swap(table_);
        table_.assign(old.size() * 2, Slot{});
        const size_t mask = table_.size() - 1;
        for (const Slot& s : old) {
            if (s.generation != generation_) continue;
            size_t i = Hash(s.key, mask);
            while (table_[i].generation == generation_) i = (i + 1) & mask;
            table_[i] = s;
        }
    }
    const std::vector<uint64_t>* reference_ = nullptr;
    std::vector<uint64_t> words_;
    size_t at_ = 0;
    bool same_ = true;
    uint32_t next_id_ = 1;
    std::vector<Slot> table_;
    uint32_t generation_ = 0;
    size_t used_ = 0;
    // The start-up walk's table and objects.
    bool following_ = false;
    uint32_t followed_ = 0;  // the first number the walk gave without the start-up's
    std::vector<Slot> reference_table_;
    uint32_t reference_generation_ = 0;
    std::vector<const void*> reference_objects_;  // by number
};

PS_FUZZ_NO_COVERAGE inline void walk_item(Walk& w, const PS_Item* it);

PS_FUZZ_NO_COVERAGE inline void walk_path(Walk& w, const PS_Subpath* path) {
    w.Add(0x9A7B);
    for (const PS_Subpath* sub = path; sub != nullptr; sub = sub->next) {
        w.Add(sub->mark1 | sub->mark2 << 8);
        w.Add_Float(sub->line_width);
        for (const PS_Segment* s = sub->segments; s != nullptr; s = s->next) {
            w.Add_Bytes(&s->x, sizeof(PS_Segment) - offsetof(PS_Segment, x));
        }
        w.Add(0x5E6E);
    }
    w.Add(0x9A7E);
}

PS_FUZZ_NO_COVERAGE inline void walk_gstate(Walk& w, const PS_GState* g) {
    if (g == nullptr) {
        w.Add(0);
        return;
    }
    // Every field in its order; the references as objects, the paths by content.
    w.Add_Bytes(g->CTM, sizeof g->CTM);
    w.Add_Bytes(g->Inverse_CTM, sizeof g->Inverse_CTM);
    for (float f : {g->Red, g->Green, g->Blue, g->Gray}) w.Add_Float(f);
    w.Add_Bytes(g->Screen_Frequency, sizeof g->Screen_Frequency);
    w.Add_Bytes(g->Screen_Angle, sizeof g->Screen_Angle);
    for (const PS_Item* p : g->Procedure) walk_item(w, p);
    w.Add_Bytes(g->User_Point, sizeof g->User_Point);
    w.Add_Bytes(g->Device_Point, sizeof g->Device_Point);
    w.Add(g->Has_Current_Point);
    walk_path(w, g->Path);
    // Positions inside the current path: only their presence (a fresh state has none).
    w.Add(g->Current_Subpath != nullptr);
    w.Add(g->Current_Segment != nullptr);
    walk_path(w, g->Clip_Path);
    walk_item(w, g->Font);
    for (float f : {g->Line_Width, g->Flatness, g->Miter_Limit, g->Dash_Offset}) w.Add_Float(f);
    w.Add(static_cast<uint32_t>(g->Line_Cap));
    w.Add(static_cast<uint32_t>(g->Line_Join));
    walk_item(w, g->Dash_Array);
    walk_item(w, g->Reserved_Item);
    w.Add(static_cast<uint32_t>(g->Side_Bearing));
    w.Add(static_cast<uint32_t>(g->Char_Width));
    w.Add(g->Charstring_Flag);
    w.Add_Float(g->Glyph_Side_Bearing);
    w.Add_Float(g->Glyph_Width);
}

PS_FUZZ_NO_COVERAGE inline void walk_item(Walk& w, const PS_Item* it) {
    if (!w.Going()) return;
    if (it == nullptr) {
        w.Add(0);
        return;
    }
    if (uint32_t id = w.Seen(it)) {
        w.Add(0x1D00000000ull | id);
        return;
    }
    w.Add(static_cast<uint64_t>(static_cast<uint16_t>(it->type)) << 48 |
          static_cast<uint64_t>(it->flag) << 40 | static_cast<uint64_t>(it->access & 0xFF) << 32 |
          static_cast<uint32_t>(it->executable));
    w.Add(static_cast<uint32_t>(it->ref_count));
    w.Add(reinterpret_cast<uintptr_t>(it->callback));
    switch (it->type) {
        case PS_TYPE_INTEGER:
        case PS_TYPE_REAL:
        case PS_TYPE_OpCode: w.Add(static_cast<uint32_t>(it->value.integer)); break;
        case PS_TYPE_BOOLEAN: w.Add(it->value.boolean); break;
        case PS_TYPE_MARK:
        case PS_TYPE_NULL:
        case PS_TYPE_PROC: w.Add(reinterpret_cast<uintptr_t>(it->value.record) != 0); break;
        case PS_TYPE_NAME:
            if (it->value.name == nullptr) {
                w.Add(0);
            } else {
                w.Add_Text(*it->value.name);
            }
            break;
        case PS_TYPE_STRING:
        case PS_TYPE_ARRAY: {
            const PS_View* v = it->value.view;
            if (v == nullptr) {
                w.Add(0);
                break;
            }
            w.Add(static_cast<uint64_t>(static_cast<uint32_t>(v->start)) << 32 | v->length);
            if (v->body == nullptr) {
                w.Add(0);
            } else if (uint32_t id = w.Seen(v->body)) {
                w.Add(0xB0D00000000ull | id);
            } else if (it->type == PS_TYPE_STRING) {
                const auto* b = static_cast<const PS_String_Body*>(v->body);
                w.Add(static_cast<uint32_t>(b->ref_count));
                w.Add_Text(b->text);
            } else {
                const auto* b = static_cast<const PS_Array_Body*>(v->body);
                w.Add(static_cast<uint32_t>(b->ref_count));
                w.Add(static_cast<uint32_t>(b->count));
                for (int32_t i = 0; i < b->count && b->elements != nullptr; ++i) walk_item(w, b->elements[i]);
            }
            break;
        }
        case PS_TYPE_DICT: {
            const PS_Dict_Body* b = it->value.dict;
            if (b == nullptr) {
                w.Add(0);
            } else if (uint32_t id = w.Seen(b)) {
                w.Add(0xB0D00000000ull | id);
            } else {
                w.Add(static_cast<uint32_t>(b->ref_count));
                w.Add(static_cast<uint64_t>(static_cast<uint32_t>(b->count)) << 32 |
                      static_cast<uint32_t>(b->capacity));
                for (int32_t i = 0; i < b->capacity; ++i) {
                    if (b->keys[i] == nullptr && b->values[i] == nullptr && b->key_texts[i] == nullptr) {
                        continue;
                    }
                    w.Add(0x510700000000ull | static_cast<uint32_t>(i));
                    walk_item(w, b->keys[i]);
                    walk_item(w, b->values[i]);
                    if (b->key_texts[i] == nullptr) {
                        w.Add(0);
                    } else {
                        w.Add_Text(*b->key_texts[i]);
                    }
                    w.Add(b->key_hashes[i]);
                }
                w.Add(0xE0D);
            }
            break;
        }
        case PS_TYPE_STACK: {
            const PS_Stack_Body* b = it->value.stack;
            if (b == nullptr) {
                w.Add(0);
                break;
            }
            w.Add(static_cast<uint64_t>(static_cast<uint32_t>(b->count)) << 32 |
                  static_cast<uint32_t>(b->capacity));
            w.Add(b->flags != nullptr);
            for (int32_t i = 0; i < b->count; ++i) {
                walk_item(w, b->slots[i]);
                if (b->flags != nullptr) w.Add(b->flags[i]);
            }
            break;
        }
        case PS_TYPE_SAVE: walk_gstate(w, it->value.gstate); break;
        default:
            // Files and anything else a fresh start-up does not hold: its address, which no
            // start-up record matches.
            w.Add(reinterpret_cast<uintptr_t>(it->value.record) ^ 0xF11Eull << 48);
            break;
    }
}

// The record's fields and everything it reaches, as one walk.
PS_FUZZ_NO_COVERAGE inline void walk_environment(Walk& w, const PS_Environment* env) {
    for (const PS_Item* root :
         {env->Error_Dict, env->System_Dict, env->User_Dict, env->Font_Dict, env->Procset_Dict,
          env->Procset_Loaded_Dict, env->Oper_Stack, env->Type1_BuildChar_Oper_Stack, env->Dict_Stack,
          env->Exec_Stack, env->Graphic_Stack, env->PS_GState, env->Black_Generation,
          env->Undercolor_Removal}) {
        walk_item(w, root);
    }
    w.Add_Bytes(env->Char_Metrics, sizeof env->Char_Metrics);
    w.Add_Bytes(env->Default_Matrix, sizeof env->Default_Matrix);
    for (const LIB_String* s : {&env->Current_File_Path, &env->Procset_Directory, &env->Scan_Buffer,
                                &env->Program_Folder, &env->Setup_Folder, &env->Write_Folder,
                                &env->Font_Name}) {
        w.Add_Text(*s);
    }
    w.Add(env->Zone);
    w.Add(static_cast<uint64_t>(env->Offset_Flag) | static_cast<uint64_t>(env->Condition_Flag) << 8 |
          static_cast<uint64_t>(env->Test_Mode) << 16 | static_cast<uint64_t>(env->DSC_Enabled) << 24 |
          static_cast<uint64_t>(env->Stopped_Active) << 32 | static_cast<uint64_t>(env->Stop_Pending) << 40 |
          static_cast<uint64_t>(env->Exit_Pending) << 48);
    w.Add(static_cast<uint32_t>(env->Proc_Depth));
    for (const void* p : {static_cast<const void*>(env->Contour_Group), static_cast<const void*>(env->Spare_Group),
                          static_cast<const void*>(env->Colour_Groups), static_cast<const void*>(env->Pending_Overflow)}) {
        w.Add(reinterpret_cast<uintptr_t>(p));
    }
    w.Add_Bytes(env->Document_BBox, sizeof env->Document_BBox);
    w.Add(static_cast<uint32_t>(env->Paint_Count));
    w.Add(reinterpret_cast<uintptr_t>(env->Progress_Callback));
    w.Add(reinterpret_cast<uintptr_t>(env->Step_Callback));
    w.Add(static_cast<uint64_t>(env->Step_Budget));
    w.Add(static_cast<uint64_t>(env->Time_Budget_Ms));
    w.Add(static_cast<uint64_t>(env->Budget_Exhausted) | static_cast<uint64_t>(env->End_Requested) << 8 |
          static_cast<uint64_t>(env->Job_Interrupted) << 16 | static_cast<uint64_t>(env->File_Policy) << 24);
    w.Add(static_cast<uint32_t>(env->Execute_Depth));
    // The live bodies: each must be one the walk reached, in the start-up order.
    for (const PS_Body_Link* l = env->Live_Bodies; l != nullptr; l = l->next) {
        uint32_t id = w.Seen(l->body);
        w.Add(static_cast<uint64_t>(l->kind) << 32 | id);
        w.Add(l->owner == env);
    }
    w.Add(0x11FE);
    w.Add_Bytes(&env->Flex, sizeof env->Flex);
    w.Add(static_cast<uint32_t>(env->Charstring_Depth));
}

// The entries a dictionary had at start-up, held (one reference each) for putting back.
struct Dict_Entries {
    struct Entry {
        PS_Item* key;
        PS_Item* value;
        int32_t slot;
    };
    PS_Item* dict = nullptr;
    std::vector<Entry> entries;

    PS_FUZZ_NO_COVERAGE void Take(PS_Item* d) {
        dict = d;
        entries.clear();
        PS_Dict_Body* b = d == nullptr ? nullptr : d->value.dict;
        if (b == nullptr) return;
        for (int32_t i = 0; i < b->capacity; ++i) {
            if (b->keys[i] == nullptr) continue;
            PS_Retain_Item(b->keys[i]);
            PS_Retain_Item(b->values[i]);
            entries.push_back(Entry{b->keys[i], b->values[i], i});
        }
    }
    PS_FUZZ_NO_COVERAGE void Drop(PS_Environment* env) {
        for (Entry& e : entries) {
            PS_Release_Item(env, &e.key);
            PS_Release_Item(env, &e.value);
        }
        entries.clear();
        dict = nullptr;
    }
    // True when the dictionary holds just the start-up entries, in their slots.
    PS_FUZZ_NO_COVERAGE bool Unchanged() const {
        PS_Dict_Body* b = dict->value.dict;
        if (b == nullptr || b->count != static_cast<int32_t>(entries.size())) return false;
        for (const Entry& e : entries) {
            if (b->keys[e.slot] != e.key || b->values[e.slot] != e.value) return false;
        }
        return true;
    }
    // Removes what the run added and puts back the start-up entries. A dictionary whose
    // slots then lie otherwise than at start-up shows in the walk.
    PS_FUZZ_NO_COVERAGE void Restore(PS_Environment* env) {
        if (dict == nullptr || dict->value.dict == nullptr || Unchanged()) return;
        PS_Dict_Body* b = dict->value.dict;
        std::vector<PS_Item*> keys;
        for (int32_t i = 0; i < b->capacity; ++i) {
            if (b->keys[i] != nullptr) {
                PS_Retain_Item(b->keys[i]);
                keys.push_back(b->keys[i]);
            }
        }
        for (PS_Item*& k : keys) {
            PS_Item* removed = PS_Dict_Remove(env, dict, k);
            PS_Release_Item(env, &removed);
            PS_Release_Item(env, &k);
        }
        for (const Entry& e : entries) {
            PS_Item* error = PS_Dict_Put(env, dict, e.key, e.value);
            PS_Release_Item(env, &error);
        }
    }
};

// The target's environment. Prepare (a target's own bindings and fields) runs after each
// start-up and after each run's reset, and is part of the start-up state. Start_Up (what a
// start-up file would define, made once) runs only right after a start-up, before Prepare:
// what it makes is one of the start-up entries that each reset puts back.
class Reused_Environment {
public:
    using Prepare = void (*)(PS_Environment*);
    explicit Reused_Environment(Prepare prepare, const char* setup_folder = "/nonexistent-korrin-folder/",
                                Prepare start_up = nullptr)
        : prepare_(prepare), start_up_(start_up), setup_folder_(setup_folder) {}

    // The environment for the next run: as a fresh start-up and its reset left it. The
    // memory in use apart from it is noted: what it holds is counted from there.
    PS_Environment* Get() {
        if (env_ == nullptr) Start();
        outside_ = VM_State.VM_Used - env_bytes_;
        return env_;
    }

    // After a run (and the target's own release of what the run made): puts the
    // environment back, or frees it and starts a new one when it cannot be. False when
    // the freed environment did not give back all its memory (the caller reports the
    // leak).
    PS_FUZZ_NO_COVERAGE bool Finish() {
        if (env_ == nullptr) return true;
        Put_Back();
        walk_.Begin(&start_);
        walk_environment(walk_, env_);
        // The memory the environment holds (the interpreter's bytes beyond those in use
        // apart from it when it was handed out).
        walk_.Add(static_cast<uint32_t>(VM_State.VM_Used - outside_));
        if (walk_.Same()) return true;
        for (Dict_Entries& d : dicts_) d.Drop(env_);
        PS_Free_Environment(&env_);
        if (VM_State.VM_Used != outside_) return false;
        Start();
        return true;
    }

private:
    PS_FUZZ_NO_COVERAGE void Start() {
        base_ = VM_State.VM_Used;
        PS_Init(&env_, LIB_String("PS_SETUP.PS"), LIB_String(setup_folder_.c_str()));
        if (env_ == nullptr) return;
        if (start_up_ != nullptr) start_up_(env_);
        prepare_(env_);
        dicts_[0].Take(env_->System_Dict);
        dicts_[1].Take(env_->User_Dict);
        dicts_[2].Take(env_->Error_Dict);
        dicts_[3].Take(env_->Font_Dict);
        dicts_[4].Take(env_->Procset_Dict);
        Take_Fields(env_, &fields_);
        Put_Back();
        env_bytes_ = VM_State.VM_Used - base_;
        outside_ = base_;
        walk_.Begin(nullptr);
        walk_environment(walk_, env_);
        walk_.Add(static_cast<uint32_t>(env_bytes_));
        if (first_.empty()) {
            first_ = walk_.Words();
        } else if (walk_.Words() != first_) {
            // Two start-ups that differ: reuse could not promise a fresh state.
            std::fprintf(stderr, "start-up state differs between start-ups\n");
            std::abort();
        }
        start_ = walk_.Words();
        walk_.Keep_As_Reference();
    }

    PS_FUZZ_NO_COVERAGE void Put_Back() {
        PS_Reset_Environment(&env_);
        for (Dict_Entries& d : dicts_) d.Restore(env_);
        // The host's fields: what the target sets before each run, and the scratch texts
        // a run leaves behind (a fresh record has them empty).
        env_->Steps_Taken = 0;
        env_->Run_Started_Ms = 0;
        env_->Budget_Exhausted = 0;
        env_->Budget_Note_Pending = 0;
        env_->Errors_Reported = 0;
        env_->End_Requested = 0;
        env_->Scan_Buffer = LIB_String();
        env_->Current_File_Path = LIB_String();
        env_->Font_Name = LIB_String();
        env_->Charstring_Bytes = 0;
        Take_Fields(&fields_, env_);
        prepare_(env_);
    }

    // The record's plain fields that a run may change and a fresh start-up sets.
    struct Fields {
        float Char_Metrics[6];
        float Default_Matrix[9];
        uint8_t Offset_Flag, Condition_Flag, Test_Mode, DSC_Enabled;
        uint8_t Stopped_Active, Stop_Pending, Exit_Pending;
        int32_t Proc_Depth;
        float Document_BBox[4];
        int32_t Paint_Count;
        PS_T1_Flex Flex;
        int32_t Charstring_Depth;
    };
    template <class From, class To>
    static void Take_Fields(const From* from, To* to) {
        std::memcpy(to->Char_Metrics, from->Char_Metrics, sizeof to->Char_Metrics);
        std::memcpy(to->Default_Matrix, from->Default_Matrix, sizeof to->Default_Matrix);
        to->Offset_Flag = from->Offset_Flag;
        to->Condition_Flag = from->Condition_Flag;
        to->Test_Mode = from->Test_Mode;
        to->DSC_Enabled = from->DSC_Enabled;
        to->Stopped_Active = from->Stopped_Active;
        to->Stop_Pending = from->Stop_Pending;
        to->Exit_Pending = from->Exit_Pending;
        to->Proc_Depth = from->Proc_Depth;
        std::memcpy(to->Document_BBox, from->Document_BBox, sizeof to->Document_BBox);
        to->Paint_Count = from->Paint_Count;
        to->Flex = from->Flex;
        to->Charstring_Depth = from->Charstring_Depth;
    }

    Prepare prepare_;
    Prepare start_up_;
    std::string setup_folder_;
    PS_Environment* env_ = nullptr;
    int32_t base_ = 0;       // memory in use when the environment was started
    int32_t env_bytes_ = 0;  // what it held then
    int32_t outside_ = 0;    // memory in use apart from it when it was handed out
    Dict_Entries dicts_[5];
    Fields fields_{};
    Walk walk_;
    std::vector<uint64_t> start_, first_;
};

}  // namespace ps_fuzz
