// Mirvale_Contouring: offset outlines of a BE glyph (exported here, declared by the
// Bezier library as its own).
#include <algorithm>
#include <cmath>
#include <vector>

#include "be_contouring.h"
#include "corvex_contouring.h"
#include "corvex_glyph.h"
#include "glyph_header.h"
#include "heptal.h"

using corvex::AreaCopy;
using corvex::Locked;

namespace {
constexpr int kAreaWords = 35000;
}

void Mirvale_Contouring(QKCharData* glyph, float* params, int keep, int mode) {
  if (!glyph || !params) return;
  try {
    const int n0 = glyph->PointCount();
    const int room = n0 + 10000;
    QKExpandUpdate guard(glyph);
    guard.ExpandSize(10000);
    Locked<float> lx(glyph->m_hX), ly(glyph->m_hY);
    Locked<short> lk(glyph->m_hKinds);
    if (std::min({lx.room(), ly.room(), lk.room()}) < room) {
      params[19] = 1.0f;
      return;
    }
    pfx = lx.get();
    pfy = ly.get();
    pk = lk.get();
    AreaCopy area(glyph, kAreaWords);
    if (corvex::area_points(area.get()) > n0) {
      params[19] = 1.0f;
      return;
    }
    float header[17];
    Jorrel_CopyCharHeader(glyph, header);
    header[7] = float(n0);
    const float body = params[16], fx = params[12], fy = params[13];
    for (int i = 12; i <= 16; ++i) params[i] = 0;
    int status = 0, kp = keep;
    const int o1 = 1, o2 = 1, o3 = 0;
    contour_be_core_(header, area.get(), kAreaWords, pk, pfx, pfy, body, fx, fy, params, mode,
                     kp, o1, o2, o3, status);
    params[19] = float(status);
    const int n = int(std::lround(header[7]));
    // A failed run has left the glyph as it was; it is not raised either. A run whose
    // offsets all vanished leaves an empty glyph (or, with the input kept, the glyph).
    if (status != 0 && !(status == kContouringVanished && kp == 0 && n == 0)) return;
    if (params[17] == 1.0f) {
      float top = -2000000.0f;
      for (int i = 6; i <= 11; ++i) top = std::max(top, params[i]);
      for (int i = 0; i < n; ++i) pfy[i] += top;
      header[14] += top;
      header[15] += top;
    }
    Jorrel_UpdateCharHeader(glyph, header);
    Jorrel_UpdateContourHeader(glyph, area.get());
  } catch (...) {
    params[19] = 1.0f;
  }
}
