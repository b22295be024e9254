// The parameter commands of an engine run, one handler per command group, and the
// parameter reset.
#include "engine_parameters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>

#include "engine_commands.h"
#include "engine_messages.h"

namespace {

// Command numbers (their places in the keyword table).
enum : int {
  kL = 1, kP = 2, kIex = 3, kMan = 4, kComment = 5, kChi = 9, kCha = 10, kChs = 11,
  kChe = 12, kSea = 13, kChr = 14, kRcf = 17, kPrt = 18, kPrp = 19, kDel = 20, kSav = 21,
  kRes = 22, kChg = 23, kSsc = 24, kCpy = 25, kRen = 26, kRwp = 28, kVer = 29, kPag = 30,
  kTes = 31, kDat = 50, kPtb = 51, kFdv = 53, kCww = 56, kCau = 57, kCto = 58, kNba = 59,
  kDba = 60, kUlr = 61, kLlr = 62, kIan = 63, kReo = 64, kRec = 65, kDbc = 66, kNbc = 67,
  kFth = 68, kUsc = 73, kSbl = 74, kFli = 91, kHex = 92, kNim = 93, kPgr = 101, kBos = 102,
  kPba = 103, kPbm = 104, kPtw = 105, kPsh = 106, kPts = 107, kXsm = 108, kXss = 109,
  kYsm = 110, kYss = 111, kSlm = 112, kSls = 113, kXcm = 114, kXcs = 115, kYcm = 116,
  kYcs = 117, kPsa = 118, kPto = 119, kPpa = 120, kDcu = 129, kUn = 136, kEk = 137,
  kUpz = 138, kUad = 139, kUac = 140, kUre = 141, kUhs = 142, kFac = 143, kUto = 144,
  kUba = 145, kUsh = 146, kUma = 147, kUmi = 148, kUbm = 149, kUni = 150, kUco = 151,
  kSts = 156, kCts = 157, kTtp = 158, kTen = 159, kTpd = 160, kMba = 177, kMsh = 178,
  kMma = 179, kMmi = 180, kMbm = 181, kSsb = 182, kBts = 183, kMbd = 184, kMbg = 185,
  kMbx = 186, kMbc = 187, kMse = 188, kTbb = 189, kSgr = 190, kSbs = 191, kSlw = 192,
  kFsk = 221, kVsc = 222, kHsc = 223, kFst = 224, kVse = 225, kAsl = 231, kDap = 238,
  kV34 = 240, kV43 = 241, kLis = 242, kOlm = 243, kIol = 244, kOlp = 245, kFhl = 246,
  kNoc = 247, kAco = 248, kSa3 = 258, kRe3 = 259, kSwp = 262, kCty = 263, kTxs = 266,
  kTys = 267, kTxc = 268, kTyc = 269, kHvx = 270, kV54 = 271, kV45 = 272, kAcw = 277,
  kXbm = 278, kYbm = 279, kTxb = 280, kTyb = 281, kXbs = 282, kYbs = 283, kTsl = 284,
  kBsl = 285, kRep = 289, kCmp = 290, kSrt = 291, kCgr = 298, kQkm = 299, kPus = 300
};

int list_capacity(int capacity, int fallback) { return capacity > 0 ? capacity : fallback; }

// A question whose answer 0 ends the command reading.
void ask_or_end(int& command, int message) {
  if (engine_message_(message, 2) == 0) command = -1;
}

// Appends names up to the first empty place, keeping the list within its capacity
// (warning 7 when names are lost).
void append_names(std::vector<int>& list, const CommandArguments& a, std::size_t first = 0) {
  const std::size_t capacity =
      static_cast<std::size_t>(list_capacity(engine().units.char_list_capacity, 1600));
  bool overflow = false;
  for (std::size_t k = first; k < a.names.size(); ++k) {
    const int name = a.names[k];
    if (name < 0) break;
    if (list.size() >= capacity) {
      overflow = true;
      break;
    }
    list.push_back(name);
  }
  if (overflow) engine_message_(7, -2);
}

void empty_main_and_target(CharacterSelection& s) {
  s.main.clear();
  s.target.clear();
}

// Inserts the range (from, to) into the range list so that the ranges stay sorted by
// their start. False when the list is full.
bool insert_range(std::vector<int>& ranges, int from, int to) {
  const std::size_t capacity =
      static_cast<std::size_t>(list_capacity(engine().units.char_list_capacity, 1600));
  if (ranges.size() + 2 > capacity) return false;
  std::size_t at = 0;
  while (at < ranges.size() && ranges[at] <= from) at += 2;
  ranges.insert(ranges.begin() + static_cast<std::ptrdiff_t>(at), {from, to});
  return true;
}

// Cuts one name out of the ranges.
void cut_name_from_ranges(std::vector<int>& ranges, int name) {
  for (std::size_t k = 0; k + 1 < ranges.size();) {
    const int from = ranges[k], to = ranges[k + 1];
    if (name < from || name > to) {
      k += 2;
      continue;
    }
    if (from == to) {
      ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(k),
                   ranges.begin() + static_cast<std::ptrdiff_t>(k) + 2);
      continue;
    }
    if (name == from) {
      ranges[k] = from + 1;
    } else if (name == to) {
      ranges[k + 1] = to - 1;
    } else {
      ranges[k + 1] = name - 1;
      ranges.insert(ranges.begin() + static_cast<std::ptrdiff_t>(k) + 2, {name + 1, to});
      k += 2;
    }
    k += 2;
  }
}

