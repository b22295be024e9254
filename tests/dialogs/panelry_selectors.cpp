#include <filesystem>
#include <vector>

#include "panelry_host.h"
#include "path_selector.h"

namespace {
std::vector<std::string> Loop(CPathSelector& s) {
  std::vector<std::string> out;
  for (s.LoopStart(); s.LoopRun(); s.LoopNext()) out.push_back(s.LoopGetPath().str());
  return out;
}
using Paths = std::vector<std::string>;

// A folder tree: fonts/{a.qk, b.QK, c.qk, notes.txt, sub/{d.qk}}
struct Tree {
  explicit Tree(const ScopedTempDir& t) : root(t.Mkdir("fonts")) {
    for (const char* f : {"a.qk", "b.QK", "c.qk", "notes.txt", "sub/d.qk"}) t.Write(std::string("fonts/") + f, "x");
  }
  std::string root;
};

CString g_qkPatterns[2] = {"*.qk;QKFN;QKFO", "*.be;BEFO"};
CString g_qkNames[2] = {"QK Fonts (*.qk)", "BE Fonts (*.be)"};

FileDialogAnswer Files(std::initializer_list<std::string> paths, int filter = 1) {
  FileDialogAnswer a;
  a.paths = paths;
  a.filterIndex = filter;
  return a;
}
}  // namespace

using Selectors = PanelryFixture;

TEST_F(Selectors, BaseSelectorWithoutPaths) {
  CPathSelector s(&host, 0, nullptr, nullptr, nullptr);
  s.LoopStart();
  EXPECT_EQ(s.LoopRun(), 0);
  EXPECT_EQ(s.LoopCount(), 0);
  EXPECT_EQ(s.OpenGetPath(), "");
  EXPECT_EQ(s.GetCount(), -1);
  s.SetDirPath("");
  EXPECT_EQ(s.NewPath(), "");
  s.SetMode(2, 0);
  EXPECT_EQ(s.GetMode(), 2);
  s.SelectAll(1, 0);
  s.SetMode(0, 0);
  s.SelectAll(1, 0);  // refused in single mode
}

TEST_F(Selectors, StandardOpenLoopSingleMultipleAndCancel) {
  Tree tree(tmp);
  CString dir = tree.root;
  CString ext = ".qk";
  CPathSelStandard multi(&host, multi_file, &dir, 0, 2, g_qkPatterns, g_qkNames, &ext);
  ui.fileAnswers.push_back(Files({tree.root + "/a.qk", tree.root + "/c.qk", tree.root + "/sub/d.qk"}, 2));
  EXPECT_EQ(Loop(multi), (Paths{tree.root + "/a.qk", tree.root + "/c.qk", tree.root + "/sub/d.qk"}));
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  const FileDialogRequest& r = ui.fileRequests[0];
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.initialDir, tree.root);
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_TRUE(r.flags & OFN_ALLOWMULTISELECT);
  EXPECT_TRUE(r.flags & OFN_HIDEREADONLY);
  EXPECT_FALSE(r.flags & OFN_SHOWHELP);
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].second, "*.qk");  // Macintosh types do not reach the dialog
  EXPECT_EQ(multi.GetFilter()->GetFltIndex(), 2u);  // the filter the user chose
  EXPECT_EQ(multi.NewPath(), tree.root + "/sub");  // the folder of the last file
  // cancel
  EXPECT_EQ(multi.OpenGetPath(), "");
  // single mode
  CPathSelStandard single(&host, 0, &dir, 0, 2, g_qkPatterns, g_qkNames, &ext);
  ui.fileAnswers.push_back(Files({tree.root + "/b.QK"}));
  EXPECT_EQ(single.OpenGetPath(), tree.root + "/b.QK");
  EXPECT_FALSE(ui.fileRequests.back().flags & OFN_ALLOWMULTISELECT);
  ui.fileAnswers.push_back(Files({tree.root + "/a.qk"}));
  EXPECT_EQ(single.LoopCount(), 1);
}

