// The CFF reader: INDEX and DICT structures, charsets, FDSelect and the Type 2
// charstring interpreter.
#include "cff_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr std::size_t kLargestFont = 64u << 20;  // more CFF data than this is refused

struct Fatal {};     // the callbacks failed: the reader is unusable
struct Damaged {     // a structure of the font is damaged
  std::string what;
};

struct Index {
  std::uint32_t count = 0;
  std::vector<std::uint32_t> offsets;  // count + 1 absolute offsets
  std::uint32_t end = 0;               // first byte after the INDEX
  std::uint32_t size(std::uint32_t i) const { return offsets[i + 1] - offsets[i]; }
};

struct Private {
  Index subrs;
  double defaultWidth = 0, nominalWidth = 0;
};

// DICT operands and operators.
struct DictEntry {
  int op;
  std::vector<double> args;
};
}  // namespace

struct CffReader {
  CffStdCallbacks cb{};
  std::vector<std::uint8_t> data;
  Index names, topDicts, strings, gsubrs, charstrings;
  std::vector<Private> privates;        // one, or one a Font DICT
  std::vector<std::uint8_t> fdselect;   // glyph -> font DICT
  std::vector<int> charset;             // glyph -> SID or CID
  CffFontInfo info{};
  CffGlyphInfo glyph{};
  std::string fontName, stringText;
  bool fatal = false;

  void message(int type, const std::string& text) {
    if (cb.message) cb.message(cb.ctx, type, text.c_str());
  }
  void die() {
    if (!fatal && cb.fatal) cb.fatal(cb.ctx);
    fatal = true;
    throw Fatal{};
  }

  std::uint32_t u8(std::uint64_t at) const {
    if (at >= data.size()) throw Damaged{"read outside the CFF data"};
    return data[at];
  }
  std::uint32_t uN(std::uint64_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | u8(at + i);
    return v;
  }

  Index read_index(std::uint64_t at) const {
    Index x;
    const std::uint32_t count = uN(at, 2);
    if (count == 0) {
      x.end = static_cast<std::uint32_t>(at + 2);
      x.offsets.push_back(0);
      return x;
    }
    const int offSize = static_cast<int>(u8(at + 2));
    if (offSize < 1 || offSize > 4) throw Damaged{"INDEX with an offset size outside 1 to 4"};
    const std::uint64_t base = at + 3 + static_cast<std::uint64_t>(count + 1) * offSize - 1;
    if (base >= data.size() + 1ull) throw Damaged{"INDEX offsets outside the CFF data"};
    x.count = count;
    x.offsets.resize(count + 1ull);
    std::uint32_t prev = 1;
    for (std::uint32_t i = 0; i <= count; ++i) {
      const std::uint32_t o = uN(at + 3 + static_cast<std::uint64_t>(i) * offSize, offSize);
      if (o < prev || (i == 0 && o != 1)) throw Damaged{"INDEX offsets that do not rise from 1"};
      if (base + o > data.size()) throw Damaged{"INDEX offsets outside the CFF data"};
      x.offsets[i] = static_cast<std::uint32_t>(base + o);
      prev = o;
    }
    x.end = x.offsets[count];
    return x;
  }

