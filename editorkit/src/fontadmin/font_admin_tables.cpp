// The QK kind's table of the font administration window, and the cell outline of a
// Bezier character (its special points, as the grey renderer takes them).
#include <algorithm>
#include <cstring>
#include <vector>

#include "be_special_points.h"
#include "font_admin_window.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qk_records.h"

namespace editorkit {
namespace {
// Adapter that gives rwbqk_ the shape the table's record slot needs: the kind is fixed to "qk",
// and the status that the routine writes to an argument becomes the return value. The closing 5, 1
// and 2 are the lengths of command, mode and "qk", passed in the Fortran manner, so command has to
// supply five characters.
int QkRecords(const char* command, int& unit, int& number, char* mode, std::int16_t* buffer, int& length, float* header,
              std::int16_t* area, int& areaRoom, std::int16_t* points, int& pointRoom, short* kinds, float* x, float* y,
              int& capacity) {
  int status = 0;
  rwbqk_(command, unit, number, mode, "qk", buffer, length, header, area, areaRoom, points, pointRoom, kinds, x, y,
         capacity, status, 5, 1, 2);
  return status;
}
void QkRemove(KorrinFileAccessParam* file, int number) { Lodrix_DeleteChar(file, number, 0); }
}  // namespace

// The table is built on the first call and shared by later callers. Its values are matched to the
// members of FontAdminTable by position, so both must change together.
const FontAdminTable& QkFontAdminTable() {
  static const FontAdminTable table{Lodrix_OpenFont,
                                    Lodrix_OpenExistingFont,
                                    Lodrix_GetRecIndex,
                                    Lodrix_GetCharKXY,
                                    Lodrix_SaveCharKXY_New,
                                    QkRemove,
                                    Lodrix_CloseFont,
                                    0,
                                    QkRecords,
                                    "clipboard ",
                                    "qk",
                                    "QK",
                                    "QKFontAdmin",
                                    "clipboard.qk",
                                    fontadmin::kQkCodePages,
                                    23,
                                    false,
                                    129};
  return table;
}

}  // namespace editorkit

namespace fontadmin {

// Copies the outline into work arrays, lets specbeqk_ convert it there and hands the result to qk
// in new global blocks. The old arrays of qk go first, so beIn and qk must be different objects;
// on false qk has no outline, and its header is written only on success.
bool BezierCellOutline(const QKCharData& beIn, QKCharData& qk) {
  constexpr int kWork = 30000;
  qk.FreeArrays();
  auto* be = const_cast<QKCharData*>(&beIn);
  const int n = be->PointCount();
  if (n <= 0 || !be->m_hKinds || !be->m_hX || !be->m_hY) return false;
  // The header's count is not relied on alone: the shortest block limits it. With 100 points
  // claimed but an X block of 320 bytes, only 80 points are copied.
  const size_t have = std::min<size_t>(static_cast<size_t>(n), std::min({GlobalSize(be->m_hKinds) / sizeof(short),
                                                                         GlobalSize(be->m_hX) / sizeof(float),
                                                                         GlobalSize(be->m_hY) / sizeof(float)}));
  // The Bezier arrays are prepared in place (sections split, extreme points inserted):
  // they hold as many points as the work arrays.
  if (static_cast<int>(have) >= kWork) return false;
  std::vector<short> kinds(kWork, 0), qkKinds(kWork, 0);
  std::vector<float> x(kWork, 0.0f), y(kWork, 0.0f), qx(kWork, 0.0f), qy(kWork, 0.0f);
  {
    HandleClass k(be->m_hKinds, 1), hx(be->m_hX, 1), hy(be->m_hY, 1);
    const auto* pk = static_cast<const short*>(k.Lock());
    const auto* px = static_cast<const float*>(hx.Lock());
    const auto* py = static_cast<const float*>(hy.Lock());
    if (!pk || !px || !py) return false;
    std::copy(pk, pk + have, kinds.begin());
    std::copy(px, px + have, x.begin());
    std::copy(py, py + have, y.begin());
  }
  const int count = static_cast<int>(have);
  int contours = 0;
  for (int i = 0; i < count; ++i)
    if (kinds[static_cast<size_t>(i)] == kStartPoint) ++contours;
  // Room grows with the contours and includes two spare ones: 3 contours give 2 + 6 * 5 = 32
  // values.
  const int areaRoom = 2 + 6 * (contours + 2);
  std::vector<std::int16_t> area(static_cast<size_t>(areaRoom), 0);
  int status = 0;
  float header[17] = {};
  Jorrel_CopyCharHeader(be, header);
  // header[2] selects the slot of the point count, so it must be 1 to 4 to keep the index within
  // slots 5 to 8. Anything else becomes 3, which puts the count in header[7].
  if (header[2] < 1 || header[2] > 4) header[2] = 3;
  header[static_cast<int>(header[2]) + 4] = static_cast<float>(count);
  const float scale = 1.0f;
  specbeqk_(header, area.data(), areaRoom, scale, kinds.data(), x.data(), y.data(), qkKinds.data(), qx.data(),
            qy.data(), kWork, status);
  // Read again because specbeqk_ receives the header for writing; the new point count is then
  // taken from the slot it selects. A status other than 0 counts as no points.
  const int k = static_cast<int>(header[2]);
  const int result = status == 0 && k >= 1 && k <= 4 ? static_cast<int>(header[k + 4]) : 0;
  if (result <= 0 || result > kWork) return false;
  const auto bytes = [result](size_t each) { return static_cast<SIZE_T>(result) * each; };
  qk.m_hKinds = GlobalAlloc(GMEM_MOVEABLE, bytes(sizeof(short)));
  qk.m_hX = GlobalAlloc(GMEM_MOVEABLE, bytes(sizeof(float)));
  qk.m_hY = GlobalAlloc(GMEM_MOVEABLE, bytes(sizeof(float)));
  if (!qk.m_hKinds || !qk.m_hX || !qk.m_hY) {
    qk.FreeArrays();
    return false;
  }
  std::memcpy(GlobalLock(qk.m_hKinds), qkKinds.data(), bytes(sizeof(short)));
  std::memcpy(GlobalLock(qk.m_hX), qx.data(), bytes(sizeof(float)));
  std::memcpy(GlobalLock(qk.m_hY), qy.data(), bytes(sizeof(float)));
  GlobalUnlock(qk.m_hKinds);
  GlobalUnlock(qk.m_hX);
  GlobalUnlock(qk.m_hY);
  std::memcpy(qk.m_header, be->m_header, sizeof qk.m_header);
  // The copied header still has the Bezier count. The new one is at most 30000 and so fits 16
  // bits.
  qk.m_header[7] = static_cast<std::int16_t>(result);
  return true;
}

}  // namespace fontadmin

std::int16_t fontadmin::ReadLayoutFile(const editorkit::FontAdminTable& kind, const char* path, CHALIST* table) {
  return chalist_read_keys(path, table, kind.layoutNames ? *kind.layoutNames : chalist_standard_keys());
}