TEST_F(Selectors, StandardSaveAndFolderBrowse) {
  Tree tree(tmp);
  CString file = tree.root + "/a.qk";
  CString ext = ".qk";
  CPathSelStandard save(&host, alert_invalid, &file, 0, 2, g_qkPatterns, g_qkNames, &ext);
  ui.fileAnswers.push_back(Files({tree.root + "/new"}));
  EXPECT_EQ(save.SaveGetPath(), tree.root + "/new.qk");  // the default extension is added
  EXPECT_FALSE(ui.fileRequests.back().open);
  EXPECT_EQ(ui.fileRequests.back().fileName, "a.qk");  // the current path names a file
  EXPECT_EQ(ui.fileRequests.back().defExt, "qk");
  EXPECT_TRUE(ui.fileRequests.back().flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(save.SaveGetPath(), "");  // cancelled
  // a directory is no save target in single mode: message under alert_invalid
  CPathSelStandard plain(&host, alert_invalid, &file, 0, 2, g_qkPatterns, g_qkNames, nullptr);
  ui.fileAnswers.push_back(Files({tree.root + "/sub"}));
  EXPECT_EQ(plain.SaveGetPath(), "");
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "\"" + tree.root + "/sub\" is a directory but should be a file!");

  CString dir = tree.root;
  CPathSelStandard folder(&host, multi_file, &dir, 0, 2, g_qkPatterns, g_qkNames, &ext);
  EXPECT_EQ(folder.SaveGetPath(), "");  // the first cancelled browse
  ui.folderAnswers.push_back(tree.root + "/sub/");
  EXPECT_EQ(folder.SaveGetPath(), tree.root + "/sub");
  EXPECT_EQ(folder.SaveGetPath(), tree.root + "/sub");  // a later cancel keeps the folder chosen before
  EXPECT_EQ(ui.folderTitles.back(), "Browse for Folder");
  ui.folderAnswers.push_back(tree.root + "/missing");
  EXPECT_EQ(folder.SaveGetPath(), "");  // must be an existing directory
  // the Browse button of any selector
  CPathSelector base(&host, 0, &dir, nullptr, nullptr);
  ui.folderAnswers.push_back(tree.root + "/sub");
  base.OnButtonBrowse();
  EXPECT_EQ(base.NewPath(), tree.root + "/sub");
}

TEST_F(Selectors, StandardStoresAndRestoresItsState) {
  CString dir = "/fonts/in";
  CPathSelStandard a(&host, multi_file | alert_invalid, &dir, 1, 2, g_qkPatterns, g_qkNames, nullptr);
  a.GetFilter()->SetFltPath("/fonts/be", 1);
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("InputFilter");
    a.Serialize(ar);
  }
  EXPECT_EQ(app.GetProfileString("InputFilter", "DialogItemClass", ""), "CPathSelStandard");
  EXPECT_EQ(app.GetProfileString("InputFilter", "FilterPath_2", ""), "/fonts/be");
  CString none;
  CPathSelStandard b(&host, 0, &none, 0, 2, g_qkPatterns, g_qkNames, nullptr);
  {
    CZVXArchive ar(1u);
    ar.ChangeSection("InputFilter");
    b.Serialize(ar);
  }
  EXPECT_EQ(b.NewPath(), "/fonts/in");
  EXPECT_EQ(b.CurPath(), "/fonts/in");
  EXPECT_EQ(b.GetMode(), multi_file | alert_invalid);
  EXPECT_EQ(b.GetFilter()->GetFltIndex(), 2u);
  EXPECT_EQ(b.GetFilter()->GetFltPath(1), "/fonts/be");
  // on a caller's filter: no filter entries
  CFileFilter shared(&host, 0, 2, g_qkPatterns, g_qkNames);
  CPathSelStandard c(&host, 0, &dir, &shared, nullptr);
  CZVXArchive ar(0u);
  ar.ChangeSection("Shared");
  c.Serialize(ar);
  EXPECT_EQ(app.GetProfileString("Shared", "CurrentFilterIndex", "none"), "none");
  EXPECT_EQ(app.GetProfileString("Shared", "NewPath", ""), "/fonts/in");
}

TEST_F(Selectors, MemoryCollection) {
  CPathColMemory m(&host, 0, nullptr, nullptr);
  EXPECT_TRUE(Loop(m).empty());
  for (const char* p : {"/x/1.qk", "/x/2.qk", "/x/1.qk", "/x/3.qk"}) m.OnButtonAddFile(p, 1);
  EXPECT_EQ(Loop(m), (Paths{"/x/1.qk", "/x/2.qk", "/x/3.qk"}));  // in the order added, once each
  EXPECT_EQ(m.GetCount(), 3);
  CString p = "/x/2.qk";
  m.OnButtonRemove(0, &p, 1);
  EXPECT_EQ(Loop(m), (Paths{"/x/1.qk", "/x/3.qk"}));
  EXPECT_EQ(m.SaveGetPath(), "/x/3.qk");  // the last path added (a save target need not exist)
  // storing: numbered keys and the end marker; loading stops at the marker
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("Inputs");
    m.Serialize(ar);
  }
  EXPECT_EQ(app.GetProfileString("Inputs", "Path_1", ""), "/x/1.qk");
  EXPECT_EQ(app.GetProfileString("Inputs", "Path_3", ""), "+++ End of Information +++");
  app.WriteProfileString("Inputs", "Path_4", "/left/over.qk");
  CPathColMemory n(&host, 0, nullptr, nullptr);
  {
    CZVXArchive ar(1u);
    ar.ChangeSection("Inputs");
    n.Serialize(ar);
  }
  EXPECT_EQ(Loop(n), (Paths{"/x/1.qk", "/x/3.qk"}));
  n.OnButtonRemove(2, nullptr, 1);
  EXPECT_TRUE(Loop(n).empty());
}

