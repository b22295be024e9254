// The Type 1 import: the glyph loop from charstrings to BE or QK characters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "be_records.h"
#include "cha_list.h"
#include "exact_contours.h"
#include "glyph_name_codes.h"
#include "import_work.h"
#include "listing_lines.h"
#include "output_font.h"
#include "qk_records.h"
#include "record_file.h"
#include "truetype_import.h"
#include "type1_import.h"

namespace {
using namespace type1;

// The message callback of import_type1_font_logged while it runs (the import's one piece
// of process-wide state).
thread_local ImportMessageProc g_logged_callback = nullptr;

// Size in 16-bit words of the contour area shared by fkhqk_exact_, import_improve and the
// character writers, so those calls must be given the same value.
constexpr int kContourWords = 15700;
// Highest character number the import gives out. The glyph loop reports and skips a glyph whose
// number falls outside 1 to this value.
constexpr long kLargestNumber = 65534;

// Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3, where floor(v + 0.5)
// alone would give -2.
double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }
// Saturates instead of wrapping, so 40000 is stored as 32767. The cast drops a fraction, so a
// caller that wants rounding must round first.
std::int16_t word(double v) {
  return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}
// Not-a-number becomes 0, and the clamp keeps the value inside int32_t so that the cast is
// defined. Halves go up, unlike round_away: -2.5 becomes -2.
std::int32_t point_value(double v) {
  if (!(v == v)) return 0;
  return static_cast<std::int32_t>(std::floor(std::clamp(v, -2.0e9, 2.0e9) + 0.5));
}

// A null callback makes both methods do nothing. Level 1 carries a text, level 0 the glyph total
// and level 2 the index of the glyph in work; number() passes the address of its own parameter,
// valid just during the call.
struct Report {
  int (*cb)(int, void*);
  void text(const char* s) const {
    if (cb) cb(1, const_cast<char*>(s));
  }
  void number(int level, int v) const {
    if (cb) cb(level, &v);
  }
};

// Bridges the level callback to the thread's message callback. The counts of levels 0 and 2 are
// dropped here, because their data is an int and not a text.
int forward_level1(int level, void* data) {
  if (level == 1 && g_logged_callback && data) g_logged_callback(0, static_cast<const char*>(data));
  return 0;
}

// The KorrinNum of the first CHA row whose value in column cName is the key (a name, or
// an int32_t code for a number column).
bool number_of(const CHALIST& cha, int cName, int cKorrin, const void* name, long& number) {
  std::int16_t count = 0;
  // The receiving variable must have the width of the column's values, hence one branch for each
  // kind.
  if (chalist_value_kind(cKorrin) == CHA_SHORT) {
    std::int16_t r = 0;
    chalist_lookup(cha, cName, cKorrin, name, &count, &r, 1);
    number = r;
  } else {
    std::int32_t r = 0;
    chalist_lookup(cha, cName, cKorrin, name, &count, &r, 1);
    number = r;
  }
  // The count alone tells whether a row was found; number is overwritten in either case.
  return count > 0;
}

using import_work::WorkArray;

// Buffers reused from glyph to glyph. The loop therefore has to reset what a step expects to be
// empty, as it does with area before the contours are built.
struct Work {
  WorkArray<std::int16_t> io, area, words;
  WorkArray<short> k;
  WorkArray<float> x, y;
  WorkArray<std::int32_t> qk;
  QKGlyphRecord record;
  float h[600] = {};
  Work()
      : io(record_file::kStandardBufferWords, 0), area(kContourWords, 0), words(2 + 2 * kQKPoints, 0),
        k(kQKPoints), x(kQKPoints), y(kQKPoints), qk(3 * static_cast<std::size_t>(kQKPoints), 0) {
    record.points.assign(kRecordPoints, 0);
  }
  // As a new one is; the record's points keep their block.
  void clear() {
    for (auto* a : {&io, &area, &words}) a->clear();
    for (auto* a : {&x, &y}) a->clear();
    k.clear();
    qk.clear();
    // The vector is taken out first, because assigning a fresh record would drop it together with
    // its memory block.
    std::vector<std::int32_t> points = std::move(record.points);
    record = QKGlyphRecord();
    if (points.size() == kRecordPoints) std::memset(points.data(), 0, kRecordPoints * sizeof(std::int32_t));
    else points.assign(kRecordPoints, 0);
    record.points = std::move(points);
    std::memset(h, 0, sizeof h);
  }
  static constexpr std::size_t kRecordPoints = 3 * static_cast<std::size_t>(kQKPoints);
};

