// The QK/BE font converter: a QK or BE font copied character by character into a new QK
// or BE font at a new body size, the outlines converted between the two models at body
// 15000.
#include "qkbe_font_converter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "be_records.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "grey_bitmap.h"
#include "offset_settings.h"
#include "output_font.h"
#include "outline_toolbox.h"
#include "qk_records.h"
#include "qk_to_bezier.h"
#include "record_file.h"

namespace {
using namespace qkbe_converter;

// Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3, so a shape and its
// mirror image round alike.
double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// Saturating conversion to a 16-bit word: 40000 gives 32767, and NaN or infinity gives 0, because
// a plain cast of such values is undefined. The cast drops the fraction, so callers that want
// rounding apply round_away first.
std::int16_t word_of(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<std::int16_t>(v);
}

// The 10-character typeface name of an output path: after the last '\', '/' or ':' and
// before the last '.', at most 10 characters, padded with blanks.
std::string typeface_name(const char* path) {
  // A null path yields ten blanks. The directory goes before the extension, so a dot in a folder
  // name cannot cut the name: "out/sample.v2.be" gives "sample.v2" and one blank.
  std::string p = path ? path : "";
  const auto slash = p.find_last_of("\\/:");
  if (slash != std::string::npos) p = p.substr(slash + 1);
  const auto dot = p.rfind('.');
  if (dot != std::string::npos) p = p.substr(0, dot);
  if (p.size() > 10) p.resize(10);
  p.resize(10, ' ');
  return p;
}

// Only the first letter counts. Anything else, null included, is treated as BE.
bool is_qk(const char* kind) { return kind && (kind[0] == 'q' || kind[0] == 'Q'); }

// Working storage for one conversion, reused for every character. k, x and y hold the points read,
// ok, ox and oy the converted ones, and w six scratch arrays for the curve steps. All point arrays
// have kPoints entries, so one capacity fits them all.
struct Buffers {
  std::vector<std::int16_t> in, out, area, out_area, words;
  std::vector<short> k, ok;
  std::vector<float> x, y, ox, oy;
  std::vector<float> w[6];
  Buffers()
      : in(kBufferWords, 0), out(kBufferWords, 0), area(kAreaWords, 0), out_area(kAreaWords, 0),
        words(2 + 2 * kPoints, 0), k(kPoints, 0), ok(kPoints, 0), x(kPoints, 0), y(kPoints, 0),
        ox(kPoints, 0), oy(kPoints, 0) {
    for (auto& v : w) v.assign(kPoints, 0.0f);
  }
};

// State of one run. For each character, read_next fills h_ and the source arrays, points checks
// the count, and one of qk_to_be, be_to_qk or same_kind changes h_ in place and writes the record.
// The two cross-model methods expect points and metrics already brought to body 15000.
class Converter {
 public:
  Converter(Buffers& b, QKBEMessageProc callback) : b_(b), callback_(callback) {}

  // The format may use at most one int; a format without one simply ignores value. Text beyond 159
  // characters is cut, and without a callback nothing is formatted.
  void say(const char* format, int value = 0) {
    if (!callback_) return;
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    callback_(0, text);
  }

  int file(int command, int unit, const char* path, std::int16_t* buffer, char* mode) {
    int c = command, u = unit, length = kBufferWords, status = 0;
    rws_(c, u, path ? path : "", buffer, length, mode, status,
         path ? static_cast<int>(std::strlen(path)) : 0);
    return status;
  }

  // Reads the next character of the source; its status.
  int read_next(bool qk, int& number) {
    // The trailing 5, 1 and 2 in the calls below are the lengths of the command, mode and kind
    // strings, which is why "next " carries a blank. number goes in as the previous character and
    // comes back as the one read.
    int unit = kSourceUnit, length = kBufferWords, area_cap = kAreaWords,
        word_cap = 2 + 2 * kPoints, cap = kPoints, status = 0, spare = 0;
    // Cleared so that no header value of the previous character survives into this one.
    std::fill(h_, h_ + 17, 0.0f);
    if (qk)
      rwbqk_("next ", unit, number, &in_mode_, "qk", b_.in.data(), length, h_, b_.area.data(),
             area_cap, b_.words.data(), word_cap, b_.k.data(), b_.x.data(), b_.y.data(), cap,
             status, 5, 1, 2);
    else
      rwbbe_("next ", unit, number, &in_mode_, "be", spare, b_.in.data(), length, h_,
             b_.area.data(), area_cap, b_.words.data(), word_cap, b_.k.data(), b_.x.data(),
             b_.y.data(), cap, status, 5, 1, 2);
    return status;
  }

