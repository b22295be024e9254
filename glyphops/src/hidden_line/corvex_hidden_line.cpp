// Corvex_HiddeinLine: the hidden-line engine on the selected contours of a QK glyph.
#include "corvex_hidden_line.h"

#include <algorithm>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "corvex_selection.h"
#include "glyph_header.h"
#include "heptal.h"
#include "hidden_line.h"
#include "outline_toolbox.h"

using corvex::AreaCopy;
using corvex::Locked;

namespace {
constexpr int kAreaWords = 35000;
}

// Runs hidden_line_core_ over the chosen contours into the glyph's own arrays, then turns contours
// to the wanted sense and stores both headers. A null or empty glyph is left alone, and failure is
// silent, since nothing is returned.
void Corvex_HiddeinLine(QKCharData* glyph, int mode) {
  if (!glyph) return;
  const int n0 = glyph->PointCount();
  if (n0 <= 0) return;
  try {
    // Contour flags first: the selection is read before any array grows.
    const int contours = corvex::Contours(glyph, corvex::Contours::kGlyphCount).count();
    std::vector<int> flags(std::size_t(contours > 0 ? contours : 1), 0);
    bool any = false;
    for (int k = 0; k < contours; ++k) {
      flags[k] = Corvex_IsContourSelected(glyph, k);
      any = any || flags[k] != 0;
    }
    // With nothing selected the whole glyph is worked on, so the core is not handed an all-zero
    // flag list.
    if (!any) std::fill(flags.begin(), flags.end(), 1);

    QKExpandUpdate guard(glyph);
    guard.ExpandSize(10 * n0);
    Locked<float> lx(glyph->m_hX), ly(glyph->m_hY);
    Locked<short> lk(glyph->m_hKinds);
    // Ten points of room per original point are required in all three arrays; the same factor
    // bounds the count accepted from the core below.
    if (std::min({lx.room(), ly.room(), lk.room()}) < 10 * n0) return;
    pfx = lx.get();
    pfy = ly.get();
    pk = lk.get();
    // These copies do two jobs: they are the core's input while pk, pfx and pfy take its output,
    // and they are the way back when a later step fails.
    std::vector<short> saved_k(pk, pk + n0);
    std::vector<float> saved_x(pfx, pfx + n0), saved_y(pfy, pfy + n0);
    AreaCopy area(glyph, kAreaWords);
    if (corvex::area_points(area.get()) > n0) return;
    float header[17];
    Jorrel_CopyCharHeader(glyph, header);
    header[7] = float(n0);
    GetTempForQK temp(glyph);
    temp.ExpandTemp(11 * n0);
    corvex::curve_data_pass(glyph, n0, pk, pfx, pfy);

    int status = 0;
    hidden_line_core_(mode, saved_k.data(), saved_x.data(), saved_y.data(), pk, pfx, pfy, pc0,
                      ps0, pds, header, area.get(), kAreaWords, flags.data(), status);
    int n = int(header[7]);
    if (status != 0 || n <= 0 || n > 10 * n0) {
      // The glyph as it was: points, count and contour headers.
      std::copy(saved_k.begin(), saved_k.end(), pk);
      std::copy(saved_x.begin(), saved_x.end(), pfx);
      std::copy(saved_y.begin(), saved_y.end(), pfy);
      glyph->m_header[7] = static_cast<std::int16_t>(n0);
      return;
    }
    // Sense pass: outer contours (even level) counter-clockwise, counters clockwise.
    const int nc = (area.get()[0] * 2048 + area.get()[1] - 2) / 6;
    bool reversed = false;
    for (int j = 1; j <= nc; ++j) {
      int sense, level, first, last, st;
      qk4poi_(area.get(), j, sense, level, first, last, st);
      if (st != 0 || last > n) continue;
      int parity = level % 2 == 0 ? 1 : -1;
      // Sense 1 on an odd level and sense -1 on an even level both give -1 and are turned. A sense
      // of 0 gives 0, so such a contour stays as it is.
      if (sense * parity == -1) {
        reverse_point_range_(first, last, pk, pfx, pfy);
        reversed = true;
      }
    }
    if (reversed) {
      int st = 0;
      // area was filled for the point order before the turn, so it goes through fkhqk_ once more
      // before it is stored in the glyph.
      fkhqk_(pk, pfx, pfy, n, area.get(), kAreaWords, st);
      if (st != 0) {
        std::copy(saved_k.begin(), saved_k.end(), pk);
        std::copy(saved_x.begin(), saved_x.end(), pfx);
        std::copy(saved_y.begin(), saved_y.end(), pfy);
        glyph->m_header[7] = static_cast<std::int16_t>(n0);
        return;
      }
    }
    Jorrel_UpdateCharHeader(glyph, header);
    Jorrel_UpdateContourHeader(glyph, area.get());
  } catch (...) {
    // No exception leaves the library; the guard has restored the arrays' sizes.
  }
}