void set_slot_code(std::string& code, int archive) {
  if (archive < 0) {
    code.assign(4, ' ');
    return;
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04d", archive % 10000);
  code.assign(buf, 4);
}

float hundredths(float v) { return v * 100.0f; }

// The stem kind of a stem command and which of its three lists it fills (0 widths,
// 1 tolerances, 2 whole-unit widths); false for other commands.
bool stem_list_of(int command, int& kind, int& which) {
  struct Entry {
    int command, kind, which;
  };
  static constexpr Entry kEntries[] = {
      {kXsm, kStraightXStems, 0}, {kTxs, kStraightXStems, 1}, {kXss, kStraightXStems, 2},
      {kYsm, kStraightYStems, 0}, {kTys, kStraightYStems, 1}, {kYss, kStraightYStems, 2},
      {kXcm, kCurvedXStems, 0},   {kTxc, kCurvedXStems, 1},   {kXcs, kCurvedXStems, 2},
      {kYcm, kCurvedYStems, 0},   {kTyc, kCurvedYStems, 1},   {kYcs, kCurvedYStems, 2},
      {kSlm, kSerifLengths, 0},   {kPts, kSerifLengths, 1},   {kSls, kSerifLengths, 2},
      {kXbm, kHairlineXStems, 0}, {kTxb, kHairlineXStems, 1}, {kXbs, kHairlineXStems, 2},
      {kYbm, kHairlineYStems, 0}, {kTyb, kHairlineYStems, 1}, {kYbs, kHairlineYStems, 2},
  };
  for (const Entry& e : kEntries)
    if (e.command == command) {
      kind = e.kind;
      which = e.which;
      return true;
    }
  return false;
}

// What the overflow text calls each stem kind, and its value command.
const char* kind_words(int kind) {
  switch (kind) {
    case kStraightXStems: return "straight x-stems";
    case kStraightYStems: return "straight y-stems";
    case kCurvedXStems: return "curved x-stems";
    case kCurvedYStems: return "curved y-stems";
    case kSerifLengths: return "serifs";
    case kHairlineXStems: return "bodoni x-stems";
    default: return "bodoni y-stems";
  }
}
const char* kind_command(int kind) {
  switch (kind) {
    case kStraightXStems: return "xsm";
    case kStraightYStems: return "ysm";
    case kCurvedXStems: return "xcm";
    case kCurvedYStems: return "ycm";
    case kSerifLengths: return "slm";
    case kHairlineXStems: return "xbm";
    default: return "ybm";
  }
}

void clear_stem_lists(EngineParameters& p) {
  for (StemKindLists& k : p.stems) k = StemKindLists{};
}

}  // namespace

void add_stem_entries_(const std::array<float, 20>& reals, StemValueList& list, int capacity,
                       bool& overflow) {
  capacity = std::min<int>(capacity, static_cast<int>(list.values.size()));
  for (float r : reals) {
    if (!(r > 0.0f)) return;
    if (list.count >= capacity) {
      overflow = true;
      return;
    }
    list.values[static_cast<std::size_t>(list.count++)] = hundredths(r);
  }
}

