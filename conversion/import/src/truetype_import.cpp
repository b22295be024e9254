// The TrueType import: TrueType glyphs into BE or QK characters.
#include "truetype_import.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "be_checks.h"
#include "be_records.h"
#include "be_to_qk.h"
#include "cha_list.h"
#include "corvex_frame.h"
#include "exact_contours.h"
#include "import_work.h"
#include "glyph_header.h"
#include "listing_lines.h"
#include "outline_toolbox.h"
#include "output_font.h"
#include "qk_checks.h"
#include "qk_records.h"
#include "record_file.h"
#include "truetype_metrics.h"
#include "truetype_reader.h"

namespace {

// Each closed contour starts at a corner, a pair of tangent points or the first
// reversal of travel (the outline toolbox's rule), whatever start the approximation left.
// Contours whose points all lie on one place (a contour of no length, which some fonts
// hold): the QK approximation would make a lone corner point of one, outside every
// contour. They are dropped; the number dropped is returned.
int drop_point_contours(short* kinds, float* x, float* y, int& n) {
  // A contour runs from a point of kind 12 up to the next one. The points that stay are moved down
  // within the same arrays, with kept as the write position.
  int kept = 0, dropped = 0;
  for (int s = 0; s < n;) {
    int e = s + 1;
    while (e < n && kinds[e] != 12) ++e;
    bool point = true;
    for (int i = s + 1; i < e && point; ++i) point = x[i] == x[s] && y[i] == y[s];
    // A start point standing alone (e - s is 1) is kept, since that is how an empty glyph is
    // stored. Only two or more points on one place count as a contour of no length.
    if (point && e - s > 1) {
      ++dropped;
    } else {
      // kept never runs ahead of i, so the copy overwrites no point that is still to be read.
      for (int i = s; i < e; ++i, ++kept) {
        kinds[kept] = kinds[i];
        x[kept] = x[i];
        y[kept] = y[i];
      }
    }
    s = e;
  }
  // n can come back as 0 when every contour was dropped, so the caller must then put a start point
  // back itself.
  n = kept;
  return dropped;
}

// The improver's lines ("improper sense of rotation, contour # 1") name no glyph: during
// a glyph's check they go out behind the glyph's name.
thread_local ImportMessageProc g_improver_target = nullptr;
thread_local char g_improver_glyph[64] = "";
// Has the form of an ImportMessageProc, so it can stand in for the caller's procedure. With no
// target set it swallows the line and returns 0; otherwise the target's own return value goes back
// to the improver.
int improver_line(int level, const char* text) {
  if (!g_improver_target) return 0;
  const std::string line = std::string(g_improver_glyph) + (text ? text : "");
  return g_improver_target(level, line.c_str());
}

// Positions here count from 1, as move_start_point_ is given them, while the arrays count from 0.
// With kinds 12 at indexes 0 and 4, the first contour is passed as 1 to 4 and the next starts at s
// = 5.
void restart_closed_contours(short* kinds, float* x, float* y, int n) {
  for (int s = 1; s <= n;) {
    int e = s + 1;
    while (e <= n && kinds[e - 1] != 12) ++e;
    if (kinds[s - 1] == 12) move_start_point_(s, e - 1, kinds, x, y);
    s = e;
  }
}
using namespace truetype_import;

// Rounds halves away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. A plain floor(v +
// 0.5) would give -2 for the latter, so mirrored outlines would round differently.
double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// Formats like printf and hands the text to the callback at level 0. Without a callback nothing is
// formatted, and a text longer than 511 characters is cut off.
class Log {
 public:
  explicit Log(ImportMessageProc cb) : cb_(cb) {}
  void operator()(const char* format, ...) const {
    if (!cb_) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    cb_(0, text);
  }

