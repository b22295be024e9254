// The cvt, pre-program and font program of hint-source output. The layout of the control
// values is that of the control value source text: 0 to 27 heights and overshoots, 28 to
// 35 serif heights, 36 the italic run, 40 to 64 the hinting tool's scratch values, 65 to
// 67 the inheritance controls, then the stems by character group.
#include <algorithm>
#include <new>

#include "truetype_bytes.h"
#include "tt_instructions.h"
#include "tt_programs.h"

namespace {

// Opcodes of the two programs.
enum Op : std::uint8_t {
  SVTCA_Y = 0x00, SVTCA_X = 0x01, SPVTL_PAR = 0x06, SPVTL_PERP = 0x07, SPVFS = 0x0A, SFVFS = 0x0B,
  GPV = 0x0C, SFVTPV = 0x0E, SRP0 = 0x10, SZPS = 0x16, RTG = 0x18, ELSE = 0x1B, SCVTCI = 0x1D,
  DUP = 0x20, POP = 0x21, SWAP = 0x23, CINDEX = 0x25, LOOPCALL = 0x2A, CALL = 0x2B, FDEF = 0x2C,
  ENDF = 0x2D, MDAP = 0x2E, SHPIX = 0x38, ALIGNRP = 0x3C, WS = 0x42, RS = 0x43, WCVTP = 0x44, RCVT = 0x45,
  GC = 0x46, SCFS = 0x48, MD_ORIGINAL = 0x4A, MPPEM = 0x4B, LT = 0x50, LTEQ = 0x51, GT = 0x52,
  GTEQ = 0x53, EQ = 0x54, IF = 0x58, EIF = 0x59, AND = 0x5A, OR = 0x5B, ADD = 0x60, SUB = 0x61,
  DIV = 0x62, MUL = 0x63, ABS = 0x64, FLOOR = 0x66, ROUND_GREY = 0x68, SROUND = 0x76, ROFF = 0x7A,
  RDTG = 0x7D, SCANCTRL = 0x85, GETINFO = 0x88, ROLL = 0x8A, MAX = 0x8B, SCANTYPE = 0x8D,
  INSTCTRL = 0x8E,
  // MDRP and MIRP with their flags: 0x10 set rp0, 0x08 minimum distance, 0x04 round,
  // 0x01 black, 0x00 grey.
  MDRP_MIN = 0xC8, MDRP_RND = 0xC4, MDRP_MIN_RND = 0xCC, MDRP_MIN_RND_BLACK = 0xCD,
  MIRP_RP0_MIN_RND_GREY = 0xFC, MIRP_RP0_MIN_RND_BLACK = 0xFD, MIRP_MIN_RND_BLACK = 0xED,
};

// A program being assembled: pushes are given in stream order (the last value ends on
// top of the stack).
class Code {
 public:
  Code& op(std::initializer_list<std::uint8_t> ops) {
    bytes.insert(bytes.end(), ops.begin(), ops.end());
    return *this;
  }
  Code& push(const std::vector<int>& values) {
    std::vector<std::int16_t> top_first(values.rbegin(), values.rend());
    std::vector<std::uint8_t> out(3 * values.size() + 8 * (values.size() / 255 + 1));
    int length = 0;
    encode_push_list(top_first.data(), int(top_first.size()), out.data(), out.data() + out.size(), length);
    bytes.insert(bytes.end(), out.begin(), out.begin() + length);
    largest_push = std::max(largest_push, int(values.size()));
    return *this;
  }
  Code& push(std::initializer_list<int> values) { return push(std::vector<int>(values)); }
  Code& then(const Code& c) {
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    largest_push = std::max(largest_push, c.largest_push);
    return *this;
  }
  std::vector<std::uint8_t> bytes;
  int largest_push = 0;
};

// "is the size in pixels per em within lo .. hi" for a stack of (..., lo, hi).
Code size_in_range() {
  Code c;
  c.op({MPPEM, GTEQ, SWAP, MPPEM, LTEQ, AND});
  return c;
}

// Places two points with SCFS beside the current coordinate of a reference point plus
// (or minus) a control value: (p2, p1, reference, cvt) -> ().
Code place_pair(bool plus, int first, int second) {
  Code c;
  c.op({RCVT, SWAP, GC});
  if (plus) c.op({ADD});
  else c.op({SWAP, SUB});
  c.push({2}).op({CINDEX}).push({2}).op({CINDEX});
  if (first) c.push({first}).op({ADD});
  c.op({SCFS}).push({3}).op({0x26 /* MINDEX */, SWAP}).push({second}).op({ADD, SCFS, POP});
  return c;
}

// Length correction of a control value along the projection vector: (cvt) -> ().
Code length_correction(int divisor) {
  Code c;
  c.op({DUP, RCVT, GPV, ABS, SWAP, ABS, MAX}).push({divisor}).op({SWAP, DIV, MUL, WCVTP});
  return c;
}

// Vector from storage (x, y locations).
Code vector_from_storage(std::uint8_t set, int x, int y) {
  Code c;
  c.push({x}).op({RS}).push({y}).op({RS, set});
  return c;
}

struct Function {
  int number;
  Code body;
};

std::vector<Function> font_program_functions() {
  std::vector<Function> f;
  auto def = [&](int n, const Code& body) { f.push_back({n, body}); };
  def(0, place_pair(true, 0, 38));
  def(1, place_pair(false, 0, 38));
  def(2, place_pair(true, 32, 70));
  def(3, place_pair(false, 32, 70));
  def(4, place_pair(true, 64, 102));
  def(5, place_pair(false, 64, 102));
  // 6: (p, reference): align the point to the reference in x and in y.
  def(6, Code().op({SRP0, DUP, SVTCA_X, ALIGNRP, SVTCA_Y, ALIGNRP}));
  // 7: (cvt, limit): the control value becomes 205, 141, 77 or 13.
  {
    Code c;
    c.op({SWAP, DUP, RCVT, DUP}).push({346}).op({GT, IF, POP, SWAP, POP}).push({205});
    c.op({ELSE, DUP}).push({237}).op({GT, IF, POP, SWAP, POP}).push({141});
    c.op({ELSE}).push({3}).op({CINDEX, GT, IF, SWAP, POP}).push({77}).op({ELSE, SWAP, POP}).push({13});
    c.op({EIF, EIF, EIF, WCVTP});
    def(7, c);
  }
  // 8: (height cvt): the height rounded to the grid, its overshoot (the next control
  // value) rounded with a period of one pixel and a threshold of a quarter pixel.
  {
    Code c;
    c.op({DUP, DUP, RCVT, ROUND_GREY, WCVTP}).push({1}).op({ADD, DUP, RCVT}).push({70});
    c.op({SROUND, ROUND_GREY, RTG, WCVTP});
    def(8, c);
  }
  def(9, vector_from_storage(SPVFS, 10, 11));
  def(10, vector_from_storage(SFVFS, 10, 11));
  // 11: (run, rise): the projection vector along the slant through twilight points 1 and
  // 2, left on the stack as (x, y); the glyph zone is selected again afterwards.
  {
    Code c;
    c.push({0}).op({SZPS, SVTCA_Y}).push({2}).op({SWAP, SCFS}).push({1, 0}).op({SCFS, SVTCA_X});
    c.push({2}).op({SWAP, SCFS}).push({1, 0}).op({SCFS}).push({2, 1}).op({SPVTL_PAR, GPV});
    c.push({1}).op({SZPS, SVTCA_Y});
    def(11, c);
  }
  // 13: (target, source): copy the source value when the two differ by at most 80.
  {
    Code c;
    c.op({DUP, RCVT}).push({3}).op({CINDEX, RCVT, SUB, ABS}).push({80});
    c.op({LTEQ, IF, RCVT, WCVTP, ELSE, POP, POP, EIF});
    def(13, c);
  }
  // 15: (cvt): add storage location 0.
  def(15, Code().op({DUP, RCVT}).push({0}).op({RS, ADD, WCVTP}));
  def(16, vector_from_storage(SPVFS, 6, 7));
  def(17, length_correction(16384));
  // 20: (p2, p1, cvt): link p2 from p1 through the temporary control value 41.
  def(20, Code().op({RCVT}).push({41}).op({SWAP, WCVTP, SRP0}).push({41}).op({MIRP_MIN_RND_BLACK}));
  // 24: (left, right): the side bearing pair into the temporary control values 43, 44.
  def(24, Code().push({44}).op({SWAP, WCVTP}).push({43}).op({SWAP, WCVTP}));
  // 31: (child, parent, size): below the size the child takes its parent's value.
  def(31, Code().op({MPPEM, GT, IF, RCVT, WCVTP, ELSE, POP, POP, EIF}));
  // 34 to 38: (p, reference): links and alignments of neighbouring points in x and y.
  def(34, Code().op({SRP0, DUP, SVTCA_X, MDRP_RND, SVTCA_Y, MDRP_RND}));
  def(35, Code().op({SRP0, DUP, SVTCA_X, MDRP_MIN_RND, SVTCA_Y, MDRP_MIN_RND}));
  def(36, Code().op({SRP0, DUP, SVTCA_X, ALIGNRP, SVTCA_Y, ALIGNRP}));
  def(37, Code().op({SRP0, DUP, SVTCA_X, MDRP_RND, SVTCA_Y, ALIGNRP}));
  def(38, Code().op({SRP0, DUP, SVTCA_X, ALIGNRP, SVTCA_Y, MDRP_RND}));
  def(40, vector_from_storage(SFVFS, 6, 7));
  def(44, length_correction(8192));
  def(45, Code().op({DUP, RCVT}).push({8192}).op({MUL}).push({16384}).op({DIV, WCVTP}));
  def(46, length_correction(5461));
  def(47, Code().op({DUP, RCVT}).push({5461}).op({MUL}).push({16384}).op({DIV, WCVTP}));
  // 53: (target, a, b, rounding): the sum of two control values rounded with the period.
  def(53, Code().op({SROUND, RCVT, SWAP, RCVT, ADD, ROUND_GREY, RTG, WCVTP}));
  // 54: (first, second, total): the second becomes the total less the first.
  def(54, Code().op({RCVT}).push({3}).op({CINDEX, RCVT, SUB, WCVTP, POP}));
  // 55: (a, b): at least one pixel for both.
  {
    Code c;
    c.op({DUP, RCVT}).push({64}).op({MAX, WCVTP, DUP, RCVT}).push({64}).op({MAX, WCVTP});
    def(55, c);
  }
  // 56: control value 47 becomes the rounded difference of 47 and 48.
  def(56, Code().push({47}).op({DUP, RCVT}).push({48}).op({RCVT, SUB, ROUND_GREY, WCVTP}));
  // 57 to 60: the italic run.
  def(57, Code().op({SWAP, MPPEM, LTEQ, IF}).push({47}).op({SWAP, WCVTP, ELSE, POP, EIF}));
  def(58, Code().push({20, 47}).op({RCVT, ROUND_GREY, WS}));
  def(59, Code().op({MPPEM, GT, IF}).push({20, 0}).op({WS, EIF}));
  def(60, Code().push({47, 0}).op({WCVTP}));
  // 61: (a, b): a += b; 62: (a, value): a += value.
  def(61, Code().op({RCVT, SWAP, DUP, RCVT, ROLL, ADD, WCVTP}));
  def(62, Code().op({SWAP, DUP, RCVT, ROLL, ADD, WCVTP}));
  // 63: (size): below it the side bearing deltas 51 and 52 are -32 and 32, else 0.
  {
    Code c;
    c.op({MPPEM, GT, IF}).push({51, -32}).op({WCVTP}).push({52, 32}).op({WCVTP, ELSE});
    c.push({51, 0}).op({WCVTP}).push({52, 0}).op({WCVTP, EIF});
    def(63, c);
  }
  // 64: (p, reference, cvt): the stem from the reference, grey or black by storage 22.
  {
    Code c;
    c.op({SWAP, SRP0}).push({22}).op({RS, IF, MIRP_RP0_MIN_RND_GREY, ELSE, MIRP_RP0_MIN_RND_BLACK, EIF});
    def(64, c);
  }
  // 65: (cvt): at least one pixel, rounded down after an offset of 31/64 (grey) or 32/64.
  {
    Code c;
    c.op({DUP, RCVT}).push({22}).op({RS, IF}).push({31}).op({ELSE}).push({32}).op({EIF, ADD, FLOOR});
    c.push({64}).op({MAX, WCVTP});
    def(65, c);
  }
  // 66: (a, b): both stems as function 65 places them.
  def(66, Code().push({65}).op({CALL}).push({65}).op({CALL}));
  // 67: (p): the point touched along the italic line; 68: (p, reference): aligned along it.
  def(67, Code().push({16}).op({CALL, SFVTPV, MDAP, SVTCA_Y}));
  def(68, Code().op({SRP0}).push({16}).op({CALL, SFVTPV, ALIGNRP, SVTCA_Y}));
  // 69: (target, height): the target becomes the height plus its own value as a distance
  // rounded to at least one pixel.
  {
    Code c;
    c.op({RCVT, SWAP, DUP, RCVT, ROUND_GREY, DUP}).push({64}).op({LT, IF, POP}).push({64});
    c.op({EIF, ROLL, ADD, WCVTP});
    def(69, c);
  }
  // 70 to 73: delta exceptions.
  def(70, Code().then(size_in_range()).op({IF}).push({62}).op({CALL, ELSE, POP, POP, EIF}));
  def(71, Code().op({MPPEM, EQ, IF}).push({62}).op({CALL, ELSE, POP, POP, EIF}));
  def(72, Code().then(size_in_range()).op({IF, SHPIX, ELSE, POP, POP, EIF}));
  def(73, Code().op({MPPEM, EQ, IF, SHPIX, ELSE, POP, POP, EIF}));
  for (int n = 74; n <= 77; ++n) def(n, Code());
  // 78: (p, amount, lo, hi): shift along the italic line within the size range.
  def(78, Code().then(size_in_range()).op({IF}).push({40}).op({CALL, SHPIX, SVTCA_Y, ELSE, POP, POP, EIF}));
  // 79: (p2, p1): at least the minimum distance between the two in y.
  def(79, Code().op({SVTCA_Y, SRP0, MDRP_MIN}));
  // 80: (a, b, c, d): the stem a-b across the line c-d.
  def(80, Code().op({SPVTL_PERP, SFVTPV, SRP0, MDRP_MIN_RND_BLACK, SVTCA_Y}));
  // 81: (p, reference, limit): align p to the reference when their distance reaches the
  // limit.
  {
    Code c;
    c.push({3}).op({CINDEX}).push({3}).op({CINDEX, MD_ORIGINAL, ABS, LTEQ, IF, SRP0, ALIGNRP, ELSE, POP, POP, EIF});
    def(81, c);
  }
  // 82: (size): rounding down to the grid from the size up, no rounding below it.
  def(82, Code().op({MPPEM, GT, IF, ROFF, ELSE, RDTG, EIF}));
  return f;
}

// The parent of a stem place (65 the font, 66 x, 67 y).
int inheritance_parent(int entry) {
  if (entry == 66 || entry == 67) return 65;
  if (entry >= 94 && entry <= 96) return entry == 94 ? 66 : 67;
  const int base = entry < 81 ? 68 : entry < 94 ? 81 : entry < 110 ? 97 : 110;
  const int k = entry - base;
  if (k <= 3 || k == 10 || k == 11) return 66;
  if (k <= 7 || k == 12) return 67;
  return 65;
}

Code prep_code() {
  Code c;
  // Instructions off below 8 and above 2047 pixels per em.
  c.op({MPPEM}).push({2047}).op({GT, MPPEM}).push({8}).op({LT, OR, IF}).push({1, 1}).op({INSTCTRL, EIF});
  // Storage 18: equal x and y sizes.
  c.push({18}).op({SVTCA_X, MPPEM, SVTCA_Y, MPPEM, EQ, WS});
  // Dropout control up to 255 pixels per em, scan type 1, storage 22 (grey scale) 1.
  c.push({511}).op({SCANCTRL}).push({1}).op({SCANTYPE}).push({22, 1}).op({WS});
  // The control value cut-in: 4 pixels, 1.5 from 29 pixels per em, 0 from 128.
  c.push({256}).op({SCVTCI, MPPEM}).push({29}).op({GTEQ, IF}).push({96}).op({SCVTCI, EIF});
  c.op({MPPEM}).push({128}).op({GTEQ, IF}).push({0}).op({SCVTCI}).push({22, 0}).op({WS, EIF});
  // Storage 2: the rasterizer version.
  c.push({2, 1}).op({GETINFO, WS});
  // The slant vector (upright: run 0, rise one pixel) into storage 10 and 11, the italic
  // line's projection vector into 6 and 7.
  c.push({0, 64, 11}).op({CALL}).push({11}).op({SWAP, WS}).push({10}).op({SWAP, WS});
  c.push({0}).op({SZPS}).push({2, 1}).op({SPVTL_PERP, GPV}).push({7}).op({SWAP, WS}).push({6}).op({SWAP, WS});
  c.push({1}).op({SZPS, SVTCA_Y});
  // The heights and their overshoots.
  {
    std::vector<int> args;
    for (int h = 26; h >= 0; h -= 2) args.push_back(h);
    args.push_back(14);
    args.push_back(8);
    c.push(args).op({LOOPCALL});
  }
  // The serif heights on the heights 0, 2, ..., 14.
  {
    std::vector<int> args;
    for (int k = 7; k >= 0; --k) {
      args.push_back(28 + k);
      args.push_back(2 * k);
    }
    args.push_back(8);
    args.push_back(69);
    c.push(args).op({LOOPCALL});
  }
  // Stem inheritance below 8 pixels per em.
  {
    std::vector<int> args;
    for (int e = 119; e >= 66; --e) {
      args.push_back(e);
      args.push_back(inheritance_parent(e));
      args.push_back(8);
    }
    args.push_back(119 - 66 + 1);
    args.push_back(31);
    c.push(args).op({LOOPCALL});
  }
  return c;
}

}  // namespace

