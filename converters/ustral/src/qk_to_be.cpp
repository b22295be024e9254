// QK font to BE font: every character read in turn, each contour approximated by Bezier
// pieces, the result stored under the character's own number.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "be_records.h"
#include "bezier_approximation.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "outline_toolbox.h"
#include "qk_records.h"
#include "record_file.h"
#include "ui_services.h"
#include "ustral.h"
#include "ustral_state.h"

namespace {

constexpr int kQKUnit = 10;
constexpr int kBEUnit = 11;
constexpr int kBufferWords = 1000000;
constexpr int kPointCapacity = 30000;
constexpr int kAreaWords = 30002;
constexpr float kMaxError = 5.0f;
// The words of a font's header record that describe the font, the same in QK and BE
// fonts: the typeface fields, and the font parameters (body size at 60, heights, widths).
constexpr int kTypefaceWords[2] = {10, 48}, kFontWords[2] = {59, 67};

int file_command(int command, int unit, const std::string& path, std::int16_t* buffer,
                 char& mode) {
  int length = kBufferWords, status = 0;
  rws_(command, unit, path.c_str(), buffer, length, &mode, status,
       static_cast<int>(path.size()));
  return status;
}

// A BE record holds its points from the smallest x of all its points, control points
// included, and places them by its left side bearing. Where a Bezier piece's control
// points reach past the QK outline's x extent, the side bearings taken over from the QK
// header would move the outline against its origin; they follow the shift of the
// extents instead, so that the left edge (xmin - left side bearing) and the right edge
// (xmax + right side bearing) stay where the QK character has them, and with them the
// total width.
void keep_origin(float* h, const short* kinds, const float* x, int count) {
  bool any = false;
  float lo = 0, hi = 0;
  for (int i = 0; i < count; ++i) {
    if (kinds[i] < 0) continue;
    if (!any || x[i] < lo) lo = x[i];
    if (!any || x[i] > hi) hi = x[i];
    any = true;
  }
  if (!any) return;
  const float qlo = h[12], qhi = h[13];
  auto whole = [](float v) { return v >= 0 ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f); };
  h[9] = whole(h[9] + lo - qlo);
  h[11] = whole(h[11] + qhi - hi);
  h[10] = whole(hi - lo);
}

// The font name of a font file: its file name without folder and extension, at most ten
// characters.
std::string font_name_of(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\:") == std::string::npos ? 0 : path.find_last_of("/\\:") + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.size() > 10) name.resize(10);
  return name;
}

}  // namespace