 private:
  ImportMessageProc cb_;
};

// For quadratic points only kind 14 is an off-curve control; a start, line end or curve end all
// lie on the curve.
bool is_on(short k) { return k != 14; }

// The value of the result column of the first row whose key column holds key.
bool cha_value(const CHALIST& t, int keyCode, long key, int resultCode, long& out) {
  // A column the table lacks has a negative index, so a lookup through it simply finds nothing.
  if (keyCode < 0 || resultCode < 0) return false;
  std::int16_t count = 0;
  const std::int16_t k16 = static_cast<std::int16_t>(key);
  const std::int32_t k32 = static_cast<std::int32_t>(key);
  const void* k = chalist_value_kind(keyCode) == CHA_SHORT ? static_cast<const void*>(&k16) : &k32;
  // A key that doesn't fit a short column must be refused here: narrowed to 16 bits, 40000 would
  // become -25536 and could match the wrong row.
  if (chalist_value_kind(keyCode) == CHA_SHORT && (key < -32768 || key > 32767)) return false;
  if (chalist_value_kind(resultCode) == CHA_SHORT) {
    std::int16_t r = 0;
    chalist_lookup(t, keyCode, resultCode, k, &count, &r, 1);
    out = r;
  } else if (chalist_value_kind(resultCode) == CHA_LONG) {
    std::int32_t r = 0;
    chalist_lookup(t, keyCode, resultCode, k, &count, &r, 1);
    out = r;
  } else {
    return false;
  }
  // out has been written even when no row matched, so callers must go by the return value and not
  // by out.
  return count > 0;
}

using import_work::WorkArray;

// Buffers for one import. k, x and y take the quadratic points as read, bk, bx and by the BE
// points, and qk, qx and qy the QK points; io is the record buffer used in all file calls, area
// and be_area hold contour headers.
struct Work {
  WorkArray<std::int16_t> io, area, be_area, words;
  WorkArray<short> k, bk, qk;
  WorkArray<float> x, y, bx, by, qx, qy;
  float h[600] = {};
  void clear() {
    for (auto* a : {&io, &area, &be_area, &words}) a->clear();
    for (auto* a : {&k, &bk, &qk}) a->clear();
    for (auto* a : {&x, &y, &bx, &by, &qx, &qy}) a->clear();
    std::memset(h, 0, sizeof h);
  }
  Work()
      : io(record_file::kStandardBufferWords, 0), area(kContourWords, 0), be_area(kContourWords, 0),
        words(2 + 2 * kWorkPoints, 0), k(kGlyphPoints), bk(kWorkPoints), qk(kWorkPoints),
        x(kGlyphPoints), y(kGlyphPoints), bx(kWorkPoints), by(kWorkPoints), qx(kWorkPoints),
        qy(kWorkPoints) {}
};

// Tables and values the glyph loop needs.
struct Tables {
  // All pointers start as null and are filled one table at a time, so the destructor can run on
  // any return, however far the parsing got.
  MaxpTable* maxp = nullptr;
  HeadTable* head = nullptr;
  HheaTable* hhea = nullptr;
  CmapTable* cmap = nullptr;
  HmtxTable* hmtx = nullptr;
  PostTable* post = nullptr;
  MortTable* mort = nullptr;
  std::int32_t *base = nullptr, *substitute = nullptr;
  std::int32_t pairs = 0;
  // base and substitute are released with std::free, so whatever fills them must allocate with
  // malloc or its relatives, not with new.
  ~Tables() {
    free_maxp_table(&maxp);
    free_head_table(&head);
    free_hhea_table(&hhea);
    free_cmap_table(&cmap);
    free_hmtx_table(&hmtx);
    free_post_table(&post);
    free_mort_table(&mort);
    std::free(base);
    std::free(substitute);
  }
};

struct Codes {
  // A code of 0 stands for none; the numbering code tests for it before using a map.
  long mac = 0, uni = 0, sjis = 0;
};

// The Mac, Unicode and Shift-JIS codes of every glyph, each map walked once for all.
struct GlyphCodes {
  std::vector<std::uint32_t> uni4, sjis;
  const CmapTable* cmap;
  explicit GlyphCodes(const CmapTable* m)
      : uni4(cmap_format4_codes_for_glyphs(m)), sjis(cmap_format2_codes_for_glyphs(m)), cmap(m) {}
  // uni4 and sjis are indexed by glyph number, so this is two array reads, plus one search in the
  // format 0 map for the Mac code.
  Codes of(int g) const {
    Codes c;
    c.mac = cmap_format0_code_for_glyph(cmap, static_cast<std::uint16_t>(g));
    c.uni = uni4[static_cast<std::uint16_t>(g)];
    c.sjis = sjis[static_cast<std::uint16_t>(g)];
    return c;
  }
};
}  // namespace