  std::vector<DictEntry> read_dict(std::uint64_t at, std::uint64_t end) const {
    if (end > data.size() || at > end) throw Damaged{"DICT outside the CFF data"};
    std::vector<DictEntry> out;
    std::vector<double> args;
    while (at < end) {
      const std::uint32_t b = u8(at);
      if (b <= 21) {
        int op = static_cast<int>(b);
        ++at;
        if (b == 12) {
          if (at >= end) throw Damaged{"DICT ends inside an operator"};
          op = 1200 + static_cast<int>(u8(at++));
        }
        out.push_back({op, args});
        args.clear();
      } else if (b == 28 || b == 29) {
        const int n = b == 28 ? 2 : 4;
        if (at + 1 + n > end) throw Damaged{"DICT ends inside a number"};
        const std::uint32_t v = uN(at + 1, n);
        args.push_back(n == 2 ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v));
        at += 1 + n;
      } else if (b == 30) {
        std::string text;
        ++at;
        bool done = false;
        while (!done) {
          if (at >= end) throw Damaged{"DICT ends inside a real number"};
          const std::uint32_t byte = u8(at++);
          for (int half = 0; half < 2 && !done; ++half) {
            const std::uint32_t nib = half == 0 ? byte >> 4 : byte & 15;
            if (nib <= 9) text += static_cast<char>('0' + nib);
            else if (nib == 10) text += '.';
            else if (nib == 11) text += 'E';
            else if (nib == 12) text += "E-";
            else if (nib == 14) text += '-';
            else if (nib == 15) done = true;
          }
          if (text.size() > 64) throw Damaged{"DICT real number too long"};
        }
        args.push_back(std::strtod(text.c_str(), nullptr));
      } else if (b >= 32 && b <= 246) {
        args.push_back(static_cast<int>(b) - 139);
        ++at;
      } else if (b >= 247 && b <= 254) {
        if (at + 2 > end) throw Damaged{"DICT ends inside a number"};
        const int b1 = static_cast<int>(u8(at + 1));
        args.push_back(b <= 250 ? (static_cast<int>(b) - 247) * 256 + b1 + 108
                                : -(static_cast<int>(b) - 251) * 256 - b1 - 108);
        at += 2;
      } else {
        throw Damaged{"DICT with a reserved byte"};
      }
      if (args.size() > 48) throw Damaged{"DICT with too many operands"};
    }
    return out;
  }

  static const DictEntry* find(const std::vector<DictEntry>& d, int op) {
    for (const auto& e : d)
      if (e.op == op) return &e;
    return nullptr;
  }
  // A DICT operand; a value that is not finite (a real of a damaged font) counts as
  // missing, and the others are held to the range of the integers the font's fields take.
  static double arg(const std::vector<DictEntry>& d, int op, int i, double fallback) {
    const DictEntry* e = find(d, op);
    if (!e || static_cast<int>(e->args.size()) <= i || !std::isfinite(e->args[i])) return fallback;
    return std::clamp(e->args[i], -2147483647.0, 2147483647.0);
  }

  Private read_private(const std::vector<DictEntry>& dict) {
    Private p;
    const DictEntry* e = find(dict, 18);
    if (!e || e->args.size() < 2) return p;
    const double size = e->args[0], offset = e->args[1];
    if (size < 0 || offset < 0 || offset + size > static_cast<double>(data.size()))
      throw Damaged{"Private DICT outside the CFF data"};
    const auto pd = read_dict(static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(offset + size));
    p.defaultWidth = arg(pd, 20, 0, 0);
    p.nominalWidth = arg(pd, 21, 0, 0);
    const double subrs = arg(pd, 19, 0, -1);
    if (subrs > 0) {
      if (offset + subrs >= static_cast<double>(data.size())) throw Damaged{"Subrs outside the CFF data"};
      p.subrs = read_index(static_cast<std::uint64_t>(offset + subrs));
    }
    return p;
  }

  void load() {
    // The data through the callbacks, 512 bytes at a time.
    std::size_t count = 0;
    const char* p = cb.seek(cb.ctx, 0, &count);
    if (!p) die();
    while (count > 0) {
      data.insert(data.end(), p, p + count);
      if (data.size() > kLargestFont) throw Damaged{"more CFF data than the reader takes"};
      p = cb.refill(cb.ctx, &count);
      if (!p) die();
    }
    if (data.size() < 4) throw Damaged{"CFF header missing"};
    const std::uint32_t hdrSize = u8(2);
    if (u8(0) != 1) throw Damaged{"not a CFF font of major version 1"};
    names = read_index(hdrSize);
    topDicts = read_index(names.end);
    strings = read_index(topDicts.end);
    gsubrs = read_index(strings.end);
    if (names.count < 1 || topDicts.count < 1) throw Damaged{"CFF font without a font"};
    fontName.assign(reinterpret_cast<const char*>(data.data()) + names.offsets[0], names.size(0));
    const auto top = read_dict(topDicts.offsets[0], topDicts.offsets[1]);
    info.fontNameOffset = names.offsets[0];
    info.fontNameLength = names.size(0);
    info.cidKeyed = find(top, 1230) ? 1 : 0;
    const double m0 = arg(top, 1207, 0, 0.001);
    info.unitsPerEm = m0 != 0 ? static_cast<int>(std::lround(std::fabs(1.0 / m0))) : 1000;
    info.version = static_cast<int>(arg(top, 0, 0, -1));
    info.notice = static_cast<int>(arg(top, 1, 0, -1));
    info.copyright = static_cast<int>(arg(top, 1200, 0, -1));
    info.fullName = static_cast<int>(arg(top, 2, 0, -1));
    info.familyName = static_cast<int>(arg(top, 3, 0, -1));
    info.isFixedPitch = arg(top, 1201, 0, 0) != 0;
    info.italicAngle = static_cast<std::int32_t>(std::lround(arg(top, 1202, 0, 0) * 65536));
    info.underlinePosition = static_cast<int>(std::lround(arg(top, 1203, 0, -100)));
    info.underlineThickness = static_cast<int>(std::lround(arg(top, 1204, 0, 50)));
    if (arg(top, 1206, 0, 2) != 2) throw Damaged{"charstrings of another type than 2"};
    const double cs = arg(top, 17, 0, -1);
    if (cs <= 0 || cs >= static_cast<double>(data.size())) throw Damaged{"CharStrings outside the CFF data"};
    charstrings = read_index(static_cast<std::uint64_t>(cs));
    info.numGlyphs = static_cast<int>(charstrings.count);
    if (info.numGlyphs > 65535) throw Damaged{"more than 65535 glyphs"};
    // the charset
    charset.assign(info.numGlyphs, 0);
    const double cso = arg(top, 15, 0, 0);
    if (cso <= 2) {
      for (int g = 0; g < info.numGlyphs; ++g) charset[g] = g;
    } else {
      std::uint64_t at = static_cast<std::uint64_t>(cso);
      const std::uint32_t format = u8(at++);
      int g = 1;
      if (format == 0) {
        for (; g < info.numGlyphs; ++g, at += 2) charset[g] = static_cast<int>(uN(at, 2));
      } else if (format == 1 || format == 2) {
        while (g < info.numGlyphs) {
          const int first = static_cast<int>(uN(at, 2));
          const int left = static_cast<int>(format == 1 ? u8(at + 2) : uN(at + 2, 2));
          at += format == 1 ? 3 : 4;
          for (int i = 0; i <= left && g < info.numGlyphs; ++i) charset[g++] = first + i;
        }
      } else {
        throw Damaged{"charset of an unknown format"};
      }
    }
    if (info.cidKeyed) {
      const double fda = arg(top, 1236, 0, -1), fds = arg(top, 1237, 0, -1);
      if (fda <= 0 || fds <= 0 || fda >= static_cast<double>(data.size()) || fds >= static_cast<double>(data.size()))
        throw Damaged{"CID font without FDArray or FDSelect"};
      const Index fdarray = read_index(static_cast<std::uint64_t>(fda));
      if (fdarray.count < 1 || fdarray.count > 256) throw Damaged{"FDArray of no or more than 256 fonts"};
      for (std::uint32_t i = 0; i < fdarray.count; ++i)
        privates.push_back(read_private(read_dict(fdarray.offsets[i], fdarray.offsets[i + 1])));
      fdselect.assign(info.numGlyphs, 0);
      std::uint64_t at = static_cast<std::uint64_t>(fds);
      const std::uint32_t format = u8(at++);
      if (format == 0) {
        for (int g = 0; g < info.numGlyphs; ++g) fdselect[g] = static_cast<std::uint8_t>(u8(at + g));
      } else if (format == 3) {
        const std::uint32_t n = uN(at, 2);
        at += 2;
        for (std::uint32_t r = 0; r < n; ++r) {
          const std::uint32_t first = uN(at + 3ull * r, 2), fd = u8(at + 3ull * r + 2);
          const std::uint32_t next = uN(at + 3ull * r + 3, 2);
          for (std::uint32_t g = first; g < next && g < static_cast<std::uint32_t>(info.numGlyphs); ++g)
            fdselect[g] = static_cast<std::uint8_t>(fd);
        }
      } else {
        throw Damaged{"FDSelect of an unknown format"};
      }
      for (auto& fd : fdselect)
        if (fd >= privates.size()) throw Damaged{"FDSelect names a font the FDArray lacks"};
    } else {
      privates.push_back(read_private(top));
    }
  }
};