TEST_F(Selectors, FilterDecidesWhatACollectionTakes) {
  CString pat[1] = {"*.qk"}, name[1] = {"QK"};
  CPathColMemory m(&host, all_file, nullptr, 0, 1, pat, name);
  m.OnButtonAddFile("/a/x.QK", 0);
  m.OnButtonAddFile("/a/y.be", 0);
  m.OnButtonAddFile("[sub]", 0);  // a directory entry whatever the filter
  EXPECT_EQ(Loop(m), (Paths{"/a/x.QK", "[sub]"}));
  // adding from the open dialog
  ui.fileAnswers.push_back(Files({"/b/1.qk", "/b/2.txt"}));
  m.OnButtonAddFiles(nullptr, 1);
  EXPECT_TRUE(ui.fileRequests.back().flags & OFN_ALLOWMULTISELECT);
  EXPECT_EQ(Loop(m), (Paths{"/a/x.QK", "[sub]", "/b/1.qk"}));
  // dropped files
  HDROP drop = platform::MakeDrop({"/c/3.qk", "/c/4.be"});
  m.OnDropAddFiles(drop, 1);
  DragFinish(drop);
  EXPECT_EQ(Loop(m).back(), "/c/3.qk");
}

TEST_F(Selectors, ComboCollection) {
  Tree tree(tmp);
  CPathColCombo c(&host, IDC_CHA, 0, nullptr, nullptr);
  c.OnButtonAddFile(CString(tree.root + "/a.qk"), 1);
  c.OnButtonAddFile(CString(tree.root + "/c.qk"), 1);
  c.OnButtonAddFile(CString(tree.root + "/A"), 1);  // an item begins with it: nothing new, that one selected
  EXPECT_EQ(c.GetCount(), 2);
  EXPECT_EQ(host.m_cha.GetCurSel(), 0);
  EXPECT_EQ(Loop(c), (Paths{tree.root + "/a.qk"}));
  c.AddMode(all_file, 1);
  EXPECT_EQ(Loop(c), (Paths{tree.root + "/a.qk", tree.root + "/c.qk"}));
  c.RmvMode(all_file, 1);
  // typed text: only an existing file, a message under alert_invalid
  host.m_cha.SetWindowText(CString(tree.root + "/nothere.qk"));
  EXPECT_TRUE(Loop(c).empty());
  EXPECT_TRUE(ui.shown.empty());
  c.AddMode(alert_invalid, 0);
  EXPECT_TRUE(Loop(c).empty());
  ASSERT_EQ(ui.shown.size(), 1u);
  host.m_cha.SetWindowText(CString(tree.root + "/b.QK"));
  EXPECT_EQ(Loop(c), (Paths{tree.root + "/b.QK"}));
  // keep only the selected one
  host.m_cha.SetCurSel(1);
  c.OnButtonRemove(-1, nullptr, 1);
  EXPECT_EQ(c.GetCount(), 1);
  CString t;
  host.m_cha.GetLBText(0, t);
  EXPECT_EQ(t, tree.root + "/c.qk");
  // state: the items and the text
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("History");
    c.Serialize(ar);
  }
  EXPECT_EQ(app.GetProfileString("History", "ComboText", ""), tree.root + "/c.qk");
  EXPECT_EQ(app.GetProfileString("History", "DialogItemClass", ""), "CPathColCombo");
  c.OnButtonRemove(2, nullptr, 1);
  EXPECT_EQ(c.GetCount(), 0);
  {
    CZVXArchive ar(1u);
    ar.ChangeSection("History");
    c.Serialize(ar);
  }
  EXPECT_EQ(c.GetCount(), 1);
  EXPECT_EQ(host.m_cha.GetCurSel(), 0);
}

