// The character editor's printout: the frame and value boxes of the page, then the
// character's copy scaled to the print size with what the options ask for.
#include "char_page_print.h"

#include <cstdio>

#include "corvex_transform.h"
#include "dorvel.h"
#include "editor_backgrounds.h"
#include "feylon.h"
#include "feylon_metrics.h"
#include "tamrix.h"
#include "print_page.h"
#include "qk_char_data.h"

using namespace editorkit::print;


// Prints one character at page size on a device context, with any backgrounds behind it.
// PrintCharacterPage draws the frame and value boxes in the mapping it is given, then switches to
// printer pixels and scales a private copy of the character by s, pixels per font unit. That same
// s goes to the page's background callback, so backgrounds passed on to PrintEditorBackgrounds
// line up with the character. Scan backgrounds arrive as line runs whose end points are multiplied
// by s; outline backgrounds are copied, scaled and handed to a drawing callback while the pen is
// selected.
void editorkit::PrintScanBackground(CDC* dc, SCBackgroundRecord& bg, int fontBody, int xShift, double s,
                                    COLORREF color) {
  if (!dc || !bg.m_bShown || !bg.m_glyph.HoldsCharacter()) return;
  const int scBody = BackgroundBody(static_cast<std::uint16_t>(bg.m_header[60]));
  const std::vector<dorvel::Run> runs =
      dorvel::PlacedRuns(&bg.m_glyph, bg.m_fXOffset, bg.m_fYOffset, bg.m_fXScale, bg.m_fYScale,
                         static_cast<float>(scBody), bg.m_fRotation, static_cast<float>(fontBody),
                         static_cast<float>(xShift));
  WithPen(dc, color, [&] {
    for (const dorvel::Run& run : runs) {
      dc->MoveTo(Cut(run.x1 * s), Cut(run.y1 * s));
      dc->LineTo(Cut(run.x2 * s), Cut(run.y2 * s));
    }
  });
}

void editorkit::PrintOutlineBackground(CDC* dc, const QKCharData& glyph, double s, COLORREF color,
                                       const std::function<void(CDC*, QKCharData*)>& draw) {
  if (!dc || glyph.PointCount() <= 0 || !draw) return;
  // The scaling works in place, so it is done on a copy; scaling the record's own glyph would
  // shrink or grow it again with each printout.
  QKCharData bg;
  bg.CopyFrom(glyph);
  const float fs = static_cast<float>(s);
  Corvex_ScaleChar(&bg, fs, fs, 0, 0, 0);
  WithPen(dc, color, [&] { draw(dc, &bg); });
}

void editorkit::PrintEditorBackgrounds(CDC* dc, SCBackgroundRecord& sc, OutlineBackgroundRecord& qk,
                                       OutlineBackgroundRecord& be, const QKCharData& edited, int fontBody,
                                       const BackgroundStyle& style, double s) {
  // The glyph is tested here as well because the shift is worked out from it before
  // PrintScanBackground makes its own test. The shift is passed negated.
  if (sc.m_bShown && sc.m_glyph.HoldsCharacter())
    PrintScanBackground(dc, sc, fontBody, -ScanBackgroundShiftOf(sc, edited, fontBody), s, style.scan);
  const int mode = style.mode == kDisplayOutline ? 1 : 0;
  if (qk.m_bShown && qk.m_glyph.PointCount() > 0) {
    // Settling takes the record by reference and the edited character as its measure, so it must
    // run before the glyph is copied for printing.
    SettleOutlineBackground(qk, edited);
    PrintOutlineBackground(dc, qk.m_glyph, s, style.outline,
                           [&](CDC* d, QKCharData* g) { Feylon_DisplayCharacter(d, g, mode, style.outline); });
  }
  if (be.m_bShown && be.m_glyph.PointCount() > 0) {
    SettleOutlineBackground(be, edited);
    PrintOutlineBackground(dc, be.m_glyph, s, style.outline,
                           [&](CDC* d, QKCharData* g) { Tamrix_DisplayCharacter(d, g, mode, style.outline); });
  }
}

