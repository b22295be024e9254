// Quintra's font administration Batch menu on BE fonts of TeX Gyre Heros glyphs through
// the shipped start-up with the desktop's own dialogs: Merge Composites from a file and
// from lists with "Never" and "Always", Replace Base Characters after the base changed,
// EPS Output that Ghostscript renders like the source glyph, Import (Data Management)
// of groups, of another body size and through a run file, and the refusals of bad input.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <tuple>

#include "batch_dialogs.h"
#include "corvex_transform.h"
#include "eps_output_dlg.h"
#include "font_admin_composites.h"
#include "font_admin_window.h"
#include "kerbol.h"
#include "quintra_shipped.h"
#include "run_command.h"

namespace {
using namespace quintra_test;
using editorkit::FontAdminFrm;

CDialog* ModalDialog(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }
CQuintraView* ActiveFontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
FontAdminFrm* OpenAdministration() {
  CQuintraView* view = ActiveFontView();
  if (!view || !Menu("View", "Font Administration")) return nullptr;
  platform::PumpFor(30);
  return dynamic_cast<FontAdminFrm*>(view->m_pFontAdminFrame);
}
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
// The Merge Composites dialog filled in: file input, or the two lists with an accent.
Driver::Answer MergeFromFile(const std::string& file) {
  return [file](QWidget* w) {
    CDialog* dlg = ModalDialog(w);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(IDC_MCOMP_FILE, file.c_str());
    dlg->CheckDlgButton(IDC_MCOMP_FROM_FILE, 1);
    dlg->OnOK();
  };
}
Driver::Answer MergeFromLists(const char* bases, const char* composites, const char* accent) {
  return [=](QWidget* w) {
    CDialog* dlg = ModalDialog(w);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(IDC_MCOMP_BASE_CHARS, bases);
    dlg->SetDlgItemText(IDC_MCOMP_COMPOSITES, composites);
    dlg->SetDlgItemText(IDC_MCOMP_ACCENT, accent);
    dlg->CheckDlgButton(IDC_MCOMP_FROM_FILE, 0);
    dlg->OnOK();
  };
}
// The Data Import dialog filled in (groups empty: all glyphs).
Driver::Answer ImportWith(std::string source, std::string groups, std::string targets, bool supersede,
                          std::string batch = "") {
  return [=](QWidget* w) {
    CDialog* dlg = ModalDialog(w);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(IDC_DM_SOURCE, source.c_str());
    // Typing into the groups chooses "Glyph group(s):"; the choice is made after it.
    dlg->SetDlgItemText(IDC_DM_INPUT_GROUPS, groups.c_str());
    dlg->SetDlgItemText(IDC_DM_TARGET_GROUPS, targets.c_str());
    dlg->CheckRadioButton(IDC_DM_ALL, IDC_DM_GROUPS, groups.empty() ? IDC_DM_ALL : IDC_DM_GROUPS);
    dlg->CheckDlgButton(IDC_DM_SUPERSEDE, supersede ? 1 : 0);
    dlg->SetDlgItemText(IDC_DM_BATCH_FILE, batch.c_str());
    dlg->OnOK();
  };
}
int Points(const be_fonts::Font& f, int n) { return f.chars.count(n) ? f.chars.at(n).n() : -1; }
std::string HerosPath() { return "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"; }

using QuintraBatchFiles = QuintraStart;

// What the EPS export was called with.
struct ExportCall {
  std::string font, base;
  int selection = -1, first = -1, last = -1, pointModel = -1;
  std::vector<float> params;
};
std::vector<ExportCall> g_calls;
void SpyExport(const char* font, int selection, int, int first, int last, int, const char* base, const float* params,
               std::int16_t*, std::int16_t*, float*, float*, short*, void*, void*, void*, void*, void*, void*, void*,
               void*, void*, void*, int pointModel, int* status) {
  g_calls.push_back({font, base, selection, first, last, pointModel, std::vector<float>(params, params + 7)});
  *status = 0;
}

// The dialog's defaults ("Single" 101) reach the export as selection 1 from 101 to 101,
// the BE point model, the font's path without ".be" and the default block; without an
// export the item is grey.
TEST_F(QuintraBatchFiles, EpsOutputHandsTheDialogToTheExport) {
  ScopedTempDir dir;
  const std::string font = dir / "abc.be";
  WriteHerosFont(font, {{"A", 65}}, 1000);
  g_calls.clear();
  const ustral::ExportEntry before = quintra::SetEpsExportEntry(&SpyExport);
  Driver d;
  d.Then([&] {
    OpenFont(font);
    ASSERT_NE(OpenAdministration(), nullptr);
    EXPECT_TRUE(Menu("Batch", "EPS Output..."));
  });
  d.Answer_([](QWidget* w) { Button(w, "OK")->click(); });
  d.Then([&] {
    quintra::SetEpsExportEntry(nullptr);
    EXPECT_FALSE(Menu("Batch", "EPS Output...")) << "grey without an export";
    Quit();
  });
  RunShipped({}, d);
  quintra::SetEpsExportEntry(before);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(g_calls.size(), 1u);
  const ExportCall& c = g_calls[0];
  EXPECT_EQ(c.font, font);
  EXPECT_EQ(c.base, dir / "abc");
  EXPECT_EQ(c.selection, 1);
  EXPECT_EQ(c.first, 101);
  EXPECT_EQ(c.last, 101);
  EXPECT_EQ(c.pointModel, 1) << "the export reads a BE font";
  EXPECT_EQ(c.params, (std::vector<float>{300, 200, 300, 0, 0, 0, 0}));
}

// Composites from a file and from lists, the overwrite answers, Replace Base after A
// grew, and EPS files of A and E that Ghostscript renders like Heros' own glyphs.
TEST_F(QuintraBatchFiles, CompositesReplaceBaseAndEpsOutput) {
  ScopedTempDir dir;
  const std::string font = dir / "abc.be", list = dir / "composites.txt";
  WriteHerosFont(font, {{"A", 65}, {"E", 69}, {"acute", 701}, {"grave", 702}}, 1000);
  WriteText(list, "/ composite;base;accents\r\n\r\n200;65;701\r\n201;65;701;702\r\n");
  const be_fonts::Font start = be_fonts::Read(font);
  const int a = Points(start, 65), e = Points(start, 69), acute = Points(start, 701), grave = Points(start, 702);
  ASSERT_GT(a, 0);
  ASSERT_GT(acute, 0);
  Driver d;
  FontAdminFrm* f = nullptr;
  d.Then([&] {
    OpenFont(font);
    f = OpenAdministration();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Menu("Batch", "Merge Composites..."));
  });
  d.Answer_(MergeFromFile(list));
  d.Then([&] {
    const be_fonts::Font now = be_fonts::Read(font);
    EXPECT_EQ(Points(now, 200), a + acute) << "200 = A + acute";
    EXPECT_EQ(Points(now, 201), a + acute + grave) << "201 = A + acute + grave";
    EXPECT_TRUE(f->CharExists(200) && f->CharExists(201)) << "the window reads the font anew";
    EXPECT_TRUE(Menu("Batch", "Merge Composites..."));
  });
  // Lists 65,69 / 200,201 with accent 702: both exist; "Never" keeps both.
  d.Answer_(MergeFromLists("65,69", "200,201", "702"));
  d.Answer_([](QWidget* w) { Button(w, "Never")->click(); });
  d.Then([&] {
    const be_fonts::Font now = be_fonts::Read(font);
    EXPECT_EQ(Points(now, 200), a + acute);
    EXPECT_EQ(Points(now, 201), a + acute + grave);
    EXPECT_TRUE(Menu("Batch", "Merge Composites..."));
  });
  // "Always" at the first question overwrites the second without asking.
  d.Answer_(MergeFromLists("65,69", "200,201", "702"));
  d.Answer_([](QWidget* w) { Button(w, "Always")->click(); });
  d.Then([&] {
    const be_fonts::Font now = be_fonts::Read(font);
    EXPECT_EQ(Points(now, 200), a + grave);
    EXPECT_EQ(Points(now, 201), e + grave) << "201 = E + grave";
    // A grows by 10 %: Replace Base puts its new contours into 200.
    QKCharData g;
    ASSERT_EQ(Kerbol_GetCharKXYStatus(&f->Document()->m_file, 65, &g), 0);
    Corvex_ScaleChar(&g, 1.1f, 1.1f, 0.0f, 0.0f, 0);
    Kerbol_SaveCharKXY(&f->Document()->m_file, 65, &g);
    WriteText(list, "200;65;702\r\n");
    EXPECT_TRUE(Menu("Batch", "Replace Base Characters..."));
  });
  d.Answer_([&](QWidget* w) {
    auto* dlg = dynamic_cast<CReplaceCompositeDlg*>(ModalDialog(w));
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->LoadCompositesFile(list.c_str()));
    ASSERT_EQ(dlg->m_listComposites.GetCount(), 1);
    dlg->m_listComposites.SetCheck(0, 1);
    Screenshot("quintra_batch_replace_base.png");
    dlg->OnOK();
  });
  d.Then([&] {
    const be_fonts::Font now = be_fonts::Read(font);
    const be_fonts::Char& newA = now.chars.at(65);
    const be_fonts::Char& c = now.chars.at(200);
    EXPECT_EQ(c.n(), a + grave);
    // The base's contours come in at the composite's side bearing (x moved, y kept).
    int found = 0, old = 0;
    for (float y : newA.y) found += std::find(c.y.begin(), c.y.end(), y) != c.y.end();
    for (float y : start.chars.at(65).y) old += std::find(c.y.begin(), c.y.end(), y) != c.y.end();
    EXPECT_EQ(found, newA.n()) << "every point of the new A is in 200";
    EXPECT_LT(old, a) << "the old A is gone";
    EXPECT_TRUE(Menu("Batch", "EPS Output..."));
  });
  // "Single" 65, then the group 65..69 with Allow Overwrite.
  d.Answer_([](QWidget* w) {
    CDialog* dlg = ModalDialog(w);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDlgItemText(IDC_EPS_SINGLE_NUMBER, "65");
    dlg->OnOK();
  });
  d.Then([&] {
    // One character: the base's own file, beside the font, without its extension.
    EXPECT_TRUE(std::filesystem::exists(dir / "abc.eps"));
    EXPECT_FALSE(std::filesystem::exists(dir / "abc_00065.eps"));
    EXPECT_TRUE(Menu("Batch", "EPS Output..."));
  });
  d.Answer_([](QWidget* w) {
    CDialog* dlg = ModalDialog(w);
    ASSERT_NE(dlg, nullptr);
    dlg->CheckRadioButton(IDC_EPS_SINGLE, IDC_EPS_GROUP, IDC_EPS_GROUP);
    dlg->SetDlgItemText(IDC_EPS_GROUP_FROM, "65");
    dlg->SetDlgItemText(IDC_EPS_GROUP_TO, "69");
    dlg->CheckDlgButton(IDC_EPS_OVERWRITE, 1);
    dlg->OnOK();
  });
  d.Then([&] {
    EXPECT_TRUE(std::filesystem::exists(dir / "abc_00065.eps")) << "a group numbers its files";
    EXPECT_TRUE(std::filesystem::exists(dir / "abc_00069.eps"));
    Screenshot("quintra_batch_eps.png");
    f->OnFileClose();
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::vector<std::string> m = MessagesOf(d);
  EXPECT_TRUE(m.empty()) << m.front();
  // Ghostscript's ink of each file against Heros' glyph (A was grown by the same factor
  // in both directions, which the box-fitted comparison does not see).
  const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/be_editor/check_eps_fill.py";
  for (const auto& [file, glyph] : {std::pair<std::string, const char*>{dir / "abc.eps", "A"},
                                    {dir / "abc_00065.eps", "A"},
                                    {dir / "abc_00069.eps", "E"}}) {
    std::string out;
    EXPECT_EQ(run_command("/usr/bin/python3 " + script + " " + file + " " + HerosPath() + " " + glyph + " --limit 0.98", &out), 0)
        << out;
    std::printf("%s", out.c_str());
  }
}

// Groups 90-65 to 97 within the font with supersede off and on; a source of another
// body size scaled after Yes; a run file of two runs, one naming the open font in other
// letter case, ends "Batch job is done.".
TEST_F(QuintraBatchFiles, ImportGroupsBodySizesAndRunFiles) {
  ScopedTempDir dir;
  const std::string font = dir / "Target.be", big = dir / "big.be", run = dir / "runs.txt";
  WriteHerosFont(font, {{"A", 65}, {"B", 66}, {"Z", 90}, {"a", 97}}, 1000);
  WriteHerosFont(big, {{"O", 79}, {"Q", 81}}, 2000);
  const be_fonts::Font start = be_fonts::Read(font), source = be_fonts::Read(big);
  std::string upper = font;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  WriteText(run, "c two runs\ninput " + upper + "\nchg 65-66\ncts 300\nrun\ninput " + big +
                     "\nchg 81\ncts 400\nfbs 1\nrun\nend\n");
  Driver d;
  d.Then([&] {
    OpenFont(font);
    ASSERT_NE(OpenAdministration(), nullptr);
    EXPECT_TRUE(Menu("Batch", "Import (Data Management)..."));
  });
  d.Answer_(ImportWith("", "90-65", "97", false));
  d.Then([&] {
    const be_fonts::Font now = be_fonts::Read(font);
    EXPECT_EQ(now.chars.at(97).x, start.chars.at(97).x) << "97 kept with supersede off";
    ASSERT_EQ(now.chars.count(98), 1u);
    EXPECT_EQ(now.chars.at(98).x, start.chars.at(66).x);
    EXPECT_EQ(now.chars.at(98).header[3], 98) << "the new number in the header";
    EXPECT_EQ(now.chars.at(122).x, start.chars.at(90).x);
    EXPECT_TRUE(Menu("Batch", "Import (Data Management)..."));
  });
  d.Answer_(ImportWith("", "65", "97", true));
  d.Then([&] {
    EXPECT_EQ(be_fonts::Read(font).chars.at(97).x, start.chars.at(65).x) << "supersede on";
    EXPECT_TRUE(Menu("Batch", "Import (Data Management)..."));
  });
  d.Answer_(ImportWith(big, "", "", false));
  d.Answer_(Click(QMessageBox::Yes));  // the other body size
  d.Then([&] {
    const be_fonts::Font now = be_fonts::Read(font);
    ASSERT_EQ(now.chars.count(79), 1u);
    const be_fonts::Char &o = now.chars.at(79), &s = source.chars.at(79);
    ASSERT_EQ(o.n(), s.n());
    for (int i = 0; i < o.n(); ++i) EXPECT_NEAR(o.x[i], s.x[i] / 2, 0.5) << i;
    EXPECT_NEAR(o.header[9], s.header[9] / 2, 1) << "the left side bearing";
    EXPECT_NEAR(o.header[8], s.header[8] / 2, 2) << "the width";
    EXPECT_TRUE(Menu("Batch", "Import (Data Management)..."));
  });
  d.Answer_(ImportWith("", "", "", false, run));
  d.Answer_(Click(QMessageBox::Ok));  // "Batch job is done."
  d.Then([&] {
    const be_fonts::Font now = be_fonts::Read(font);
    EXPECT_EQ(now.chars.at(300).x, start.chars.at(65).x) << "from the open font in other letter case";
    EXPECT_EQ(now.chars.at(301).x, start.chars.at(66).x);
    ASSERT_EQ(now.chars.count(400), 1u);
    EXPECT_NEAR(now.chars.at(400).x[0], source.chars.at(81).x[0] / 2, 0.5) << "fbs 1 scales";
    Screenshot("quintra_batch_import.png");
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::vector<std::string> m = MessagesOf(d);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], "This font has a different body size, scale the characters ?");
  EXPECT_EQ(m[1], "Batch job is done.");
}

// A run file's syntax error and a source that cannot be opened give their messages; an
// unopenable composites file a message; a read-only font refuses and stays byte for byte.
TEST_F(QuintraBatchFiles, BadInputIsRefusedWithItsMessage) {
  ScopedTempDir dir;
  const std::string font = dir / "t.be", ro = dir / "ro.be", bad = dir / "bad.txt", missing = dir / "none.be";
  WriteHerosFont(font, {{"A", 65}}, 1000);
  WriteHerosFont(ro, {{"A", 65}, {"acute", 701}}, 1000);
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  const std::string roBytes = FileBytes(ro), before = FileBytes(font);
  WriteText(bad, "input " + missing + "\ncha\nxyz 1\nrun\n");
  const std::string runs = dir / "runs.txt";
  WriteText(runs, "input " + missing + "\ncha\nrun\n");
  Driver d;
  d.Then([&] {
    OpenFont(font);
    ASSERT_NE(OpenAdministration(), nullptr);
    EXPECT_TRUE(Menu("Batch", "Import (Data Management)..."));
  });
  d.Answer_(ImportWith("", "", "", false, bad));
  d.Answer_(Click(QMessageBox::Ok));
  d.Then([&] { EXPECT_TRUE(Menu("Batch", "Import (Data Management)...")); });
  d.Answer_(ImportWith("", "", "", false, runs));
  d.Answer_(Click(QMessageBox::Ok));  // Error during open
  d.Answer_(Click(QMessageBox::Ok));  // Batch job is done.
  d.Then([&] { EXPECT_TRUE(Menu("Batch", "Import (Data Management)...")); });
  d.Answer_(ImportWith(missing, "", "", false));
  d.Answer_(Click(QMessageBox::Ok));
  d.Then([&] { EXPECT_TRUE(Menu("Batch", "Merge Composites...")); });
  d.Answer_(MergeFromFile(dir / "no-such-list.txt"));
  d.Answer_(Click(QMessageBox::Ok));
  d.Then([&] {
    EXPECT_EQ(FileBytes(font), before) << "nothing written";
    OpenFont(ro);
    ASSERT_NE(OpenAdministration(), nullptr);
    EXPECT_TRUE(Menu("Batch", "Merge Composites..."));
  });
  d.Answer_(Click(QMessageBox::Ok));
  d.Then([&] { EXPECT_TRUE(Menu("Batch", "Import (Data Management)...")); });
  d.Answer_(ImportWith("", "65", "66", true));
  d.Answer_(Click(QMessageBox::Ok));
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::vector<std::string> m = MessagesOf(d);
  auto shown = [&m](const std::string& text) { return std::count(m.begin(), m.end(), text); };
  EXPECT_EQ(shown("Syntax error line number 3 in " + bad + ": xyz 1"), 1);
  EXPECT_EQ(shown("Error during open " + missing), 2) << "the run goes on; the dialog's source ends the command";
  EXPECT_EQ(shown("Batch job is done."), 1);
  EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const std::string& t) { return t.find("no-such-list.txt") != t.npos; }), 1)
      << "the composites file that cannot be opened";
  EXPECT_EQ(shown("The font " + ro + " is open only for reading: no composite is built."), 1);
  EXPECT_EQ(shown("The font " + ro + " is open only for reading: nothing is imported."), 1);
  EXPECT_EQ(FileBytes(ro), roBytes) << "the read-only font byte for byte";
  ::chmod(ro.c_str(), 0644);
}