TEST_F(Selectors, ListAndEditCollections) {
  CPathColList l(&host, IDC_FILES2, multi_file, nullptr, nullptr);
  for (const char* p : {"b.qk", "[sub]", "a.qk", "b.qk", "c.qk"}) l.OnButtonAddFile(p, 0);
  EXPECT_EQ(l.GetCount(), 4);  // once each
  EXPECT_EQ(host.m_files2.GetItemText(0, 0), "[sub]");  // sorted, directories first
  EXPECT_EQ(host.m_files2.GetItemData(0), 1u);
  EXPECT_TRUE(Loop(l).empty());  // nothing selected
  EXPECT_EQ(l.SelectFile("B.QK", 1), 1);
  EXPECT_EQ(l.SelectFile("zz.qk", 1), 0);
  l.SelectFile("c.qk", 1);
  EXPECT_EQ(Loop(l), (Paths{"b.qk", "c.qk"}));
  l.OnButtonSelectAll();
  EXPECT_EQ(Loop(l), (Paths{"a.qk", "b.qk", "c.qk"}));  // the directory entry is left alone
  l.OnButtonSelectNon();
  l.SelectFile("a.qk", 1);
  l.OnButtonRemove(1, nullptr, 0);  // remove the selected: the next one moves up and is selected
  EXPECT_EQ(host.m_files2.GetItemText(1, 0), "b.qk");
  EXPECT_EQ(Loop(l), (Paths{"b.qk"}));
  l.OnButtonRemove(-1, nullptr, 0);  // keep
  EXPECT_EQ(l.GetCount(), 1);
  // storing in single mode switches to all entries and back: nothing stays selected
  CPathColList s(&host, IDC_FILES, 0, nullptr, nullptr);
  s.OnButtonAddFile("x.qk", 0);
  s.OnButtonAddFile("y.qk", 0);
  CZVXArchive ar(0u);
  ar.ChangeSection("List");
  s.Serialize(ar);
  EXPECT_EQ(app.GetProfileString("List", "Path_2", ""), "y.qk");
  EXPECT_EQ(host.m_files.GetSelectedCount(), 0);

  Tree tree(tmp);
  CPathColEdit e(&host, IDC_PATH_EDIT, 0, nullptr, nullptr);
  EXPECT_EQ(e.GetCount(), -1);
  e.OnButtonAddFile(CString(tree.root + "/a.qk"), 1);
  EXPECT_EQ(e.GetCount(), 1);
  EXPECT_EQ(Loop(e), (Paths{tree.root + "/a.qk"}));
  host.m_pathEdit.SetWindowText("relative/none.qk");
  EXPECT_TRUE(Loop(e).empty());
}

