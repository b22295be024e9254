// Archives and the choice of a font file: the registry values of the archives, the
// open and save dialogs scripted as a user runs them, File>Open from an archive, the
// program folder and the memory helpers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractButton>
#include <cstdlib>
#include <fstream>

#include "archive_dialogs.h"
#include "font_file_choice.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"
#include "velmora_fonts.h"

namespace {
using namespace velmora_test;

// Tests read this key directly, so what CArchiveRegistry stored is checked without going through
// its own reading code. Each archive is one value such as "AR0042" whose data is the folder.
const std::string kMachineArchives = std::string("HKEY_LOCAL_MACHINE\\") + kArchivesKey;

// Keeps the order of the list box, so comparing with an expected vector checks the order of the
// rows as well as their number.
std::vector<std::string> ListLines(CListBox& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.GetCount(); ++i) {
    CString s;
    l.GetText(i, s);
    out.push_back(s.str());
  }
  return out;
}
// The control is used without a null check, so the id has to belong to the template of the dialog
// that is running.
bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
// The stream is a temporary and closes at the end of the statement, so the file is complete on
// disk before the next line lists or opens it. The parent folder must exist already.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// The scripted user interface and dialogs are members, so they are in place before SetUp starts
// the program and are destroyed after TearDown. Answers are queued before the call that opens the
// dialog, because that call returns only when the dialog has ended.
struct ArchiveTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    Start();
    CSplashWnd::ReleaseSplashScreen();
    // Drops what was shown during the start, so that later checks for exactly one message count
    // the test's own.
    ui.shown.clear();
    archive = dir / "archive";
    std::filesystem::create_directories(archive);
  }
  // Assigns a number to a folder through the dialogs, as the button does.
  int Assign(unsigned number, const std::string& folder, CArchiveRegistry& reg, std::string& name) {
    // The folder answer belongs to the first question: the number dialog already shows the chosen
    // folder when its script runs.
    ui.folderAnswers.push_back(folder);
    dialogs.answers.push_back([number, folder](CDialog& d) {
      CString shown;
      d.GetDlgItemText(IDC_ARCHIVE_FOLDER, shown);
      EXPECT_EQ(shown.str(), folder);
      d.SetDlgItemText(IDC_ARCHIVE_NUMBER, std::to_string(number).c_str());
      d.OnOK();
    });
    // Gives 1 when the definition was stored and 0 when the user refused or cancelled; on success
    // the name receives the value name, "AR0007" for 7.
    return reg.AssignArchive(name);
  }
  std::string archive;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
};

TEST_F(ArchiveTest, WithoutArchivesBothDialogsSayHowToDefineOne) {
  for (UINT id : {IDD_OPEN_FROM_ARCHIVE, IDD_SAVE_TO_ARCHIVE}) {
    SCOPED_TRACE(id);
    ui.shown.clear();
    // Starts as false, so a dialog whose script did not run fails the check below.
    bool disabled = false;
    dialogs.answers.push_back([&](CDialog& d) {
      disabled = !Enabled(d, IDOK);
      d.OnCancel();
    });
    if (id == IDD_OPEN_FROM_ARCHIVE) {
      COpenFromArchiveDlg dlg;
      dlg.m_strMask1 = "*.qk";
      EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    } else {
      CSaveToArchiveDlg dlg;
      dlg.m_strMask1 = "*.qk";
      EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(disabled);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "No archive defined yet! ==>Define via \"Assign...\" or enter archive definition to registry!");
  }
  // No archive was assigned in this test, so the key exists without any value in it.
  EXPECT_TRUE(platform::Registry::KeyExists(kMachineArchives)) << "the key was created";
}

