// What the generator run benchmarks share: a scratch folder, and the timed loop that runs
// one engine entry over the command file in that folder with the standard output silenced.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine_commands.h"
#include "engine_messages.h"

namespace engine_run_bench {

struct Folder {
  std::string dir;
  explicit Folder(const char* stem) {
    std::string tmpl = std::string("/tmp/") + stem + "-XXXXXX";
    dir = ::mkdtemp(tmpl.data()) ? tmpl : ".";
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The engine's tables made anew and its protocol set to `dir` with `title`, as the
// converter does before each run.
inline void prepare_engine(EngineState& e, const std::string& dir, const char* title) {
  init_engine_units_();
  init_command_table_();
  init_engine_list_limit_();
  e.protocol.directory = dir;
  e.block.title = std::string(title) + '\0';
  e.block.title.resize(80, ' ');
}

// While it lives: the working folder is `dir`, the standard output is silenced and an
// engine state of its own is selected; `once` runs one engine entry as the converter starts
// it: with the protocol `title`, the layout table "font.cha" and the command file `commands`.
struct EngineRun {
  benchmark::State& s;
  std::string dir;
  char old[4096];
  int saved = -1;
  std::FILE* null_out = nullptr;
  EngineState e;
  EngineRun(benchmark::State& state, const std::string& folder) : s(state), dir(folder) {
    if (!::getcwd(old, sizeof old) || ::chdir(dir.c_str()) != 0) s.SkipWithError("chdir");
    std::fflush(stdout);
    saved = ::dup(1);
    null_out = std::fopen("/dev/null", "w");
    if (null_out) ::dup2(::fileno(null_out), 1);
    select_engine(&e);
  }
  ~EngineRun() {
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    if (null_out) std::fclose(null_out);
    select_engine(nullptr);
    if (::chdir(old) != 0) s.SkipWithError("chdir back");
  }
  template <typename Run>
  void once(const char* title, const char* commands, Run run) {
    prepare_engine(e, dir, title);
    e.block.second_input = dir + "/font.cha";
    e.block.command_file = dir + "/" + commands;
    run(nullptr);
  }
};

// Runs `run(nullptr)` once an iteration in an EngineRun over `dir`.
template <typename Run>
void time_engine_run(benchmark::State& s, const std::string& dir, const char* title, const char* commands, Run run) {
  EngineRun engine(s, dir);
  for (auto _ : s) engine.once(title, commands, run);
}

}  // namespace engine_run_bench
