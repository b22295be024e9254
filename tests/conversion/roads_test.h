// Stub engines for the export road tests: each run records the engine block, its
// command file and the directory it ran in, then writes the files it was given (or not)
// and, when told, a protocol file named by the block's title. Also the log of a test run.
#pragma once
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_test.h"
#include "engine_entries.h"
#include "engine_state.h"
#include "log_list.h"
#include "panelry_resources.h"
#include "tt_run.h"

namespace roads_test {

// What one engine stage does.
struct Stage {
  bool run = false;                            // was called
  std::map<std::string, std::string> files;    // written into the current directory
  std::string protocol;                        // non-empty: left as the protocol file
  std::string typeface = "./zvxfont.qi";       // the hinting stage's answer in the buffer
  // Recorded at the call.
  EngineBlock block;
  std::string command;                         // text of the command file
  std::string directory;                       // current directory
  bool tables = false;                         // TrueType common tables present
  std::map<std::string, std::string> seen;     // files read at the call (name -> text)
  std::vector<std::string> look;               // names of files to read at the call
};

struct Stubs {
  Stage hint, truetype, type1;
  int inits = 0;
  EngineEntries previous;

  Stubs() {
    current() = this;
    EngineEntries e;
    e.init_engine_units = [] { ++current()->inits; };
    e.init_command_table = [] { ++current()->inits; };
    e.init_engine_list_limit = [] { ++current()->inits; };
    e.qi1 = [](EngineEntryCallback cb, char* path) { return current()->Hint(cb, path); };
    e.beqb = [](EngineEntryCallback cb, char* path) { return current()->Hint(cb, path); };
    e.run_qi_to_truetype = [](EngineEntryCallback cb) { return current()->Run(current()->truetype, cb); };
    e.run_qb_to_truetype = [](EngineEntryCallback cb) { return current()->Run(current()->truetype, cb); };
    e.convert_qi_to_type1 = [](EngineEntryCallback cb) { return current()->Run(current()->type1, cb); };
    previous = install_engine_entries(e);
  }
  ~Stubs() {
    install_engine_entries(previous);
    current() = nullptr;
  }
  Stubs(const Stubs&) = delete;
  Stubs& operator=(const Stubs&) = delete;

  static Stubs*& current() {
    static Stubs* s = nullptr;
    return s;
  }

  int Hint(EngineEntryCallback cb, char* path) {
    const int r = Run(hint, cb);
    if (hint.files.count(hint.typeface.substr(2))) std::snprintf(path, kEngineTypefacePathSize, "%s", hint.typeface.c_str());
    return r;
  }

  int Run(Stage& s, EngineEntryCallback cb) {
    s.run = true;
    s.block = engine_state.block;
    s.command = ReadAll(engine_state.block.command_file);
    char dir[4096] = "";
    if (::getcwd(dir, sizeof dir)) s.directory = dir;
    s.tables = tt_commands().spacing_first != nullptr && tt_commands().spacing_second != nullptr;
    for (const std::string& name : s.look) s.seen[name] = ReadAll(name);
    if (cb) cb(1, "stub engine at work");
    for (const auto& [name, text] : s.files) std::ofstream(name, std::ios::binary) << text;
    if (!s.protocol.empty()) {
      const std::string title = engine_state.block.title.substr(0, engine_state.block.title.find('\0'));
      std::ofstream(title) << s.protocol;
    }
    return 0;
  }
};

// A log list whose lines the test reads back.
struct Log {
  CWinApp app{"RoadsTest"};
  CLogList log;
  Log() {
    PanelryRegisterResources();
    log.Begin();
  }
  std::vector<std::string> Lines() {
    log.End();
    std::vector<std::string> out;
    std::istringstream in(ReadAll(log.LogFile().str()));
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    log.Begin();
    return out;
  }
  std::string Text() {
    std::string all;
    for (const std::string& l : Lines()) all += l + "\n";
    return all;
  }
};

// The names in a directory.
inline std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace roads_test
