// The cvt, prep and fpgm tables of the TrueType run.
#include "tt_programs.h"

#include <algorithm>
#include <new>

#include "truetype_bytes.h"
#include "tt_instructions.h"

namespace {

using namespace tt_op;
// Assembles the control values, the pre-program and the font program as byte vectors and adds them
// to the font as tables, raising the limits in GlyphMap to match. The glyph programs depend on the
// layout fixed here: they call functions 0 to 14 by number, and the control values hold the
// heights first and the stems after them. The stack limit is only ever raised, so the prep and
// fpgm builders can run in either order.
constexpr std::uint8_t RTG = 0x18, SCANCTRL = 0x85, SCANTYPE = 0x8D;

// Pushes (the first value on top), then the opcodes.
std::vector<std::uint8_t> assemble(const std::vector<std::int16_t>& values, const std::vector<std::uint8_t>& ops) {
  // A run of n values takes at most 4n bytes, the worst being a single word at 3, so both calls
  // below fit and their status need not be checked.
  std::vector<std::uint8_t> out(4 * values.size() + 8 * (values.size() / 255 + 1) + ops.size());
  int length = 0;
  encode_push_list(values.data(), int(values.size()), out.data(), out.data() + out.size(), length);
  append_opcodes(ops.data(), int(ops.size()), out.data(), out.data() + out.size(), length);
  out.resize(std::size_t(length));
  return out;
}

int behind_companion(const ControlValueRecord& cv, int k) {
  // Reads the companion slots that follow the stems in use; a slot outside the array counts as 0.
  const long at = long(cv.stems.count) + k;
  return cv.stems.count >= 0 && at < long(cv.stems.second.size()) ? cv.stems.second[std::size_t(at)] : 0;
}

}  // namespace

int add_program_table(SfntFont* font, const char (&tag)[5], const std::vector<std::uint8_t>& bytes) {
  truetype_bytes::Writer w;
  w.bytes(bytes.data(), bytes.size());
  std::uint8_t* image = nullptr;
  std::uint32_t length = 0;
  if (w.release(image, length)) return kTrueTypeNoMemory;
  SfntTable t{};
  t.data = image;
  t.tag = sfnt_tag(tag);
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  // The image stays this function's to free until the font has accepted the table.
  if (st != 0) sfnt_free(image);
  return st;
}

std::vector<std::uint8_t> plain_prep_program(const ControlValueRecord& cv, int dropout, int scan_type, int& pushed) {
  const int threshold = std::min(dropout, 255);
  if (scan_type < 0 || scan_type > 2) scan_type = 0;
  // The cut-in is the larger of the two companions but at least 48, which is three quarters of a
  // pixel in 1/64 units.
  int cut_in = std::max(behind_companion(cv, 0), 48);
  cut_in = std::max(cut_in, behind_companion(cv, 1));
  if (threshold >= 1) {
    pushed = 3;
    // SCANCTRL takes the size limit from the low byte, and adding 256 turns dropout control on up
    // to that size: a limit of 40 gives 296. The values stand in the order the opcodes pop them.
    return assemble({std::int16_t(threshold + 256), std::int16_t(scan_type), std::int16_t(cut_in)},
                    {RTG, SCANCTRL, SCANTYPE, SCVTCI});
  }
  pushed = 1;
  return assemble({std::int16_t(cut_in)}, {RTG, SCVTCI});
}