TEST_F(ArchiveTest, AssignedArchiveListsItsMatchingFilesInAnyCase) {
  // "*.qk" takes a.qk and B.QK, "*.qi" takes c.Qi. The names e.qkx and f.qk.bak stay out because a
  // mask has to match up to the end of the name.
  for (const char* f : {"a.qk", "B.QK", "c.Qi", "d.txt", "e.qkx", "f.qk.bak"}) Touch(archive + "/" + f);
  // A folder with a matching name: it is expected in the list below, so the match goes by name and
  // not by kind of entry.
  std::filesystem::create_directories(archive + "/sub.qk");
  {
    CArchiveRegistry reg;
    std::string name;
    // The number is padded to four digits, 42 giving "AR0042".
    ASSERT_EQ(Assign(42, archive, reg, name), 1);
    EXPECT_EQ(name, "AR0042");
    std::string folder;
    ASSERT_EQ(reg.GetArchivePath("AR0042", folder), 1);
    // GetArchivePath adds the closing slash, so a file name can be appended directly; the registry
    // value keeps the folder as it was chosen.
    EXPECT_EQ(folder, archive + "/");
  }
  EXPECT_EQ(platform::Registry::GetString(kMachineArchives, "AR0042").value_or(""), archive);
  // The current directory belongs to the whole process, so a listing that changed it would alter
  // how relative paths resolve everywhere else.
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  std::vector<std::string> listed;
  dialogs.answers.push_back([&](CDialog& dlg) {
    // The cast is unchecked and relies on the next dialog to run being the one created below.
    auto& d = static_cast<COpenFromArchiveDlg&>(dlg);
    listed = ListLines(d.m_listFiles);
    EXPECT_TRUE(Enabled(d, IDOK));
    ShowActive(d);
    Shot(d, "velmora_open_from_archive.png");
    d.m_listFiles.SetCurSel(d.m_listFiles.FindStringExact(-1, "c.Qi"));
    // Selecting a row by code sends no notification, so the handler is called by hand to carry the
    // selection over into the path.
    d.OnSelchangeList1002();
    d.OnOK();
  });
  COpenFromArchiveDlg dlg;
  dlg.m_strMask1 = "*.qk";
  dlg.m_strMask2 = "*.qi";
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(listed, (std::vector<std::string>{"a.qk", "B.QK", "c.Qi", "sub.qk"}));
  EXPECT_EQ(dlg.m_strPath.str(), archive + "/c.Qi");
  char after[4096];
  ASSERT_NE(::getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(after, before) << "listing leaves the current directory";
}

TEST_F(ArchiveTest, ATakenNumberAsksAndNoKeepsTheOldFolder) {
  const std::string other = dir / "other";
  std::filesystem::create_directories(other);
  CArchiveRegistry reg;
  std::string name;
  ASSERT_EQ(Assign(7, archive, reg, name), 1);
  // Queued before the call because the question is asked inside AssignArchive.
  ui.answers.push_back(IDNO);
  EXPECT_EQ(Assign(7, other, reg, name), 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  // The message ends with the folder stored so far, which shows the user what a Yes would replace.
  EXPECT_EQ(ui.shown[0].text, "This archive number has already been assigned! Do you want  to replace the old "
                              "definition?\r\n" + archive);
  EXPECT_EQ(platform::Registry::GetString(kMachineArchives, "AR0007").value_or(""), archive);
  ui.answers.push_back(IDYES);
  EXPECT_EQ(Assign(7, other, reg, name), 1);
  EXPECT_EQ(platform::Registry::GetString(kMachineArchives, "AR0007").value_or(""), other);
  // One name remains after the replacement: the value was overwritten and no second one was added.
  EXPECT_EQ(reg.Names(), std::vector<std::string>{"AR0007"});
}

TEST_F(ArchiveTest, NumbersAboveTheRangeAreRefused) {
  ui.folderAnswers.push_back(archive);
  bool stayed = false;
  dialogs.answers.push_back([&](CDialog& d) {
    // One above the upper limit of 9999.
    d.SetDlgItemText(IDC_ARCHIVE_NUMBER, "10000");
    d.OnOK();
    // A result of 0 means that the dialog has not ended. The script then has to cancel it, or the
    // modal call would have no end.
    stayed = d.GetResult() == 0;
    d.OnCancel();
  });
  CArchiveRegistry reg;
  std::string name;
  EXPECT_EQ(reg.AssignArchive(name), 0);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Please enter an integer between 0 and 9999.");
  // The lookup gives an optional, so this demands that there is no value at all, not just an empty
  // one.
  EXPECT_FALSE(platform::Registry::GetString(kMachineArchives, "AR10000"));
}

TEST_F(ArchiveTest, SaveDialogKeepsTypedNamesPlainFileNames) {
  Touch(archive + "/old.qk");
  {
    CArchiveRegistry reg;
    std::string name;
    ASSERT_EQ(Assign(3, archive, reg, name), 1);
  }
  struct Case {
    const char* typed;
    const char* name;
    int caret;  // -1: not checked
    bool save;
  };
  // Characters that cannot stand in a plain name are dropped and the caret goes to where the first
  // one was: "a*b,c" becomes "abc.qk" with the caret at 1. A foreign extension is replaced, and a
  // name that is refused falls back to the mask with OK disabled.
  const Case cases[] = {{"abc", "abc.qk", 3, true},      {"ABC.QK", "ABC.QK", -1, true}, {"a*b,c", "abc.qk", 1, true},
                        {"x/y.qk", "xy.qk", 1, true},     {"..\\up", "*.qk", 0, false},  {"", "*.qk", 0, false},
                        {"name.txt", "name.qk", 4, true}};
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CSaveToArchiveDlg&>(dlg);
    CString first;
    d.GetDlgItemText(IDC_SAVE_NAME, first);
    EXPECT_EQ(first.str(), "old.qk") << "the first file of the archive";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      // Setting the text triggers the edit's change handling as typing does, so the text read back
      // next is already the corrected one.
      d.SetDlgItemText(IDC_SAVE_NAME, c.typed);
      CString shown;
      d.GetDlgItemText(IDC_SAVE_NAME, shown);
      EXPECT_EQ(shown.str(), c.name);
      EXPECT_EQ(d.m_strOutputName.str(), c.name);
      if (c.caret >= 0) {
        int a = 0, b = 0;
        d.m_editName.GetSel(a, b);
        EXPECT_EQ(a, c.caret);
      }
      EXPECT_EQ(Enabled(d, IDOK), c.save);
      // The path is compared just for names that can be saved, since the mask is no file to write
      // to.
      if (c.save) {
        EXPECT_EQ(d.m_strPath.str(), archive + "/" + c.name);
      }
    }
    ShowActive(d);
    Shot(d, "velmora_save_to_archive.png");
    // An existing file asks before it is replaced; No keeps the dialog.
    d.SetDlgItemText(IDC_SAVE_NAME, "old");
    ui.answers.push_back(IDNO);
    d.OnOK();
    EXPECT_EQ(d.GetResult(), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "There is already a font with this name. Do you want to replace it?");
    // The dialog is still open after the No, so a second OK asks again and this time ends it.
    ui.answers.push_back(IDYES);
    d.OnOK();
  });
  CSaveToArchiveDlg dlg;
  dlg.m_strMask1 = "*.qk";
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strPath.str(), archive + "/old.qk");
}

