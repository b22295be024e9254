// The character editor's printout: one page with the edited character at the print size,
// its value boxes, and the QK and SC backgrounds that are shown. Printing works on
// copies; the screen's transform is kept and put back afterwards.
#include <cstdio>
#include <string>

#include "char_editor.h"
#include "corvex_transform.h"
#include "dorvel.h"
#include "feylon.h"
#include "feylon_metrics.h"
#include "print_page.h"
#include "velmora.h"

using namespace velmora::print;

namespace {
int BodyOf(const QKFontHeader& h) {
  const int body = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
  return body == 0 ? 15000 : body;
}

// Selects a solid pen of width 0 for its lifetime.
class PenScope {
 public:
  PenScope(CDC* dc, COLORREF c) : m_dc(dc), m_pen(PS_SOLID, 0, c) { m_old = dc->SelectObject(&m_pen); }
  ~PenScope() { m_dc->SelectObject(m_old); }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old;
};
}  // namespace

BOOL ViewCharEditor::OnPreparePrinting(CPrintInfo* info) {
  // The page count stays unknown: the job ends after its first page.
  return DoPreparePrinting(info);
}

void ViewCharEditor::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  (void)dc;
  (void)info;
  if (m_pDisplay) m_pDisplay->SaveParams();
}

void ViewCharEditor::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  (void)dc;
  (void)info;
  if (m_pDisplay) m_pDisplay->RestoreParams();
}