std::vector<std::uint8_t> plain_font_program(int heights) {
  // MIRP and MDRP flags: 0x10 set rp0, 0x08 minimum distance, 0x04 round, 0x01 black.
  const std::vector<std::vector<std::uint8_t>> bodies = {
      {SLOOP, MDAP_RND, ALIGNRP},
      {MDAP_RND, ALIGNRP},
      {SRP1, SRP2, IP},
      {SRP1, SRP2, SLOOP, IP},
      {SRP0, SLOOP, 0xFD, ALIGNRP},
      {SRP0, SLOOP, 0xF4, ALIGNRP},
      {SRP0, SLOOP, 0xDD, ALIGNRP},
      {SRP0, SLOOP, 0xD4, ALIGNRP},
      {SRP0, 0xFD},
      {SRP0, 0xF4},
      {SRP0, 0xDD},
      {SRP0, 0xD4},
      {0xC4},
      {0xC0},
  };
  std::vector<std::int16_t> numbers;
  // 0 ends on top, so each FDEF pops the number of the body that follows it. The order of the
  // bodies is therefore their numbering.
  for (int f = 0; f <= 14; ++f) numbers.push_back(std::int16_t(f));
  std::vector<std::uint8_t> ops;
  for (const auto& b : bodies) {
    ops.push_back(FDEF);
    ops.insert(ops.end(), b.begin(), b.end());
    ops.push_back(ENDF);
  }
  // Function 14: the twilight points on the heights. Its pushes leave 0 on top, so that
  // the first SZPS selects the twilight zone and the last one the glyph zone again.
  std::vector<std::int16_t> args;
  std::vector<std::uint8_t> body;
  if (heights > 0) {
    args.push_back(0);
    body.push_back(SZPS);
    for (int i = heights - 1; i >= 0; --i) {
      // MIAP pops the control value and then the point. Two heights push 0, 1, 1, 0, 0, 1, that is
      // 2 * 2 + 2 values.
      args.push_back(std::int16_t(i));  // control value
      args.push_back(std::int16_t(i));  // twilight point
      body.push_back(MIAP_RND);
    }
    args.push_back(1);
    body.push_back(SZPS);
  }
  const std::vector<std::uint8_t> f14 = assemble(args, body);
  ops.push_back(FDEF);
  // The axis is set even without heights, when the rest of the function is empty.
  ops.push_back(SVTCA_Y);
  ops.insert(ops.end(), f14.begin(), f14.end());
  ops.push_back(ENDF);
  return assemble(numbers, ops);
}

int build_cvt_table(const ControlValueRecord& cv, SfntFont* font) {
  // Clamped to the array, as in build_fpgm_table, so that the control values used by function 14
  // exist.
  const int h = std::clamp<int>(cv.heights.count, 0, int(cv.heights.first.size()));
  const int s = std::clamp<int>(cv.stems.count, 0, int(cv.stems.first.size()));
  // With no control values the font gets no table, and that counts as success.
  if (h + s == 0) return 0;
  try {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * std::size_t(h + s));
    auto put = [&](std::int16_t v) {
      bytes.push_back(std::uint8_t(std::uint16_t(v) >> 8));
      bytes.push_back(std::uint8_t(v));
    };
    // Heights go first so that height i is control value i, as function 14 expects; stem i is then
    // h + i. Four heights and three stems make 14 bytes, with the first stem at index 4.
    for (int i = 0; i < h; ++i) put(cv.heights.first[std::size_t(i)]);
    for (int i = 0; i < s; ++i) put(cv.stems.first[std::size_t(i)]);
    return add_program_table(font, "cvt ", bytes);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_prep_table(const ControlValueRecord& cv, int dropout, int scan_type, GlyphMap& map, SfntFont* font,
                     bool hinted) {
  try {
    int pushed = 0;
    std::vector<std::uint8_t> program = plain_prep_program(cv, dropout, scan_type, pushed);
    if (hinted) {
      const std::vector<std::uint8_t> grey = grey_minimum_distance();
      program.insert(program.end(), grey.begin(), grey.end());
      // The added part holds two values at once, the answer of GETINFO and the word pushed after
      // it.
      pushed = std::max(pushed, 2);
    }
    const int st = add_program_table(font, "prep", program);
    if (st == 0) map.max_stack = std::int16_t(std::max<int>(map.max_stack, pushed));
    return st;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

std::vector<std::uint8_t> grey_minimum_distance() {
  constexpr std::uint8_t PUSHB1 = 0xB0, PUSHW1 = 0xB8, GETINFO = 0x88, AND = 0x5A, IF = 0x58, EIF = 0x59;
  // 0x30 and 0x00 are the two bytes of one pushed word. An SMD of 32, half a pixel, carries over
  // from the prep to glyph programs that set no minimum distance themselves.
  return {PUSHB1, 96, GETINFO, PUSHW1, 0x30, 0x00, AND, IF, PUSHB1, 32, SMD, EIF};
}

int build_fpgm_table(const ControlValueRecord& cv, GlyphMap& map, SfntFont* font) {
  try {
    const int heights = std::clamp<int>(cv.heights.count, 0, int(cv.heights.first.size()));
    const int st = add_program_table(font, "fpgm", plain_font_program(heights));
    if (st != 0) return st;
    // The font program defines functions 0 to 14.
    map.max_functions = 15;
    map.max_instruction_defs = 0;
    map.max_storage = 0;
    // The twilight zone counts as a second zone and is only used when there are heights, one point
    // for each.
    map.max_zones = std::int16_t(heights > 0 ? 2 : 1);
    map.max_twilight = std::int16_t(heights);
    // The pushes of the font program and of function 14.
    map.max_stack = std::int16_t(std::max<int>({int(map.max_stack), 15, heights > 0 ? 2 * heights + 2 : 0}));
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
