// The font information pages on the offscreen platform with scripted gestures: every
// field shown survives the pages, the lists' conversions, the family class change, the
// Macintosh file name, the modified state, refused numbers, and the KFM and PAR files
// that Apply and OK write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "afx_ctrl.h"
#include "afx_win.h"
#include "conversion_test.h"
#include "dialog_item.h"
#include "kfm_info.h"
#include "kfm_sheets.h"
#include "panelry_resources.h"
#include "ui_services.h"

// The font library of the desktop keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// An information object whose every field that a page shows holds a value of its own.
KFMMFCInfo Filled() {
  // Each call builds a separate object by value, so a test can hand one to the sheet and compare
  // the outcome with another that the sheet never received.
  KFMMFCInfo i(15000);
  KFMFontInfo& f = i.FontInfo;
  f.FontName = "Korrin-SerifBold";
  f.Version = "002.005";
  f.Copyright = "Copyright (c) the Korrin foundry";
  f.UnderlinePosition = -1500;
  // An odd thickness makes the half that is added to the position a fraction, 375.5, so the
  // derived UnderlineOffset has to be rounded.
  f.UnderlineThickness = 751;
  f.SubScript = 1100;
  f.SubScriptSize = 9000;
  f.SuperScript = 5200;
  f.SuperScriptSize = 9100;
  f.StrikeOutOffset = 3900;
  f.StrikeOutWidth = 700;
  f.MacStyle = 3;
  f.PCWeight = 7;
  f.IsFixedPitch = 1;
  f.FamilyName = "Korrin Serif";
  f.FaceName = "Korrin Serif Bold";
  f.Weight = "Bold";
  f.FullName = "Korrin Serif Bold Regular";
  f.Notice = "A notice";
  // The line break is part of the value: the text must come back from its field with the same \r\n
  // between the lines.
  f.Comment = "first line\r\nsecond line";
  f.UniqueID = 4123456;
  f.Slant = -120;
  f.InternalLeading = 1800;
  f.ExternalLeading = 300;
  f.FontFamilyName = "Korrin Serif TT";
  f.TrueTypeID = "Korrin: Serif Bold: 2026";
  f.SubfamilyName = "Bold Italic";
  f.DesignerName = "A. Designer";
  f.VendorURL = "https://vendor.example";
  f.LicenseURL = "https://license.example";
  f.AscenderHHEA = 13000;
  f.DescenderHHEA = -3500;
  f.LineGapHHEA = 450;
  f.TypoAscender = 12000;
  f.TypoDescender = -3000;
  f.TypoLineGap = 400;
  f.WinAscent = 14000;
  f.WinDescent = 3600;
  f.SubscriptXSize = 9300;
  f.SuperscriptXSize = 9400;
  f.VendID = "KORR";
  f.FirstCharIndex = 32;
  // This value comes back as it went in. A value with several permission bits does not, as the 6
  // in ListsFamilyClassAndMacintoshFileName shows.
  f.FsType = 8;
  f.WidthClass = 3;
  f.FamilyClass[0] = 1;
  f.FamilyClass[1] = 8;
  // The digits at index 0 to 8 get 2 to 10. The last would get 11, which its list does not name
  // (ValuesOutsideTheListsComeBackUnchanged uses it for that reason), so it gets 5.
  for (int d = 0; d < 10; ++d) f.Panose[d] = d < 9 ? d + 2 : 5;  // within each digit's names
  f.FondName = "KorrinSerif";
  f.FondID = 1234;
  f.FondAscender = 12500;
  f.FondDescender = -3200;
  f.FondLeading = 250;
  KFMConversionParams& c = i.ConvParams;
  c.Subroutinize = 1;
  c.FeatureFile = "/fonts/features/serif.fea";
  c.Type1IconFile = "/fonts/icons/t1.rsrc";
  c.TrueTypeIconFile = "/fonts/icons/tt.rsrc";
  c.MacExportFiles = 2;
  c.MakeFontFamily = 1;
  // The fractions in this block (.5, .25, .75) are exact in binary and short in decimal, so the
  // test can compare floats with EXPECT_EQ after a trip through text fields. A value such as 0.1
  // would make that comparison depend on rounding.
  c.CurveTolerance = 2.5f;
  c.HintingMode = 2;
  c.StemTolerance = 12.25f;
  c.MinLineStemLength = 40.5f;
  c.TTRasterSize = 2048;
  c.DropoutPpem = 33;
  c.SingleWidthVertical = 120.5f;
  c.SingleWidthHorizontal = 110.25f;
  c.SingleWidthCutInVertical = 1.5f;
  c.SingleWidthCutInHorizontal = 2.75f;
  c.MinBlackDistVertical = 3;
  c.MinBlackDistHorizontal = 4;
  c.SpacingTableNumber = 5;
  c.KerningLimit = 7.5f;
  c.SpacingFile = "/fonts/kerning/serif.afm";
  c.IgnoreBaselines = 1;
  c.BaselineChar = "H";
  c.BaselineOvershootChar = "O";
  c.AscenderChar = "d";
  c.AscenderOvershootChar = "b";
  c.XHeightChar = "x";
  c.XHeightOvershootChar = "o";
  // These digits are text, like the character names around them, and must come back as the same
  // string.
  c.CapHeightChar = "101";
  c.CapHeightOvershootChar = "115";
  c.FigureHeightChar = "one";
  c.FigureHeightOvershootChar = "zero";
  c.DescenderChar = "p";
  c.UnderlineChar = "underscore";
  return i;
}

