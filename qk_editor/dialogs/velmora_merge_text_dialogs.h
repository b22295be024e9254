// The character editor's dialogs that take characters from a typeface: "Merge Character
// from Typeface" (one character of the open font or of another QK or QI font, with its
// placement) and "Setting Text" (a line of text numbered through a layout table, with the
// fitting and direction of Functions>Set Text). Both read another typeface through a
// record of their own, opened for reading only on unit 15, and the open font through
// the document's own record, so that the font is never opened twice.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "file_access.h"
#include "global_memory.h"
#include "merge_character_dlg.h"
#include "qk_char_data.h"
#include "setting_text_dlg.h"

struct CHALIST;
class CVelmoraDoc;

// Templates.
constexpr UINT IDD_MERGE_CHARACTER = 132, IDD_SETTING_TEXT = editorkit::IDD_SETTING_TEXT_DIALOG;
// Strings.
constexpr UINT IDS_INVALID_FILE_FORMAT = 140, IDS_TEXT_MISSING = 154, IDS_CHAR_NOT_IN_FONT = 155,
               IDS_CHA_NOT_OPENED = 158, IDS_CHA_NO_MEMORY = 159, IDS_CHA_SYNTAX = 160,
               IDS_MERGE_CHAR_NOT_FOUND = 166;
// Controls of the Merge Character dialog.
using editorkit::IDC_MC_LIST, editorkit::IDC_MC_PREVIEW, editorkit::IDC_MC_X, editorkit::IDC_MC_Y,
    editorkit::IDC_MC_FILE, editorkit::IDC_MC_NUMBER, editorkit::IDC_MC_YOFFSET, editorkit::IDC_MC_KEEP_WIDTH,
    editorkit::IDC_MC_LSB_LSB, editorkit::IDC_MC_RSB_RSB, editorkit::IDC_MC_LSB_RSB, editorkit::IDC_MC_RSB_LSB,
    editorkit::IDC_MC_CENTER_WIDTH, editorkit::IDC_MC_CENTER_TOTAL, editorkit::IDC_MC_NUMERIC,
    editorkit::IDC_MC_BROWSE;
// Controls of the Setting Text dialog that name the QK font.
enum : int { IDC_ST_QK_PATH = IDC_ST_FONT_PATH, IDC_ST_SELECT_QK = IDC_ST_SELECT_FONT };

namespace velmora {
// Registers the two templates and their strings.
void RegisterMergeTextDialogResources();
// The document of the application's current font view, or null.
CVelmoraDoc* CurrentFontDocument();

// The unit of the dialogs' own font record.
constexpr int kSourceFontUnit = editorkit::kSetTextFontUnit;
// Opens the font named in the record (its file name and container kind set) for reading
// only, never making a file, and reads its header and character index into a new
// handle. Empty when it is open; otherwise the message that names the cause, with the
// record closed and its buffer freed.
std::string OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index);

// The text to set holds at most this many characters.
constexpr int kSetTextLimit = 303;
using editorkit::kSetTextNumbers;
using editorkit::TranslateSetText;
}  // namespace velmora

// "Merge Character from Typeface": QK fonts and QI typefaces through Lodrix.
class CMergeCharacterDlg : public editorkit::CMergeCharacterDlg {
 public:
  explicit CMergeCharacterDlg(CWnd* parent = nullptr);

 protected:
  editorkit::CFontDocument* CurrentFont() const override;
  std::string OpenSourceFont(KorrinFileAccessParam& access, QKFontHeader& header, HGLOBAL* index) override;
  FontFileChoice AskSourceFile() override;
  void DrawSourceCharacter(CDC* dc) override;
  std::string NumberNotFoundText() const override;
  int ContainerKindOf(const std::string& path) const override;
};

// "Setting Text" on QK and QI fonts.
class CSettingTextDlg : public editorkit::CSettingTextDlgBase {
 public:
  explicit CSettingTextDlg(CWnd* parent = nullptr);
};
