/*
 * Fits the shared Set Text dialog to BE fonts. One table gathers what the dialog needs: the Kerbol
 * calls that open, index, read and close a font, the file prompt, the filters, and the lookup of
 * the font already open. The dialog class adds no behaviour of its own and just hands this table
 * to its base. Registration installs the template, the message strings and a runner that builds a
 * new dialog for each call.
 */
#include "quintra_setting_text.h"

#include <string>

#include "afx_filedlg.h"
#include "quintra_merge_character_dlg.h"
#include "font_document.h"
#include "kerbol.h"
#include "quintra_app.h"
#include "string_table.h"

namespace quintra {

namespace {

// Returns false on Cancel, leaving path as it was, and also when OK yields an empty name. The
// unnamed parameters are there to fit the askFile callback.
bool AskForReadFile(CWnd* parent, const char*, const char* defaultExt, const char* filter, const char*,
                    std::string& path) {
  CFileDialog files(TRUE, defaultExt, nullptr, OFN_HIDEREADONLY, filter, parent);
  if (files.DoModal() != IDOK) return false;
  path = files.GetPathName().str();
  return !path.empty();
}

int BEKind(const std::string&) { return KorrinFileAccessParam::kRecordFileBE; }


// Follows the font view recorded in the application, whichever window has the focus. The result is
// null without an application, without a recorded view, or when its document is of another type.
editorkit::CFontDocument* CurrentFont() {
  CQuintraApp* app = QuintraApp();
  if (!app || !app->m_pActiveFontView) return nullptr;
  return dynamic_cast<editorkit::CFontDocument*>(app->m_pActiveFontView->GetDocument());
}

const editorkit::SettingTextFonts& BEFonts() {
  // Static because the function returns a reference to it; it is built once, on the first call.
  static const editorkit::SettingTextFonts fonts{
      .endings = {"BE"}, .containerKind = BEKind, .pattern = "*.be", .defaultExt = "*.be",
      .filter = "BE Files|*.be|All Files|*.*||", .askFile = AskForReadFile, .textLimit = kSetTextLimit,
      .notInFont = IDS_CHAR_NOT_IN_SOURCE_FONT, .text = AfxLoadString, .open = OpenBEFontForReading, .close = Kerbol_CloseFont,
      .readIndex = Kerbol_GetRecIndex, .readChar = Kerbol_GetCharKXY, .document = CurrentFont};
  return fonts;
}

}  // namespace

CSettingTextDlg::CSettingTextDlg(CWnd* parent) : CSettingTextDlgBase(BEFonts(), parent) {}

void RegisterSettingTextDialog() {
  platform::RegisterDialogTemplates({editorkit::SettingTextTemplate("Select &BE file")});
  platform::RegisterStrings({{editorkit::IDS_SET_TEXT_BAD_FORMAT, "Invalidate Format file"},
                             {editorkit::IDS_SET_TEXT_MISSING, "Text input is missing!"},
                             {IDS_CHAR_NOT_IN_SOURCE_FONT, "Character is not contained in the source font:"},
                             {editorkit::IDS_SET_TEXT_CHA_NOT_OPENED, "\"CHA\" file could not be opened !"},
                             {editorkit::IDS_SET_TEXT_CHA_NO_MEMORY, "\"CHA\" File: Not enough memory, alloc failure !"},
                             {editorkit::IDS_SET_TEXT_CHA_SYNTAX, "Syntax error in \"CHA\"- file"}});
  editorkit::SetSetTextDialog([](CWnd* parent, const editorkit::SetTextStart& start,
                                 const std::function<void(const editorkit::SetTextChoice&)>& apply) {
    CSettingTextDlg dlg(parent);
    return editorkit::RunSettingText(dlg, start, apply);
  });
}

}  // namespace quintra
