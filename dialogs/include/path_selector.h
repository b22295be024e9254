// The path selector family: objects with which a dialog lets the user choose files or
// directories, read by every consumer through the batch loop (LoopStart; while LoopRun:
// LoopGetPath, LoopNext), a single open path (OpenGetPath) or a save path (SaveGetPath).
#pragma once
#include <memory>

#include "afx_coll.h"
#include "afx_filedlg.h"
#include "dialog_item.h"
#include "file_filter.h"

// Lets a dialog gather file or directory paths in several ways behind one interface,
// CPathSelector, whose virtual loop methods hand consumers one path at a time. The bits of this
// enum are combined with | into the mode of a selector, and a file filter supplies the kinds of
// file. CPathCollector puts adding and removing on top of three storage methods, which its combo,
// list, edit and memory forms override. CPathSelDCFL is not a collector itself but owns one,
// beside a directory combo box and a file-name edit.
enum PathSelectionMode : int {
  multi_file = 0x0001,
  all_file = 0x0002,
  show_drives = 0x0010,
  show_subdirs = 0x0020,
  list_subdirs = 0x0040,
  path_per_filter = 0x0080,
  alert_invalid = 0x0100,
};

class CPathSelector : public CDialogItem {
 public:
  CPathSelector(CWnd* parent, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
                CString* descriptions, CString* defExt);
  CPathSelector(CWnd* parent, int mode, CString* dir, CFileFilter* filter, CString* defExt);
  ~CPathSelector() override;
  // A memberwise copy would duplicate m_pFilter together with m_bOwnFilter, leaving two selectors
  // that both count as owner of one filter, so copying is ruled out.
  CPathSelector(const CPathSelector&) = delete;
  CPathSelector& operator=(const CPathSelector&) = delete;

  void Serialize(CZVXArchive& ar) override;
  void Update(int) override;
  virtual int GetCount();
  virtual void SetMode(int mode, int refresh);
  virtual void AddMode(int bits, int refresh);
  virtual void RmvMode(int bits, int refresh);
  virtual void SetDirPath(const CString& path);
  virtual int LoopCount();
  // The first path has to be in place when this returns, because a consumer calls LoopGetPath
  // before its first LoopNext. With three paths, LoopRun is asked four times, and LoopGetPath and
  // LoopNext are called three times each.
  virtual void LoopStart();
  virtual int LoopRun();
  virtual void LoopNext();
  virtual CString LoopGetPath();
  virtual CString SaveGetPath();
  virtual CString OpenGetPath();
  virtual void OnSelendokComboFlt();
  virtual void OnKillFocusComboDir();
  virtual void OnSelendokComboDir();
  virtual void OnDblclkListFile();
  virtual void OnClickListFile();
  virtual void OnSelendokComboFile();
  virtual void OnButtonBrowse();
  virtual void OnButtonSelectAll();
  virtual void OnButtonSelectNon();
  virtual int SelectFile(const CString& path, int select);
  virtual void SelectAll(int select, int kind);
  virtual void OnButtonAddFile(CString path, int refresh);
  virtual void OnButtonAddFiles(CPathSelector* source, int refresh);
  virtual void OnDropAddFiles(HDROP drop, int refresh);
  virtual void OnButtonRemove(int what, CString* path, int refresh);

  // Not virtual, as is DeleteSelectedFiles: a derived class that declares its own version is
  // bypassed by calls made through a CPathSelector pointer.
  void UpdateFilterPath(int fromFilter);
  void DeleteSelectedFiles(int refresh);