void add_stem_unit_widths_(const std::array<int, 20>& ints, StemUnitList& list, int capacity,
                           bool& overflow) {
  capacity = std::min<int>(capacity, static_cast<int>(list.values.size()));
  for (int v : ints) {
    if (v <= 0) return;
    if (list.count >= capacity) {
      overflow = true;
      return;
    }
    list.values[static_cast<std::size_t>(list.count++)] = v;
  }
}

void add_serif_lines_(const std::array<float, 20>& reals, SerifLineList& list, int capacity,
                      bool& overflow) {
  capacity = std::min<int>(capacity, static_cast<int>(list.values.size()));
  for (float r : reals) {
    if (r == 0.0f) continue;
    if (list.count >= capacity) {
      overflow = true;
      return;
    }
    list.values[static_cast<std::size_t>(list.count++)] = hundredths(r);
  }
}

void reset_engine_parameters_() {
  EngineState& e = engine();
  e.params = EngineParameters{};
  e.selection = CharacterSelection{};
  for (TypefaceSlot& s : e.slots) s = TypefaceSlot{};
  e.protocol.screen_mode = 2;
}

void cmd_general_(int& command, const CommandArguments& a) {
  EngineState& e = engine();
  CommandReaderState& r = e.reader;
  EngineParameters& p = e.params;
  switch (command) {
    case kL: r.listing_echo = true; break;
    case kP: r.protocol_echo = true; break;
    case kIex: p.iex = a.ints[0]; break;
    case kMan:
      if (r.from_file) r.from_file = false;
      else engine_message_(22, -1);
      break;
    case kComment: break;
    case kRcf:
      if (r.from_file) engine_message_(23, -1);
      else if (r.file_opened && r.command_stream) r.from_file = true;
      else engine_message_(85, -1);
      break;
    case kPrt:
      if (a.ints[0] == 1 || a.ints[0] == 2) e.protocol.screen_mode = a.ints[0];
      break;
    case kPrp:
      if (a.ints[0] == 1) {
        e.protocol.file_state = -1;
      } else if (a.ints[0] == 2) {
        e.protocol.file_state = e.protocol.page_number + e.protocol.line_counter == 1 ? 0 : 1;
      }
      break;
    case kRwp:
      if (r.second_stream) std::rewind(r.second_stream);
      else engine_message_(86, -1);
      break;
    case kVer: p.version = a.ints[0]; break;
    case kPag:
      e.protocol.lines_per_page = (a.ints[0] >= 20 && a.ints[0] <= 60) ? a.ints[0] : 60;
      break;
    case kTes: e.units.output_mode = 2; break;
    case kPus:
      if (a.ints[0] < 0) {
        p.pushed.clear();
      } else if (p.pushed.size() < 20) {
        const TypefaceSlot& s = e.slots[0];
        p.pushed.push_back({s.name, s.archive, s.extension});
      }
      break;
    default: break;
  }
}

void cmd_character_list_(int& command, const CommandArguments& a) {
  CharacterSelection& s = engine().selection;
  switch (command) {
    case kChi:
      s.main.clear();
      s.target.clear();
      s.reference.clear();
      s.mode = -1;
      break;
    case kCha:
    case kSea:
      empty_main_and_target(s);
      s.mode = 0;
      break;
    case kChr: append_names(s.reference, a); break;
    case kChs:
    case kCts:
    case kSts:
    case kChe: {
      if (command == kChe && s.mode == 4) {
        for (int name : a.names) {
          if (name < 0) break;
          cut_name_from_ranges(s.main, name);
        }
        break;
      }
      const int mode = command == kChe ? 2 : 1;
      std::vector<int>& list = (command == kCts || command == kSts) ? s.target : s.main;
      if (s.mode != mode) {
        empty_main_and_target(s);
        s.mode = -1;
        if (a.names[0] < 0) break;
        s.mode = mode;
      }
      append_names(list, a);
      break;
    }
    case kChg: {
      if (s.mode != 4) {
        empty_main_and_target(s);
        s.mode = -1;
        if (a.names[0] < 0 || a.names[1] < 0) break;
        s.mode = 4;
      }
      bool overflow = false;
      for (std::size_t k = 0; k + 1 < a.names.size(); k += 2) {
        const int from = a.names[k], to = a.names[k + 1];
        if (from < 0) break;
        if (to < 0) {
          // The start of the target numbering.
          const long long span =
              s.main.size() >= 2 ? static_cast<long long>(s.main.back()) - s.main.front() : 0;
          if (static_cast<long long>(from) + span > 65534) {
            if (engine_message_(4, 2) == 0) command = -1;
          } else {
            s.target.assign(1, from);
          }
          break;
        }
        if (!insert_range(s.main, std::min(from, to), std::max(from, to))) {
          overflow = true;
          break;
        }
      }
      if (overflow) engine_message_(7, -2);
      break;
    }
    default: break;
  }
}

