// CGUIToolDlg: the base of batch tool dialogs that process font files one by one or in
// pairs. It assembles the dialog objects (filters, input collections, the output
// selector, standard selectors, a layout and a code-range selector, a log list), keeps
// their state in the profile or in a preference file, and runs the processing loop that
// a derived dialog customises through its virtual hooks. The derived dialog gives the
// template, fills the id table before OnInitDialog, maps its controls to the handlers
// and overrides at least ApplyZVX.
#pragma once
#include <memory>
#include <vector>

#include "afx_dialog.h"
#include "file_filter.h"
#include "layout_selector.h"
#include "log_list.h"
#include "path_selector.h"

class CGUIToolDlg : public CDialog {
  DECLARE_DYNAMIC(CGUIToolDlg)
 public:
  // Entries of the id table (1 to 71).
  enum Entry : int {
    kAboutMenuText = 1, kAskDeleteFiles = 2, kAskDeleteFile = 3, kDeletedLine = 4, kDeleteFailedLine = 5,
    kCopyFailedLine = 6, kCanceledLine = 7, kAskCancel = 8, kBadOutputBox = 9, kBadOutputLine = 10,
    kBadLayoutBox = 11, kBadLayoutLine = 12, kNoFilesBox = 13, kNoFilesLine = 14, kUnbalancedBox = 15,
    kUnbalancedLine = 16, kUnknownModeBox = 17, kUnknownModeLine = 18, kSameFileBox = 20, kSameFileLine = 21,
    kFormatsBox = 22, kFormatsLine = 23, kAskOverwrite = 24, kRefusedLine = 25, kMissingInputLine = 26,
    kMessagesStartLine = 27, kMessagesEndLine = 28, kToolFailedLine = 29, kCancelCaption = 30, kRunLine = 31,
    kSecondRunLine = 32, kLayoutFileLine = 33, kStandardLayoutLine = 34, kEncodingKeyLine = 35,
    kStartNumberLine = 36, kBeforeFileLine = 39, kAfterFileLine = 40, kEndLine = 41, kMessageStrings = 42,
    kLogSave = 43, kLogPrint = 44, kLogView = 45, kIdleControl = 46, kDeleteButton = 47, kLayoutControl = 48,
    kClearLayoutButton = 49, kRemoveLayoutButton = 50, kIdleControl2 = 51, kRemoveRangesButton = 52,
    kClearRangesButton = 53, kDarkBlueText = 56, kLogListBox = 57, kOutDirCombo = 58, kOutFileList = 59,
    kOutFileEdit = 60, kRedText = 61, kLayoutCombo = 62, kKeyCombo = 63, kCodeRangeCombo = 64,
    kInputFilterCombo = 65, kInputFilterBCombo = 66, kOutputFilterCombo = 67, kAboutCommand = 68,
    kAboutTemplate = 69, kAboutNotice = 70, kAboutText = 71,
  };
  static constexpr int kIdCount = 71;
  static constexpr int kMessageCount = 100;

  CGUIToolDlg(unsigned templateId, CWnd* parent);
  ~CGUIToolDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // --- slots, in this order
  virtual void PublicAddPath(CString path);
  virtual void PublicApply();
  virtual void InitApplicationNames();
  virtual void InitFontFilter();
  virtual void InitFontSelector();
  virtual void InitLayoutSelector();
  virtual void InitCodeRangeSelector();
  virtual void EnDaControls();
  using CDialog::Serialize;
  virtual void Serialize(CZVXArchive& ar);
  virtual void ApplyZVXLoop();
  virtual int InitLoop();
  virtual int InitProcess();
  virtual int ApplyZVX();
  virtual void ExitProcess(int status);
  virtual void ExitLoop(int status);
  virtual int InitLoopMsgIDs();
  virtual int InitLoopOutDir();
  virtual int InitLoopChaSel();
  virtual int InitLoopChaEnc();
  virtual int InitLoopCount();
  virtual int InitLoopMore();
  virtual int InitLoopMessage();
  virtual int InitProcOutFile();
  virtual int InitProcInExist();
  virtual int InitProcOutExist();
  virtual int InitProcIOPaths();
  virtual int InitProcIOFormats();
  virtual int InitProcMore();
  virtual int InitProcMessage();
  virtual void ExitProcMore(int status);
  virtual void ExitProcMessage(int status);
  virtual void ExitLoopMore(int status);
  virtual void ExitLoopMessage(int status);
  virtual void UpdateOutSelMode();
  virtual void DoDblClickOnDirBox(CPathSelector* selector);
  // The suite's font kinds by extension (case ignored): 0 missing file or unknown,
  // ".be" 1, ".qk" 2, ".qi" 3, ".t1" 4, ".pfa" 5, ".pfb" 6, ".ttf" and ".otf" 8.
  virtual int EvalFontFormat(CString path);

