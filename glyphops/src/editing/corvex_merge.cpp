// Character merging and text setting.
#include "corvex_merge.h"

#include <cmath>
#include <cstring>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "corvex_transform.h"
#include "file_access.h"
#include "glyph_header.h"
#include "lodrix.h"
#include "outline_toolbox.h"

using corvex::AreaCopy;
using corvex::Locked;

namespace {

// Float header indices.
enum : int { kN = 7, kTotal = 8, kLsb = 9, kWidth = 10, kRsb = 11, kXmin = 12, kXmax = 13,
             kYmin = 14, kYmax = 15 };

// Truncation toward zero into an int, saturating.
int trunc_int(double v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  if (t >= 2147483647.0) return 2147483647;
  if (t <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(t);
}

// A glyph's point arrays locked, with the point count they hold.
struct Arrays {
  Locked<short> k;
  Locked<float> x, y;
  Locked<std::int32_t> sel;
  int n;
  explicit Arrays(QKCharData* g) : k(g->m_hKinds), x(g->m_hX), y(g->m_hY), sel(g->m_hSelect) {
    n = g->PointCount();
    if (k.room() < n) n = k.room();
    if (x.room() < n) n = x.room();
    if (y.room() < n) n = y.room();
  }
  int room() const {
    int r = k.room();
    if (x.room() < r) r = x.room();
    if (y.room() < r) r = y.room();
    return r;
  }
  void publish() const {
    pk = k.get();
    pfx = x.get();
    pfy = y.get();
    pbSelect = reinterpret_cast<int*>(sel.get());
  }
};

int contours_of(const QKCharData* g) {
  const int c = (g->AreaLength() - 2) / 6;
  return c > 0 ? c : 0;
}

}  // namespace

void merge_char_points_(short* kinds, float* x, float* y, const int& capacity, float* header,
                        std::int16_t* area, const int& areaLength, const short* sourceKinds,
                        const float* sourceX, const float* sourceY, const float* sourceHeader,
                        const std::int16_t* /*sourceArea*/, const int& mode, const float& shiftX,
                        const float& shiftY, const float& yOffset, const int& keepWidth,
                        int& status) {
  status = 0;
  const float* hs = sourceHeader;
  const int nT = trunc_int(header[kN]), nS = trunc_int(hs[kN]);
  float left = header[kXmin] - header[kLsb];
  float right = header[kXmax] + header[kRsb];
  if (nS <= 0) return;
  if (capacity < nT + nS) {
    status = 1;
    return;
  }
  float minX = 0, maxX = 0;
  for (int i = 1; i <= nT; ++i) {
    if (i == 1 || x[i - 1] < minX) minX = x[i - 1];
    if (i == 1 || x[i - 1] > maxX) maxX = x[i - 1];
  }
  const float lsb = hs[kLsb], rsb = hs[kRsb], width = hs[kWidth], total = hs[kTotal];
  float dx = 0, dy = yOffset;
  const bool follow = keepWidth == 0;
  switch (mode) {
    case kMergeLsbLsb:
      dx = left + lsb;
      if (follow) right = left + total;
      break;
    case kMergeRsbRsb:
      dx = right - rsb - width;
      if (follow) left = right - total;
      break;
    case kMergeLsbRsb:
      dx = right + lsb;
      if (follow) right = right + total;
      break;
    case kMergeRsbLsb:
      dx = left - rsb - width;
      if (follow) left = left - total;
      break;
    case kMergeCenterWidth:
    case kMergeCenterTotalWidth:
      if (mode == kMergeCenterWidth)
        dx = (minX + maxX) / 2 - (hs[kXmin] + hs[kXmax]) / 2;
      else
        dx = (left + right) / 2 - (hs[kXmin] - lsb + hs[kXmax] + rsb) / 2;
      if (follow) {
        left = dx - lsb;
        right = left + total;
      }
      break;
    case kMergeNumeric:
      dx = shiftX;
      dy = shiftY;
      break;
    default:
      dx = dy = 0;
      break;
  }
  for (int i = 1; i <= nS; ++i) {
    kinds[nT + i - 1] = sourceKinds[i - 1];
    x[nT + i - 1] = sourceX[i - 1] + dx;
    y[nT + i - 1] = sourceY[i - 1] + dy;
  }
  const int n = nT + nS;
  fkhqk_(kinds, x, y, n, area, areaLength, status);
  if (status != 0) return;
  int m = n;
  float x0, x1, y0, y1;
  coord_extent_(kinds, x, m, x0, x1);
  coord_extent_(kinds, y, m, y0, y1);
  header[kN] = static_cast<float>(n);
  header[kXmin] = x0;
  header[kXmax] = x1;
  header[kYmin] = y0;
  header[kYmax] = y1;
  header[kLsb] = x0 - left;
  header[kWidth] = x1 - x0;
  header[kRsb] = right - x1;
  header[kTotal] = header[kLsb] + header[kWidth] + header[kRsb];
}

void Corvex_MergeChar(QKCharData* target, QKCharData* source, float x, float y,
                      float yOffset, int mode, int keepWidth) {
  QKExpandUpdate guard(target);
  guard.m_round = 0;
  GetTempBuffer sourceHeaderBuffer(400), targetHeaderBuffer(400);
  float* hs = static_cast<float*>(sourceHeaderBuffer.Lock());
  float* ht = static_cast<float*>(targetHeaderBuffer.Lock());
  Jorrel_CopyCharHeader(source, hs);
  Arrays src(source);
  if (hs[kN] > static_cast<float>(src.n)) hs[kN] = static_cast<float>(src.n);
  const int nS = trunc_int(hs[kN]);
  guard.ExpandSize(nS > 0 ? nS : 0);
  Jorrel_CopyCharHeader(target, ht);
  AreaCopy area(target, 6 * (contours_of(target) + contours_of(source)) + 2);
  AreaCopy sourceArea(source, 2);
  int status = 0;
  {
    Arrays dst(target);
    dst.publish();
    const int nT = dst.n;
    if (ht[kN] > static_cast<float>(nT)) ht[kN] = static_cast<float>(nT);
    const int capacity = dst.room() < dst.sel.room() ? dst.room() : dst.sel.room();
    for (int i = 0; i < capacity; ++i) dst.sel[i] = i < nT ? 0 : (i < nT + nS ? 1 : 0);
    merge_char_points_(dst.k.get(), dst.x.get(), dst.y.get(), capacity, ht, area.get(),
                       area.words(), src.k.get(), src.x.get(), src.y.get(), hs,
                       sourceArea.get(), mode, x, y, yOffset, keepWidth, status);
  }
  Jorrel_UpdateCharHeader(target, ht);
  // After a failed rebuild the header keeps the old point count and the glyph its old
  // contour headers.
  if (status == 0 && nS > 0) Jorrel_UpdateContourHeader(target, area.get());
  target->m_nContours = contours_of(target);
}

void Corvex_AddChar(QKCharData* target, QKCharData* source, int dx, int dy) {
  QKExpandUpdate guard(target);
  const int nS = Arrays(source).n;
  guard.ExpandSize(nS);
  AreaCopy area(target, 6 * (contours_of(target) + contours_of(source)) + 2);
  if (dx != 0 || dy != 0) Corvex_ShiftChar(source, static_cast<float>(dx), static_cast<float>(dy));
  Arrays src(source);
  Arrays dst(target);
  dst.publish();
  if (src.n <= 0) return;
  int n = dst.n, status = 0;
  append_contour_(n, dst.k.get(), dst.x.get(), dst.y.get(), dst.room(), src.n, src.k.get(),
                  src.x.get(), src.y.get(), area.get(), area.words(), status);
  if (status != 0) return;  // the target keeps its points and contour headers
  target->m_header[7] = static_cast<std::int16_t>(n);
  Jorrel_UpdateContourHeader(target, area.get());
}

namespace {
// CapHeight, BodySize and Distance of the open font: from the header record at the start
// of the input/output buffer of a record file, from the font header of a QI file.
void font_values(KorrinFileAccessParam* font, float& cap, float& body, float& distance) {
  std::int16_t w59 = font->m_FontHeader.Word(59), w60 = font->m_FontHeader.Word(60),
               w62 = font->m_FontHeader.Word(62);
  if (font->m_nContainerKind != KorrinFileAccessParam::kQIFile && font->m_hIOBuffer &&
      GlobalSize(font->m_hIOBuffer) >= 63 * sizeof(std::int16_t)) {
    Locked<std::int16_t> words(font->m_hIOBuffer);
    w59 = words[59], w60 = words[60], w62 = words[62];
  }
  cap = static_cast<float>(static_cast<std::uint16_t>(w59));
  if (cap == 0) cap = 10000;
  body = static_cast<float>(static_cast<std::uint16_t>(w60));
  distance = static_cast<float>(w62);
}
}  // namespace

int Corvex_SetText(QKCharData* target, QKCharData* readBuffer, KorrinFileAccessParam* font,
                   QKCharData* work, short* codes, short count, int direction, int fitting,
                   int x, int y, float height, float length, float spacing) {
  float cap = 10000, body = 0, distance = 0;
  if (font) font_values(font, cap, body, distance);
  const double unit = static_cast<double>(height) / cap * 100;
  const double space = unit != 0 && std::isfinite(unit) ? spacing / unit : 0.0;
  double pos = 0;
  int minOff = 0;
  for (int i = 0; i < count; ++i) {
    QKCharData* cur = work;
    if (i > 0) {
      if (!font || !readBuffer) break;
      std::memcpy(font->m_szCommand, "read ", 5);
      Lodrix_GetCharKXY(font, codes[i], readBuffer);
      cur = readBuffer;
      if (cur->PointCount() < 3) cur->m_header[7] = 0;
    }
    const std::int16_t* h = cur->m_header;
    const double total = static_cast<std::uint16_t>(h[8]);
    // Offset that brings the character's origin (its left edge) to x = 0: the outline of
    // a character read from a QK font starts at x = 0, its origin lies LSB to the left.
    const int origin = -cur->m_lLeftEdge;
    int sx = 0, sy = 0;
    switch (direction) {
      case kTextLeftToRight:
        sx = origin + trunc_int(pos);
        pos = trunc_int(pos + total + space);
        break;
      case kTextRightToLeft:
        if (i > 0) Corvex_ShiftChar(work, static_cast<float>(trunc_int(total + space)), 0);
        pos = pos + trunc_int(total + space);
        sx = origin;
        break;
      case kTextTopToBottom:
      case kTextBottomToTop:
        if (direction == kTextTopToBottom) {
          if (i > 0) Corvex_ShiftChar(work, 0, static_cast<float>(trunc_int(body + space)));
          sy = trunc_int(distance) + h[14];
        } else {
          sy = trunc_int(pos) + trunc_int(distance) + h[14];
        }
        pos = pos + trunc_int(body + space);
        sx = -trunc_int((static_cast<double>(h[12]) + h[13]) / 2);
        if (sx < minOff) minOff = sx;
        break;
      default:
        break;
    }
    if (i == 0) {
      if (sx != 0 || sy != 0) Corvex_ShiftChar(work, static_cast<float>(sx), static_cast<float>(sy));
    } else {
      Corvex_AddChar(work, cur, sx, sy);
    }
  }
  double f = 1;
  if (fitting == kFitLength)
    f = pos != 0 ? length / pos : 1;  // nothing set along the direction: no scaling
  else
    f = unit;
  if (f != 1 && std::isfinite(f)) {
    minOff = trunc_int(minOff * f);
    Corvex_ScaleChar(work, static_cast<float>(f), static_cast<float>(f), 0, 0, 0);
  }
  const bool vertical = direction == kTextTopToBottom || direction == kTextBottomToTop;
  Corvex_AddChar(target, work, vertical ? x - minOff : x, y);
  return 1;
}