// The fixture is built anew for each test, and SetUp runs before the test body. The sheets are
// made in the bodies, so setting the data folder and registering the resources in SetUp is early
// enough.
struct Sheets : ::testing::Test {
  void SetUp() override {
    UseDataFolder();
    PanelryRegisterResources();
  }
  // Runs the sheet modally with the gestures of `script`.
  INT_PTR Run(KFMSheets& sheet, const std::function<void(KFMSheets&)>& script) {
    // DoModal does not return until the sheet closes, so the gestures run from a hook inside it.
    // The script gets the typed `sheet` instead of the hook's CPropertySheet argument, because it
    // needs the page members. A failed ASSERT in a script leaves the script alone, not the test,
    // and so skips the press on OK that ends it.
    const auto previous = platform::SetModalSheetHook([&](CPropertySheet&) { script(sheet); });
    const INT_PTR r = sheet.DoModal();
    // The hook refers to `sheet` and `script`, which belong to this call, so it must not stay
    // installed after Run returns.
    platform::SetModalSheetHook(previous);
    return r;
  }
  // The Apply button stands for the sheet's modified state: enabled means that some page holds a
  // change not yet applied.
  static bool ApplyEnabled(KFMSheets& s) { return s.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled() != FALSE; }
  // For a list this gives the text of the chosen entry, and an empty string when nothing is
  // chosen. The control must exist, so each script activates a page before reading from it.
  static CString Text(CWnd& page, int id) {
    CString t;
    page.GetDlgItem(id)->GetWindowText(t);
    return t;
  }
  CWinApp app{"SheetTest"};
  ScopedConfigHome home;
  // Takes the place of the user: file dialogs are answered from `fileAnswers` and recorded in
  // `fileRequests`, and message boxes end up in `shown`, so no test waits for input.
  ScriptedUi ui;
  ScopedTempDir tmp;
};

