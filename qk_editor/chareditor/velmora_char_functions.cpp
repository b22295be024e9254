// The character editor's checks and outline functions: Improve Points and Find
// Self-Overlapped Contour, Contouring, Hidden Line, Channelizing, the two mirrors,
// Change Character Header and Edit>Preferences. Each stores one undo state before it
// changes the character; a cancelled dialog changes nothing.
#include "channelizing.h"
#include "velmora_char_editor.h"
#include "velmora_char_functions.h"
#include "font_sheet_print.h"
#include "char_functions.h"
#include "corvex_contouring.h"
#include "corvex_find.h"
#include "corvex_hidden_line.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "velmora_dialogs.h"
#include "heptal.h"
#include "parameter_dialogs.h"
#include "velmora_preferences.h"
#include "qk_checks.h"
#include "velmora_app.h"

namespace velmora {

// Runs the character editor's checks and outline functions on the edited character. Most commands
// follow one path: fill a dialog, stop if it is cancelled, store an undo state, call the geometry
// routine, then repaint and refresh the coordinate list. Improve Points and Contouring also keep
// their settings in the document for the next run. The two checks work as switches, so a second
// call takes their marks away.
int FontBodySize(const CVelmoraDoc* doc) {
  // The header word is read as unsigned: a size of 40000 would otherwise come out as -25536.
  const int b = doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)) : 0;
  return b == 0 ? 15000 : b;
}

void ScaleToBody(QKCharData& c, double s) { editorkit::ScaleGlyphToBody(c, s); }

}  // namespace velmora

namespace {

// The dialog's check boxes are 1107 to 1126 in the order of the improver's switches.
int SwitchOfCheckBox(int id) { return id - 1107; }

}  // namespace

// ------------------------------------------------------------------ Improve Points

void ViewCharEditor::OnFunctionsImprovePoints() {
  // When marks were on display, this call only removes them and the command ends without opening
  // the dialog.
  if (editorkit::RemoveImproverMarks(m_pImproverMarks, m_bImproverMarksShown)) {
    Invalidate(TRUE);
    return;
  }
  CVelmoraDoc* doc = GetDocument();
  CImproveFunctionDlg dlg(this);
  float start[6];
  // The tolerances start from values for the body size each time, while the check boxes come from
  // the document.
  velmora::ImproverStartValues(velmora::FontBodySize(doc), start);
  dlg.SetToleranceBlock(start);
  for (int j = 0; j < 20; ++j) {
    // The dialog's box order j may differ from the improver's switch order s, so each box is
    // matched by its id: 1110 is switch 3. An id outside the 20 switches leaves its box clear.
    const int s = SwitchOfCheckBox(CImproveFunctionDlg::kCheckIds[j]);
    dlg.m_bChecks[j] = doc && s >= 0 && s < 20 ? doc->m_improveChecks[s] : 0;
  }
  const INT_PTR answer = dlg.DoModal();
  // OK corrects the character, the display-only button just marks what was found, and any other
  // answer ends the command.
  if (answer != IDOK && answer != IDC_IMPROVE_DISPLAY_ONLY) return;
  float tolerances[6];
  dlg.GetToleranceBlock(tolerances);
  int checks[20] = {};
  for (int j = 0; j < 20; ++j) {
    const int s = SwitchOfCheckBox(CImproveFunctionDlg::kCheckIds[j]);
    if (s >= 0 && s < 20) checks[s] = dlg.m_bChecks[j] ? 1 : 0;
  }
  if (doc) {
    // The document keeps extrema before curves.
    const float kept[6] = {tolerances[1], tolerances[0], tolerances[2], tolerances[3], tolerances[4], tolerances[5]};
    std::copy(kept, kept + 6, doc->m_improveTolerances);
    std::copy(checks, checks + 20, doc->m_improveChecks);
  }
  const bool correct = answer == IDOK;
  // The pass may change the character only when correcting, so a display-only run adds no undo
  // state.
  if (correct) SaveUndoState();
  // The editor owns the marks, so the old set is freed before the pointer takes the new one.
  delete m_pImproverMarks;
  {
    CWaitCursor wait;
    m_pImproverMarks = editorkit::RunImproverPass(
        m_CharData, tolerances, checks, correct,
        [](QKCharData* g, float* t, int* k, float* mx, float* my, int* mc, int* count, int fix) {
          Corvex_ImproveBEPoints1(g, t, k, mx, my, mc, count, fix, nullptr);
        });
  }
  Invalidate(TRUE);
  if (correct) {
    // The corrected character is shown without marks.
    m_bImproverMarksShown = 0;
    UpdateCoordinateList();
  } else {
    m_bImproverMarksShown = 1;
  }
}

void ViewCharEditor::OnFunctionsFindSelfOverlappedContour() {
  if (m_bSelfOverlap) {
    m_bSelfOverlap = 0;
    // The coordinates of the overlaps are held in these two handles while the display is on, and
    // are freed when it goes off.
    FreeHandle(&m_hOverlapX);
    FreeHandle(&m_hOverlapY);
    m_nOverlapCount = 0;
  } else {
    m_bSelfOverlap = 1;
    m_nOverlapCount = 0;
    Corvex_FindSelfOverlappedContour(&m_CharData, &m_hOverlapX, &m_hOverlapY, m_CharData.PointCount(),
                                     &m_nOverlapCount);
  }
  Invalidate(TRUE);
}