int QKtoBE(const char* qk_path, const char* be_path, std::int16_t* qk_io,
           std::int16_t* qk_points, float* x, float* y, short* kinds, std::int16_t* be_io,
           std::int16_t* be_points, void* w1, void* w2, void* w3, void* w4, void* w5, void* w6,
           int* source, float* bx, float* by, short* bkinds) {
  AFX_MANAGE_STATE(&ustral::module_state());
  auto show = [](UINT id) { AfxMessageBox(id, MB_OK); };
  if (!qk_path || !be_path || !qk_io || !qk_points || !x || !y || !kinds || !be_io ||
      !be_points || !w1 || !w2 || !w3 || !w4 || !w5 || !w6 || !source || !bx || !by || !bkinds) {
    show(5);
    return 1001;
  }
  const std::string qk = qk_path, be = be_path;

  // 1. The QK font; without it nothing is written and an existing BE font stays.
  char qk_mode = ' ', be_mode = ' ';
  if (file_command(record_file::kOpen, kQKUnit, qk, qk_io, qk_mode) != 0) {
    file_command(record_file::kClose, kQKUnit, qk, qk_io, qk_mode);
    show(5);
    return 1001;
  }

  // 2. The BE font, built under a temporary name; its header names the real path.
  whole_file::Replacement replacement(be);
  const std::string part = replacement.path();
  if (part.empty() ||
      file_command(record_file::kCreate, kBEUnit, part, be_io, be_mode) != 0) {
    file_command(record_file::kClose, kBEUnit, part, be_io, be_mode);
    file_command(record_file::kClose, kQKUnit, qk, qk_io, qk_mode);
    show(5);
    return 1001;
  }
  // The font is named after its file (the name field holds ten characters and the kind)
  // and keeps the QK font's parameters: its body size first, without which no BE font
  // can be exported.
  const std::string name = font_name_of(be);
  new_file_header_(be_io, name.c_str(), "BE", static_cast<int>(name.size()), 2);
  for (const auto& [from, to] : {std::pair{kTypefaceWords[0], kTypefaceWords[1]}, std::pair{kFontWords[0], kFontWords[1]}})
    for (int w = from; w <= to; ++w) be_io[w] = qk_io[w];
  // A QK font without a font name (a traced one) gives the BE font its file's name.
  char* typeface = reinterpret_cast<char*>(be_io + kTypefaceWords[0]);
  const size_t typefaceBytes = 2 * (kTypefaceWords[1] - kTypefaceWords[0] + 1);
  if (std::all_of(typeface, typeface + typefaceBytes, [](char c) { return c == ' ' || c == '\0'; })) {
    std::memset(typeface, ' ', typefaceBytes);
    std::memcpy(typeface, name.data(), name.size());
  }

  // 3., 4. Character after character.
  std::vector<std::int16_t> area(kAreaWords, 0), be_area(kAreaWords, 0);
  std::fill(kinds, kinds + kPointCapacity, static_cast<short>(0));
  float* work[6] = {static_cast<float*>(w1), static_cast<float*>(w2), static_cast<float*>(w3),
                    static_cast<float*>(w4), static_cast<float*>(w5), static_cast<float*>(w6)};
  int status = 0;
  int number = -1;
  for (;;) {
    float header[17] = {};
    int length = kBufferWords, area_capacity = kAreaWords, words = kBufferWords;
    int points = kPointCapacity, read = 0, qk_unit = kQKUnit;
    rwbqk_("next ", qk_unit, number, &qk_mode, "qk", qk_io, length, header, area.data(),
           area_capacity, qk_points, words, kinds, x, y, points, read, 5, 1, 2);
    if (read == record_file::kNotFound) break;
    if (read != 0) {
      status = 5;
      show(15);
      break;
    }
    const int n = std::clamp(static_cast<int>(header[7]), 0, kPointCapacity);
    std::fill(bkinds, bkinds + kPointCapacity, static_cast<short>(0));
    const int contours = std::max(0, (char_geometry::get_pair(area.data()) - 2) / 6);
    int count = 0;
    for (int c = 1; c <= contours; ++c) {
      int sense = 0, level = 0, first = 0, last = 0, st = 0;
      qk4poi_(area.data(), c, sense, level, first, last, st);
      if (st != 0 || first < 1 || last > n || last < first) continue;
      // A BE outline turns the other way than a QK one: its outer contours (even level)
      // take the turn that a QK font gives its holes, as the BE check wants them.
      const int parity = level % 2 == 0 ? 1 : -1;
      if (sense != 0 && sense * parity != 1) reverse_point_range_(first, last, kinds, x, y);
      const int mode = 2, first0 = first - 1, last0 = last - 1;
      const float scale = 1.0f;
      int capacity = kPointCapacity, approximation = 0;
      approximate_contour_beziers(mode, first0, last0, scale, kinds, x, y, bkinds, bx, by,
                                  capacity, count, work[0], work[1], work[2], work[3], work[4],
                                  work[5], kMaxError, approximation, source);
      count = std::clamp(count, 0, kPointCapacity);
    }
    header[7] = static_cast<float>(count);
    // The approximation marks its anchors as QK tangent points: smooth only after a curve.
    be_corners_after_lines_(bkinds, count);
    keep_origin(header, bkinds, bx, count);
    int st = 0;
    fkhqk_exact_(bkinds, bx, by, count, be_area.data(), kAreaWords, st);
    int spare = 0, be_length = kBufferWords, be_capacity = kAreaWords, be_words = kBufferWords;
    int be_points_capacity = kPointCapacity, written = 0, be_unit = kBEUnit;
    rwbbe_("write", be_unit, number, &be_mode, "BE", spare, be_io, be_length, header,
           be_area.data(), be_capacity, be_points, be_words, bkinds, bx, by,
           be_points_capacity, written, 5, 1, 2);
    if (written != 0) {
      status = 8;
      show(16);
      break;
    }
  }

  // 5. Closing; the new font replaces the old one only when all went well.
  if (file_command(record_file::kClose, kQKUnit, qk, qk_io, qk_mode) != 0 && status == 0) {
    status = 1005;
    show(8);
  }
  bool be_complete = status == 0;
  if (be_complete && file_command(record_file::kFlush, kBEUnit, part, be_io, be_mode) != 0)
    be_complete = false;
  if (file_command(record_file::kClose, kBEUnit, part, be_io, be_mode) != 0) be_complete = false;
  if (status == 0 && !be_complete) {
    status = 8;
    show(16);
  }
  if (status == 0 && !replacement.commit()) {
    status = 1005;
    show(17);
  }
  return status;  // a font not put in place goes with the replacement
}