TEST_F(Sheets, EveryFieldSurvivesThePagesAndOkWritesTheFiles) {
  // The sheet is given the address of this object, so it is declared before the sheet and outlives
  // it.
  KFMMFCInfo info = Filled();
  info.KFMFile = (tmp / "font.kfm").c_str();
  info.PARFile = (tmp / "font.par").c_str();
  KFMSheets sheet(0, nullptr);
  sheet.PutKFMInfo(&info);
  // The page images go to the build folder, not to `tmp`. Their numbers start at 1, so page 0
  // becomes kfm_sheet_page1.png.
  const std::string shots = std::string(KORRIN_BINARY_DIR) + "/";
  // Both start with the opposite of what is expected, so the checks after Run fail if the script
  // never reached the lines that set them.
  bool helpHidden = false, applyAtStart = true;
  ASSERT_EQ(Run(sheet, [&](KFMSheets& s) {
              EXPECT_EQ(std::string(s.GetPage(0)->GetCaption()), "Common");
              CWnd* help = s.GetDlgItem(IDHELP);
              helpHidden = help && !help->IsWindowVisible();
              applyAtStart = ApplyEnabled(s);
              for (int i = 0; i < s.GetPageCount(); ++i) {
                ASSERT_TRUE(s.SetActivePage(i)) << i;
                // Handles the messages that the page change left waiting before the image is
                // taken.
                AfxPumpMessages();
                EXPECT_TRUE(platform::SaveWindowImage(s.m_hWnd, (shots + "kfm_sheet_page" + std::to_string(i + 1) + ".png").c_str()));
              }
              EXPECT_FALSE(ApplyEnabled(s));  // looking changes nothing
              s.PressButton(PSBTN_OK);
            }),
            IDOK);
  EXPECT_TRUE(helpHidden);
  EXPECT_FALSE(applyAtStart);
  KFMMFCInfo back = Filled();
  // Emptying both parts makes a field that GetKFMInfo forgets show up as a default value in the
  // comparison. The rest of the object, including what the constructor took, stays as in Filled,
  // so that the files written from it below can match the sheet's.
  back.FontInfo = KFMFontInfo();
  back.ConvParams = KFMConversionParams();
  // The modal run is over by now, so the values come from what the sheet kept when OK was pressed,
  // not from live controls.
  sheet.GetKFMInfo(&back);

  const KFMMFCInfo want = Filled();
  const KFMFontInfo &f = back.FontInfo, &w = want.FontInfo;
// The field's name is added to the message, so a failure in the long list names its field. The
// macro relies on the local names `f` and `w`, and is defined again below for the conversion
// parameters.
#define SAME(field) EXPECT_EQ(f.field, w.field) << #field
  SAME(FontName); SAME(Version); SAME(Copyright); SAME(UnderlinePosition); SAME(UnderlineThickness);
  SAME(SubScript); SAME(SubScriptSize); SAME(SuperScript); SAME(SuperScriptSize); SAME(StrikeOutOffset);
  SAME(StrikeOutWidth); SAME(MacStyle); SAME(PCWeight); SAME(IsFixedPitch); SAME(FamilyName); SAME(FaceName);
  SAME(Weight); SAME(FullName); SAME(Notice); SAME(Comment); SAME(UniqueID); SAME(Slant); SAME(InternalLeading);
  SAME(ExternalLeading); SAME(FontFamilyName); SAME(TrueTypeID); SAME(SubfamilyName); SAME(DesignerName);
  SAME(VendorURL); SAME(LicenseURL); SAME(AscenderHHEA); SAME(DescenderHHEA); SAME(LineGapHHEA);
  SAME(TypoAscender); SAME(TypoDescender); SAME(TypoLineGap); SAME(WinAscent); SAME(WinDescent);
  SAME(SubscriptXSize); SAME(SuperscriptXSize); SAME(VendID); SAME(FirstCharIndex); SAME(FsType); SAME(WidthClass);
  SAME(FamilyClass[0]); SAME(FamilyClass[1]); SAME(FondName); SAME(FondID); SAME(FondAscender);
  SAME(FondDescender); SAME(FondLeading);
  for (int d = 0; d < 10; ++d) SAME(Panose[d]);
#undef SAME
  // Filled leaves this field unset; the pages derive it. The first word gives five letters and
  // each later one three: Korrin, Serif, Bold become Korri, Ser, Bol, eleven in all.
  EXPECT_EQ(f.MacFileName, "KorriSerBol");  // from the font name
  EXPECT_EQ(f.UnderlineOffset, -1125);      // -1500 + 375.5, rounded away from zero
  EXPECT_EQ(f.UnderlineWidth, 751);
  const KFMConversionParams &c = back.ConvParams, &v = want.ConvParams;
#define SAME(field) EXPECT_EQ(c.field, v.field) << #field
  SAME(Subroutinize); SAME(FeatureFile); SAME(Type1IconFile); SAME(TrueTypeIconFile); SAME(MacExportFiles);
  SAME(MakeFontFamily); SAME(CurveTolerance); SAME(HintingMode); SAME(StemTolerance); SAME(MinLineStemLength);
  SAME(TTRasterSize); SAME(DropoutPpem); SAME(SingleWidthVertical); SAME(SingleWidthHorizontal);
  SAME(SingleWidthCutInVertical); SAME(SingleWidthCutInHorizontal); SAME(MinBlackDistVertical);
  SAME(MinBlackDistHorizontal); SAME(SpacingTableNumber); SAME(KerningLimit); SAME(SpacingFile);
  SAME(IgnoreBaselines); SAME(BaselineChar); SAME(BaselineOvershootChar); SAME(AscenderChar);
  SAME(AscenderOvershootChar); SAME(XHeightChar); SAME(XHeightOvershootChar); SAME(CapHeightChar);
  SAME(CapHeightOvershootChar); SAME(FigureHeightChar); SAME(FigureHeightOvershootChar); SAME(DescenderChar);
  SAME(UnderlineChar);
#undef SAME

  // OK wrote the files of the information as it came back.
  KFMMFCInfo written = back;
  // Writing the returned information again under other names and comparing the bytes shows that
  // the files from OK and the result of GetKFMInfo agree.
  ASSERT_EQ(written.WriteKFMFile((tmp / "again.kfm").c_str()), 0);
  ASSERT_EQ(written.WritePARFile((tmp / "again.par").c_str()), 0);
  EXPECT_EQ(ReadAll(tmp / "font.kfm"), ReadAll(tmp / "again.kfm"));
  EXPECT_EQ(ReadAll(tmp / "font.par"), ReadAll(tmp / "again.par"));
  // Two empty texts would also compare equal, so this makes sure that there was something to
  // compare.
  EXPECT_FALSE(ReadAll(tmp / "font.kfm").empty());
}

