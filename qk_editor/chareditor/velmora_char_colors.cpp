// Character colours: each contour's colour and raster index are the high and low byte
// of its header word 4, the colour stored one above the number the dialogs show.
// Functions>Edit Colortable, Set Color, Display color and raster and Reset Char Color.
#include "velmora_char_editor.h"
#include "velmora_color_dialogs.h"
#include "corvex_selection.h"
#include "heptal.h"
#include "velmora_app.h"

namespace {
constexpr UINT IDS_NO_CONTOUR_SELECTED = 156, IDS_RESET_COLOR_QUESTION = 165;
}  // namespace

void ViewCharEditor::OnFunctionsEditColortable() {
  CEditColorTableDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // The tables go back to their files and are read again: every editor draws with
  // them at its next paint.
  if (CVelmoraApp* app = VelmoraApp()) {
    app->SaveRasterTables();
    app->LoadRasterTables();
  }
  Invalidate(TRUE);
}

void ViewCharEditor::OnFunctionsSetColor() {
  if (!Corvex_HasContourSelected(&m_CharData)) {
    AfxMessageBox(IDS_NO_CONTOUR_SELECTED, MB_OK);
    return;
  }
  // Before the dialog: a cancelled dialog still leaves the undo state.
  SaveUndoState();
  int color = 1, raster = 0;
  const int contours = m_CharData.m_nContours;
  for (int c = 0; c < contours; ++c) {
    if (!Corvex_IsContourSelected(&m_CharData, c)) continue;
    LockedArray<std::int16_t> heads(m_CharData.m_hContours);
    if (6 * c + 4 < heads.room()) {
      const auto word = static_cast<std::uint16_t>(heads[6 * c + 4]);
      color = word >> 8;
      raster = word & 0xFF;
    }
    break;
  }
  CContourColorDlg dlg(this);
  dlg.m_colorIndex = color > 0 ? color - 1 : color;
  dlg.m_rasterIndex = raster;
  if (dlg.DoModal() != IDOK) return;
  color = dlg.m_colorIndex < 255 ? dlg.m_colorIndex + 1 : dlg.m_colorIndex;
  const auto word = static_cast<std::int16_t>(((color & 0xFF) << 8) | (dlg.m_rasterIndex & 0xFF));
  for (int c = 0; c < contours; ++c) {
    if (!Corvex_IsContourSelected(&m_CharData, c)) continue;
    LockedArray<std::int16_t> heads(m_CharData.m_hContours);
    if (6 * c + 4 < heads.room()) heads[6 * c + 4] = word;
  }
  Invalidate(TRUE);
}

void ViewCharEditor::OnFunctionsDisplayColorAndRaster() {
  // Fill display and colour display exclude each other.
  if (m_IsFillDisplaySet) {
    m_IsFillDisplaySet = 0;
    m_DisplayMode = kDisplayOutline;
  }
  m_bColorRaster = m_bColorRaster ? 0 : 1;
  Invalidate(TRUE);
}

void ViewCharEditor::OnFunctionsResetCharColor() {
  if (AfxMessageBox(IDS_RESET_COLOR_QUESTION, MB_OKCANCEL) != IDOK) return;
  // An undo copy first: the reset can be undone, and it is a change the save question
  // and File>Save know of.
  SaveUndoState();
  LockedArray<std::int16_t> heads(m_CharData.m_hContours);
  for (int c = 0; c < m_CharData.m_nContours && 6 * c + 4 < heads.room(); ++c) heads[6 * c + 4] = 0;
  Invalidate(TRUE);
}
