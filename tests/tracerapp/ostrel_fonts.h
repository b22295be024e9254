// What Ostrel's tests read back: the characters of a BE font, through Kerbol.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "heptal.h"
#include "be_checks.h"
#include "kerbol.h"
#include "lodrix.h"
#include "qk_char_data.h"

namespace ostrel_test {
// The numbers of the characters Kerbol reads from a BE font with points.
inline std::vector<int> be_characters(const std::string& path) {
  std::vector<int> read;
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 98;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) return read;
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&access, &header, &index);
  std::vector<int> numbers;
  if (index) {
    HandleClass lock(index, 1);
    const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; i < static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount)); ++i)
      numbers.push_back(words[3 * i]);
  }
  for (int n : numbers) {
    QKCharData g;
    if (Kerbol_GetCharKXYStatus(&access, n, &g) == 0 && g.PointCount() > 0) read.push_back(n);
  }
  Kerbol_CloseFont(&access);
  FreeHandle(&index);
  return read;
}

// The signed areas of the contours of a character (the polygon of its points; positive
// counter-clockwise), read by Lodrix (QK) or Kerbol (BE); empty when it cannot be read.
// header receives the font's header.
inline std::vector<double> contour_areas(const std::string& path, bool qk, int number, QKFontHeader* header) {
  std::vector<double> areas;
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 98;
  access.AllocIOBuffer();
  if (qk) Lodrix_OpenExistingFont(&access, header);
  else Kerbol_OpenExistingFont(&access, header);
  if (access.m_nStatus != 0) return areas;
  QKCharData g;
  const int st = qk ? Lodrix_GetCharKXYStatus(&access, number, &g) : Kerbol_GetCharKXYStatus(&access, number, &g);
  if (st == 0 && g.PointCount() > 0) {
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
    const auto* kinds = static_cast<const std::int16_t*>(k.Lock());
    const auto* xs = static_cast<const float*>(x.Lock());
    const auto* ys = static_cast<const float*>(y.Lock());
    std::vector<std::pair<double, double>> contour;
    auto close = [&] {
      double a = 0;
      for (size_t i = 0; i < contour.size(); ++i) {
        const auto& [x0, y0] = contour[i];
        const auto& [x1, y1] = contour[(i + 1) % contour.size()];
        a += x0 * y1 - x1 * y0;
      }
      if (contour.size() > 2) areas.push_back(a / 2);
      contour.clear();
    };
    for (int i = 0; i < g.PointCount(); ++i) {
      if (kinds[i] == kStartPoint) close();
      // BE control points (kind 14) hold ratios, not places: the anchors make the polygon.
      if (!qk && kinds[i] == kCurvePoint) continue;
      contour.emplace_back(xs[i], ys[i]);
    }
    close();
  }
  if (qk) Lodrix_CloseFont(&access);
  else Kerbol_CloseFont(&access);
  return areas;
}

// The contours of a BE character that the BE check of the sense of rotation finds drawn
// the wrong way round (-1 when the character cannot be read).
inline int be_contours_turned_wrong(const std::string& path, int number) {
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 98;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) return -1;
  QKCharData g;
  int wrong = -1;
  if (Kerbol_GetCharKXYStatus(&access, number, &g) == 0 && g.PointCount() > 0) {
    int n = g.PointCount();
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1), c(g.m_hContours, 1);
    std::vector<short> kinds(static_cast<const short*>(k.Lock()), static_cast<const short*>(k.Lock()) + n);
    std::vector<float> xs(static_cast<const float*>(x.Lock()), static_cast<const float*>(x.Lock()) + n);
    std::vector<float> ys(static_cast<const float*>(y.Lock()), static_cast<const float*>(y.Lock()) + n);
    // The contour-header area: its length, then six words a contour.
    std::vector<std::int16_t> area(static_cast<size_t>(6 * g.m_nContours) + 64, 0);
    area[0] = g.m_wAreaLenHigh;
    area[1] = g.m_wAreaLenLow;
    std::copy_n(static_cast<const std::int16_t*>(c.Lock()), 6 * g.m_nContours, area.begin() + 2);
    std::vector<short> labels(static_cast<size_t>(n), 0);
    std::vector<float> px(200), py(200);
    std::vector<int> codes(200);
    int count = 0;
    imbe1xx_(0, n, kinds.data(), xs.data(), ys.data(), area.data(), static_cast<int>(area.size()), labels.data(), 3.0f,
             3.0f, 3.0f, 3.0f, px.data(), py.data(), codes.data(), 200, count, 3, 2, 1);
    wrong = static_cast<int>(std::count(codes.begin(), codes.begin() + std::min(count, 200), 21));
  }
  Kerbol_CloseFont(&access);
  return wrong;
}

}  // namespace ostrel_test
