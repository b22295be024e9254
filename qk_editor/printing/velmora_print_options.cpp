// File>Printing Option of the font view (the font printout and its proof text) and of
// the character editor (a single character): the application's print settings through
// the Printing Options dialog.
#include <algorithm>

#include "velmora_char_editor.h"
#include "char_page_print.h"
#include "printing_dialogs.h"
#include "velmora_app.h"

void CVelmoraView::OnFilePrintingOption() {
  if (CVelmoraApp* app = VelmoraApp()) editorkit::EditFontPrintOptions(this, app->m_print, app->m_proof);
}

void ViewCharEditor::OnFilePrintingOption() {
  if (CVelmoraApp* app = VelmoraApp()) editorkit::EditCharacterPrintOptions(this, app->m_print, false, IDD_PRINTING_OPTIONS);
}
