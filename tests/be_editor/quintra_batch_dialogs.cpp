// Quintra's Batch dialogs of the font administration (Merge Composites, Data Import,
// Metrics) and its archive dialogs, run modally on the program's own templates and
// answered as a user would: typed into, clicked, confirmed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../qk_editor/velmora_dialog_driver.h"
#include "afx_profile.h"
#include "archive_dialogs.h"
#include "quintra_batch_dialogs.h"
#include "quintra_dialog_fixture.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace {
using namespace velmora_test;

// Plays the user inside modal dialogs: a test sets the answer callback, calls DoModal, and the
// callback fills in controls and ends the dialog while the modal loop runs. Replies to nested
// file, folder and message boxes are queued in ui before the step that needs them, and ui records
// what was asked, so the checks after DoModal can compare texts and counts. The configuration home
// belongs to the fixture, so archive definitions go to a registry.ini under it. A callback that
// leaves its dialog open must cancel it, or DoModal would not return.
struct QuintraBatchDialogs : quintra_test::ModalDialogTest {
  ScopedConfigHome home;
  ScriptedUi ui;
  static std::string Caption(CDialog& d) {
    CString s;
    d.GetWindowText(s);
    return s.str();
  }
};

TEST_F(QuintraBatchDialogs, MergeCompositesStartsAtAccent701AndChecksItsFieldsOnOK) {
  struct Case {
    int fromFile;
    const char *file, *bases, *composites, *accent;
    const char* message;  // null: the dialog closes with OK
  };
  // The rows fix the order of the checks. With both a base and the accent missing, the message
  // about the numbers wins; the accent is complained of only once both numbers are there. With
  // input from a file only the file name matters, so empty numbers and accent 0 pass.
  const Case cases[] = {
      {1, "", "65", "192", "701", "Please select a composite text file"},
      {0, "", "", "192", "0", "please give right base char number and composite char number"},
      {0, "", "65", "", "701", "please give right base char number and composite char number"},
      {0, "", "65", "192", "0", "Please give a accent char number"},
      {1, "/fonts/composites.txt", "", "", "0", nullptr},
      {0, "", "65", "192", "701", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "OK");
    ui.shown.clear();
    // Starts at -1 so that the 0 expected after a refused OK can only come from the callback
    // having run.
    int resultAfterOK = -1;
    answer = [&](CDialog& d) {
      EXPECT_EQ(d.GetTemplateId(), 520u);
      EXPECT_EQ(Caption(d), "Merge Composites");
      // Each pass builds a new dialog, so 701 must show again although the pass before may have
      // typed 0.
      EXPECT_EQ(Text(d, IDC_MCOMP_ACCENT), "701");
      EXPECT_EQ(d.IsDlgButtonChecked(IDC_MCOMP_MODE), 1u) << "LSB / LSB";
      d.SetDlgItemText(IDC_MCOMP_FILE, c.file);
      d.SetDlgItemText(IDC_MCOMP_BASE_CHARS, c.bases);
      d.SetDlgItemText(IDC_MCOMP_COMPOSITES, c.composites);
      d.SetDlgItemText(IDC_MCOMP_ACCENT, c.accent);
      d.CheckDlgButton(IDC_MCOMP_FROM_FILE, static_cast<UINT>(c.fromFile));
      d.OnOK();
      resultAfterOK = d.GetResult();
      // A refused OK leaves the modal loop running; this cancel ends it and gives the IDCANCEL
      // expected below.
      if (c.message) d.OnCancel();
    };
    quintra::CMergeCompositesDlg dlg;
    const INT_PTR result = dlg.DoModal();
    if (c.message) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].text, c.message);
      EXPECT_EQ(ui.shown[0].type, static_cast<UINT>(MB_OK)) << "no icon";
      EXPECT_EQ(resultAfterOK, 0) << "the dialog stays open";
      EXPECT_EQ(result, IDCANCEL);
    } else {
      EXPECT_TRUE(ui.shown.empty());
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(dlg.m_strCompositesFile.str(), c.file);
      EXPECT_EQ(dlg.m_bInputFromFile, c.fromFile);
    }
  }
}