// The lists' conversions, the family class change and the Macintosh file name.
TEST_F(Sheets, ListsFamilyClassAndMacintoshFileName) {
  KFMMFCInfo info = Filled();
  // 6 combines the bits 2 and 4. The list can show a single choice, Preview & Print, and the value
  // returned is that entry's 4.
  info.FontInfo.FsType = 6;
  info.FontInfo.UnderlinePosition = -100;
  info.FontInfo.UnderlineThickness = 51;
  info.FontInfo.FamilyClass[0] = 3;
  info.FontInfo.FamilyClass[1] = 2;
  info.KFMFile = (tmp / "f.kfm").c_str();
  info.PARFile = (tmp / "f.par").c_str();
  KFMSheets sheet(0, nullptr);
  sheet.PutKFMInfo(&info);
  ASSERT_EQ(Run(sheet, [&](KFMSheets& s) {
              ASSERT_TRUE(s.SetActivePage(&s.m_OS2));
              EXPECT_EQ(Text(s.m_OS2, 11089), "Preview & Print");
              EXPECT_EQ(Text(s.m_OS2, 11057), "02: Script");  // the class's list, its subclass kept
              CComboBox family;
              ASSERT_TRUE(family.Attach(s.m_OS2.GetDlgItem(11056)->m_hWnd));
              // Acts as a user's choice, which the page has to react to by filling the subclass
              // list for class 8.
              family.UserSelect(8);
              // The local object is only borrowed for the gesture. Left attached, its destructor
              // would destroy the page's control.
              family.Detach();
              EXPECT_EQ(Text(s.m_OS2, 11056), "08: Sans Serifs");
              auto* sub = dynamic_cast<CComboBox*>(s.m_OS2.GetDlgItem(11057));
              ASSERT_NE(sub, nullptr);
              // One entry for each subclass from 0 to 15, so an entry's index is its number: index
              // 10 holds "10: Matrix". The old subclass 2 is dropped for 0, since it belonged to
              // class 3.
              ASSERT_EQ(sub->GetCount(), 16);
              EXPECT_EQ(sub->GetCurSel(), 0);
              EXPECT_EQ(Text(s.m_OS2, 11057), "00: No Classification");
              CString entry;
              sub->GetLBText(10, entry);
              EXPECT_EQ(entry, "10: Matrix");
              sub->GetLBText(7, entry);
              EXPECT_EQ(entry, "07: (reserved)");
              sub->GetLBText(15, entry);
              EXPECT_EQ(entry, "15: Miscallaneous");
              EXPECT_TRUE(ApplyEnabled(s));  // a list choice marks the page

              ASSERT_TRUE(s.SetActivePage(&s.m_Common));
              s.m_Common.SetDlgItemText(11021, "ITC-Garamond-BookItalic");
              ASSERT_TRUE(s.SetActivePage(&s.m_Mac));
              // The name typed on the Common page reaches this page through the page change. The
              // leading ITC is left out, then Garamond, Book and Italic give Garam, Boo and Ita.
              EXPECT_EQ(Text(s.m_Mac, 11076), "GaramBooIta");
              s.PressButton(PSBTN_OK);
            }),
            IDOK);
  KFMMFCInfo back;
  sheet.GetKFMInfo(&back);
  EXPECT_EQ(back.FontInfo.FsType, 4);
  EXPECT_EQ(back.FontInfo.FamilyClass[0], 8);
  EXPECT_EQ(back.FontInfo.FamilyClass[1], 0);
  EXPECT_EQ(back.FontInfo.UnderlineOffset, -75);  // -74.5 rounded away from zero
  EXPECT_EQ(back.FontInfo.UnderlineWidth, 51);
  EXPECT_EQ(back.FontInfo.MacFileName, "GaramBooIta");
  EXPECT_EQ(back.FontInfo.FontName, "ITC-Garamond-BookItalic");
  // Apply and OK wrote the remembered information's files.
  KFMMFCInfo onDisk;
  // Reading into a fresh object shows what the file itself holds, independent of the sheet and of
  // `info`.
  ASSERT_EQ(onDisk.ReadKFMFile((tmp / "f.kfm").c_str()), 0);
  EXPECT_EQ(onDisk.FontInfo.FontName, "ITC-Garamond-BookItalic");

  // The subclass names of the classes without subclasses, and class 10's first one.
  EXPECT_EQ(kfm_lists::FamilySubclasses(6)[0], "00: (reserved)");
  EXPECT_EQ(kfm_lists::FamilySubclasses(10)[1], "01: Unicial");
  // PanoseNames counts the digits from 1 to 10, while the Panose array of the information counts
  // from 0.
  for (int d = 1; d <= 10; ++d) {
    EXPECT_STREQ(kfm_lists::PanoseNames(d)[0], "Any") << d;
    EXPECT_STREQ(kfm_lists::PanoseNames(d)[1], "No Fit") << d;
  }
}

