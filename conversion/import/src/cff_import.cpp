// The OpenType CFF import: the driver around the CFF reader.
#include "cff_import.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "be_records.h"
#include "be_to_qk.h"
#include "cff_reader.h"
#include "cha_list.h"
#include "cmap_reader.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "output_font.h"
#include "qk_records.h"
#include "qk_to_bezier.h"
#include "record_file.h"
#include "sfnt_font.h"
#include "truetype_import.h"
#include "truetype_metrics.h"
#include "truetype_reader.h"
#include "type1_import.h"
#include "whole_file.h"

namespace {
using namespace cff_import;

long round_away(double v) { return static_cast<long>(v >= 0 ? v + 0.5 : v - 0.5); }


// The import context: one a call.
struct Context {
  ImportMessageProc callback = nullptr;
  std::string source;
  std::FILE* stream = nullptr;
  // The CFF table's range within the source file. open_source sets it after checking it against
  // the file's size, and cb_seek adds cffOffset to the reader's offsets, which count from the
  // table's start.
  long cffOffset = 0, cffLength = 0;
  long readAt = 0;  // the CFF offset after the bytes last given
  CffStdCallbacks std{};
  CffPathCallbacks path{};
  CffReader* reader = nullptr;
  const CffFontInfo* info = nullptr;
  CHALIST cha{};
  bool haveCha = false;
  // The layout list's columns for KorrinNum, PSName, CID and UNINum; -1 while a key is not found.
  int cKorrin = -1, cName = -1, cCID = -1, cUni = -1;
  // reserve is the number for ".notdef" or CID 0 when the layout list has none for it; running is
  // the next number to make up for a named glyph without one.
  long reserve = 0, running = 0;
  bool lookup = false;
  // The code point of each glyph by the font's own character map (0: none), and the
  // numbers given so far: a character is placed by its code point before its name, so
  // that a glyph whose name the table gives another code (a Greek "mu" on the micro
  // sign's row) keeps its own character.
  std::vector<std::uint32_t> unicode;
  std::set<long> used;
  // the outline
  std::vector<float> x, y;
  // Point kinds: 12 starts a contour, 13 ends a line, 14 is a curve's control point and 15 a
  // curve's end point.
  std::vector<short> k;
  // Points in use. The sizes of x, y and k are the capacity and stay grown from glyph to glyph, so
  // loops must run to n and not to size().
  int n = 0;
  float h[17] = {};
  std::vector<std::int16_t> area;
  // Index of the open contour's start point, or -1 between contours.
  int open = -1;
  bool ended = false;
  // The current glyph's own failure, cleared by build for each glyph. It costs that glyph alone,
  // while status below concerns the whole run.
  int glyphStatus = 0;
  // the output: its path, and the font the record engine writes (beside it, until whole)
  std::string output;
  std::string made;
  char mode = ' ';
  bool qk = false;
  std::vector<std::int16_t> io;
  int body = 1000;
  float shift = 0;  // how far the outline was moved left by its header
  // 0 while all is well. From 999 up the run is over: build returns it, the glyph loop stops and
  // the output font is discarded.
  int status = 0;
  unsigned char buffer[kBufferBytes] = {};

  ~Context() {
    // The reader was given a pointer to this context's callbacks, so it is freed here, in the
    // destructor's body, while the members are still alive.
    if (reader) cff_reader_free(reader);
    if (stream) std::fclose(stream);
    if (haveCha) chalist_free(&cha);
  }

