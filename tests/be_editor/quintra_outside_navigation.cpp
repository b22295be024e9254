// Quintra's character editor stepping through a BE font of TeX Gyre Heros glyphs from its
// menus (the shipped start-up, the desktop's own dialogs, offscreen): Next and Previous
// Character with and without changes, the BE background following from a font of another
// body, Save and Save Character As read back with Kerbol, the measurement read-out, the
// numeric smooth shift, and File>Export>EPS File against Ghostscript with its TIFF preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "be_glyphs.h"
#include "char_navigation.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "kerbol.h"
#include "mirvale_moves.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;
using quintra_test::Main;

CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
quintra::ViewCharEditor* Active() {
  return QuintraApp() ? dynamic_cast<quintra::ViewCharEditor*>(QuintraApp()->m_pActiveCharEditor) : nullptr;
}

void WriteFont(const std::string& path, const std::map<std::string, int>& wanted, int body) {
  quintra_test::WriteHerosFont(path, wanted, body);
}

// A character read from a BE font file by Kerbol alone (read-only, on its own unit);
// FALSE when the font or the character could not be read.
bool ReadStored(const std::string& path, int number, QKCharData& glyph) {
  KorrinFileAccessParam access;
  access.m_nContainerKind = 2;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_strFileName = path.c_str();
  access.m_nUnit = 19;
  access.m_nCommandCode = 4;
  std::memcpy(access.m_szCommand, "read ", 5);
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) return false;
  Kerbol_GetCharKXY(&access, number, &glyph);
  const bool read = access.m_nStatus == 0 && glyph.m_hX;
  Kerbol_CloseFont(&access);
  return read;
}
// Its left side bearing, or -99999.
int StoredLSB(const std::string& path, int number) {
  QKCharData glyph;
  return ReadStored(path, number, glyph) ? glyph.m_header[9] : -99999;
}
// The distance of a glyph's first two points.
double FirstStep(QKCharData& g) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  short k = 0;
  Corvex_GetQKPoint(&g, &x0, &y0, &k, 0);
  Corvex_GetQKPoint(&g, &x1, &y1, &k, 1);
  return std::hypot(x1 - x0, y1 - y0);
}
double FirstStep(const std::string& path, int number) {
  QKCharData glyph;
  return ReadStored(path, number, glyph) ? FirstStep(glyph) : -1;
}

Driver::Answer Choose(const char* button, std::vector<std::string>* asked) {
  return [button, asked](QWidget* w) {
    if (auto* label = w->findChild<QLabel*>()) asked->push_back(label->text().toStdString());
    if (QPushButton* b = Button(w, button)) b->click();
  };
}
// The EPS dialog: its check boxes by text set as given, then OK.
Driver::Answer EpsOptions(bool tiff, bool overwrite) {
  return [tiff, overwrite](QWidget* w) {
    for (QCheckBox* c : w->findChildren<QCheckBox*>()) {
      const QString t = c->text().remove('&');
      if (t == "With TIFF:" && c->isChecked() != tiff) c->click();
      if (t == "Allow Overwrite" && c->isChecked() != overwrite) c->click();
    }
    if (QPushButton* ok = Button(w, "OK")) ok->click();
  };
}
// The two fields of the Shift dialog, then OK.
Driver::Answer TypeShift(const char* x, const char* y, std::vector<std::string>* shown) {
  return [x, y, shown](QWidget* w) {
    const auto edits = w->findChildren<QLineEdit*>();
    ASSERT_GE(edits.size(), 2);
    shown->push_back(edits[0]->text().toStdString() + " " + edits[1]->text().toStdString());
    edits[0]->setText(x);
    edits[1]->setText(y);
    if (QPushButton* ok = Button(w, "OK")) ok->click();
  };
}

int RunPython(const std::string& args, std::string& output) {
  const std::string log = std::filesystem::temp_directory_path() / ("quintra_eps_" + std::to_string(::getpid()) + ".log");
  const int status = std::system(("/usr/bin/python3 " + args + " > " + log + " 2>&1").c_str());
  std::ifstream in(log);
  output.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(log);
  return status;
}

struct QuintraNavigation : quintra_test::QuintraStart {
  static void Open(const std::string& font) { quintra_test::OpenFont(font); }
  static quintra::ViewCharEditor* DoubleClick(int number) { return quintra_test::DoubleClickCell(FontView(), number); }
  static void Command(UINT id) { Main()->ExecuteCommand(id); }
  static void Change(quintra::ViewCharEditor* e) {
    // Every point 40 units right (the stored left side bearing follows the outline).
    e->SaveUndoState();
    Corvex_SelectAllPoints(&e->m_CharData);
    Mirvale_ShiftSelectedPoints(&e->m_CharData, 40, 0);
    Corvex_DeSelectAllPoints(&e->m_CharData);
    e->m_CharData.m_header[9] = static_cast<std::int16_t>(e->m_CharData.m_header[9] + 40);
  }
  ScopedTempDir dir;
};