TEST_F(QuintraBatchDialogs, MergeCompositesBrowseTakesTheComposites) {
  ui.fileAnswers.push_back(FileDialogAnswer{{"/fonts/accents.txt"}, 1});
  answer = [&](CDialog& d) {
    ShowActive(d);
    Shot(d, "quintra_merge_composites.png");
    // The handler is called directly in place of a click and takes the file answer queued above;
    // the path must reach the edit field at once, before any OK.
    static_cast<quintra::CMergeCompositesDlg&>(d).OnButton1035();
    EXPECT_EQ(Text(d, IDC_MCOMP_FILE), "/fonts/accents.txt");
    d.OnCancel();
  };
  quintra::CMergeCompositesDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].filters.front(), (std::pair<std::string, std::string>{"Compsites Files", "*.txt"}));
}

TEST_F(QuintraBatchDialogs, DataImportTypingInputGroupsSelectsGlyphGroupsAndBrowseOffersBEFonts) {
  ui.fileAnswers.push_back(FileDialogAnswer{{"/fonts/source.be"}, 1});
  answer = [&](CDialog& d) {
    ShowActive(d);
    EXPECT_EQ(d.GetTemplateId(), 178u);
    EXPECT_EQ(Caption(d), "Data Import ");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_DM_ALL), 1u);
    // The keys go to the control with the focus, so the focus must be set first. No radio button
    // is clicked here: the typing alone has to move the choice from all characters to the groups.
    Focus(d, IDC_DM_INPUT_GROUPS);
    Keys(d, "65-90");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_DM_GROUPS), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_DM_ALL), 0u);
    static_cast<quintra::CDataManagementDlg&>(d).OnBrowse1126();
    Shot(d, "quintra_data_import.png");
    d.OnOK();
  };
  quintra::CDataManagementDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Choice 1 is the groups button that the typing selected, carried into the member by OK.
  EXPECT_EQ(dlg.m_nCharacterChoice, 1);
  EXPECT_EQ(dlg.m_strInputGroups.str(), "65-90");
  EXPECT_EQ(dlg.m_strSourceFile.str(), "/fonts/source.be");
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  ASSERT_EQ(ui.fileRequests[0].filters.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].filters[0], (std::pair<std::string, std::string>{"BE Files (*.be)", "*.be"}));
}

TEST_F(QuintraBatchDialogs, MetricsBrowseOffersAFileOnlyForTheImportModes) {
  // Scale: nothing is offered and nothing changes.
  answer = [&](CDialog& d) {
    EXPECT_EQ(d.GetTemplateId(), 176u);
    EXPECT_EQ(Caption(d), "Metrics");
    // Clears the buttons from IDC_METRICS_MODE to 1136 and checks 1106, which OK then reads back
    // as kMetricsScale. The choice has to be made before OnBrowse, which decides by the mode
    // whether to ask for a file.
    d.CheckRadioButton(IDC_METRICS_MODE, 1136, 1106);
    static_cast<quintra::CMetricsDlg&>(d).OnBrowse();
    d.OnOK();
  };
  {
    quintra::CMetricsDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMode, kMetricsScale);
    EXPECT_TRUE(dlg.m_strMetricsFile.IsEmpty());
  }
  // No file answer was queued for the Scale pass, and this shows that none was asked for. It also
  // makes the count of one request at the end belong to the second dialog alone.
  EXPECT_TRUE(ui.fileRequests.empty());
  // Copy from another font: a BE font, its path and extension kept.
  ui.fileAnswers.push_back(FileDialogAnswer{{"/fonts/other.be"}, 1});
  answer = [&](CDialog& d) {
    ShowActive(d);
    d.CheckRadioButton(IDC_METRICS_MODE, 1136, 1131);
    static_cast<quintra::CMetricsDlg&>(d).OnBrowse();
    EXPECT_EQ(Text(d, IDC_METRICS_FILE_NAME), "/fonts/other.be");
    Shot(d, "quintra_metrics.png");
    d.OnOK();
  };
  quintra::CMetricsDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nMode, kMetricsFromFont);
  EXPECT_EQ(dlg.m_strMetricsFile.str(), "/fonts/other.be");
  // The extension is kept without its dot.
  EXPECT_EQ(dlg.m_strFileExt, "be");
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].filters.front(), (std::pair<std::string, std::string>{"Font Files (*.be)", "*.be"}));
}