  void say(const char* format, ...) const {
    if (!callback) return;
    // Longer messages are cut to 1399 characters and the terminator.
    char text[1400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    callback(0, text);
  }
  void fatal_status(int s) {
    // A status of 999 or more is final; a smaller one gives way to the later status.
    if (status == 0 || status < 999) status = s;
  }

  // --- the outline ---
  bool room(int more) {
    if (n + more <= static_cast<int>(x.size())) return true;
    // The point counts travel as int through the geometry and record calls, so the arrays must not
    // grow past that range.
    if (static_cast<long long>(x.size()) + kPointStep > 0x7FFFFFFF) {
      say("[ERROR] too many outline points (integer overflow)\n");
      glyphStatus = 2;
      return false;
    }
    try {
      const std::size_t grow = x.size() + kPointStep;
      x.resize(grow);
      y.resize(grow);
      k.resize(grow);
    } catch (const std::bad_alloc&) {
      say("[ERROR] no memory for BE/QK outline\n");
      glyphStatus = 1;
      return false;
    }
    return true;
  }
  // Takes the reader's 16.16 fixed-point coordinates: 98304 becomes 1.5. After a first failure the
  // glyph's remaining points are dropped quietly, until build clears glyphStatus for the next
  // glyph.
  void add(short kind, std::int32_t fx, std::int32_t fy) {
    if (ended) {
      say("[ERROR] unexpected points after end of glyph\n");
      glyphStatus = 7;
      return;
    }
    if (glyphStatus || !room(1)) return;
    k[n] = kind;
    x[n] = static_cast<float>(fx / 65536.0);
    y[n] = static_cast<float>(fy / 65536.0);
    ++n;
  }
  // Ends the open contour, if there is one; a second call does nothing, so p_close, p_move, p_end
  // and build can each call it. A contour whose last point is not its start gets a closing line: a
  // triangle sent as a move and two lines has 3 points and is stored with 4, the last equal to the
  // first.
  void close_contour() {
    if (open < 0) return;
    const int count = n - open;
    if (count < 3) {
      say("[WARNING] removed contour with less than 2 points\n");
      // Setting n back to the start point takes the whole contour out: a move with a single line
      // leaves nothing behind.
      n = open;
    } else if (x[n - 1] != x[open] || y[n - 1] != y[open]) {
      if (room(1)) {
        k[n] = 13;
        x[n] = x[open];
        y[n] = y[open];
        ++n;
      }
    }
    open = -1;
  }
};

// --- standard callbacks ---
void cb_fatal(void* c) {
  auto* ctx = static_cast<Context*>(c);
  // An earlier status says more about the cause, such as the 999 of a failed read, and is kept.
  if (ctx->status == 0) ctx->status = 1000;
}
void cb_message(void* c, int type, const char* text) {
  auto* ctx = static_cast<Context*>(c);
  const char* prefix = type == 1 ? "[WARNING] " : type == 2 ? "[ERROR] " : "[FATAL] ";
  ctx->say("%s%s\n", prefix, text);
}
void* cb_malloc(void* c, std::size_t size) {
  // malloc(0) may return null, which would pass for lack of memory; asking for at least one byte
  // keeps the two apart.
  void* p = std::malloc(size ? size : 1);
  if (!p) {
    auto* ctx = static_cast<Context*>(c);
    ctx->say("[FATAL] cb_malloc callback out of memory\n");
    ctx->fatal_status(1);
  }
  return p;
}
void cb_free(void*, void* p) { std::free(p); }
// Hands out the next piece of the CFF table from readAt on, at most kBufferBytes long. At the
// table's end the count is 0 with a valid pointer, whereas null means a failed read. The bytes lie
// in the one shared buffer, so the next call overwrites them.
const char* give(Context* ctx, std::size_t* count) {
  long left = ctx->cffLength - ctx->readAt;
  if (left <= 0) {
    *count = 0;
    return reinterpret_cast<const char*>(ctx->buffer);
  }
  const std::size_t want = left < kBufferBytes ? static_cast<std::size_t>(left) : kBufferBytes;
  const std::size_t got = std::fread(ctx->buffer, 1, want, ctx->stream);
  // open_source found the range inside the file, so a short read here means that the file changed
  // or cannot be read, and the run ends with 999.
  if (got != want) {
    ctx->say("[FATAL] cb_seek callback found unexpected End of File\n");
    ctx->status = 999;
    return nullptr;
  }
  // Keeps readAt level with the stream's position, so that cb_refill can go on without a seek.
  ctx->readAt += static_cast<long>(got);
  *count = got;
  return reinterpret_cast<const char*>(ctx->buffer);
}
const char* cb_seek(void* c, long offset, std::size_t* count) {
  auto* ctx = static_cast<Context*>(c);
  *count = 0;
  // An offset equal to the length is refused as well, since no byte lies there.
  if (offset < 0 || offset >= ctx->cffLength) {
    ctx->say("[FATAL] cb_seek callback out of data range\n");
    ctx->status = 999;
    return nullptr;
  }
  if (std::fseek(ctx->stream, ctx->cffOffset + offset, SEEK_SET) != 0) {
    ctx->say("[FATAL] cb_seek callback found unexpected End of File\n");
    ctx->status = 999;
    return nullptr;
  }
  ctx->readAt = offset;
  return give(ctx, count);
}
const char* cb_refill(void* c, std::size_t* count) { return give(static_cast<Context*>(c), count); }

// --- path callbacks ---
void p_move(void* c, std::int32_t x, std::int32_t y) {
  auto* ctx = static_cast<Context*>(c);
  // A new move ends the contour before it, whether or not the reader reported its close.
  ctx->close_contour();
  ctx->add(12, x, y);
  // add may have refused the point; open must then not point at one that was never stored.
  if (!ctx->glyphStatus) ctx->open = ctx->n - 1;
}
void p_line(void* c, std::int32_t x, std::int32_t y) { static_cast<Context*>(c)->add(13, x, y); }
// One curve becomes three stored points: two of kind 14 and the end point of kind 15. If one of
// them is refused, glyphStatus is set and build gives up the glyph, so no half curve is written.
void p_curve(void* c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
             std::int32_t y3) {
  auto* ctx = static_cast<Context*>(c);
  ctx->add(14, x1, y1);
  ctx->add(14, x2, y2);
  ctx->add(15, x3, y3);
}
void p_close(void* c) { static_cast<Context*>(c)->close_contour(); }
void p_end(void* c) {
  auto* ctx = static_cast<Context*>(c);
  ctx->close_contour();
  // From here on a further point is an error (status 7) until build starts the next glyph.
  ctx->ended = true;
}

// --- glyph building ---
class Importer {
 public:
  explicit Importer(Context& c) : c_(c) {}

  // Rebuilds the contour area from the present points. It must run again after any change to them,
  // as after scaling or character_header's shift. Status 17 means that the area is too small: it
  // grows by kContourStep and the work is repeated; another status fails the glyph.
  bool contour_headers() {
    for (;;) {
      int st = 0;
      // Cleared for each try, so that nothing from an earlier glyph or a try cut short stays in
      // the area.
      std::fill(c_.area.begin(), c_.area.end(), 0);
      // An outline without points has no contours; its area is then just the length pair, holding
      // the length 2.
      if (c_.n > 0) fkhqk_exact_(c_.k.data(), c_.x.data(), c_.y.data(), c_.n, c_.area.data(),
                                 static_cast<int>(c_.area.size()), st);
      else char_geometry::put_pair(c_.area.data(), 2);
      if (st == 0) return true;
      if (st != 17) return false;
      try {
        c_.area.resize(c_.area.size() + kContourStep);
      } catch (const std::bad_alloc&) {
        c_.say("[ERROR] no memory for BE/QK contour header\n");
        return false;
      }
    }
  }