TEST(QuintraMeasurement, TheReadOutNamesThePointsAndMeasuresBetweenThem) {
  using editorkit::MeasuredPlace;
  struct Case {
    MeasuredPlace previous, latest;
    const char* text;
  } cases[] = {
      {{}, {100, 200, "Anchor"}, "Anchor  x:    100  y:    200"},
      {{}, {-5, 7, ""}, "x:     -5  y:      7"},
      {{0, 0, ""},
       {300, 400, ""},
       "x:      0 y:      0  | x:   300 y:    400  | distance:  500.00  horizontal:  300.00  vertical:  400.00  "
       "Angle: 53.13"},
      {{0, 0, ""},
       {300, 400, "Control"},
       "x:     0 y:     0  |  Control x:   300 y:   400  | distance:  500.00  horizontal:  300.00  vertical:  400.00  "
       "Angle:   53.13"},
      {{0, 0, "Start"},
       {-300, 0, ""},
       "Start x:     0 y:     0  |  x:  -300 y:     0  |  distance:  300.00  horizontal: -300.00  vertical:    0.00  "
       "Angle:  180.00"},
      {{10, 10, "S-Anchor"},
       {10, -10, "Anchor"},
       "S-Anchor x:    10 y:    10  |  Anchor x:    10 y:   -10  |  distance:   20.00  horizontal:    0.00  vertical:  "
       "-20.00  Angle:  -90.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(editorkit::MeasurementText(c.previous, c.latest), c.text);
}

TEST(QuintraNavigationSteps, TheTargetStaysAtEitherEnd) {
  EXPECT_EQ(editorkit::StepTarget(0, 3, true), 1);
  EXPECT_EQ(editorkit::StepTarget(2, 3, true), 2);
  EXPECT_EQ(editorkit::StepTarget(0, 3, false), 0);
  EXPECT_EQ(editorkit::StepTarget(2, 3, false), 1);
  EXPECT_EQ(editorkit::StepTarget(0, 1, true), 0);
}

TEST_F(QuintraNavigation, NextAndPreviousKeepOrDropTheEditsAndTheBackgroundFollows) {
  const std::string font = dir / "heros.be", other = dir / "other.be";
  WriteFont(font, {{"at", 64}, {"a", 97}, {"g", 103}}, 15000);
  WriteFont(other, {{"a", 97}, {"g", 103}}, 1000);
  std::vector<std::string> asked;
  int lsbSaved = 0;
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    quintra::ViewCharEditor* g = DoubleClick(103);
    ASSERT_NE(g, nullptr);
    Change(g);
    // Next at the last character: the editor itself comes to the front, nothing asked.
    Command(quintra::ID_EDIT_NEXT_CHARACTER);
    EXPECT_EQ(Active(), g);
    EXPECT_EQ(g->m_CharData.m_header[3], 103);
    EXPECT_EQ(g->m_bModified, 1);
    // Previous from another editor onto g's character activates g, edits kept.
    quintra::ViewCharEditor* at = DoubleClick(64);
    ASSERT_NE(at, nullptr);
    quintra::ViewCharEditor* a = DoubleClick(97);
    ASSERT_NE(a, nullptr);
    Change(a);
    Command(quintra::ID_EDIT_NEXT_CHARACTER);
    EXPECT_EQ(Active(), g);
    EXPECT_EQ(a->m_bModified, 1);
    EXPECT_EQ(a->m_CharData.m_header[3], 97);
    // g closes, its edits dropped; a steps on and is asked.
    g->m_bModified = 0;
    dynamic_cast<CFrameWnd*>(g->GetParentFrame())->OnClose();
    platform::PumpFor(10);
    // at (64) closes too so that Previous can reach it.
    dynamic_cast<CFrameWnd*>(at->GetParentFrame())->OnClose();
    platform::PumpFor(10);
    ASSERT_EQ(DoubleClick(97), a);
    // The BE background of the other font (body 1000) shown behind a.
    a->m_bgBE.m_bShown = 1;
    a->m_bgBE.m_strFontPath = other;
    a->m_bgBE.m_nMode = 12;
    ASSERT_TRUE(a->GetDocument()->ReadCharacter(97, a->m_bgBE.m_glyph));
    Command(quintra::ID_EDIT_NEXT_CHARACTER);
  });
  d.Answer_(Choose("Cancel", &asked));
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_CharData.m_header[3], 97) << "Cancel stays";
    EXPECT_EQ(a->m_bModified, 1);
    Command(quintra::ID_EDIT_NEXT_CHARACTER);
  });
  d.Answer_(Choose("Don't Save", &asked));
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_CharData.m_header[3], 103);
    EXPECT_EQ(a->m_bModified, 0);
    EXPECT_FALSE(a->CanUndo()) << "Don't Save empties the undo list";
    ASSERT_NE(a->m_pCellWnd, nullptr);
    EXPECT_EQ(a->m_pCellWnd->m_nCharIndex, 2);
    EXPECT_EQ(a->m_pCellWnd->m_bSelected, 1);
    // The background followed from the other font, scaled from its body of 1000.
    EXPECT_EQ(a->m_bgBE.m_glyph.m_header[3], 103);
    // (its scale is applied at the paint: the distance of its first two points is 15
    // times the one in its font)
    EXPECT_FLOAT_EQ(a->m_bgBE.m_fXScale, 1.0f);
    EXPECT_EQ(a->m_bgBE.m_nMode, 12) << "aligned again at the paint";
    EXPECT_NEAR(FirstStep(a->m_bgBE.m_glyph), 15.0 * FirstStep(other, 103), 0.1);
    EXPECT_TRUE(Corvex_HasSelectedPoint(&a->m_bgBE.m_glyph));
    Screenshot("quintra_next_character.png");
    // Previous twice: at 64 the other font has no such character, the old one stays.
    Command(quintra::ID_EDIT_PREVIOUS_CHARACTER);
    EXPECT_EQ(a->m_bgBE.m_glyph.m_header[3], 97);
    Command(quintra::ID_EDIT_PREVIOUS_CHARACTER);
    EXPECT_EQ(a->m_CharData.m_header[3], 64);
    EXPECT_EQ(a->m_bgBE.m_glyph.m_header[3], 97) << "a number missing there keeps the old background";
    // Onto the background's own number nothing is read; a missing background font on
    // the next one: one message, the background kept.
    Command(quintra::ID_EDIT_NEXT_CHARACTER);
    EXPECT_EQ(a->m_CharData.m_header[3], 97);
    a->m_bgBE.m_strFontPath = dir / "missing.be";
    Command(quintra::ID_EDIT_NEXT_CHARACTER);
  });
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_CharData.m_header[3], 103);
    EXPECT_EQ(a->m_bgBE.m_glyph.m_header[3], 97);
    // A changed character saved on Previous.
    Change(a);
    lsbSaved = a->m_CharData.m_header[9];
    Command(quintra::ID_EDIT_PREVIOUS_CHARACTER);
  });
  d.Answer_(Choose("Save", &asked));
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_CharData.m_header[3], 97);
    EXPECT_EQ(a->m_bModified, 0);
    // File>Save of a changed character from the menu.
    Change(a);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(a->m_bModified, 0);
    EXPECT_EQ(a->GetDocument()->FlushFont(), 0);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], "Character 97  has been changed do you want to save it?");
  EXPECT_EQ(asked[1], asked[0]);
  EXPECT_EQ(asked[2], "Character 103  has been changed do you want to save it?");
  EXPECT_EQ(StoredLSB(font, 103), lsbSaved) << "Save on Previous wrote the character";
  EXPECT_NE(StoredLSB(font, 97), -99999);
}

