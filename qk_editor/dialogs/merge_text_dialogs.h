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
enum : int {
  IDC_MC_LIST = 1039, IDC_MC_PREVIEW = 1037, IDC_MC_X = 1046, IDC_MC_Y = 1047, IDC_MC_FILE = 1002,
  IDC_MC_NUMBER = 1030, IDC_MC_YOFFSET = 1048, IDC_MC_KEEP_WIDTH = 1049, IDC_MC_LSB_LSB = 1041,
  IDC_MC_RSB_RSB = 1042, IDC_MC_LSB_RSB = 1013, IDC_MC_RSB_LSB = 1044, IDC_MC_CENTER_WIDTH = 1045,
  IDC_MC_CENTER_TOTAL = 1125, IDC_MC_NUMERIC = 1043, IDC_MC_BROWSE = 1035,
};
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

// "Merge Character from Typeface".
class CMergeCharacterDlg : public CDialog {
 public:
  explicit CMergeCharacterDlg(CWnd* parent = nullptr);
  ~CMergeCharacterDlg() override;
  BOOL OnInitDialog() override;
  void OnButton1035();
  void OnSelchangeList1039();
  using CDialog::OnPaint;  // the window layer's paint of a device stays reachable
  void OnPaint();
  void OnDestroy() override;
  void OnOK() override;
  void DrawPreview();
  // The open font's record while the source is the open font, else the dialog's own.
  KorrinFileAccessParam* GetFileAccess();
  // TRUE while the source is the document's own font.
  BOOL SourceIsOpenFont() const;

  QKFontHeader m_fontHeader{};
  HGLOBAL m_hCharIndex = nullptr;
  KorrinFileAccessParam m_fileAccess;
  QKCharData m_sourceChar;
  CListBox m_listChars;
  CStatic m_previewWnd;
  float m_fX = 0;
  float m_fY = 0;
  CString m_strSourceFile;
  int m_nSourceChar = 0;
  float m_fYOffset = 0;
  int m_bKeepWidth = 0;
  int m_nMergeMode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // The list of the index's numbers (each line's item data its index position), the
  // first selected and read.
  void FillList();
  int NumberOfLine(int line) const;
  void CloseOwnFont();
  // Reads the chosen path's header and index; FALSE after a message.
  bool TakeTypeface(const std::string& path);
};

// "Setting Text" on QK and QI fonts.
class CSettingTextDlg : public editorkit::CSettingTextDlgBase {
 public:
  explicit CSettingTextDlg(CWnd* parent = nullptr);
};