  // Header from the points: the left side bearing is where the outline's points begin.
  void character_header(double total) {
    // Fills the header from the outline and moves the points left so that they begin at x = 0,
    // keeping the distance in shift. A second call must find the points at their old place again,
    // otherwise it would measure a left side bearing of 0; write_glyphs adds the shift back for
    // this reason.
    float* h = c_.h;
    std::fill(h, h + 17, 0.0f);
    h[2] = 3;
    h[5] = 12;
    h[6] = 1;
    h[7] = static_cast<float>(c_.n);
    h[8] = static_cast<float>(total);
    h[16] = 1;
    c_.shift = 0;
    if (c_.n == 0) {
      // A glyph without outline, such as a space, has its width split over the two side bearings,
      // the odd unit going to the right: 501 gives 250 and 251.
      const double half = std::floor(total / 2);
      h[9] = static_cast<float>(half);
      h[11] = static_cast<float>(half + (2 * half < total ? 1 : 0));
      return;
    }
    float xmin, xmax, ymin, ymax;
    int n = c_.n;
    coord_extent_(c_.k.data(), c_.x.data(), n, xmin, xmax);
    coord_extent_(c_.k.data(), c_.y.data(), n, ymin, ymax);
    // whole units, as the record keeps them (half away from zero)
    h[8] = static_cast<float>(round_away(total));
    h[9] = static_cast<float>(round_away(xmin));
    h[10] = static_cast<float>(round_away(xmax - xmin));
    // The right side bearing is what remains of the rounded values, so that the three parts add up
    // to the total width: width 600 with points from 50 to 550 gives 50 + 500 + 50.
    h[11] = h[8] - h[9] - h[10];
    h[12] = 0;
    h[13] = h[10];
    h[14] = ymin;
    h[15] = ymax;
    // The exact value, not the rounded h[9]: with xmin 50.4 the header says 50 and the points move
    // by 50.4.
    c_.shift = xmin;
    if (xmin != 0)
      for (int i = 0; i < c_.n; ++i) c_.x[i] -= xmin;
  }

  void scale(double f) {
    // The advance is scaled with the points so that the side bearings keep their proportion. The
    // contour area is left alone, so build renews it after its last scaling.
    for (int i = 0; i < c_.n; ++i) {
      c_.x[i] = static_cast<float>(c_.x[i] * f);
      c_.y[i] = static_cast<float>(c_.y[i] * f);
    }
    advance_ *= f;
  }

  // 0, or the glyph's status (the glyph is then not written).
  int build(int g) {
    // Reads glyph g into the context's outline, converts it to QK when asked, scales it to the
    // output's body size and makes its header and contour area. The outline belongs to the
    // context, so the next build overwrites it; id() then gives the glyph's string or CID number.
    int units = c_.info->unitsPerEm;
    if (units == 0) {
      c_.say("[WARNING] invalid bodysize of %d changed to 1000\n", units);
      units = 1000;
    }
    c_.n = 0;
    c_.open = -1;
    c_.ended = false;
    c_.glyphStatus = 0;
    // Makes sure the arrays have storage even if the first glyph brings no points: later code
    // passes their data pointers and takes their size as the capacity.
    if (c_.x.empty() && !c_.room(1)) return 1;
    // This call runs the path callbacks, which fill k, x, y and n, so their outcome has to be
    // looked at after it: a fatal status first, then a missing result, then the glyph's own
    // status.
    const CffGlyphInfo* gi = cff_glyph_info(c_.reader, g, &c_.path);
    if (c_.status >= 999) return c_.status;
    if (!gi) {
      c_.say("[ERROR] glyph info not available for glyph ID %d\n", g);
      return 7;
    }
    if (c_.glyphStatus) return c_.glyphStatus;
    if (c_.open >= 0) {
      c_.say("[WARNING] closed last contour of glyph ID %d left open\n", g);
      c_.close_contour();
    }
    if (!c_.ended) {
      c_.say("[WARNING] missing endchar fixed\n");
      c_.ended = true;
    }
    id_ = gi->id;
    advance_ = gi->hAdv;
    if (!contour_headers()) return 1;
    if (c_.qk) {
      // The QK conversion works at 15000 units to the em: a font of 1000 units is enlarged 15
      // times.
      if (units != 15000) scale(15000.0 / units);
      if (c_.n > 0) {
        // Room for three times the points, with a floor of 20000: 100 points get 20000 places,
        // 10000 points get 30000.
        const int cap = std::max(3 * c_.n, 20000);
        std::vector<short> ok;
        std::vector<float> ox, oy;
        try {
          ok.resize(cap);
          ox.resize(cap);
          oy.resize(cap);
        } catch (const std::bad_alloc&) {
          c_.say("[ERROR] no memory for BE to QK conversion\n");
          return 1;
        }
        int out = 0, st = 0;
        const float one = 1.0f;
        betoqk_(c_.area.data(), one, c_.k.data(), c_.x.data(), c_.y.data(), ok.data(), ox.data(), oy.data(), cap,
                out, st);
        if (st != 0) return 11;
        panelry::merge_close_points_(out, ok.data(), ox.data(), oy.data(), 1.0f);
        // Emptied first, so that room compares the converted count with the whole arrays and not
        // with what is free behind the old points.
        c_.n = 0;
        if (!c_.room(out)) return c_.glyphStatus;
        std::copy(ok.begin(), ok.begin() + out, c_.k.begin());
        std::copy(ox.begin(), ox.begin() + out, c_.x.begin());
        std::copy(oy.begin(), oy.begin() + out, c_.y.begin());
        c_.n = out;
        // The points and perhaps the contours are new after the conversion, so the area made
        // before it no longer fits them.
        if (!contour_headers()) return 1;
      }
      // The outline now stands at 15000 units, whatever the font's own size, and the scaling below
      // has to start from that.
      units = 15000;
    }
    // From font units to the body size: with 2048 units and a body of 1000, a coordinate of 1024
    // becomes 500.
    if (units != c_.body) scale(static_cast<double>(c_.body) / units);
    // Comes after all scaling, since it rounds to whole units of the output; and since it shifts
    // the points, the contour area is made once more behind it.
    character_header(advance_);
    if (!contour_headers()) return 1;
    return 0;
  }