void editorkit::PrintCharacterPage(CDC* dc, const CharacterPage& page) {
  if (!dc || !page.character || !page.header) return;
  const PrintOptions& o = page.options;
  const QKCharData& edited = *page.character;
  const PageMeasures m = Measure(dc);
  const int body = BodyOf(*page.header);
  // Header words are signed 16 bit, so the cast keeps high codes positive: a stored -32767 prints
  // as 32769. The bearings below stay signed because they may be negative.
  const int number = static_cast<std::uint16_t>(edited.m_header[3]);
  const int lsb = edited.m_header[9], rsb = edited.m_header[11];
  const int width = static_cast<std::uint16_t>(edited.m_header[10]);
  // 1.-7. Frames, marks, header and footer; 8-point Arial.
  const CSize win = dc->GetWindowExt(), vp = dc->GetViewportExt();
  const double r = vp.cx != 0 ? static_cast<double>(win.cx) / vp.cx : 1.0;
  // With r = 1 on a 600 dpi device this is 8 * 600 / 72, rounded to 67 and negated. It must be
  // worked out before the mapping changes below, as r belongs to the mapping the frame is drawn
  // in.
  const int textHeight = -MulDiv(Cut(8 * r), dc->GetDeviceCaps(LOGPIXELSY), 72);
  char code[48];
  std::snprintf(code, sizeof code, "Char Code: %d", number);
  PrintPageFrame(dc, page.path, code, textHeight);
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
    PrintValueBoxes(dc, lower, upper);
  }
  // 1. One logical unit a printer pixel, y up.
  dc->SetMapMode(MM_ISOTROPIC);
  // In MM_ISOTROPIC the window extent has to be set before the viewport extent, because Windows
  // adjusts the viewport to the window's proportions.
  dc->SetWindowExt(m.horzRes, m.vertRes);
  dc->SetViewportExt(m.horzRes, -m.vertRes);
  // 2. The character's origin: its em box (or its advance) of the print size centred in
  // the outer frame, the base line at three quarters of the box.
  const CRect f = OuterFrame(m);
  const double size = o.CharSize;
  // Without centreEm only the character width counts, not its bearings: 150 mm at 10 pixels per
  // mm, width 7500 and body 15000 give 750 pixels.
  const double across = page.centreEm ? size * m.ppmX : size * m.ppmX * width / body;
  const int x0 = page.centreEm ? Cut(30 * m.ppmX + Cut((f.Width() - across) / 2))
                               : Cut(30 * m.ppmX + (f.Width() - across) / 2);
  // Viewport origins are device pixels counted downwards. For a frame 2600 pixels high, 150 mm and
  // 10 pixels per mm: 100 + 550 + 1125 = 1775, which leaves a quarter of the box below the base
  // line.
  const int y0 = Cut(10 * m.ppmY + (f.Height() - size * m.ppmY) / 2 + size * m.ppmY * 3 / 4);
  dc->SetViewportOrg(x0, y0);
  // 3. The copy in printer pixels.
  const double s = size * m.ppmX / body;
  const float fs = static_cast<float>(s);
  QKCharData copy;
  copy.CopyFrom(edited);
  Corvex_ScaleChar(&copy, fs, fs, 0, 0, 0);
  // Taken after the scaling, so header words 12 and 13 are those of the scaled copy, while lsb and
  // rsb are still in font units and need s. The base line at the end runs between these two edges.
  copy.m_lLeftEdge = Cut(copy.m_header[12] - lsb * s);
  copy.m_lRightEdge = Cut(copy.m_header[13] + rsb * s);
  // 4., 5. The backgrounds behind it, scaled like the character.
  if (page.backgrounds) page.backgrounds(dc, s);
  // 6. The character.
  if (page.drawCharacter)
    WithPen(dc, page.colors.outline,
                 [&] { page.drawCharacter(dc, &copy, o.PrintFillMode ? 0 : 1, page.colors.fill); });
  // 7., 8. Side bearings and marks.
  const float markSize = o.CharSize / 150.0f;
  if (o.PrintLSBRSB && !o.PrintEMSquare) Feylon_DisplayLSBRSB(dc, &copy, page.colors.sideBearing, markSize);
  if (o.PrintMarks && page.drawMarks) page.drawMarks(dc, &copy, markSize);
  // 9. The em squares.
  const int d = page.header->Word(QKFontHeader::kDistance);
  int c = page.header->Word(QKFontHeader::kCapHeight);
  // A font without a cap height uses its whole body instead.
  if (c == 0) c = body;
  if (o.PrintEMSquare) {
    Feylon_emSquare(dc, &copy, page.colors.frame15000, Cut(d * s), Cut(c * s), 1.0f, static_cast<float>(body * s));
    // The percentage becomes a factor: 90 draws the second square at 0.9.
    if (o.SecondRectangle && o.SecondRectPercent != 0)
      Feylon_emSquare(dc, &copy, page.colors.frame15000, Cut(d * s), Cut(c * s), o.SecondRectPercent / 100.0f,
                      static_cast<float>(body * s));
  }
  // 10., 11. Bounding box and base line.
  if (o.PrintBoundingBox) Feylon_DisplayBoundingBox(dc, &copy, page.colors.frame15000);
  if (o.PrintLSBRSB) Feylon_DisplayBaseLine(dc, page.colors.baseLine, copy.m_lLeftEdge, 0, copy.m_lRightEdge, 0);
}