  // Points of the character read (header word 7), within the arrays.
  int points() const {
    // Written as !(n >= 0) so that NaN is refused along with negative counts. A count of exactly
    // kPoints still fits.
    const float n = h_[7];
    if (!(n >= 0) || n > kPoints) return -1;
    return static_cast<int>(n);
  }

  // Word 8 is recomputed from words 9 to 11 instead of being scaled, so the total width agrees
  // with its parts whatever the record held.
  void scale_metrics(double f) {
    for (int i = 9; i <= 15; ++i) h_[i] = static_cast<float>(h_[i] * f);
    h_[8] = h_[9] + h_[10] + h_[11];
  }

  // Rounds the three parts of the width and makes them add up to the rounded total.
  void round_widths() {
    // Example: parts 10.25, 20.375 and 30.375 total 61 but round to 10, 20 and 30, which is 60.
    // The missing unit goes to the part that lost most; the last two tie at 0.375 and the third
    // takes it, giving 10, 20 and 31.
    const double total = round_away(h_[8]);
    double part[3] = {h_[9], h_[10], h_[11]};
    double rounded[3], loss[3];
    for (int i = 0; i < 3; ++i) {
      rounded[i] = round_away(part[i]);
      loss[i] = part[i] - rounded[i];  // > 0: rounded down
    }
    // The bound ends the loop even if the total is NaN or lies far from the parts; normally one or
    // two passes are enough.
    for (int guard = 0; guard < 8; ++guard) {
      const double sum = rounded[0] + rounded[1] + rounded[2];
      if (sum == total) break;
      if (sum < total) {
        int i = 0;  // the largest loss: left side bearing unless another lost more
        if (loss[1] > loss[0] || loss[2] > loss[0]) i = loss[1] > loss[2] ? 1 : 2;
        rounded[i] += 1;
        // The corrected part's loss drops by one, so a further pass turns to another part.
        loss[i] -= 1;
      } else {
        // A gain is a negative loss. With 10.5, 20.5 and 30.5 the total 61.5 rounds to 62 while
        // the parts give 63; all gains are equal, the first part wins the tie and goes back to 10.
        int i = 2;  // the largest gain
        if (-loss[0] >= -loss[1] && -loss[0] >= -loss[2])
          i = 0;
        else if (loss[2] > loss[1])
          i = 1;
        rounded[i] -= 1;
        loss[i] += 1;
      }
    }
    h_[8] = static_cast<float>(total);
    h_[9] = static_cast<float>(rounded[0]);
    h_[10] = static_cast<float>(rounded[1]);
    h_[11] = static_cast<float>(rounded[2]);
  }