  int id() const { return id_; }

 private:
  Context& c_;
  int id_ = 0;
  double advance_ = 0;
};

bool reserved_number(long n) {
  // Numbers that are not given to a glyph whose number is made up. A number found in the layout
  // list is used even if it stands here.
  static const long kReserved[] = {108, 304, 316, 324, 510, 584, 596, 701, 751, 1154, 1155, 1426};
  for (long r : kReserved)
    if (r == n) return true;
  return false;
}

// Number and name of glyph index g.
long character_number(Context& c, int g, int id, std::string& name) {
  // Returns 0 when the glyph gets no usable number. A named glyph is looked up by code point, then
  // by name, then gets a made-up number; a CID glyph is looked up by its CID and otherwise takes
  // the CID itself.
  long number = 0;
  bool found = false;
  if (c.info->cidKeyed) {
    name = "CID" + std::to_string(id);
    if (c.lookup) {
      std::int16_t count = 0;
      std::int32_t result = 0;
      const std::int32_t key = id;
      chalist_lookup(c.cha, c.cCID, c.cKorrin, &key, &count, &result, 1);
      if (count > 0) {
        number = result;
        found = true;
      }
    }
    // CID 0 cannot be its own number, as 0 is out of range, so it takes the reserve.
    if (!found) number = id != 0 ? id : c.reserve;
  } else {
    long off, len;
    const char* s = cff_string(c.reader, id, &off, &len);
    name = s ? std::string(s, static_cast<std::size_t>(std::min<long>(len, 1023))) : "(--- UNDEFINED STRING ---)";
    // The list is empty when the font has no readable character map; such a glyph counts as having
    // no code point.
    const std::uint32_t code = g >= 0 && static_cast<std::size_t>(g) < c.unicode.size() ? c.unicode[g] : 0;
    if (c.lookup && code != 0 && c.cUni >= 0) {
      std::int16_t count = 0;
      std::int32_t result = 0;
      const std::int32_t key = static_cast<std::int32_t>(code);
      chalist_lookup(c.cha, c.cUni, c.cKorrin, &key, &count, &result, 1);
      // A number already given is not given again through the layout list: if two glyphs share a
      // code point, the second goes on to its name and then to a made-up number.
      if (count > 0 && !c.used.count(result)) {
        number = result;
        found = true;
      }
    }
    if (c.lookup && !found) {
      std::int16_t count = 0;
      std::int32_t result = 0;
      chalist_lookup(c.cha, c.cName, c.cKorrin, name.c_str(), &count, &result, 1);
      if (count > 0 && !c.used.count(result)) {
        number = result;
        found = true;
      }
    }
    if (!found) {
      if (name == ".notdef") number = c.reserve;
      else number = c.running++;
      while (reserved_number(number)) number = c.running++;
    }
  }
  // A character number must lie in 1 to 32767. The glyph is otherwise left out, with 0 as the sign
  // for the caller.
  if (number <= 0 || number > 32767) {
    c.say("[ERROR] Korrin %ld out of number range\n", number);
    return 0;
  }
  c.used.insert(number);
  if (c.lookup && !found) c.say("[WARNING] \"%s\" missing in layout list, KorrinNum %ld is made up\n", name.c_str(), number);
  return number;
}

// Runs one command on the font being made (c.made, not the final path). c.mode is passed by
// address and the later character writes use the same one.
int file_op(Context& c, int command) {
  int cmd = command, unit = kOutputUnit, length = static_cast<int>(c.io.size()), st = 0;
  rws_(cmd, unit, c.made.c_str(), c.io.data(), length, &c.mode, st, static_cast<int>(c.made.size()));
  return st;
}

// The font header of a new font.
void fill_font_header(Context& c) {
  const int b = c.body;
  new_file_header_(c.io.data(), "          ", c.qk ? "qk" : "be", 10, 2);
  // The header entries are 16-bit words; at a large body size a value is held at the limit instead
  // of wrapping round.
  auto w = [](double v) { return static_cast<std::int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v); };
  // Estimates from the body size, which stay if the glyphs looked for below are not found: a body
  // of 1000 gives 667 here, and 444, 250 and 100 for entries 61, 62 and 64.
  c.io[59] = w(round_away(2.0 * b / 3));
  c.io[60] = w(b);
  c.io[61] = w(round_away(4.0 * b / 9));
  c.io[62] = w(round_away(b / 4.0));
  c.io[63] = w(b);
  c.io[64] = w(round_away(b / 10.0));
  // The slant of the KFM's Slant line, positive for a forward slant as a TrueType import
  // gives it.
  c.io[65] = w(-round_away(c.info->italicAngle / 65536.0 * 10));
  if (c.io[66] == 0) c.io[66] = 12;
  // The glyphs of a CID-keyed font have numbers and no names, so "H", "x" and "underscore" cannot
  // be looked up.
  if (c.info->cidKeyed) return;
  c.say("[NOTE] filling in some QK/BE font header entries\n[NOTE] according to outline of particular glyphs:\n");
  bool H = false, xh = false, under = false;
  // Builds into the same context as the glyph loop of write_glyphs, which is harmless because that
  // loop starts later and builds each glyph afresh. The values measured are already at the body
  // size.
  Importer imp(c);
  for (int g = 0; g < c.info->numGlyphs && !(H && xh && under); ++g) {
    const char* s = cff_string(c.reader, cff_glyph_id(c.reader, g), nullptr, nullptr);
    if (!s) continue;
    const std::string name = s;
    if (!((name == "H" && !H) || (name == "x" && !xh) || (name == "underscore" && !under))) continue;
    // A glyph that cannot be built leaves its flag unset, and the estimate stays.
    if (imp.build(g) != 0) continue;
    float ymin = 0, ymax = 0;
    int n = c.n;
    coord_extent_(c.k.data(), c.y.data(), n, ymin, ymax);
    if (name == "H") {
      H = true;
      c.io[59] = w(round_away(ymax));
      c.say("[NOTE] capheight = %d, ymax of glyph \"%s\"\n", c.io[59], name.c_str());
    } else if (name == "x") {
      xh = true;
      c.io[61] = w(round_away(ymax));
      c.say("[NOTE] x-height = %d, ymax of glyph \"%s\"\n", c.io[61], name.c_str());
    } else {
      under = true;
      // The underscore is a plain bar, so its height serves as the stem width: from -125 to -75
      // gives 50.
      c.io[64] = w(round_away(ymax - ymin));
      c.say("[NOTE] stem width = %d, (ymax - ymin) of glyph \"%s\"\n", c.io[64], name.c_str());
    }
  }
}

// The code points of the glyphs through the font's 'cmap' table (format 12, else 4);
// none when the file has no readable table.
void read_unicode_of_glyphs(Context& c) {
  SfntFont* font = nullptr;
  const int rs = read_sfnt_font(&font, c.source.c_str());
  if (!font) return;
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  CmapTable* cmap = nullptr;
  // A font read with one of these other statuses is still used, provided that its table can be
  // found and read.
  if ((rs == 0 || rs == 7010 || rs == 7011 || rs == 7014) && sfnt_table_data(font, 0x636D6170u, &data, &length) &&
      read_cmap_table(data, length, &cmap) == 0) {
    const int glyphs = c.info ? c.info->numGlyphs : 0;
    // One entry for each glyph, 0 meaning no code point, so that character_number can index the
    // list by glyph.
    c.unicode.assign(static_cast<std::size_t>(std::max(glyphs, 0)), 0);
    const std::vector<std::uint32_t> codes = cmap_codes_for_glyphs(cmap, static_cast<std::uint32_t>(std::max(glyphs, 0)));
    std::copy(codes.begin(), codes.end(), c.unicode.begin());
  }
  free_cmap_table(&cmap);
  free_sfnt_font(&font);
}

int write_glyphs(Context& c, const char* chaPath) {
  // the layout table
  chalist_init(&c.cha);
  // Set before the reading, so that the destructor frees the list even if the reading fails.
  c.haveCha = true;
  const std::int16_t rs = chalist_read(chaPath ? chaPath : "", &c.cha);
  if (rs != 0) {
    if (rs == 2) c.say("[ERROR] no memory for character layout list\n");
    else c.say("[ERROR] can't open character layout file \"%s\"\n", chaPath ? chaPath : "");
    return rs == 2 ? 1 : 16;
  }
  c.cKorrin = chalist_find_key(c.cha, "KorrinNum");
  c.cName = chalist_find_key(c.cha, "PSName");
  c.cCID = chalist_find_key(c.cha, "CID");
  c.cUni = chalist_find_key(c.cha, "UNINum");
  read_unicode_of_glyphs(c);
  const long largest = c.cKorrin >= 0 ? chalist_max_value(c.cha, c.cKorrin) : 0;
  // Made-up numbers begin behind the largest of the layout list, so they cannot fall on a number
  // that the list may still give.
  c.running = c.reserve = largest + 1;
  if (c.info->cidKeyed) {
    c.lookup = c.cKorrin >= 0 && c.cCID >= 0;
    if (c.cKorrin < 0) c.say("[WARNING] \"KorrinNum\" key missing in CHA file\n");
    if (c.cCID < 0) c.say("[WARNING] \"CID\" key missing in CHA file\n");
    if (!c.lookup) {
      // Without the lookup each glyph's CID is its number, and CID 0 goes one behind the last
      // glyph's CID: a last CID of 8283 gives 8284.
      c.running = 1;
      c.reserve = cff_glyph_id(c.reader, c.info->numGlyphs - 1) + 1;
    }
  } else {
    if (c.cKorrin < 0) c.say("[ERROR] \"KorrinNum\" key missing in CHA file\n");
    if (c.cName < 0) c.say("[ERROR] \"PSName\" key missing in CHA file\n");
    // A font with glyph names needs both columns; a CID font can do without, using its CIDs as
    // numbers.
    if (c.cKorrin < 0 || c.cName < 0) return 17;
    c.lookup = true;
  }
  // Moves the reserve behind all numbers that can be made up. With a largest number of 1000 and
  // 200 glyphs, running starts at 1001; 199 named glyphs and at most 12 skipped numbers reach
  // 1211, and the reserve is 1212.
  if (c.lookup) c.reserve += c.info->numGlyphs + 11;

  c.say("[NOTE] writing BE/QK data to \"%s\n", c.output.c_str());
  const char* kindName = c.qk ? "QK" : "BE";
  try {
    c.io.assign(record_file::kStandardBufferWords, 0);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  // The characters go into a copy beside the font, which replaces it when complete.
  OutputFont target(c.output.c_str(), true);
  c.made = target.path();
  // A fresh target goes straight to creation. Otherwise the copy is opened, and created if the
  // engine finds no file.
  int st = target.fresh() ? record_file::kFileMissing : file_op(c, record_file::kOpen);
  if (st == record_file::kFileMissing) {
    c.mode = ' ';
    if (!target.ok() || file_op(c, record_file::kCreate) != 0) {
      c.say("[ERROR] unable to create new %s file \"%s\"\n", kindName, c.output.c_str());
      if (!target.ok()) c.say("[ERROR] %s\n", target.failure().c_str());
      return 13;
    }
    // A font that could be opened keeps its own header; a new one alone is filled in here.
    fill_font_header(c);
  } else if (st != 0) {
    c.say("[ERROR] unable to open %s file \"%s\" (rws status = %ld)\n", kindName, c.output.c_str(), static_cast<long>(st));
    return 12;
  }

  Importer imp(c);
  std::vector<std::int16_t> words;
  int written = 0;
  for (int g = 0; g < c.info->numGlyphs; ++g) {
    const int bs = imp.build(g);
    // After a fatal error no further glyph is tried, whereas a failure of one glyph just passes
    // that glyph over.
    if (c.status >= 999) break;
    if (bs != 0) {
      c.say("[WARNING] glyph info not available for index %d\n", g);
      continue;
    }
    std::string name;
    const long number = character_number(c, g, imp.id(), name);
    if (number == 0) {
      c.say("[ERROR] no Korrin number for glyph index %d\n", g);
      continue;
    }
    c.say("[NOTE] now writing character (glyph): %ld (%s)\n", number, name.c_str());
    int n = c.n;
    // The full array size, not n: this is the room the improver has for points it adds.
    const int capacity = static_cast<int>(c.x.size());
    if (n > 1 && import_improve(c.area.data(), static_cast<int>(c.area.size()), c.k.data(), c.x.data(), c.y.data(), n,
                                capacity, c.qk ? "qk" : "be", c.callback) != 0) {
      c.say("[ERROR] font import improver failed, character not written\n");
      continue;
    }
    // the header and contour headers after the improver (it may move points)
    if (n != c.n || n > 0) {
      // Width and shift are taken out first, because character_header clears the header and sets
      // the shift anew.
      const double total = c.h[8];
      const float shift = c.shift;
      c.n = n;
      // Puts the outline back at its true place: points from 0 to 500 with a shift of 50 lie at 50
      // to 550 again, and the new header finds the left side bearing of 50.
      for (int i = 0; i < c.n; ++i) c.x[i] += shift;
      imp.character_header(total);
      if (!imp.contour_headers()) {
        c.say("[ERROR] font import improver failed, character not written\n");
        continue;
      }
    }
    // Has to follow character_header, which sets all 17 entries to zero before filling them.
    c.h[3] = static_cast<float>(number);
    // An empty glyph still passes a capacity of 1, so the word buffer and the capacities are never
    // zero.
    int cn = static_cast<int>(number), unit = kOutputUnit, length = static_cast<int>(c.io.size()),
        areaCap = static_cast<int>(c.area.size()), cap = std::max(c.n, 1), ws = 0, spare = 0;
    // Two length words and two words a point: 40 points take 82 words.
    words.assign(2 + 2 * static_cast<std::size_t>(cap), 0);
    int wordCap = static_cast<int>(words.size());
    if (c.qk)
      rwbqk_("write", unit, cn, &c.mode, "qk", c.io.data(), length, c.h, c.area.data(), areaCap, words.data(), wordCap,
             c.k.data(), c.x.data(), c.y.data(), cap, ws, 5, 1, 2);
    else
      rwbbe_("write", unit, cn, &c.mode, "be", spare, c.io.data(), length, c.h, c.area.data(), areaCap, words.data(),
             wordCap, c.k.data(), c.x.data(), c.y.data(), cap, ws, 5, 1, 2);
    if (ws != 0) c.say("[ERROR] character not written (rws status = %ld)\n", static_cast<long>(ws));
    else ++written;
  }
  if (written < c.info->numGlyphs)
    c.say("[WARNING] %d of the font's %d glyphs were written, %d not\n", written, c.info->numGlyphs,
          c.info->numGlyphs - written);
  int result = 0;
  if (file_op(c, record_file::kFlush) != 0) {
    c.say("[ERROR] unable to write %s file\n", kindName);
    result = 14;
  }
  // Closed even after a failed flush, so that the engine's unit is released; the flush's status 14
  // is then the one reported.
  if (file_op(c, record_file::kClose) != 0) {
    c.say("[ERROR] unable to close %s file\n", kindName);
    if (!result) result = 15;
  }
  // A run the reader ended early leaves the font as it was.
  if (result == 0 && c.status < 999 && !target.commit()) {
    c.say("[ERROR] unable to write %s file\n", kindName);
    result = 14;
  }
  // Covers a failed commit too, as that has set the result to 14.
  if (result != 0 || c.status >= 999) target.discard();
  return result;
}

int write_kfm(Context& c, const char* path, int body, const char* lines) {
  if (body <= 0) {
    c.say("[WARNING] invalid bodysize %d, using 1000 instead\n", body);
    body = 1000;
  }
  whole_file::Replacement file(path ? path : "");
  std::FILE* f = file.stream();
  if (!f) {
    c.say("[ERROR] cannot open KFM file \"%s\"\n", path);
    return 18;
  }
  c.say("[NOTE] writing KFM data to \"%s\n", path);
  // The lines block is a row of fixed slots of kSlotBytes, each one ready-made line or empty.
  // Without a block every slot reads as empty, so the tests on its first character work in both
  // cases.
  auto slot = [&](int i) -> const char* {
    if (!lines) return "";
    return lines + i * truetype_metrics::kSlotBytes;
  };
  std::fprintf(f, "StartFontMetrics\n");
  const char* fn = cff_font_name(c.reader);
  if (fn && *fn) std::fprintf(f, "FontName %s\n", fn);
  else if (*slot(2)) std::fprintf(f, "%s\n", slot(2));
  else c.say("[WARNING] FontName entry missing in KFM output\n");
  // One line taken from the CFF data: its keyword, the string's number (below 0 when the font has
  // none) and the slot to use instead, or -1 for no substitute.
  struct Entry {
    const char* key;
    int sid;
    int fallback;
  };
  const Entry entries[] = {{"FamilyName", c.info->familyName, 30}, {"FullName", c.info->fullName, 3},
                           {"Copyright", c.info->copyright, 0},    {"Notice", c.info->notice, -1},
                           {"Version", c.info->version, 1}};
  for (const Entry& e : entries) {
    const char* s = e.sid >= 0 ? cff_string(c.reader, e.sid, nullptr, nullptr) : nullptr;
    if (s) std::fprintf(f, "%s %s\n", e.key, e.sid == c.info->version ? version_number(s).c_str() : s);
    else if (e.fallback >= 0 && *slot(e.fallback)) std::fprintf(f, "%s\n", slot(e.fallback));
    else c.say("[WARNING] %s entry missing in KFM output\n", e.key);
  }
  std::fprintf(f, "IsFixedPitch %s\n", c.info->isFixedPitch ? "true" : "false");
  // The angle is 16.16 fixed-point in degrees and the line holds tenths: -12 degrees gives -120,
  // while fill_font_header stores the same slant as 120.
  std::fprintf(f, "Slant %ld\n", round_away(c.info->italicAngle / 65536.0 * 10));
  std::fprintf(f, "Bodysize %d\n", body);
  // The underline is the one applications read, the font's `post` table's (the lines
  // block holds it as these files keep it, the middle of the stroke, at the body size);
  // the Top DICT's only when the font has none or one of no thickness.
  const char* thickness = slot(8);
  const std::size_t key = std::strlen("UnderlineThickness");
  // The thickness is read from behind the keyword, so "UnderlineThickness 50" gives 50. Both lines
  // come from the same source, so a position is not paired with a thickness of the other.
  const bool fromPost = *slot(7) && std::strncmp(thickness, "UnderlineThickness", key) == 0 &&
                        std::strtol(thickness + key, nullptr, 10) != 0;
  if (fromPost) {
    std::fprintf(f, "%s\n%s\n", slot(7), thickness);
  } else {
    const double units = c.info->unitsPerEm > 0 ? c.info->unitsPerEm : 1000;
    // From font units to the body size: -100 in a font of 1000 units becomes -1500 at a body of
    // 15000.
    std::fprintf(f, "UnderlinePosition %ld\n", round_away(c.info->underlinePosition * body / units));
    std::fprintf(f, "UnderlineThickness %ld\n", round_away(c.info->underlineThickness * body / units));
  }
  // The remaining slots in the order of the file. Slots 0 to 3, 7, 8 and 30 are missing here
  // because the code above uses them; 5 and 28 are not written.
  const int order[] = {4, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29,
                       31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};
  for (int i : order)
    if (*slot(i)) std::fprintf(f, "%s\n", slot(i));
  std::fprintf(f, "EndFontMetrics\n");
  if (file.commit()) return 0;
  c.say("[ERROR] cannot write KFM file \"%s\"\n", path);
  return 18;
}

// Finds the "CFF " table through the font's table directory (a 12-byte head with the table count
// at byte 4, then 16 bytes a table) and starts the reader on it. Returns 0, or the status of the
// step that failed. What it has opened by then stays with the context, whose destructor releases
// it.
int open_source(Context& c, const char* path) {
  c.source = path ? path : "";
  std::FILE* f = std::fopen(c.source.c_str(), "rb");
  int st = 0;
  if (!f) {
    st = 3;
  } else {
    unsigned char head[12];
    // The range counts as invalid until a table entry proves otherwise, so a short file, a missing
    // table and a bad range all end in status 4.
    st = 4;
    if (std::fread(head, 1, 12, f) == 12) {
      const int count = byteio::load_u16be(head + 4);
      for (int i = 0; i < count; ++i) {
        unsigned char rec[16];
        if (std::fread(rec, 1, 16, f) != 16) break;
        if (std::memcmp(rec, "CFF ", 4) == 0) {
          const std::uint32_t off = byteio::load_u32be(rec + 8), len = byteio::load_u32be(rec + 12);
          if (std::fseek(f, 0, SEEK_END) == 0) {
            const long size = std::ftell(f);
            // The offset is tested first, so the subtraction cannot go below zero, and no sum of
            // offset and length can overflow: in a file of 1000 bytes an offset of 900 allows a
            // length of up to 100.
            if (len > 0 && size >= 0 && off <= static_cast<std::uint64_t>(size) &&
                len <= static_cast<std::uint64_t>(size) - off) {
              c.cffOffset = static_cast<long>(off);
              c.cffLength = static_cast<long>(len);
              st = 0;
            }
          }
          break;
        }
      }
    }
    std::fclose(f);
  }
  if (st == 3) c.say("[ERROR] can't open OTF/CFF file \"%s\"\n", c.source.c_str());
  if (st == 4) c.say("[ERROR] invalid CFF range in file \"%s\"\n", c.source.c_str());
  if (st) return st;
  // This second stream stays open for cb_seek and cb_refill, so it must be there before the reader
  // is created.
  c.stream = std::fopen(c.source.c_str(), "rb");
  if (!c.stream) return 3;
  c.reader = cff_reader_new(&c.std, 0);
  // Status 1 (no memory) ends the run here just when no reader came of it.
  if (c.status >= 999 || (c.status == 1 && !c.reader)) {
    c.say("[FATAL] longjump return caused by a fatal error\n");
    return c.status;
  }
  if (!c.reader) {
    c.say("[ERROR] unable to create a new CFF context\n");
    return 5;
  }
  c.info = cff_font_info(c.reader);
  if (!c.info) {
    c.say("[ERROR] font info not available\n");
    return 6;
  }
  return 0;
}
}  // namespace

// Returns 0 or the first failing step's status. The KFM lines are made before the font is opened
// and belong to this function, which frees them on each way out.
int cff_to_qkbe_font(const char* sourcePath, const char* chaPath, const char* outputPath,
                     const char* kfmPath, const char* kind, int bodySize, ImportMessageProc callback) {
  std::string problems;
  // the lines at the body size the KFM file is written at
  char* lines = otf_kfm_lines(sourcePath, bodySize > 0 ? bodySize : 1000, &problems);
  std::unique_ptr<Context> ctx;
  try {
    ctx = std::make_unique<Context>();
    ctx->area.assign(kContourStep, 0);
  } catch (const std::bad_alloc&) {
    if (callback) callback(0, "[ERROR] no memory for BE/QK context\n");
    std::free(lines);
    return 1;
  }
  Context& c = *ctx;
  c.callback = callback;
  // The callbacks get the context's address, so it must not move while the reader lives; it stays
  // in its one heap block until the end.
  c.std = {&c, cb_fatal, cb_message, cb_malloc, cb_free, cb_seek, cb_refill};
  c.path = {&c, nullptr, p_move, p_line, p_curve, p_close, p_end, nullptr, nullptr};
  int status = open_source(c, sourcePath);
  if (status == 0) {
    // A damaged font says where: its directory and checksums, the tables the KFM lines
    // could not be taken from.
    for (const std::string& d : sfnt_damage_of_file(sourcePath)) c.say("[WARNING] %s\n", d.c_str());
    for (std::size_t at = 0, end; (end = problems.find('\n', at)) != std::string::npos; at = end + 1) {
      std::string line = problems.substr(at, end - at);
      // Takes off the 9 characters of "Warning: ", since the message gets its own "[WARNING] " in
      // front.
      if (line.rfind("Warning: ", 0) == 0) line.erase(0, 9);
      c.say("[WARNING] %s\n", line.c_str());
    }
    if (!lines) c.say("[WARNING] the KFM file gets none of the lines of the font's information tables\n");
    if (bodySize <= 0) {
      c.say("[WARNING] invalid bodysize %d, using 1000 instead\n", bodySize);
      bodySize = 1000;
    }
    c.body = bodySize;
    std::string k = kind ? kind : "";
    // The kind is compared without regard to case, so "QK" works as "qk"; an unknown or missing
    // kind gives a warning and a BE font.
    for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (k == "qk") c.qk = true;
    else if (k != "be") c.say("[WARNING] invalid format specifier \"%s\" ignored\n", kind ? kind : "NULL");
    c.output = outputPath ? outputPath : "";
    status = write_glyphs(c, chaPath);
    // A fatal status replaces whatever write_glyphs returned; a smaller one is reported when
    // write_glyphs itself found no failure.
    if (c.status >= 999 || (status == 0 && c.status != 0)) {
      c.say("[FATAL] longjump return caused by a fatal error\n");
      status = c.status;
    }
    // The KFM file is written after the font is complete, so a failed font import does not replace
    // an existing one.
    if (status == 0 && kfmPath && *kfmPath) status = write_kfm(c, kfmPath, bodySize, lines);
  }
  std::free(lines);
  return status;
}