  // --- handlers for the derived dialog's controls
  void OnSysCommand(UINT id, LPARAM lParam) override;
  HICON OnQueryDragIcon() { return m_hIcon; }
  void OnDropFiles(HDROP drop) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) override;
  void OnButtonAbout();
  // Deletes the files selected in the output selector after a question (one for several
  // files, one per file for a single file), each with its companions, and lists every
  // file deleted; a font that cannot be deleted is listed and the rest go on.
  void OnButtonDeleteFiles();
  // The companion files that go with a target font when it is deleted, in the order of
  // deletion (none in the base). The font is asked before it is deleted.
  virtual std::vector<CString> CompanionFiles(const CString& path);
  void OnButtonBrowseCha();
  void OnButtonClearCha();
  void OnButtonRemoveCha();
  void OnSelendokComboChafile();
  void OnSelendokComboChakey();
  void OnStandardLayout();
  void OnButtonRemoveKorrinsel();
  void OnButtonClearKorrinsel();
  void OnKillfocusComboKorrinsel();
  void OnButtonSaveLog();
  void OnButtonPrintLog();
  void OnButtonViewLog();

  // --- further members
  void InitPrefName(CString name);
  void FillFontFilterStandard();
  void ReadPreferences();
  void WritePreferences();
  void SetUpCancelButton();
  void ResetCancelButton();
  void CheckForInterrupt();
  void InterruptProcess();
  void BeginMessage();
  void EndMessage();
  void WriteMessage(CString text, int level);
  void WriteMessage(int stringId);
  void SaveMessage();
  void PrintMessage();
  void ViewMessage();
  void DumpSymesFile(CString path);
  void InitMessageStrings();
  void DelMessageStrings();
  void PrepareTmpFiles();
  void ClearTmpFiles();
  int CopyFileA(const char* from, const char* to, int failIfExists);
  // Why a target cannot be written, by the error of the failed write (nullptr: unknown).
  static const char* TargetFault(DWORD error);
  // The line that says why the target cannot be written (none without a reason).
  void WriteTargetFault(const char* to, const char* why);
  // Copies a text file line by line with the system's line ends (LF); 0 on failure.
  int CopyTextFile(const char* from, const char* to);

  // The text of an entry: its string (with %1 and %2, or printf placeholders for the
  // entries that keep them) or the built-in text; empty when the entry has neither.
  CString EntryText(int entry, const char* s1 = nullptr, const char* s2 = nullptr, const char* s3 = nullptr);
  // The control of an entry, or null when the entry names no control.
  CWnd* EntryControl(int entry);

  // --- members, in order
  unsigned m_nBodySize = 1000;
  int m_bStandardLayout = 0;
  CListBox m_ListBox;
  CComboBox m_Combo1, m_Combo2, m_Combo3;
  HICON m_hIcon = nullptr;
  int m_nIDs[kIdCount];
  CString m_strPrefFile;
  CString m_strNotice, m_strToolName, m_strVersion = "0.00.000", m_strSubtitle;
  CString m_strAbout, m_strTitle;
  CString m_strExeDir, m_strLayoutDir, m_strPersonalDir;
  CString m_strTmpFiles[5];
  CString m_strTmpDir;
  CString m_strDefaultLayout = "quintra.cha", m_strDefaultKey = "ANNumLat1";
  struct FilterTable {
    std::vector<CString> patterns, names;
    int index = 0;
    int Count() const { return static_cast<int>(patterns.size()); }
  };
  FilterTable m_fltInput, m_fltInputB, m_fltOutput;
  CString m_strInput, m_strInputB, m_strOutDir, m_strOutName, m_strOutput;
  CString m_strMore1, m_strMore2, m_strMore3;
  CString m_strLayoutFile, m_strEncodingKey;
  int m_nStartNumber = 1000;
  int m_nTotal = 0, m_nRemaining = 0;
  CString m_strExportDirectory;
  int m_nExportFormat = 0;
  std::vector<CString> m_aExportPaths;
  int m_nPathsAdded = 0;
  int m_bInputDirPerFilter = 0, m_bOutputDirPerFilter = 0;
  int m_bAcceptDropFiles = 0;
  int m_bPrefsInProfile = 1;
  int m_bOpenOnDblClick = 1;
  int m_bOverwriteAll = 0, m_bCanceled = 0, m_bNoOutput = 0, m_bBusy = 0, m_bSkipOutputChecks = 0,
      m_bLogWritten = 0, m_bNoCancelQuestion = 0;
  int m_nLoopMode = 0;
  int m_nRunButtonId = -1;
  CString m_strRunCaption;
  CFile m_prefFile;
  std::unique_ptr<CLogList> m_pLogList;
  std::unique_ptr<CFileFltCombo> m_pInputFilter, m_pInputFilterB, m_pOutputFilter;
  std::unique_ptr<CLayoutSelector> m_pLayoutSelector;
  std::unique_ptr<CCodeRangeSelCombo> m_pCodeRangeSelector;
  CPathSelector* m_pCurInput = nullptr;
  // The input selectors: in-memory collections unless the derived dialog sets its own up
  // (a directory and file list) before InitFontSelector.
  std::unique_ptr<CPathSelector> m_pInput, m_pInputB;
  std::unique_ptr<CPathSelDCFL> m_pOutputSelector;
  std::unique_ptr<CPathSelStandard> m_pStdInput, m_pStdInputB, m_pStdOutput;
  std::vector<CString> m_aMessages;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The state of one run item: the paths of a pair are set before InitProcess.
  bool TwoInputs() const { return m_nLoopMode == 1 || m_nLoopMode == 2; }

 private:
  void RunItem();
  void Enable(int entry, bool on);
  void BoxAndLine(int box, int line, const char* s1 = nullptr, const char* s2 = nullptr);
  // Binds a control object to each control of the id table that the derived dialog did
  // not bind itself, so the dialog objects find their list boxes, combos and lists.
  void BindEntryControls();
  void MakeLogList();
  bool m_bRunButtonSet = false;
  std::vector<std::unique_ptr<CWnd>> m_boundControls;
};