// Turns quadratic contours into cubic ones. Each input contour begins with kind 12 and ends with a
// closing point that repeats the first. The output uses 12 for a start, 13 for a line end, 14 for
// a control point and 15 for a curve end.
void quadratic_to_be_(const short* kinds, const float* x, const float* y, const int& n,
                      short* outKinds, float* outX, float* outY, const int& capacity,
                      int& outCount, int& status) {
  outCount = 0;
  status = 0;
  auto put = [&](short k, double px, double py) {
    // When the output is full, status becomes 17 and nothing more is stored; both loops test
    // status and stop. outCount never exceeds capacity.
    if (outCount >= capacity) {
      status = 17;
      return;
    }
    outKinds[outCount] = k;
    outX[outCount] = static_cast<float>(px);
    outY[outCount] = static_cast<float>(py);
    ++outCount;
  };
  for (int first = 0; first < n && status == 0;) {
    int last = first + 1;
    while (last < n && kinds[last] != 12) ++last;
    --last;  // the closing point
    // The closing point is left out of the count: a contour at indexes 0 to 4 has last = 4 and m =
    // 4.
    const int m = last - first;  // the contour's own points
    // A contour of a single entry has no points besides its closing one and yields no output.
    if (m < 1) {
      first = last + 1;
      continue;
    }
    // The points in order, the first one's kind as read (the closing point holds it).
    struct P {
      bool on;
      double x, y;
    };
    std::vector<P> pts(m);
    for (int i = 0; i < m; ++i) pts[i] = {i == 0 ? is_on(kinds[last]) : is_on(kinds[first + i]),
                                          x[first + i], y[first + i]};
    // The start: the first point, or where the curve passes between off-curve points.
    std::vector<P> seq;
    P start;
    // The m == 1 test also keeps the next branch from reading pts[1], which a one-point contour
    // doesn't have.
    if (pts[0].on || m == 1) {
      start = pts[0];
      start.on = true;
      for (int i = 1; i < m; ++i) seq.push_back(pts[i]);
    } else if (!pts[1].on) {
      // Between two off-curve points TrueType implies an on-curve point halfway: (0,0) and (10,4)
      // give a start at (5,2). pts[0] then becomes the last control point, used by the curve that
      // closes the contour.
      start = {true, (pts[0].x + pts[1].x) / 2, (pts[0].y + pts[1].y) / 2};
      for (int i = 1; i < m; ++i) seq.push_back(pts[i]);
      seq.push_back(pts[0]);
    } else {
      // The contour starts one point later, on the curve; pts[0], which is off the curve, goes to
      // the end as the control point of the closing curve.
      start = pts[1];
      for (int i = 2; i < m; ++i) seq.push_back(pts[i]);
      seq.push_back(pts[0]);
    }
    // start is marked as on the curve, so the sequence always ends on the curve and an off-curve
    // point always has a successor in seq.
    seq.push_back(start);  // the closing point
    put(12, start.x, start.y);
    P prev = start;
    for (std::size_t i = 0; i < seq.size() && status == 0; ++i) {
      const P& q = seq[i];
      if (q.on) {
        // After an on-curve point this is a straight line, kind 13. After an off-curve one it ends
        // the curve whose two control points the previous round already put out, kind 15.
        put(prev.on ? 13 : 15, q.x, q.y);
      } else {
        // The start of this quadratic piece. If the previous point was off the curve, this is the
        // same midpoint that the previous round put out as its curve end.
        const P p0 = prev.on ? prev : P{true, (prev.x + q.x) / 2, (prev.y + q.y) / 2};
        const P& next = seq[i + 1 < seq.size() ? i + 1 : 0];
        const P p2 = next.on ? next : P{true, (q.x + next.x) / 2, (q.y + next.y) / 2};
        const double cross = (q.x - p0.x) * (p2.y - p0.y) - (q.y - p0.y) * (p2.x - p0.x);
        const float third = 0.6666667f;
        // Control point and both ends lie on one straight line (or coincide). Both cubic control
        // points then go to the middle of the ends: ends (0,0) and (10,0) give (5,0) twice.
        if (cross == 0) {
          const double mx = (p0.x + p2.x) / 2, my = (p0.y + p2.y) / 2;
          put(14, mx, my);
          put(14, mx, my);
        } else {
          // Raising the degree: each cubic control point lies two thirds of the way from an end to
          // the quadratic one. Ends (0,0) and (6,0) with control (3,6) give about (2,4) and (4,4).
          put(14, p0.x + third * (q.x - p0.x), p0.y + third * (q.y - p0.y));
          put(14, p2.x + third * (q.x - p2.x), p2.y + third * (q.y - p2.y));
        }
        // Only an implied midpoint is put out here. If the next point is on the curve, the next
        // round puts it out, and doing it here too would double it.
        if (!next.on) put(15, p2.x, p2.y);
      }
      prev = q;
    }
    first = last + 1;
  }
}

