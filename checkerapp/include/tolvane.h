// Tolvane, the batch font checking program: its resources, main dialog and application.
#pragma once
#include <string>

#include "afx_win.h"
#include "check_options.h"
#include "zvx_base_dlg.h"

class QKCharData;

namespace tolvane {
// Templates, bitmaps and controls.
constexpr UINT IDD_TOLVANE = 107, IDD_ABOUTBOX = 100, IDB_TOLVANE_SPLASH = 133, IDB_TOLVANE_PICTURE = 134,
               IDR_MAINFRAME = 128;
constexpr int IDC_CHECK = 1002, IDC_SOURCE_GROUP = 1005, IDC_TARGET_GROUP = 1006, IDC_RESULT_GROUP = 1007,
              IDC_RESULT_LIST = 1008, IDC_SAVE_LISTING = 1009, IDC_PRINT_LISTING = 1010, IDC_OPTIONS_GROUP = 1011,
              IDC_OPTIONS = 1029, IDC_SELECTED_OPTIONS = 1048, IDC_ABOUT = 1049, IDC_PICTURE = 1050,
              IDC_SOURCE_DIR = 1070, IDC_SOURCE_BROWSE = 1071, IDC_SOURCE_FILE = 1072, IDC_SOURCE_LIST = 1073,
              IDC_TARGET_DIR = 1074, IDC_TARGET_BROWSE = 1075, IDC_TARGET_FILE = 1076, IDC_TARGET_LIST = 1077,
              IDC_DELETE = 1082, IDC_FORMAT = 1120, IDC_VIEW_LISTING = 1171, IDC_ABOUT_TEXT = 1009,
              IDC_ABOUT_NOTICE = 1011, IDM_ABOUTBOX = 16;
// Strings of the listing and the boxes.
constexpr UINT IDS_EM_SQUARE_LINE = 202, IDS_GUIDE_NOTE = 194, IDS_UNKNOWN = 195, IDS_VARIOUS = 196,
               IDS_CANNOT_OPEN = 258, IDS_CHAR_UNREADABLE = 259, IDS_CHAR_UNSAVED = 260, IDS_FONT_UNSAVED = 261,
               IDS_ABOUT_MENU = 138, IDS_CHECK_AND_CORRECT_LINE = 199, IDS_CHECK_ONLY_LINE = 200,
               IDS_FILE_FINISHED_LINE = 201;
// The result of a file whose corrected copy could not be written.
constexpr int kCopyFailed = 999;

void RegisterResources();
constexpr const char* kProgramName = "HVX Tolvane";
constexpr const char* kVersion = "2.7.0";
}  // namespace tolvane

class CTolvaneDlg : public CZVXBaseDlg {
  DECLARE_DYNAMIC(CTolvaneDlg)
 public:
  explicit CTolvaneDlg(CWnd* parent = nullptr);
  ~CTolvaneDlg() override;

  BOOL OnInitDialog() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;
  // "Check and Correct" (and Enter); never closes the dialog.
  void OnOK() override;
  void OnCheck();
  void OnOptions();
  void OnChangeSelectedOptions() { ShowSelectedChecks(); }
  void OnKillFocusTargetFile() { UpdateControls(); }
  void OnSelendokComboSourceDir();
  void OnClickListSourceFile();
  void OnDblclkListSourceFile();
  void OnSelendokComboTargetDir();
  void OnClickListTargetFile();
  void OnDblclkListTargetFile();
  void OnButtonSourceBrowse();
  void OnButtonTargetBrowse();
  void OnSelendokComboFormat();

  // --- overrides of the tool dialog
  void Serialize(CZVXArchive& ar) override;
  void InitFontFilter() override;
  void InitFontSelector() override;
  void InitApplicationNames() override;
  int ProcessFile() override;
  int InitLoop() override;
  void SetLogMessages() override;
  void UpdateControls() override;
  void SyncTargetSelector() override;

  // The option set in force: QK when the "Basic Format" combo is on QK fonts.
  bool QKInForce() const;
  tolvane::CheckOptionSet& OptionsInForce() { return QKInForce() ? m_qkOptions : m_beOptions; }
  void ShowSelectedChecks();
  // The em-square text of the options dialogs.
  CString EmSquareText(int emSize) const;
  void EditBEOptions(int emSize);
  void EditQKOptions(int emSize);
  void EditOptions(class COptionsDlg& dialog, tolvane::CheckOptionSet& options, int emSize);

  // --- the check of one font (input, working file, output, CHA file, correct, result)
  void CheckBEFont(CString input, CString working, CString output, CString cha, int correct, int* result);
  void CheckQKFont(CString input, CString working, CString output, CString cha, int correct, int* result);
  // The file type and creator of a font file (Macintosh tags).
  static void SetFileTypeCreator(const CString& path, const char* type, const char* creator);
  // The stem and serif check of one character through the stem and serif module (reports
  // only, whichever button started the batch).
  void CheckStemsOfChar(QKCharData* glyph, int outlineModel, float emSquare, float* guides, int guideCount,
                        int stemDirection, float stemWidth, int serifWidthDirection, float serifWidth,
                        int serifLengthDirection, float serifLength, int correct, int (*callback)(int, const char*));

  // Controls and members.
  CComboBox m_comboFormat, m_comboSourceDir, m_comboTargetDir;
  CEdit m_editSourceFile, m_editTargetFile;
  CListCtrl m_listSource, m_listTarget;
  CString m_strSelectedOptions;
  tolvane::CheckOptionSet m_beOptions{tolvane::BEOptionTable()};
  tolvane::CheckOptionSet m_qkOptions{tolvane::QKOptionTable()};
  // The check of the current font failed after it was opened (the check wrote why).
  bool m_bCheckFailedInside = false;
  // A correcting batch stays one until it ends, whatever the cancel question's answer.
  int m_bCorrectingBatch = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void RunFromButton(int buttonId, int checkOnly);
  void Browse(CPathSelector* selector);
  void CheckFont(bool qk, CString input, CString working, CString output, CString cha, int correct, int* result);
};

class CTolvaneApp : public CWinApp {
  DECLARE_DYNAMIC(CTolvaneApp)
 public:
  CTolvaneApp();
  ~CTolvaneApp() override;
  BOOL InitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  bool m_bShowSplash = true;
  std::unique_ptr<CTolvaneDlg> m_pDlg;
};

namespace tolvane {
int RunProgram(int argc, char** argv);
}