  int GetMode() const { return m_nSelectionMode; }
  // The filter stays under the control of its owner, so a caller must not delete it. It stores its
  // index from 0, but GetFltIndex counts from 1 as the common file dialogs do: a stored 2 is given
  // as 3.
  CFileFilter* GetFilter() const { return m_pFilter; }
  // This and CurPath return references to members, which change with the selector and end with it.
  // Copy the string to keep a path across further calls.
  const CString& NewPath() const { return m_strNewPath; }
  const CString& CurPath() const { return m_strCurPath; }
  // Either of the two low bits is enough. Mode 0x0081 (multi_file with path_per_filter) masked
  // with 0x0003 leaves 1, so TRUE; 0x0080 alone leaves 0, so FALSE.
  BOOL IsMultiple() const { return (m_nSelectionMode & (multi_file | all_file)) != 0; }

 protected:
  CString m_strNewPath;
  CString m_strCurPath;
  CString m_strDefExt;
  CFileFilter* m_pFilter = nullptr;
  // Starts as owner, which suits a filter the selector creates. For a filter passed in by a caller
  // that deletes it itself, as a dialog holding it in a unique_ptr does, this must be 0, or the
  // filter would be deleted twice.
  int m_bOwnFilter = 1;
  int m_bAllSelected = 0;
  // The loop position is a member, so a selector can run one loop at a time; a second loop nested
  // over the same object would move the outer one. Use two selectors to walk two sets side by
  // side.
  int m_nLoopIndex = -1;
  int m_nLoopCount = 0;
  CString m_strLoopPath;
  CString m_strSavePath;
  int m_nSelectionMode = 0;
};

// The standard selector: the common Open and Save As dialogs and the folder browser.
class CPathSelStandard : public CPathSelector {
 public:
  CPathSelStandard(CWnd* parent, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
                   CString* descriptions, CString* defExt);
  CPathSelStandard(CWnd* parent, int mode, CString* dir, CFileFilter* filter, CString* defExt);
  ~CPathSelStandard() override;
  void Serialize(CZVXArchive& ar) override;
  void Update(int) override;
  void LoopNext() override;
  CString SaveGetPath() override;
  void SetDefName(CString name) { m_strDefName = name; }

 protected:
  CString m_strDefName;
  std::unique_ptr<CFileDialog> m_pFileDialog;
  // A position is valid only for the file dialog that issued it, so it must be dropped or renewed
  // whenever m_pFileDialog is replaced. Null means that no further file is waiting.
  POSITION m_posNextFile = nullptr;
};

// Collectors: selectors holding a collection of paths.
class CPathCollector : public CPathSelector {
 public:
  // While this constructor runs, Add, Find and Rmv still resolve to the versions of
  // CPathCollector. A storage form can therefore put paths into its control only from its own
  // constructor, after the control pointer is set.
  CPathCollector(CWnd* parent, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
                 CString* descriptions);
  CPathCollector(CWnd* parent, int mode, CString* dir, CFileFilter* filter);
  void Serialize(CZVXArchive& ar) override;
  // The storage forms below do not override the three button methods, so a change to them reaches
  // the combo, list, edit and memory forms alike.
  void OnButtonAddFile(CString path, int refresh) override;
  void OnButtonAddFiles(CPathSelector* source, int refresh) override;
  void OnButtonRemove(int what, CString* path, int refresh) override;

 protected:
  // Storage of the collection.
  virtual void Add(CString path);
  // Not pure, like Add and Rmv: a new storage form that leaves one out still compiles and silently
  // runs the version of this class.
  virtual int Find(CString path);
  virtual void Rmv(CString path, int what);
};

class CPathColCombo : public CPathCollector {
 public:
  CPathColCombo(CWnd* parent, int comboId, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
                CString* descriptions);
  CPathColCombo(CWnd* parent, int comboId, int mode, CString* dir, CFileFilter* filter);
  void Serialize(CZVXArchive& ar) override;
  int GetCount() override;
  void LoopNext() override;
  CComboBox* Combo() const { return m_pCombo; }

 protected:
  void Add(CString path) override;
  int Find(CString path) override;
  void Rmv(CString path, int what) override;
  CComboBox* m_pCombo = nullptr;
};

