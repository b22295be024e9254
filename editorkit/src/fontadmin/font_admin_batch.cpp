// The Batch menu of the font administration window: one glyph operation (scale,
// contour, hidden line, improver, slant, rotation, the two mirrors) over the selected
// characters, or over every character of the font when no cell is selected. Each
// character is read from the font file, changed and written back at once (no undo).
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "afx_input.h"
#include "batch_dialogs.h"
#include "corvex_find.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "parameter_dialogs.h"

float g_fBatchScaleX = 100.0f, g_fBatchScaleY = 100.0f;
int g_nBatchScaleOrigin = 1, g_nBatchItalicAngle = 0, g_nBatchRotateAngle = 0;

namespace {
// The hidden-line operation of each choice of the dialog ("Union", "Intersection",
// "1 - 2", "2 - 1").
constexpr int kHiddenLineCode[4] = {3, 0, 1, 2};
}  // namespace

namespace editorkit {

std::vector<int> FontAdminFrm::BatchCharacters() const {
  std::vector<int> out;
  if (!m_pDocument) return out;
  if (HasSelection()) {
    for (int cell = 0; cell < 256; ++cell) {
      if (!m_bSelected[cell]) continue;
      const int n = static_cast<std::uint16_t>(m_nCharNumber[cell]);
      if (n != 0) out.push_back(n);  // a cell without a character number stands for nothing
    }
  } else {
    out = m_pDocument->Numbers();  // index order
  }
  return out;
}

int FontAdminFrm::RunBatch(const std::function<void(QKCharData&)>& operation) {
  if (!m_pDocument || m_bFontLost) return 0;
  if (m_pDocument->m_bReadOnly) {
    AfxMessageBox("The font " + m_pDocument->GetPathName().str() + " is open only for reading: nothing is changed.",
                  MB_OK);
    return 0;
  }
  const std::vector<int> numbers = BatchCharacters();
  // Presence by the index as it was read last: a number the font lacks would read as the
  // placeholder drawing and must not be written back as a character.
  std::vector<char> present(65536, 0);
  for (int n : m_pDocument->Numbers()) present[static_cast<std::uint16_t>(n)] = 1;
  const FontFileLibrary& library = m_pDocument->Library();
  KorrinFileAccessParam& file = m_pDocument->m_file;
  std::vector<int> written, failed;
  int failedStatus = 0;
  {
    CWaitCursor wait;
    for (int n : numbers) {
      if (!present[static_cast<std::uint16_t>(n)]) continue;
      QKCharData glyph;
      if (library.Read(&file, n, &glyph) != 0) continue;  // unread: left as it is
      operation(glyph);
      // Into the file's buffer; the buffer is written to the file once after the run.
      if (const int status = library.Write(&file, n, &glyph); status != 0) {
        if (failed.empty()) failedStatus = status;
        failed.push_back(n);
        continue;
      }
      written.push_back(n);
    }
    if (!written.empty()) {
      if (const int status = library.Flush(&file); status != 0) {
        // Nothing of the run reached the file: the buffer is read again from it.
        failed.insert(failed.begin(), written.begin(), written.end());
        written.clear();
        failedStatus = status;
        m_pDocument->DropBuffer();
      }
    }
  }
  m_pDocument->ReportUnwritten(failed, failedStatus);
  // The font's other windows (its font window) draw the characters as the file holds them now.
  if (!written.empty()) m_pDocument->UpdateAllViews(nullptr);
  return static_cast<int>(written.size());
}

void FontAdminFrm::MapBatchCommands(const BatchCommandIds& ids) {
  MapCommand(ids.scale, 0, [this] { OnBatchScale(); });
  MapCommand(ids.contouring, 0, [this] { OnBatchContouring(); });
  MapCommand(ids.hiddenLine, 0, [this] { OnBatchHiddenLine(); });
  MapCommand(ids.improver, 0, [this] { OnBatchImprover(); });
  MapCommand(ids.italic, 0, [this] { OnBatchItalic(); });
  MapCommand(ids.rotate, 0, [this] { OnBatchRotate(); });
  MapCommand(ids.mirrorLeftRight, 0, [this] { OnMirrorLeftRight(); });
  MapCommand(ids.mirrorTopBottom, 0, [this] { OnMirrorTopBottom(); });
  MapCommand(ids.metrics, 0, [this] { OnBatchMetrics(); });
}

int FontAdminFrm::BatchBodySize() const {
  return m_pDocument ? fontadmin::BodySizeOf(m_pDocument->m_header.Word(QKFontHeader::kBodySize)) : 0;
}

void FontAdminFrm::OnBatchScale() {
  if (!m_pDocument) return;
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
  const float half = static_cast<float>(BatchBodySize()) / 2.0f;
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

}  // namespace editorkit

int fontadmin::ContouringMode(int cutCorners, int removeOverlaps) {
  const int a = cutCorners ? 2 : 1;
  const int b = removeOverlaps != 0 ? removeOverlaps : 3;
  return a + 10 * b;
}

namespace editorkit {

bool FontAdminFrm::AskContouring(float*, int&, int&) { return false; }
void FontAdminFrm::ContourGlyph(QKCharData&, float*, int, int) {}
void FontAdminFrm::HiddenLineGlyph(QKCharData&, int) {}
std::function<void(QKCharData&)> FontAdminFrm::AskImprover() { return {}; }

void FontAdminFrm::OnBatchContouring() {
  if (!m_pDocument) return;
  std::array<float, 20> confirmed{};
  int withOriginal = 0, mode = 0;
  if (!AskContouring(confirmed.data(), withOriginal, mode)) return;
  // The operation may leave its notes in the block: every character starts from the
  // confirmed values.
  std::array<float, 20> params{};
  RunBatch([&](QKCharData& g) {
    params = confirmed;
    ContourGlyph(g, params.data(), withOriginal, mode);
  });
}

void FontAdminFrm::OnBatchHiddenLine() {
  if (!m_pDocument) return;
  CHiddenLinesDlg dlg(nullptr);
  if (dlg.DoModal() != IDOK) return;
  const int code = kHiddenLineCode[std::clamp(dlg.m_nOperation, 0, 3)];
  RunBatch([this, code](QKCharData& g) { HiddenLineGlyph(g, code); });
}

void FontAdminFrm::OnBatchImprover() {
  if (!m_pDocument) return;
  const std::function<void(QKCharData&)> improve = AskImprover();
  if (!improve) return;
  RunBatch(improve);
}

void FontAdminFrm::OnBatchItalic() {
  if (!m_pDocument) return;
  CItalicDlg dlg(nullptr);
  dlg.m_fAngle = static_cast<float>(g_nBatchItalicAngle);
  if (dlg.DoModal() != IDOK) return;
  g_nBatchItalicAngle = static_cast<int>(dlg.m_fAngle);  // the next run offers whole degrees
  const float angle = dlg.m_fAngle;
  RunBatch([angle](QKCharData& g) { Corvex_ItalicCharacter(&g, angle); });
}

void FontAdminFrm::OnBatchRotate() {
  if (!m_pDocument) return;
  CRotationDlg dlg(nullptr);
  dlg.m_angle = static_cast<float>(g_nBatchRotateAngle);
  if (dlg.DoModal() != IDOK) return;
  g_nBatchRotateAngle = static_cast<int>(dlg.m_angle);
  const float angle = dlg.m_angle;
  RunBatch([angle](QKCharData& g) { Corvex_RotateChar(&g, angle); });
}

void FontAdminFrm::OnMirrorLeftRight() {
  if (!m_pDocument) return;
  RunBatch([](QKCharData& g) { Corvex_MirrorX(&g); });
  // Every cell is drawn again from the font file.
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::OnMirrorTopBottom() {
  if (!m_pDocument) return;
  RunBatch([](QKCharData& g) { Corvex_MirrorY(&g); });
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

}  // namespace editorkit