  // QK to BE: 0 written, else the character's status (1006 .. 1009 or 19 kept).
  int qk_to_be(int number, int n, int target_body, const char* command, int& write_status) {
    // Merging comes first because the contour headers are rebuilt from the point arrays and must
    // describe the points that go on to the conversion.
    panelry::merge_close_points_(n, b_.k.data(), b_.x.data(), b_.y.data(), 1.0f);
    int st = 0;
    rebuild_contour_headers_(b_.k.data(), n, b_.area.data(), kAreaWords, st);
    if (st == 19) return 1008;
    if (st != 0) return 1007;
    // the sense and nesting words from the points, whatever the record held
    if (n > 0) {
      fkhqk_(b_.k.data(), b_.x.data(), b_.y.data(), n, b_.area.data(), kAreaWords, st);
      if (st != 0) return 1007;
    }
    h_[7] = static_cast<float>(n);
    prepare_curve_runs_(b_.x.data(), b_.y.data(), b_.k.data(), b_.w[0].data(), b_.w[1].data(),
                        b_.w[2].data(), b_.w[3].data(), b_.w[4].data(), b_.w[5].data(), h_,
                        b_.area.data(), kPoints, 2, n, 30.0f, kAreaWords);
    // The contour words are worked out a second time so that they belong to the points as the
    // curve preparation left them.
    if (n > 0) {
      fkhqk_(b_.k.data(), b_.x.data(), b_.y.data(), n, b_.area.data(), kAreaWords, st);
      if (st != 0) return 1007;
    }
    h_[7] = static_cast<float>(n);
    round_widths();
    int out = 0;
    const float scale = 1.0f, tolerance = 15.0f;
    const int capacity = kPoints, mode = 0;
    qk_contours_to_be_(h_, b_.area.data(), scale, b_.k.data(), b_.x.data(), b_.y.data(),
                       b_.ok.data(), b_.ox.data(), b_.oy.data(), capacity, out, b_.w[0].data(),
                       b_.w[1].data(), b_.w[2].data(), b_.w[3].data(), b_.w[4].data(),
                       b_.w[5].data(), tolerance, mode, st);
    // These codes make the caller report the character and go on with the next one; nothing has
    // been written for it yet.
    if (st == 1) return 1006;
    if (st == 17) return 1007;
    if (st != 0) return 1008;
    // The outline was converted at body 15000 and is brought to the target only now: for a target
    // of 1000 the factor is 1/15 and 7500 becomes 500. Coordinates stay unrounded here.
    const double f = static_cast<double>(target_body) / kWorkingBody;
    for (int i = 0; i < out; ++i) {
      if (b_.ok[i] == 14) continue;  // ratios have no units
      b_.ox[i] = static_cast<float>(b_.ox[i] * f);
      b_.oy[i] = static_cast<float>(b_.oy[i] * f);
    }
    // The parts are rounded one by one and the total is their sum, so the two cannot disagree.
    // Three parts of 7 at factor 1/15 all become 0, and so does the total, though 21/15 would
    // round to 1.
    h_[9] = static_cast<float>(round_away(h_[9] * f));
    h_[10] = static_cast<float>(round_away(h_[10] * f));
    h_[11] = static_cast<float>(round_away(h_[11] * f));
    for (int i = 12; i <= 15; ++i) h_[i] = static_cast<float>(h_[i] * f);
    h_[8] = h_[9] + h_[10] + h_[11];
    h_[3] = static_cast<float>(number);
    h_[7] = static_cast<float>(out);
    int unit = kOutputUnit, length = kBufferWords, area_cap = kAreaWords, cap = kPoints;
    be_char_record_switch_(command, unit, number, &out_mode_, "be", target_body, b_.out.data(),
                           length, h_, b_.out_area.data(), area_cap, b_.ok.data(), b_.ox.data(),
                           b_.oy.data(), cap, write_status, 5, 1, 2);
    // Zero means only that the conversion went through; the result of the write itself is in
    // write_status, which the caller must check as well.
    return 0;
  }