void cmd_archive_functions_(int& command, const CommandArguments& a) {
  EngineParameters& p = engine().params;
  int title = 0;
  switch (command) {
    case kDel: title = 206; break;
    case kSav: title = 209; break;
    case kRes: title = 211; break;
    case kCpy: title = 283; break;
    case kRen: title = 285; break;
    case kDat:
      title = 239;
      p.date_text = a.text;
      break;
    case kReo: title = a.ints[0] == 1 ? 0 : 207; break;
    case kRec: title = 208; break;
    case kFth: title = 214; break;
    case kV34: title = 374; break;
    case kV43: title = 375; break;
    case kLis: title = 376; break;
    case kSa3: title = 380; break;
    case kRe3: title = 381; break;
    case kSwp: title = 383; break;
    case kCty: title = 384; break;
    case kV54: title = 364; break;
    case kV45: title = 365; break;
    case kRep: title = 395; break;
    case kCmp: title = 396; break;
    case kSrt: title = 397; break;
    case kQkm: title = 398; break;
    case kNim: title = 399; break;
    case kSsc:
      if (a.ints[0] == 0) {
        p.check_only = 0;
      } else if (a.ints[0] == 1 || a.ints[0] == 2) {
        p.check_only = 1;
        if (a.ints[0] == 2) p.check_only_second = 1;
      }
      return;
    case kHex:
      p.hex = a.ints[0];
      return;
    case kAcw:
      p.acw = 1;
      return;
    default: return;
  }
  p.archive_function = command;
  if (command != kDat) p.archive_option = a.ints[0];
  if (title != 0) engine_line_(title, 1);
}

void cmd_typeface_(int& /*command*/, const CommandArguments& a) {
  EngineState& e = engine();
  for (std::size_t k = 0; k < 3; ++k) {
    e.slots[k].name = a.typefaces[k];
    e.slots[k].extension = a.extensions[k];
    e.slots[k].name.resize(10, ' ');
    e.slots[k].extension.resize(2, ' ');
  }
}

void cmd_archive_(int& /*command*/, const CommandArguments& a) {
  EngineState& e = engine();
  for (std::size_t k = 0; k < 3; ++k) set_slot_code(e.slots[k].archive, a.archives[k]);
}

void cmd_font_parameters_(int& command, const CommandArguments& a) {
  EngineParameters& p = engine().params;
  const float r1 = a.reals[0];
  const int i1 = a.ints[0];
  auto keep_last = [&](std::array<float, 20>& list, int& last) {
    last = 0;
    for (std::size_t k = 0; k < 20; ++k) {
      list[k] = hundredths(a.reals[k]);
      if (a.reals[k] != 0.0f) last = static_cast<int>(k) + 1;
    }
  };
  switch (command) {
    case kCto:
      if (r1 > 0.0f) p.curve_tolerance = r1;
      break;
    case kFdv:
      if (i1 >= 0 && i1 <= 3) p.fdv = i1;
      else ask_or_end(command, 34);
      break;
    case kCww: p.cww = i1; break;
    case kCau: p.cau = i1; break;
    case kDcu: p.dcu = i1; break;
    case kNba: p.nba = (i1 >= 0 && i1 <= 20) ? i1 : 0; break;
    case kNbc: p.nbc = (i1 >= 0 && i1 <= 20) ? i1 : 0; break;
    case kDba: keep_last(p.dba, p.dba_last); break;
    case kDbc: keep_last(p.dbc, p.dbc_last); break;
    case kUlr: p.ulr = hundredths(r1) * hundredths(r1); break;
    case kLlr: p.llr = hundredths(r1) * hundredths(r1); break;
    case kIan: p.ian = static_cast<float>(std::tan(static_cast<double>(r1) * std::numbers::pi / 180.0)); break;
    case kTtp:
      if (r1 > 0.0f) p.ttp = r1 * r1;
      break;
    case kTpd:
      if (r1 > 0.0f) p.tpd = r1 * r1;
      break;
    case kTen:
      if (r1 > 0.0f) p.ten = r1;
      break;
    default: break;
  }
}

