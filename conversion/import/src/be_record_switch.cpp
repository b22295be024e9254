// The BE record switch of the font converter and the hinting engine: BE character records
// with the BE point coding (shoulder pairs turned into control points) or the ratio
// coding (shoulder points and ratios stored as they are).
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "be_records.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "qkbe_font_converter.h"
#include "record_file.h"

namespace {
constexpr short kStart = 12, kCorner = 13, kControl = 14, kSmooth = 15;

std::string word_of(const char* text, int length) {
  std::string s;
  for (int i = 0; text && i < length && text[i] != '\0'; ++i)
    s += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool ratio_coding(const char* coding, int length) {
  return word_of(coding, length < 2 ? length : 2) == "CN";
}

// The contour area for the points about to be packed: its length for the contours the
// start points open, the entries cleared (the packing fills them).
bool prepare_area(const short* kinds, int p, std::int16_t* area, int capacity) {
  long contours = 0;
  for (int i = 0; i < p; ++i) contours += kinds[i] == kStart;
  if (capacity < 2 || 2 + 6 * contours > capacity) return false;
  for (long i = 2; i < 2 + 6 * contours; ++i) area[i] = 0;
  char_geometry::put_pair(area, static_cast<int>(2 + 6 * contours));
  return true;
}

int body_of(int body) { return body > 0 && body <= 32767 ? body : 15000; }
}  // namespace

void be_char_record_code_(bool write, const char* coding, int codingLength, int bodySize,
                          float* header, std::int16_t* contourArea, int contourCapacity,
                          std::int16_t* pointArea, int pointAreaCapacity, short* kinds, float* x,
                          float* y, int pointCapacity, int& status) {
  status = 0;
  const bool ratios = ratio_coding(coding, codingLength);
  const char* command = write ? "write" : "read ";
  if (!write) {
    rwbbe_pack_(command, pointArea, pointAreaCapacity, header, contourArea, contourCapacity,
                kinds, x, y, pointCapacity, status, 5);
    if (status != 0 || !ratios) return;
    const int p = static_cast<int>(header[7]);
    for (int k = 1; k <= p; ++k) {
      const int xw = pointArea[2 * k], yw = pointArea[2 * k + 1];
      short kind = kCorner;  // a shoulder point
      if (xw < 0 && yw >= 0)
        kind = kStart;
      else if (xw < 0 && yw < 0)
        kind = kControl;
      else if (yw < 0)
        kind = kSmooth;
      kinds[k - 1] = kind;
      if (kind == kControl) {
        x[k - 1] = static_cast<float>(static_cast<double>(xw) / yw);
        y[k - 1] = 0;
      }
    }
    return;
  }

  const float h7 = header[7];
  if (!(h7 >= 0) || h7 > static_cast<float>(pointCapacity)) {
    status = 17;
    return;
  }
  const int p = static_cast<int>(h7);
  std::vector<short> k(kinds, kinds + p);
  std::vector<float> bx(x, x + p), by(y, y + p);
  if (!ratios) {
    // Every shoulder pair between two on-curve points becomes the two control points.
    for (int i = 1; i + 2 < p; ++i) {
      const bool on_before = kinds[i - 1] == kStart || kinds[i - 1] == kSmooth;
      const bool on_after = kinds[i + 2] == kStart || kinds[i + 2] == kSmooth;
      if (kinds[i] != kCorner || kinds[i + 1] != kControl || !on_before || !on_after) continue;
      const double r = 4.0 / 3.0 * x[i + 1];
      const double ax = x[i - 1], ay = y[i - 1], bxx = x[i + 2], byy = y[i + 2];
      bx[i] = static_cast<float>(ax + r * (x[i] - ax));
      by[i] = static_cast<float>(ay + r * (y[i] - ay));
      bx[i + 1] = static_cast<float>(bxx + r * (x[i] - bxx));
      by[i + 1] = static_cast<float>(byy + r * (y[i] - byy));
      k[i] = kControl;
      k[i + 1] = kControl;
      i += 1;
    }
    // A QK tangent point is smooth where a curve arrives at it; after a straight section
    // it joins as a corner.
    be_corners_after_lines_(k.data(), p);
  } else {
    for (int i = 0; i < p; ++i)
      if (k[i] == kControl) k[i] = -1;  // ratios are no coordinates: left out of the extents
  }
  if (!prepare_area(k.data(), p, contourArea, contourCapacity)) {
    status = 17;
    return;
  }
  rwbbe_pack_(command, pointArea, pointAreaCapacity, header, contourArea, contourCapacity,
              k.data(), bx.data(), by.data(), p, status, 5);
  if (status != 0) return;
  // The words hold x less the smallest x of the stored points (control points may lie
  // left of the outline); the header's xmin word carries it negated, so that reading
  // gives the coordinates back as written.
  {
    int count = p;
    float xmin = 0, xmax = 0;
    coord_extent_(k.data(), bx.data(), count, xmin, xmax);
    const double scale = header[16] >= 1 ? header[16] : 1;
    header[12] = static_cast<float>(-std::round(xmin / scale));
  }
  if (!ratios) return;
  const int body = body_of(bodySize);
  for (int i = 1; i <= p; ++i) {
    std::int16_t& xw = pointArea[2 * i];
    std::int16_t& yw = pointArea[2 * i + 1];
    const int mx = std::abs(static_cast<int>(xw)), my = std::abs(static_cast<int>(yw));
    switch (kinds[i - 1]) {
      case kStart:
        xw = static_cast<std::int16_t>(-mx);
        yw = static_cast<std::int16_t>(my);
        break;
      case kControl: {
        double r = static_cast<double>(x[i - 1]) * body;
        if (!std::isfinite(r)) r = 1;
        long v = std::lround(std::fabs(r));
        if (v < 1) v = 1;
        if (v > 32767) v = 32767;
        xw = static_cast<std::int16_t>(-v);
        yw = static_cast<std::int16_t>(-body);
        break;
      }
      case kSmooth:
        xw = static_cast<std::int16_t>(mx);
        yw = static_cast<std::int16_t>(-my);
        break;
      default:  // shoulder points (and anything else) positive
        xw = static_cast<std::int16_t>(mx);
        yw = static_cast<std::int16_t>(my);
        break;
    }
  }
}

void be_char_record_switch_(const char* command, int& unit, int& charNumber, char* mode,
                            const char* coding, const int& bodySize, std::int16_t* buffer,
                            int& bufferLength, float* header, std::int16_t* contourArea,
                            int& contourCapacity, short* kinds, float* x, float* y,
                            int& pointCapacity, int& status, int commandLength,
                            int /*modeLength*/, int codingLength) {
  status = 0;
  const std::string c = word_of(command, commandLength);
  const bool reads = c == "READ" || c == "NEXT" || c == "PREV";
  const bool writes = c == "WRITE" || c == "NEW" || c == "OVER" || c == "APP";
  if (pointCapacity < 0 || contourCapacity < 2) {
    status = 17;
    return;
  }
  // A record written takes its length words and two words a point: a character's own
  // points need no more room than that (and clearing room for the capacity costs more
  // than the writing).
  std::size_t words = 2 + 2 * static_cast<std::size_t>(pointCapacity);
  if (writes) {
    const float h7 = header[7];
    if (h7 >= 0 && h7 <= static_cast<float>(pointCapacity))
      words = 2 + 2 * static_cast<std::size_t>(static_cast<int>(h7));
  }
  std::vector<std::int16_t> points(words, 0);
  int point_words = static_cast<int>(points.size());
  if (writes) {
    be_char_record_code_(true, coding, codingLength, bodySize, header, contourArea,
                         contourCapacity, points.data(), point_words, kinds, x, y, pointCapacity,
                         status);
    if (status != 0) return;
  }
  rwb_(command, unit, charNumber, mode, buffer, bufferLength, header, contourArea,
       contourCapacity, points.data(), point_words, status, commandLength);
  if (status == 0 && reads)
    be_char_record_code_(false, coding, codingLength, bodySize, header, contourArea,
                         contourCapacity, points.data(), point_words, kinds, x, y, pointCapacity,
                         status);
}