TEST_F(QuintraNavigation, SaveCharacterAsAddsACellAndRefusesWhatItMustNot) {
  const std::string font = dir / "heros.be";
  WriteFont(font, {{"a", 97}, {"g", 103}}, 1000);
  Driver d;
  std::vector<std::string> shown;
  d.Then([&] { Open(font); });
  d.Then([&] {
    quintra::ViewCharEditor* a = DoubleClick(97);
    ASSERT_NE(a, nullptr);
    Change(a);
    Command(quintra::ID_FILE_SAVE_CHARACTER_AS_EDITOR);
  });
  d.Answer_(Type("200"));
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    CQuintraDoc* doc = a->GetDocument();
    EXPECT_EQ(doc->HasCharacter(200), 1);
    EXPECT_EQ(doc->HasCharacter(97), 1);
    EXPECT_EQ(a->m_CharData.m_header[3], 200);
    EXPECT_EQ(a->m_bModified, 0);
    ASSERT_NE(a->m_pCellWnd, nullptr);
    EXPECT_EQ(doc->IndexNumber(a->m_pCellWnd->m_nCharIndex), 200);
    EXPECT_EQ(a->m_pCellWnd->m_pCharFrame, a->GetParentFrame());
    EXPECT_EQ(static_cast<int>(FontView()->CellNumbers().size()), 3);
    // Onto an existing number answered No: nothing written.
    Change(a);
    Command(quintra::ID_FILE_SAVE_CHARACTER_AS_EDITOR);
  });
  d.Answer_(Type("103"));
  d.Answer_(Click(QMessageBox::No));
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_CharData.m_header[3], 200);
    EXPECT_EQ(a->m_bModified, 1);
    QKCharData g;
    ASSERT_TRUE(a->GetDocument()->ReadCharacter(103, g));
    EXPECT_NE(g.m_header[9], a->m_CharData.m_header[9]);
    // A number another editor shows is refused.
    ASSERT_NE(DoubleClick(103), nullptr);
    ASSERT_EQ(DoubleClick(200), a);
    Command(quintra::ID_FILE_SAVE_CHARACTER_AS_EDITOR);
  });
  d.Answer_(Type("103"));
  d.Answer_(Click(QMessageBox::Yes));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_CharData.m_header[3], 200);
    QKCharData g;
    ASSERT_TRUE(a->GetDocument()->ReadCharacter(103, g));
    EXPECT_NE(g.m_header[9], a->m_CharData.m_header[9]) << "the open character was not overwritten";
    EXPECT_EQ(a->GetDocument()->FlushFont(), 0);
    a->m_bModified = 0;
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  ASSERT_GE(d.seen.size(), 6u);
  EXPECT_EQ(d.seen[0].text, "Character Save as Confirm");
  bool refused = false;
  for (const auto& s : d.seen) refused |= s.text.find("Close the character first!") != std::string::npos;
  EXPECT_TRUE(refused);
  EXPECT_NE(StoredLSB(font, 200), -99999) << "the new character is in the file";
}

