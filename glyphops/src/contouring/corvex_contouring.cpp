// Corvex_Contouring: offset outlines of the selected contours of a QK glyph.
#include "corvex_contouring.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "corvex_glyph.h"
#include "corvex_selection.h"
#include "glyph_header.h"
#include "heptal.h"

using corvex::AreaCopy;
using corvex::Locked;

namespace {
// Capacity in 16-bit words shared by the contour header copy and its scratch twin; the core and
// the orientation step receive it as their limit.
constexpr int kAreaWords = 35000;
}

// The caller doesn't own the returned pointer. Most cases return literals, but the detailed
// failure text lives in a per-thread string that the next such call on the same thread overwrites,
// so copy it if it must last.
const char* Corvex_ContouringStatusText(int status) {
  switch (status) {
    case kContouringDone: return "";
    case kContouringFailed:
      // The point counts come from the state that Corvex_Contouring clears at the start of a run.
      // While needed is zero, the general message below is used.
      if (const ContouringRoom& room = contouring_room_(); room.needed > 0) {
        thread_local std::string text;
        text = "Contouring failed: a contour takes " + std::to_string(room.needed) +
               " points in the contouring work area (its points, the points its curves and "
               "corners add and those of its offset), more than the " +
               std::to_string(room.held) + " it holds (10000 points a pass); the character is unchanged.";
        return text.c_str();
      }
      return "Contouring failed: a contour is too large for the contouring work area "
             "(10000 points a pass) or its header is damaged; the character is unchanged.";
    case kContouringTooComplex:
      return "Contouring failed: an offset contour splits into more pieces than the "
             "contouring can hold (1000); the character is unchanged.";
    case kContouringVanished:
      return "Every offset contour vanished: the distance is wider than the strokes; "
             "the character keeps only the contours that were not contoured.";
    case kContouringNoDistance:
      return "Nothing to contour: every distance is 0; the character is unchanged.";
    case kContouringLoadFailed:
    case kContouringCombineFailed:
      return "Contouring failed: the overlaps of the offset contours could not be "
             "removed; the character is unchanged.";
    default: return "Contouring failed; the character is unchanged.";
  }
}

