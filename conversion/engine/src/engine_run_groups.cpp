// The character groups of a run: the group-name file, the files of each group, the key
// characters that complete the source font header.
#include <algorithm>
#include <cmath>

#include "char_geometry.h"
#include "engine_commands.h"
#include "engine_groups.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "engine_typefaces.h"
#include "file_access.h"

namespace {

// The second slot carries the group through this code: read_group_names_ collects it after each
// name read, and later steps load a group into it before read_group_file_ opens that group's
// files. A step that changes its name or extension for another file has to put the group back.
TypefaceSlot& slot2() { return engine().slots[1]; }

// Run functions that take their second group file from "prep" with extension "bf".
bool stem_width_function(int f) { return (f >= 11 && f <= 14) || f == 23 || f == 25 || f == 26; }
// Run functions whose second group file has the group's own name with extension "pa".
bool stem_data_function(int f) { return f == 21 || f == 22 || f == 24; }

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The first two values of a width list from the stem thickness: st x 1.9 + 1 and
// st x 0.1 + 1, both cut to whole numbers.
void widths_from_stem(StemKindLists& list, int st) {
  // The factors are floats on purpose of the result: 1.9f lies just below 1.9, so a thickness of
  // 80 gives 152.999998, cut to 152, while 0.1f lies just above 0.1 and gives 9. Double constants
  // or rounding would change the widths.
  const long double a = static_cast<long double>(st) * static_cast<long double>(1.9f) + 1;
  const long double b = static_cast<long double>(st) * static_cast<long double>(0.1f) + 1;
  list.widths.values[0] = static_cast<float>(std::trunc(a));
  list.widths.values[1] = static_cast<float>(std::trunc(b));
  // A list that already holds more than two values keeps its count and its later values.
  list.widths.count = std::max(list.widths.count, 2);
}

}  // namespace

// Reads the names of all groups, checks the selection against them and opens each selected group's
// file once, so that a missing file shows before the run starts. Status 0 is success; t.order then
// holds the selected group numbers, counted from 1, for read_group_files_.
void read_group_names_(int& status) {
  EngineState& e = engine();
  EngineTypefaceFiles& t = engine_files();
  // Slots 0 and 2 are put back on both ways out, so the name reads leave them unchanged for the
  // caller.
  const TypefaceSlot s1 = e.slots[0], s3 = e.slots[2];
  t.groups.clear();
  t.order.clear();
  t.current_group = 0;
  // Copied before the first read, because read_group_file_ delivers its numbers in this same
  // selection, as read_key_list shows.
  const std::vector<int> selected = e.selection.main;
  int st = 2, open = 1;
  status = 0;
  for (;;) {
    st = 2;
    read_group_file_(st, open, 1);
    // The first call opens the file; the following ones continue in the open stream. A status of 2
    // means another name was read.
    open = 0;
    if (st != 2) break;
    // Tested after a name was read but before it is stored: with a limit of 40, forty names pass
    // and the forty-first ends the read with status 1.
    if (static_cast<int>(t.groups.size()) >= e.group_limit) {
      engine_free_text_("Too many groups in group file specified");
      status = 1;
      if (e.reader.group_stream) std::fclose(e.reader.group_stream);
      e.reader.group_stream = nullptr;
      e.slots[0] = s1, e.slots[2] = s3;
      return;
    }
    t.groups.push_back(e.slots[1]);
  }
  if (st == -2 || st == -10) {
    engine_free_text_("File with names of character groups not found or locked");
    status = -10;
  } else if (t.groups.size() < selected.size()) {
    engine_free_text_("More groups going to be processed than are named in the group file");
    status = 2;
  } else {
    // Establishes the range that the index g - 1 below relies on. The loop does not stop at the
    // first bad number, so each one gets its message.
    for (int g : selected)
      if (g > static_cast<int>(t.groups.size()) || g < 1) {
        engine_free_text_("Number of group is higher than total number of groups");
        status = 3;
      }
  }
  if (status == 0) {
    t.order = selected;
    for (int g : t.order) {
      e.slots[1] = t.groups[static_cast<std::size_t>(g - 1)];
      int gs = 2;
      read_group_file_(gs, 1, 0);
      if (gs == -10) {
        engine_free_text_("File with characters for one group not found or locked!!");
        // The loop goes on after a missing file, so one pass reports every selected group that
        // lacks one.
        status = -10;
      }
      if (e.reader.group_stream) std::fclose(e.reader.group_stream);
      e.reader.group_stream = nullptr;
    }
  }
  // The slot ends at the last named group, which need not be the last selected one.
  if (status == 0 && !t.groups.empty()) e.slots[1] = t.groups.back();
  e.slots[0] = s1, e.slots[2] = s3;
}

// The path stored by the latest kReadNextGroup step of read_group_files_; reading back stem data
// does not change it.
std::string group_stem_data_path_() { return engine_files().stem_data_path; }

