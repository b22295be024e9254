// The font export/import settings page and the Export Fonts dialog.
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "afx_frame.h"
#include "export_dialogs.h"
#include "kfm_info.h"
#include "kfm_sheets.h"
#include "panelry_host.h"

namespace {
// Answers the next modal dialog or sheet with a function (then cancels what is left
// running).
struct ScriptedModal {
  // The hooks capture this and look at dialog and sheet only when a window opens, so a test can
  // exchange the functions between runs or even while a dialog is up. The object must stay at its
  // address while the hooks are installed; an unset function leaves the window unanswered.
  ScriptedModal() {
    prevDialog = platform::SetModalDialogHook([this](CDialog& d) {
      if (dialog) dialog(d);
    });
    prevSheet = platform::SetModalSheetHook([this](CPropertySheet& s) {
      if (sheet) sheet(s);
    });
  }
  // Puts back the hooks found at construction, so that none is left pointing to a destroyed
  // object.
  ~ScriptedModal() {
    platform::SetModalDialogHook(prevDialog);
    platform::SetModalSheetHook(prevSheet);
  }
  std::function<void(CDialog&)> dialog;
  std::function<void(CPropertySheet&)> sheet;
  platform::ModalDialogHook prevDialog;
  platform::ModalSheetHook prevSheet;
};

// A control that does not exist counts as disabled, so only a true result also proves that it is
// there.
bool Enabled(CWnd& w, int id) {
  CWnd* c = w.GetDlgItem(id);
  return c && c->IsWindowEnabled();
}
void Click(CWnd& w, int id) {
  auto* b = dynamic_cast<CButton*>(w.GetDlgItem(id));
  if (b) {
    b->Click();
    return;
  }
  // The control is not wrapped in a CButton, so a temporary one borrows its handle. Detach has to
  // come before tmp is destroyed, since an MFC window object that is still attached takes its
  // window down with it. The id must exist in w.
  CButton tmp;
  tmp.Attach(w.GetDlgItem(id)->m_hWnd);
  tmp.Click();
  tmp.Detach();
}

struct ExportDialogs : PanelryFixture {
  void SetUp() override {
    PanelryFixture::SetUp();
    data = tmp.Mkdir("data");
    // Both layout files are copies of the same source, so the tests can tell them apart by path
    // but not by content.
    std::filesystem::copy_file(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/quintra.cha", data + "/quintra.cha");
    std::filesystem::copy_file(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/quintra.cha", data + "/other.cha");
    platform::SetDataFolder(data);
    CExpImpConfigPage::SetDefaults("", "ANNumLat1", 1, 15000);
  }
  // The data folder is a setting outside the fixture and would otherwise still name this test's
  // folder in the next one.
  void TearDown() override { platform::SetDataFolder(""); }
  // Runs a sheet holding only the settings page.
  void RunPage(const std::function<void(CPropertySheet&, CExpImpConfigPage&)>& f) {
    // The page is declared before the sheet and so outlives it, as the sheet only holds a pointer
    // to it. Each call builds a new page, which makes a second call in one test show what the
    // first one stored in the profile.
    CExpImpConfigPage page;
    CPropertySheet sheet("Settings");
    sheet.AddPage(&page);
    modal.sheet = [&](CPropertySheet& s) { f(s, page); };
    sheet.DoModal();
    // The lambda refers to f, page and other locals of this call, so it must not stay behind for a
    // later sheet.
    modal.sheet = nullptr;
  }
  std::string data;
  ScriptedModal modal;
};

TEST_F(ExportDialogs, SettingsPageStartsOnTheDefaultsAndRoundTripsItsValues) {
  RunPage([&](CPropertySheet& s, CExpImpConfigPage& p) {
    EXPECT_EQ(CExpImpConfigPage::s_csDefaultChaFile, data + "/quintra.cha") << "looked for beside the program";
    EXPECT_EQ(p.m_bStandardLayout, 1);
    EXPECT_EQ(p.m_nBodySize, 15000u);
    EXPECT_TRUE(p.IsDefault());
    EXPECT_FALSE(Enabled(p, IDC_EIC_DEFAULT)) << "all four values are the defaults";
    EXPECT_FALSE(Enabled(p, IDC_EIC_CHAFILE)) << "the standard layout disables the layout controls";
    EXPECT_FALSE(Enabled(p, IDC_EIC_BROWSE));
    EXPECT_TRUE(Enabled(p, IDC_EIC_STANDARD));
    // Turning the standard layout off does two things: it frees the layout controls, and it makes
    // one of the four values differ from its default, which enables the Default button.
    Click(p, IDC_EIC_STANDARD);
    EXPECT_TRUE(Enabled(p, IDC_EIC_CHAFILE));
    EXPECT_TRUE(Enabled(p, IDC_EIC_DEFAULT));
    p.SetDlgItemText(IDC_EIC_BODYSIZE, "12000");
    s.PressButton(PSBTN_OK);
  });
  // The fallback -1 comes back as a huge unsigned number, so a missing entry cannot pass for the
  // expected 0 or 12000.
  EXPECT_EQ(app.GetProfileInt("FontExpImpConfig", "StandardLayout", -1), 0u);
  EXPECT_EQ(app.GetProfileInt("FontExpImpConfig", "BodySize", -1), 12000u);
  EXPECT_EQ(app.GetProfileString("FontExpImpConfig", "EncodingKey"), "ANNumLat1");
  EXPECT_EQ(app.GetProfileString("FontExpImpConfig", "DialogItemClass"), "CLayoutSelector");
  RunPage([&](CPropertySheet& s, CExpImpConfigPage& p) {
    EXPECT_EQ(p.m_bStandardLayout, 0);
    EXPECT_EQ(p.m_nBodySize, 12000u);
    CString shown;
    p.GetDlgItemText(IDC_EIC_BODYSIZE, shown);
    EXPECT_EQ(shown, "12000");
    EXPECT_EQ(p.m_pLayoutSelector->GetChaPath(), data + "/quintra.cha");
    EXPECT_TRUE(Enabled(p, IDC_EIC_DEFAULT));
    // Default resets the members of the open page only. The Cancel that follows drops them, so the
    // profile still holds 12000 at the end.
    Click(p, IDC_EIC_DEFAULT);
    EXPECT_EQ(p.m_bStandardLayout, 1);
    EXPECT_EQ(p.m_nBodySize, 15000u);
    EXPECT_FALSE(Enabled(p, IDC_EIC_DEFAULT));
    s.PressButton(PSBTN_CANCEL);
  });
  EXPECT_EQ(app.GetProfileInt("FontExpImpConfig", "BodySize", -1), 12000u) << "Cancel stores nothing";
}

TEST_F(ExportDialogs, RemoveAndClearOfTheLayoutFiles) {
  // Stored before the page is built: with the standard layout on, the layout controls would be
  // disabled whatever the number of files.
  app.WriteProfileInt("FontExpImpConfig", "StandardLayout", 0);
  RunPage([&](CPropertySheet& s, CExpImpConfigPage& p) {
    EXPECT_EQ(p.m_pLayoutSelector->GetCount(), 1);
    EXPECT_FALSE(Enabled(p, IDC_EIC_REMOVE)) << "the default file cannot be removed";
    EXPECT_FALSE(Enabled(p, IDC_EIC_CLEAR)) << "fewer than two files";
    p.m_pLayoutSelector->OnButtonAddFile(data + "/other.cha", 1);
    // The file was added directly on the selector and not through the page's button, so the page
    // has to be told to bring its buttons up to date.
    p.EnDaControls();
    EXPECT_EQ(p.m_pLayoutSelector->GetCount(), 2);
    EXPECT_EQ(p.m_pLayoutSelector->GetChaPath(), data + "/other.cha");
    EXPECT_TRUE(Enabled(p, IDC_EIC_REMOVE));
    EXPECT_TRUE(Enabled(p, IDC_EIC_CLEAR));
    Click(p, IDC_EIC_CLEAR);
    EXPECT_EQ(p.m_pLayoutSelector->GetCount(), 1);
    EXPECT_EQ(p.m_pLayoutSelector->GetChaPath(), data + "/quintra.cha") << "only the default file is left";
    EXPECT_FALSE(Enabled(p, IDC_EIC_CLEAR));
    // Clear left the default file alone in the list; a second file is needed again to have
    // something that Remove may take out.
    p.m_pLayoutSelector->OnButtonAddFile(data + "/other.cha", 1);
    p.EnDaControls();
    Click(p, IDC_EIC_REMOVE);
    EXPECT_EQ(p.m_pLayoutSelector->GetCount(), 1);
    s.PressButton(PSBTN_CANCEL);
  });
}

TEST_F(ExportDialogs, BadProfileValuesOfTheSettingsPageGiveNumbersNotCrashes) {
  app.WriteProfileString("FontExpImpConfig", "BodySize", "lots");
  app.WriteProfileString("FontExpImpConfig", "StandardLayout", "");
  app.WriteProfileString("FontExpImpConfig", "EncodingKey", "NoSuchKey");
  RunPage([&](CPropertySheet& s, CExpImpConfigPage& p) {
    // Text that is no number gives 0 and not the default of 15000. For the unknown encoding key it
    // is enough that the page opens and closes.
    EXPECT_EQ(p.m_nBodySize, 0u);
    EXPECT_EQ(p.m_bStandardLayout, 0);
    s.PressButton(PSBTN_CANCEL);
  });
}

struct ExportRun {
  std::string title;
  bool skip = false, name = false;
  std::string nameText;
};

// The position shown is count - left + 1: with 3 fonts and 1 left it is 3 / 3. With one font or
// none the counter is dropped, and Skip needs at least two fonts left, the current one included.
TEST_F(ExportDialogs, TitleCountsTheFontsAndSkipNeedsTwoLeft) {
  const struct {
    int count, left;
    const char* title;
    bool skip;
  } cases[] = {
      {3, 3, "Export Fonts : Font.qk [ 1 / 3 ]", true},
      {3, 1, "Export Fonts : Font.qk [ 3 / 3 ]", false},
      {1, 1, "Export Fonts : Font.qk", false},
      {0, 0, "Export Fonts : Font.qk", false},
  };
  for (const auto& c : cases) {
    ZVXExport d;
    d.m_strFontPath = tmp / "Font.qk";
    d.m_nFontCount = c.count;
    d.m_nFontsLeft = c.left;
    std::string title;
    bool skip = true;
    modal.dialog = [&](CDialog& dlg) {
      // Title and button state are copied out while the dialog is open and compared after DoModal
      // has returned.
      CString t;
      dlg.GetWindowText(t);
      title = t.str();
      skip = Enabled(dlg, IDC_EXP_SKIP);
      dlg.OnCancel();
    };
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(skip, c.skip) << c.count << " " << c.left;
  }
}

TEST_F(ExportDialogs, OneRememberedPathServesAllFourFormatsAndStartHandsBackFour) {
  const std::string target = tmp.Mkdir("out");
  ZVXExport d;
  d.m_strFontPath = tmp / "Font.qk";
  d.m_strDirectory = target;
  // The array is allocated with new[] because the member is an owning pointer that the dialog
  // exchanges: one path goes in, and after Start it points to four, which the caller frees with
  // delete[].
  d.m_pFormatPaths = new CString[1];
  d.m_pFormatPaths[0] = target;
  d.m_nFormatPaths = 1;
  d.m_nFormat = 1;
  std::vector<std::string> formats;
  modal.dialog = [&](CDialog& dlg) {
    auto& e = static_cast<ZVXExport&>(dlg);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.m_pFormatFilter->GetFltPath(i), target) << i;
    for (int i = 0; i < e.m_FormatCombo.GetCount(); ++i) {
      CString t;
      e.m_FormatCombo.GetLBText(i, t);
      formats.push_back(t.str());
    }
    EXPECT_EQ(e.m_FormatCombo.GetCurSel(), 1);
    // Changes the format from the initial 1 to 2, so that m_nFormat below can only be right if the
    // choice was handed back.
    e.m_FormatCombo.UserSelect(2);
    dlg.OnOK();
  };
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(formats, (std::vector<std::string>{"TrueType Format", "PostScript Type 1 Format", "OpenType (CFF)",
                                               "OpenType (TT outlines)"}));
  EXPECT_EQ(d.m_nFormat, 2);
  ASSERT_EQ(d.m_nFormatPaths, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.m_pFormatPaths[i], target) << i;
  EXPECT_EQ(d.m_strDirectory, target);
  delete[] d.m_pFormatPaths;
}

// A folder typed into the Target Directory field (the field's text edited, the box still
// standing on its old item): Return in the field takes it, lists its files and leaves
// the dialog open; Start then hands it back as the directory and as the remembered
// path of the chosen format.
TEST_F(ExportDialogs, AFolderTypedIntoTheTargetFieldIsTakenByReturnAndStartHandsItBack) {
  const std::string first = tmp.Mkdir("first"), typed = tmp.Mkdir("typed");
  std::ofstream(typed + "/old.ttf") << "an earlier export";
  ZVXExport d;
  d.m_strFontPath = tmp / "Font.qk";
  d.m_strDirectory = first;
  bool openAfterReturn = false;
  std::vector<std::string> listed;
  modal.dialog = [&](CDialog& dlg) {
    auto& e = static_cast<ZVXExport&>(dlg);
    auto* window = reinterpret_cast<QWidget*>(e.m_hWnd);
    // The dialog tells Return in the field from Start by the focus, and Qt gives a widget the
    // focus only in a shown, active window after its events have run; hence the pumping.
    window->show();
    window->activateWindow();
    platform::PumpFor(5);
    e.m_DirCombo.SetFocus();
    platform::PumpFor(2);
    // Setting the text of the line edit leaves the current item of the combo box as it was, just
    // as typing does.
    qobject_cast<QComboBox*>(reinterpret_cast<QWidget*>(e.m_DirCombo.m_hWnd))->lineEdit()->setText(typed.c_str());
    e.SendCommandFrom(IDOK, BN_CLICKED, nullptr);  // what Return in the field sends
    // A result of 0 means that no button has ended the dialog yet.
    openAfterReturn = e.GetResult() == 0;
    for (int i = 0; i < e.m_FileList.GetItemCount(); ++i) listed.push_back(e.m_FileList.GetItemText(i, 0).str());
    // The same IDOK command now means Start, because the focus has left the directory field.
    e.GetDlgItem(IDOK)->SetFocus();
    platform::PumpFor(2);
    e.SendCommandFrom(IDOK, BN_CLICKED, nullptr);  // Start
  };
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(openAfterReturn);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "old.ttf"), listed.end());
  EXPECT_EQ(d.m_strDirectory, typed);
  ASSERT_EQ(d.m_nFormatPaths, 4);
  EXPECT_EQ(d.m_pFormatPaths[d.m_nFormat], typed);
  delete[] d.m_pFormatPaths;
}

