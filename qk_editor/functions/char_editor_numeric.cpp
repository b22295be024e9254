// Functions>Numeric of the character editor: Italic, Shift, Rotate and Scaling by typed
// values, of the selected contours or of the whole character. The confirmed values are
// offered again by the next dialog in any editor during the program's run.
#include "char_editor.h"
#include "char_editor_functions.h"
#include "parameter_dialogs.h"
#include "velmora.h"

ViewCharEditor::NumericValues ViewCharEditor::s_numeric;

editorkit::EditedCharacter ViewCharEditor::Edited() {
  editorkit::EditedCharacter c;
  c.glyph = &m_CharData;
  c.bodySize = velmora::FontBodySize(GetDocument());
  c.saveUndo = [this] { SaveUndoState(); };
  c.changed = [this] {
    Invalidate(TRUE);
    UpdateCoordinateList();
  };
  return c;
}

void ViewCharEditor::OnBatchItalic() {
  CItalicDlg dlg(this);
  editorkit::RunItalic(dlg, s_numeric, Edited());
}

void ViewCharEditor::OnNumericShift() {
  CShiftDlg dlg(this);
  editorkit::RunShift(dlg, s_numeric, Edited());
}

void ViewCharEditor::OnBatchRotate() {
  CRotationDlg dlg(this);
  editorkit::RunRotate(dlg, s_numeric, Edited());
}

void ViewCharEditor::OnBatchScale() {
  CScaleDlg dlg(this);
  editorkit::RunScale(dlg, s_numeric, Edited());
}
