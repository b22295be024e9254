// Functions>Numeric of the character editor: Italic, Shift, Rotate and Scaling by typed
// values, of the selected contours or of the whole character. The confirmed values are
// offered again by the next dialog in any editor during the program's run.
#include "velmora_char_editor.h"
#include "velmora_char_functions.h"
#include "velmora_app.h"

ViewCharEditor::NumericValues ViewCharEditor::s_numeric;

editorkit::EditedCharacter ViewCharEditor::Edited() {
  auto changed = [this] { Invalidate(TRUE), UpdateCoordinateList(); };
  return {&m_CharData, velmora::FontBodySize(GetDocument()), [this] { SaveUndoState(); }, changed};
}

void ViewCharEditor::OnBatchItalic() { editorkit::RunItalic(this, s_numeric, Edited()); }

void ViewCharEditor::OnNumericShift() { editorkit::RunShift(this, s_numeric, Edited()); }

void ViewCharEditor::OnBatchRotate() { editorkit::RunRotate(this, s_numeric, Edited()); }

void ViewCharEditor::OnBatchScale() { editorkit::RunScale(this, s_numeric, Edited()); }