TEST_F(Selectors, DirectoryFileListSelectorInMode0xD1) {
  Tree tree(tmp);
  CString dir = tree.root;
  CPathSelDCFL s(&host, IDC_DIR, IDC_FILES, IDC_NAME, 0xD1, &dir, IDC_FLT, 0, 2, g_qkPatterns, g_qkNames, nullptr);
  // the list: the three QK fonts and the entries of the subfolder and the parent
  std::vector<std::string> items;
  for (int i = 0; i < host.m_files.GetItemCount(); ++i) items.push_back(host.m_files.GetItemText(i, 0).str());
  EXPECT_EQ(items, (Paths{"[..]", "[sub]", "a.qk", "b.QK", "c.qk"}));
  EXPECT_EQ(host.m_flt.GetCount(), 2);
  CString shown;
  host.m_dir.GetWindowText(shown);
  EXPECT_EQ(shown, tree.root);
  // select two names: the loop gives the full paths in list order, the edit shows both
  host.m_files.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
  host.m_files.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  s.OnClickListFile();
  EXPECT_EQ(Loop(s), (Paths{tree.root + "/a.qk", tree.root + "/c.qk"}));
  CString edit;
  host.m_name.GetWindowText(edit);
  EXPECT_EQ(edit, "\"a.qk\" \"c.qk\"");
  EXPECT_TRUE(host.m_name.GetStyle() & ES_READONLY);
  EXPECT_EQ(s.SaveGetPath(), tree.root);  // multiple mode: the directory
  // double click on the subfolder entry moves there, with path_per_filter remembered
  host.m_files.UserDoubleClick(1);
  s.OnDblclkListFile();
  host.m_dir.GetWindowText(shown);
  EXPECT_EQ(shown, tree.root + "/sub");
  EXPECT_EQ(s.GetFilter()->GetFltPath(0), tree.root + "/sub");
  EXPECT_EQ(host.m_files.GetItemText(1, 0), "d.qk");
  // and the parent entry back
  host.m_files.UserDoubleClick(0);
  s.OnDblclkListFile();
  host.m_dir.GetWindowText(shown);
  EXPECT_EQ(shown, tree.root);
  // double click on a file entry changes nothing
  host.m_files.UserDoubleClick(3);
  s.OnDblclkListFile();
  host.m_dir.GetWindowText(shown);
  EXPECT_EQ(shown, tree.root);
  // another filter lists the BE fonts (none here)
  host.m_flt.UserSelect(1);
  s.OnSelendokComboFlt();
  EXPECT_EQ(host.m_files.GetItemCount(), 2);
  // the directory combo lists the folder and its parents, and the other "drive"
  EXPECT_GE(host.m_dir.FindStringExact(-1, "/"), 0);
  // a typed folder that does not exist is refused and the previous one kept
  host.m_dir.UserType("/no/such/folder");
  s.OnKillFocusComboDir();
  host.m_dir.GetWindowText(shown);
  EXPECT_EQ(shown, tree.root);
  EXPECT_TRUE(ui.shown.empty());  // reported only under alert_invalid
  // Update(0) reads the list again after files changed
  host.m_flt.UserSelect(0);
  s.OnSelendokComboFlt();
  tmp.Write("fonts/e.qk", "x");
  s.Update(1);
  EXPECT_EQ(host.m_files.GetItemCount(), 5);
  s.Update(0);
  EXPECT_EQ(host.m_files.GetItemCount(), 6);
  // stores the folder and mode, restores the list for it
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("Tolvane");
    s.Serialize(ar);
  }
  EXPECT_EQ(app.GetProfileString("Tolvane", "NewPath", ""), tree.root);
  EXPECT_EQ(app.GetProfileString("Tolvane", "DialogItemClass", ""), "CPathSelDCFL");
  s.SetDirPath(CString(tree.root + "/sub"));
  EXPECT_EQ(host.m_files.GetItemCount(), 2);
  {
    CZVXArchive ar(1u);
    ar.ChangeSection("Tolvane");
    s.Serialize(ar);
  }
  EXPECT_EQ(host.m_files.GetItemCount(), 6);
}

TEST_F(Selectors, DirectoryFileListSelectorSingleModeAndOverwriteQuestion) {
  Tree tree(tmp);
  CString dir = tree.root;
  CPathSelDCFL s(&host, IDC_DIR, IDC_FILES, IDC_NAME, alert_invalid | list_subdirs, &dir, IDC_FLT, 0, 2, g_qkPatterns,
                 g_qkNames, nullptr);
  EXPECT_FALSE(host.m_name.GetStyle() & ES_READONLY);
  // empty edit: no save path, message 13023
  EXPECT_EQ(s.SaveGetPath(), "");
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "Sorry, you must enter a file name.");
  // a name that the folder does not hold: the loop yields nothing
  host.m_name.SetWindowText("zz.qk");
  EXPECT_TRUE(Loop(s).empty());
  EXPECT_EQ(ui.shown.back().text, "The file \"" + tree.root + "/zz.qk\" does not exist!");
  // ... but it can be saved to without a question
  const size_t before = ui.shown.size();
  EXPECT_EQ(s.SaveGetPath(), tree.root + "/zz.qk");
  EXPECT_EQ(ui.shown.size(), before);
  // an existing file: the question 13012, Cancel and OK
  host.m_name.SetWindowText("a.qk");
  EXPECT_EQ(Loop(s), (Paths{tree.root + "/a.qk"}));
  ui.answers = {IDCANCEL, IDOK};
  EXPECT_EQ(s.SaveGetPath(), "");
  EXPECT_EQ(ui.shown.back().text, "A file named \"" + tree.root +
                                       "/a.qk\" is already existing. Do you want to replace this file with the new one?");
  // Replacing destroys the old file: Enter (the default button) keeps it.
  EXPECT_EQ(ui.shown.back().type, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
  EXPECT_EQ(s.SaveGetPath(), tree.root + "/a.qk");
  // clicking a file fills the edit
  host.m_files.UserClick(3);
  s.OnClickListFile();
  CString edit;
  host.m_name.GetWindowText(edit);
  EXPECT_EQ(edit, "b.QK");
  // from multiple to single mode with a quoted list in the edit: the edit is cleared
  s.SetMode(multi_file | list_subdirs | alert_invalid, 1);
  s.SelectAll(1, 1);
  s.OnClickListFile();
  host.m_name.GetWindowText(edit);
  EXPECT_EQ(edit, "\"a.qk\" \"b.QK\" \"c.qk\"");
  s.SetMode(list_subdirs | alert_invalid, 1);
  host.m_name.GetWindowText(edit);
  EXPECT_EQ(edit, "");
}