// None, Standard and Browse on the path fields; a refused number keeps the page.
TEST_F(Sheets, PathButtonsModifiedStateAndRefusedNumbers) {
  KFMMFCInfo info;
  info.ConvParams.Type1IconFile = "/icons/old.rsrc";
  info.KFMFile = (tmp / "g.kfm").c_str();
  info.PARFile = (tmp / "g.par").c_str();
  const std::string chosen = tmp.Write("kern/pairs.afm", "StartKernData\n");
  // Queued before the sheet runs, because the Browse button asks for it in the middle of the
  // script.
  ui.fileAnswers.push_back(FileDialogAnswer{{chosen}, 1});
  KFMSheets sheet(0, nullptr);
  sheet.PutKFMInfo(&info);
  ASSERT_EQ(Run(sheet, [&](KFMSheets& s) {
              ASSERT_TRUE(s.SetActivePage(&s.m_Mac));
              // This comes before the button that does clear a path: once Apply is enabled, a
              // needless mark from an empty field could no longer be seen.
              s.m_Mac.SendCommandFrom(11084, BN_CLICKED, nullptr);  // None on the empty TrueType icons
              EXPECT_FALSE(ApplyEnabled(s));
              s.m_Mac.SendCommandFrom(11082, BN_CLICKED, nullptr);  // None on the Type 1 icons
              EXPECT_EQ(Text(s.m_Mac, 11071), "");
              EXPECT_TRUE(ApplyEnabled(s));
              // Apply clears the modified state, so the enabled button checked after Standard is
              // due to that button and not to the earlier None.
              s.PressButton(PSBTN_APPLYNOW);
              EXPECT_FALSE(ApplyEnabled(s));

              ASSERT_TRUE(s.SetActivePage(&s.m_OpenType));
              s.m_OpenType.SendCommandFrom(11068, BN_CLICKED, nullptr);  // Standard
              EXPECT_EQ(Text(s.m_OpenType, 11062), DlgUtil::GetExePath("features.txt"));
              EXPECT_TRUE(ApplyEnabled(s));

              ASSERT_TRUE(s.SetActivePage(&s.m_Spacing));
              s.m_Spacing.SendCommandFrom(11052, BN_CLICKED, nullptr);  // Browse for the kerning source
              EXPECT_EQ(Text(s.m_Spacing, 11050), chosen.c_str());

              // A bad number: the framework's message, and the page stays.
              ASSERT_TRUE(s.SetActivePage(&s.m_Common));
              s.m_Common.SetDlgItemText(11004, "12x");
              // Leaving a page reads its fields, and a field that cannot be read stops the change.
              EXPECT_FALSE(s.SetActivePage(&s.m_Type1));
              EXPECT_EQ(s.GetActivePage(), &s.m_Common);
              ASSERT_FALSE(ui.shown.empty());
              EXPECT_EQ(ui.shown.back().text, "Please enter an integer.");
              // A font name of 28 characters is refused the same way.
              s.m_Common.SetDlgItemText(11004, "-12");
              // The number was put right first, or OK would stop at it again with the integer
              // message. 28 characters is one more than the limit.
              s.m_Common.SetDlgItemText(11021, std::string(28, 'N').c_str());
              EXPECT_FALSE(s.PressButton(PSBTN_OK));
              EXPECT_EQ(ui.shown.back().text, "Please enter no more than 27 characters.");
              s.m_Common.SetDlgItemText(11021, "Short");
              // With both fields valid the same button now closes the sheet. The -12 entered on
              // the way is checked below as UnderlinePosition.
              EXPECT_TRUE(s.PressButton(PSBTN_OK));
            }),
            IDOK);
  KFMMFCInfo back;
  sheet.GetKFMInfo(&back);
  EXPECT_TRUE(back.ConvParams.Type1IconFile.IsEmpty());
  EXPECT_EQ(back.ConvParams.FeatureFile, DlgUtil::GetExePath("features.txt"));
  EXPECT_EQ(back.ConvParams.SpacingFile, chosen.c_str());
  EXPECT_EQ(back.FontInfo.UnderlinePosition, -12);
  ASSERT_FALSE(ui.fileRequests.empty());
  EXPECT_EQ(ui.fileRequests.back().filters.size(), 4u);
}