// Works in place on the glyph's locked arrays and reports through params[19], which
// Corvex_ContouringStatusText turns into words. The core offsets from saved copies into the live
// arrays; the result is then either cleaned and written to the headers or rolled back from those
// copies.
void Corvex_Contouring(QKCharData* glyph, float* params, int keep, int mode) {
  if (!glyph || !params) return;
  contouring_room_clear_();
  // Failure is recorded up front, so the bare returns below and the catch need not set a status.
  params[19] = float(kContouringFailed);
  const int n0 = glyph->PointCount();
  if (n0 <= 0) {
    params[19] = float(kContouringDone);
    return;
  }
  try {
    const int contours = corvex::Contours(glyph, corvex::Contours::kGlyphCount).count();
    // At least one element is kept so that flags.data() is usable even with no contours.
    std::vector<int> flags(std::size_t(contours > 0 ? contours : 1), 0);
    bool any = false;
    for (int k = 0; k < contours; ++k) {
      flags[k] = Corvex_IsContourSelected(glyph, k);
      any = any || flags[k] != 0;
    }
    // An empty selection means the whole glyph, so the test for all flags further down also holds
    // in that case.
    if (!any) std::fill(flags.begin(), flags.end(), 1);

    // Room for the offset's corners and splits, and for the points that long curve
    // sections get before the offset.
    const int room = n0 + 15 * n0 + 64 + std::min(8192, 16 * n0 + 2048);
    QKExpandUpdate guard(glyph);
    // For 100 points, room is 100 + 1500 + 64 + 3648 = 5312; the last term stops growing at 8192,
    // reached with 384 points.
    guard.ExpandSize(room);
    Locked<float> lx(glyph->m_hX), ly(glyph->m_hY);
    Locked<short> lk(glyph->m_hKinds);
    if (std::min({lx.room(), ly.room(), lk.room()}) < room) return;
    pfx = lx.get();
    pfy = ly.get();
    pk = lk.get();
    // Taken before curve_data_pass and the core get the live arrays. These copies are both the
    // core's input and the source for the rollback, so they must stay unmodified.
    std::vector<short> saved_k(pk, pk + n0);
    std::vector<float> saved_x(pfx, pfx + n0), saved_y(pfy, pfy + n0);
    AreaCopy area(glyph, kAreaWords);
    if (corvex::area_points(area.get()) > n0) return;
    std::vector<std::int16_t> scratch(area.get(), area.get() + kAreaWords);
    float header[17];
    Jorrel_CopyCharHeader(glyph, header);
    // Slot 7 carries the point count into the core and back out as a float, hence the lround
    // afterwards.
    header[7] = float(n0);
    GetTempForQK temp(glyph);
    temp.ExpandTemp(room);
    corvex::curve_data_pass(glyph, n0, pk, pfx, pfy);

    int status = 0;
    contour_qk_core_(saved_k.data(), saved_x.data(), saved_y.data(), pk, pfx, pfy, pc, ps, pg,
                     pc0, ps0, pds, room, header, area.get(), scratch.data(), kAreaWords,
                     params, keep, mode, status, flags.data());
    int n = int(std::lround(header[7]));
    // The tens of mode select the overlap handling: 12 gives 1 and 45 gives 4, which both allow
    // the cleanup below, while 25 gives 2 and skips it.
    const int overlap_mode = mode / 10;
    int passes = 0;
    // Entries i and i + 6 form one pass, which counts if either is nonzero: values in params[0]
    // and params[6] alone make one pass, in params[0] and params[1] two.
    for (int i = 0; i < 6; ++i) passes += params[i] != 0 || params[i + 6] != 0 ? 1 : 0;
    const bool all = std::all_of(flags.begin(), flags.end(), [](int f) { return f != 0; });
    if (status == 0 && n > 0 && n <= room && (overlap_mode == 1 || overlap_mode >= 4) &&
        passes == 1 && keep == 0 && all) {
      // The glyph keeps whole units: crossings that the rounding makes in the one offset
      // outline are resolved (several outlines, or kept contours, may overlap on purpose).
      int st = 0;
      for (int i = 0; i < n; ++i) {
        pfx[i] = std::round(pfx[i]);
        pfy[i] = std::round(pfy[i]);
      }
      // The snapshot follows the rounding, so the comparison below detects only what the two
      // cleanup calls changed.
      const std::vector<short> k0(pk, pk + n);
      const std::vector<float> x0(pfx, pfx + n), y0(pfy, pfy + n);
      // Tips of no width that the rounding leaves (an outline doubling back over a few
      // units) read as crossings; they go first.
      drop_hair_reversals_(pk, pfx, pfy, n, 5.0f);
      remove_polygon_crossings_(room, n, pk, pfx, pfy, 1, st);
      // The count is compared first; orientation is redone only when points were dropped, added or
      // altered.
      const bool same = n == int(k0.size()) && std::equal(k0.begin(), k0.end(), pk) &&
                        std::equal(x0.begin(), x0.end(), pfx) &&
                        std::equal(y0.begin(), y0.end(), pfy);
      if (!same) orient_contours_by_level_(pk, pfx, pfy, n, area.get(), kAreaWords);
      header[7] = float(n);
    }
    // Vanishing is a valid result despite its nonzero status: n may be 0, or count the contours
    // that were kept.
    const bool vanished = status == kContouringVanished && n >= 0 && n <= room;
    if (!vanished && (status != 0 || n <= 0 || n > room)) {
      // A run that failed leaves the glyph as it was (the core's partial result is not
      // a consistent outline) and says why.
      std::copy(saved_k.begin(), saved_k.end(), pk);
      std::copy(saved_x.begin(), saved_x.end(), pfx);
      std::copy(saved_y.begin(), saved_y.end(), pfy);
      glyph->m_header[7] = static_cast<std::int16_t>(n0);
      // The core's own status takes precedence. With status 0 and an unusable count, having no
      // passes means that every distance was 0.
      params[19] = float(status != 0 ? status
                         : passes == 0 ? kContouringNoDistance
                                       : kContouringFailed);
      return;
    }
    // Only a vanished result gets here with n at 0, as the test above turns back any other.
    if (n == 0) {
      // Nothing left: an empty character.
      header[7] = 0;
      char_geometry::put_pair(area.get(), 2);
    }
    // Raises the outline by 100 times the largest of params[6] to params[11]: a maximum of 0.2
    // adds 20 to each y. Because top starts at 0, negative entries never lower it.
    if (params[17] == 1.0f) {
      float top = 0;
      for (int i = 6; i <= 11; ++i) top = std::max(top, params[i]);
      for (int i = 0; i < n; ++i) pfy[i] += 100.0f * top;
    }
    Jorrel_UpdateCharHeader(glyph, header);
    Jorrel_UpdateContourHeader(glyph, area.get());
    glyph->m_header[7] = static_cast<std::int16_t>(n);
    // Set last, so an exception during the header updates still leaves the failure status from the
    // start.
    params[19] = float(status);
  } catch (...) {
    // No exception leaves the library; the guard has restored the arrays' sizes.
  }
}