  // BE to QK.
  int be_to_qk(int number, int n, int target_body, bool fast, const char* command,
               int& write_status) {
    int st = 0;
    // contour headers from the start points of the points read
    rebuild_contour_headers_(b_.k.data(), n, b_.area.data(), kAreaWords, st);
    if (st == 19) return 1008;
    if (st != 0) return 1007;
    // Point tags outside 12 to 15 and coordinates that are NaN or infinite are refused before
    // either converter sees them.
    for (int i = 0; i < n; ++i)
      if (b_.k[i] < 12 || b_.k[i] > 15 || !std::isfinite(b_.x[i]) || !std::isfinite(b_.y[i]))
        return 1008;
    int out = 0;
    const float scale = 1.0f;
    const int capacity = kPoints;
    if (n > 0) {
      if (fast) {
        betoqkfast_(b_.area.data(), scale, b_.k.data(), b_.x.data(), b_.y.data(), b_.ok.data(),
                    b_.ox.data(), b_.oy.data(), capacity, out, st);
        // Status 1 of the fast converter is reported as lack of room (1007), while the same status
        // from betoqk_ ends as a failed conversion (1006).
        if (st == 1) st = 17;
      } else {
        betoqk_(b_.area.data(), scale, b_.k.data(), b_.x.data(), b_.y.data(), b_.ok.data(),
                b_.ox.data(), b_.oy.data(), capacity, out, st);
      }
      if (st == 17) return 1007;
      if (st == 19) return 1008;
      if (st != 0) return 1006;
    }
    // The loops and calls below run over out points, so a count above the capacity must stop here.
    if (out > capacity) return 1007;
    process_curve_runs_(out, b_.ok.data(), b_.ox.data(), b_.oy.data(), b_.w[0].data(),
                        b_.w[1].data(), b_.w[2].data(), b_.w[3].data(), b_.w[4].data(),
                        b_.w[5].data());
    mark_flat_curve_points_(out, b_.ok.data(), b_.ox.data(), b_.oy.data(), b_.w[0].data(),
                            b_.w[1].data(), b_.w[2].data(), b_.w[3].data(), b_.w[4].data(),
                            b_.w[5].data());
    // The area is shared by all characters, so leftovers of the previous one are cleared. A
    // character without points gets only the pair value 2.
    std::fill(b_.out_area.begin(), b_.out_area.end(), 0);
    if (out > 0) {
      fkhqk_exact_(b_.ok.data(), b_.ox.data(), b_.oy.data(), out, b_.out_area.data(), kAreaWords,
                   st);
      if (st != 0) return 1007;
    } else {
      char_geometry::put_pair(b_.out_area.data(), 2);
    }
    const double f = static_cast<double>(target_body) / kWorkingBody;
    for (int i = 0; i < out; ++i) {
      b_.ox[i] = static_cast<float>(b_.ox[i] * f);
      b_.oy[i] = static_cast<float>(b_.oy[i] * f);
    }
    h_[3] = static_cast<float>(number);
    h_[7] = static_cast<float>(out);
    // Words 10 and 12 to 15 are not scaled here because write_qk derives them from the final
    // points.
    h_[8] = static_cast<float>(round_away(h_[8] * f));
    h_[9] = static_cast<float>(round_away(h_[9] * f));
    h_[11] = static_cast<float>(round_away(h_[11] * f));
    // Points left of the record's origin (a curve that bulges beyond its anchors) keep
    // their place in the advance: the left side bearing takes them in.
    if (out > 0) {
      float xmin = 0, xmax = 0;
      coord_extent_(b_.ok.data(), b_.ox.data(), out, xmin, xmax);
      if (xmin < 0) {
        // Example: with advance 500, bearing 10, xmin -4 and xmax 476, the left bearing becomes 6
        // and the right one 500 - 6 - 480 = 14. Together with the width of 480 set in write_qk
        // they still add up to 500.
        const double lsb = round_away(h_[9] + xmin);
        h_[11] = static_cast<float>(h_[8] - lsb - round_away(xmax - xmin));
        h_[9] = static_cast<float>(lsb);
      }
    }
    write_qk(number, command, write_status, b_.ok, b_.ox, b_.oy, b_.out_area);
    return 0;
  }

  // Between equal kinds: every value brought to the target body and rounded.
  int same_kind(bool qk, int number, int n, double s, const char* command, int& write_status) {
    // The factor s leads straight from source body to target body, without the detour over 15000:
    // from 1000 to 1500 a width of 333 becomes 499.5 and is stored as 500.
    for (int i = 8; i <= 15; ++i) h_[i] = static_cast<float>(round_away(h_[i] * s));
    for (int i = 0; i < n; ++i) {
      b_.x[i] = static_cast<float>(round_away(b_.x[i] * s));
      b_.y[i] = static_cast<float>(round_away(b_.y[i] * s));
    }
    h_[3] = static_cast<float>(number);
    if (qk) {
      write_qk(number, command, write_status, b_.k, b_.x, b_.y, b_.area);
    } else {
      int unit = kOutputUnit, length = kBufferWords, area_cap = kAreaWords,
          word_cap = 2 + 2 * kPoints, cap = kPoints, spare = 0;
      rwbbe_(command, unit, number, &out_mode_, "be", spare, b_.out.data(), length, h_,
             b_.area.data(), area_cap, b_.words.data(), word_cap, b_.k.data(), b_.x.data(),
             b_.y.data(), cap, write_status, 5, 1, 2);
    }
    return 0;
  }

  float* header() { return h_; }
  char in_mode_ = ' ', out_mode_ = ' ';

 private:
  // Takes the point count from h_[7], which must therefore match the arrays passed in. The extents
  // and the width in word 10 are measured on the points as they will be stored, after scaling, and
  // replace whatever the header held.
  void write_qk(int number, const char* command, int& write_status, std::vector<short>& k,
                std::vector<float>& x, std::vector<float>& y, std::vector<std::int16_t>& area) {
    int n = static_cast<int>(h_[7]);
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    coord_extent_(k.data(), x.data(), n, xmin, xmax);
    coord_extent_(k.data(), y.data(), n, ymin, ymax);
    h_[12] = xmin;
    h_[13] = xmax;
    h_[14] = ymin;
    h_[15] = ymax;
    h_[10] = xmax - xmin;
    int unit = kOutputUnit, length = kBufferWords, area_cap = kAreaWords,
        word_cap = 2 + 2 * kPoints, cap = kPoints;
    rwbqk_(command, unit, number, &out_mode_, "qk", b_.out.data(), length, h_, area.data(),
           area_cap, b_.words.data(), word_cap, k.data(), x.data(), y.data(), cap, write_status,
           5, 1, 2);
  }