// Steps through t.order, one group a call. In mode kReadBackStemData it looks at the next group
// without moving on; otherwise it takes the group and reads its two files. The mode comes back as
// kNoMoreGroups when the order is used up.
void read_group_files_(int& status, int& mode, std::string& stem_data_path) {
  EngineState& e = engine();
  EngineTypefaceFiles& t = engine_files();
  status = 2;
  t.reading_position = 0;
  const bool more = t.current_group < static_cast<int>(t.order.size());
  if (!more) {
    mode = kNoMoreGroups;
    return;
  }
  const int f = e.params.run_function;
  auto close_group = [&] {
    if (e.reader.group_stream) std::fclose(e.reader.group_stream);
    e.reader.group_stream = nullptr;
  };
  if (mode == kReadBackStemData) {
    // The order holds numbers from 1: with order {3, 1} and current_group 0 this is groups[2].
    // current_group stays, so the next ordinary call gets the same group.
    const TypefaceSlot g = t.groups[static_cast<std::size_t>(t.order[static_cast<std::size_t>(t.current_group)] - 1)];
    slot2() = g;
    slot2().extension = "pa";
    build_file_path_(slot2().archive, slot2().name, slot2().extension, stem_data_path);
    int st = 2;
    read_group_file_(st, 1, 0);
    close_group();
    if (st == kGroupFileMissing) {
      engine_free_text_("File with stem data not found or locked.");
      // The caller sees a failed read-back by the changed mode; groups may still remain.
      mode = kNoMoreGroups;
    }
    status = st;
    return;
  }
  const TypefaceSlot g = t.groups[static_cast<std::size_t>(t.order[static_cast<std::size_t>(t.current_group)] - 1)];
  // Advanced before the files are read, so a group with a missing file is passed over by the next
  // call instead of being tried again without end.
  ++t.current_group;
  slot2() = g;
  slot2().extension = "pa";
  build_file_path_(slot2().archive, slot2().name, slot2().extension, stem_data_path);
  t.stem_data_path = stem_data_path;
  // Takes back the "pa" extension that was needed for the path, since the first read is of the
  // group's character file.
  slot2() = g;
  int st = 2;
  read_group_file_(st, 1, 0);
  close_group();
  if (st == kGroupFileMissing) {
    engine_free_text_("File with names of character groups not found or locked");
    status = kGroupFileMissing;
    return;
  }
  status = st;
  // The second file of the group.
  if (stem_width_function(f)) {
    slot2().name = padded("prep", 10);
    slot2().extension = "bf";
  } else if (stem_data_function(f)) {
    slot2().extension = "pa";
  }
  const int thickness = t.SourceHeader()[QKFontHeader::kStem];
  const bool from_stem = stem_width_function(f) && e.params.fst == 1 && thickness > 0;
  st = 2;
  read_group_file_(st, 1, 0);
  close_group();
  if (st == -10) {
    if (from_stem) {
      // A missing width file is no failure when the header gives a stem thickness: the values are
      // derived and status -1 tells the caller to go on.
      widths_from_stem(e.params.stems[kSerifLengths], thickness);
      status = -1;
    } else if (stem_width_function(f)) {
      engine_free_text_("File with stem width ranges not found or locked");
      mode = 1;
    } else if (stem_data_function(f)) {
      engine_free_text_("File with stem data not found or locked. This group will not be processed!!");
      status = -10;
    } else {
      status = -10;
    }
  } else {
    status = st;
  }
  // Done after the read, so the derived values replace the first two of these six lists even when
  // the width file was found. The serif lengths are derived only when it was missing.
  if (from_stem)
    for (int k : {kStraightYStems, kStraightXStems, kCurvedYStems, kCurvedXStems, kHairlineYStems, kHairlineXStems})
      widths_from_stem(e.params.stems[static_cast<std::size_t>(k)], thickness);
  slot2() = g;
}

