// Functions>Numeric of the character editor: Italic, Shift, Rotate and Scaling by typed
// values, of the selected contours or of the whole character. The confirmed values are
// offered again by the next dialog in any editor during the program's run.
#include <cmath>

#include "char_editor.h"
#include "char_editor_functions.h"
#include "corvex_find.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "parameter_dialogs.h"
#include "velmora.h"

ViewCharEditor::NumericValues ViewCharEditor::s_numeric;

void ViewCharEditor::OnBatchItalic() {
  CItalicDlg dlg(this);
  dlg.m_fAngle = s_numeric.italicAngle;
  if (dlg.DoModal() != IDOK) return;
  SaveUndoState();
  const float angle = dlg.m_fAngle;
  s_numeric.italicAngle = angle;
  if (Corvex_HasSelectedPoint(&m_CharData)) {
    // Only wholly selected contours slant; partly selected ones stay.
    for (int c = 0; c < m_CharData.m_nContours; ++c)
      if (Corvex_IsContourSelected(&m_CharData, c)) Corvex_ItalicContour(&m_CharData, c, angle);
  } else {
    Corvex_ItalicCharacter(&m_CharData, angle);
  }
  Invalidate(TRUE);
  UpdateCoordinateList();
}

void ViewCharEditor::OnNumericShift() {
  CShiftDlg dlg(this);
  dlg.m_xShift = static_cast<float>(s_numeric.shiftX);
  dlg.m_yShift = static_cast<float>(s_numeric.shiftY);
  if (dlg.DoModal() != IDOK) return;
  const float x = dlg.m_xShift, y = dlg.m_yShift;
  s_numeric.shiftX = static_cast<int>(std::trunc(x));
  s_numeric.shiftY = static_cast<int>(std::trunc(y));
  if (x == 0.0f && y == 0.0f) return;
  SaveUndoState();
  if (Corvex_HasSelectedPoint(&m_CharData)) {
    Corvex_ShiftSelectedPoints(&m_CharData, s_numeric.shiftX, s_numeric.shiftY);
  } else {
    Corvex_ShiftChar(&m_CharData, x, y);
  }
  Invalidate(TRUE);
  UpdateCoordinateList();
}

void ViewCharEditor::OnBatchRotate() {
  CRotationDlg dlg(this);
  dlg.m_angle = s_numeric.rotationAngle;
  if (dlg.DoModal() != IDOK) return;
  s_numeric.rotationAngle = dlg.m_angle;
  if (dlg.m_angle == 0.0f) return;
  SaveUndoState();
  if (Corvex_HasContourSelected(&m_CharData)) {
    Corvex_RotateContour(&m_CharData, 0, dlg.m_angle);
  } else {
    Corvex_RotateChar(&m_CharData, dlg.m_angle);
  }
  Invalidate(TRUE);
  UpdateCoordinateList();
}

void ViewCharEditor::OnBatchScale() {
  CScaleDlg dlg(this);
  dlg.m_xFactor = s_numeric.scaleX;
  dlg.m_yFactor = s_numeric.scaleY;
  dlg.m_scaleOrigin = s_numeric.scaleOrigin;
  dlg.m_bScaleSidebearings = 0;
  if (dlg.DoModal() != IDOK) return;
  s_numeric.scaleX = dlg.m_xFactor;
  s_numeric.scaleY = dlg.m_yFactor;
  s_numeric.scaleOrigin = dlg.m_scaleOrigin;
  const float fx = dlg.m_xFactor / 100.0f, fy = dlg.m_yFactor / 100.0f;
  const bool contours = Corvex_HasContourSelected(&m_CharData) != 0;
  float cx = 0, cy = 0;
  if (contours) {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    Corvex_FindSelectionXYMinMax(&m_CharData, &xmin, &xmax, &ymin, &ymax);
    cx = (xmin + xmax) / 2.0f;
    cy = (ymin + ymax) / 2.0f;
  } else {
    const std::int16_t* h = m_CharData.m_header;
    cx = static_cast<float>(h[12] + h[13]) / 2.0f;
    cy = static_cast<float>(h[14] + h[15]) / 2.0f;
  }
  if (dlg.m_scaleOrigin == 1) {
    cx = cy = 0;
  } else if (dlg.m_scaleOrigin == 2) {
    // The middle of this font's em square.
    const float half = static_cast<float>(velmora::FontBodySize(GetDocument())) / 2.0f;
    cx = cy = half;
  }
  if (dlg.m_xFactor == 100.0f && dlg.m_yFactor == 100.0f) return;
  SaveUndoState();
  if (contours) {
    for (int c = 0; c < m_CharData.m_nContours; ++c)
      if (Corvex_IsContourSelected(&m_CharData, c)) Corvex_ScaleContour(&m_CharData, c, fx, fy, cx, cy);
  } else {
    Corvex_ScaleChar(&m_CharData, fx, fy, cx, cy, dlg.m_bScaleSidebearings);
  }
  Invalidate(TRUE);
  UpdateCoordinateList();
}