TEST_F(ExportDialogs, UseStandardDisablesTheLayoutControlsAndAFontNameLocksTheEdit) {
  KFMMFCInfo info;
  info.FontInfo.FontName = "Korrin-Bold";
  ZVXExport d;
  d.m_strFontPath = tmp / "Font.qk";
  d.m_pFontInfo = &info;
  modal.dialog = [&](CDialog& dlg) {
    for (int id : {IDC_EXP_CHABROWSE, IDC_EXP_CHAFILE, IDC_EXP_CHAKEY}) EXPECT_TRUE(Enabled(dlg, id)) << id;
    // The dialog starts with the standard layout off. The first click locks the three controls and
    // the second frees them, which is why m_bStandardLayout is 0 after Start.
    Click(dlg, IDC_EXP_STANDARD);
    for (int id : {IDC_EXP_CHABROWSE, IDC_EXP_CHAFILE, IDC_EXP_CHAKEY}) EXPECT_FALSE(Enabled(dlg, id)) << id;
    Click(dlg, IDC_EXP_STANDARD);
    for (int id : {IDC_EXP_CHABROWSE, IDC_EXP_CHAFILE, IDC_EXP_CHAKEY}) EXPECT_TRUE(Enabled(dlg, id)) << id;
    EXPECT_FALSE(Enabled(dlg, IDC_EXP_FONTNAME));
    CString name;
    dlg.GetDlgItemText(IDC_EXP_FONTNAME, name);
    EXPECT_EQ(name, "Korrin-Bold");
    EXPECT_TRUE(Enabled(dlg, IDC_EXP_ADVANCED));
    EXPECT_TRUE(Enabled(dlg, IDOK));
    dlg.OnOK();
  };
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_strFontName, "Korrin-Bold");
  EXPECT_EQ(d.m_bStandardLayout, 0);
  delete[] d.m_pFormatPaths;
}