void ViewCharEditor::OnPrint(CDC* dc, CPrintInfo* info) {
  CVelmoraDoc* doc = GetDocument();
  CVelmoraApp* app = VelmoraApp();
  if (!dc || !doc) return;
  VelmoraPrintOptions options;
  if (app) options = app->m_print;
  const VelmoraPrintOptions& o = options;
  const PageMeasures m = Measure(dc);
  const int body = BodyOf(doc->m_header);
  const int number = static_cast<std::uint16_t>(m_CharData.m_header[3]);
  const int lsb = m_CharData.m_header[9], rsb = m_CharData.m_header[11];
  const int width = static_cast<std::uint16_t>(m_CharData.m_header[10]);
  // 1.-7. Frames, marks, header and footer; 8-point Arial.
  const CSize win = dc->GetWindowExt(), vp = dc->GetViewportExt();
  const double r = vp.cx != 0 ? static_cast<double>(win.cx) / vp.cx : 1.0;
  const int textHeight = -MulDiv(Cut(8 * r), dc->GetDeviceCaps(LOGPIXELSY), 72);
  char code[48];
  std::snprintf(code, sizeof code, "Char Code: %d", number);
  velmora::PrintPageFrame(dc, doc->m_file.m_szFileName, code, textHeight);
  // 8. The value boxes.
  {
    FontScope font(dc, textHeight);
    char t[6][64];
    std::snprintf(t[0], sizeof t[0], "Char Size: %4.2f mm", o.CharSize);
    std::snprintf(t[1], sizeof t[1], "LSB: %d ", lsb);
    std::snprintf(t[2], sizeof t[2], "RSB: %d ", rsb);
    std::snprintf(t[3], sizeof t[3], "em Value: %d", body);
    std::snprintf(t[4], sizeof t[4], "Total Width: %d ", width + lsb + rsb);
    std::snprintf(t[5], sizeof t[5], "Char Width: %d ", width);
    const std::string lower[3] = {t[0], t[1], t[2]}, upper[3] = {t[3], t[4], t[5]};
    velmora::PrintValueBoxes(dc, lower, upper);
  }
  // 1. One logical unit a printer pixel, y up.
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(m.horzRes, m.vertRes);
  dc->SetViewportExt(m.horzRes, -m.vertRes);
  // 2. The character's origin: its em box of the print size centred in the outer frame,
  // the base line at three quarters of the box.
  const CRect f = OuterFrame(m);
  const double size = o.CharSize;
  const int x0 = Cut(30 * m.ppmX + (f.Width() - size * m.ppmX * width / body) / 2);
  const int y0 = Cut(10 * m.ppmY + (f.Height() - size * m.ppmY) / 2 + size * m.ppmY * 3 / 4);
  dc->SetViewportOrg(x0, y0);
  // 3. The copy in printer pixels.
  const double s = size * m.ppmX / body;
  const float fs = static_cast<float>(s);
  QKCharData copy;
  copy.CopyFrom(m_CharData);
  Corvex_ScaleChar(&copy, fs, fs, 0, 0, 0);
  copy.m_lLeftEdge = Cut(copy.m_header[12] - lsb * s);
  copy.m_lRightEdge = Cut(copy.m_header[13] + rsb * s);
  // 4. The scan behind it, its runs brought to the same scale.
  if (m_bgSC.m_bShown && m_bgSC.m_glyph.HoldsCharacter()) {
    const int scBody = static_cast<std::uint16_t>(m_bgSC.m_header[60]) == 0
                           ? 15000
                           : static_cast<std::uint16_t>(m_bgSC.m_header[60]);
    PenScope pen(dc, m_colBackgroundSC);
    for (const dorvel::Run& run :
         dorvel::PlacedRuns(&m_bgSC.m_glyph, m_bgSC.m_fXOffset, m_bgSC.m_fYOffset, m_bgSC.m_fXScale, m_bgSC.m_fYScale,
                            static_cast<float>(scBody), m_bgSC.m_fRotation, static_cast<float>(body),
                            static_cast<float>(-SCBackgroundShift()))) {
      dc->MoveTo(Cut(run.x1 * s), Cut(run.y1 * s));
      dc->LineTo(Cut(run.x2 * s), Cut(run.y2 * s));
    }
  }
  // 5. The QK background, scaled like the character.
  if (m_bgQK.m_bShown && m_bgQK.m_glyph.PointCount() > 0) {
    SettleOutlineBackground(m_bgQK);
    QKCharData bg;
    bg.CopyFrom(m_bgQK.m_glyph);
    Corvex_ScaleChar(&bg, fs, fs, 0, 0, 0);
    PenScope pen(dc, m_colBackgroundQK);
    const int mode = m_bColorRaster == 1 ? 2 : (m_DisplayMode == kDisplayOutline ? 1 : 0);
    Feylon_DisplayCharacter(dc, &bg, mode, m_colBackgroundQK);
  }
  // 6. The character.
  {
    PenScope pen(dc, m_colOutline);
    Feylon_DisplayCharacter(dc, &copy, o.PrintFillMode ? 0 : 1, m_colFillDisplay);
  }
  // 7., 8. Side bearings and marks.
  const float markSize = o.CharSize / 150.0f;
  if (o.PrintLSBRSB && !o.PrintEMSquare) Feylon_DisplayLSBRSB(dc, &copy, m_colSideBearing, markSize);
  if (o.PrintMarks) Feylon_ShowQKCharMarks(dc, &copy, m_colStart, m_colCorner, m_colCurve, m_colTangent, 10, markSize);
  // 9. The em squares.
  const int d = doc->m_header.Word(QKFontHeader::kDistance);
  int c = doc->m_header.Word(QKFontHeader::kCapHeight);
  if (c == 0) c = body;
  if (o.PrintEMSquare) {
    Feylon_emSquare(dc, &copy, m_colFrame15000, Cut(d * s), Cut(c * s), 1.0f, static_cast<float>(body * s));
    if (o.SecondRectangle && o.SecondRectPercent != 0)
      Feylon_emSquare(dc, &copy, m_colFrame15000, Cut(d * s), Cut(c * s), o.SecondRectPercent / 100.0f,
                      static_cast<float>(body * s));
  }
  // 10., 11. Bounding box and base line.
  if (o.PrintBoundingBox) Feylon_DisplayBoundingBox(dc, &copy, m_colFrame15000);
  if (o.PrintLSBRSB) Feylon_DisplayBaseLine(dc, m_colBaseLine, copy.m_lLeftEdge, 0, copy.m_lRightEdge, 0);
  // 12. The base view's step (the editor's drawing gives nothing on paper).
  CBigScrollView::OnPrint(dc, info);
}