// Runs the improver passes for one outline kind in place on the caller's arrays. Returns 1 for an
// unknown kind, 2 when memory runs out and 0 otherwise. The contour headers must already match the
// points.
int import_improve(std::int16_t* contourHeaders, int contourCapacity, short* kinds, float* x,
                   float* y, int& pointCount, int pointCapacity, const char* kind,
                   ImportMessageProc callback) {
  const Log log(callback);
  const bool be = kind && std::strcmp(kind, "be") == 0, qk = kind && std::strcmp(kind, "qk") == 0;
  if (!be && !qk) {
    log("*** impimp error : unknown outline format ***");
    return 1;
  }
  // Each point's label is its own number; written once through the raw array, since this
  // runs for every glyph of a font over the whole point capacity.
  std::unique_ptr<std::int16_t[]> labels;
  try {
    labels.reset(new std::int16_t[static_cast<std::size_t>(pointCapacity > 0 ? pointCapacity : 1)]);
  } catch (const std::bad_alloc&) {
    log("*** impimp error : out of memory ***");
    return 2;
  }
  // With a capacity of 0 or less the array still has one element, and the loop below writes none
  // of it.
  labels[0] = 0;
  std::int16_t* const label = labels.get();
  for (int i = 0; i < pointCapacity; ++i) label[i] = static_cast<std::int16_t>(i + 1);
  // A lone start point, as an empty glyph has, holds nothing to improve.
  if (pointCount <= 1) return 0;
  constexpr int kMarks = 1000;
  std::vector<float> mx(kMarks), my(kMarks);
  std::vector<int> mc(kMarks);
  // Each row makes one pass over the same arrays, so a later pass works on what the earlier ones
  // left there.
  const int triples[3][3] = {{1, 2, 0}, {3, 2, 0}, {3, 1, 0}};
  const float tol = 3.0f;
  const int control = 101;
  if (be) {
    // The improver reports through a global procedure. It is pointed at this call's callback for
    // the passes and put back afterwards, so that other users of it keep their own.
    const MirvaleMessageProc saved = mirvale_message_proc;
    mirvale_message_proc = callback;
    for (const auto& t : triples) {
      int marks = 0;
      imbe1xx_(control, pointCount, kinds, x, y, contourHeaders, contourCapacity, labels.get(), tol,
               tol, tol, tol, mx.data(), my.data(), mc.data(), kMarks, marks, t[0], t[1], t[2],
               pointCapacity);
    }
    mirvale_message_proc = saved;
    // The readers end every curve with a smooth anchor; a cusp stays a corner.
    demote_parted_smooth_anchors(kinds, x, y, contourHeaders);
  } else {
    // The same swap and restore as in the BE branch, for the QK improver's own global procedure.
    const CorvexMessageProcedure saved = p_msg_procedure;
    p_msg_procedure = callback;
    for (const auto& t : triples) {
      int marks = 0;
      imqk1xx_(control, pointCount, kinds, x, y, pointCapacity, contourHeaders, contourCapacity,
               labels.get(), tol, tol, tol, tol, mx.data(), my.data(), mc.data(), kMarks, marks,
               t[0], t[1], t[2]);
    }
    p_msg_procedure = saved;
  }
  return 0;
}

