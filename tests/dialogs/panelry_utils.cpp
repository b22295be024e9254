/*
 * Tests the helpers beneath the dialogs: paths and filters, temporary files, messages, the folder
 * combo and file list, layout files and their keys, character groups, and the selectors built on
 * them. The plain TEST cases need no dialog; the fixture ones share a host dialog, the profile
 * behind app and a scripted ui whose answers are queued before the call that uses them. State goes
 * through Serialize with a CZVXArchive made with 0 to store and 1 to load, after ChangeSection has
 * chosen the section. Tests that replace strings or TMPDIR put them back at their end, because
 * later tests in the process would see the change.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "cha_list.h"
#include "file_filter.h"
#include "layout_selector.h"
#include "panelry_host.h"
#include "string_table.h"

namespace {
// The tests below rely on its content: three known keys, PSNum, ANNumLat1 and QDNumLat1, and no
// ANNumGr.
const std::string kCha = std::string(KORRIN_TEST_DATA) + "/dialogs/layout.cha";
// A layout file that can be read but offers no known key, which leaves the key combo empty.
const std::string kNoKeys = std::string(KORRIN_TEST_DATA) + "/dialogs/nokeys.cha";
}  // namespace

TEST(DlgUtil, PathFunctions) {
  CString dir, title, ext;
  DlgUtil::SplitPath("/fonts/Arial.qk", dir, title, ext);
  EXPECT_EQ(dir, "/fonts/");
  EXPECT_EQ(title, "Arial");
  EXPECT_EQ(ext, ".qk");
  // The variables still hold the parts of the first path, so this also checks that a missing
  // folder or extension is emptied and not left as it was.
  DlgUtil::SplitPath("Arial", dir, title, ext);
  EXPECT_EQ(dir, "");
  EXPECT_EQ(title, "Arial");
  EXPECT_EQ(ext, "");
  EXPECT_EQ(DlgUtil::ParentPath("/a/b/c"), "/a/b");
  // A bare name has no parent, and the result is empty rather than the root.
  EXPECT_EQ(DlgUtil::ParentPath("c"), "");
  CString p = "";
  DlgUtil::AddSeparator(p);
  EXPECT_EQ(p, "/");
  p = "/a/";
  DlgUtil::RmvSeparator(p);
  EXPECT_EQ(p, "/a");
  // only the file name's point starts the extension
  EXPECT_EQ(DlgUtil::ReplaceExtension("/v1.2/font", "afm"), "/v1.2/font.afm");
  EXPECT_EQ(DlgUtil::ReplaceExtension("/v1.2/font.pfb", "afm"), "/v1.2/font.afm");
  // The folder and extension of the input are dropped; only its title goes into the output path.
  EXPECT_EQ(DlgUtil::BuildOutputPath("/in/Arial.qk", "/out/", ".be"), "/out/Arial.be");
  EXPECT_TRUE(DlgUtil::IsSubDir("[..]"));
  EXPECT_FALSE(DlgUtil::IsSubDir("a.qk"));
}

TEST(DlgUtil, CheckPathNameCodes) {
  ScopedTempDir t;
  const std::string file = t.Write("f.qk", "x");
  // The codes: 0 accepted, 1 empty or too long, 2 file missing, 3 folder missing, 4 a folder where
  // a file is wanted, 5 a file where a folder is wanted. With mustExist 0 a missing file is
  // accepted, as for a save target. The long path has 261 characters, and a separator at the end
  // of a folder does no harm.
  struct Case {
    std::string path;
    int mustExist, directory, code;
  } cases[] = {
      {t.path(), 1, 0, 4},          {file, 1, 1, 5},        {t / "missing.qk", 0, 0, 0},
      {t / "missing.qk", 1, 0, 2},  {t / "nodir", 1, 1, 3}, {"", 0, 0, 1},
      {"/" + std::string(260, 'a'), 0, 0, 1}, {t.path() + "/", 1, 1, 0}, {file, 1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DlgUtil::CheckPathName(c.path.c_str(), c.mustExist, c.directory, 0), c.code) << c.path;
  EXPECT_EQ(DlgUtil::DoesFileExist(file.c_str()), 1);
  // A folder exists but is not a file, so the answer is 0.
  EXPECT_EQ(DlgUtil::DoesFileExist(t.path().c_str()), 0);
}

TEST(DlgUtil, FilterPatternsAndKeys) {
  // The second argument works as a bit set: 1 keeps the wildcard patterns, 2 the Macintosh types,
  // 3 both.
  EXPECT_EQ(DlgUtil::ExtensionFilter("*.be; BEFO", 1), "*.be");
  EXPECT_EQ(DlgUtil::ExtensionFilter("*.be;BEFO", 2), "BEFO");
  EXPECT_EQ(DlgUtil::ExtensionFilter("*.pfa;*.pfb;LWFN", 3), "*.pfa;*.pfb;LWFN");
  EXPECT_TRUE(DlgUtil::PassFilter("FONT.BE", "*.be;BEFO"));
  EXPECT_FALSE(DlgUtil::PassFilter("font.qk", "*.be;BEFO"));
  // A type without a wildcard is not compared with the name, so even an equal name does not pass.
  // An empty or null filter, on the other hand, lets names through.
  EXPECT_FALSE(DlgUtil::PassFilter("BEFO", "BEFO"));
  EXPECT_TRUE(DlgUtil::PassFilter("anything", ""));
  EXPECT_TRUE(DlgUtil::PassFilter("anything", nullptr));
  EXPECT_TRUE(DlgUtil::PassFilter("x.y", "*.*"));
  // The translation works both ways, from display name to key and back. It minds upper and lower
  // case, and an unknown name gives an empty string.
  EXPECT_EQ(DlgUtil::TranslateKeys("PC-West"), "ANNumLat1");
  EXPECT_EQ(DlgUtil::TranslateKeys("ANNumLat1"), "PC-West");
  EXPECT_EQ(DlgUtil::TranslateKeys("pc-west"), "");
  EXPECT_EQ(DlgUtil::TranslateKeys("QDNumUzbek"), "MAC-Uzbek");
  CString ext;
  EXPECT_EQ(DlgUtil::GetFontExtension("PC Type 1", ext), 1);
  EXPECT_EQ(ext, ".pfb");
  EXPECT_EQ(DlgUtil::GetFontExtension("Mac OS Type 1", ext), 2);
  EXPECT_EQ(DlgUtil::GetFontExtension("Korrin BE", ext), 0);
  EXPECT_EQ(ext, ".be");
}

TEST(DlgUtil, TemporaryFilesAndReadString) {
  ScopedTempDir t;
  const char* old = std::getenv("TMPDIR");
  // Copied before setenv is called, since that may invalidate the pointer from getenv. Afterwards
  // old only tells whether the variable was set at all.
  const std::string keep = old ? old : "";
  ::setenv("TMPDIR", t.path().c_str(), 1);
  const CString a = DlgUtil::GetTempFilePath(nullptr);
  // The 4 extra characters are "/dlg", the start of the file name.
  EXPECT_EQ(a.Left(static_cast<int>(t.path().size()) + 4), CString(t.path() + "/dlg"));
  EXPECT_TRUE(std::filesystem::exists(a.str()));
  // With an extension only a name is returned and no file of that name exists yet, whereas the
  // null form above leaves an existing file.
  const CString h = DlgUtil::GetTempFilePath(".htm");
  EXPECT_EQ(h.Right(8), ".tmp.htm");
  EXPECT_FALSE(std::filesystem::exists(h.str()));
  const CString d = DlgUtil::MakeTempDirectory();
  EXPECT_EQ(d.Right(1), "/");
  EXPECT_TRUE(std::filesystem::is_directory(d.str()));
  DlgUtil::RemoveTempDirectory(d);
  EXPECT_FALSE(std::filesystem::exists(d.str()));
  ::setenv("TMPDIR", (t / "no-such-folder").c_str(), 1);
  // No temporary file can be made in a missing folder: the name part is empty and just the
  // extension, if given, comes back.
  EXPECT_EQ(DlgUtil::GetTempFilePath(".htm"), ".htm");
  EXPECT_EQ(DlgUtil::GetTempFilePath(nullptr), "");
  // An unset variable is not the same as an empty one, so it is removed again if it was not there
  // before.
  if (old) ::setenv("TMPDIR", keep.c_str(), 1); else ::unsetenv("TMPDIR");

  // Covers blank lines, which are skipped, both kinds of line end, and a line of 1500 characters
  // that is returned as 1023 and then 477.
  const std::string f = t.Write("lines.txt", "\r\n\nfirst\r\nsecond\n" + std::string(1500, 'x') + "\n");
  CFile file(f.c_str(), CFile::modeRead);
  CString line = "unchanged";
  ASSERT_EQ(DlgUtil::ReadString(&file, &line), 1);
  EXPECT_EQ(line, "first");
  ASSERT_EQ(DlgUtil::ReadString(&file, &line), 1);
  EXPECT_EQ(line, "second");
  ASSERT_EQ(DlgUtil::ReadString(&file, &line), 1);
  EXPECT_EQ(line.GetLength(), 1023);  // a longer line goes on as the next
  ASSERT_EQ(DlgUtil::ReadString(&file, &line), 1);
  EXPECT_EQ(line.GetLength(), 477);
  line = "unchanged";
  // At the end of the file the result is 0 and the caller's string is not touched.
  EXPECT_EQ(DlgUtil::ReadString(&file, &line), 0);
  EXPECT_EQ(line, "unchanged");
}

using DialogUtil = PanelryFixture;

TEST_F(DialogUtil, MessagesWithStringsAndFallbacks) {
  // The using declarations make the constructors and the two message methods of the base callable
  // from the test.
  struct Item : CDialogItem {
    using CDialogItem::AlertInvalPath;
    using CDialogItem::CDialogItem;
    using CDialogItem::ConfirmFileOverwrite;
  } item(&host);
  item.AlertInvalPath("/x", 2, 0);  // not shown
  // Code 0 stands for an accepted path, so nothing is shown although the alert is on.
  item.AlertInvalPath("/x", 0, 1);
  EXPECT_TRUE(ui.shown.empty());
  // The second argument takes the codes of CheckPathName, here 2, 5 and 1; each picks its own
  // text.
  item.AlertInvalPath("/x", 2, 1);
  item.AlertInvalPath("/x", 5, 1);
  item.AlertInvalPath("/x", 1, 1);
  ASSERT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ui.shown[0].text, "The file \"/x\" does not exist!");
  EXPECT_EQ(ui.shown[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(ui.shown[1].text, "\"/x\" is a file but should be a directory!");
  EXPECT_EQ(ui.shown[2].text, "Sorry, you must enter a file name.");
  // a program without the strings: the built-in texts
  platform::RegisterStrings({{13008, ""}, {13009, ""}, {13010, ""}, {13011, ""}, {13012, ""}});
  item.AlertInvalPath("/x", 3, 1);
  item.AlertInvalPath("/x", 4, 1);
  ui.answers = {IDCANCEL};
  EXPECT_EQ(item.ConfirmFileOverwrite("/x"), IDCANCEL);
  EXPECT_EQ(ui.shown[3].text, "File not found: \"/x\".");
  EXPECT_EQ(ui.shown[4].text, "\"/x\"is a directory but should be a file.");
  EXPECT_EQ(ui.shown[5].text, "Replace existing file \"/x\"?");
  // Brings back the strings emptied above, for the rest of this test and for later ones.
  PanelryRegisterResources();
  // the folder browser and the viewer
  CString folder = "old";
  // No folder answer is queued, so the browse is cancelled: the result is 0 and the old folder is
  // cleared, not kept.
  EXPECT_EQ(DlgUtil::BrowsePath(folder, 13006), 0);
  EXPECT_EQ(folder, "");
  ui.folderAnswers.push_back(std::string("/data/"));
  EXPECT_EQ(DlgUtil::BrowsePath(folder, 99999), 1);
  // The separator at the end of the chosen folder is removed.
  EXPECT_EQ(folder, "/data");
  EXPECT_EQ(ui.folderTitles.back(), "Browse for Folder");
  CString doc = "/tmp/x.htm";
  EXPECT_EQ(DlgUtil::OpenDocument(nullptr, doc), 0);
  EXPECT_EQ(ui.opened.back(), "/tmp/x.htm");
}

// The lookup checks the class of the bound object as well as the id, so a combo box asked for as a
// list box gives null. IDC_SAVE has a window, which GetWnd finds, but GetButton needs a bound
// object. Id 0 and a null parent give null too.
TEST_F(DialogUtil, ControlLookupFindsBoundControlsOnly) {
  EXPECT_EQ(DlgUtil::GetComboBox(&host, IDC_DIR), &host.m_dir);
  EXPECT_EQ(DlgUtil::GetListBox(&host, IDC_DIR), nullptr);  // another class
  EXPECT_EQ(DlgUtil::GetWnd(&host, 0), nullptr);
  EXPECT_EQ(DlgUtil::GetWnd(nullptr, IDC_DIR), nullptr);
  EXPECT_NE(DlgUtil::GetWnd(&host, IDC_SAVE), nullptr);
  EXPECT_EQ(DlgUtil::GetButton(&host, IDC_SAVE), nullptr);  // no object bound
}

TEST_F(DialogUtil, DirectoryComboAndFileList) {
  DlgUtil::AddComboDir(host.m_history, "/");
  DlgUtil::AddComboDir(host.m_history, "/fonts/");
  DlgUtil::AddComboDir(host.m_history, "");
  // Three calls, two items: the empty path is ignored. "/fonts/" loses its separator, while the
  // root keeps its own.
  EXPECT_EQ(host.m_history.GetCount(), 2);
  CString t;
  host.m_history.GetLBText(1, t);
  EXPECT_EQ(t, "/fonts");

  const std::string root = tmp.Mkdir("fonts/Sub");
  tmp.Write("fonts/Sub/a.qk");
  tmp.Mkdir("fonts/Sub/inner");
  CString dir = root.c_str();
  DlgUtil::UpdateDirCombo(host.m_dir, &dir, 1, 1, &host);
  EXPECT_EQ(DlgUtil::GetComboText(host.m_dir), root);  // the folder itself, not its subfolder
  EXPECT_GE(host.m_dir.FindStringExact(-1, CString(root + "/inner")), 0);
  EXPECT_GE(host.m_dir.FindStringExact(-1, "/"), 0);
  CString d;
  DlgUtil::GetDirPath(host.m_dir, d);
  // GetDirPath ends the folder with a separator, ready for a file name; GetComboText above
  // returned it without one.
  EXPECT_EQ(d, root + "/");

  DlgUtil::InitFileList(host.m_files);
  DlgUtil::UpdateFileList(host.m_files, host.m_dir, "*.qk", 1, &host);
  // The parent entry, the subfolder and a.qk, with the folder entries before the file.
  ASSERT_EQ(host.m_files.GetItemCount(), 3);
  EXPECT_EQ(host.m_files.GetItemText(0, 0), "[..]");
  // [..] selected: the parent; [inner]: into it
  host.m_files.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(DlgUtil::GetComboDirPath(host.m_dir, &host.m_files), tmp / "fonts");
  // State 0 with the mask LVIS_SELECTED clears just the selection. Without this the parent entry
  // would stay selected next to item 1.
  host.m_files.SetItemState(0, 0, LVIS_SELECTED);
  host.m_files.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(DlgUtil::GetComboDirPath(host.m_dir, &host.m_files), root + "/inner");
  host.m_files.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  // Items 1 and 2 are selected here. Only the folder entry loses its selection, so the count is 1
  // and a search from -1 finds item 2.
  DlgUtil::DeselectDirItems(host.m_files);
  EXPECT_EQ(host.m_files.GetSelectedCount(), 1);
  EXPECT_EQ(DlgUtil::GetNextSelInd(-1, host.m_files), 2);
  DlgUtil::SelectAllInFileList(host.m_files, 0);
  EXPECT_EQ(host.m_files.GetSelectedCount(), 0);
}

// The folder combo lists the folder, its subfolders and its parents whatever it held
// before: nothing, the same list (kept), the same list with an item's data set, another
// folder's list, or the list with an item more or less; the folder is selected.
TEST_F(DialogUtil, DirectoryComboListsTheFolderWhateverItHeld) {
  const std::string root = tmp.Mkdir("fonts/Sub");
  tmp.Mkdir("fonts/Sub/inner");
  const std::string other = tmp.Mkdir("other");
  // One string for each item, marked with a star if its data is not zero, and the selection last,
  // so that a single comparison covers texts, order, data and selection.
  auto items = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < host.m_dir.GetCount(); ++i) {
      CString t;
      host.m_dir.GetLBText(i, t);
      out.push_back(t.str() + (host.m_dir.GetItemData(i) ? "*" : ""));
    }
    out.push_back("selected " + DlgUtil::GetComboText(host.m_dir).str());
    return out;
  };
  CString dir = root.c_str();
  // Starts from an empty combo, so the expected list is a complete fill and owes nothing to
  // earlier content.
  host.m_dir.ResetContent();
  DlgUtil::UpdateDirCombo(host.m_dir, &dir, 1, 1, &host);
  const std::vector<std::string> expected = items();
  ASSERT_EQ(expected.front(), root + "/inner");
  ASSERT_EQ(expected.back(), "selected " + root);
  // Each entry names a starting state and holds the function that brings the live combo into it.
  const std::pair<const char*, std::function<void()>> before[] = {
      {"empty", [&] { host.m_dir.ResetContent(); }},
      {"the same list", [] {}},
      {"the same list, another selection", [&] { host.m_dir.SetCurSel(0); }},
      {"item data", [&] { host.m_dir.SetItemData(1, 7); }},
      {"another folder", [&] {
         CString o = other.c_str();
         DlgUtil::UpdateDirCombo(host.m_dir, &o, 1, 1, &host);
       }},
      {"an item more", [&] { host.m_dir.AddString("/extra"); }},
      {"an item less", [&] { host.m_dir.DeleteString(0); }},
      {"an item changed", [&] {
         // Deleting and inserting at the same index keeps the count, so this case is not noticed
         // by comparing numbers of items alone.
         host.m_dir.DeleteString(1);
         host.m_dir.InsertString(1, "/changed");
       }},
  };
  for (const auto& [name, make] : before) {
    // The first update gives each case the same start whatever the case before left, make disturbs
    // it, and the second update has to restore the expected list.
    DlgUtil::UpdateDirCombo(host.m_dir, &dir, 1, 1, &host);
    make();
    DlgUtil::UpdateDirCombo(host.m_dir, &dir, 1, 1, &host);
    EXPECT_EQ(items(), expected) << name;
  }
}

TEST_F(DialogUtil, ChaKeysAndFiles) {
  CString cha = kCha.c_str(), key = "ANNumLat1";
  // Fills the combo with display names, selects the one for key and writes the key in use back
  // into key.
  DlgUtil::InitCHAData(host.m_key, cha, key);
  EXPECT_EQ(host.m_key.GetCount(), 3);  // PostScript-Number, PC-West, MAC-West
  EXPECT_EQ(key, "ANNumLat1");
  CString sel;
  host.m_key.GetLBText(host.m_key.GetCurSel(), sel);
  EXPECT_EQ(sel, "PC-West");
  key = "ANNumGr";  // not in the file: PSNum
  DlgUtil::InitCHAData(host.m_key, cha, key);
  EXPECT_EQ(key, "PSNum");
  key = "nonsense";
  CString missing = (tmp / "none.cha").c_str();
  DlgUtil::InitCHAData(host.m_key, missing, key);
  // A file that cannot be opened empties the combo but still gives the key PSNum, unlike the file
  // without known keys below, which gives an empty key.
  EXPECT_EQ(key, "PSNum");
  EXPECT_EQ(host.m_key.GetCount(), 0);
  CString nokeys = kNoKeys.c_str();
  key = "PSNum";
  DlgUtil::InitCHAData(host.m_key, nokeys, key);
  EXPECT_EQ(host.m_key.GetCount(), 0);
  EXPECT_EQ(key, "");

  // Results of CheckChaFile: 0 the key is there, 1 no file given, 2 the table is damaged, 3 the
  // file lacks the key. A key of 261 characters also ends in 3.
  EXPECT_EQ(DlgUtil::CheckChaFile(cha, "PSName"), 0);
  EXPECT_EQ(DlgUtil::CheckChaFile(cha, "INDEX"), 0);
  EXPECT_EQ(DlgUtil::CheckChaFile(cha, "ANNumGr"), 3);
  EXPECT_EQ(DlgUtil::CheckChaFile(cha, CString('k', 261)), 3);
  EXPECT_EQ(DlgUtil::CheckChaFile("", "PSNum"), 1);
  const std::string bad = tmp.Write("bad.cha", "Version 002.000\nStarttable\nINDEX;PSNum\n1;2\n");
  EXPECT_EQ(DlgUtil::CheckChaFile(bad.c_str(), "PSNum"), 2);  // no Endtable
  DlgUtil::FillFormatCombo(host.m_history);
  EXPECT_EQ(host.m_history.GetCount(), 2);
}

TEST(CharGroups, NormalFormAndParse) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"  Latin   upper :65-90 ,, 97", "Latin upper: 65-90, 97"},
      {",1, 2 ,3,", "1, 2, 3"},
      {"name:", "name: "},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The result is allocated for the caller, who releases it with free. The normal form has
    // single blanks, a colon right after the name and no empty elements: ",1, 2 ,3," becomes "1,
    // 2, 3".
    char* n = chargroups_normalize(c.in);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n, c.out) << c.in;
    std::free(n);
  }
  CharGroups g;
  chargroups_init(&g, 0, 100);
  EXPECT_EQ(chargroups_parse(&g, "x: 5, 1-3, 2", 0), 0);
  // The codes come out sorted and once each: 5, 1-3 and 2 give 1, 2, 3, 5. A mark of 1 belongs to
  // a code given singly and 2 to the 3 that came from the range, so the later 2 replaces the mark
  // the range had set.
  ASSERT_EQ(g.lCount, 4);
  EXPECT_EQ(g.plCodes[0], 1);
  EXPECT_EQ(g.pbMarks[1], 1);  // 2 was given singly after the range
  EXPECT_EQ(g.pbMarks[2], 2);
  EXPECT_EQ(chargroups_parse(&g, "5-3", 0), 2);
  // A failed parse leaves no codes behind, not even those of the successful parse before it.
  EXPECT_EQ(g.lCount, 0);
  // The bounds passed to chargroups_init are 0 and 100, so 100 is accepted and 101 refused.
  EXPECT_EQ(chargroups_parse(&g, "101", 0), 2);
  EXPECT_EQ(chargroups_parse(&g, "a", 0), 2);
  EXPECT_EQ(chargroups_parse(&g, "   ", 0), 0);
  EXPECT_EQ(chargroups_parse(&g, "1-100", 1), 0);
  EXPECT_EQ(g.lCount, 0);  // count-only validates
  chargroups_free(&g);
}

using Filters = PanelryFixture;

TEST_F(Filters, FilterTextIndexAndPaths) {
  CString s[2] = {"*.ttf;FFIL", "*.pfa;*.pfb;*.t1;*.pfm;*.afm;LWFN;FFIL"};
  CString n[2] = {"TrueType Format", "PostScript Type 1 Format"};
  CFileFilter f(&host, -1, 2, s, n);
  // GetFltIndex counts from 1 and GetFltIndex0 from 0, so the last of two filters is 2 here and 1
  // further down.
  EXPECT_EQ(f.GetFltIndex(), 2u);  // out of range: the last
  // Names and patterns alternate, each followed by a bar, with one more bar at the end. The
  // Macintosh types are left out.
  EXPECT_STREQ(f.GetFltBuf(), "TrueType Format|*.ttf|PostScript Type 1 Format|*.pfa;*.pfb;*.t1;*.pfm;*.afm||");
  EXPECT_TRUE(f.PassFilter("X.PFB"));
  f.MatchFilterIndex(0);
  EXPECT_FALSE(f.PassFilter("X.PFB"));
  f.MatchFilterIndex(9);
  EXPECT_EQ(f.GetFltIndex0(), 1);
  // Index -2 sets the path of all filters at once.
  f.SetFltPath("/all", -2);
  EXPECT_EQ(f.GetFltPath(0), "/all");
  f.SetFltPath("/x", 2);  // out of range: nothing
  EXPECT_EQ(f.GetFltPath(1), "/all");
  EXPECT_EQ(f.GetFltPath(5), "");
  CString macOnly[1] = {"BEFO"}, name[1] = {"Mac"};
  CFileFilter m(&host, 0, 1, macOnly, name);
  // A filter with nothing but Macintosh types has no pattern for a dialog, so the buffer is null
  // and not an empty string.
  EXPECT_EQ(m.GetFltBuf(), nullptr);
  CFileFilter empty(&host, 0, 0, nullptr, nullptr);
  EXPECT_EQ(empty.GetFltIndex0(), -1);
  EXPECT_EQ(empty.GetFltString(), "");
}

TEST_F(Filters, ComboFilterLoadsIntoRange) {
  CString s[4] = {"*.a", "*.b", "*.c", "*.d"}, n[4] = {"A", "B", "C", "D"};
  CFileFltCombo f(&host, IDC_FLT, 0, 4, s, n);
  EXPECT_EQ(host.m_flt.GetCount(), 4);
  EXPECT_EQ(host.m_flt.GetCurSel(), 0);
  // Larger than the number of filters on purpose: loading brings it down to the last one, combo
  // index 3.
  app.WriteProfileInt("Flt", "CurrentFilterIndex", 7);
  app.WriteProfileString("Flt", "FilterPath_1", "/one");
  // Gives the second filter a path, so that the check below can tell an emptied entry from one
  // that was never set.
  f.SetFltPath("/before", 1);
  {
    CZVXArchive ar(1u);
    ar.ChangeSection("Flt");
    f.Serialize(ar);
  }
  EXPECT_EQ(host.m_flt.GetCurSel(), 3);
  EXPECT_EQ(f.GetFltPath(0), "/one");
  EXPECT_EQ(f.GetFltPath(1), "");  // FilterPath_2 missing: emptied
  // Setting the selection from code sends no notification to the dialog, so the filter has to be
  // told to look at the combo.
  host.m_flt.SetCurSel(1);
  f.MatchFilterIndex(-1);  // reads the combo
  EXPECT_EQ(f.GetFltString(), "*.b");
}

using Layout = PanelryFixture;

TEST_F(Layout, WithoutControlsItStillStoresAndLoads) {
  // With -1 for both controls the path and the key are kept in the object. They are stored under
  // the same names, ComboText included, so a selector with controls could read them.
  CLayoutSelector a(&host, -1, -1, kCha.c_str(), "ANNumLat1");
  EXPECT_EQ(a.GetChaPath(), kCha);
  EXPECT_EQ(a.GetEncodingKey(), "ANNumLat1");
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("FontExpImpConfig");
    a.Serialize(ar);
  }
  EXPECT_EQ(app.GetProfileString("FontExpImpConfig", "ComboText", ""), kCha);
  EXPECT_EQ(app.GetProfileString("FontExpImpConfig", "EncodingKey", ""), "ANNumLat1");
  EXPECT_EQ(app.GetProfileString("FontExpImpConfig", "DialogItemClass", ""), "CLayoutSelector");
  // Starts with an empty path and another key, so equal values afterwards must come from the
  // profile.
  CLayoutSelector b(&host, -1, -1, "", "PSNum");
  {
    CZVXArchive ar(1u);
    ar.ChangeSection("FontExpImpConfig");
    b.Serialize(ar);
  }
  EXPECT_EQ(b.GetChaPath(), kCha);
  EXPECT_EQ(b.GetEncodingKey(), "ANNumLat1");
}

TEST_F(Layout, CombosShowKeysByDisplayName) {
  CLayoutSelector s(&host, IDC_CHA, IDC_KEY, kCha.c_str(), "PSNum");
  EXPECT_EQ(s.GetCount(), 1);
  EXPECT_EQ(s.GetChaPath(), kCha);
  EXPECT_EQ(host.m_key.GetCount(), 3);
  host.m_key.UserSelect(host.m_key.FindStringExact(-1, "PC-West"));
  s.OnSelendokComboKey();
  // The combo shows "PC-West", but the selector returns the key that belongs to it.
  EXPECT_EQ(s.GetEncodingKey(), "ANNumLat1");
  // a second layout file without known keys
  s.OnButtonAddFile(kNoKeys.c_str(), 1);
  EXPECT_EQ(s.GetCount(), 2);
  EXPECT_EQ(s.GetChaPath(), kNoKeys);
  EXPECT_EQ(host.m_key.GetCount(), 0);
  // Changing the layout file fills the keys anew; with none to choose from, the earlier ANNumLat1
  // does not survive.
  EXPECT_EQ(s.GetEncodingKey(), "");
  // browse for more: the open dialog with the CHA filter
  const std::string extra = tmp.Write("more.cha", ReadWholeFile(kCha));
  FileDialogAnswer a;
  a.paths = {extra};
  ui.fileAnswers.push_back(a);
  s.OnButtonBrowse();
  EXPECT_EQ(ui.fileRequests.back().filters.at(0).second, "*.cha");
  EXPECT_EQ(s.GetCount(), 3);
  // Argument 2 removes all entries, not just the selected one.
  s.OnButtonRemove(2);
  EXPECT_EQ(s.GetCount(), 0);
  // copy from a memory-form selector
  CLayoutSelector src(&host, -1, -1, kCha.c_str(), "QDNumLat1");
  // The source has no controls and the target was emptied just before, so both values below can
  // only come from the copy.
  s.Copy(&src);
  EXPECT_EQ(s.GetChaPath(), kCha);
  EXPECT_EQ(s.GetEncodingKey(), "QDNumLat1");
}

TEST_F(Layout, CodeRangeHistory) {
  CString start = "Latin :  65 - 90";
  CCodeRangeSelCombo c(&host, IDC_GROUPS, &start, 0, 32767);
  EXPECT_EQ(c.GetCount(), 0);  // the constructor does not touch the combo
  CString g;
  c.GetGroups(g, 0);
  EXPECT_EQ(g, "Latin: 65-90");
  // With 1 the name and its colon are left out, and just the codes remain.
  c.GetGroups(g, 1);
  EXPECT_EQ(g, "65-90");
  for (const char* t : {"a: 1", "b: 2-3", "A: 1"}) {
    CString v = t;
    c.SetGroups(&v);
  }
  EXPECT_EQ(c.GetCount(), 2);  // "A: 1" matches "a: 1" without regard to case
  host.m_groups.UserType("c:4,5");
  CharGroups cg;
  chargroups_init(&cg, 0, 32767);
  // Parsing takes the text typed into the combo and, as it is valid, adds it to the history in
  // normal form: "c:4,5" becomes the third item "c: 4, 5".
  EXPECT_EQ(c.ParseGroups(&cg), 0);
  EXPECT_EQ(cg.lCount, 2);
  EXPECT_EQ(c.GetCount(), 3);
  chargroups_free(&cg);
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("Groups");
    c.Serialize(ar);
  }
  EXPECT_EQ(app.GetProfileString("Groups", "Group_1", ""), "a: 1");
  // Three groups take the numbers 1 to 3, so the marker is number 4. Group_5, written next, lies
  // behind it and must not be loaded.
  EXPECT_EQ(app.GetProfileString("Groups", "Group_4", ""), "+++ End of Information +++");
  EXPECT_EQ(app.GetProfileString("Groups", "GroupString", ""), "c: 4, 5");
  app.WriteProfileString("Groups", "Group_5", "left: 9");
  c.OnButtonClear();
  EXPECT_EQ(c.GetCount(), 0);
  {
    CZVXArchive ar(1u);
    ar.ChangeSection("Groups");
    c.Serialize(ar);
  }
  EXPECT_EQ(c.GetCount(), 3);  // stops at the marker
  CString cur;
  host.m_groups.GetWindowText(cur);
  EXPECT_EQ(cur, "c: 4, 5");
  // removing: the next item, or the one before at the end; the last leaves an empty text
  host.m_groups.SetCurSel(2);
  // Item 2 is the last of three, so the selection moves back to 1. Two more calls remove the rest.
  c.OnButtonRemove();
  EXPECT_EQ(host.m_groups.GetCurSel(), 1);
  c.OnButtonRemove();
  c.OnButtonRemove();
  EXPECT_EQ(c.GetCount(), 0);
  host.m_groups.GetWindowText(cur);
  EXPECT_EQ(cur, "");
  CString bad = "1-";
  CCodeRangeSelector plain(&host, &bad, 0, 10);
  CharGroups pg;
  chargroups_init(&pg, 0, 10);
  // A range without an end is refused with 2, as in chargroups_parse.
  EXPECT_EQ(plain.ParseGroups(&pg), 2);
  // A selector without a combo has no history to count, which -1 tells apart from an empty one.
  EXPECT_EQ(plain.GetCount(), -1);
  chargroups_free(&pg);
}
