// Functions>Merge Character and Set Text: one character of another typeface merged into
// the edited character, or a whole text set from a QK font and added to it. Both store
// their undo state before the dialog opens.
#include "velmora_char_editor.h"
#include "velmora_char_text_dialogs.h"
#include "corvex_merge.h"
#include "velmora_app.h"

namespace velmora {
namespace {
MergeCharacterDialog g_mergeDialog;
}  // namespace

MergeCharacterDialog SetMergeCharacterDialog(MergeCharacterDialog dialog) {
  MergeCharacterDialog previous = std::move(g_mergeDialog);
  g_mergeDialog = std::move(dialog);
  return previous;
}
const MergeCharacterDialog& GetMergeCharacterDialog() { return g_mergeDialog; }
}  // namespace velmora

void ViewCharEditor::OnFunctionsMergeCharacter() {
  const velmora::MergeCharacterDialog& dialog = velmora::GetMergeCharacterDialog();
  if (!dialog) return;
  SaveUndoState();
  dialog(this, [this](const velmora::MergeCharacterChoice& c) {
    if (!m_CharData.m_hX || !c.source) return;
    Corvex_MergeChar(&m_CharData, c.source, c.x, c.y, c.yOffset, c.mode + 1, c.keepWidth);
  });
  Invalidate(TRUE);
  UpdateCoordinateList();
}

void ViewCharEditor::OnFunctionsSetText() {
  if (!velmora::GetSetTextDialog()) return;
  // The undo state is stored whatever follows; a cancelled dialog leaves the character,
  // and whether it counts as changed, as they were.
  const int wasModified = m_bModified;
  SaveUndoState();
  velmora::SetTextStart start;
  if (CVelmoraDoc* doc = GetDocument()) start.qkFile = doc->GetPathName().str();
  if (CVelmoraApp* app = VelmoraApp()) start.chaFile = app->GetCharListPath();
  start.text = m_strSetText.str();
  const bool set = editorkit::SetTextFromDialog(this, start, m_CharData, Corvex_SetText, [this](const velmora::SetTextChoice& c) {
    m_strSetText = c.text.c_str();
    if (CVelmoraApp* app = VelmoraApp()) app->SetCharListPath(c.chaFile);
  });
  if (!set) {
    m_bModified = wasModified;
    return;
  }
  Invalidate(TRUE);
  UpdateCoordinateList();
}
