// The Functions menu's transforms of the edited character, shared by the editors.
#include "char_functions.h"

#include <algorithm>
#include <cmath>

#include "check_marks.h"
#include "corvex_find.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "heptal.h"
#include "parameter_dialogs.h"
#include "qk_char_data.h"

namespace editorkit {

namespace {
void Changed(const EditedCharacter& c) {
  if (c.changed) c.changed();
}
void SaveUndo(const EditedCharacter& c) {
  if (c.saveUndo) c.saveUndo();
}
}  // namespace

// A body of 0 counts as 15000. The first four tolerances grow in step with the body and the sixth
// with its square, so 7500 gives 7.5 four times, then the fixed 5 and last 10 * 0.5 * 0.5 = 2.5.
void ImproverStartValues(int body, float tolerances[6]) {
  const float b = static_cast<float>(body == 0 ? 15000 : body);
  tolerances[0] = tolerances[1] = tolerances[2] = tolerances[3] = b / 1000.0f;
  tolerances[4] = 5.0f;
  tolerances[5] = 10.0f * (b / 15000.0f) * (b / 15000.0f);
}

// Packs two switches into one number: the units digit is 2 or 1 for cutting corners, the tens
// digit 1 or 3 for removing overlaps. Both on gives 12, both off gives 31.
int ContouringMode(int cutCorners, int removeOverlaps) { return (cutCorners ? 2 : 1) + 10 * (removeOverlaps ? 1 : 3); }

// The choice is a position in the dialog order, not the operation code itself: choice 2 becomes
// code 1. A choice outside 0 to 3 falls back to code 3, the same as choice 0.
int HiddenLineOperation(int choice) {
  static constexpr int kCodes[4] = {3, 0, 1, 2};
  return choice >= 0 && choice < 4 ? kCodes[choice] : 3;
}

void MirrorCharacter(const EditedCharacter& c, bool leftRight) {
  if (!c.glyph) return;
  // The undo state has to be taken while the glyph is still unchanged; the change notice follows
  // the edit so that its receiver finds the finished outline.
  SaveUndo(c);
  if (leftRight)
    Corvex_MirrorX(c.glyph);
  else
    Corvex_MirrorY(c.glyph);
  Changed(c);
}

void RunItalic(CWnd* parent, NumericValues& last, const EditedCharacter& c) {
  if (!c.glyph) return;
  CItalicDlg dlg(parent);
  dlg.m_fAngle = last.italicAngle;
  // Cancelling returns before the remembered angle, the undo state or the glyph is touched.
  if (dlg.DoModal() != IDOK) return;
  SaveUndo(c);
  const float angle = dlg.m_fAngle;
  last.italicAngle = angle;
  QKCharData* g = c.glyph;
  // One selected point is enough to rule out slanting the whole character, even if no contour
  // turns out to be wholly selected.
  if (Corvex_HasSelectedPoint(g)) {
    // Only wholly selected contours slant; partly selected ones stay.
    for (int k = 0; k < g->m_nContours; ++k)
      if (Corvex_IsContourSelected(g, k)) Corvex_ItalicContour(g, k, angle);
  } else {
    Corvex_ItalicCharacter(g, angle);
  }
  Changed(c);
}

void RunShift(CWnd* parent, NumericValues& last, const EditedCharacter& c) {
  if (!c.glyph) return;
  CShiftDlg dlg(parent);
  dlg.m_xShift = static_cast<float>(last.shiftX);
  dlg.m_yShift = static_cast<float>(last.shiftY);
  if (dlg.DoModal() != IDOK) return;
  const float x = dlg.m_xShift, y = dlg.m_yShift;
  // The remembered shift is cut toward zero, 2.7 to 2 and -2.7 to -2. Selected points move by
  // these whole numbers, while the whole character moves by the uncut x and y.
  last.shiftX = static_cast<int>(std::trunc(x));
  last.shiftY = static_cast<int>(std::trunc(y));
  // Tested after the values are remembered but before the undo state is saved, so a zero shift
  // leaves no empty undo step.
  if (x == 0.0f && y == 0.0f) return;
  SaveUndo(c);
  if (Corvex_HasSelectedPoint(c.glyph))
    Corvex_ShiftSelectedPoints(c.glyph, last.shiftX, last.shiftY);
  else
    Corvex_ShiftChar(c.glyph, x, y);
  Changed(c);
}

void RunRotate(CWnd* parent, NumericValues& last, const EditedCharacter& c) {
  if (!c.glyph) return;
  CRotationDlg dlg(parent);
  dlg.m_angle = last.rotationAngle;
  if (dlg.DoModal() != IDOK) return;
  last.rotationAngle = dlg.m_angle;
  if (dlg.m_angle == 0.0f) return;
  SaveUndo(c);
  if (Corvex_HasContourSelected(c.glyph))
    Corvex_RotateContour(c.glyph, 0, dlg.m_angle);
  else
    Corvex_RotateChar(c.glyph, dlg.m_angle);
  Changed(c);
}

void RunScale(CWnd* parent, NumericValues& last, const EditedCharacter& c) {
  if (!c.glyph) return;
  CScaleDlg dlg(parent);
  dlg.m_xFactor = last.scaleX;
  dlg.m_yFactor = last.scaleY;
  dlg.m_scaleOrigin = last.scaleOrigin;
  // Unlike the factors and the origin, this switch is not remembered; it starts off at each call.
  dlg.m_bScaleSidebearings = 0;
  if (dlg.DoModal() != IDOK) return;
  last.scaleX = dlg.m_xFactor;
  last.scaleY = dlg.m_yFactor;
  last.scaleOrigin = dlg.m_scaleOrigin;
  QKCharData* g = c.glyph;
  // The dialog works in percent, the transforms in plain factors: 150 becomes 1.5.
  const float fx = dlg.m_xFactor / 100.0f, fy = dlg.m_yFactor / 100.0f;
  const bool contours = Corvex_HasContourSelected(g) != 0;
  float cx = 0, cy = 0;
  // The default fixed point is the middle of what is scaled: the selection's bounds when a contour
  // is selected, otherwise the bounds in the glyph header. It must be found before scaling moves
  // the points.
  if (contours) {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    Corvex_FindSelectionXYMinMax(g, &xmin, &xmax, &ymin, &ymax);
    cx = (xmin + xmax) / 2.0f;
    cy = (ymin + ymax) / 2.0f;
  } else {
    const std::int16_t* h = g->m_header;
    cx = static_cast<float>(h[12] + h[13]) / 2.0f;
    cy = static_cast<float>(h[14] + h[15]) / 2.0f;
  }
  // Origin 1 replaces the computed centre with (0, 0) and origin 2 with half the body size, 7500
  // for a body of 0. Any other value keeps the centre.
  if (dlg.m_scaleOrigin == 1) {
    cx = cy = 0;
  } else if (dlg.m_scaleOrigin == 2) {
    // The middle of the font's em square.
    cx = cy = static_cast<float>(c.bodySize == 0 ? 15000 : c.bodySize) / 2.0f;
  }
  if (dlg.m_xFactor == 100.0f && dlg.m_yFactor == 100.0f) return;
  SaveUndo(c);
  if (contours) {
    for (int k = 0; k < g->m_nContours; ++k)
      if (Corvex_IsContourSelected(g, k)) Corvex_ScaleContour(g, k, fx, fy, cx, cy);
  } else {
    Corvex_ScaleChar(g, fx, fy, cx, cy, dlg.m_bScaleSidebearings);
  }
  Changed(c);
}

// Deletes the marks and nulls the caller's pointer, but only when they are flagged as shown. The
// result tells the caller whether anything was taken away.
bool RemoveImproverMarks(CheckMarkList*& marks, int& shown) {
  if (!shown) return false;
  shown = 0;
  delete marks;
  marks = nullptr;
  return true;
}

// When only showing, the caller receives the new list and must delete it. When correcting, the
// marks are dropped and the result is null.
CheckMarkList* RunImproverPass(QKCharData& glyph, const float tolerances[6], const int checks[20], bool correct,
                               const ImproverPass& pass) {
  auto* marks = new CheckMarkList;
  float block[6];
  int switches[20];
  // The pass gets writable local arrays, so whatever it stores in them does not reach the caller's
  // settings.
  std::copy(tolerances, tolerances + 6, block);
  std::copy(checks, checks + 20, switches);
  // Showing only never touches the edited character: the pass looks at a copy.
  QKCharData copy;
  if (!correct) copy.CopyFrom(glyph);
  QKCharData* target = correct ? &glyph : &copy;
  {
    // The lock objects live only in this inner block, so they are gone before the list is returned
    // or deleted.
    LockedArray<float> mx(marks->m_hMarkX), my(marks->m_hMarkY);
    LockedArray<int> mc(marks->m_hMarkCode);
    int count = 0;
    pass(target, block, switches, mx.get(), my.get(), mc.get(), &count, correct ? 1 : 0);
    // The reported count is held within the arrays' capacity, so later readers of the list do not
    // run past its end.
    marks->m_nCount = std::clamp(count, 0, marks->m_nCapacity);
  }
  if (!correct) copy.FreeArrays();
  if (!correct) return marks;
  delete marks;
  return nullptr;
}

}  // namespace editorkit
