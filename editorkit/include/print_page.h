// The parts of a printed page that the font sheets and the character page share: the
// page's measures, its frames, header, footer and value boxes, and the Arial texts.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "afx_gdi.h"
#include "file_access.h"

namespace editorkit {
namespace print {
inline int Cut(double v) { return static_cast<int>(v); }
// Rounded half away from zero.
inline int Round(double v) { return static_cast<int>(std::lround(v)); }
// The body size of a font header (0 reads as 15000).
inline int BodyOf(const QKFontHeader& h) {
  const int body = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
  return body == 0 ? 15000 : body;
}

struct PageMeasures {
  int horzRes, vertRes, horzSize, vertSize;
  float ppmX, ppmY;
};
inline PageMeasures Measure(const CDC* dc) {
  PageMeasures m{};
  m.horzRes = dc->GetDeviceCaps(HORZRES);
  m.vertRes = dc->GetDeviceCaps(VERTRES);
  m.horzSize = std::max(1, dc->GetDeviceCaps(HORZSIZE));
  m.vertSize = std::max(1, dc->GetDeviceCaps(VERTSIZE));
  m.ppmX = static_cast<float>(m.horzRes) / static_cast<float>(m.horzSize);
  m.ppmY = static_cast<float>(m.vertRes) / static_cast<float>(m.vertSize);
  return m;
}
inline CRect OuterFrame(const PageMeasures& m) {
  return CRect(Cut(20 * m.ppmX), Cut(10 * m.ppmY), Cut(m.horzRes - 10 * m.ppmX), Cut(m.vertRes - 10 * m.ppmY));
}
inline CRect InnerFrame(const PageMeasures& m) {
  return CRect(Cut(20 * m.ppmX), Cut(20 * m.ppmY), Cut(m.horzRes - 10 * m.ppmX), Cut(m.vertRes - 20 * m.ppmY));
}

// A selected font that is put back when the scope ends.
class FontScope {
 public:
  FontScope(CDC* dc, int height) : m_dc(dc) {
    LOGFONT lf{};
    lf.lfHeight = height;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
    m_font.CreateFontIndirect(&lf);
    m_old = dc->SelectObject(&m_font);
  }
  ~FontScope() { m_dc->SelectObject(m_old); }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  CDC* m_dc;
  CFont m_font;
  CFont* m_old = nullptr;
};

inline CRect DeviceToLogical(const CDC* dc, CRect r) {
  dc->DPtoLP(&r);
  return r;
}
}  // namespace print

// The outer and inner frames, the fold mark, the registration marks, the header with the
// font file's path and the footer (time, footerMiddle centred, the paper size), in the
// device's current mapping; the texts in Arial of the given logical height.
void PrintPageFrame(CDC* dc, const std::string& path, const std::string& footerMiddle, int fontHeight);
// Two rows of three boxes along the bottom of the inner frame, each with its text centred
// in the selected font: lower[] on the inner frame's bottom, upper[] above them, each row
// 5 mm high.
void PrintValueBoxes(CDC* dc, const std::string lower[3], const std::string upper[3]);
}  // namespace editorkit
