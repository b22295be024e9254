// CDialogItem, the base of every dialog object, and DlgUtil, the functions the dialog
// objects and the programs share: control lookup, directory combos and file lists,
// paths and temporary files, filter patterns, layout keys, the folder browser, opening
// a document with its viewer, and the listing functions of the older message form.
//
// Paths are POSIX paths with '/'. There are no drive letters: the "drives" are the
// root folder and the home folder.
#pragma once
#include <fstream>

#include "afx_ctrl.h"
#include "afx_file.h"
#include "afx_string.h"
#include "zvx_archive.h"

class CPathCollector;

class CDialogItem {
 public:
  explicit CDialogItem(CWnd* pParent);
  virtual ~CDialogItem();
  virtual void Serialize(CZVXArchive& ar);
  virtual void Update(int);
  static void SplitPath(CString path, CString& dir, CString& title, CString& ext);
  CWnd* GetParentWnd() const { return m_pParent; }

 protected:
  CComboBox* GetComboBox(int id);
  CListCtrl* GetListCtrl(int id);
  CEdit* GetEdit(int id);
  void AlertInvalPath(CString path, int code, int bShow);
  int ConfirmFileOverwrite(CString path);

  CWnd* m_pParent;
};

class DlgUtil {
 public:
  DlgUtil();

  static int m_numdrives;    // usable "drives": the root folder and the home folder
  static int m_idrive[26];   // their numbers, 1 and up
  static CString DriveRoot(int drive);  // "/" for 1, the home folder for 2

  // Control lookup.
  static CWnd* GetWnd(CWnd* parent, int id);
  static CButton* GetButton(CWnd* parent, int id);
  static CEdit* GetEdit(CWnd* parent, int id);
  static CListBox* GetListBox(CWnd* parent, int id);
  static CListCtrl* GetListCtrl(CWnd* parent, int id);
  static CComboBox* GetComboBox(CWnd* parent, int id);

  // Directory combo box and file list.
  static void InitFileList(CListCtrl& list);
  static void UpdateFileList(CPathCollector& coll, CComboBox& dirCombo, int bDirs, CWnd* parent);
  static void UpdateFileList(CListCtrl& list, CComboBox& dirCombo, const char* filter, int bDirs, CWnd* parent);
  static CString GetComboDirPath(CComboBox& dirCombo, CListCtrl* list);
  static CString GetComboDirPath(CComboBox& dirCombo, CPathCollector* coll);
  static void AddComboDir(CComboBox& combo, CString dir);
  static void UpdateDirCombo(CComboBox& combo, CString* dir, int bSubDirs, int bDrives, CWnd* parent);
  static void UpdateDirCombo(CComboBox& combo, CListCtrl* list, int bSubDirs, int bDrives, CWnd* parent);
  static void UpdateDirCombo(CComboBox& combo, CPathCollector* coll, int bSubDirs, int bDrives, CWnd* parent);
  static void DeselectDirItems(CListCtrl& list);
  static void SelectAllInFileList(CListCtrl& list, int bSelect);
  static void GetDirPath(CComboBox& combo, CString& dir);
  static int GetNextSelInd(int after, CListCtrl& list);
  static CString GetFileName(int index, CListCtrl& list);
  static CString GetComboText(CComboBox& combo);

  // Paths and files.
  static void SplitPath(CString path, CString& dir, CString& title, CString& ext);
  static CString ParentPath(CString path);
  static void AddSeparator(CString& path);
  static void RmvSeparator(CString& path);
  static CString ReplaceExtension(const CString& path, const char* ext);
  static CString BuildOutputPath(CString inPath, CString outDir, CString ext);
  static int DoesFileExist(const CString& path);
  static int CheckPathName(CString path, int bMustExist, int bDirectory, int);
  static int IsSubDir(CString text);
  static int ReadString(CFile* file, CString* line);
  static CString GetTempFilePath(const char* ext);
  static CString MakeTempDirectory();
  static void RemoveTempDirectory(CString dir);
  static CString GetExePath(CString name);
  static CString GetPersonalPath(CString name);
  static int BrowsePath(CString& path, int titleId);
  static int OpenDocument(HWND owner, CString& path);

  // Filter patterns.
  static CString ExtensionFilter(CString patterns, int mode);
  static int PassFilter(CString name, const char* patterns);

  // Layout keys and formats.
  static CString TranslateKeys(CString text);
  static void InitCHAData(CComboBox& keyCombo, CString& chaPath, CString& key);
  static int CheckChaFile(CString chaPath, CString key);
  static void FillFormatCombo(CComboBox& combo);
  static int GetFontExtension(CString format, CString& ext);

  // Messages of the older procedural form, into an edit or a list box of the caller.
  static void BeginMessage(CEdit& edit, int& overflow, std::ofstream*& stream, char* path);
  static void BeginMessage(CListBox& list, int& overflow, std::ofstream*& stream, char* path);
  static void WriteMessage(const char* text, CEdit& edit, int& overflow, std::ofstream* stream, int bNewLine);
  static void WriteMessage(const char* text, CListBox& list, int& overflow, std::ofstream* stream, int bNewLine);
  static void EndMessage(CEdit& edit, int& overflow, std::ofstream*& stream, char* path);
  static void EndMessage(CListBox& list, int& overflow, std::ofstream*& stream, char* path);
  static void SaveMessage(const char* newPath, const char* logPath);
  static void DoSaveMsgDlg(const char* logPath);
  static void DoPrintMsgDlg(const char* path);
  // The list-box step shared by the log list: a new item or an append to the last one,
  // clear and flag when the list box is full, scroll so the new line shows.
  static void ListBoxLine(CListBox& list, const char* line, int bNewLine, int& overflow);

  // The text of a host string, or the built-in fallback when the program has none.
  static CString HostString(UINT id, const char* fallback);
  static CString HostString(UINT id, const char* fallback, const char* arg1);
};

// Temporary files of the dialog layer are made in this folder ($TMPDIR or /tmp).
CString DlgTempFolder();
