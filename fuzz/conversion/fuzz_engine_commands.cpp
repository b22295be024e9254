// Engine command files from outside: every line goes through the command reader and the
// handlers of the QI command loop, block after block.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_parameters.h"
#include "engine_state.h"

namespace {

// The protocol files of the runs go into a folder of their own.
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
  reset_protocol_paging_();
  std::string copy(reinterpret_cast<const char*>(data), size);
  std::FILE* f = ::fmemopen(copy.data(), copy.size(), "rb");
  if (!f) {
    select_engine(nullptr);
    return 0;
  }
  reset_engine_parameters_();
  e.reader.command_stream = f;
  e.reader.from_file = true;
  e.reader.file_opened = true;
  int status = 2;
  for (int block = 0; block < 10000 && status == 2; ++block) read_qi_commands_(status);
  close_protocol_file_();
  close_engine_inputs_();
  select_engine(nullptr);
  return 0;
}