namespace {
int bias(std::uint32_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

// One run of a Type 2 charstring.
class Charstring {
 public:
  Charstring(CffReader& r, const Private& p, const CffPathCallbacks* path) : r_(r), p_(p), path_(path) {}

  void run(int glyph) {
    const std::uint32_t a = r_.charstrings.offsets[glyph], e = r_.charstrings.offsets[glyph + 1];
    execute(a, e, 0);
    if (!ended_) finish_path();
  }
  double width() const { return width_; }
  double left() const { return have_point_ ? xmin_ : 0; }
  bool ended() const { return ended_; }

 private:
  [[noreturn]] void bad(const char* what) { throw Damaged{what}; }

  void push(double v) {
    if (n_ >= cff::kStackLimit) bad("charstring stack overflow");
    stack_[n_++] = v;
  }
  void need(int k) {
    if (n_ < k) bad("charstring stack underflow");
  }
  static std::int32_t fx(double v) {
    const double s = v * 65536.0;
    if (!(s > -2147483647.0 && s < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(std::lround(s));
  }
  void note(double x, double y) {
    if (!have_point_ || x < xmin_) xmin_ = x;
    have_point_ = true;
    (void)y;
  }
  void take_width(bool odd_has_width) {
    if (!width_done_) {
      width_done_ = true;
      width_ = p_.defaultWidth;
      if (odd_has_width && n_ > 0) {
        width_ = p_.nominalWidth + stack_[0];
        shift(1);
      }
    }
  }
  void shift(int k) {
    for (int i = k; i < n_; ++i) stack_[i - k] = stack_[i];
    n_ -= k;
  }
  void finish_path() {
    if (open_ && path_ && path_->closepath) path_->closepath(path_->ctx);
    open_ = false;
  }
  void moveto(double dx, double dy) {
    finish_path();
    x_ += dx;
    y_ += dy;
    note(x_, y_);
    open_ = true;
    if (path_ && path_->moveto) path_->moveto(path_->ctx, fx(x_), fx(y_));
  }
  void lineto(double dx, double dy) {
    if (!open_) bad("line before the first move");
    x_ += dx;
    y_ += dy;
    note(x_, y_);
    if (path_ && path_->lineto) path_->lineto(path_->ctx, fx(x_), fx(y_));
  }
  void curveto(double a, double b, double c, double d, double e, double f) {
    if (!open_) bad("curve before the first move");
    const double x1 = x_ + a, y1 = y_ + b, x2 = x1 + c, y2 = y1 + d;
    x_ = x2 + e;
    y_ = y2 + f;
    note(x1, y1);
    note(x2, y2);
    note(x_, y_);
    if (path_ && path_->curveto) path_->curveto(path_->ctx, fx(x1), fx(y1), fx(x2), fx(y2), fx(x_), fx(y_));
  }
  void stems(bool vertical) {
    take_width(n_ % 2 == 1);
    for (int i = 0; i + 1 < n_; i += 2)
      if (path_ && path_->hintstem) path_->hintstem(path_->ctx, vertical, fx(stack_[i]), fx(stack_[i + 1]));
    stems_ += n_ / 2;
    n_ = 0;
  }
  const Index& local() const { return p_.subrs; }

  void seac(double adx, double ady, int bchar, int achar) {
    if (bchar < 0 || bchar > 255 || achar < 0 || achar > 255) bad("accented endchar with codes outside 0 to 255");
    const int bg = by_sid(cff::kStandardEncoding[bchar]), ag = by_sid(cff::kStandardEncoding[achar]);
    if (bg < 0 || ag < 0) bad("accented endchar with a glyph the font lacks");
    if (depth_guard_ > 0) bad("accented endchar inside an accented endchar");
    ++depth_guard_;
    // the base at the origin, the accent moved by (adx, ady)
    const double keep_w = width_;
    const bool keep_wd = width_done_;
    run_component(bg, 0, 0);
    run_component(ag, adx, ady);
    width_ = keep_w;
    width_done_ = keep_wd;
    --depth_guard_;
  }
  int by_sid(int sid) const {
    for (std::size_t g = 0; g < r_.charset.size(); ++g)
      if (r_.charset[g] == sid) return static_cast<int>(g);
    return -1;
  }
  void run_component(int g, double dx, double dy) {
    finish_path();
    const double ox = x_, oy = y_;
    x_ = dx;
    y_ = dy;
    n_ = 0;
    ended_ = false;
    stems_ = 0;
    const std::uint32_t a = r_.charstrings.offsets[g], e = r_.charstrings.offsets[g + 1];
    const bool wd = width_done_;
    width_done_ = true;  // a component's width is not the glyph's
    execute(a, e, 1);
    width_done_ = wd;
    finish_path();
    x_ = ox;
    y_ = oy;
    ended_ = false;
  }

  // Runs the bytes a..e; depth counts subroutine levels.
  void execute(std::uint32_t a, std::uint32_t e, int depth) {
    if (depth > cff::kSubroutineDepth) bad("subroutines nested too deeply");
    std::uint32_t at = a;
    while (at < e) {
      if (ended_) return;
      const std::uint32_t b = r_.u8(at++);
      if (b >= 32 || b == 28) {
        if (b == 28) {
          if (at + 2 > e) bad("charstring ends inside a number");
          push(static_cast<std::int16_t>(r_.uN(at, 2)));
          at += 2;
        } else if (b <= 246) {
          push(static_cast<int>(b) - 139);
        } else if (b <= 254) {
          if (at + 1 > e) bad("charstring ends inside a number");
          const int b1 = static_cast<int>(r_.u8(at++));
          push(b <= 250 ? (static_cast<int>(b) - 247) * 256 + b1 + 108 : -(static_cast<int>(b) - 251) * 256 - b1 - 108);
        } else {
          if (at + 4 > e) bad("charstring ends inside a number");
          push(static_cast<std::int32_t>(r_.uN(at, 4)) / 65536.0);
          at += 4;
        }
        continue;
      }
      switch (b) {
        case 1: case 18: stems(false); break;
        case 3: case 23: stems(true); break;
        case 19: case 20: {
          if (n_ > 0) stems(true);
          take_width(false);
          const int bytes = (stems_ + 7) / 8;
          if (at + bytes > e) bad("hint mask past the charstring");
          if (path_ && path_->hintmask) path_->hintmask(path_->ctx, b == 20, bytes, &r_.data[at]);
          at += bytes;
          break;
        }
        case 21: take_width(n_ > 2); need(2); moveto(stack_[0], stack_[1]); n_ = 0; break;
        case 22: take_width(n_ > 1); need(1); moveto(stack_[0], 0); n_ = 0; break;
        case 4: take_width(n_ > 1); need(1); moveto(0, stack_[0]); n_ = 0; break;
        case 5:
          for (int i = 0; i + 1 < n_; i += 2) lineto(stack_[i], stack_[i + 1]);
          n_ = 0;
          break;
        case 6: case 7: {
          bool horizontal = b == 6;
          for (int i = 0; i < n_; ++i, horizontal = !horizontal)
            horizontal ? lineto(stack_[i], 0) : lineto(0, stack_[i]);
          n_ = 0;
          break;
        }
        case 8:
          for (int i = 0; i + 5 < n_; i += 6)
            curveto(stack_[i], stack_[i + 1], stack_[i + 2], stack_[i + 3], stack_[i + 4], stack_[i + 5]);
          n_ = 0;
          break;
        case 24: {
          int i = 0;
          for (; i + 5 < n_ - 2; i += 6)
            curveto(stack_[i], stack_[i + 1], stack_[i + 2], stack_[i + 3], stack_[i + 4], stack_[i + 5]);
          if (i + 1 < n_) lineto(stack_[i], stack_[i + 1]);
          n_ = 0;
          break;
        }
        case 25: {
          int i = 0;
          for (; i + 1 < n_ - 6; i += 2) lineto(stack_[i], stack_[i + 1]);
          if (i + 5 < n_) curveto(stack_[i], stack_[i + 1], stack_[i + 2], stack_[i + 3], stack_[i + 4], stack_[i + 5]);
          n_ = 0;
          break;
        }
        case 26: {  // vvcurveto
          int i = 0;
          double dx1 = 0;
          if (n_ % 4 == 1) dx1 = stack_[i++];
          for (; i + 3 < n_; i += 4) {
            curveto(dx1, stack_[i], stack_[i + 1], stack_[i + 2], 0, stack_[i + 3]);
            dx1 = 0;
          }
          n_ = 0;
          break;
        }
        case 27: {  // hhcurveto
          int i = 0;
          double dy1 = 0;
          if (n_ % 4 == 1) dy1 = stack_[i++];
          for (; i + 3 < n_; i += 4) {
            curveto(stack_[i], dy1, stack_[i + 1], stack_[i + 2], stack_[i + 3], 0);
            dy1 = 0;
          }
          n_ = 0;
          break;
        }
        case 30: case 31: {  // vhcurveto, hvcurveto
          bool horizontal = b == 31;
          int i = 0;
          while (i + 3 < n_) {
            const bool last = n_ - i == 5;
            const double extra = last ? stack_[i + 4] : 0;
            if (horizontal)
              curveto(stack_[i], 0, stack_[i + 1], stack_[i + 2], extra, stack_[i + 3]);
            else
              curveto(0, stack_[i], stack_[i + 1], stack_[i + 2], stack_[i + 3], extra);
            i += last ? 5 : 4;
            horizontal = !horizontal;
          }
          n_ = 0;
          break;
        }
        case 10: case 29: {
          need(1);
          const Index& subrs = b == 10 ? local() : r_.gsubrs;
          const long k = std::lround(stack_[--n_]) + bias(subrs.count);
          if (k < 0 || k >= static_cast<long>(subrs.count)) bad("call of a subroutine the font lacks");
          execute(subrs.offsets[k], subrs.offsets[k + 1], depth + 1);
          break;
        }
        case 11:
          if (depth == 0) bad("return outside a subroutine");
          return;
        case 14: {
          take_width(n_ == 1 || n_ == 5);
          if (n_ >= 4) {
            seac(stack_[0], stack_[1], static_cast<int>(std::lround(stack_[2])), static_cast<int>(std::lround(stack_[3])));
          }
          n_ = 0;
          finish_path();
          if (path_ && path_->endchar && depth_guard_ == 0) path_->endchar(path_->ctx);
          ended_ = true;
          return;
        }
        case 12: {
          if (at >= e) bad("charstring ends inside an operator");
          escape(r_.u8(at++));
          break;
        }
        default:
          bad("reserved charstring operator");
      }
    }
    if (depth == 0 && !ended_) return;  // the glyph ran out without endchar
  }

  void escape(std::uint32_t op) {
    auto pop = [&]() { need(1); return stack_[--n_]; };
    switch (op) {
      case 35: {  // flex
        need(13);
        curveto(stack_[0], stack_[1], stack_[2], stack_[3], stack_[4], stack_[5]);
        curveto(stack_[6], stack_[7], stack_[8], stack_[9], stack_[10], stack_[11]);
        n_ = 0;
        break;
      }
      case 34: {  // hflex
        need(7);
        const double y0 = y_;
        curveto(stack_[0], 0, stack_[1], stack_[2], stack_[3], 0);
        curveto(stack_[4], 0, stack_[5], y0 - y_, stack_[6], 0);
        n_ = 0;
        break;
      }
      case 36: {  // hflex1
        need(9);
        const double y0 = y_;
        curveto(stack_[0], stack_[1], stack_[2], stack_[3], stack_[4], 0);
        // the second curve ends on the starting height
        curveto(stack_[5], 0, stack_[6], stack_[7], stack_[8], y0 - (y_ + stack_[7]));
        n_ = 0;
        break;
      }
      case 37: {  // flex1
        need(11);
        const double x0 = x_, y0 = y_;
        double dx = 0, dy = 0;
        for (int i = 0; i < 10; i += 2) {
          dx += stack_[i];
          dy += stack_[i + 1];
        }
        curveto(stack_[0], stack_[1], stack_[2], stack_[3], stack_[4], stack_[5]);
        const double d6 = stack_[10];
        const double ax = x_ + stack_[6], ay = y_ + stack_[7];
        const double bx = ax + stack_[8], by = ay + stack_[9];
        double ex, ey;
        if (std::fabs(dx) > std::fabs(dy)) {
          ex = x0 + dx + d6;
          ey = y0;
        } else {
          ex = x0;
          ey = y0 + dy + d6;
        }
        curveto(ax - x_, ay - y_, bx - ax, by - ay, ex - bx, ey - by);
        n_ = 0;
        break;
      }
      case 3: { const double b2 = pop(), a = pop(); push(a != 0 && b2 != 0); break; }
      case 4: { const double b2 = pop(), a = pop(); push(a != 0 || b2 != 0); break; }
      case 5: { const double a = pop(); push(a == 0); break; }
      case 9: { const double a = pop(); push(std::fabs(a)); break; }
      case 10: { const double b2 = pop(), a = pop(); push(a + b2); break; }
      case 11: { const double b2 = pop(), a = pop(); push(a - b2); break; }
      case 12: { const double b2 = pop(), a = pop(); push(b2 != 0 ? a / b2 : 0); break; }
      case 14: { const double a = pop(); push(-a); break; }
      case 15: { const double b2 = pop(), a = pop(); push(a == b2); break; }
      case 18: pop(); break;
      case 20: {
        const double i = pop(), v = pop();
        const long k = std::lround(i);
        if (k < 0 || k >= 32) bad("put outside the transient array");
        transient_[k] = v;
        break;
      }
      case 21: {
        const long k = std::lround(pop());
        if (k < 0 || k >= 32) bad("get outside the transient array");
        push(transient_[k]);
        break;
      }
      case 22: {
        const double v2 = pop(), v1 = pop(), s2 = pop(), s1 = pop();
        push(v1 <= v2 ? s1 : s2);
        break;
      }
      case 23: push(0.5); break;
      case 24: { const double b2 = pop(), a = pop(); push(a * b2); break; }
      case 26: { const double a = pop(); push(a >= 0 ? std::sqrt(a) : 0); break; }
      case 27: { need(1); push(stack_[n_ - 1]); break; }
      case 28: { need(2); std::swap(stack_[n_ - 1], stack_[n_ - 2]); break; }
      case 29: {
        long i = std::lround(pop());
        if (i < 0) i = 0;
        if (i >= n_) bad("index outside the stack");
        push(stack_[n_ - 1 - i]);
        break;
      }
      case 30: {
        const long j = std::lround(pop()), count = std::lround(pop());
        if (count < 0 || count > n_) bad("roll outside the stack");
        if (count > 0) {
          long s = ((j % count) + count) % count;
          std::vector<double> part(stack_ + n_ - count, stack_ + n_);
          for (long k = 0; k < count; ++k) stack_[n_ - count + (k + s) % count] = part[k];
        }
        break;
      }
      default:
        bad("reserved charstring operator");
    }
  }

  CffReader& r_;
  const Private& p_;
  const CffPathCallbacks* path_;
  double stack_[cff::kStackLimit] = {};
  int n_ = 0;
  double transient_[32] = {};
  double x_ = 0, y_ = 0, width_ = 0, xmin_ = 0;
  bool width_done_ = false, open_ = false, ended_ = false, have_point_ = false;
  int stems_ = 0, depth_guard_ = 0;
};
}  // namespace

CffReader* cff_reader_new(const CffStdCallbacks* callbacks, int /*flags*/) {
  if (!callbacks || !callbacks->seek || !callbacks->refill) return nullptr;
  auto* r = new (std::nothrow) CffReader;
  if (!r) return nullptr;
  r->cb = *callbacks;
  try {
    r->load();
    return r;
  } catch (const Fatal&) {
  } catch (const Damaged& d) {
    r->message(3, "invalid CFF data: " + d.what);
    if (r->cb.fatal) r->cb.fatal(r->cb.ctx);
  } catch (const std::exception&) {
    r->message(3, "out of memory while reading the CFF data");
    if (r->cb.fatal) r->cb.fatal(r->cb.ctx);
  }
  delete r;
  return nullptr;
}

void cff_reader_free(CffReader* reader) { delete reader; }

const CffFontInfo* cff_font_info(CffReader* r) { return r && !r->fatal ? &r->info : nullptr; }

const CffGlyphInfo* cff_glyph_info(CffReader* r, int index, const CffPathCallbacks* path) {
  if (!r || r->fatal || index < 0 || index >= r->info.numGlyphs) return nullptr;
  const Private& p = r->privates[r->info.cidKeyed ? r->fdselect[index] : 0];
  try {
    if (path && path->newpath) path->newpath(path->ctx);
    Charstring c(*r, p, path);
    c.run(index);
    r->glyph.id = r->charset[index];
    r->glyph.hAdv = c.width();
    r->glyph.left = c.left();
    return &r->glyph;
  } catch (const Damaged& d) {
    r->message(2, "glyph " + std::to_string(index) + ": " + d.what);
  } catch (const std::exception&) {
    r->message(2, "glyph " + std::to_string(index) + ": out of memory");
  }
  return nullptr;
}

const char* cff_string(CffReader* r, int sid, long* offset, long* length) {
  if (offset) *offset = -1;
  if (length) *length = 0;
  if (!r || sid < 0) return nullptr;
  if (sid < cff::kStandardStringCount) {
    if (length) *length = static_cast<long>(std::strlen(cff::kStandardStrings[sid]));
    return cff::kStandardStrings[sid];
  }
  const std::uint32_t i = static_cast<std::uint32_t>(sid - cff::kStandardStringCount);
  if (i >= r->strings.count) return nullptr;
  r->stringText.assign(reinterpret_cast<const char*>(r->data.data()) + r->strings.offsets[i], r->strings.size(i));
  if (offset) *offset = r->strings.offsets[i];
  if (length) *length = r->strings.size(i);
  return r->stringText.c_str();
}

int cff_glyph_id(CffReader* r, int index) {
  if (!r || index < 0 || index >= r->info.numGlyphs) return -1;
  return r->charset[index];
}

const char* cff_font_name(CffReader* r) { return r ? r->fontName.c_str() : nullptr; }
