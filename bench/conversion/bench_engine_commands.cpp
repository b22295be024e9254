// The engine's command reader over the converter's command kinds, and filled messages
// written to a paged protocol file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_state.h"

namespace {

// Each line must be one that read_command_ answers with a value above 0, since the reading loop
// stops at the first other answer and the count then falls short.
const char* const kLines[] = {
    "arc 9999,9999,9999", "typ zvxfont.qk,groups.da,zvxfont.qi", "chs 3", "ppa 13",
    "sgr 2",  "pgr 1000,1000", "pto  10.0", "psh 1.0", "fli 11", "fst 1", "pbm   0.5",
    "fhl 0",  "chi", "chg 101,126", "chs 140,216,228", "xsm 1.200,30.000", "hvx",
    "xbm 150.000,200.000", "cut WIN", "lng ENG", "cha", "ver 1"};

// Sets up an engine for one benchmark and takes it down again. The init calls take no arguments,
// so the state has to be selected before them; the destructor closes the protocol file while that
// state is still selected.
struct Engine {
  EngineState state;
  std::string dir;
  Engine() {
    char tmpl[] = "/tmp/bench-engine-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : ".";
    select_engine(&state);
    init_engine_units_();
    init_command_table_();
    init_engine_list_limit_();
    state.protocol.directory = dir;
    state.block.title = "bench";
    // Pads the title with blanks to a fixed 80 characters.
    state.block.title.resize(80, ' ');
    reset_protocol_paging_();
  }
  ~Engine() {
    close_protocol_file_();
    select_engine(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_ReadCommands100k(benchmark::State& st) {
  std::string text;
  const std::size_t kinds = sizeof kLines / sizeof kLines[0];
  // Goes round the 22 lines: 100,000 lines are 4545 full rounds and the first 10 lines once more.
  for (int k = 0; k < 100000; ++k) text += std::string(kLines[static_cast<std::size_t>(k) % kinds]) + "\r\n";
  Engine e;
  for (auto _ : st) {
    // A new stream over the same memory in each pass starts again at the first line and keeps the
    // disk out of the time.
    std::FILE* f = ::fmemopen(text.data(), text.size(), "rb");
    e.state.reader.command_stream = f;
    e.state.reader.from_file = true;
    int command = 0, count = 0;
    while (read_command_(command, e.state.args) > 0) ++count;
    std::fclose(f);
    // The state must not keep a pointer to the stream just closed.
    e.state.reader.command_stream = nullptr;
    if (count != 100000) st.SkipWithError("lines lost");
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_ReadCommands100k)->Unit(benchmark::kMillisecond);

void BM_ProtocolMessages10k(benchmark::State& st) {
  Engine e;
  const int ints[] = {1, 2, 3, 4, 5, 6, 7};
  for (auto _ : st) {
    // Each pass closes the protocol file at its end, so the paging is started afresh before the
    // next 10,000 messages.
    reset_protocol_paging_();
    for (int k = 0; k < 10000; ++k) engine_message_(94, -2, ints, {}, "ABCDEF");
    close_protocol_file_();
  }
}
BENCHMARK(BM_ProtocolMessages10k)->Unit(benchmark::kMillisecond);

}  // namespace
