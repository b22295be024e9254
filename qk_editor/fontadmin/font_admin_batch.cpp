// The Batch menu of the font administration window: one glyph operation (scale,
// contour, hidden line, improver, slant, rotation, the two mirrors) over the selected
// characters, or over every character of the font when no cell is selected. Each
// character is read from the font file, changed and written back at once (no undo).
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "afx_input.h"
#include "corvex_contouring.h"
#include "corvex_find.h"
#include "corvex_hidden_line.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "font_admin.h"
#include "heptal.h"
#include "lodrix.h"
#include "parameter_dialogs.h"
#include "qk_checks.h"
#include "velmora.h"

float g_fBatchScaleX = 100.0f, g_fBatchScaleY = 100.0f;
int g_nBatchScaleOrigin = 1, g_nBatchItalicAngle = 0, g_nBatchRotateAngle = 0;

namespace {
// The hidden-line operation of each choice of the dialog ("Union", "Intersection",
// "1 - 2", "2 - 1").
constexpr int kHiddenLineCode[4] = {3, 0, 1, 2};
// Work buffers of the improver's marks.
constexpr std::size_t kImproverWorkBytes = 120000;
}  // namespace

std::vector<int> FontAdminFrm::BatchCharacters() const {
  std::vector<int> out;
  if (!m_pFontDoc) return out;
  if (HasSelection()) {
    for (int cell = 0; cell < 256; ++cell) {
      if (!m_bSelected[cell]) continue;
      const int n = static_cast<std::uint16_t>(m_nCharNumber[cell]);
      if (n != 0) out.push_back(n);  // a cell without a character number stands for nothing
    }
  } else {
    out = m_pFontDoc->Numbers();  // index order
  }
  return out;
}

int FontAdminFrm::RunBatch(const std::function<void(QKCharData&)>& operation) {
  if (!m_pFontDoc || m_pFontDoc->m_bReadOnly) return 0;
  const std::vector<int> numbers = BatchCharacters();
  // Presence by the index as it was read last: a number the font lacks would read as the
  // placeholder drawing and must not be written back as a character.
  std::vector<char> present(65536, 0);
  for (int n : m_pFontDoc->Numbers()) present[static_cast<std::uint16_t>(n)] = 1;
  CWaitCursor wait;
  KorrinFileAccessParam& file = m_pFontDoc->m_file;
  int written = 0;
  for (int n : numbers) {
    if (!present[static_cast<std::uint16_t>(n)]) continue;
    QKCharData glyph;
    if (Lodrix_GetCharKXYStatus(&file, n, &glyph) != 0) continue;  // unread: left as it is
    operation(glyph);
    Lodrix_SaveCharKXY(&file, n, &glyph);
    ++written;
  }
  return written;
}

void FontAdminFrm::OnBatchScale() {
  if (!m_pFontDoc) return;
  CScaleDlg dlg(nullptr);
  dlg.m_xFactor = g_fBatchScaleX;
  dlg.m_yFactor = g_fBatchScaleY;
  dlg.m_scaleOrigin = g_nBatchScaleOrigin;
  dlg.m_bScaleSidebearings = 0;
  if (dlg.DoModal() != IDOK) return;
  g_fBatchScaleX = dlg.m_xFactor;
  g_fBatchScaleY = dlg.m_yFactor;
  g_nBatchScaleOrigin = dlg.m_scaleOrigin;
  const float X = dlg.m_xFactor, Y = dlg.m_yFactor;
  const float fx = X / 100.0f, fy = Y / 100.0f;
  const int originMode = dlg.m_scaleOrigin + 1;
  const int sides = dlg.m_bScaleSidebearings;
  const float half =
      static_cast<float>(fontadmin::BodySizeOf(m_pFontDoc->m_header.Word(QKFontHeader::kBodySize))) / 2.0f;
  RunBatch([&](QKCharData& g) {
    if (X == 100.0f && Y == 100.0f) return;  // written back unchanged
    const bool selected = Corvex_HasContourSelected(&g) != 0;
    float cx, cy;
    if (selected) {
      float xmin, xmax, ymin, ymax;
      Corvex_FindSelectionXYMinMax(&g, &xmin, &xmax, &ymin, &ymax);
      cx = (xmin + xmax) / 2.0f;
      cy = (ymin + ymax) / 2.0f;
    } else {
      cx = static_cast<float>(g.m_header[12] + g.m_header[13]) / 2.0f;
      cy = static_cast<float>(g.m_header[14] + g.m_header[15]) / 2.0f;
    }
    if (originMode == 2) cx = cy = 0.0f;
    else if (originMode == 3) cx = cy = half;
    if (selected) {
      for (int c = 0; c < g.m_nContours; ++c)
        if (Corvex_IsContourSelected(&g, c)) Corvex_ScaleContour(&g, c, fx, fy, cx, cy);
    } else {
      Corvex_ScaleChar(&g, fx, fy, cx, cy, sides);
    }
  });
}

int fontadmin::ContouringMode(int cutCorners, int removeOverlaps) {
  const int a = cutCorners ? 2 : 1;
  const int b = removeOverlaps != 0 ? removeOverlaps : 3;
  return a + 10 * b;
}