  // Borrowed: convert_qkbe_font owns the buffers and deletes them.
  Buffers& b_;
  QKBEMessageProc callback_;
  // Header words used here: 3 character number, 7 point count, 8 total width, 9 to 11 its three
  // parts, 12 to 15 xmin, xmax, ymin and ymax.
  float h_[17] = {};
};
}  // namespace

// Overwrites words 10 to 48 and 59 to 67 of the target and leaves the rest alone, so the target
// must already hold a fresh file header. A source body of zero or less means factor 1.
void copy_font_header_scaled_(const std::int16_t* source, std::int16_t* target,
                              const int& sourceBody, const int& targetBody) {
  const double s = sourceBody > 0 ? static_cast<double>(targetBody) / sourceBody : 1.0;
  for (int w = 10; w <= 48; ++w) target[w] = source[w];
  for (int w : {59, 60, 61, 62, 63}) target[w] = word_of(round_away(source[w] * s));
  // The body word is settled first because the default for word 62 is a quarter of it, rounded up:
  // 1000 gives 250 and 1001 gives 251.
  if (target[60] <= 0) target[60] = word_of(targetBody);
  if (target[62] <= 0) target[62] = static_cast<std::int16_t>((target[60] + 3) / 4);
  for (int w : {64, 65, 66, 67}) target[w] = source[w];
  // Of the four words just copied, only 64 and 67 are scaled; 65 and 66 stay as they are in the
  // source.
  target[64] = word_of(round_away(target[64] * s));
  target[67] = word_of(round_away(target[67] * s));
}

