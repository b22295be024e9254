// The group file reader and the character selection test.
#include "engine_groups.h"

#include <cstdio>

#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_parameters.h"
#include "engine_typefaces.h"

namespace {

void close_group_file(CommandReaderState& r) {
  if (r.group_stream) std::fclose(r.group_stream);
  r.group_stream = nullptr;
}

}  // namespace

void read_group_file_(int& status, int open, int keep_switches) {
  EngineState& e = engine();
  CommandReaderState& r = e.reader;
  // The command unit and its settings come back on every return.
  std::FILE* const saved_stream = r.command_stream;
  const bool saved_from_file = r.from_file;
  const bool saved_listing = r.listing_echo;
  const bool saved_echo = r.protocol_echo;
  auto restore = [&] {
    r.command_stream = saved_stream;
    r.from_file = saved_from_file;
    r.listing_echo = saved_listing;
    r.protocol_echo = saved_echo;
  };
  if (open == 1) {
    close_group_file(r);
    const TypefaceSlot& slot = e.slots[1];
    std::string path;
    if (build_typeface_path_(slot.archive, slot.name, slot.extension, path) != 0) {
      status = -10;
      return;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char test[8];
    if (f && !std::fgets(test, 5, f)) {
      std::fclose(f);
      f = nullptr;
    }
    if (!f) {
      std::string text = path;
      text.resize(std::max<std::size_t>(text.size(), 80), ' ');
      engine_message_(155, -2, {}, {}, text);
      status = -10;
      return;
    }
    std::rewind(f);
    r.group_stream = f;
  }
  if (!r.group_stream) {
    status = -2;
    return;
  }
  r.command_stream = r.group_stream;
  r.from_file = true;
  for (;;) {
    int command = 0;
    read_command_(command, e.args);
    if (command == -1) {
      status = -2;
      close_group_file(r);
      break;
    }
    const int group = command_group_(command);
    if (group == 20) break;  // "run": status unchanged
    if (group == 19) {
      close_group_file(r);
      status = -1;
      break;
    }
    switch (group) {
      case 0:
      case 1: break;
      case 2:
        cmd_general_(command, e.args);
        if (keep_switches == 0) {
          r.listing_echo = false;
          r.protocol_echo = false;
        }
        break;
      case 3: cmd_character_list_(command, e.args); break;
      case 4: cmd_archive_functions_(command, e.args); break;
      case 6: cmd_typeface_(command, e.args); break;
      case 7: cmd_font_parameters_(command, e.args); break;
      case 8: cmd_archive_(command, e.args); break;
      case 11: cmd_scale_parameters_(command, e.args); break;
      case 13: cmd_stem_parameters_(command, e.args); break;
      case 23: cmd_serif_groups_(command, e.args); break;
      default: engine_message_(89, 1, {}, {}, {}, false); break;
    }
    if (command == -1) {  // a handler ended the reading
      status = -2;
      close_group_file(r);
      break;
    }
  }
  restore();
}

void select_character_(long& number, int& verdict) {
  const CharacterSelection& s = engine().selection;
  verdict = 0;
  if (s.mode == 2) {
    for (int n : s.main)
      if (n == number) {
        verdict = 1;
        return;
      }
    return;
  }
  if (s.mode != 4 || s.main.size() < 2) return;
  const std::vector<int>& r = s.main;
  for (std::size_t k = 0; k + 1 < r.size(); k += 2) {
    if (number >= r[k] && number <= r[k + 1]) return;  // inside a range
    if (number < r[k]) {
      verdict = 1;
      number = r[k] - 1;  // the reader's "next" lands on the range's start
      return;
    }
  }
  verdict = 2;  // above the last range
}
