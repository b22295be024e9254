// Edit>Preferences of Quintra's character editor.
#include "quintra_char_editor.h"
#include "quintra_preferences.h"

namespace quintra {

// The sheet on the editor's own copies: what is chosen shows in this editor and in
// those opened later (through the application's blocks), not in other open editors.
void ViewCharEditor::OnEditPreferences() {
  if (!RunPreferencesSheet(&m_settings, &m_colors)) return;
  m_nDisplayMode = m_settings.IsFillDisplaySet ? 0 : 1;
  m_fPickRadius = m_settings.iSensitiveOfSelection > 0 ? m_settings.iSensitiveOfSelection : 10.0f;
  Invalidate(TRUE);
}

}  // namespace quintra