class CPathColList : public CPathCollector {
 public:
  CPathColList(CWnd* parent, int listId, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
               CString* descriptions);
  CPathColList(CWnd* parent, int listId, int mode, CString* dir, CFileFilter* filter);
  // Takes the list control itself instead of its id. The overloads differ in the second argument
  // alone: a literal 0 selects the id form, nullptr this one.
  CPathColList(CWnd* parent, CListCtrl* list, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
               CString* descriptions);
  CPathColList(CWnd* parent, CListCtrl* list, int mode, CString* dir, CFileFilter* filter);
  void Serialize(CZVXArchive& ar) override;
  void Update(int) override;
  int GetCount() override;
  void LoopNext() override;
  int SelectFile(const CString& path, int select) override;
  void SelectAll(int select, int kind) override;
  CListCtrl* List() const { return m_pList; }

 protected:
  void Add(CString path) override;
  int Find(CString path) override;
  void Rmv(CString path, int what) override;
  CListCtrl* m_pList = nullptr;
};

class CPathColEdit : public CPathCollector {
 public:
  CPathColEdit(CWnd* parent, int editId, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
               CString* descriptions);
  CPathColEdit(CWnd* parent, int editId, int mode, CString* dir, CFileFilter* filter);
  void Serialize(CZVXArchive& ar) override;
  int GetCount() override;
  void LoopNext() override;

 protected:
  void Add(CString path) override;
  int Find(CString path) override;
  void Rmv(CString path, int what) override;
  CEdit* m_pEdit = nullptr;
};

class CPathColMemory : public CPathCollector {
 public:
  CPathColMemory(CWnd* parent, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
                 CString* descriptions);
  CPathColMemory(CWnd* parent, int mode, CString* dir, CFileFilter* filter);
  ~CPathColMemory() override;
  void Serialize(CZVXArchive& ar) override;
  int GetCount() override;
  void LoopNext() override;

 protected:
  void Add(CString path) override;
  // The position of the path in the collection, searched in place (a batch of dropped
  // or added files stays linear per file).
  int Find(CString path) override;
  void Rmv(CString path, int what) override;
  void DeleteAllStrings();
  // Unlike the controls of the other forms, which are plain pointers, the storage here belongs to
  // the collector and goes with it.
  std::unique_ptr<CStringArray> m_pStrings;
};

// The selector built from a directory combo box, a file list, a file-name edit and a
// filter combo box of the host dialog (each of the first three optional).
class CPathSelDCFL : public CPathSelector {
 public:
  CPathSelDCFL(CWnd* parent, int dirComboId, int listId, int editId, int mode, CString* dir, int fltComboId,
               int fltIndex, int fltCount, CString* patterns, CString* descriptions, CString* defExt);
  CPathSelDCFL(CWnd* parent, int dirComboId, int listId, int editId, int mode, CString* dir, CFileFilter* filter,
               CString* defExt);
  ~CPathSelDCFL() override;
  void Serialize(CZVXArchive& ar) override;
  void Update(int keepList) override;
  void LoopStart() override;
  void LoopNext() override;
  CString SaveGetPath() override;
  void OnKillFocusComboDir() override;
  void OnClickListFile() override;
  void OnButtonRemove(int what, CString* path, int refresh) override;
  int SelectFile(const CString& name, int select) override;
  void SelectAll(int select, int kind) override;
  CPathCollector* Collector() const { return m_pCollector.get(); }

 protected:
  void Init(int dirComboId, int listId, int editId, CString* dir);
  void BuildSavePath();
  void FillFileEdit();
  CString DirPrefix();

  // Stays null when the dialog has no directory combo box, and m_pEditFile likewise without an
  // edit, so test either before use.
  CComboBox* m_pComboDir = nullptr;
  // Held by its base type, so the rest of the class does not depend on the storage form; the
  // virtual destructor of CPathSelector makes deletion through this pointer run the right one.
  std::unique_ptr<CPathCollector> m_pCollector;
  CEdit* m_pEditFile = nullptr;
};