// Values that no list entry names (from a KFM file of another tool) show no selection
// and come back unchanged, as does a subfamily name outside the four offered.
TEST_F(Sheets, ValuesOutsideTheListsComeBackUnchanged) {
  KFMMFCInfo info = Filled();
  // From here on each value lies outside what its list offers, so a page that mapped it to a list
  // index and back would lose it.
  info.FontInfo.MacStyle = 7;
  info.FontInfo.PCWeight = 0;
  info.FontInfo.WidthClass = 12;
  info.FontInfo.FamilyClass[0] = 20;
  info.FontInfo.Panose[9] = 11;
  info.FontInfo.SubfamilyName = "Condensed Light";
  info.ConvParams.MacExportFiles = 9;
  info.ConvParams.HintingMode = -1;
  info.KFMFile = (tmp / "h.kfm").c_str();
  info.PARFile = (tmp / "h.par").c_str();
  KFMSheets sheet(0, nullptr);
  sheet.PutKFMInfo(&info);
  ASSERT_EQ(Run(sheet, [&](KFMSheets& s) {
              // Every page is opened and left once, so each value really passes through its
              // controls before OK.
              for (int i = 0; i < s.GetPageCount(); ++i) ASSERT_TRUE(s.SetActivePage(i)) << i;
              // An unknown value leaves the list blank; no other entry is shown in its place.
              EXPECT_EQ(Text(s.m_OS2, 11055), "");
              s.PressButton(PSBTN_OK);
            }),
            IDOK);
  // The copy already holds the unusual values, so the checks below fail if GetKFMInfo replaces one
  // of them with a list's value.
  KFMMFCInfo back = info;
  sheet.GetKFMInfo(&back);
  EXPECT_EQ(back.FontInfo.MacStyle, 7);
  EXPECT_EQ(back.FontInfo.PCWeight, 0);
  EXPECT_EQ(back.FontInfo.WidthClass, 12);
  EXPECT_EQ(back.FontInfo.FamilyClass[0], 20);
  EXPECT_EQ(back.FontInfo.Panose[9], 11);
  EXPECT_EQ(back.FontInfo.SubfamilyName, "Condensed Light");
  EXPECT_EQ(back.ConvParams.MacExportFiles, 9);
  EXPECT_EQ(back.ConvParams.HintingMode, -1);
}

// Without information the pages show their initial values and nothing is written.
TEST_F(Sheets, ANullInformationWritesNothing) {
  KFMSheets sheet(0, nullptr);
  // Both calls must accept null: the sheet then has no information to show, and no object to fill.
  sheet.PutKFMInfo(nullptr);
  sheet.GetKFMInfo(nullptr);
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(Run(sheet, [&](KFMSheets& s) {
              s.SetActivePage(&s.m_Common);
              s.m_Common.SetDlgItemText(11001, "changed");
              // Applying a real change succeeds even though there is no information to store it in
              // and no file name to write to.
              EXPECT_TRUE(s.PressButton(PSBTN_APPLYNOW));
              s.PressButton(PSBTN_OK);
            }),
            IDOK);
  EXPECT_EQ(sheet.Info(), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
  // This compares the path, so it checks that the sheet left the process in the same current
  // folder.
  EXPECT_EQ(std::filesystem::current_path().string(), before);
}

}  // namespace
