// The command table of the character functions: checks, outline functions, numeric
// transforms, merging, colours and imports.
#include "velmora_char_editor.h"
#include "velmora_char_text_dialogs.h"
#include "velmora_app.h"
#include "string_table.h"

// Binds the menu commands of the character functions to the editor's member functions through one
// table, and registers texts that go with them. A loop turns each row into a command handler that
// calls the member on this editor. Two commands also get an update handler that greys them while
// their dialog is not available.
void ViewCharEditor::MapFunctionCommands() {
  struct Command {
    UINT id;
    void (ViewCharEditor::*handler)();
  };
  // A new function needs one row here. Its handler must be a member without parameters that
  // returns nothing, since the loop calls all rows the same way.
  static constexpr Command kCommands[] = {
      {ID_FUNCTIONS_IMPROVE, &ViewCharEditor::OnFunctionsImprovePoints},
      {ID_FUNCTIONS_SELFOVERLAP, &ViewCharEditor::OnFunctionsFindSelfOverlappedContour},
      {ID_FUNCTIONS_CONTOURING, &ViewCharEditor::OnBatchContouring},
      {ID_FUNCTIONS_HIDDENLINE, &ViewCharEditor::OnBatchHiddenLine},
      {ID_FUNCTIONS_CHANNELIZING, &ViewCharEditor::OnFunctionsChannelizing},
      {ID_MIRROR_LR, &ViewCharEditor::OnMirrorLeftRight},
      {ID_MIRROR_TB, &ViewCharEditor::OnMirrorTopBottom},
      {ID_EDIT_CHARHEADER, &ViewCharEditor::OnEditChangeCharacterHeader},
      {ID_EDIT_PREFERENCES, &ViewCharEditor::OnEditPreferences},
      {ID_NUMERIC_ITALIC, &ViewCharEditor::OnBatchItalic},
      {ID_NUMERIC_SHIFT, &ViewCharEditor::OnNumericShift},
      {ID_NUMERIC_ROTATE, &ViewCharEditor::OnBatchRotate},
      {ID_NUMERIC_SCALE, &ViewCharEditor::OnBatchScale},
      {ID_FUNCTIONS_MERGECHAR, &ViewCharEditor::OnFunctionsMergeCharacter},
      {ID_FUNCTIONS_SETTEXT, &ViewCharEditor::OnFunctionsSetText},
      {ID_FUNCTIONS_EDITCOLORTABLE, &ViewCharEditor::OnFunctionsEditColortable},
      {ID_FUNCTIONS_SETCOLOR, &ViewCharEditor::OnFunctionsSetColor},
      {ID_FUNCTIONS_COLORRASTER, &ViewCharEditor::OnFunctionsDisplayColorAndRaster},
      {ID_FUNCTIONS_RESETCOLOR, &ViewCharEditor::OnFunctionsResetCharColor},
      {ID_IMPORT_SELECTSCANNER, &ViewCharEditor::OnImportSelectScanner},
      {ID_IMPORT_SCAN, &ViewCharEditor::OnImportScan},
  };
  for (const Command& c : kCommands) {
    // The lambda keeps its own copy of the member pointer and calls it on the editor that mapped
    // the command.
    auto handler = c.handler;
    MapCommand(c.id, 0, [this, handler] { (this->*handler)(); });
  }
  // Merge Character and Set Text need their dialogs.
  platform::MapUpdateCommandUI(this, ID_FUNCTIONS_MERGECHAR,
                               [](CCmdUI* ui) { ui->Enable(static_cast<bool>(velmora::GetMergeCharacterDialog())); });
  // The dialog is looked up at each menu update, not once at mapping time, so the item follows its
  // current availability.
  platform::MapUpdateCommandUI(this, ID_FUNCTIONS_SETTEXT,
                               [](CCmdUI* ui) { ui->Enable(static_cast<bool>(velmora::GetSetTextDialog())); });
}

// The scanner texts are stored under the ids of their commands, so a changed command id moves its
// text along.
void velmora::RegisterEditorFunctionStrings() {
  platform::RegisterStrings({
      {156, "There is no contour selected, Please select a contour first!"},
      {165, "Do you want to reset the color of this character ?"},
      {ID_IMPORT_SELECTSCANNER, "Select a TWAIN Scanner"},
      {ID_IMPORT_SCAN, "Start TWAIN Scanner"},
  });
}