// Imports a whole font and returns 0 or an error code. Faults in a single glyph only cost that
// glyph and a warning; faults in the file, its tables or the target end the import. Once finish
// exists, errors must return through it so the target gets closed.
int tt_to_be_font(const char* ttPath, const char* targetPath, const char* chaPath,
                  const char* kfmPath, const char* tfmPath, int bodySize, char* kind,
                  ImportMessageProc callback) {
  const Log log(callback);
  // kind is also an output: an unknown text is replaced by "be", so the buffer must be writable
  // and hold at least three characters. A null kind means BE.
  if (kind && !(std::strcmp(kind, "qk") == 0 || std::strcmp(kind, "be") == 0)) std::strcpy(kind, "be");
  const bool to_qk = kind && std::strcmp(kind, "qk") == 0;
  const char* kind_text = to_qk ? "qk" : "be";
  if (bodySize < 1) bodySize = 15000;

  // The work arrays (some 3 MB), kept by the thread for its next import.
  std::unique_ptr<import_work::KeptWork<Work>> work;
  try {
    work = std::make_unique<import_work::KeptWork<Work>>();
  } catch (const std::bad_alloc&) {
    log("*** error : not enough memory ***");
    return 50;
  }
  Work& w = **work;

  SfntFont* font = nullptr;
  int status = read_sfnt_font(&font, ttPath ? ttPath : "");
  // A damaged font says where: its directory and the checksums of its tables.
  for (const std::string& d : sfnt_damage_of_file(ttPath)) log("*** warning : %s ***", d.c_str());
  if (status != 0) {
    log("*** error reading TrueType font file ***");
    free_sfnt_font(&font);
    return status;
  }

  int unit = kTargetUnit, length = static_cast<int>(w.io.size()), st = 0;
  char mode = ' ';
  // The font is written as a copy beside the target that replaces it when complete.
  OutputFont target(targetPath, true);
  const char* made = target.path();
  const int path_length = static_cast<int>(std::strlen(made));
  int command = record_file::kOpen;
  // A fresh target counts as a missing file without an attempt to open it, so it shares the
  // creating branch below.
  if (target.fresh()) st = record_file::kFileMissing;
  else rws_(command, unit, made, w.io.data(), length, &mode, st, path_length);
  if (st == record_file::kFileMissing) {
    command = record_file::kCreate;
    mode = ' ';
    if (target.ok()) rws_(command, unit, made, w.io.data(), length, &mode, st, path_length);
    if (st != 0 || !target.ok()) {
      log("*** error creating new BE font file ***");
      if (!target.ok()) log("*** %s ***", target.failure().c_str());
      free_sfnt_font(&font);
      return 10;
    }
    // The header is made only in w.io here. The font parameters are later set in the same buffer,
    // which finish hands to the flush.
    new_file_header_(w.io.data(), "          ", kind_text, 10, 2);
    if (w.io[66] == 0) w.io[66] = 12;
  } else if (st != 0) {
    log("*** error opening existing BE font file ***");
    free_sfnt_font(&font);
    return 10;
  }

  Tables t;
  CHALIST cha;
  chalist_init(&cha);
  bool have_cha = false;
  // Ends the import once the target is open: frees the layout table, flushes, closes, and then
  // commits the copy. The order matters, since the copy may replace the target only when its
  // contents are written and the file is closed.
  auto finish = [&](int result) {
    chalist_free(&cha);
    int c = record_file::kFlush, u = kTargetUnit, s = 0, len = static_cast<int>(w.io.size());
    rws_(c, u, made, w.io.data(), len, &mode, s, path_length);
    const bool flushed = s == 0;
    c = record_file::kClose;
    rws_(c, u, made, w.io.data(), len, &mode, s, path_length);
    // The commit isn't even tried after a failed flush, so an incomplete copy doesn't replace the
    // target.
    if (!flushed || !target.commit()) {
      target.discard();
      log("*** error : update BE file failed ***");
      // An error found earlier keeps its own code; 21 is returned only when the update itself was
      // the first failure.
      if (result == 0) result = 21;
    }
    return result;
  };

  // The tables, in this order.
  struct Need {
    const char* tag;
    int missing;
  };
  // Each tag comes with the code returned when it is missing. maxp and hhea must come before hmtx,
  // whose parser needs the glyph count and the number of metrics. loca and glyf are only checked
  // for presence here.
  const Need needs[] = {{"maxp", 5}, {"head", 3}, {"hhea", 7}, {"cmap", 9},
                        {"hmtx", 6}, {"post", 2}, {"loca", 4}, {"glyf", 8}};
  for (const Need& n : needs) {
    const std::uint8_t* data;
    std::uint32_t len;
    char tag[5];
    std::memcpy(tag, n.tag, 5);
    // Packs the four letters with the first in the highest byte, so "maxp" becomes 0x6D617870.
    const std::uint32_t code = (static_cast<std::uint32_t>(tag[0]) << 24) | (tag[1] << 16) | (tag[2] << 8) | tag[3];
    if (!sfnt_table_data(font, code, &data, &len)) {
      log("*** error : '%s' table missing ***", n.tag);
      free_sfnt_font(&font);
      return finish(n.missing);
    }
    int ps = 0;
    if (!std::strcmp(n.tag, "maxp")) ps = parse_maxp_table(data, len, &t.maxp);
    else if (!std::strcmp(n.tag, "head")) ps = parse_head_table(data, len, &t.head);
    else if (!std::strcmp(n.tag, "hhea")) ps = parse_hhea_table(data, len, &t.hhea);
    else if (!std::strcmp(n.tag, "cmap")) ps = read_cmap_table(data, len, &t.cmap);
    else if (!std::strcmp(n.tag, "hmtx"))
      ps = parse_hmtx_table(data, len, t.maxp->numGlyphs, t.hhea->numberOfHMetrics, &t.hmtx);
    else if (!std::strcmp(n.tag, "post")) ps = parse_post_table(data, len, &t.post);
    if (ps != 0) {
      log("*** error : invalid or unknown '%s' table format ***", n.tag);
      free_sfnt_font(&font);
      return finish(ps);
    }
  }
  {
    const std::uint8_t* data;
    std::uint32_t len;
    // The mort table is optional: a font without it leaves pairs at 0, and the search for
    // substitutes in the glyph loop has nothing to go through.
    if (sfnt_table_data(font, sfnt_tag("mort"), &data, &len)) {
      if (const int ps = parse_mort_table(data, len, &t.mort); ps != 0) {
        log("*** error : invalid or unknown 'mort' table format ***");
        free_sfnt_font(&font);
        return finish(ps);
      }
      collect_substitution_pairs(t.mort, &t.base, &t.substitute, &t.pairs);
    }
  }
  const int numGlyphs = t.maxp->numGlyphs;
  // A units value of 0 would make the scale a division by zero, so 2048 takes its place.
  const int units = t.head->unitsPerEm >= 1 ? t.head->unitsPerEm : 2048;
  // Body units per font unit: a body size of 15000 and 2048 units per em give about 7.324.
  const double s = static_cast<double>(bodySize) / units;

  // The font parameters.
  {
    int x0, x1, y0, y1, nf;
    get_char_glyph_box(font, 72, &x0, &x1, &y0, &y1, &nf);
    // Character 72 is H, and its top edge gives the capital height. When nf is set, two thirds of
    // the body size is used: 15000 gives 10000. The height of x (120) below falls back in the same
    // way to two thirds of that, 6666.
    const int cap = nf ? bodySize * 2 / 3 : static_cast<int>(round_away(y1 * static_cast<double>(bodySize) / units));
    get_char_glyph_box(font, 120, &x0, &x1, &y0, &y1, &nf);
    const int xh = nf ? cap * 2 / 3 : static_cast<int>(round_away(y1 * static_cast<double>(bodySize) / units));
    // Header words have 16 bits, so values are limited to that range: a body size of 40000 is
    // stored as 32767.
    auto word = [](double v) { return static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); };
    w.io[59] = word(cap);
    w.io[60] = word(bodySize);
    w.io[61] = word(xh);
    w.io[62] = word(bodySize / 4);
    w.io[63] = word(bodySize);
    w.io[64] = 0;
    // italicAngle is a 16.16 fixed-point number of degrees, negative for a slant to the right. The
    // header takes tenths of a degree with the opposite sign: -12.5 degrees is stored as 125.
    w.io[65] = word(std::trunc(-(t.post->italicAngle / 65536.0) * 10));
  }

  // The layout table.
  int cKorrin = -1, cQD = -1, cUni = -1, cSJIS = -1, cV = -1;
  long next_free = 0;
  if (chaPath && *chaPath) {
    if (chalist_read(chaPath, &cha) == 0) {
      have_cha = true;
      cKorrin = chalist_find_key(cha, "KorrinNum");
      cQD = chalist_find_key(cha, "QDNum");
      cUni = chalist_find_key(cha, "UNINum");
      cSJIS = chalist_find_key(cha, "SJISNum");
      cV = chalist_find_key(cha, "KorrinVNum");
      // Only this column is required, because it supplies the character numbers. Any other may be
      // missing, and lookups through it are then skipped.
      if (cKorrin < 0) {
        log("*** error : KorrinNum key missing in .cha file ***");
        free_sfnt_font(&font);
        return finish(20);
      }
      // Made-up numbers continue after the highest one in the table: if that is 20000, the first
      // unplaced glyph gets 20001 and can't collide with a listed character.
      next_free = chalist_max_value(cha, cKorrin);
    } else {
      // Back to an empty list that finish can free. have_cha stays false, so glyphs are numbered
      // by their own codes.
      chalist_free(&cha);
      chalist_init(&cha);
    }
  }

  GlyphSource source;
  glyph_source_of(font, &source);
  source.numGlyphs = numGlyphs;
  const int hmetrics = t.hhea->numberOfHMetrics;

  // Tries the Unicode code first, then the Mac, then the Shift-JIS one; the first that leads to a
  // row wins. The result column is a parameter because substitute glyphs take their number from
  // another column than ordinary ones.
  auto number_through = [&](const Codes& c, int result_code, long& out) {
    if (c.uni != 0 && cUni >= 0 && cha_value(cha, cUni, c.uni, result_code, out)) return true;
    if (c.mac >= 1 && cQD >= 0 && cha_value(cha, cQD, c.mac, result_code, out)) return true;
    if (c.sjis != 0 && cSJIS >= 0 && cha_value(cha, cSJIS, c.sjis, result_code, out)) return true;
    return false;
  };

  // Glyphs the layout table has no place for: imported under made-up numbers, which no
  // export layout knows; the listing names them.
  std::vector<std::string> unplaced;
  int written = 0;
  const GlyphCodes codes(t.cmap);
  for (int g = 0; g < numGlyphs; ++g) {
    const Codes c = codes.of(g);
    long number = 0;
    if (have_cha) {
      bool found = number_through(c, cKorrin, number);
      // A glyph not found by its own codes may be the substitute of another. The base glyph's
      // codes then find the row, and the number comes from its KorrinVNum column.
      if (!found && cV >= 0) {
        for (std::int32_t p = 0; p < t.pairs && !found; ++p) {
          if (t.substitute[p] != g) continue;
          found = number_through(codes.of(t.base[p]), cV, number);
          // Only the first pair that names this glyph counts, even if its base has no row either.
          break;
        }
      }
      if (!found) {
        number = ++next_free;
        char what[48];
        if (c.uni != 0 && c.uni != 0xFFFF) std::snprintf(what, sizeof what, "%ld (U+%04lX)", number, c.uni);
        else std::snprintf(what, sizeof what, "%ld (glyph %d)", number, g);
        unplaced.push_back(what);
      }
    } else {
      // Without a layout table the glyph's own code is its number, in the same order of
      // preference. 0xFFFF counts as no Unicode code.
      if (c.uni != 0 && c.uni != 0xFFFF) number = c.uni;
      else if (c.mac >= 1) number = c.mac;
      else if (c.sjis != 0) number = c.sjis;
      else number = 1;
    }
    // A skipped glyph, here and below, doesn't raise written, so the warning after the loop
    // includes it.
    if (number < 0 || number > kLargestNumber) {
      log("*** warning : glyph %d left out: character number %ld out of range ***", g, number);
      continue;
    }
    // hmtx may hold fewer metrics than there are glyphs; the rest share the last advance. With one
    // metric, as in many fixed-width fonts, every glyph uses entry 0.
    const double advance = t.hmtx->metrics[g < hmetrics ? g : hmetrics - 1].advanceWidth;

    // The quadratic outline.
    int last = -1;
    std::uint32_t a = 0, e = 0;
    const int located = get_glyph_location(font, g, numGlyphs, t.head->indexToLocFormat, &a, &e);
    if (located < 0) {
      log("*** warning : glyph %d left out: its data lie outside the 'glyf' table ***", g);
      continue;
    }
    // Equal offsets mean a glyph without an outline, such as a space. last then stays -1 and the
    // empty-glyph branch below takes it.
    if (a != e) {
      const int rs = read_glyph_outline(source, g, &last, w.k.data(), w.x.data(), w.y.data(), kGlyphPoints);
      if (rs == 7007) {
        log("*** warning : glyph %d left out: more than %d points ***", g, kGlyphPoints);
        continue;
      }
      if (rs == 7009) {
        log("*** warning : glyph %d left out: its components are nested too deeply or refer to each other ***", g);
        continue;
      }
      if (rs != 0) {
        log("*** warning : glyph %d left out: its outline data are damaged ***", g);
        continue;
      }
    }
    int out = 0;
    // w.h is reused from glyph to glyph, so the fields must not carry over from the previous one.
    std::fill(w.h, w.h + 17, 0.0f);
    if (last < 1) {
      // an empty glyph: one start point at the origin
      w.bk[0] = 12;
      w.bx[0] = w.by[0] = 0;
      out = 1;
    } else {
      const int n = last + 1;
      for (int i = 0; i < n; ++i)
        if (w.k[i] == 13) w.k[i] = 15;
      int qs = 0;
      quadratic_to_be_(w.k.data(), w.x.data(), w.y.data(), n, w.bk.data(), w.bx.data(), w.by.data(),
                       kWorkPoints, out, qs);
      if (qs != 0) {
        log("*** warning : glyph %d left out: more than %d BE points ***", g, kWorkPoints);
        continue;
      }
    }
    // Scale, and for a QK target approximate by QK points.
    short* ok = w.bk.data();
    // ok, ox and oy point to the current outline: the BE buffers at first, the QK ones after the
    // approximation. Later steps use only these pointers and so serve both kinds.
    float* ox = w.bx.data();
    float* oy = w.by.data();
    if (to_qk && out > 1) {
      if (const int dropped = drop_point_contours(w.bk.data(), w.bx.data(), w.by.data(), out)) {
        log("* glyph %d: %d contours of no length (all points on one place) not kept", g, dropped);
        // a glyph of such contours alone stays an empty glyph
        if (out == 0) {
          w.bk[0] = 12;
          w.bx[0] = w.by[0] = 0;
          out = 1;
        }
      }
    }
    if (out > 1) {
      w.be_area.clear();
      int cs = 0;
      fkhqk_exact_(w.bk.data(), w.bx.data(), w.by.data(), out, w.be_area.data(), kContourWords, cs);
      if (cs != 0) {
        log("*** warning : glyph %d left out: more contours than the contour buffer holds ***", g);
        continue;
      }
      if (to_qk) {
        int qn = 0, bs = 0;
        // For QK the scale goes into the approximation along with the tolerance, so the points
        // aren't scaled again afterwards as they are in the BE branch.
        const float scale = static_cast<float>(s);
        const float tolerance = import_qk_tolerance(bodySize);
        const int keep_flat = 1;
        betoqk_refined_(w.be_area.data(), scale, w.bk.data(), w.bx.data(), w.by.data(), w.qk.data(), w.qx.data(),
                        w.qy.data(), kWorkPoints, qn, bs, tolerance, keep_flat);
        if (bs != 0) {
          log("*** warning : glyph %d left out: more than %d QK points ***", g, kWorkPoints);
          continue;
        }
        ok = w.qk.data();
        ox = w.qx.data();
        oy = w.qy.data();
        out = qn;
        // Must come before the contour headers are built from these points further down, since it
        // changes where contours start.
        restart_closed_contours(ok, ox, oy, out);
      } else {
        for (int i = 0; i < out; ++i) {
          w.bx[i] = static_cast<float>(w.bx[i] * s);
          w.by[i] = static_cast<float>(w.by[i] * s);
        }
      }
    } else {
      w.bx[0] = static_cast<float>(w.bx[0] * s);
      w.by[0] = static_cast<float>(w.by[0] * s);
    }
    if (out > kWorkPoints) continue;
    // The points in whole units (half away from zero), as the record keeps them: the
    // extents below are then those of the stored points. The record writer rounds each
    // point relative to the stored ymin, so a point at an exact half under a ymin that is
    // not whole could land outside the extents.
    for (int i = 0; i < out; ++i) {
      ox[i] = static_cast<float>(round_away(ox[i]));
      oy[i] = static_cast<float>(round_away(oy[i]));
    }
    // The character header; x then starts at 0.
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // Without points there is no ox[0] to begin from, and the extents stay 0.
    if (out > 0) {
      xmin = xmax = ox[0];
      ymin = ymax = oy[0];
      for (int i = 1; i < out; ++i) {
        xmin = std::min(xmin, ox[i]);
        xmax = std::max(xmax, ox[i]);
        ymin = std::min(ymin, oy[i]);
        ymax = std::max(ymax, oy[i]);
      }
    }
    float* h = w.h;
    h[2] = 3;
    h[3] = static_cast<float>(number);
    h[5] = 12;
    h[7] = static_cast<float>(out);
    // whole units, as the record keeps them (half away from zero)
    h[8] = static_cast<float>(round_away(advance * s));
    h[9] = static_cast<float>(round_away(xmin));
    h[10] = static_cast<float>(round_away(xmax - xmin));
    // Taken from the rounded values, so left bearing, width and right bearing add up exactly to
    // the advance: an advance of 1200 with x from 100 to 1000 gives 100, 900 and 200.
    h[11] = h[8] - h[9] - h[10];
    h[12] = 0;
    h[13] = h[10];
    h[14] = ymin;
    h[15] = ymax;
    // Only x is shifted; the left edge is kept in h[9]. y stays as it is, in line with the extents
    // in h[14] and h[15].
    for (int i = 0; i < out; ++i) ox[i] -= xmin;

    // Headers, improver and the record.
    int n = out;
    // The headers are built anew, since be_area described the outline before scaling,
    // approximation and rounding.
    w.area.clear();
    int cs = 0;
    // The empty glyph's one start point is a contour of its own in a BE record (the BE
    // writer refuses points that no contour holds); the QK record takes it as it is.
    if (n > 1 || (n == 1 && !to_qk)) fkhqk_exact_(ok, ox, oy, n, w.area.data(), kContourWords, cs);
    else w.area[1] = 2;
    if (cs != 0) {
      log("*** warning : glyph %d left out: more contours than the contour buffer holds ***", g);
      continue;
    }
    g_improver_target = callback;
    // Gives a prefix such as "glyph 36 (character 65): ", which improver_line puts before each
    // line during this glyph's check.
    std::snprintf(g_improver_glyph, sizeof g_improver_glyph, "glyph %d (character %ld): ", g, number);
    const int improved = n > 1 ? import_improve(w.area.data(), kContourWords, ok, ox, oy, n, kWorkPoints, kind_text,
                                                callback ? improver_line : nullptr)
                               : 0;
    g_improver_target = nullptr;
    if (improved != 0) continue;
    // Set again because the improver may have changed the number of points, and the header must
    // agree with the arrays written next.
    h[7] = static_cast<float>(n);
    int cn = static_cast<int>(number), u = kTargetUnit, len = static_cast<int>(w.io.size()),
        area_cap = kContourWords, word_cap = static_cast<int>(w.words.size()), cap = kWorkPoints,
        ws = 0, spare = 0;
    if (to_qk)
      rwbqk_("write", u, cn, &mode, "qk", w.io.data(), len, h, w.area.data(), area_cap, w.words.data(),
             word_cap, ok, ox, oy, cap, ws, 5, 1, 2);
    else
      rwbbe_("write", u, cn, &mode, "be", spare, w.io.data(), len, h, w.area.data(), area_cap,
             w.words.data(), word_cap, ok, ox, oy, cap, ws, 5, 1, 2);
    // A failed write costs only this character; the loop goes on with the next glyph.
    if (ws != 0) log("*** warning : character %ld (glyph %d) not written (status %d) ***", number, g, ws);
    else ++written;
  }
  if (written < numGlyphs)
    log("*** warning : %d of the font's %d glyphs were imported, %d not ***", written, numGlyphs,
        numGlyphs - written);

  if (!unplaced.empty()) {
    log("* %d glyphs have no place in the layout table \"%s\" and are kept under made-up numbers:",
        static_cast<int>(unplaced.size()), chaPath ? chaPath : "");
    // The line is passed as an argument and not as the format, so a percent sign in it would be
    // printed as it stands.
    for (const std::string& line : listing_lines(unplaced)) log("%s", line.c_str());
  }
  // The metrics files are made only after the font itself is in place, and the returned status is
  // that of the font alone.
  status = finish(0);
  if (status == 0) {
    int failed = 0;
    if (tfmPath && *tfmPath) ttf2tfm(font, tfmPath, chaPath, callback, &failed);
    if (kfmPath && *kfmPath) ttf2kfm(font, kfmPath, bodySize, callback, &failed);
  }
  // Freed last, because both metrics writers still read from the font.
  free_sfnt_font(&font);
  return status;
}
