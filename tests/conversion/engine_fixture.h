// A fresh engine for one test: its own state, started as the converter starts it, with
// its protocol file in a temporary folder, a fixed clock and optional terminal streams.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_parameters.h"
#include "engine_state.h"
#include "scoped_temp_dir.h"

inline void engine_fixed_clock(int& day, int& month, int& year, int& hour, int& minute) {
  day = 7;
  month = 3;
  year = 2026;
  hour = 9;
  minute = 5;
}

inline std::string slurp_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = std::make_unique<EngineState>();
    select_engine(state.get());
    init_engine_units_();
    init_command_table_();
    init_engine_list_limit_();
    state->protocol.directory = dir.path();
    state->protocol.clock = &engine_fixed_clock;
    SetTitle("QI Processing");
    reset_protocol_paging_();
    std::remove(ProtocolPath().c_str());  // a fresh start leaves no old protocol around
  }
  void TearDown() override {
    close_protocol_file_();
    close_engine_inputs_();
    bind_engine_terminal(*state, nullptr, nullptr);
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    in = out = nullptr;
    select_engine(nullptr);
  }
  // A C-string title as the converter fills it.
  void SetTitle(const std::string& t) {
    state->block.title = t;
    state->block.title.push_back('\0');
    state->block.title.resize(80, ' ');
  }
  // Terminal input with the given answers, terminal output captured.
  void BindTerminal(const std::string& answers) {
    in = std::tmpfile();
    std::fputs(answers.c_str(), in);
    std::rewind(in);
    out = std::tmpfile();
    bind_engine_terminal(*state, in, out);
  }
  std::string TerminalOutput() {
    if (!out) return {};
    std::fflush(out);
    std::rewind(out);
    std::string s;
    int c;
    while ((c = std::fgetc(out)) != EOF) s.push_back(static_cast<char>(c));
    return s;
  }
  // Writes the command file and opens the engine inputs on it.
  void OpenCommands(const std::string& text) {
    state->block.command_file = dir.Write("commands.bef", text);
    int status = 0;
    assin4_(status);
    ASSERT_EQ(status, 0);
  }
  // Reads the whole command file through the QI command loop (blocks up to "run").
  int RunCommands(const std::string& text) {
    state->block.command_file = dir.Write("commands.bef", text);
    int status = 0;
    read_qi_commands_(status);
    return status;
  }
  std::string ProtocolPath() const { return dir / "QI Processing"; }
  bool ProtocolExists() const { return std::ifstream(ProtocolPath()).good(); }
  std::string Protocol() {
    close_protocol_file_();
    return slurp_file(ProtocolPath());
  }

  ScopedTempDir dir;
  std::unique_ptr<EngineState> state;
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
};