// Refers to the io buffer of Work and to a path owned by OutputFont, so it must not outlive
// either. The mode character stays here between operations because the character writers need it
// too.
struct Target {
  const char* path;
  WorkArray<std::int16_t>& io;
  char mode = ' ';
  bool open = false;
  int op(int command) {
    int c = command, u = kTargetUnit, len = static_cast<int>(io.size()), st = 0;
    rws_(c, u, path, io.data(), len, &mode, st, static_cast<int>(std::strlen(path)));
    return st;
  }
};

// Header words that the characters 108, 324 and 1154 set (cap height, x-height, stem).
void key_character(std::int16_t* io, int number, double ymin, double ymax, bool rounded) {
  // The BE branch truncates and the QK branch rounds, so a height of 663.5 would give 663 or 664.
  auto r = [&](double v) { return rounded ? round_away(v) : std::trunc(v); };
  if (number == 108) io[59] = word(r(ymax));
  else if (number == 324) io[61] = word(r(ymax));
  else if (number == 1154) io[64] = word(r(ymax - ymin));
}
}  // namespace

// Converts the points into float copies and leaves the caller's array as it is, but fills empty
// header words in io. Returns the status of the contour builder, 1 when import_improve fails, or
// else the status of the writer.
int write_type1_be_char(const std::int32_t* points, int count, int characterNumber, double advance,
                        std::int16_t* io, int bufferLength, char* mode, ImportMessageProc log) {
  // At least one element, so that an empty glyph still has arrays to hand to the writer.
  const int capacity = std::max(count, 1);
  std::vector<short> k(static_cast<std::size_t>(capacity));
  std::vector<float> x(static_cast<std::size_t>(capacity)), y(static_cast<std::size_t>(capacity));
  std::vector<std::int16_t> area(kContourWords, 0), words(2 + 2 * static_cast<std::size_t>(capacity), 0);
  // Read before word 60 gets its default, as the other defaults are fractions of this body size.
  const double B = io[60] != 0 ? io[60] : 1000;
  // Fills a header word only while it is zero, so values of an existing font stay. For B = 1000
  // the words 59, 61, 62 and 64 become 667, 467, 250 and 100.
  auto dflt = [&](int w, double v) {
    if (io[w] == 0) io[w] = word(round_away(v));
  };
  dflt(60, B);
  dflt(59, 10000 * B / 15000);
  dflt(61, 7000 * B / 15000);
  dflt(62, 3750 * B / 15000);
  dflt(63, B);
  dflt(64, 1500 * B / 15000);
  if (io[66] == 0) io[66] = 12;
  float h[17] = {};
  h[2] = 3;
  h[3] = static_cast<float>(characterNumber);
  h[5] = 12;
  h[7] = static_cast<float>(count);
  h[8] = static_cast<float>(advance);
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    k[i] = static_cast<short>(points[3 * i + 2]);
    x[i] = static_cast<float>(points[3 * i]);
    y[i] = static_cast<float>(points[3 * i + 1]);
    // Points with a negative kind stay in the arrays but do not widen the bounding box.
    if (k[i] < 0) continue;
    if (!any || x[i] < x0) x0 = x[i];
    if (!any || x[i] > x1) x1 = x[i];
    if (!any || y[i] < y0) y0 = y[i];
    if (!any || y[i] > y1) y1 = y[i];
    any = true;
  }
  // An empty glyph has its advance split into two side bearings, the odd unit going to the right
  // one: 501 gives 250 and 251.
  if (count == 0) {
    const double half = std::floor(h[8] / 2);
    h[9] = static_cast<float>(half);
    h[11] = static_cast<float>(half + (2 * half < h[8] ? 1 : 0));
  } else {
    // Left bearing, width and right bearing add up to the advance: for 600 and points from x = 50
    // to 520 they are 50, 470 and 80.
    h[9] = static_cast<float>(x0);
    h[10] = static_cast<float>(x1 - x0);
    h[11] = h[8] - h[9] - h[10];
    h[13] = h[10];
    h[14] = static_cast<float>(y0);
    h[15] = static_cast<float>(y1);
    // The outline is stored from x = 0, its offset being kept in h[9]. The y values stay on the
    // baseline.
    for (int i = 0; i < count; ++i) x[i] = static_cast<float>(x[i] - x0);
  }
  key_character(io, characterNumber, y0, y1, false);
  int n = count, cs = 0;
  // Contours are built from two points up; for fewer, the second word of the area is set by hand.
  if (n > 1) fkhqk_exact_(k.data(), x.data(), y.data(), n, area.data(), kContourWords, cs);
  else area[1] = 2;
  if (cs != 0) return cs;
  if (n > 1 && import_improve(area.data(), kContourWords, k.data(), x.data(), y.data(), n, capacity, "be", log) != 0)
    return 1;
  // Set again after both steps, so that the header holds the count they leave.
  h[7] = static_cast<float>(n);
  int cn = characterNumber, u = kTargetUnit, len = bufferLength, areaCap = kContourWords,
      wordCap = static_cast<int>(words.size()), cap = capacity, ws = 0, spare = 0;
  rwbbe_("new  ", u, cn, mode, "be", spare, io, len, h, area.data(), areaCap, words.data(), wordCap, k.data(),
         x.data(), y.data(), cap, ws, 5, 1, 2);
  return ws;
}