void FontAdminFrm::OnBatchContouring() {
  if (!m_pFontDoc) return;
  const float* p = m_pFontDoc->m_contourParams;
  CContouringDlg dlg(nullptr);
  float* x[6] = {&dlg.m_fContourX1, &dlg.m_fContourX2, &dlg.m_fContourX3,
                 &dlg.m_fContourX4, &dlg.m_fContourX5, &dlg.m_fContourX6};
  float* y[6] = {&dlg.m_fContourY1, &dlg.m_fContourY2, &dlg.m_fContourY3,
                 &dlg.m_fContourY4, &dlg.m_fContourY5, &dlg.m_fContourY6};
  for (int i = 0; i < 6; ++i) *x[i] = p[i], *y[i] = p[6 + i];
  dlg.m_fFx = p[12];
  dlg.m_fFy = p[13];
  dlg.m_bCutCorners = static_cast<int>(p[14]);
  dlg.m_bWithOriginal = static_cast<int>(p[15]);
  dlg.m_bRemoveOverlaps = static_cast<int>(p[16]);
  dlg.m_bKeepBaseLine = p[17] != 0.0f ? 1 : 0;
  if (dlg.DoModal() != IDOK) return;
  // The confirmed values serve this run only; the document keeps its own.
  const float body = static_cast<float>(fontadmin::BodySizeOf(m_pFontDoc->m_header.Word(QKFontHeader::kBodySize)));
  const int mode = fontadmin::ContouringMode(dlg.m_bCutCorners, dlg.m_bRemoveOverlaps);
  const int withOriginal = dlg.m_bWithOriginal;
  std::array<float, 20> params{};
  RunBatch([&](QKCharData& g) {
    params.fill(0.0f);
    for (int i = 0; i < 6; ++i) params[static_cast<std::size_t>(i)] = *x[i], params[static_cast<std::size_t>(6 + i)] = *y[i];
    params[12] = dlg.m_fFx;
    params[13] = dlg.m_fFy;
    params[16] = body;
    params[17] = dlg.m_bKeepBaseLine ? 1.0f : 0.0f;
    Corvex_Contouring(&g, params.data(), withOriginal, mode);
  });
}

void FontAdminFrm::OnBatchHiddenLine() {
  if (!m_pFontDoc) return;
  CHiddenLinesDlg dlg(nullptr);
  if (dlg.DoModal() != IDOK) return;
  const int code = kHiddenLineCode[std::clamp(dlg.m_nOperation, 0, 3)];
  RunBatch([code](QKCharData& g) { Corvex_HiddeinLine(&g, code); });
}

void FontAdminFrm::OnBatchImprover() {
  CVelmoraDoc* doc = m_pFontView ? m_pFontView->GetDocument() : m_pFontDoc;
  if (!doc || !m_pFontDoc) return;
  float* t = doc->m_improveTolerances;  // extrema, curves, double points, channel, peaks, tiny contours
  CImproveFunctionDlg dlg(nullptr);
  dlg.m_fExtrema = t[0];
  dlg.m_fCurves = t[1];
  dlg.m_fDoublePoints = t[2];
  dlg.m_fChannel = t[3];
  dlg.m_fPeaks = t[4];
  dlg.m_fTinyContours = t[5];
  // The dialog keeps its check boxes in another order than their ids.
  for (int i = 0; i < 20; ++i) dlg.m_bChecks[i] = doc->m_improveChecks[CImproveFunctionDlg::kCheckIds[i] - 1107];
  if (dlg.DoModal() != IDOK) return;  // "Display only" changes nothing here
  t[0] = dlg.m_fExtrema;
  t[1] = dlg.m_fCurves;
  t[2] = dlg.m_fDoublePoints;
  t[3] = dlg.m_fChannel;
  t[4] = dlg.m_fPeaks;
  t[5] = dlg.m_fTinyContours;
  for (int i = 0; i < 20; ++i) doc->m_improveChecks[CImproveFunctionDlg::kCheckIds[i] - 1107] = dlg.m_bChecks[i];
  float tolerances[6] = {dlg.m_fCurves, dlg.m_fExtrema, dlg.m_fDoublePoints,
                         dlg.m_fChannel, dlg.m_fPeaks,   dlg.m_fTinyContours};
  int checks[20];
  std::copy(std::begin(doc->m_improveChecks), std::end(doc->m_improveChecks), checks);
  std::vector<float> markX(kImproverWorkBytes / sizeof(float)), markY(kImproverWorkBytes / sizeof(float));
  std::vector<int> markCode(kImproverWorkBytes / sizeof(int));
  RunBatch([&](QKCharData& g) {
    int counter = 0;
    Corvex_ImproveBEPoints1(&g, tolerances, checks, markX.data(), markY.data(), markCode.data(), &counter, 1,
                            nullptr);
  });
}

void FontAdminFrm::OnBatchItalic() {
  if (!m_pFontDoc) return;
  CItalicDlg dlg(nullptr);
  dlg.m_fAngle = static_cast<float>(g_nBatchItalicAngle);
  if (dlg.DoModal() != IDOK) return;
  g_nBatchItalicAngle = static_cast<int>(dlg.m_fAngle);  // the next run offers whole degrees
  const float angle = dlg.m_fAngle;
  RunBatch([angle](QKCharData& g) { Corvex_ItalicCharacter(&g, angle); });
}

void FontAdminFrm::OnBatchRotate() {
  if (!m_pFontDoc) return;
  CRotationDlg dlg(nullptr);
  dlg.m_angle = static_cast<float>(g_nBatchRotateAngle);
  if (dlg.DoModal() != IDOK) return;
  g_nBatchRotateAngle = static_cast<int>(dlg.m_angle);
  const float angle = dlg.m_angle;
  RunBatch([angle](QKCharData& g) { Corvex_RotateChar(&g, angle); });
}

void FontAdminFrm::OnMirrorLeftRight() {
  if (!m_pFontDoc) return;
  RunBatch([](QKCharData& g) { Corvex_MirrorX(&g); });
  // Every cell is drawn again from the font file.
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::OnMirrorTopBottom() {
  if (!m_pFontDoc) return;
  RunBatch([](QKCharData& g) { Corvex_MirrorY(&g); });
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}