TEST_F(ArchiveTest, AskForFontFileFollowsTheSetting) {
  Touch(archive + "/one.qk");
  {
    CArchiveRegistry reg;
    std::string name;
    ASSERT_EQ(Assign(1, archive, reg, name), 1);
  }
  // Archives on: the open dialog, the empty masks adding nothing.
  app->m_bArchiveDialog = TRUE;
  std::vector<std::string> listed;
  dialogs.answers.push_back([&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetTemplateId(), IDD_OPEN_FROM_ARCHIVE);
    listed = ListLines(static_cast<COpenFromArchiveDlg&>(dlg).m_listFiles);
    // OK without choosing a row: the path expected below comes from the row the dialog selected by
    // itself.
    dlg.OnOK();
  });
  FontFileChoice a = AskForFontFile("*.qk", 1, nullptr, nullptr, 6, "QK Files|*.qk||", nullptr, "", "");
  std::string path;
  EXPECT_EQ(a.GetPath(path), 1);
  EXPECT_EQ(path, archive + "/one.qk");
  EXPECT_EQ(listed, std::vector<std::string>{"one.qk"});
  // No request to the file dialog was recorded, so the path can only have come from the archive.
  EXPECT_TRUE(ui.fileRequests.empty());
  // Cancelled: flag 0, no path.
  dialogs.answers.push_back([](CDialog& d) { d.OnCancel(); });
  FontFileChoice none = AskForFontFile("*.qk", 1, nullptr, nullptr, 6, "QK Files|*.qk||", nullptr, "", "");
  EXPECT_EQ(none.GetPath(path), 0);
  // The variable still held the path of the first choice, so GetPath clears it when there is none.
  EXPECT_EQ(path, "");
  // Archives off: the same call asks with the file dialog.
  app->m_bArchiveDialog = FALSE;
  ui.fileAnswers.push_back(FileDialogAnswer{{archive + "/one.qk"}, 1});
  FontFileChoice b = AskForFontFile("*.qk", 1, nullptr, "*.QK", 6, "QK Files|*.qk|All Files|*.*||", nullptr, "*.qi", "");
  EXPECT_EQ(b.GetPath(path), 1);
  EXPECT_EQ(path, archive + "/one.qk");
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_TRUE(ui.fileRequests[0].open);
  // The fourth argument reaches the file dialog as its first name, with its case kept.
  EXPECT_EQ(ui.fileRequests[0].fileName, "*.QK");
  // An empty optional stands for a cancelled file dialog.
  ui.fileAnswers.push_back(std::nullopt);
  EXPECT_EQ(AskForFontFile("*.qk", 1, nullptr, nullptr, 6, "QK Files|*.qk||", nullptr, "", "").GetPath(path), 0);
}

