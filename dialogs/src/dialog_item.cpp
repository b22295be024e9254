/*
 * Supports dialogs that choose files and folders: it fills a folder combo and a file list, splits,
 * checks and builds paths, filters names, and writes message listings to a control and a temporary
 * file. The combo's selection is the current folder; GetComboDirPath joins it with a chosen
 * bracketed entry, UpdateDirCombo shows the result and UpdateFileList lists its contents.
 * CDialogItem passes its control lookups and path splitting on to DlgUtil. A listing runs through
 * BeginMessage, WriteMessage and EndMessage in that order, and the caller keeps the overflow flag,
 * stream and path buffer between the calls.
 */
#include "dialog_item.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "afx_filedlg.h"
#include "afx_gdi.h"
#include "afx_profile.h"
#include "cha_list.h"
#include "path_selector.h"
#include "raster_dc.h"
#include "string_table.h"
#include "win_files.h"

namespace {
constexpr int kMaxPath = 260;

bool ends_with_sep(const CString& s) { return !s.IsEmpty() && s[s.GetLength() - 1] == '/'; }

// Names in a folder, in the system's sorted order (the lists sort them again).
std::vector<std::pair<std::string, bool>> folder_entries(const std::string& dir) {
  std::vector<std::pair<std::string, bool>> out;
  DIR* d = ::opendir(dir.c_str());
  // A folder that cannot be opened looks the same to the callers as one without entries.
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // The entry's own type where the folder gives it; links (to folders too) and unknown
    // types are looked up.
    bool isDir = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      // A link whose target is gone fails stat and is listed as a file.
      isDir = ::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    out.emplace_back(name, isDir);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

std::string current_dir() {
  char buf[4096];
  // The root stands in when getcwd fails, so callers get a usable folder in every case.
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

bool is_dir(const std::string& p) {
  struct stat st {};
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Trailing slashes go, because UpdateDirCombo compares whole paths with this one and appends "/"
// to it for its prefix test. A missing or empty HOME gives the root.
std::string home_dir() {
  const char* h = std::getenv("HOME");
  std::string s = h && *h ? h : "/";
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

DlgUtil g_dlgUtil;  // fills the drive table when the library is loaded
}  // namespace

// The result may or may not end with a separator, as TMPDIR has it; GetTempFilePath adds one where
// needed.
CString DlgTempFolder() {
  const char* t = std::getenv("TMPDIR");
  CString s = t && *t ? t : "/tmp";
  return s;
}

// ---------------------------------------------------------------------------------------
// CDialogItem

CDialogItem::CDialogItem(CWnd* pParent) : m_pParent(pParent) {}
CDialogItem::~CDialogItem() = default;

// The first operand only names the key, the second is the value. Loading must read the value even
// though nothing uses it: a file archive holds bare values in call order, and skipping one would
// shift all that follow.
void CDialogItem::Serialize(CZVXArchive& ar) {
  if (ar.IsStoring()) {
    ar << "DialogItemClass" << CString("CDialogItem");
  } else {
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
  }
}

void CDialogItem::Update(int) {}

void CDialogItem::SplitPath(CString path, CString& dir, CString& title, CString& ext) {
  DlgUtil::SplitPath(path, dir, title, ext);
}

CComboBox* CDialogItem::GetComboBox(int id) { return DlgUtil::GetComboBox(m_pParent, id); }
CListCtrl* CDialogItem::GetListCtrl(int id) { return DlgUtil::GetListCtrl(m_pParent, id); }
CEdit* CDialogItem::GetEdit(int id) { return DlgUtil::GetEdit(m_pParent, id); }

// Takes the codes CheckPathName returns. Code 0 shows nothing, and code 1 lands in the default
// branch.
void CDialogItem::AlertInvalPath(CString path, int code, int bShow) {
  if (!bShow || !code) return;
  const CString quoted = "\"" + path + "\"";
  // HostString without a fallback returns an empty text when the string is missing, which selects
  // the built-in wording.
  CString text;
  switch (code) {
    case 2: text = DlgUtil::HostString(13008, nullptr, path); if (text.IsEmpty()) text = "File not found: " + quoted + "."; break;
    case 3: text = DlgUtil::HostString(13009, nullptr, path); if (text.IsEmpty()) text = "File not found: " + quoted + "."; break;
    case 4: text = DlgUtil::HostString(13010, nullptr, path); if (text.IsEmpty()) text = quoted + "is a directory but should be a file."; break;
    case 5: text = DlgUtil::HostString(13011, nullptr, path); if (text.IsEmpty()) text = quoted + "is a file but should be a directory."; break;
    default: text = DlgUtil::HostString(13023, "Sorry, you must enter a file name."); break;
  }
  AfxMessageBox(text.str(), MB_OK | MB_ICONEXCLAMATION);
}

// Returns the answer of the message box, IDOK or IDCANCEL. The second button is the default, so a
// plain Enter keeps the existing file.
int CDialogItem::ConfirmFileOverwrite(CString path) {
  CString text = DlgUtil::HostString(13012, nullptr, path);
  if (text.IsEmpty()) text = "Replace existing file \"" + path + "\"?";
  return AfxMessageBox(text.str(), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
}

// ---------------------------------------------------------------------------------------
// DlgUtil: strings, drives, controls

int DlgUtil::m_numdrives = 0;
int DlgUtil::m_idrive[26] = {};

// Enters two drives, numbered 1 and 2, the numbers DriveRoot tells apart.
DlgUtil::DlgUtil() {
  m_numdrives = 2;
  m_idrive[0] = 1;
  m_idrive[1] = 2;
}

// Drive 2 is the home folder, any other number the root.
CString DlgUtil::DriveRoot(int drive) { return drive == 2 ? CString(home_dir()) : CString("/"); }

// An empty string counts as missing, so the fallback also replaces a string that exists but has no
// text.
CString DlgUtil::HostString(UINT id, const char* fallback) {
  const std::string s = AfxLoadString(id);
  return s.empty() ? CString(fallback) : CString(s);
}

// The argument is put into whichever text is used. A null fallback is allowed here and gives an
// empty result, which callers test for.
CString DlgUtil::HostString(UINT id, const char* fallback, const char* arg1) {
  const std::string s = AfxLoadString(id);
  if (s.empty()) return fallback ? AfxFormatText(fallback, arg1) : CString();
  return AfxFormatText(s.c_str(), arg1);
}

// Null for a missing parent or an id of 0 or less, so callers can ask for controls a dialog does
// not have.
CWnd* DlgUtil::GetWnd(CWnd* parent, int id) { return parent && id > 0 ? parent->GetDlgItem(id) : nullptr; }

namespace {
// Checks the class before the cast: an id that belongs to another kind of control gives null, not
// a pointer of the wrong type. Derived classes pass.
template <typename T>
T* typed(CWnd* w, const CRuntimeClass* cls) {
  return w && w->IsKindOf(cls) ? static_cast<T*>(w) : nullptr;
}
}  // namespace

CButton* DlgUtil::GetButton(CWnd* p, int id) { return typed<CButton>(GetWnd(p, id), RUNTIME_CLASS(CButton)); }
CEdit* DlgUtil::GetEdit(CWnd* p, int id) { return typed<CEdit>(GetWnd(p, id), RUNTIME_CLASS(CEdit)); }
CListBox* DlgUtil::GetListBox(CWnd* p, int id) { return typed<CListBox>(GetWnd(p, id), RUNTIME_CLASS(CListBox)); }
CListCtrl* DlgUtil::GetListCtrl(CWnd* p, int id) { return typed<CListCtrl>(GetWnd(p, id), RUNTIME_CLASS(CListCtrl)); }
CComboBox* DlgUtil::GetComboBox(CWnd* p, int id) { return typed<CComboBox>(GetWnd(p, id), RUNTIME_CLASS(CComboBox)); }

// ---------------------------------------------------------------------------------------
// Directory combo box and file list

void DlgUtil::InitFileList(CListCtrl& list) {
  list.ModifyStyle(LVS_SORTDESCENDING, LVS_SORTASCENDING | LVS_SHOWSELALWAYS);
  list.DeleteAllItems();
  // Each deletion moves the next column to index 0; the loop ends when none is left to delete.
  while (list.DeleteColumn(0)) {
  }
  list.InsertColumn(0, HostString(13001, "Name"), LVCFMT_LEFT);
  CRect r;
  list.GetClientRect(&r);
  constexpr int kScrollBarWidth = 16;
  // Room is kept for a vertical scroll bar, so that its appearance does not force a horizontal
  // one. A very narrow list gets width 0, not a negative one.
  list.SetColumnWidth(0, std::max(0, r.Width() - kScrollBarWidth));
}

// Folders go in as "[name]", the form IsSubDir recognises and step_into takes apart; files go in
// under their bare names.
void DlgUtil::UpdateFileList(CPathCollector& coll, CComboBox& dirCombo, int bDirs, CWnd*) {
  coll.OnButtonRemove(2, nullptr, 0);
  CString dir;
  const int sel = dirCombo.GetCurSel();
  if (sel >= 0) dirCombo.GetLBText(sel, dir);
  std::string d = dir.str();
  // Also reached when the combo has no selection, since is_dir refuses an empty path.
  if (!is_dir(d)) d = current_dir();  // "*.*" in the current folder
  for (const auto& [name, isDir] : folder_entries(d)) {
    if (isDir) {
      // ".." is left out at the root, which has no parent to step into.
      if (!bDirs || name == "." || (name == ".." && d == "/")) continue;
      coll.OnButtonAddFile(CString("[" + name + "]"), 0);
    } else {
      coll.OnButtonAddFile(CString(name), 0);
    }
  }
}

// Wraps the list in a collector that lives for this one call and fills it through the overload
// above. A list that is not limited to a single selection gets multi_file.
void DlgUtil::UpdateFileList(CListCtrl& list, CComboBox& dirCombo, const char* filter, int bDirs, CWnd* parent) {
  CString pattern(filter);
  const int mode = (list.GetStyle() & LVS_SINGLESEL) ? 0 : multi_file;
  CPathColList coll(parent, &list, mode, nullptr, 0, pattern.IsEmpty() ? 0 : 1, &pattern, &pattern);
  UpdateFileList(coll, dirCombo, bDirs, parent);
}

namespace {
// Applies a bracketed entry to a folder: "/usr/lib" with "[bin]" gives "/usr/lib/bin", and with
// "[..]" gives "/usr". From "/usr" the parent is "/", not an empty path. Without an entry the
// folder comes back unchanged.
CString step_into(CString dir, CString entry, bool found) {
  if (!found) return dir;
  if (entry.GetLength() >= 3) entry = entry.Mid(1, entry.GetLength() - 2);
  if (entry != "..") {
    if (!ends_with_sep(dir)) dir += '/';
    dir += entry;
  } else {
    const int p = dir.ReverseFind('/');
    dir = p > 0 ? dir.Left(p) : CString(p == 0 ? "/" : "");
  }
  return dir;
}
}  // namespace

// Looks only at the first selected item. Item data 1 marks a folder entry; with a file selected
// the combo's folder is returned as it is.
CString DlgUtil::GetComboDirPath(CComboBox& dirCombo, CListCtrl* list) {
  CString dir;
  const int sel = dirCombo.GetCurSel();
  if (sel >= 0) dirCombo.GetLBText(sel, dir);
  if (!list) return dir;
  const int i = list->GetNextItem(-1, LVNI_SELECTED);
  const bool found = i >= 0 && list->GetItemData(i) == 1;
  return step_into(dir, found ? list->GetItemText(i, 0) : CString(), found);
}

// The collector has no item data to ask here, so the brackets decide; the first bracketed path
// wins.
CString DlgUtil::GetComboDirPath(CComboBox& dirCombo, CPathCollector* coll) {
  CString dir;
  const int sel = dirCombo.GetCurSel();
  if (sel >= 0) dirCombo.GetLBText(sel, dir);
  if (!coll) return dir;
  CString entry;
  bool found = false;
  for (coll->LoopStart(); coll->LoopRun(); coll->LoopNext()) {
    const CString p = coll->LoopGetPath();
    if (IsSubDir(p)) {
      entry = p;
      found = true;
      break;
    }
  }
  return step_into(dir, entry, found);
}

void DlgUtil::AddComboDir(CComboBox& combo, CString dir) {
  if (dir.IsEmpty()) return;
  if (dir == "/") {
    combo.AddString("/");
    return;
  }
  // One trailing separator is removed, so a folder appears in the same form whether or not the
  // caller's path ended with one.
  if (ends_with_sep(dir)) dir = dir.Left(dir.GetLength() - 1);
  if (!dir.IsEmpty()) combo.AddString(dir);
}

// Lists the subfolders first, then the folder with its parents up to the root, then the drives,
// and selects the folder itself. For "/usr/lib" the middle part is "/usr/lib", "/usr" and "/". A
// null or invalid dir falls back to the current folder.
void DlgUtil::UpdateDirCombo(CComboBox& combo, CString* dir, int bSubDirs, int bDrives, CWnd*) {
  std::string d = dir ? dir->str() : std::string();
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  if (!is_dir(d)) d = current_dir();
  const std::string home = home_dir();
  // The slash in the prefix keeps "/home/ab" from counting as a folder below "/home/a".
  const bool underHome = home != "/" && (d == home || d.rfind(home + "/", 0) == 0);
  // The folders to list, in the order they are added (as AddComboDir gives them).
  std::vector<CString> folders;
  auto add = [&folders](std::string f) {
    if (f.empty()) return;
    if (f != "/" && f.back() == '/') f.pop_back();
    if (!f.empty()) folders.emplace_back(f);
  };
  if (bSubDirs)
    for (const auto& [name, isDir] : folder_entries(d))
      if (isDir && name != "." && name != "..") add(d == "/" ? "/" + name : d + "/" + name);
  CString remembered;
  // The first pass stores the folder itself as the one to select. A relative path ends at the root
  // too: once no slash is left, the next step is "/".
  for (std::string p = d;;) {
    add(p);
    if (remembered.IsEmpty()) remembered = p;
    if (p == "/" || p.size() <= 1) break;
    const size_t slash = p.rfind('/');
    p = slash == 0 || slash == std::string::npos ? std::string("/") : p.substr(0, slash);
  }
  if (bDrives) {
    if (underHome) add("/");
    if (!underHome && home != "/") add(home);
  }
  // A combo that lists these folders already (in this order, no item data) keeps its
  // items: emptying and filling it again lays every item out anew. A sorted combo is
  // filled again.
  bool same = !(combo.GetStyle() & CBS_SORT) && combo.GetCount() == static_cast<int>(folders.size());
  for (int i = 0; same && i < static_cast<int>(folders.size()); ++i) {
    CString item;
    combo.GetLBText(i, item);
    same = item == folders[static_cast<size_t>(i)] && combo.GetItemData(i) == 0;
  }
  if (!same) {
    combo.ResetContent();
    for (const CString& f : folders) combo.AddString(f);
  }
  if (!remembered.IsEmpty()) {
    // the folder itself, not a subfolder whose path begins with it
    int i = combo.FindStringExact(-1, remembered);
    // FindString also accepts an item that merely begins with the text, hence only the second
    // choice. If that fails as well, -1 clears the selection.
    if (i < 0) i = combo.FindString(-1, remembered);
    combo.SetCurSel(i);
  } else {
    combo.SetWindowText(dir ? dir->GetString() : "");
  }
}

void DlgUtil::UpdateDirCombo(CComboBox& combo, CListCtrl* list, int bSubDirs, int bDrives, CWnd* parent) {
  // The new folder is worked out from the combo's present selection and copied to d before the
  // refill can drop the items it came from.
  CString d = GetComboDirPath(combo, list);
  UpdateDirCombo(combo, &d, bSubDirs, bDrives, parent);
}

void DlgUtil::UpdateDirCombo(CComboBox& combo, CPathCollector* coll, int bSubDirs, int bDrives, CWnd* parent) {
  CString d = GetComboDirPath(combo, coll);
  UpdateDirCombo(combo, &d, bSubDirs, bDrives, parent);
}

// A single selected folder is left alone, because that is how the user steps into it. In a
// selection of two or more items the folders lose their mark and only files remain.
void DlgUtil::DeselectDirItems(CListCtrl& list) {
  if (list.GetSelectedCount() < 2) return;
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetItemData(i) == 1) list.SetItemState(i, 0, LVIS_SELECTED);
}

// Folder entries keep their state both when selecting and when deselecting.
void DlgUtil::SelectAllInFileList(CListCtrl& list, int bSelect) {
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetItemData(i) != 1) list.SetItemState(i, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// The result ends with "/" so that a file name can be appended directly. An empty text stays
// empty; a separator would turn it into the root.
void DlgUtil::GetDirPath(CComboBox& combo, CString& dir) {
  dir = GetComboText(combo);
  if (!dir.IsEmpty() && !ends_with_sep(dir)) dir += '/';
}

// Start with -1 and pass each result back in to walk through the selected files. Folder entries
// are skipped, and -1 marks the end.
int DlgUtil::GetNextSelInd(int after, CListCtrl& list) {
  for (int i = list.GetNextItem(after, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
    if (list.GetItemData(i) != 1) return i;
  return -1;
}

CString DlgUtil::GetFileName(int index, CListCtrl& list) { return list.GetItemText(index, 0); }

// A selected item takes precedence; typed text is used only when nothing is selected and the combo
// has an edit field.
CString DlgUtil::GetComboText(CComboBox& combo) {
  CString t;
  const int sel = combo.GetCurSel();
  if (sel >= 0) {
    combo.GetLBText(sel, t);
  } else if (combo.HasEdit()) {
    combo.GetWindowText(t);
  }
  return t;
}

// ---------------------------------------------------------------------------------------
// Paths and files

void DlgUtil::SplitPath(CString path, CString& dir, CString& title, CString& ext) {
  const int slash = path.ReverseFind('/');
  dir = slash >= 0 ? path.Left(slash + 1) : CString();
  title = slash >= 0 ? path.Mid(slash + 1) : path;
  const int dot = title.ReverseFind('.');
  ext = dot >= 0 ? title.Mid(dot) : CString();
  if (dot >= 0) title = title.Left(dot);
}

// The result has no trailing slash, so the parent of "/a" is empty, as is that of a bare name.
CString DlgUtil::ParentPath(CString path) {
  const int slash = path.ReverseFind('/');
  return slash >= 0 ? path.Left(slash) : CString();
}

// An empty path becomes "/", which is the root; callers for whom empty means no folder must test
// before the call.
void DlgUtil::AddSeparator(CString& path) {
  if (!ends_with_sep(path)) path += '/';
}

// The root keeps its slash, as it would otherwise become an empty path.
void DlgUtil::RmvSeparator(CString& path) {
  if (ends_with_sep(path) && path != "/") path = path.Left(path.GetLength() - 1);
}

// ext comes without its point, which is added here: "/a.b/c" with "pfb" gives "/a.b/c.pfb".
CString DlgUtil::ReplaceExtension(const CString& path, const char* ext) {
  // only a point of the file name starts its extension, not one of a folder name
  const int dot = path.ReverseFind('.');
  const int slash = path.ReverseFind('/');
  const CString base = dot > slash ? path.Left(dot) : path;
  return base + "." + CString(ext);
}

// Nothing is inserted between the parts, so outDir must end with a separator and ext must begin
// with its point.
CString DlgUtil::BuildOutputPath(CString inPath, CString outDir, CString ext) {
  CString dir, title, e;
  SplitPath(inPath, dir, title, e);
  return outDir + title + ext;
}

// Opens the file for reading, so one that exists but may not be read counts as absent. Folders
// give 0, although fopen can succeed on them.
int DlgUtil::DoesFileExist(const CString& path) {
  if (path.IsEmpty() || is_dir(path.str())) return 0;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

// Returns 0 for a usable path, 1 for an empty, too long or unreachable one, 2 for a missing file,
// 3 for a missing folder, 4 for a folder where a file is wanted and 5 for the reverse.
// AlertInvalPath turns these codes into messages.
int DlgUtil::CheckPathName(CString path, int bMustExist, int bDirectory, int) {
  if (bDirectory) RmvSeparator(path);
  if (path.IsEmpty() || path.GetLength() > kMaxPath) return 1;
  struct stat st {};
  if (::stat(path, &st) != 0) {
    // ENOTDIR means that a part of the path before the last is a file; the path then counts as
    // missing. When bMustExist is zero, a missing path is acceptable.
    if (errno == ENOENT || errno == ENOTDIR) return bMustExist ? (bDirectory ? 3 : 2) : 0;
    return 1;
  }
  const bool dir = S_ISDIR(st.st_mode);
  if (dir && !bDirectory) return 4;
  if (!dir && bDirectory) return 5;
  return 0;
}

// Judges by the brackets alone, without looking at the disk.
int DlgUtil::IsSubDir(CString text) {
  return text.GetLength() >= 2 && text[0] == '[' && text[text.GetLength() - 1] == ']';
}

// Returns the next line that is not empty, or 0 at the end with *line unchanged. Empty lines are
// passed over, which also disposes of the LF left behind when the CR of a CR LF pair ended the
// line before.
int DlgUtil::ReadString(CFile* file, CString* line) {
  if (!file || !line) return 0;
  char c;
  UINT got;
  while ((got = file->Read(&c, 1)) == 1 && (c == '\r' || c == '\n')) {
  }
  if (got != 1) return 0;
  std::string s(1, c);
  // A line of more than 1023 characters is handed out in pieces, the rest coming with the next
  // call.
  while (s.size() < 1023 && file->Read(&c, 1) == 1) {
    if (c == '\r' || c == '\n') break;
    s += c;
  }
  *line = CString(std::move(s));
  return 1;
}

// Without ext the file exists, empty, when the name is returned, and failure gives an empty path.
// With ext the returned name has not been created, and failure gives ext alone, so callers must
// compare with it.
CString DlgUtil::GetTempFilePath(const char* ext) {
  const CString folder = DlgTempFolder();
  CString path;
  if (folder.GetLength() > 0 && folder.GetLength() < kMaxPath && is_dir(folder.str())) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string tmpl = folder.str() + (ends_with_sep(folder) ? "" : "/") + "dlgXXXXXX.tmp";
      // The 4 is the length of ".tmp", the part after the X's that stays fixed. mkstemps writes
      // the chosen name into tmpl and creates the file, which reserves the name.
      const int fd = ::mkstemps(tmpl.data(), 4);
      if (fd >= 0) {
        ::close(fd);
        path = tmpl;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  // ext is added to the whole name, giving something like "dlgAb12Cd.tmp.pdf". The reserving file
  // goes first, since nobody would know its name afterwards.
  if (ext) {
    if (!path.IsEmpty()) std::remove(path);
    path += ext;
  }
  return path;
}

// Returns the new folder with a trailing slash, or an empty path on failure.
CString DlgUtil::MakeTempDirectory() {
  CString p = GetTempFilePath(nullptr);
  if (p.IsEmpty()) return p;
  // The name is still taken by the file GetTempFilePath made, and mkdir fails on an existing name.
  std::remove(p);
  if (::mkdir(p, 0700) != 0) return CString();
  return p + "/";
}

// rmdir removes only an empty folder, so the files in it must be deleted beforehand; otherwise the
// folder stays and nothing is reported.
void DlgUtil::RemoveTempDirectory(CString dir) {
  if (dir.IsEmpty()) return;
  RmvSeparator(dir);
  ::rmdir(dir);
}

// The program's own files (layout tables, feature file templates) are installed in the
// data folder beside the binary.
CString DlgUtil::GetExePath(CString name) { return CString(platform::DataFolder()) + name; }

// Files the programs write for the user (preference files) live in the configuration
// folder, not beside the program.
CString DlgUtil::GetPersonalPath(CString name) { return CString(platform::ConfigFolder()) + name; }

// Returns 1 when a folder was chosen. The path is emptied at the start, so cancelling does not
// bring the old value back.
int DlgUtil::BrowsePath(CString& path, int titleId) {
  path.Empty();
  const CString title = HostString(static_cast<UINT>(titleId), "Browse for Folder");
  std::string chosen;
  if (Ui().BrowseForFolder(title.str(), chosen)) {
    path = chosen;
    RmvSeparator(path);
  }
  return path.IsEmpty() ? 0 : 1;
}

int DlgUtil::OpenDocument(HWND, CString& path) {
  // As with ShellExecute, values up to 32 are errors. The method returns 0 for success and 1 after
  // showing the message.
  if (Ui().ShellOpen(path.str()) <= 32) {
    CString text;
    text.Format("Could not find a viewer for \"%s\".", path.GetString());
    AfxMessageBox(text.str(), MB_OK);
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// Filter patterns

namespace {
bool pattern_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Calls f with each item of a pattern list ("*.be;BEFO"): the parts between semicolons,
// trimmed of white space, empty ones left out, until f returns false. The items are
// views of the list: the lists are split for every filter object and every file a
// filter passes.
template <class F>
void for_each_pattern(std::string_view all, F&& f) {
  // The last item sets end to the list's size and start to one more, which ends the loop. An empty
  // list runs once and yields no item.
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find(';', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view item = all.substr(start, end - start);
    while (!item.empty() && pattern_space(item.front())) item.remove_prefix(1);
    while (!item.empty() && pattern_space(item.back())) item.remove_suffix(1);
    if (!item.empty() && !f(item)) return;
    start = end + 1;
  }
}

bool is_wildcard(std::string_view item) { return item.size() >= 2 && item[0] == '*' && item[1] == '.'; }
}  // namespace

// Bit 1 of mode keeps the wildcard items and bit 2 the others: from "*.be;BEFO", mode 1 gives
// "*.be", mode 2 gives "BEFO" and mode 3 gives both.
CString DlgUtil::ExtensionFilter(CString patterns, int mode) {
  CString out;
  for_each_pattern(patterns.str(), [&](std::string_view item) {
    const bool wildcard = is_wildcard(item);
    if ((wildcard && (mode & 1)) || (!wildcard && (mode & 2))) {
      if (!out.IsEmpty()) out += ';';
      out.str().append(item);
    }
    return true;
  });
  return out;
}

// No patterns at all let every name pass, but a list holding only items such as "BEFO" passes
// none.
int DlgUtil::PassFilter(CString name, const char* patterns) {
  if (!patterns || !*patterns) return 1;
  const std::string& n = name.str();
  int pass = 0;
  for_each_pattern(patterns, [&](std::string_view item) {
    if (item == std::string_view("*.*")) {
      pass = 1;
      return false;
    }
    if (!is_wildcard(item)) return true;
    // "*" and the name's last characters against "*.ext", ignoring case
    const std::size_t tail = item.size() - 1;
    // Keeps the subtraction below from wrapping around. For "A.BE" against "*.be" the tail is 3,
    // and ".BE" is compared with ".be".
    if (n.size() < tail) return true;
    for (std::size_t i = 0; i < tail; ++i)
      if (std::tolower(static_cast<unsigned char>(n[n.size() - tail + i])) !=
          std::tolower(static_cast<unsigned char>(item[1 + i])))
        return true;
    pass = 1;
    return false;
  });
  return pass;
}

// ---------------------------------------------------------------------------------------
// Layout keys and formats

namespace {
// Each pair is a table's column name and the name shown to the user. TranslateKeys searches both
// sides for an exact match, so a name must not occur twice in the whole table.
const char* const kKeys[][2] = {
    {"ANNum", "ANSI-Number"},       {"QDNum", "QuickDraw-Number"},   {"PSNum", "PostScript-Number"},
    {"ANNumLat1", "PC-West"},       {"QDNumLat1", "MAC-West"},       {"ANNumLat2", "PC-East"},
    {"QDNumLat2", "MAC-East"},      {"ANNumGr", "PC-Greek"},         {"QDNumGr", "MAC-Greek"},
    {"ANNumTu", "PC-Turkish"},      {"QDNumTu", "MAC-Turkish"},      {"ANNumCy", "PC-Cyrillic"},
    {"QDNumCy", "MAC-Cyrillic"},    {"ANNumHe", "PC-Hebrew"},        {"QDNumHe", "MAC-Hebrew"},
    {"ANNumBa", "PC-Baltic"},       {"QDNumRo", "MAC-Romanian"},     {"ANNumSym", "PC-Symbol"},
    {"QDNumSym", "MAC-Symbol"},     {"ANNumKazahk", "PC-Kazahk"},    {"QDNumKazahk", "MAC-Kazahk"},
    {"ANNumUzbek", "PC-Uzbek"},     {"QDNumUzbek", "MAC-Uzbek"},
};
}  // namespace

// Works in both directions: "PSNum" gives "PostScript-Number" and the reverse. An unknown text
// gives an empty string.
CString DlgUtil::TranslateKeys(CString text) {
  for (const auto& k : kKeys) {
    if (text == k[0]) return k[1];
    if (text == k[1]) return k[0];
  }
  return CString();
}

// Fills the combo with the display names of the table's known columns and selects the one for key.
// key is also a result: it changes when the wanted column cannot be selected. With an empty
// chaPath the combo is cleared and key stays.
void DlgUtil::InitCHAData(CComboBox& keyCombo, CString& chaPath, CString& key) {
  keyCombo.ResetContent();
  if (chaPath.IsEmpty()) return;
  CHALIST table;
  // Needed before chalist_read, which frees whatever pointers the table contains.
  chalist_init(&table);
  if (chalist_read(chaPath, &table) != 0) {
    key = "PSNum";
    chalist_free(&table);
    return;
  }
  for (int i = 0; i < table.sNoOfKeys; ++i) {
    const CString name = table.pChaColomn[i].name;
    const CString display = TranslateKeys(name);
    if (!display.IsEmpty() && TranslateKeys(display) == name) keyCombo.AddString(display);
  }
  CString display = TranslateKeys(key);
  if (display.IsEmpty()) {
    key = "PSNum";
    display = TranslateKeys(key);
  }
  if (keyCombo.SelectString(-1, display) < 0) {
    // The wanted column is not in this table, so PSNum is tried and then the first item. key is
    // read back from the actual selection, so it agrees with the combo; with no items it ends up
    // empty.
    key = "PSNum";
    if (keyCombo.SelectString(-1, TranslateKeys(key)) < 0) keyCombo.SetCurSel(0);
    CString selected;
    if (keyCombo.GetCurSel() >= 0) keyCombo.GetLBText(keyCombo.GetCurSel(), selected);
    key = TranslateKeys(selected);
  }
  chalist_free(&table);
}

// Returns 0 when the file has the column, 1 for no file, 2 for an unreadable table and 3 for an
// unknown key. INDEX is accepted for every readable table, as chalist_find_key answers it without
// searching.
int DlgUtil::CheckChaFile(CString chaPath, CString key) {
  if (chaPath.IsEmpty() || !DoesFileExist(chaPath)) return 1;
  if (key.GetLength() > kMaxPath) return 3;
  CHALIST table;
  chalist_init(&table);
  int code = 0;
  if (chalist_read(chaPath, &table) != 0)
    code = 2;
  else if (chalist_find_key(table, key) < 0)
    code = 3;
  chalist_free(&table);
  return code;
}

void DlgUtil::FillFormatCombo(CComboBox& combo) {
  combo.ResetContent();
  combo.AddString("Korrin BE");
  combo.AddString("PC Type 1");
}

// The return value numbers the format: 0, 1 or 2. An unknown format is treated as ".be". "LWFN"
// carries no point, unlike the other two.
int DlgUtil::GetFontExtension(CString format, CString& ext) {
  if (format == "PC Type 1") {
    ext = ".pfb";
    return 1;
  }
  if (format == "Mac OS Type 1") {
    ext = "LWFN";
    return 2;
  }
  ext = ".be";
  return 0;
}

// ---------------------------------------------------------------------------------------
// Messages of the procedural form and listing files

namespace {
CString overflow_text() {
  return DlgUtil::HostString(13002, "*** Loglist Overflow ***");
}

// path must have room for kMaxPath characters. If no temporary file can be made, path becomes
// empty and stream stays null, and the messages then go to the control only. The stream is owned
// by the caller's pointer until EndMessage deletes it.
void new_stream(int& overflow, std::ofstream*& stream, char* path) {
  overflow = 0;
  delete stream;
  stream = nullptr;
  if (!path) return;
  const CString p = DlgUtil::GetTempFilePath(nullptr);
  std::snprintf(path, kMaxPath, "%s", p.GetString());
  if (!p.IsEmpty()) stream = new std::ofstream(p.GetString(), std::ios::out | std::ios::trunc);
}
}  // namespace

// Adds a line, or with bNewLine zero continues the last one, and scrolls so that it is visible.
void DlgUtil::ListBoxLine(CListBox& list, const char* line, int bNewLine, int& overflow) {
  CRect r;
  list.GetClientRect(&r);
  // The lower bound of 1 protects the division when no usable height is returned.
  const int itemHeight = std::max(1, list.GetItemHeight(0));
  const int visible = r.Height() / itemHeight;
  const int count = list.GetCount();
  // Index of the item written to. With 10 visible rows, 25 items and a new line it is 25, and the
  // top becomes 16, so rows 16 to 25 are shown.
  const int last = (count > 0 && !bNewLine) ? count - 1 : count;
  // the first visible item such that the line just written is the last one shown
  int top = visible < last + 1 ? last + 1 - visible : 0;
  if (bNewLine || last == 0) {
    const int added = list.AddString(line);
    if (added == LB_ERR || added == LB_ERRSPACE) {
      // A full list is emptied and goes on with this line; overflow tells EndMessage to report the
      // loss.
      list.ResetContent();
      list.AddString(line);
      overflow = 1;
      top = 0;
    }
  } else {
    CString text;
    list.GetText(last, text);
    // A list box cannot change an item's text in place, so the longer text replaces it at the same
    // index.
    list.DeleteString(static_cast<UINT>(last));
    list.InsertString(last, text + line);
  }
  list.SetTopIndex(top);
}

void DlgUtil::BeginMessage(CEdit& edit, int& overflow, std::ofstream*& stream, char* path) {
  // path still names the file of the previous listing, which is deleted before new_stream
  // overwrites the name. The buffer must therefore hold a valid, possibly empty, string on the
  // first call.
  if (path && *path) std::remove(path);
  edit.SetWindowText("");
  new_stream(overflow, stream, path);
}

void DlgUtil::BeginMessage(CListBox& list, int& overflow, std::ofstream*& stream, char* path) {
  if (path && *path) std::remove(path);
  list.ResetContent();
  list.UpdateWindow();
  new_stream(overflow, stream, path);
}

void DlgUtil::WriteMessage(const char* text, CEdit& edit, int& overflow, std::ofstream* stream, int bNewLine) {
  int start, end;
  edit.GetSel(start, end);
  // Near the capacity of a classic edit control the text is dropped and writing starts afresh. The
  // stream, if there is one, still receives everything.
  if (end >= 32511) {
    overflow = 1;
    edit.SetWindowText("");
  }
  // ReplaceSel writes at the selection, so lines follow one another only while the caret stays at
  // the end of the text.
  edit.ReplaceSel(text ? text : "");
  if (bNewLine) edit.ReplaceSel(" \r\n");
  if (stream) {
    *stream << (text ? text : "");
    if (bNewLine) *stream << '\n';
  }
}

void DlgUtil::WriteMessage(const char* text, CListBox& list, int& overflow, std::ofstream* stream, int bNewLine) {
  ListBoxLine(list, text ? text : "", bNewLine, overflow);
  list.UpdateWindow();
  if (stream) {
    *stream << (text ? text : "");
    if (bNewLine) *stream << '\n';
  }
}

// The overflow note goes to the control only, unlike in the list box version. Deleting the stream
// flushes and closes the file, which stays on disk for saving or printing.
void DlgUtil::EndMessage(CEdit& edit, int& overflow, std::ofstream*& stream, char*) {
  if (overflow) edit.ReplaceSel(overflow_text());
  delete stream;
  stream = nullptr;
}

void DlgUtil::EndMessage(CListBox& list, int& overflow, std::ofstream*& stream, char*) {
  if (overflow) {
    // Keeps an overflow caused by the note itself out of the caller's flag.
    int dummy = 0;
    ListBoxLine(list, overflow_text(), 1, dummy);
    list.UpdateWindow();
    if (stream) *stream << overflow_text().GetString() << '\n';
  }
  delete stream;
  stream = nullptr;
}

// The target comes first, the reverse of CopyFile's order. An existing target is replaced, as
// FALSE allows.
void DlgUtil::SaveMessage(const char* newPath, const char* logPath) {
  if (!logPath || !*logPath || !newPath || !*newPath) return;
  // Written beside the target and renamed over it: a failed copy leaves the old one.
  CopyFile(logPath, newPath, FALSE);
}

void DlgUtil::DoSaveMsgDlg(const char* logPath) {
  // The dialog expects description and pattern separated by bars, with two bars at the end.
  const CString filter = HostString(13003, "Text files (*.txt)") + "|" + HostString(13004, "*.txt") + "||";
  CFileDialog dlg(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter);
  if (dlg.DoModal() == IDOK) SaveMessage(dlg.GetPathName(), logPath);
}

// Sets the listing as pages in a PDF. If the user named an output file, the PDF stays there;
// otherwise it is a temporary file that goes to lp and is then deleted.
void DlgUtil::DoPrintMsgDlg(const char* path) {
  if (!path || !*path) return;
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return;
  PrintDialogRequest request;
  request.flags = PD_ALLPAGES | PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_RETURNDC;
  request.fromPage = request.toPage = 1;
  PrintDialogAnswer where;
  if (!Ui().PrintDialog(request, where)) {
    std::fclose(in);
    return;
  }
  // A printer gets the listing as a PDF through the print spooler.
  std::string pdf = where.outputFile;
  std::string spool;
  if (pdf.empty()) {
    const CString t = GetTempFilePath(".pdf");
    // The bare extension is how GetTempFilePath reports that it found no name.
    if (t == ".pdf") {
      std::fclose(in);
      return;
    }
    spool = pdf = t.str();
  }
  {
    CPrinterDC dc(pdf);
    // Units are 0.01 mm with y pointing up, hence the negative y values below and the factor 100
    // on sizes given in millimetres.
    dc.SetMapMode(MM_HIMETRIC);
    CFont font;
    font.CreatePointFont(90, "Courier New", &dc);
    const int W = dc.GetDeviceCaps(HORZSIZE) * 100;
    const int H = dc.GetDeviceCaps(VERTSIZE) * 100;
    // The font of 9 points is about 317 units high; a fifth more gives the line pitch.
    constexpr int kPitch = 317 * 120 / 100;  // 380
    // Leaves space for the margins and the page number. A height of 297 mm gives 27700 / 380 = 72,
    // less 2, so 70 lines. At least one line is kept so that each page makes progress.
    const int N = std::max(1, (H - 2000) / kPitch - 2);
    bool more = true;
    for (int page = 1; more; ++page) {
      if (page > 1) dc.StartPage();
      CFont* old = dc.SelectObject(&font);
      int n = 0;
      bool eof = false;
      std::string line;
      for (; n < N; ++n) {
        // one line of at most 255 characters (a longer one goes on as the next line)
        line.clear();
        int c = 0;
        bool any = false;
        while (line.size() < 255 && (c = std::fgetc(in)) != EOF) {
          any = true;
          if (c == '\n') break;
          if (c != '\r') line += static_cast<char>(c);
        }
        if (!any) {
          eof = true;
          break;
        }
        // Empty lines print nothing but still count in n, so they keep their space on the page.
        if (!line.empty()) dc.TextOut(1000, -(1000 + kPitch * n), line);
      }
      CString number;
      number.Format("- %d -", page);
      dc.TextOut(W / 2, -(1000 + kPitch * (N + 1)), number.str());
      // font is declared after dc and destroyed before it, so it must not remain selected.
      dc.SelectObject(old);
      // a page follows only when this one received all its lines, so a listing of
      // exactly k pages ends with a page that carries only its number
      more = n == N && !eof;
    }
    dc.EndDoc();
  }
  std::fclose(in);
  if (!spool.empty()) {
    std::string cmd = "lp -s";
    // The name is put between single quotes for the shell; one that contains a quote would end
    // them early, so it is left out and lp uses its default printer.
    if (!where.printerName.empty() && where.printerName.find('\'') == std::string::npos)
      cmd += " -d '" + where.printerName + "'";
    cmd += " '" + spool + "' >/dev/null 2>&1";
    (void)!std::system(cmd.c_str());
    // Removed whatever lp returned, as its result is not looked at.
    std::remove(spool.c_str());
  }
}