// ------------------------------------------------------------------ archives

const std::string kMachineArchives = std::string("HKEY_LOCAL_MACHINE\\") + kArchivesKey;

TEST_F(QuintraBatchDialogs, AssigningAnArchiveWritesItsNumberAndAsksBeforeReplacingIt) {
  ScopedTempDir dir;
  const std::string first = dir / "first", second = dir / "second";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  // Makes a callback that types the given number and confirms. It keeps only the pointer, which is
  // enough for the string literals passed here.
  auto number = [](const char* n) {
    return [n](CDialog& d) {
      EXPECT_EQ(d.GetTemplateId(), IDD_DEFINE_ARCHIVE_NUMBER);
      d.SetDlgItemText(IDC_ARCHIVE_NUMBER, n);
      d.OnOK();
    };
  };
  CArchiveRegistry reg;
  std::string name;
  ui.folderAnswers.push_back(first);
  answer = number("7");
  ASSERT_EQ(reg.AssignArchive(name), 1);
  // The typed 7 is padded to four digits behind the prefix AR.
  EXPECT_EQ(name, "AR0007");
  EXPECT_EQ(ui.folderTitles.back(), "Select directory");
  EXPECT_TRUE(ui.shown.empty()) << "a new number asks nothing";
  // registry.ini holds the value as the other programs of the suite read it.
  const std::string ini = home.korrin() + "registry.ini";
  // Read through IniFile and not through the Registry class, so the value is shown to be in the
  // file itself.
  platform::IniFile file(ini);
  EXPECT_EQ(file.Get(kMachineArchives, "AR0007").value_or(""), first);
  // The same number again: asked, No keeps the first folder; Yes replaces it; the name
  // is listed once.
  for (int reply : {IDNO, IDYES}) {
    ui.folderAnswers.push_back(second);
    ui.answers.push_back(reply);
    answer = number("7");
    ui.shown.clear();
    EXPECT_EQ(reg.AssignArchive(name), reply == IDYES ? 1 : 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    // Both passes quote the first folder: No comes first and leaves it stored, so Yes still has it
    // to replace. With the replies the other way round, the second question would name the other
    // folder.
    EXPECT_EQ(ui.shown[0].text,
              "This archive number has already been assigned! Do you want  to replace the old definition?\r\n" + first);
    EXPECT_EQ(platform::Registry::GetString(kMachineArchives, "AR0007").value_or(""), reply == IDYES ? second : first);
  }
  EXPECT_EQ(reg.Names(), (std::vector<std::string>{"AR0007"}));
  std::string folder;
  ASSERT_EQ(reg.GetArchivePath("AR0007", folder), 1);
  EXPECT_EQ(folder, second + "/") << "a stored folder is used with its final '/'";
  platform::Registry::SetString(kMachineArchives, "AR0008", "/srv/fonts");
  platform::Registry::SetString(kMachineArchives, "AR0009", "/srv/fonts/");
  // A second object, built after the two values were set directly, so the result does not rest on
  // anything the first one may hold.
  CArchiveRegistry again;
  for (const char* archive : {"AR0008", "AR0009"}) {
    ASSERT_EQ(again.GetArchivePath(archive, folder), 1);
    EXPECT_EQ(folder, "/srv/fonts/") << archive << ": one final '/'";
  }
  EXPECT_EQ(again.GetArchivePath("AR0010", folder), 0);
  // The variable still held /srv/fonts/ from the loop, so the empty text shows that a failed
  // lookup clears it.
  EXPECT_EQ(folder, "");
}

TEST_F(QuintraBatchDialogs, TheSaveDialogKeepsATypedNameAPlainBEName) {
  ScopedTempDir dir;
  platform::Registry::CreateKey(kMachineArchives);
  platform::Registry::SetString(kMachineArchives, "AR0007", dir.path());
  struct Case {
    const char* typed;
    const char* shown;
    int caret;
    bool saveEnabled;
  };
  // In the first row the comma at position 2 and the star are dropped and the extension becomes
  // lower case, giving MyFont.be. In the second, .txt gives way to .be and the caret stands at 4,
  // just before the dot. A caret of -1 means that it is not compared.
  const Case cases[] = {
      {"My,Font*.BE", "MyFont.be", 2, true},  // the caret where the first character went
      {"font.txt", "font.be", 4, true},
      {nullptr, "*.be", -1, false},            // untouched: still the proposed pattern
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "untouched");
    std::string shown;
    int caret = -1;
    // Both start as true, so the untouched row, which expects false, fails if the callback never
    // ran.
    bool enabled = true, closed = true;
    answer = [&](CDialog& d) {
      ShowActive(d);
      EXPECT_EQ(Caption(d), "Save font into archive");
      EXPECT_EQ(Text(d, IDC_SAVE_NAME), "*.be") << "the proposed name";
      if (c.typed) d.SetDlgItemText(IDC_SAVE_NAME, c.typed);  // pasted whole
      shown = Text(d, IDC_SAVE_NAME);
      int end = 0;
      static_cast<CSaveToArchiveDlg&>(d).m_editName.GetSel(caret, end);
      enabled = d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE;
      if (c.typed && c.caret == 2) Shot(d, "quintra_save_into_archive.png");
      // Forgets earlier messages, so that the count below covers only what OnOK shows.
      ui.shown.clear();
      // Called directly, so it runs even while the Save button is disabled; the handler itself
      // must refuse the bare pattern.
      d.OnOK();
      closed = d.GetResult() == IDOK;
      if (!closed) d.OnCancel();
    };
    CSaveToArchiveDlg dlg;
    dlg.m_strMask1 = "*.be";
    dlg.DoModal();
    EXPECT_EQ(shown, c.shown);
    if (c.caret >= 0) EXPECT_EQ(caret, c.caret);
    EXPECT_EQ(enabled, c.saveEnabled);
    EXPECT_EQ(closed, c.saveEnabled);
    if (!c.saveEnabled) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].text, "No file selected for open!");
    } else {
      // The path joins the folder of AR0007, the one archive defined here, to the corrected name
      // and not to the typed one.
      EXPECT_EQ(dlg.m_strPath.str(), dir.path() + "/" + c.shown);
    }
  }
}

TEST_F(QuintraBatchDialogs, AnUnwritableRegistrySaysSoAndTheOpenDialogCannotOpen) {
  // The registry's file cannot be written: a folder stands in its place.
  std::filesystem::create_directories(home.korrin() + "registry.ini");
  answer = [&](CDialog& d) {
    EXPECT_EQ(Caption(d), "Open font from archive");
    // Without a readable definition there is no archive to choose from, so Open stays disabled and
    // Cancel is the way out.
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    d.OnCancel();
  };
  COpenFromArchiveDlg dlg;
  dlg.m_strMask1 = "*.be";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text, "Registry key could neither be accessed nor defined!\r\n" + std::string(kArchivesKey));
  EXPECT_EQ(ui.shown[1].text,
            "No archive defined yet! ==>Define via \"Assign...\" or enter archive definition to registry!");
}

}  // namespace
