// Speed of the operators on the main road of EPS prologs. Aims: the loop
// "0 1 999999 { /x exch def x dup exch pop pop } for" and a forall over a 100,000-element
// array each under 0.5 s, and within three times Ghostscript's time for the same program
// (Ghostscript is timed here too, as a process, with its start-up timed on its own).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_stack_dict.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

struct Quiet {
    Null_Buffer buffer;
    std::streambuf* old = std::cout.rdbuf(&buffer);
    ~Quiet() { std::cout.rdbuf(old); }
};

PS_Environment* start() {
    Quiet quiet;
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String("/nonexistent-korrin-folder/"));
    return env;
}

void run_text(PS_Environment* env, const std::string& text) {
    PS_Item* program =
        PS_Create_String_Item(env, LIB_String(text.data(), static_cast<uint32_t>(text.size()), 0));
    if (PS_Push_Exec_Stack(env, program)) PS_Execute(env);
}

const std::string for_loop = "0 1 999999 { /x exch def x dup exch pop pop } for\n";
const std::string forall_loop = "a { pop } forall\n";

void BM_ForLoopWithDef(benchmark::State& state) {
    PS_Environment* env = start();
    for (auto _ : state) run_text(env, for_loop);
    PS_Free_Environment(&env);
}
BENCHMARK(BM_ForLoopWithDef)->Unit(benchmark::kMillisecond);

void BM_ForallOver100000(benchmark::State& state) {
    PS_Environment* env = start();
    // No operator makes an array this long (array stops at 65535): it is made here.
    PS_Item* array = PS_Create_Array_Item(env, 100000);
    auto* body = static_cast<PS_Array_Body*>(array->value.view->body);
    for (int32_t i = 0; i < body->count; ++i) {
        body->elements[i] = PS_Create_Integer_Item(env, i);
        PS_Retain_Item(body->elements[i]);
    }
    PS_Retain_Item(array);
    PS_Item* error = PS_Dict_Put_Text(env, env->User_Dict, LIB_String("a"), array);
    PS_Release_Item(env, &error);
    PS_Release_Item(env, &array);
    for (auto _ : state) run_text(env, forall_loop);
    PS_Free_Environment(&env);
}
BENCHMARK(BM_ForallOver100000)->Unit(benchmark::kMillisecond);

// Ghostscript as a process on the same program (the array made by the program itself).
struct Scratch {
    std::string path;
    explicit Scratch(const std::string& bytes) {
        char name[] = "/tmp/korrin-bench-psops-XXXXXX";
        int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        path = name;
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~Scratch() { std::remove(path.c_str()); }
};

void ghostscript(benchmark::State& state, const std::string& program) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("ghostscript is not installed");
        return;
    }
    Scratch file(program);
    std::string command = "gs -q -dNODISPLAY -dBATCH -dNOPAUSE '" + file.path + "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("ghostscript failed");
    }
}

void BM_Ghostscript_StartUp(benchmark::State& state) { ghostscript(state, "\n"); }
BENCHMARK(BM_Ghostscript_StartUp)->Unit(benchmark::kMillisecond);
void BM_Ghostscript_ForLoopWithDef(benchmark::State& state) { ghostscript(state, for_loop); }
BENCHMARK(BM_Ghostscript_ForLoopWithDef)->Unit(benchmark::kMillisecond);
void BM_Ghostscript_ForallOver100000(benchmark::State& state) {
    ghostscript(state, "/a [ 0 1 99999 { } for ] def " + forall_loop);
}
BENCHMARK(BM_Ghostscript_ForallOver100000)->Unit(benchmark::kMillisecond);

}  // namespace