// A negative bodySize selects the fast converter, which matters only from BE to QK, and its
// absolute value is the body; zero keeps the source body. Where several steps fail, a later
// failure overwrites status.
void convert_qkbe_font(const char* source, const char* output, const char* sourceKind,
                       const char* targetKind, int bodySize, int writeMode, int& status,
                       QKBEMessageProc callback) {
  status = 0;
  // Held by a raw pointer, so each return below has to delete it.
  Buffers* buffers = nullptr;
  try {
    buffers = new Buffers();
  } catch (const std::bad_alloc&) {
    buffers = nullptr;
  }
  if (!buffers) {
    status = 1001;
    if (callback) callback(0, "*** error: not enough memory ***");
    return;
  }
  Buffers& b = *buffers;
  Converter conv(b, callback);
  const bool from_qk = is_qk(sourceKind), to_qk = is_qk(targetKind);
  const bool fast = bodySize < 0;
  if (bodySize < 0) bodySize = -bodySize;

  if (conv.file(record_file::kOpenReadOnly, kSourceUnit, source, b.in.data(), &conv.in_mode_) !=
      0) {
    status = 1002;
    conv.say("*** error while opening input font ***");
    delete buffers;
    return;
  }
  // A header without a positive body is taken as 15000. For a body of 1000, normalise is 15.
  int source_body = b.in[60] > 0 ? b.in[60] : kWorkingBody;
  const int target_body = bodySize > 0 ? bodySize : source_body;
  const double normalise = static_cast<double>(kWorkingBody) / source_body;

  auto close_source = [&] {
    return conv.file(record_file::kClose, kSourceUnit, source, b.in.data(), &conv.in_mode_);
  };
  // An existing font that opens and a missing one are both acceptable; any other result ends the
  // run before a new file is made.
  const int open = conv.file(record_file::kOpen, kOutputUnit, output, b.out.data(), &conv.out_mode_);
  if (open != 0 && open != record_file::kFileMissing) {
    status = 1003;
    conv.say("*** error: unable to open output font ***");
    close_source();
    delete buffers;
    return;
  }
  // Blanked so that the mode left by the open is not carried into the create.
  conv.out_mode_ = ' ';
  const std::string name = typeface_name(output);
  // The new font is made beside the old one and replaces it only when complete.
  OutputFont target(output, false);
  // Record calls from here on use this path, while the typeface name was taken from the path the
  // caller gave.
  const char* made = target.path();
  if (!target.ok() ||
      conv.file(record_file::kCreate, kOutputUnit, made, b.out.data(), &conv.out_mode_) != 0) {
    status = 1004;
    conv.say("*** error : unable to create output font ***");
    if (!target.ok() && callback) callback(0, ("*** " + target.failure() + " ***").c_str());
    close_source();
    delete buffers;
    return;
  }
  // The fresh header must come before the scaled copy, which then replaces part of it with the
  // source font's values.
  new_file_header_(b.out.data(), name.c_str(), to_qk ? "qk" : "be", 10, 2);
  copy_font_header_scaled_(b.in.data(), b.out.data(), b.in[60] > 0 ? b.in[60] : kWorkingBody,
                           target_body);
  reset_offset_settings(0);

  // Both commands are five characters long, matching the length passed with them.
  const char* command = writeMode == 0 ? "new  " : "write";
  bool complete = true;
  int number = -1;
  while (true) {
    // Kept because the read may change number; an error message then names the last character
    // reached, or -1 if there was none.
    const int last = number;
    const int read = conv.read_next(from_qk, number);
    // Running out of characters is the normal end and leaves complete set.
    if (read == record_file::kNotFound) break;
    if (read != 0) {
      status = 1005;
      conv.say("*** error while reading next character after %d ***", last);
      complete = false;
      break;
    }
    float* h = conv.header();
    int n = conv.points();
    if (n < 0) {
      conv.say("*** error : invalid character %d data ***", number);
      continue;
    }
    // Only a change of model passes through body 15000; same_kind applies its own direct factor
    // and would otherwise scale twice.
    if (from_qk != to_qk) {
      for (int i = 0; i < n; ++i) {
        b.x[i] = static_cast<float>(b.x[i] * normalise);
        b.y[i] = static_cast<float>(b.y[i] * normalise);
      }
      conv.scale_metrics(normalise);
    }
    int write_status = 0;
    int code = 0;
    if (from_qk && !to_qk)
      code = conv.qk_to_be(number, n, target_body, command, write_status);
    else if (!from_qk && to_qk)
      code = conv.be_to_qk(number, n, target_body, fast, command, write_status);
    else
      code = conv.same_kind(to_qk, number, n, static_cast<double>(target_body) / source_body,
                            command, write_status);
    (void)h;
    // The three character failures below are only reported: status stays as it was and the font is
    // finished without that character.
    if (code == 1006) {
      conv.say("*** error : conversion of character %d failed ***", number);
      continue;
    }
    if (code == 1007) {
      conv.say("*** error : not enough memory for character %d ***", number);
      continue;
    }
    if (code == 1008) {
      conv.say("*** error : invalid character %d data ***", number);
      continue;
    }
    // The record already in the output stays, and the run goes on with the next character.
    if (write_status == record_file::kAlreadyPresent) {
      conv.say("*** warning : refused to override existing character %d ***", number);
      continue;
    }
    // Unlike a failed conversion, a failed write ends the run and keeps the new font from
    // replacing the old one.
    if (write_status != 0) {
      status = 1009;
      conv.say("*** error when writing character %d to output font ***", number);
      complete = false;
      break;
    }
  }

  // A failure here sets status but not complete, since all characters have been read by then; the
  // new font can still be committed.
  if (close_source() != 0) {
    status = 1010;
    conv.say("*** error closing input font ***");
  }
  // Flush, close and commit run in this order, and the commit is reached only if both earlier
  // steps succeeded and no character broke off the loop. After a failed flush the unit is still
  // closed.
  if (conv.file(record_file::kFlush, kOutputUnit, made, b.out.data(), &conv.out_mode_) != 0) {
    status = 1011;
    conv.say("*** error writing output font ***");
    conv.file(record_file::kClose, kOutputUnit, made, b.out.data(), &conv.out_mode_);
    complete = false;
  } else if (conv.file(record_file::kClose, kOutputUnit, made, b.out.data(),
                       &conv.out_mode_) != 0) {
    status = 1012;
    conv.say("*** error closing output font ***");
    complete = false;
  } else if (complete && !target.commit()) {
    status = 1011;
    conv.say("*** error writing output font ***");
    complete = false;
  }
  if (!complete) {
    target.discard();
    conv.say("*** output font not replaced: an earlier font under its name is kept ***");
  }
  delete buffers;
}