std::vector<std::uint8_t> vtt_prep_program() { return prep_code().bytes; }

std::vector<std::uint8_t> vtt_font_program() {
  const std::vector<Function> functions = font_program_functions();
  Code c;
  std::vector<int> numbers;
  for (auto it = functions.rbegin(); it != functions.rend(); ++it) numbers.push_back(it->number);
  c.push(numbers);
  for (const Function& f : functions) c.op({FDEF}).then(f.body).op({ENDF});
  return c.bytes;
}

VttProgramFigures vtt_program_figures() {
  int stack = prep_code().largest_push + 8;
  for (const Function& f : font_program_functions()) stack = std::max(stack, f.body.largest_push + 8);
  stack = std::max<int>(stack, int(font_program_functions().size()));
  return {stack, 2, 16, 47, 83};
}

int build_vtt_cvt_table(ControlValueRecord& cv, SfntFont* font) {
  try {
    if (cv.heights.count > 28) cv.heights.count = 28;
    const int stems = std::max(0, std::min<int>(cv.stems.count, int(cv.stems.first.size())));
    const int entries = 65 + std::max(92, stems);
    std::vector<std::uint8_t> bytes(2 * std::size_t(entries), 0);
    auto put = [&](int at, std::int16_t v) {
      bytes[std::size_t(2 * at)] = std::uint8_t(std::uint16_t(v) >> 8);
      bytes[std::size_t(2 * at + 1)] = std::uint8_t(v);
    };
    const int heights = std::max(0, std::min<int>(cv.heights.count, int(cv.heights.first.size())));
    for (int i = 0; i < heights; ++i) put(i, cv.heights.first[std::size_t(i)]);
    for (int i = 0; i < stems; ++i) put(65 + i, cv.stems.first[std::size_t(i)]);
    return add_program_table(font, "cvt ", bytes);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_vtt_prep_table(GlyphMap& map, SfntFont* font) {
  try {
    const int st = add_program_table(font, "prep", vtt_prep_program());
    if (st != 0) return st;
    const VttProgramFigures f = vtt_program_figures();
    map.max_stack = std::int16_t(std::max<int>(map.max_stack, f.stack));
    map.max_zones = std::int16_t(f.zones);
    map.max_twilight = std::int16_t(f.twilight);
    map.max_storage = std::int16_t(f.storage);
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_vtt_fpgm_table(GlyphMap& map, SfntFont* font) {
  try {
    const std::vector<std::uint8_t> program = vtt_font_program();
    const int st = add_program_table(font, "fpgm", program);
    if (st != 0) return st;
    map.max_functions = std::int16_t(vtt_program_figures().functions);
    map.max_instruction_defs = 0;
    // maxSizeOfInstructions covers the font program.
    if (map.notdef) map.notdef->instruction_length = std::int16_t(std::min<std::size_t>(program.size(), 32767));
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
