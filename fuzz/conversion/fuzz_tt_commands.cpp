// TrueType command files from outside: every line goes through the command reader and
// the handlers of the TrueType command loop, and each block's run parameters are made.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_state.h"
#include "tt_run.h"
#include "fuzz_support.h"

namespace {

const std::string& protocol_folder() {
  return fuzz_support::scratch_folder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  EngineState e;
  select_engine(&e);
  init_engine_units_();
  init_command_table_();
  init_engine_list_limit_();
  e.protocol.directory = protocol_folder();
  e.block.title = "TT Processing";
  reset_protocol_paging_();
  std::string copy(reinterpret_cast<const char*>(data), size);
  std::FILE* f = ::fmemopen(copy.data(), copy.size(), "rb");
  if (!f) {
    select_engine(nullptr);
    return 0;
  }
  reset_tt_defaults_();
  reset_tt_parameters_();
  e.reader.command_stream = f;
  e.reader.from_file = true;
  e.reader.file_opened = true;
  int status = 2;
  for (int block = 0; block < 10000 && status == 2; ++block) {
    read_tt_commands_(status);
    // The spacing file is not opened here: the run parameters of the block alone.
    tt_commands().tables.clear();
    TTRunParameters p;
    read_tt_run_parameters(p);
  }
  if (e.reader.command_stream) std::fclose(e.reader.command_stream);
  e.reader.command_stream = nullptr;
  close_protocol_file_();
  close_engine_inputs_();
  select_engine(nullptr);
  return 0;
}