TEST_F(ArchiveTest, FileOpenTakesAFontFromAnArchiveWhenTheSettingIsOn) {
  const std::string font = archive + "/Archived.qk";
  // The 12 characters made here are the 12 cells counted after opening.
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 65));
  {
    CArchiveRegistry reg;
    std::string name;
    ASSERT_EQ(Assign(5, archive, reg, name), 1);
  }
  // The setting is read at start.
  Stop();
  platform::Registry::SetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL", "ArchiveDialog", "1");
  Start();
  CSplashWnd::ReleaseSplashScreen();
  ASSERT_TRUE(app->IsArchiveDialogEnabled());
  dialogs.answers.push_back([](CDialog& d) {
    EXPECT_EQ(d.GetTemplateId(), IDD_OPEN_FROM_ARCHIVE);
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
  // Lets the messages queued by the opening run before the active view is looked up.
  platform::PumpFor(20);
  ASSERT_NE(ActiveView(), nullptr);
  EXPECT_EQ(ActiveView()->GetDocument()->GetPathName().str(), font);
  EXPECT_EQ(ActiveView()->CellCount(), 12);
  EXPECT_TRUE(ui.fileRequests.empty());
  Screenshot("velmora_open_archive_font.png");
  // Off: the file dialog asks.
  Stop();
  platform::Registry::SetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL", "ArchiveDialog", "0");
  Start();
  ui.fileAnswers.push_back(std::nullopt);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
  // Exactly one request in the whole test, so the archive part above made none.
  EXPECT_EQ(ui.fileRequests.size(), 1u);
}

TEST_F(ArchiveTest, NewFontAsksThroughTheSuitesFileDialog) {
  // "New Font" chosen in the first question, then the file dialog (cancelled).
  dialogs.answers.push_back([](CDialog& d) {
    // Finds only a control object that is permanently attached to the window; a null result
    // survives the cast and is caught by the next line.
    auto* list = static_cast<CListBox*>(CWnd::FromHandlePermanent(d.GetDlgItem(1000)->m_hWnd));
    ASSERT_NE(list, nullptr);
    list->SetCurSel(0);
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_NEW));
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  // A new font needs a file to write, so the dialog is of the save kind.
  EXPECT_FALSE(ui.fileRequests[0].open);
  EXPECT_EQ(ui.fileRequests[0].defExt, "qk");
  EXPECT_EQ(ui.fileRequests[0].fileName, "*.qk");
  EXPECT_EQ(ui.fileRequests[0].flags, 0x10006u);
}

TEST(ModuleDirectory, CutsAfterTheLastSlash) {
  struct Case {
    const char* module;
    const char* folder;
    int length;
  };
  // The length counts the characters kept, slash included: "/opt/k/bin/" gives 11. Without a slash
  // nothing is kept, and a path that ends in one is kept whole.
  const Case cases[] = {{"/opt/k/bin/Velmora", "/opt/k/bin/", 11}, {"Velmora", "", 0}, {"/Velmora", "/", 1},
                        {"", "", 0}, {"/opt/k/bin/", "/opt/k/bin/", 11}};
  for (const Case& c : cases) {
    char buffer[256];
    // Filled with a visible character, so a buffer left untouched cannot pass for an empty string.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetModuleDirectoryOf(c.module, buffer, sizeof buffer), c.length) << c.module;
    EXPECT_STREQ(buffer, c.folder);
  }
  // Six bytes cannot hold the 11 characters and the closing zero. The result is then 0 and an
  // empty string, as a shortened folder would name another place.
  char small[6];
  EXPECT_EQ(GetModuleDirectoryOf("/opt/k/bin/Velmora", small, sizeof small), 0) << "refused, not cut";
  EXPECT_STREQ(small, "");
  char own[256];
  const int n = GetModuleDirectory(own, sizeof own);
  // Has to hold before the next line, which indexes with n - 1.
  ASSERT_GT(n, 0);
  EXPECT_EQ(own[n - 1], '/');
  EXPECT_TRUE(std::filesystem::exists(std::string(own) + "test_velmora"));
}

TEST(MemoryBlocks, ZeroFilledFreedByHandleOrAddress) {
  // A baseline, because other code in the process may already hold blocks.
  const std::size_t live = platform::LiveGlobalBlocks();
  HGLOBAL h = nullptr;
  ASSERT_EQ(AllocMovableBlock(&h, 0), 1);
  // A request for 0 bytes still gives a block of one byte.
  EXPECT_EQ(GlobalSize(h), 1u);
  FreeMovableBlock(&h);
  EXPECT_EQ(h, nullptr);
  FreeMovableBlock(&h);  // nothing for a null handle
  auto* p = static_cast<unsigned char*>(AllocLockedBlock(64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  // The function clears the pointer it is given by address, so p itself keeps the old value and
  // must not be used afterwards.
  void* address = p;
  FreeLockedBlock(&address);
  EXPECT_EQ(address, nullptr);
  FreeLockedBlock(&address);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

TEST(PrintLayout, FreesABuiltTableAndNothingOfAnEmptyOne) {
  PrintLayoutTable empty;
  FreePrintLayout(empty);
  EXPECT_EQ(empty.pGroups, nullptr);
  PrintLayoutTable t;
  t.nGroups = 3;
  t.pGroups = static_cast<PrintLayoutGroup*>(std::calloc(3, sizeof(PrintLayoutGroup)));
  // Group g gets g + 1 items, so 1 + 2 + 3 = 6 blocks hang on three levels that have to be freed
  // from the inside out.
  for (int g = 0; g < 3; ++g) {
    t.pGroups[g].nItems = g + 1;
    t.pGroups[g].pItems = static_cast<PrintLayoutItem*>(std::calloc(static_cast<size_t>(g + 1), sizeof(PrintLayoutItem)));
    for (int i = 0; i <= g; ++i) t.pGroups[g].pItems[i].pBlock = std::malloc(16);
  }
  // Freed by hand first, since setting the pointer to null alone would lose the block.
  std::free(t.pGroups[1].pItems[0].pBlock);
  t.pGroups[1].pItems[0].pBlock = nullptr;  // an item without a block
  FreePrintLayout(t);
  EXPECT_EQ(t.pGroups, nullptr);  // LSan finds anything left
}

}  // namespace