// ------------------------------------------------------------------ outline functions

void ViewCharEditor::OnBatchContouring() {
  CVelmoraDoc* doc = GetDocument();
  float kept[18] = {1, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0};
  // Without a document the defaults in the local array are used, and changes to them last for this
  // run only.
  float* params = doc ? doc->m_contourParams : kept;
  CContouringDlg dlg(this);
  float* xs[6] = {&dlg.m_fContourX1, &dlg.m_fContourX2, &dlg.m_fContourX3,
                  &dlg.m_fContourX4, &dlg.m_fContourX5, &dlg.m_fContourX6};
  float* ys[6] = {&dlg.m_fContourY1, &dlg.m_fContourY2, &dlg.m_fContourY3,
                  &dlg.m_fContourY4, &dlg.m_fContourY5, &dlg.m_fContourY6};
  // In params, slots 0 to 5 hold the X values, 6 to 11 the Y values, 12 and 13 the two factors and
  // 14 to 17 the switches.
  for (int i = 0; i < 6; ++i) *xs[i] = params[i], *ys[i] = params[6 + i];
  dlg.m_fFx = params[12];
  dlg.m_fFy = params[13];
  dlg.m_bCutCorners = static_cast<int>(params[14]);
  dlg.m_bWithOriginal = static_cast<int>(params[15]);
  dlg.m_bRemoveOverlaps = static_cast<int>(params[16]);
  dlg.m_bKeepBaseLine = params[17] != 0.0f ? 1 : 0;
  if (dlg.DoModal() != IDOK) return;
  GetTempBuffer buffer(20 * sizeof(float));
  auto* values = static_cast<float*>(buffer.Lock());
  for (int i = 0; i < 6; ++i) values[i] = *xs[i], values[6 + i] = *ys[i];
  values[12] = dlg.m_fFx;
  values[13] = dlg.m_fFy;
  // Only the first 14 slots mean the same in both arrays. Slot 16 is the overlap switch in params
  // but the body size in values, so copying further would store the body size as a switch.
  std::copy(values, values + 14, params);
  params[14] = dlg.m_bCutCorners ? 1.0f : 0.0f;
  params[15] = dlg.m_bWithOriginal ? 1.0f : 0.0f;
  params[16] = dlg.m_bRemoveOverlaps ? 1.0f : 0.0f;
  SaveUndoState();
  // Cut corners and remove overlaps reach the routine combined in the mode, while the original is
  // kept or dropped by a separate argument.
  const int mode = velmora::ContouringMode(dlg.m_bCutCorners, dlg.m_bRemoveOverlaps);
  values[16] = static_cast<float>(velmora::FontBodySize(doc));
  values[17] = dlg.m_bKeepBaseLine ? 1.0f : 0.0f;
  params[17] = values[17];
  {
    CWaitCursor wait;
    Corvex_Contouring(&m_CharData, values, dlg.m_bWithOriginal ? 1 : 0, mode);
    Corvex_DeSelectAllPoints(&m_CharData);
  }
  const int status = static_cast<int>(values[19]);
  Invalidate(TRUE);
  UpdateCoordinateList();
  // A run that changed nothing, or left only what was not contoured, says why.
  if (status != 0) AfxMessageBox(Corvex_ContouringStatusText(status), MB_OK | MB_ICONINFORMATION);
}

void ViewCharEditor::OnBatchHiddenLine() {
  CHiddenLinesDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  SaveUndoState();
  Corvex_HiddeinLine(&m_CharData, velmora::HiddenLineOperation(dlg.m_nOperation));
  Corvex_DeSelectAllPoints(&m_CharData);
  Invalidate(TRUE);
  UpdateCoordinateList();
}

void ViewCharEditor::OnFunctionsChannelizing() {
  CChannelizingDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  SaveUndoState();
  Corvex_Channelizing(&m_CharData, dlg.m_fTolerance, dlg.m_fAngle);
  Invalidate(TRUE);
  UpdateCoordinateList();
}

void ViewCharEditor::OnMirrorLeftRight() { editorkit::MirrorCharacter(Edited(), true); }

void ViewCharEditor::OnMirrorTopBottom() { editorkit::MirrorCharacter(Edited(), false); }

void ViewCharEditor::OnEditChangeCharacterHeader() {
  CCharacterHeaderDlg dlg(this);
  // The undo step is passed in as a callback, so the shared function can store it before it
  // changes the header. On false nothing is repainted.
  if (!editorkit::ChangeCharacterHeader(dlg, m_CharData, [this] { SaveUndoState(); })) return;
  Invalidate(TRUE);
  UpdateCharInfo();
}

void ViewCharEditor::OnEditPreferences() {
  // The working corner counts are taken from the settings before the sheet opens and again after
  // it is accepted, so a cancelled sheet also leaves them equal to the settings.
  m_nPolygonCorners = m_PolygonConer;
  m_nStarPoints = m_StarCorners;
  if (!velmora::RunPreferencesSheet(&m_settings, &m_colors)) return;
  m_nPolygonCorners = m_PolygonConer;
  m_nStarPoints = m_StarCorners;
  m_nDisconnectorOverlap = m_iDisconnectorOverlap;
  // The display mode is derived from the fill switch and must be set again whenever that switch
  // may have changed.
  m_DisplayMode = m_IsFillDisplaySet ? kDisplayFilled : kDisplayOutline;
  Invalidate(TRUE);
}