TEST_F(Selectors, DirectoryFileListSelectorWithoutControls) {
  Tree tree(tmp);
  CString dir = tree.root;
  CString pat[1] = {"*.qk"}, name[1] = {"QK"};
  CPathSelDCFL s(&host, -1, -1, -1, all_file, &dir, -1, 0, 1, pat, name, nullptr);
  // no combo: the stored folder; no list: a memory collection, empty
  EXPECT_TRUE(Loop(s).empty());
  EXPECT_EQ(s.SaveGetPath(), tree.root);
  s.DeleteSelectedFiles(1);  // nothing to delete
  EXPECT_TRUE(std::filesystem::exists(tree.root + "/a.qk"));
}

TEST_F(Selectors, DeleteSelectedFilesRemovesThemFromDiskAndList) {
  Tree tree(tmp);
  CString dir = tree.root;
  CPathSelDCFL s(&host, IDC_DIR, IDC_FILES, -1, multi_file, &dir, IDC_FLT, 0, 2, g_qkPatterns, g_qkNames, nullptr);
  s.SelectFile("a.qk", 1);
  s.SelectFile("c.qk", 1);
  s.DeleteSelectedFiles(1);
  EXPECT_FALSE(std::filesystem::exists(tree.root + "/a.qk"));
  EXPECT_FALSE(std::filesystem::exists(tree.root + "/c.qk"));
  EXPECT_TRUE(std::filesystem::exists(tree.root + "/b.QK"));
  EXPECT_EQ(host.m_files.GetItemCount(), 1);
}

// A preference file (file mode): the same Serialize, the bare values in order.
TEST_F(Selectors, StateInAPreferenceFile) {
  Tree tree(tmp);
  CString dir = tree.root;
  CPathSelDCFL a(&host, IDC_DIR, IDC_FILES, IDC_NAME, 0xD1, &dir, IDC_FLT, 1, 2, g_qkPatterns, g_qkNames, nullptr);
  CPathColMemory inputs(&host, 0, nullptr, nullptr);
  inputs.OnButtonAddFile(CString(tree.root + "/a.qk"), 0);
  inputs.OnButtonAddFile(CString(tree.root + "/c.qk"), 0);
  const std::string prf = tmp / "Tolvane.prf";
  {
    CFile f(prf.c_str(), CFile::modeCreate | CFile::modeWrite);
    CZVXArchive ar(&f, 0);
    a.Serialize(ar);
    inputs.Serialize(ar);
    ar.Close();
    f.Close();
  }
  EXPECT_EQ(app.GetProfileString("ZVXArchiveDefaultSection", "NewPath", "none"), "none");  // the profile is untouched
  CString other = tmp.path().c_str();
  CPathSelDCFL b(&host, IDC_DIR, IDC_FILES, IDC_NAME, 0, &other, IDC_FLT, 0, 2, g_qkPatterns, g_qkNames, nullptr);
  CPathColMemory restored(&host, 0, nullptr, nullptr);
  {
    CFile f(prf.c_str(), CFile::modeRead);
    CZVXArchive ar(&f, 1);
    b.Serialize(ar);
    restored.Serialize(ar);
    ar.Close();
  }
  EXPECT_EQ(b.CurPath(), tree.root);
  EXPECT_EQ(b.GetMode(), 0xD1);
  EXPECT_EQ(b.GetFilter()->GetFltIndex(), 2u);
  EXPECT_EQ(host.m_flt.GetCurSel(), 1);
  EXPECT_EQ(Loop(restored), (Paths{tree.root + "/a.qk", tree.root + "/c.qk"}));
  // a truncated preference file: the archive's error reaches the caller, nothing crashes
  const std::string bytes = ReadWholeFile(prf);
  const std::string cut = tmp.Write("cut.prf", bytes.substr(0, bytes.size() / 2));
  CFile f(cut.c_str(), CFile::modeRead);
  CZVXArchive ar(&f, 1);
  CPathColMemory partial(&host, 0, nullptr, nullptr);
  EXPECT_THROW(
      {
        b.Serialize(ar);
        partial.Serialize(ar);
      },
      CArchiveException);
}
