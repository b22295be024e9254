// Name lookup through userdict and systemdict, and put/remove rounds in a large
// dictionary. Aims: 10^6 lookups under 100 ms; 1,000 rounds of 1,500 puts and removals
// under 500 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <new>
#include <vector>

#include "PS_Defin.h"
#include "ps_environment.h"
#include "ps_error.h"
#include "ps_item.h"
#include "ps_stack_dict.h"

namespace {

// Times name lookups through the dictionary stack, and rounds of puts and removals in one
// dictionary, on an environment put together by hand. Both benchmarks make and retain their keys
// before the timed loop, so no name is created while the clock runs. Afterwards they release their
// own items first and the environment last, since each release needs it.
PS_Environment* make_environment() {
    void* memory = nullptr;
    PS_Alloc_Block(sizeof(PS_Environment), &memory);
    auto* env = new (memory) PS_Environment{};
    env->Error_Dict = PS_Create_Dict_Item(env, 50);
    env->System_Dict = PS_Create_Dict_Item(env, 2048);
    env->User_Dict = PS_Create_Dict_Item(env, 1536);
    env->Dict_Stack = PS_Create_Stack_Item(env, 100);
    // The environment holds a reference of its own to each of the four, which free_environment
    // gives back.
    for (PS_Item* i : {env->Error_Dict, env->System_Dict, env->User_Dict, env->Dict_Stack}) {
        PS_Retain_Item(i);
    }
    PS_Push_Dict_Stack(env, env->System_Dict);
    PS_Define_Operators(env, env->System_Dict);
    // Pushed last, userdict lies on top of systemdict and is searched first.
    PS_Push_Dict_Stack(env, env->User_Dict);
    return env;
}

// Takes down what make_environment built. The dictionary stack is emptied while the item behind it
// still exists, then the four references go. The object was made by placement new in a raw block,
// so its destructor is called by hand and the block is returned with the size it was allocated
// with.
void free_environment(PS_Environment* env) {
    PS_Clear_Dict_Stack(env);
    for (PS_Item** i : {&env->Error_Dict, &env->System_Dict, &env->User_Dict, &env->Dict_Stack}) {
        PS_Release_Item(env, i);
    }
    env->~PS_Environment();
    void* memory = env;
    PS_Free_Block(sizeof(PS_Environment), &memory);
}

void BM_LookupOperatorNames(benchmark::State& state) {
    PS_Environment* env = make_environment();
    // Some names live in userdict too, as a program's definitions would.
    for (int i = 0; i < 200; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "u%d", i);
        PS_Item* e = PS_Dict_Put_Text(env, env->User_Dict, LIB_String(text), PS_Create_Integer_Item(env, i));
        PS_Release_Item(env, &e);
    }
    std::vector<PS_Item*> keys;
    for (int32_t op = 2; op < PS_Opcode_Count; ++op) {
        PS_Item* key = PS_Create_Name_Item(env, LIB_String(PS_Opcode_Name(op)));
        PS_Retain_Item(key);
        keys.push_back(key);
    }
    for (auto _ : state) {
        for (int n = 0; n < 1000000; ++n) {
            PS_Item* found = nullptr;
            // The index wraps round, so the operator names are asked for in turn. The u0 to u199
            // entries are not asked for; they only fill the dictionary that is searched first.
            PS_Item* error = PS_Lookup_Name(env, keys[n % keys.size()], &found);
            benchmark::DoNotOptimize(error);
            // The found item is released on each pass, so this is part of the measured time.
            PS_Release_Item(env, &found);
        }
    }
    for (PS_Item*& k : keys) PS_Release_Item(env, &k);
    free_environment(env);
}
BENCHMARK(BM_LookupOperatorNames)->Unit(benchmark::kMillisecond);

void BM_PutRemoveRounds(benchmark::State& state) {
    PS_Environment* env = make_environment();
    PS_Item* dict = PS_Create_Dict_Item(env, 2048);
    // The benchmark's own references to the dictionary, the keys and the value keep them alive
    // through the rounds, whatever the removals give up.
    PS_Retain_Item(dict);
    std::vector<PS_Item*> keys;
    for (int i = 0; i < 1500; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "key%d", i);
        PS_Item* key = PS_Create_Literal_Name_Item(env, LIB_String(text));
        PS_Retain_Item(key);
        keys.push_back(key);
    }
    PS_Item* value = PS_Create_Null_Item(env);
    PS_Retain_Item(value);
    for (auto _ : state) {
        for (int round = 0; round < 1000; ++round) {
            for (PS_Item* key : keys) {
                PS_Item* error = PS_Dict_Put(env, dict, key, value);
                PS_Release_Item(env, &error);
            }
            // Keys leave in the order they came, oldest first, and the next round starts with all
            // 1,500 gone. One iteration makes 1,500,000 puts and as many removals.
            for (PS_Item* key : keys) {
                PS_Item* removed = PS_Dict_Remove(env, dict, key);
                PS_Release_Item(env, &removed);
            }
        }
    }
    for (PS_Item*& k : keys) PS_Release_Item(env, &k);
    PS_Release_Item(env, &value);
    PS_Release_Item(env, &dict);
    free_environment(env);
}
BENCHMARK(BM_PutRemoveRounds)->Unit(benchmark::kMillisecond);

}  // namespace