TEST_F(QuintraNavigation, TheEpsOfAMatchesGhostscriptAndKeepsAnExistingFile) {
  const std::string font = dir / "heros.be", eps = dir / "a.eps", kept = dir / "kept.eps";
  WriteFont(font, {{"a", 97}}, 1000);
  { std::ofstream(kept) << "old"; }
  std::vector<std::string> shifts;
  Driver d;
  d.Then([&] { Open(font); });
  d.Then([&] {
    ASSERT_NE(DoubleClick(97), nullptr);
    Command(quintra::ID_EXPORT_EPS_FILE);
  });
  d.Answer_(EpsOptions(true, false));
  d.Answer_(ChooseFile(eps));
  d.Then([&] { Command(quintra::ID_EXPORT_EPS_FILE); });
  d.Answer_(EpsOptions(false, false));
  d.Answer_(ChooseFile(kept));
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    // The numeric smooth shift: 2.7 and -1.2 move by (2, -1), shown next time.
    quintra::ViewCharEditor* a = Active();
    ASSERT_NE(a, nullptr);
    Corvex_SelectAllPoints(&a->m_CharData);
    Command(quintra::ID_NUMERIC_SHIFT_SMOOTH);
  });
  float x0 = 0, y0 = 0;
  d.Answer_([&](QWidget* w) {
    quintra::ViewCharEditor* a = Active();
    short k = 0;
    Corvex_GetQKPoint(&a->m_CharData, &x0, &y0, &k, 0);
    TypeShift("2.7", "-1.2", &shifts)(w);
  });
  d.Then([&] {
    quintra::ViewCharEditor* a = Active();
    float x = 0, y = 0;
    short k = 0;
    Corvex_GetQKPoint(&a->m_CharData, &x, &y, &k, 0);
    EXPECT_FLOAT_EQ(x, x0 + 2);
    EXPECT_FLOAT_EQ(y, y0 - 1);
    EXPECT_TRUE(a->CanUndo());
    Command(quintra::ID_NUMERIC_SHIFT_SMOOTH);
  });
  d.Answer_(TypeShift("0", "0", &shifts));
  d.Then([&] {
    // The measurement bar shows the read-out.
    quintra::ViewCharEditor* a = Active();
    a->m_fMeasStartX = 100, a->m_fMeasStartY = 200, a->m_nMeasStartKind = 13;
    a->ShowMeasurement();
    CString text;
    Main()->m_wndMeasureBar.GetDlgItemText(quintra::IDC_MEASURE_TEXT, text);
    EXPECT_EQ(std::string(text.str()), "Anchor  x:    100  y:    200");
    a->m_bModified = 0;
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(shifts.size(), 2u);
  EXPECT_EQ(shifts[0], "0 0");
  EXPECT_EQ(shifts[1], "2 -1");
  ASSERT_TRUE(std::filesystem::exists(eps));
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << "no overwrite without Allow Overwrite";
  std::string out;
  const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/be_editor/check_eps_fill.py";
  EXPECT_EQ(RunPython(script + " " + eps + " " + be_glyphs::font_path() + " a --tiff", out), 0) << out;
  std::printf("%s", out.c_str());
}

}  // namespace