// DejaVu Sans and lmodern's lmr10.pfb imported from the File menu into BE fonts: EPS
// Output of their A that Ghostscript renders like the source glyph, and lmr10's A
// imported into the DejaVu font under 900, its width against fontTools' advance at the
// target's body size (scaled after the question when the body sizes differ).
TEST_F(QuintraBatchFiles, ImportedFontsExportAndImportTheirGlyphs) {
  ScopedTempDir dir;
  const std::string dejavu = dir / "dejavu.be", lmr = dir / "lmr.be";
  const std::string dejavuSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const std::string lmrSource = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
  Driver d;
  int dejavuA = 0, lmrA = 0;
  auto exportA = [&](int& number) {
    FontAdminFrm* f = OpenAdministration();
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->m_pCodePageCombo->SelectString(-1, "PC-West"), 0);
    f->OnSelchangeCombo7888();
    number = f->m_nCharNumber[static_cast<unsigned char>('A')];
    ASSERT_TRUE(number != 0 && f->CharExists(number));
    d.Answer_([number](QWidget* w) {
      CDialog* dlg = ModalDialog(w);
      ASSERT_NE(dlg, nullptr);
      dlg->CheckRadioButton(IDC_EPS_SINGLE, IDC_EPS_GROUP, IDC_EPS_GROUP);
      dlg->SetDlgItemText(IDC_EPS_GROUP_FROM, std::to_string(number).c_str());
      dlg->SetDlgItemText(IDC_EPS_GROUP_TO, std::to_string(number).c_str());
      dlg->OnOK();
    });
    EXPECT_TRUE(Menu("Batch", "EPS Output..."));
  };
  for (const auto& [source, be] : {std::pair<std::string, std::string>{lmrSource, lmr}, {dejavuSource, dejavu}}) {
    d.Then([&d, source = source, be = be] {
      d.Answer_(ChooseFile(source));
      d.Answer_(ChooseFile(be));
      EXPECT_TRUE(Menu("File", "Import Font..."));
    });
    d.Then([&, be = be] { exportA(be == lmr ? lmrA : dejavuA); });
  }
  int lmrBody = 0, dejavuBody = 0;
  d.Then([&] {
    auto* f = dynamic_cast<FontAdminFrm*>(ActiveFontView()->m_pFontAdminFrame);
    ASSERT_NE(f, nullptr);
    dejavuBody = fontadmin::BodySizeOf(f->Document()->m_header.Word(QKFontHeader::kBodySize));
    lmrBody = fontadmin::BodySizeOf(be_fonts::Read(lmr).header.Word(QKFontHeader::kBodySize));
    d.Answer_(ImportWith(lmr, std::to_string(lmrA), "900", false));
    if (lmrBody != dejavuBody) d.Answer_(Click(QMessageBox::Yes));
    EXPECT_TRUE(Menu("Batch", "Import (Data Management)..."));
  });
  d.Then([&] {
    Screenshot("quintra_batch_imported_lmr_a.png");
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/be_editor/check_eps_fill.py";
  char name[32];
  for (const auto& [base, number, font] :
       {std::tuple<std::string, int, std::string>{dir / "lmr", lmrA, lmrSource}, {dir / "dejavu", dejavuA, dejavuSource}}) {
    std::snprintf(name, sizeof name, "_%05d.eps", number);
    std::string out;
    EXPECT_EQ(run_command("/usr/bin/python3 " + script + " " + base + name + " " + font + " A --limit 0.98", &out), 0)
        << out;
    std::printf("%s", out.c_str());
  }
  // fontTools' advance of lmr10's A (units of 1000) at DejaVu's body size.
  std::string advance;
  ASSERT_EQ(run_command("/usr/bin/python3 -c \"from fontTools.t1Lib import T1Font; "
                        "from fontTools.pens.basePen import NullPen; "
                        "a = T1Font('" + lmrSource + "').getGlyphSet()['A']; a.draw(NullPen()); print(a.width)\"",
                        &advance),
            0)
      << advance;
  const be_fonts::Font target = be_fonts::Read(dejavu);
  ASSERT_EQ(target.chars.count(900), 1u);
  const double want = std::stod(advance) * dejavuBody / 1000.0;
  EXPECT_NEAR(target.chars.at(900).header[8], want, 2 + want * 0.002)
      << "bodies " << lmrBody << " and " << dejavuBody;
  std::printf("lmr10 A at body %d: width %d, fontTools %.1f\n", dejavuBody, target.chars.at(900).header[8], want);
}

}  // namespace