void cmd_scale_parameters_(int& command, const CommandArguments& a) {
  EngineParameters& p = engine().params;
  switch (command) {
    case kFli:
      if (a.ints[0] >= 0 && a.ints[0] < 1000) {
        p.fli = a.ints[0];
        p.fli_factor = static_cast<float>(a.ints[1]) * 100.0f;
        p.fli_flag = ((a.ints[0] == 1 || a.ints[0] == 11 || a.ints[0] == 12) && a.ints[1] == 1) ? 1 : 0;
      } else {
        ask_or_end(command, 45);
      }
      break;
    case kUsc: p.scale_value = static_cast<float>(a.ints[0]); break;
    case kSbl: p.scale_value = hundredths(a.reals[0]); break;
    default: break;
  }
}

void cmd_stem_parameters_(int& command, const CommandArguments& a) {
  EngineState& e = engine();
  EngineParameters& p = e.params;
  const int capacity = list_capacity(e.units.stem_list_capacity, 100);
  const float r1 = a.reals[0];
  switch (command) {
    case kPgr:
      if (a.ints[0] >= 1 && a.ints[1] >= 1) {
        p.target_em_x = a.ints[0];
        p.target_em_y = a.ints[1];
      } else {
        ask_or_end(command, 47);
      }
      return;
    case kBos:
      if (r1 > 0.0f) p.body_size = hundredths(r1);
      else ask_or_end(command, 48);
      return;
    case kPba:
      p.cap_height = hundredths(a.reals[0]);
      p.x_height = hundredths(a.reals[1]);
      p.descender = hundredths(a.reals[2]);
      return;
    case kPbm: p.min_straight_line = hundredths(r1); return;
    case kPsh: p.serif_height = hundredths(r1); return;
    case kPsa: p.psa = a.ints[0]; return;
    case kPto:
      if (r1 > 0.0f) p.axis_line_tolerance = r1;
      return;
    case kPpa: p.run_function = a.ints[0]; return;
    case kCgr: p.contour_grouping = a.ints[0]; return;
    case kPtb: p.ptb = r1; return;
    case kFhl: p.fhl = a.ints[0]; return;
    case kOlm: case kIol: case kOlp: case kNoc: case kAco: {
      // Outline options of the generators: kept, without effect on this run.
      const int k = command == kOlm ? 0 : command == kIol ? 1 : command == kOlp ? 2
                    : command == kNoc ? 3 : 4;
      p.outline_options[static_cast<std::size_t>(k)] = command == kIol ? 1 : a.ints[0];
      return;
    }
    case kHvx: clear_stem_lists(p); return;
    case kTsl:
    case kBsl: {
      SerifLineList& list = command == kTsl ? p.upper_serif_lines : p.lower_serif_lines;
      list = SerifLineList{};
      bool overflow = false;
      add_serif_lines_(a.reals, list, 20, overflow);
      if (overflow) {
        engine_free_text_(command == kTsl ? "Too many upper seriflines specified"
                                          : "Too many lower seriflines specified");
        command = -1;
      }
      return;
    }
    case kPtw:
      if (e.latches.tolerance_lists) {
        engine_free_text_("Commands txs,tys,txc,tyc + additional ptw not allowed");
        engine_free_text_("Values from txs,tys,txc,tyc are used");
        return;
      }
      e.latches.ptw = true;
      for (int k = 0; k < 4; ++k) {
        StemValueList& list = p.stems[static_cast<std::size_t>(k)].tolerances;
        list.count = 1;
        list.values.fill(hundredths(a.reals[static_cast<std::size_t>(k)]));
      }
      return;
    default: break;
  }
  int kind = 0, which = 0;
  if (!stem_list_of(command, kind, which)) return;
  StemKindLists& lists = p.stems[static_cast<std::size_t>(kind)];
  bool overflow = false;
  if (which == 1 && command != kPts) {
    if (e.latches.ptw) {
      engine_free_text_("Command ptw + additional txs,tys,txc,tyc not allowed.");
      engine_free_text_("Values from command ptw are used");
      return;
    }
    e.latches.tolerance_lists = true;
  }
  if (which == 2) add_stem_unit_widths_(a.ints, lists.units, capacity, overflow);
  else add_stem_entries_(a.reals, which == 0 ? lists.widths : lists.tolerances, capacity, overflow);
  if (command == kPts) {
    if (lists.tolerances.count == 1) lists.tolerances.values.fill(lists.tolerances.values[0]);
    return;  // an overflow of the serif tolerances is ignored
  }
  if (!overflow) return;
  if (which == 0) {
    char text[120];
    std::snprintf(text, sizeof text,
                  "Too many %s specified. Entries from %s,.. are summed up like chs",
                  kind_words(kind), kind_command(kind));
    engine_free_text_(text);
  }
  engine_free_text_("Use command hvx which works like chi for character input:");
  engine_free_text_("All previous entries for xsm,xss,ysm,yss,...ycm,ycs,slm,sls will be deleted");
  command = -1;
}