int import_type1_font(const char* fontPath, const char* targetPath, const char* chaPath, const char* afmPath,
                      int bodySize, char* kind, int (*callback)(int level, void* data),
                      std::map<std::string, std::string>* renamed) {
  // Cleared before the first possible return, so a failed import does not leave names from an
  // earlier one.
  if (renamed) renamed->clear();
  const Report report{callback};
  // An unknown kind is replaced in the caller's buffer, which must have room for three bytes. A
  // null kind means BE.
  if (kind && !(std::strncmp(kind, "qk", 2) == 0 || std::strncmp(kind, "be", 2) == 0)) std::strcpy(kind, "be");
  const bool toQK = kind && std::strncmp(kind, "qk", 2) == 0;
  if (bodySize < 1) bodySize = 15000;
  // Null unless the import was entered through import_type1_font_logged on this thread.
  ImportMessageProc log = g_logged_callback;

  // 1. the layout table
  CHALIST cha;
  chalist_init(&cha);
  // Frees the table on each of the returns below.
  struct ChaGuard {
    CHALIST& t;
    ~ChaGuard() { chalist_free(&t); }
  } chaGuard{cha};
  // The reader's statuses are mapped to the import's own: 1 becomes 8, 2 becomes 1, and other
  // failures become 7.
  const std::int16_t rs = chalist_read(chaPath ? chaPath : "", &cha);
  if (rs == 1) return 8;
  if (rs == 2) return 1;
  if (rs != 0) return 7;
  const int cKorrin = chalist_find_key(cha, "KorrinNum"), cName = chalist_find_key(cha, "PSName");
  if (cKorrin < 0 || cName < 0) return 7;
  // Made-up numbers start above the highest one in the table, so they cannot meet a number that
  // the table gives.
  long nextFree = chalist_max_value(cha, cKorrin);

  // 2., 3. the font
  std::vector<unsigned char> buffer;
  std::size_t length = 0;
  if (read_font_file(fontPath, buffer, length) != 0) return 4;
  // The readable part up to the first zero byte, copied before the parser receives the writable
  // buffer. Metrics header, matrix and slant are read from this copy.
  std::string clear(reinterpret_cast<const char*>(buffer.data()), std::min(length, std::strlen(reinterpret_cast<const char*>(buffer.data()))));
  ParsedFont font;
  if (parse_type1_font(buffer.data(), length, font, log) != 0) return 6;
  const int glyphs = static_cast<int>(font.glyphs.size());
  if (glyphs < 1 || glyphs > kMaxEntries) return 6;
  // 4. the metrics header
  if (write_afm_header(afmPath, clear.c_str(), clear.size(), bodySize) != 0) return 9;
  // 5. storage and matrix
  // The work arrays (some 3 MB), kept by the thread for its next import.
  std::unique_ptr<import_work::KeptWork<Work>> work;
  std::unique_ptr<Glyph> glyph;
  try {
    work = std::make_unique<import_work::KeptWork<Work>>();
    glyph = std::make_unique<Glyph>();
  } catch (const std::bad_alloc&) {
    return 1;
  }
  Work& w = **work;
  double a, b, c, d, tx, ty;
  if (read_font_matrix(clear.c_str(), a, b, c, d, tx, ty) != 0) return 6;
  // Scaled once here, so that the loop maps font units straight to the body: 0.001 at body size
  // 15000 gives 15, and a coordinate of 500 becomes 7500.
  a *= bodySize;
  b *= bodySize;
  c *= bodySize;
  d *= bodySize;
  tx *= bodySize;
  ty *= bodySize;

  // 6. the target font, written as a copy beside it that replaces it when complete
  OutputFont output(targetPath, true);
  Target target{output.path(), w.io};
  {
    // A fresh output is not opened at all but treated like a missing file, so both cases run
    // through the creation below.
    int st = output.fresh() ? record_file::kFileMissing : target.op(record_file::kOpen);
    if (st == record_file::kFileMissing) {
      // The open attempt may have left another mode, so it is blanked before creating.
      target.mode = ' ';
      st = output.ok() ? target.op(record_file::kCreate) : record_file::kFileMissing;
      if (!output.ok()) report.text(("*** " + output.failure() + " ***").c_str());
      if (st != 0) return 3;
      new_file_header_(w.io.data(), "          ", toQK ? "qk" : "be", 10, 2);
      // Just a newly created font gets these proportions; an existing one keeps its header. Body
      // size 15000 gives 10000, 15000, 6667, 3750, 15000 and 1500 for words 59 to 64.
      const double s = bodySize;
      w.io[59] = word(round_away(2 * s / 3));
      w.io[60] = word(s);
      w.io[61] = word(round_away(4 * s / 9));
      w.io[62] = word(round_away(s / 4));
      w.io[63] = word(s);
      w.io[64] = word(round_away(s / 10));
      // The header's angle is positive for a forward slant, as a TrueType import gives it.
      w.io[65] = word(-italic_angle_tenths(clear));
      if (w.io[66] == 0) w.io[66] = 12;
    } else if (st != 0) {
      return 3;
    }
    target.open = true;
  }

  // 7. the glyphs
  int status = 0;
  int converted = 0;
  report.number(0, glyphs);
  // Glyphs whose names the layout table lacks: kept under made-up numbers, which no
  // export layout knows; the listing names them.
  std::vector<std::string> unplaced;
  // Numbers given during this run; characters that the target font already held are not in it.
  std::set<long> used;
  const int cUni = chalist_find_key(cha, "UNINum");
  for (int i = 0; i < glyphs && status == 0; ++i) {
    const CharString& cs = font.glyphs[static_cast<std::size_t>(i)];
    const std::string line = std::string("Converting ") + cs.name + " ...";
    report.text(line.c_str());
    report.number(2, i);
    long number = 0;
    // By name; else by the code point the name stands for (nbspace, uni00A0) on the
    // row of that character. A number once given is not given again.
    bool placed = number_of(cha, cName, cKorrin, cs.name, number) && !used.count(number);
    const std::int32_t code = static_cast<std::int32_t>(glyph_name_code(cs.name));
    // Also reached when the name was found but its number is already taken.
    if (!placed && code != 0 && cUni >= 0) {
      placed = number_of(cha, cUni, cKorrin, &code, number) && !used.count(number);
      std::int16_t count = 0;
      const char* row = nullptr;
      // A second lookup on the same code fetches the table's own name for the row. It is copied
      // into the map, since the row pointer belongs to the table that is freed on return.
      if (placed && renamed) chalist_lookup(cha, cUni, cName, &code, &count, &row, 1);
      if (count > 0 && row && *row && std::strcmp(row, cs.name) != 0) (*renamed)[cs.name] = row;
    }
    if (!placed) {
      // Replaces whatever number a rejected lookup left behind.
      number = ++nextFree;
      unplaced.push_back(std::to_string(number) + " (" + cs.name + ")");
    }
    if (number < 1 || number > kLargestNumber) {
      char t[160];
      std::snprintf(t, sizeof t, "*** error: no character number for glyph %s ***", cs.name);
      report.text(t);
      // A skipped glyph leaves status at 0, so the run goes on; the difference between converted
      // and glyphs shows it in the closing warning.
      continue;
    }
    // Entered before the conversion, so the number stays taken even if this glyph fails.
    used.insert(number);
    Glyph& g = *glyph;
    reset_type1_glyph(g);
    if (interpret_charstring(i, g, font, 1) != 0) {
      report.text("*** error: conversion failed ***");
      continue;
    }
    // the points of the closed contours, transformed to the body
    int points = 0;
    // Points behind the last closed contour are left out, and the sum is capped at the number of
    // points present.
    for (int n : g.contourPoints) points += n;
    points = std::min(points, g.count);
    for (int p = 0; p < points; ++p) {
      // Both old coordinates are read before either is overwritten, because each result depends on
      // both.
      const double x = g.points[3 * p], y = g.points[3 * p + 1];
      g.points[3 * p] = point_value(a * x + c * y + tx);
      g.points[3 * p + 1] = point_value(b * x + d * y + ty);
    }
    // the advance through the matrix as the points are (body x wx / 1000 for 1000 units)
    const double advance = std::trunc(std::clamp(a * g.width, -2.0e9, 2.0e9));
    if (toQK) {
      // qn runs on over the contours: bezier_contour_to_qk appends at this position.
      int qn = 0, first = 0;
      for (int n : g.contourPoints) {
        if (first + n > points) break;
        if (n >= 2) {
          if (const int s = bezier_contour_to_qk(g.points.data(), first, first + n - 1, w.qk.data(), kQKPoints, qn)) {
            status = s;
            break;
          }
        }
        // A contour of fewer than two points yields no output, but its points still have to be
        // stepped over.
        first += n;
      }
      if (status != 0) break;
      std::copy(w.qk.data(), w.qk.data() + 3 * qn, w.record.points.begin());
      finish_qk_glyph(w.record, qn, static_cast<int>(g.contourPoints.size()), static_cast<int>(number), bodySize,
                      advance);
      // The count comes from the record and not from qn, because finish_qk_glyph may have merged
      // points.
      const int n = w.record.count;
      for (int p = 0; p < n; ++p) {
        w.x[p] = static_cast<float>(w.record.points[3 * p]);
        w.y[p] = static_cast<float>(w.record.points[3 * p + 1]);
        w.k[p] = static_cast<short>(w.record.points[3 * p + 2]);
      }
      float* h = w.h;
      std::fill(h, h + 17, 0.0f);
      h[2] = 3;
      h[3] = static_cast<float>(number);
      h[5] = 12;
      h[6] = 1;
      h[7] = static_cast<float>(n);
      // Advance, bearings and box were computed by finish_qk_glyph. Here words 12 and 13 hold the
      // left and right edge, whereas the BE header keeps the width in word 13.
      for (int j = 8; j <= 15; ++j) h[j] = static_cast<float>(w.record.header[j]);
      h[16] = 1;
      int count = n, cst = 0;
      w.area.clear();
      if (count > 1) fkhqk_exact_(w.k.data(), w.x.data(), w.y.data(), count, w.area.data(), kContourWords, cst);
      else w.area[1] = 2;
      // A failure in the contour steps costs this one glyph, while a failed write below stops the
      // import.
      if (cst != 0) {
        report.text("*** error: conversion failed ***");
        continue;
      }
      if (count > 1 &&
          import_improve(w.area.data(), kContourWords, w.k.data(), w.x.data(), w.y.data(), count, kQKPoints, "qk", log) != 0) {
        report.text("*** error: conversion failed ***");
        continue;
      }
      h[7] = static_cast<float>(count);
      const double ymin = h[14], ymax = h[15];
      int cn = static_cast<int>(number), u = kTargetUnit, len = static_cast<int>(w.io.size()), areaCap = kContourWords,
          wordCap = static_cast<int>(w.words.size()), cap = kQKPoints, ws = 0;
      rwbqk_("write", u, cn, &target.mode, "qk", w.io.data(), len, h, w.area.data(), areaCap, w.words.data(), wordCap,
             w.k.data(), w.x.data(), w.y.data(), cap, ws, 5, 1, 2);
      if (ws != 0) {
        status = 5;
        break;
      }
      key_character(w.io.data(), static_cast<int>(number), ymin, ymax, true);
      ++converted;
    } else {
      if (points > kGlyphPoints) {
        status = 1;
        break;
      }
      const int ws = write_type1_be_char(g.points.data(), points, static_cast<int>(number), advance, w.io.data(),
                                         static_cast<int>(w.io.size()), &target.mode, log);
      // A character that is already present counts as converted. Other nonzero results, including
      // those of the contour steps, end the run in this branch.
      if (ws != 0 && ws != record_file::kAlreadyPresent) {
        status = 5;
        break;
      }
      ++converted;
    }
  }
  // 8., 9.
  report.number(0, glyphs);
  if (!unplaced.empty()) {
    report.text(("* " + std::to_string(unplaced.size()) + " glyphs have no place in the layout table \"" +
                 std::string(chaPath ? chaPath : "") + "\" and are kept under made-up numbers:")
                    .c_str());
    for (const std::string& line : listing_lines(unplaced)) report.text(line.c_str());
  }
  // A font whose private part breaks off (damaged data) lists fewer characters than it
  // declares: say so, and how many characters the font lost.
  if (glyphs < font.declared) {
    char t[256];
    if (glyphs > 0)
      std::snprintf(t, sizeof t,
                    "*** warning: the font declares %d characters, only %d could be read: its data are damaged after "
                    "the character %s ***",
                    font.declared, glyphs, font.glyphs.back().name);
    else
      std::snprintf(t, sizeof t,
                    "*** warning: the font declares %d characters, none could be read: its data are damaged ***",
                    font.declared);
    report.text(t);
  }
  if (status == 0 && converted < glyphs) {
    char t[160];
    std::snprintf(t, sizeof t, "*** warning: %d of the %d characters read were converted ***", converted, glyphs);
    report.text(t);
  }
  report.text("Converting Finished!");
  if (target.open) {
    const int fs = target.op(record_file::kFlush);
    // An earlier error is kept, as it is the cause to be returned.
    if (fs != 0 && status == 0) status = 5;
    target.op(record_file::kClose);  // closed also after a failed flush: the unit is free again
    // A run that stopped leaves the font as it was.
    if (status == 0 && !output.commit()) status = 5;
    // Also reached when the commit itself failed.
    if (status != 0) output.discard();
  }
  // 0 means that the target was replaced; single glyphs may still have been skipped, which is told
  // through the callback alone.
  return status;
}

// The previous callback is put back afterwards, so a call made from within another logged import
// leaves the outer one its own. A null callback silences the messages but does not change the
// conversion.
int import_type1_font_logged(const char* fontPath, const char* targetPath, const char* chaPath,
                             const char* afmPath, int bodySize, char* kind, ImportMessageProc callback,
                             std::map<std::string, std::string>* renamed) {
  const ImportMessageProc saved = g_logged_callback;
  g_logged_callback = callback;
  const int status =
      import_type1_font(fontPath, targetPath, chaPath, afmPath, bodySize, kind, &forward_level1, renamed);
  g_logged_callback = saved;
  return status;
}
