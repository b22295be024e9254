// Archives: folders of font and data files known to the whole suite by a number 0 to
// 9999, kept as the values "AR%04d" of the machine-wide key
// "SOFTWARE\(Korrin)++\TARSEL\ARCHIVES"; the dialogs that open a file from an archive
// or save one into it, and the one that defines an archive's number.
#pragma once
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "registry_access.h"

constexpr UINT IDD_DEFINE_ARCHIVE_NUMBER = 171, IDD_SAVE_TO_ARCHIVE = 173, IDD_OPEN_FROM_ARCHIVE = 515;
constexpr UINT IDS_SELECT_DIRECTORY = 148, IDS_ARCHIVE_TAKEN = 149, IDS_REPLACE_FONT = 150, IDS_NO_FILE_SELECTED = 151,
               IDS_NO_ARCHIVE = 152, IDS_REGISTRY_KEY_FAILED = 153;
enum : int {
  IDC_OPEN_ARCHIVE = 1000, IDC_OPEN_FILES = 1002, IDC_ASSIGN_ARCHIVE = 1013, IDC_SAVE_ARCHIVE = 1111,
  IDC_SAVE_FILES = 1112, IDC_SAVE_NAME = 1113, IDC_ARCHIVE_FOLDER = 1021, IDC_ARCHIVE_NUMBER = 1022,
};
constexpr const char* kArchivesKey = "SOFTWARE\\(Korrin)++\\TARSEL\\ARCHIVES";

namespace editorkit {
// The three dialogs' templates (the open and the save dialog under the program's
// captions) and their strings.
void RegisterArchiveDialogResources(const char* openCaption, const char* saveCaption);
}

// The archive names of the registry, read once when made.
class CArchiveRegistry {
 public:
  CArchiveRegistry();
  int GetFirstName(std::string& name);
  int GetNextName(std::string& name);
  // The archive's folder with a final '/' (empty data stays empty); 0 and "" when the
  // archive is unknown.
  int GetArchivePath(const std::string& name, std::string& folder) const;
  // Asks for a folder and a number and writes the archive; 1 with its name when the
  // value was written.
  int AssignArchive(std::string& name);
  const std::vector<std::string>& Names() const { return m_names; }

 private:
  std::vector<std::string> m_names;
  size_t m_nPosition = 0;
  CRegistryAccess m_registry;
  std::string m_strKey = kArchivesKey;
};

// "Define Archive Number": 0 to 9999 for the folder shown.
class CDefineArchiveNumberDlg : public CDialog {
 public:
  explicit CDefineArchiveNumberDlg(CWnd* parent = nullptr) : CDialog(IDD_DEFINE_ARCHIVE_NUMBER, parent) {}
  UINT m_nArchiveNumber = 0;
  CString m_strFolder;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// What the open and the save dialog share: the archive combo, the file list of the
// chosen archive and the masks.
class CArchiveFileDlg : public CDialog {
 public:
  CArchiveFileDlg(UINT idTemplate, CWnd* parent, int comboId, int listId);
  CArchiveRegistry m_archives;
  CComboBox m_comboArchive;
  CListBox m_listFiles;
  CString m_strMask1, m_strMask2, m_strMask3;
  CString m_strPath;
  // Lists the names of the chosen archive's folder that match the mask (without regard
  // to case), by path: the process's current directory stays as it is.
  void FillFileList(const CString& mask);
  // The chosen archive's folder with its final '/', or "".
  std::string ArchiveFolder() const;
  void OnAssignAnArchive();

 protected:
  BOOL InitArchives();
  void FillAllMasks();
  virtual void OnSelchangeArchive() = 0;
  int m_comboId, m_listId;
};

// The open dialog ("Open data from archive", "Open font from archive").
class COpenFromArchiveDlg : public CArchiveFileDlg {
 public:
  explicit COpenFromArchiveDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSelchangeCombo1000() { OnSelchangeArchive(); }
  void OnSelchangeList1002();
  void OnDblclkList1002();

 protected:
  void OnSelchangeArchive() override;
};

// The save dialog ("Save data to archive", "Save font into archive"), with the rule that keeps a typed name a plain file name with
// the extension of the first mask.
class CSaveToArchiveDlg : public CArchiveFileDlg {
 public:
  explicit CSaveToArchiveDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSelchangeCombo1111() { OnSelchangeArchive(); }
  void OnSelchangeList1112();
  void OnDblclkList1112();
  void OnChangeEdit1113();
  CString m_strOutputName;
  int m_bConfirmReplace = 1;
  CEdit m_editName;  // edit 1113

 protected:
  void OnSelchangeArchive() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ApplySaveRule();
  bool m_bWritingName = false;
};