void cmd_u_parameters_(int& command, const CommandArguments& a) {
  EngineState& e = engine();
  EngineParameters& p = e.params;
  const float r1 = a.reals[0];
  const int i1 = a.ints[0];
  switch (command) {
    case kUac: p.uac = i1 == 1 ? 1 : 0; break;
    case kUto:
      if (r1 > 0.0f) p.axis_line_tolerance = r1;
      p.uto = p.axis_line_tolerance;
      break;
    case kUn: p.un = i1 == 1 ? 1 : 0; break;
    case kEk: p.un = 2; break;
    case kUpz: p.upz = hundredths(r1); break;
    case kUad: p.uad = hundredths(r1); break;
    case kUsh: p.ush = hundredths(r1); break;
    case kUma: p.uma = hundredths(r1); break;
    case kUmi: p.umi = hundredths(r1); break;
    case kUbm: p.ubm = hundredths(r1); break;
    case kUba:
      for (std::size_t k = 0; k < 3; ++k) p.uba[k] = hundredths(a.reals[k]);
      break;
    case kUre: p.ure = i1 == 1 ? 1 : 0; break;
    case kUhs: p.uhs = i1 == 1 ? 1 : 0; break;
    case kFac:
      if (r1 > 0.0f) p.fac = r1;
      else ask_or_end(command, 64);
      break;
    case kUni:
      if (r1 > 0.0f) p.uni = hundredths(r1);
      else ask_or_end(command, 65);
      break;
    case kUco:
      if (e.selection.mode != 3) p.uco = {a.ints[0], a.ints[1]};
      break;
    default: break;
  }
}

void cmd_measure_parameters_(int& command, const CommandArguments& a) {
  EngineParameters& p = engine().params;
  const float r1 = a.reals[0];
  const int i1 = a.ints[0];
  switch (command) {
    case kFsk:
      if (i1 >= 1 && i1 <= 3) p.fsk = i1;
      break;
    case kFst:
      if (i1 == 1 || i1 == 2 || i1 == 3 || i1 == 11 || i1 == 12 || i1 == 13) p.fst = i1;
      break;
    case kMba:
      for (std::size_t k = 0; k < 3; ++k) p.mba[k] = hundredths(a.reals[k]);
      break;
    case kMsh: p.msh = hundredths(r1); break;
    case kMma: p.mma = hundredths(r1); break;
    case kMmi: p.mmi = hundredths(r1); break;
    case kMbm: p.mbm = hundredths(r1); break;
    case kVsc: p.vsc = hundredths(r1); break;
    case kHsc: p.hsc = hundredths(r1); break;
    case kVse: p.vse = hundredths(r1); break;
    case kSsb: p.ssb = std::fabs(r1); break;
    case kMse: p.mse = a.names[0]; break;
    case kBts: case kMbd: case kMbg: case kMbx: case kMbc: case kTbb:
      engine_message_(1, -1);
      break;
    default: break;
  }
}

void cmd_serif_groups_(int& command, const CommandArguments& a) {
  EngineParameters& p = engine().params;
  if (command == kSgr) {
    p.sgr = {a.ints[0], a.ints[1], a.ints[2]};
  } else if (command == kSbs) {
    p.sbs = hundredths(a.reals[0]);
  } else if (command == kSlw) {
    p.slw = a.ints[0];
  } else if (command >= kAsl && command <= kDap) {
    p.serif_table[static_cast<std::size_t>(command - kAsl)] = a.ints[0];
  }
}
