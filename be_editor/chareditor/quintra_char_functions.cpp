// The Functions menu of Quintra's character editor: Improve Points with the BE checks
// (missing extremes first, then the improver; "Display only" shows the findings as
// marks on an untouched character), Contouring, Hidden Line, the mirrors, Numeric
// Italic, Shift, Rotate and Scaling, and Merge Character.
#include <algorithm>
#include <memory>

#include "afx_input.h"
#include "be_checks.h"
#include "be_extrema.h"
#include "quintra_function_dialogs.h"
#include "be_hidden_line.h"
#include "quintra_merge_character_dlg.h"
#include "char_functions.h"
#include "check_marks.h"
#include "corvex_merge.h"
#include "corvex_selection.h"
#include "heptal.h"
#include "mirvale_contouring.h"
#include "parameter_dialogs.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"

namespace quintra {

namespace {
// The values the numeric dialogs of the program's editors confirmed last.
editorkit::NumericValues s_numeric;

constexpr UINT ID_FUNCTIONS_IMPROVE_POINTS = 32804, ID_FUNCTIONS_CONTOURING = 32802, ID_FUNCTIONS_HIDDEN_LINE = 32801,
               ID_MIRROR_LEFT_RIGHT = 32818, ID_MIRROR_TOP_BOTTOM = 32814, ID_NUMERIC_SHIFT = 32820,
               ID_NUMERIC_ROTATE = 32824, ID_NUMERIC_ITALIC = 32823, ID_NUMERIC_SCALE = 32822, ID_FUNCTIONS_MERGE_CHARACTER = 32828;

// The BE improver: missing extremes are inserted first when asked for, then the checks
// run (and correct when fix is 1).
void BeImproverPass(QKCharData* glyph, float* tolerances, int* checks, float* mx, float* my, int* mc, int* count,
                    int fix) {
  if (checks[19]) {
    Mirvale_SetExtrema(glyph, tolerances[1], mx, my, mc, count, 1, nullptr);
    checks[19] = 0;
  }
  Mirvale_ImproveBEPoints1(glyph, tolerances, checks, mx, my, mc, count, fix, nullptr);
}
}  // namespace

void ViewCharEditor::MapFunctionCommands() {
  struct Command {
    UINT id;
    void (ViewCharEditor::*handler)();
  };
  static constexpr Command kCommands[] = {
      {ID_FUNCTIONS_IMPROVE_POINTS, &ViewCharEditor::OnFunctionsImprovePoints},
      {ID_FUNCTIONS_CONTOURING, &ViewCharEditor::OnBatchContouring},
      {ID_FUNCTIONS_HIDDEN_LINE, &ViewCharEditor::OnBatchHiddenLine},
      {ID_MIRROR_LEFT_RIGHT, &ViewCharEditor::OnLeftRight},
      {ID_MIRROR_TOP_BOTTOM, &ViewCharEditor::OnTopBottom},
      {ID_NUMERIC_ITALIC, &ViewCharEditor::OnBatchItalic},
      {ID_NUMERIC_SHIFT, &ViewCharEditor::OnNumericShift},
      {ID_NUMERIC_ROTATE, &ViewCharEditor::OnBatchRotate},
      {ID_NUMERIC_SCALE, &ViewCharEditor::OnBatchScale},
      {ID_FUNCTIONS_MERGE_CHARACTER, &ViewCharEditor::OnFunctionsMergeCharacter},
  };
  for (const Command& c : kCommands) {
    auto handler = c.handler;
    MapCommand(c.id, 0, [this, handler] { (this->*handler)(); });
  }
  // Improve Points is checked while the marks of a "Display only" run are shown.
  platform::MapUpdateCommandUI(this, ID_FUNCTIONS_IMPROVE_POINTS, [this](CCmdUI* ui) {
    ui->Enable(TRUE);
    ui->SetCheck(m_bImproverMarks ? 1 : 0);
  });
}

editorkit::EditedCharacter ViewCharEditor::Edited() {
  auto changed = [this] { Invalidate(TRUE), RefreshCharInfoPreview(), UpdateCoordinateList(); };
  return {&m_CharData, BodySize(), [this] { SaveUndoState(); }, changed};
}

void ViewCharEditor::OnFunctionsImprovePoints() {
  // The marks of the last "Display only" go; nothing else happens.
  if (editorkit::RemoveImproverMarks(m_pImproverMarks, m_bImproverMarks)) {
    Invalidate(TRUE);
    return;
  }
  CQuintraDoc* doc = GetDocument();
  CImproveFunctionDlg dlg(this);
  // The tolerances always start from the font's body size; the checks are the font's.
  float tolerances[6];
  editorkit::ImproverStartValues(BodySize(), tolerances);
  dlg.SetToleranceBlock(tolerances);
  if (doc) std::copy(doc->m_improve.checks, doc->m_improve.checks + 20, dlg.m_bChecks);
  const INT_PTR answer = dlg.DoModal();
  if (answer != IDOK && answer != IDC_IMPROVE_DISPLAY_ONLY) return;
  dlg.GetToleranceBlock(tolerances);
  if (doc) {
    // The font keeps extrema before curves.
    float* kept = doc->m_improve.tolerances;
    std::copy(tolerances, tolerances + 6, kept);
    std::swap(kept[0], kept[1]);
    std::copy(dlg.m_bChecks, dlg.m_bChecks + 20, doc->m_improve.checks);
  }
  int checks[20];
  dlg.ToCheckBlock(checks);
  const bool correct = answer == IDOK;
  if (correct) SaveUndoState();
  delete m_pImproverMarks;
  m_pImproverMarks = nullptr;
  {
    CWaitCursor wait;
    m_pImproverMarks = editorkit::RunImproverPass(m_CharData, tolerances, checks, correct, BeImproverPass);
  }
  m_bImproverMarks = m_pImproverMarks ? 1 : 0;
  Invalidate(TRUE);
  if (correct) RefreshCharInfoPreview();
}

void ViewCharEditor::OnBatchContouring() {
  CQuintraDoc* doc = GetDocument();
  ContouringParams kept;
  ContouringParams& params = doc ? doc->m_contouring : kept;
  CContouringDlg dlg(this);
  SetContouringFields(dlg, params);
  if (dlg.DoModal() != IDOK) return;
  GetTempBuffer buffer(20 * sizeof(float));
  auto* block = static_cast<float*>(buffer.Lock());
  std::fill(block, block + 20, 0.0f);
  for (int i = 0; i < 6; ++i) {
    block[i] = params.xDistance[i] = *dlg.DistX(i);
    block[6 + i] = params.yDistance[i] = *dlg.DistY(i);
  }
  block[12] = params.fx = dlg.m_fFx;
  block[13] = params.fy = dlg.m_fFy;
  block[16] = static_cast<float>(BodySize());
  block[17] = params.keepBaseLine = dlg.m_bKeepBaseLine ? 1.0f : 0.0f;
  params.cutCorners = dlg.m_bCutCorners ? 1.0f : 0.0f;
  params.withOriginalContour = dlg.m_bWithOriginal ? 1.0f : 0.0f;
  params.removeOverlaps = dlg.m_bRemoveOverlaps ? 1.0f : 0.0f;
  SaveUndoState();
  const int mode = editorkit::ContouringMode(dlg.m_bCutCorners, dlg.m_bRemoveOverlaps);
  bool failed = false;
  {
    CWaitCursor wait;
    QKCharData before;
    before.CopyFrom(m_CharData);
    Mirvale_Contouring(&m_CharData, block, dlg.m_bWithOriginal ? 1 : 0, mode);
    if (block[19] != 0.0f) {
      failed = true;
      m_CharData.FreeArrays();
      m_CharData.CopyFrom(before);
    }
    before.FreeArrays();
    Corvex_DeSelectAllPoints(&m_CharData);
  }
  if (failed) AfxMessageBox("Contouring failed!", MB_OK);
  Invalidate(TRUE);
  RefreshCharInfoPreview();
}

void ViewCharEditor::OnBatchHiddenLine() {
  CHiddenLinesDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  SaveUndoState();
  CQuintraDoc* doc = GetDocument();
  Mirvale_HiddenLine(&m_CharData, editorkit::HiddenLineOperation(dlg.m_nOperation), doc ? &doc->m_header : nullptr);
  Corvex_DeSelectAllPoints(&m_CharData);
  Invalidate(TRUE);
  RefreshCharInfoPreview();
}

void ViewCharEditor::OnLeftRight() { editorkit::MirrorCharacter(Edited(), true); }

void ViewCharEditor::OnTopBottom() { editorkit::MirrorCharacter(Edited(), false); }

void ViewCharEditor::OnBatchItalic() { editorkit::RunItalic(this, s_numeric, Edited()); }

void ViewCharEditor::OnNumericShift() { editorkit::RunShift(this, s_numeric, Edited()); }

void ViewCharEditor::OnBatchRotate() { editorkit::RunRotate(this, s_numeric, Edited()); }

void ViewCharEditor::OnBatchScale() { editorkit::RunScale(this, s_numeric, Edited()); }

void ViewCharEditor::OnFunctionsMergeCharacter() {
  // The undo copy comes first: a cancelled merge leaves it (and the changed mark).
  SaveUndoState();
  CMergeCharacterDlg dlg;
  if (dlg.DoModal() != IDOK) return;
  if (!m_CharData.m_hX) return;
  Corvex_MergeChar(&m_CharData, &dlg.m_sourceChar, dlg.m_fX, dlg.m_fY, dlg.m_fYOffset, dlg.m_nMergeMode + 1,
                   dlg.m_bKeepWidth);
  FitCharacterInView();
  Invalidate(TRUE);
  RefreshCharInfoPreview();
}

}  // namespace quintra