TEST_F(ExportDialogs, TheCallersLayoutIsTakenOverAndHandedBackOnStart) {
  CLayoutSelector callers(&host, IDC_CHA, IDC_KEY, data + "/quintra.cha", "ANNumLat1");
  ZVXExport d;
  d.m_pLayoutSelector = &callers;
  modal.dialog = [&](CDialog& dlg) {
    auto& e = static_cast<ZVXExport&>(dlg);
    EXPECT_EQ(e.m_pOwnLayoutSelector->GetChaPath(), data + "/quintra.cha");
    // The file is added to the dialog's own selector, which was filled from the caller's. Only the
    // OK below carries the new list and its current file over to callers.
    e.m_pOwnLayoutSelector->OnButtonAddFile(data + "/other.cha", 1);
    dlg.OnOK();
  };
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(callers.GetChaPath(), data + "/other.cha");
  EXPECT_EQ(callers.GetCount(), 2);
  delete[] d.m_pFormatPaths;
}

// "Advanced ...": the names derived from the shown font name, the pages on a copy that
// comes back on OK (and not on Cancel), the dialog busy while they are open.
TEST_F(ExportDialogs, AdvancedOpensTheFontInformationPages) {
  KFMMFCInfo info;
  // Both paths lie in the temporary folder because OK on the pages writes to them.
  info.KFMFile = (tmp / "Font.kfm").c_str();
  info.PARFile = (tmp / "Font.par").c_str();
  ZVXExport d;
  d.m_strFontPath = tmp / "Font.qk";
  d.m_strFontName = "Korrin-Light";
  d.m_pFontInfo = &info;
  int sheets = 0;
  bool busy = false;
  modal.dialog = [&](CDialog& dlg) {
    auto& e = static_cast<ZVXExport&>(dlg);
    // Set from inside the dialog hook: the click on Advanced runs the sheet to its end before it
    // returns, so dlg, e and the counters are still alive when the lambda uses them.
    modal.sheet = [&](CPropertySheet& s) {
      ++sheets;
      auto& k = static_cast<KFMSheets&>(s);
      busy = e.m_bBusy == 1 && !Enabled(dlg, IDOK);
      EXPECT_EQ(k.m_Common.m_strFontName, "Korrin-Light");
      EXPECT_EQ(std::string(s.GetActivePage()->GetCaption()), "Common");
      k.m_Common.SetDlgItemText(11001, "Version 9");
      s.PressButton(sheets == 1 ? PSBTN_OK : PSBTN_CANCEL);
    };
    Click(dlg, IDC_EXP_ADVANCED);
    EXPECT_EQ(info.FontInfo.Version, "Version 9");
    EXPECT_EQ(info.FontInfo.FontName, "Korrin-Light");
    EXPECT_FALSE(Enabled(dlg, IDC_EXP_FONTNAME));  // the information names the font now
    EXPECT_TRUE(Enabled(dlg, IDOK));
    // The first round left "Version 9" here and the second types the same text again. Only a
    // different value in between can show that Cancel did not copy the pages back.
    info.FontInfo.Version = "kept";
    Click(dlg, IDC_EXP_ADVANCED);  // cancelled: the information stays
    EXPECT_EQ(info.FontInfo.Version, "kept");
    dlg.OnCancel();
  };
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  // Proves that both clicks opened the pages; otherwise the checks inside the lambda would have
  // been passed over silently.
  EXPECT_EQ(sheets, 2);
  EXPECT_TRUE(busy);
  EXPECT_TRUE(std::filesystem::exists(tmp / "Font.kfm"));  // OK on the pages wrote the files
}

}  // namespace
