// BE character records from outside as the font converter and the hinting engine read
// them (BE and ratio codings), and QK point lists from outside through the whole QK-to-BE
// road (merging, curve-run preparation, the Bezier fit) and back through both codings.
#include <cstdint>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "offset_settings.h"
#include "qk_to_bezier.h"
#include "qkbe_font_converter.h"

namespace {
constexpr int kCap = 400;
// Points of a road input: the curve-run preparation tries every extreme point it inserts
// against the whole original curve, and a run of a hundred scattered points cost about
// four times one of forty (20 to 40 ms under the sanitizers); forty points make a glyph's
// contour, and the rest of kCap stays room for the inserted points.
constexpr int kRoadPoints = 40;

void decode(const std::uint8_t* data, size_t size) {
  // header floats, then contour-area and point-area words as they would come from a file
  float h[17] = {};
  if (size < 4) return;
  h[7] = static_cast<float>(data[1]);
  h[12] = static_cast<float>(static_cast<std::int8_t>(data[2]));
  h[14] = static_cast<float>(static_cast<std::int8_t>(data[3]));
  h[16] = static_cast<float>(data[0] & 7);
  const size_t words = (size - 4) / 2;
  std::vector<std::int16_t> area(64, 0), points(2 + 2 * kCap, 0);
  const size_t na = words < area.size() ? words : area.size();
  std::memcpy(area.data(), data + 4, na * 2);
  const size_t np = words - na < points.size() ? words - na : points.size();
  std::memcpy(points.data(), data + 4 + na * 2, np * 2);
  std::vector<short> k(kCap);
  std::vector<float> x(kCap), y(kCap);
  int st = 0;
  be_char_record_code_(false, (data[0] & 8) ? "cn" : "be", 2, 15000, h, area.data(),
                       static_cast<int>(area.size()), points.data(),
                       static_cast<int>(points.size()), k.data(), x.data(), y.data(), kCap, st);
}

void road(const std::uint8_t* data, size_t size) {
  int n = static_cast<int>(size / 5);
  if (n > kRoadPoints) n = kRoadPoints;
  std::vector<short> k(kCap, 0);
  std::vector<float> x(kCap, 0), y(kCap, 0);
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* p = data + 5 * i;
    k[i] = static_cast<short>(12 + p[0] % 4);
    x[i] = static_cast<float>((p[1] | p[2] << 8) % 16000);
    y[i] = static_cast<float>((p[3] | p[4] << 8) % 16000);
  }
  if (n > 0) k[0] = 12;
  float h[17] = {};
  h[7] = static_cast<float>(n);
  std::vector<std::int16_t> area(2000, 0);
  std::vector<std::vector<float>> w(6, std::vector<float>(kCap, 0.0f));
  reset_offset_settings(0);
  panelry::merge_close_points_(n, k.data(), x.data(), y.data(), 1.0f);
  int st = 0;
  rebuild_contour_headers_(k.data(), n, area.data(), 2000, st);
  if (st != 0) return;
  if (n > 0) fkhqk_(k.data(), x.data(), y.data(), n, area.data(), 2000, st);
  if (st != 0) return;
  h[7] = static_cast<float>(n);
  prepare_curve_runs_(x.data(), y.data(), k.data(), w[0].data(), w[1].data(), w[2].data(),
                      w[3].data(), w[4].data(), w[5].data(), h, area.data(), kCap, 2, n, 30.0f,
                      2000);
  if (n > 0) fkhqk_(k.data(), x.data(), y.data(), n, area.data(), 2000, st);
  if (st != 0) return;
  h[7] = static_cast<float>(n);
  std::vector<short> ok(kCap);
  std::vector<float> ox(kCap), oy(kCap);
  int out = 0;
  qk_contours_to_be_(h, area.data(), 1.0f, k.data(), x.data(), y.data(), ok.data(), ox.data(),
                     oy.data(), kCap, out, w[0].data(), w[1].data(), w[2].data(), w[3].data(),
                     w[4].data(), w[5].data(), 15.0f, 0, st);
  if (st != 0) return;
  for (const char* coding : {"be", "cn"}) {
    std::vector<std::int16_t> oa(2000, 0), words(2 + 2 * kCap, 0);
    std::vector<short> kk = ok;
    std::vector<float> xx = ox, yy = oy;
    float hh[17];
    std::memcpy(hh, h, sizeof hh);
    be_char_record_code_(true, coding, 2, 15000, hh, oa.data(), 2000, words.data(),
                         static_cast<int>(words.size()), kk.data(), xx.data(), yy.data(), kCap, st);
    if (st != 0) continue;
    be_char_record_code_(false, coding, 2, 15000, hh, oa.data(), 2000, words.data(),
                         static_cast<int>(words.size()), kk.data(), xx.data(), yy.data(), kCap, st);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 0x80)
    road(data + 1, size - 1);
  else
    decode(data, size);
  return 0;
}