namespace {

// Reads the key-character file; status 0, -10 missing, 3 not three characters.
int read_key_list(std::vector<int>& keys) {
  // The file's numbers arrive in selection.main and replace the group selection there, so
  // read_group_names_ must have copied that selection before.
  EngineState& e = engine();
  int st = 2;
  read_group_file_(st, 1, 0);
  if (e.reader.group_stream) std::fclose(e.reader.group_stream);
  e.reader.group_stream = nullptr;
  if (st == -10) return -10;
  // The keys are handed over even when their number is wrong; get_first_key_character_ uses the
  // first one all the same.
  keys = e.selection.main;
  return keys.size() == 3 ? 0 : 3;
}

// The y extent of the current character's points.
void y_extent(float& lo, float& hi) {
  QKCharacterBuffers& c = engine_files().character;
  // The header's point count is held to the buffer's capacity before it serves as a loop bound.
  const int n = std::clamp(static_cast<int>(c.header[7]), 0, c.point_capacity);
  lo = hi = 0;
  bool any = false;
  for (int i = 0; i < n; ++i) {
    if (c.kinds[static_cast<std::size_t>(i)] < 0) continue;
    const float y = c.y[static_cast<std::size_t>(i)];
    // The first counted point sets both ends; starting from 0 would give a character between 200
    // and 700 a lower end of 0. Without counted points both stay 0.
    if (!any) lo = hi = y, any = true;
    lo = std::min(lo, y), hi = std::max(hi, y);
  }
}

// Fills cap height, x-height and descender of the source header where they are 0, from the extents
// of three key characters. Status 0 means nothing was missing and 1 that a word was, whether or
// not it could be filled; OneRun continues with both and fails the call on 2, 3 and -10.
void read_key_characters(bool qi, int& status) {
  EngineState& e = engine();
  EngineTypefaceFiles& t = engine_files();
  std::int16_t* h = t.SourceHeader();
  const char* kind = qi ? "QI" : "QK";
  status = 0;
  if (h[QKFontHeader::kBodySize] == 0) {
    engine_free_text_(std::string("No bodysize in ") + kind + " fontheader!!");
    status = 2;
    return;
  }
  t.key_body_size = h[QKFontHeader::kBodySize];
  // This order is also the order of the three characters in the key file.
  const int words[3] = {QKFontHeader::kCapHeight, QKFontHeader::kXHeight, QKFontHeader::kDistance};
  const char* missing_texts[3] = {"No capheight in QI fontheader!!", "No x-height in QI fontheader!!",
                                  "No descender in QI fontheader!!"};
  bool missing[3] = {};
  for (int k = 0; k < 3; ++k)
    if (h[words[k]] == 0) {
      missing[k] = true;
      status = 1;
      if (qi) engine_free_text_(missing_texts[k]);
    }
  if (status == 1) {
    std::vector<int> keys;
    const int st = read_key_list(keys);
    if (st == -10) {
      engine_free_text_("File with names of key characters not found or locked");
      status = -10;
      return;
    }
    if (st == 3) {
      engine_free_text_("Wrong number of key characters specified");
      status = 3;
      return;
    }
    const char* filled[3] = {"Capheight in QI fontheader is filled with Ymax of specified key character",
                             "X-height in QI fontheader is filled with Ymax of specified key character",
                             "Descender in QI fontheader is filled with Ymin of specified key character"};
    const char* no_serif[3] = {"No serif treatment at capheight!!", "No serif treatment at x-height!!",
                               "No serif treatment at descender!!"};
    for (int k = 0; k < 3; ++k) {
      if (!missing[k]) continue;
      long number = keys[static_cast<std::size_t>(k)];
      // The mode goes in as 999 and comes back as 0 when the character was read.
      int mode = 999;
      if (qi) read_qi_character_(number, mode);
      else read_qk_character_(number, mode);
      if (mode == 0) {
        float lo = 0, hi = 0;
        y_extent(lo, hi);
        // Heights take the top of the character, the descender its lowest point with the sign
        // turned: a lowest y of -212.6 is stored as 212.
        h[words[k]] = static_cast<std::int16_t>(k == 2 ? std::trunc(-lo) : std::trunc(hi));
        if (qi) engine_free_text_(filled[k]);
      } else if (qi) {
        int st18 = 18;
        std::string text;
        character_status_text_(st18, e.slots[0].archive, e.slots[0].name, number, text);
        engine_free_text_(text);
        engine_free_text_("Specified key character not found!!");
        engine_free_text_(no_serif[k]);
      }
    }
  }
  EngineParameters& p = e.params;
  // The parameters are derived from the header only if all three are zero; one given value keeps
  // all three as they are. This has to follow the filling above.
  if (std::fabs(p.cap_height) < 0.00001f && std::fabs(p.x_height) < 0.00001f && std::fabs(p.descender) < 0.00001f) {
    // Parameters are a hundred times the header units: an x-height of 500 becomes 50000, and a
    // distance of 200 or -200 becomes -20000.
    p.descender = -100.0f * std::abs(static_cast<int>(h[QKFontHeader::kDistance]));
    p.x_height = 100.0f * h[QKFontHeader::kXHeight];
    p.cap_height = 100.0f * h[QKFontHeader::kCapHeight];
  }
}

}  // namespace

void read_qi_key_characters_(int& status) { read_key_characters(true, status); }
// Fills the same words as the QI variant, but sends no message about a missing word, a filled word
// or a key character that was not found.
void read_qk_key_characters_(int& status) { read_key_characters(false, status); }

void get_first_key_character_(long& number) {
  std::vector<int> keys;
  const int st = read_key_list(keys);
  // A missing or empty key file gives 109, so the caller has a number for its pre-read in any
  // case.
  number = (st == -10 || keys.empty()) ? 109 : keys[0];
}
