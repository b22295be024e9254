// Saving and stepping in the character editor, the font window's commands, the
// information bar and the views of the points, on DejaVu Sans made into a QK font (its
// letters under their character codes); backgrounds from real QK, BE and SC fonts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "velmora_char_editor.h"
#include "corvex_selection.h"
#include "velmora_dialogs.h"
#include "engine_entries.h"
#include "export_dialogs.h"
#include "format_converter.h"
#include "kfm_info.h"
#include "string_table.h"
#include "glyph_header.h"
#include "gorsel.h"
#include "heptal.h"
#include "kerbol.h"
#include "log_list.h"
#include "qk_editor_dialogs.h"
#include "dejavu_qk_font.h"
#include "real_glyphs.h"
#include "record_file.h"
#include "save_journal.h"
#include "sc_records.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"
#include "export_font_driver.h"

namespace {
using namespace velmora_test;
using export_font::ExportRun;
using export_font::ExportThroughTheMenu;

constexpr int kUpem = 2048;

// The letters of DejaVu Sans (less those in skip) under their codes.
// korrin: the letters under their Korrin numbers (A-Z 101-126, a-z 301-326) instead.
bool MakeLetterFont(const std::string& qk, const std::string& skip = "", bool korrin = false) {
  dejavu_qk::FontSpec spec;
  spec.bodySize = kUpem, spec.distance = 483, spec.capHeight = 1493, spec.xHeight = 1120;
  spec.take = [&](const real_glyphs::Glyph& g) {
    return dejavu_qk::IsLetter(g) && skip.find(g.name[0]) == std::string::npos;
  };
  spec.number = [&](const real_glyphs::Glyph& g) {
    const char l = g.name[0];
    return !korrin ? static_cast<unsigned char>(l) : std::isupper(static_cast<unsigned char>(l)) ? 101 + (l - 'A') : 301 + (l - 'a');
  };
  return dejavu_qk::WriteFont(qk, spec) >= 0;
}

// Scans of DejaVu Sans letters written into a new SC font as the scan converters do.
bool MakeScanFont(const std::string& path, const std::string& letters) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) return false;
  FT_Face face;
  if (FT_New_Face(library, real_glyphs::font_path(), 0, &face) != 0) return false;
  FT_Set_Pixel_Sizes(face, 0, 60);
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
  int length = record_file::kStandardBufferWords, unit = 61, status = 0;
  char mode = ' ';
  int command = record_file::kCreate;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, static_cast<int>(path.size()));
  if (status != 0) return false;
  new_file_header_(buffer.data(), path.c_str(), "SC", static_cast<int>(path.size()), 2);
  std::vector<std::int16_t> runs(sc_records::kRunWords), packed(sc_records::kPackedWords);
  std::vector<std::int32_t> table(sc_records::kLineTableEntries);
  for (unsigned char ch : letters) {
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) continue;
    const FT_Bitmap& b = face->glyph->bitmap;
    std::fill(table.begin(), table.end(), 0);
    int next = 1;
    for (unsigned r = 0; r < b.rows; ++r) {
      table[2 + table[1]++] = next;
      const unsigned char* row = b.buffer + static_cast<long>(r) * b.pitch;
      bool black = false;
      for (unsigned c = 0; c <= b.width; ++c) {
        const bool on = c < b.width && (row[c / 8] & (0x80 >> (c % 8)));
        if (on != black) runs[next++ - 1] = static_cast<std::int16_t>(c + 1);
        black = on;
      }
      runs[next++ - 1] = sc_records::kTerminator;
    }
    table[0] = next - 1;
    const int advance = static_cast<int>(face->glyph->advance.x >> 6), left = face->glyph->bitmap_left;
    std::vector<float> h(100, 0.0f);
    h[2] = 3, h[3] = ch, h[5] = 12, h[8] = advance, h[9] = left, h[10] = b.width;
    h[11] = advance - left - static_cast<int>(b.width), h[12] = 1, h[13] = b.width, h[14] = 1, h[15] = b.rows, h[16] = 1;
    std::int16_t area[100] = {};
    char write[6] = "write";
    int number = ch;
    rwbsc_(write, unit, number, &mode, buffer.data(), length, h.data(), area, 100, packed.data(),
           sc_records::kPackedWords, runs.data(), sc_records::kRunWords, table.data(), status, 5, 1);
    if (status != 0) return false;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  command = record_file::kFlush;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, static_cast<int>(path.size()));
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, status, static_cast<int>(path.size()));
  return status == 0;
}

std::vector<float> Xs(const QKCharData& g) {
  HandleClass x(g.m_hX, 1);
  const auto* xs = static_cast<const float*>(x.Lock());
  return xs ? std::vector<float>(xs, xs + g.PointCount()) : std::vector<float>();
}

// Moves every point of the glyph by dx (the extents and widths follow).
void ShiftX(QKCharData& g, float dx) {
  QKUpdateClass update(&g);
  HandleClass x(g.m_hX, 1);
  auto* xs = static_cast<float*>(x.Lock());
  for (int i = 0; i < g.PointCount(); ++i) xs[i] += dx;
}

struct SaveStepTest : VelmoraTest {
  void OpenFont(const std::string& skip = "") {
    font = dir / "dejavu-letters.qk";
    ASSERT_TRUE(MakeLetterFont(font, skip));
    StartWithFont();
  }
  // The program started with the font (made already) open.
  void StartWithFont() {
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
  }
  int IndexOf(int number) const {
    const auto& n = doc->Numbers();
    const auto at = std::find(n.begin(), n.end(), number);
    return at == n.end() ? -1 : static_cast<int>(at - n.begin());
  }
  ViewCharEditor* Edit(int number) {
    view->SetFocus();
    const int index = IndexOf(number);
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    CCharCellWnd* cell = view->Cell(index);
    ViewCharEditor* e = cell && cell->m_pCharFrame ? cell->m_pCharFrame->m_pEditor : nullptr;
    if (e) e->SetFocus();
    return e;
  }
  // A change through the undo store, as every edit makes it.
  static void Change(ViewCharEditor* e, float dx = 37) {
    e->SaveUndoState();
    QKUpdateClass update(&e->m_CharData);
    HandleClass x(e->m_CharData.m_hX, 1);
    static_cast<float*>(x.Lock())[1] += dx;
  }
  static std::string Caption(CFrameWnd* f) {
    CString t;
    f->GetWindowText(t);
    return t.str();
  }
  bool SaveEnabled() { return main->QueryCommand(ID_FILE_SAVE).m_bEnabled != 0; }
  // The DejaVu letters under their Korrin numbers as the open font "<title>.qk".
  void OpenLetterFontForExport(const std::string& title) {
    font = dir / (title + ".qk");
    ASSERT_TRUE(MakeLetterFont(font, "", true));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
  }
  std::string font;
  CVelmoraView* view = nullptr;
  CVelmoraDoc* doc = nullptr;
};

// The font's file is swapped for one open only for reading while the scope lives: every
// write into it fails.
struct FailingWrites {
  FailingWrites(CVelmoraDoc* doc, const std::string& path) : unit(doc->m_file.m_nUnit) {
    real = fp_rwsrwb[unit];
    readOnly = std::fopen(path.c_str(), "rb");
    fp_rwsrwb[unit] = readOnly;
  }
  ~FailingWrites() {
    fp_rwsrwb[unit] = real;
    if (readOnly) std::fclose(readOnly);
  }
  int unit;
  std::FILE* real = nullptr;
  std::FILE* readOnly = nullptr;
};

// ------------------------------------------------------------------ File>Save

TEST_F(SaveStepTest, SaveShiftsTheCharacterLeftByItsXminAndTheRotationFrameWithIt) {
  OpenFont();
  ScriptedUi ui;
  ViewCharEditor* e = Edit('A');
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(SaveEnabled()) << "nothing changed yet";
  e->SaveUndoState();
  ShiftX(e->m_CharData, 120.0f - e->m_CharData.m_header[12]);
  ASSERT_EQ(e->m_CharData.m_header[12], 120);
  const std::vector<float> before = Xs(e->m_CharData);
  e->SetCurrentTool(ID_TOOLS_ROTATE);
  const float frame[8] = {100, 0, 1300, 0, 1300, 1500, 100, 1500};
  std::memcpy(e->m_ptRotateFrame, frame, sizeof frame);
  const size_t undo = e->m_lstUndo.size();
  ASSERT_TRUE(SaveEnabled());
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(e->m_bModified, 0);
  EXPECT_FALSE(SaveEnabled());
  EXPECT_EQ(e->m_lstUndo.size(), undo) << "saving keeps the undo list";
  EXPECT_EQ(e->m_CharData.m_header[12], 0);
  const std::vector<float> after = Xs(e->m_CharData);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_FLOAT_EQ(after[i], before[i] - 120) << i;
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(e->m_ptRotateFrame[i], i % 2 ? frame[i] : frame[i] - 120) << i;
  // The font, closed and opened again, holds the saved character.
  e->SetCurrentTool(ID_TOOLS_ARROW);
  platform::CloseAllDocuments(FALSE);
  EXPECT_EQ(ReadFont(font, 0).at('A').x, after);
}

// A font whose last save was cut off (its first record half overwritten, the journal
// left beside it) opens as it stood before that save, and the user is told; a font whose
// folder cannot hold the save journal is opened with a warning, and then saved.
TEST_F(SaveStepTest, AnInterruptedSaveIsUndoneAtTheOpenAndAFolderWithoutTheJournalIsToldFirst) {
  font = dir / "dejavu-letters.qk";
  ASSERT_TRUE(MakeLetterFont(font, ""));
  const auto before = ReadFont(font, 0);
  {
    const int fd = ::open(font.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    save_journal::Journal cut;
    cut.attach(font, fd, nullptr);
    ASSERT_EQ(cut.before_write(0, 2048), 0);
    const std::vector<char> junk(2048, '\x5a');
    ASSERT_EQ(::pwrite(fd, junk.data(), junk.size(), 0), 2048);
    cut.abandon();  // the process dies here
    ::close(fd);
  }
  Start();
  {
    ScriptedUi ui;
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("has been undone"), std::string::npos) << ui.shown[0].text;
    platform::CloseAllDocuments(FALSE);
  }
  EXPECT_EQ(ReadFont(font, 0).at('A').x, before.at('A').x);
  ASSERT_EQ(::mkdir(save_journal::path_of(font).c_str(), 0755), 0);
  ScriptedUi ui;
  ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("cannot hold its save journal"), std::string::npos) << ui.shown[0].text;
  view = ActiveView();
  ASSERT_NE(view, nullptr);
  doc = view->GetDocument();
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  Change(e, 55);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_EQ(ui.shown.size(), 1u) << "saved without a word more";
  platform::CloseAllDocuments(FALSE);
  EXPECT_NE(ReadFont(font, 0).at('B').x, before.at('B').x) << "the edit is in the font";
}

TEST_F(SaveStepTest, AFailedWriteIsReportedAndTheEditorKeepsItsCharacterAndState) {
  OpenFont();
  ScriptedUi ui;
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  Change(e, 55);
  Change(e, 11);
  const std::vector<float> edited = Xs(e->m_CharData);
  {
    FailingWrites failing(doc, font);
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  }
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("could not be written"), std::string::npos) << ui.shown[0].text;
  EXPECT_EQ(Xs(e->m_CharData), edited) << "nothing was read back";
  EXPECT_EQ(e->m_bModified, 1);
  EXPECT_EQ(e->m_lstUndo.size(), 2u);
  EXPECT_TRUE(SaveEnabled());
  // The save question of a step that fails to write stays on the character.
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_MESSAGE_SAVE); });
  {
    FailingWrites failing(doc, font);
    ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_NEXTCHAR));
  }
  EXPECT_EQ(e->m_CharData.m_header[3], 'B');
  EXPECT_EQ(e->m_bModified, 1);
  EXPECT_EQ(Xs(e->m_CharData), edited);
  // Save Character As as well: the character keeps its own number.
  dialogs.answers.push_back([](CDialog& d) {
    d.SetDlgItemText(IDC_CHAR_NUMBER, "600");
    d.OnOK();
  });
  {
    FailingWrites failing(doc, font);
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVECHARAS));
  }
  EXPECT_EQ(e->m_CharData.m_header[3], 'B');
  EXPECT_EQ(e->m_bModified, 1);
  EXPECT_EQ(IndexOf(600), -1);
}

// A write the file refuses leaves nothing of the character behind in the font library:
// the font window's cell shows what the font holds, and the next save that succeeds (of
// another character) does not carry the refused one into the file.
TEST_F(SaveStepTest, AFailedWriteLeavesTheCellsShowingWhatTheFontHolds) {
  OpenFont();
  const std::map<int, Points> held = ReadFont(font, 0);
  ASSERT_TRUE(held.count('B') && held.count('C'));
  ScriptedUi ui;
  auto cellShows = [&](int number) {
    QKCharData shown;
    return view->Cell(IndexOf(number))->LoadGlyph(&shown) == 0 ? PointsOf(shown) : Points();
  };
  ViewCharEditor* b = Edit('B');
  ASSERT_NE(b, nullptr);
  Change(b, 55);
  {
    FailingWrites failing(doc, font);
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  }
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(b->m_bModified, 1) << "the edit stays in the editor";
  EXPECT_EQ(cellShows('B'), held.at('B'));
  ViewCharEditor* c = Edit('C');
  ASSERT_NE(c, nullptr);
  Change(c, 40);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_EQ(c->m_bModified, 0);
  const std::map<int, Points> after = ReadFont(font, 0);
  EXPECT_EQ(after.at('B'), held.at('B')) << "the refused character reached the file with a later save";
  EXPECT_NE(after.at('C'), held.at('C'));
  EXPECT_EQ(cellShows('B'), held.at('B'));
}

// A read-only font: File>Save of an edited character says so and asks for another name
// to save the font under. Cancelled, the edits stay in the editor; closed with "Don't
// Save", the font window's cell shows what the file holds (the file is untouched).
// Given a name, the font is saved there and the character goes into the new file.
TEST_F(SaveStepTest, SavingIntoAReadOnlyFontAsksForAnotherNameAndTheCellsShowTheFile) {
  font = dir / "readonly-letters.qk";
  ASSERT_TRUE(MakeLetterFont(font));
  std::filesystem::permissions(font, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const std::map<int, Points> held = ReadFont(font, 0);
  std::ifstream original(font, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  ASSERT_NO_FATAL_FAILURE(StartWithFont());
  ASSERT_TRUE(doc->m_bReadOnly);
  auto cellShows = [&](int number) {
    CCharCellWnd* cell = view->Cell(IndexOf(number));
    QKCharData glyph;
    if (!cell || cell->LoadGlyph(&glyph) != 0) return Points();
    return PointsOf(glyph);
  };
  ViewCharEditor* e = Edit('A');
  ASSERT_NE(e, nullptr);
  Change(e, 90);
  const std::vector<float> edited = Xs(e->m_CharData);
  {
    ScriptedUi ui;  // the message, then the file dialog cancelled
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("read-only: save the font under another name"), std::string::npos)
        << ui.shown[0].text;
    EXPECT_EQ(ui.shown[0].type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(ui.fileRequests.size(), 1u) << "another name is asked for";
  }
  EXPECT_EQ(e->m_bModified, 1);
  EXPECT_EQ(Xs(e->m_CharData), edited);
  EXPECT_EQ(cellShows('A'), held.at('A'));
  // Closed with its close box without saving: the cell is the file's character.
  {
    ScriptedDialogs dialogs;
    dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_MESSAGE_DONT_SAVE); });
    Widget(e->GetParentFrame())->close();
    platform::PumpFor(10);
    EXPECT_EQ(dialogs.shown.size(), 1u);
  }
  EXPECT_EQ(view->Cell(IndexOf('A'))->m_pCharFrame, nullptr);
  EXPECT_EQ(cellShows('A'), held.at('A'));
  Screenshot("velmora_readonly_after_dont_save.png");
  // Saved under another name: the new file holds the edit, the old one is as it was.
  e = Edit('A');
  ASSERT_NE(e, nullptr);
  Change(e, 90);
  const std::string copy = dir / "letters-copy.qk";
  {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{copy}, 1});
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  }
  EXPECT_FALSE(doc->m_bReadOnly);
  EXPECT_EQ(std::string(doc->m_file.m_szFileName), copy);
  EXPECT_EQ(e->m_bModified, 0);
  const std::map<int, Points> saved = ReadFont(copy, 0);
  ASSERT_TRUE(saved.count('A'));
  EXPECT_NE(saved.at('A'), held.at('A'));
  EXPECT_EQ(saved.at('B'), held.at('B'));
  std::ifstream after(font, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
}

// ------------------------------------------------------------------ stepping

TEST_F(SaveStepTest, NextAndPreviousAtTheEndsOnlyActivateTheFrame) {
  OpenFont();
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  const int first = doc->Numbers().front(), last = doc->Numbers().back();
  for (const auto& [number, command] : {std::pair<int, UINT>{first, ID_EDIT_PREVCHAR}, {last, ID_EDIT_NEXTCHAR}}) {
    ViewCharEditor* e = Edit(number);
    ASSERT_NE(e, nullptr);
    Change(e);
    const std::vector<float> edited = Xs(e->m_CharData);
    ASSERT_TRUE(main->ExecuteCommand(command));
    EXPECT_TRUE(dialogs.shown.empty()) << "no question";
    EXPECT_EQ(e->m_CharData.m_header[3], number);
    EXPECT_EQ(e->m_bModified, 1);
    EXPECT_EQ(Xs(e->m_CharData), edited);
    EXPECT_EQ(main->MDIGetActive(), e->GetParentFrame());
  }
}

TEST_F(SaveStepTest, NextOntoACharacterOpenElsewhereActivatesThatEditorWithoutAQuestion) {
  OpenFont();
  ScriptedDialogs dialogs;
  ViewCharEditor* b = Edit('B');
  ViewCharEditor* a = Edit('A');
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Change(a);
  ASSERT_EQ(main->MDIGetActive(), a->GetParentFrame());
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_NEXTCHAR));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(main->MDIGetActive(), b->GetParentFrame());
  EXPECT_EQ(a->m_CharData.m_header[3], 'A');
  EXPECT_EQ(a->m_bModified, 1);
}

TEST_F(SaveStepTest, TheSaveQuestionOfAStepCancelsSkipsOrSaves) {
  OpenFont();
  ScriptedDialogs dialogs;
  ViewCharEditor* e = Edit('C');
  ASSERT_NE(e, nullptr);
  const auto storedC = Read(doc->m_file, 'C');
  Change(e);
  const std::vector<float> edited = Xs(e->m_CharData);
  // Cancel: everything stays.
  std::string asked;
  dialogs.answers.push_back([&](CDialog& d) {
    asked = dynamic_cast<CMessageDlg&>(d).m_strMessage.str();
    d.OnCancel();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_NEXTCHAR));
  EXPECT_EQ(asked, "Character 67  has been changed. Do you want to save it?");
  EXPECT_EQ(e->m_CharData.m_header[3], 'C');
  EXPECT_EQ(Xs(e->m_CharData), edited);
  EXPECT_EQ(e->m_lstUndo.size(), 1u);
  EXPECT_EQ(e->m_bModified, 1);
  // Don't Save: on to D, the font keeps the old C.
  dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_MESSAGE_DONT_SAVE); });
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_NEXTCHAR));
  EXPECT_EQ(e->m_CharData.m_header[3], 'D');
  EXPECT_EQ(e->m_nCharIndex, IndexOf('D'));
  EXPECT_EQ(e->m_bModified, 0);
  EXPECT_TRUE(e->m_lstUndo.empty());
  EXPECT_EQ(Read(doc->m_file, 'C'), storedC);
  EXPECT_EQ(Caption(e->GetParentFrame()), "Index of char is  68 (x44)");
  EXPECT_EQ(e->m_pCharCell, view->Cell(IndexOf('D')));
  EXPECT_EQ(view->m_pSelectedCell, view->Cell(IndexOf('D'))) << "the cell of the new character is highlighted";
  EXPECT_EQ(view->Cell(IndexOf('D'))->m_pCharFrame, e->GetParentFrame());
  // Save: the edit of D is written, the editor goes back to C.
  const auto storedD = Read(doc->m_file, 'D');
  Change(e, -40);
  dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_MESSAGE_SAVE); });
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_PREVCHAR));
  EXPECT_EQ(e->m_CharData.m_header[3], 'C');
  EXPECT_EQ(Read(doc->m_file, 'D').x.size(), storedD.x.size());
  EXPECT_NE(Read(doc->m_file, 'D').x, storedD.x) << "the edit of D was written";
  // Double clicking D's cell now opens a new editor (the frame left it).
  EXPECT_EQ(view->Cell(IndexOf('D'))->m_pCharFrame, nullptr);
}

TEST_F(SaveStepTest, UndoCharEditingReloadsOnlyAfterYes) {
  OpenFont();
  ScriptedUi ui;
  ViewCharEditor* e = Edit('E');
  ASSERT_NE(e, nullptr);
  const std::vector<float> original = Xs(e->m_CharData);
  Change(e);
  const std::vector<float> edited = Xs(e->m_CharData);
  ui.answers.push_back(IDNO);
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_UNDOCHAREDITING));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Do you want to reload the original data?");
  EXPECT_EQ(Xs(e->m_CharData), edited);
  EXPECT_TRUE(SaveEnabled());
  ui.answers.push_back(IDYES);
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_UNDOCHAREDITING));
  EXPECT_EQ(Xs(e->m_CharData), original);
  EXPECT_TRUE(e->m_lstUndo.empty());
  EXPECT_EQ(e->m_nUndoPos, 0);
  EXPECT_FALSE(SaveEnabled());
}

TEST_F(SaveStepTest, SaveCharacterAsANewNumberAddsACellAndAnExistingOneIsOverwritten) {
  OpenFont("A");
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  const int cells = view->CellCount();
  const auto storedB = Read(doc->m_file, 'B');
  Change(e, 25);
  dialogs.answers.push_back([](CDialog& d) {
    d.SetDlgItemText(IDC_CHAR_NUMBER, "65");
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVECHARAS));
  EXPECT_TRUE(ui.shown.empty()) << "65 is new: no overwrite question";
  EXPECT_EQ(view->CellCount(), cells + 1);
  EXPECT_EQ(doc->m_nChars, cells + 1);
  ASSERT_GE(IndexOf(65), 0);
  EXPECT_EQ(e->m_nCharIndex, IndexOf(65));
  EXPECT_EQ(e->m_CharData.m_header[3], 65);
  EXPECT_EQ(Caption(e->GetParentFrame()), "Index of char is  65 (x41)");
  EXPECT_EQ(e->m_pCharCell, view->Cell(IndexOf(65)));
  EXPECT_EQ(e->m_bModified, 0);
  EXPECT_EQ(Read(doc->m_file, 'B'), storedB) << "the old number keeps its last saved state";
  EXPECT_EQ(Read(doc->m_file, 65).x, Xs(e->m_CharData));
  // An existing number: the question, then the overwrite; the editor stays where it is.
  Change(e, 10);
  ui.answers.push_back(IDYES);
  dialogs.answers.push_back([](CDialog& d) {
    d.SetDlgItemText(IDC_CHAR_NUMBER, "67");
    d.OnOK();
  });
  const int at = e->m_nCharIndex;
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVECHARAS));
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(view->CellCount(), cells + 1);
  EXPECT_EQ(e->m_nCharIndex, at);
  EXPECT_EQ(e->m_CharData.m_header[3], 67);
  EXPECT_EQ(Read(doc->m_file, 67).x, Xs(e->m_CharData));
}

// ------------------------------------------------------------------ backgrounds

TEST_F(SaveStepTest, BackgroundsFollowTheStepFromTheirOwnFonts) {
  OpenFont();
  ScriptedDialogs dialogs;
  // A QK font of another body size, a BE font and an SC font of A, B and C.
  const std::string qk = dir / "background.qk", be = dir / "background.be", sc = dir / "background.sc";
  {
    CZVXFormatConverter converter;
    ASSERT_EQ(converter.ConvertQKtoQK(font.c_str(), 4096, qk.c_str()), 0);
    ASSERT_EQ(converter.ConvertQKtoBE(font.c_str(), 1000, be.c_str()), 0);
  }
  ASSERT_TRUE(MakeScanFont(sc, "ABC"));
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  // The records as the Background dialog leaves them: character A of each font shown.
  for (OutlineBackgroundRecord* r : {&e->m_bgQK, &e->m_bgBE}) {
    r->m_bShown = 1;
    r->m_nMode = 12;
    r->m_glyph.m_header[3] = 'A';
  }
  e->m_bgQK.m_strFontPath = qk;
  e->m_bgBE.m_strFontPath = be;
  e->m_bgSC.m_bShown = 1;
  e->m_bgSC.m_nMode = 11;
  e->m_bgSC.m_strFontPath = sc;
  e->m_bgSC.m_glyph.m_header[3] = 'A';
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_NEXTCHAR));
  ASSERT_EQ(e->m_CharData.m_header[3], 'C');
  EXPECT_EQ(e->m_bgQK.m_glyph.m_header[3], 'C');
  EXPECT_EQ(e->m_bgBE.m_glyph.m_header[3], 'C');
  EXPECT_EQ(e->m_bgSC.m_glyph.m_header[3], 'C');
  EXPECT_TRUE(e->m_bgSC.m_glyph.HoldsCharacter());
  EXPECT_FLOAT_EQ(e->m_bgQK.m_fXScale, 2048.0f / 4096.0f);
  EXPECT_FLOAT_EQ(e->m_bgQK.m_fYScale, 2048.0f / 4096.0f);
  EXPECT_FLOAT_EQ(e->m_bgBE.m_fXScale, 2048.0f / 1000.0f);
  for (QKCharData* g : {&e->m_bgQK.m_glyph, &e->m_bgBE.m_glyph}) {
    ASSERT_GT(g->PointCount(), 0);
    EXPECT_EQ(Corvex_IsContourSelected(g, 0), 1) << "every point selected";
  }
  EXPECT_EQ(e->m_bgQK.m_nMode, 2);
  EXPECT_EQ(e->m_bgBE.m_nMode, 2);
  EXPECT_EQ(e->m_bgSC.m_nMode, 11) << "the SC mode is left alone";
  // D is in the QK and BE fonts but not in the SC font: that one keeps C.
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_NEXTCHAR));
  EXPECT_EQ(e->m_bgQK.m_glyph.m_header[3], 'D');
  EXPECT_EQ(e->m_bgBE.m_glyph.m_header[3], 'D');
  EXPECT_EQ(e->m_bgSC.m_glyph.m_header[3], 'C');
  EXPECT_TRUE(dialogs.shown.empty());
}

// ------------------------------------------------------------------ the font window

TEST_F(SaveStepTest, DeleteAndBackspaceDeleteTheSelectedCharacterAfterYes) {
  OpenFont();
  ScriptedUi ui;
  view->SetFocus();
  const int cells = view->CellCount();
  // Without a selection: the message, nothing else.
  ASSERT_EQ(view->m_pSelectedCell, nullptr);
  view->OnKeyDown(VK_DELETE, 1, 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Please select a character first !");
  // No leaves font and grid.
  view->OnLButtonDown(0, view->CellClientRect(IndexOf('C')).CenterPoint());
  ui.answers.push_back(IDNO);
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_DELETECHAR));
  EXPECT_EQ(ui.shown.back().text, "Do you really want to delete ?");
  EXPECT_EQ(view->CellCount(), cells);
  EXPECT_TRUE(doc->HasCharacter('C'));
  // Yes deletes: the grid and the count follow the font.
  ui.answers.push_back(IDYES);
  view->OnKeyDown(VK_DELETE, 1, 0);
  EXPECT_EQ(view->CellCount(), cells - 1);
  EXPECT_EQ(doc->m_nChars, cells - 1);
  EXPECT_FALSE(doc->HasCharacter('C'));
  // Backspace as well.
  view->OnLButtonDown(0, view->CellClientRect(IndexOf('D')).CenterPoint());
  ui.answers.push_back(IDYES);
  view->OnKeyDown(VK_BACK, 1, 0);
  EXPECT_EQ(view->CellCount(), cells - 2);
  EXPECT_FALSE(doc->HasCharacter('D'));
  platform::CloseAllDocuments(FALSE);
  const auto stored = ReadFont(font, 0);
  EXPECT_EQ(stored.size(), static_cast<size_t>(cells - 2));
  EXPECT_FALSE(stored.count('C'));
  EXPECT_FALSE(stored.count('D'));
}

TEST_F(SaveStepTest, ADeletionTheFileRefusesIsReportedAndTheGridShowsWhatTheFontHolds) {
  OpenFont();
  ScriptedUi ui;
  view->SetFocus();
  view->OnLButtonDown(0, view->CellClientRect(IndexOf('E')).CenterPoint());
  ui.answers.push_back(IDYES);
  {
    FailingWrites failing(doc, font);
    view->OnKeyDown(VK_DELETE, 1, 0);
  }
  EXPECT_NE(ui.shown.back().text.find("could not be deleted"), std::string::npos) << ui.shown.back().text;
  EXPECT_EQ(view->CellCount(), doc->m_nChars);
  const int shown = view->CellCount();
  const bool hasE = doc->HasCharacter('E');
  platform::CloseAllDocuments(FALSE);
  const auto stored = ReadFont(font, 0);
  EXPECT_EQ(stored.size(), static_cast<size_t>(shown));
  EXPECT_EQ(stored.count('E') != 0, hasE);
}

TEST_F(SaveStepTest, CloseAllWindowsAsksForEachChangedEditorAndCancelKeepsThemAll) {
  OpenFont();
  ScriptedUi ui;
  ViewCharEditor* a = Edit('A');
  ViewCharEditor* b = Edit('B');
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Change(a);
  Change(b);
  view->SetFocus();
  ui.answers.push_back(IDCANCEL);
  ASSERT_TRUE(main->ExecuteCommand(ID_WINDOW_CLOSEALL));
  EXPECT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(app->m_charEditorList.size(), 2u);
  const auto storedA = Read(doc->m_file, 'A'), storedB = Read(doc->m_file, 'B');
  ui.answers.push_back(IDYES);
  ui.answers.push_back(IDNO);
  ASSERT_TRUE(main->ExecuteCommand(ID_WINDOW_CLOSEALL));
  platform::PumpFor(5);
  EXPECT_EQ(ui.shown.size(), 3u) << "asked for each changed editor";
  EXPECT_TRUE(app->m_charEditorList.empty());
  EXPECT_EQ(app->m_pActiveCharEditor, nullptr);
  EXPECT_EQ(Read(doc->m_file, 'B'), storedB) << "No left B as it was";
  EXPECT_NE(Read(doc->m_file, 'A').x, storedA.x) << "Yes saved A";
}

TEST_F(SaveStepTest, FontHeaderShowsUnsignedWordsDropsHighBitsAndKeepsFortyCharactersInTheFile) {
  OpenFont();
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  view->SetFocus();
  doc->m_header.Word(QKFontHeader::kCapHeight) = static_cast<std::int16_t>(40000);
  const std::string name(100, 'n');
  std::string shownCap;
  dialogs.answers.push_back([&](CDialog& d) {
    CString t;
    d.GetDlgItemText(1016, t);
    shownCap = t.str();
    d.SetDlgItemText(1017, "70000");
    d.SetDlgItemText(1218, name.c_str());
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_FONTHEADER));
  EXPECT_EQ(shownCap, "40000");
  EXPECT_EQ(static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kXHeight)), 4464);
  EXPECT_EQ(std::strlen(doc->m_header.m_szFontName), 79u);
  EXPECT_TRUE(doc->IsModified());
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE));
  EXPECT_TRUE(ui.shown.empty());
  platform::CloseAllDocuments(FALSE);
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", font.c_str());
  p.m_nCommandCode = 4;
  p.m_nUnit = 24;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  ASSERT_EQ(p.m_nStatus, 0);
  EXPECT_EQ(std::string(h.m_szFontName), std::string(40, 'n'));
  EXPECT_EQ(static_cast<std::uint16_t>(h.Word(QKFontHeader::kXHeight)), 4464);
  EXPECT_EQ(static_cast<std::uint16_t>(h.Word(QKFontHeader::kCapHeight)), 40000);
  Lodrix_CloseFont(&p);
}

TEST_F(SaveStepTest, TheFontWindowsCommandsAreEnabled) {
  OpenFont();
  view->SetFocus();
  for (UINT id : {UINT{ID_FILE_SAVE}, ID_FILE_DELETECHAR, UINT{ID_EDIT_FONTHEADER}, UINT{ID_WINDOW_CLOSEALL},
                  ID_EDIT_METRICSTABLE, ID_FONT_METRICS, ID_FILE_EXPORTFONT})
    EXPECT_TRUE(main->QueryCommand(id).m_bEnabled) << id;
  // Without engines in the engine table there is nothing to export with.
  const EngineEntries installed = install_engine_entries(EngineEntries());
  EXPECT_FALSE(main->QueryCommand(ID_FILE_EXPORTFONT).m_bEnabled);
  install_engine_entries(installed);
}

// Unsaved changes: the export asks first; Cancel exports nothing, No exports the file as
// it is without saving.
TEST_F(SaveStepTest, FileExportFontAsksAboutUnsavedChanges) {
  OpenFont();
  view->SetFocus();
  doc->SetModifiedFlag(TRUE);
  int dialogs = 0;
  const auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    if (dynamic_cast<ZVXExport*>(&d)) ++dialogs;
    d.EndDialog(IDCANCEL);
  });
  ScriptedUi ui;
  ui.answers = {IDCANCEL, IDNO};
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_EXPORTFONT));
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("not saved"), std::string::npos) << ui.shown[0].text;
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_EXPORTFONT));
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(doc->IsModified());
  platform::SetModalDialogHook(previous);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The layout tables of the program folder while the scope lives.
struct ProgramDataFolder {
  ProgramDataFolder() { platform::SetDataFolder(std::string(KORRIN_SOURCE_DIR) + "/conversion/data/"); }
  ~ProgramDataFolder() { platform::SetDataFolder(""); }
};

// The lines of a listing between a step's start and its end (both must be there, in order).
bool StepLogged(const std::string& text, const std::string& started, const std::string& finished) {
  const size_t a = text.find(started);
  return a != std::string::npos && text.find(finished, a) != std::string::npos;
}

// Files the engines leave when a run has something to report.
std::vector<std::string> ProtocolFiles(const std::vector<std::string>& dirs) {
  std::vector<std::string> out;
  for (const std::string& d : dirs)
    for (const char* name : {"QI Processing", "QB Processing", "TT Processing", "T1 Processing"})
      if (std::filesystem::exists(d + "/" + name)) out.push_back(d + "/" + name);
  return out;
}

// File>Export Font on the open font: the Export Fonts dialog (answered, hinting On), the
// listing window with every step started and finished (a screenshot in the build tree),
// no protocol file, the KFM and PAR files beside the font and a hinted TrueType font that
// ots-sanitize, fontTools and FreeType (every glyph hinted at 8 to 72 ppem) accept, made
// by the installed QI engine and TrueType run.
TEST_F(SaveStepTest, FileExportFontMakesATrueTypeFontOfTheOpenFont) {
  ASSERT_NO_FATAL_FAILURE(OpenLetterFontForExport("Letters"));
  const ProgramDataFolder data;
  // The parameters beside the font say hinting Off; the dialog's font information turns
  // it On.
  {
    KFMMFCInfo off(15000);
    off.ConvParams.HintingMode = 1;
    ASSERT_EQ(off.WritePARFile((dir / "Letters.par").c_str()), 0);
  }
  const std::string before = std::filesystem::current_path().string();
  const ExportRun run = ExportThroughTheMenu(main, app.get(), dir.path, "Letters");
  const std::string& text = run.text;
  EXPECT_EQ(std::filesystem::current_path().string(), before);
  EXPECT_EQ(text.find("format conversion failed"), std::string::npos) << text;
  EXPECT_NE(text.find("HVX Velmora 2.7.0 : "), std::string::npos) << text;
  const struct {
    const char* started;
    const char* finished;
  } steps[] = {
      {"+ export of font file", "- export of font file"},
      {"+ autohinting process is being started", "- autohinting process has been finished"},
      {"+ TrueType conversion is being started", "- TrueType conversion has been finished"},
  };
  for (const auto& st : steps) EXPECT_TRUE(StepLogged(text, st.started, st.finished)) << st.started << "\n" << text;
  EXPECT_EQ(text.find("*** error"), std::string::npos) << text;
  // No protocol was copied into the listing, none is left anywhere the export went.
  EXPECT_EQ(text.find(AfxLoadString(13029)), std::string::npos) << text;
  EXPECT_EQ(ProtocolFiles({dir.path, run.out, before}), std::vector<std::string>());
  if (run.window) {
    platform::PumpFor(10);
    const QImage shot = reinterpret_cast<QWidget*>(run.window->m_hWnd)->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/velmora_export_font_log.png")));
    run.window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "Letters.kfm"));
  {
    KFMMFCInfo written(15000);
    written.ConvParams.HintingMode = 5;
    written.ReadPARFile((dir / "Letters.par").c_str());
    EXPECT_EQ(written.ConvParams.HintingMode, 0);
  }
  const std::string ttf = run.out + "/Letters.ttf";
  ASSERT_TRUE(std::filesystem::exists(ttf)) << text;
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, ttf.c_str(), 0, &face), 0);
  EXPECT_GE(face->num_glyphs, 52);
  EXPECT_NE(FT_Get_Char_Index(face, 'A'), 0u);
  EXPECT_NE(FT_Get_Char_Index(face, 'z'), 0u);
  EXPECT_EQ(FT_Load_Char(face, 'A', FT_LOAD_NO_SCALE), 0);
  EXPECT_GT(face->glyph->outline.n_points, 0);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  // Hinted: the font programs and the glyph programs are there and run.
  const std::string log = dir / "accept.log";
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_tt_hinted.py accept " + ttf + " > " + log + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(log);
  const std::string accepted = ReadFile(log);
  EXPECT_EQ(accepted.find("glyph programs 0\n"), std::string::npos) << accepted;
}

// File>Export Font as a new user meets it, typing and clicking in the real dialog: the
// Target Directory field starts at the font's own folder; a folder typed into it and
// taken with Return lists its files and does not start the export; Start exports into
// the folder the field shows, nothing goes into the program's data folder, and the next
// export starts at that folder again.
TEST_F(SaveStepTest, FileExportFontWritesIntoTheFolderTypedIntoTheTargetField) {
  ASSERT_NO_FATAL_FAILURE(OpenLetterFontForExport("Letters"));
  const ProgramDataFolder data;
  const std::string dataFolder = std::string(KORRIN_SOURCE_DIR) + "/conversion/data";
  const std::string typed = dir / "typed out";
  std::filesystem::create_directories(typed);
  std::ofstream(typed + "/earlier.ttf") << "an earlier export";
  std::string startedAt, afterReturn, again;
  bool openAfterReturn = false;
  std::vector<std::string> listed;
  int shown = 0;
  const auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    auto* e = dynamic_cast<ZVXExport*>(&d);
    if (!e) return;
    if (++shown == 2) {  // the next export: where the last one went
      again = DlgUtil::GetComboText(e->m_DirCombo).str();
      e->OnCancel();
      return;
    }
    if (e->m_pFontInfo) e->m_pFontInfo->ConvParams.HintingMode = 1;  // Off: a quick run
    ShowActive(*e);
    startedAt = DlgUtil::GetComboText(e->m_DirCombo).str();
    Retype(*e, IDC_EXP_DIRCOMBO, typed);
    Key(*e, Qt::Key_Return);
    openAfterReturn = e->m_hWnd != nullptr && e->GetResult() == 0;
    afterReturn = DlgUtil::GetComboText(e->m_DirCombo).str();
    for (int i = 0; i < e->m_FileList.GetItemCount(); ++i) listed.push_back(e->m_FileList.GetItemText(i, 0).str());
    Shot(*e, "velmora_export_typed_folder.png");
    QTest::mouseClick(Widget(e->GetDlgItem(IDOK)), Qt::LeftButton);
    platform::PumpFor(2);
  });
  EXPECT_TRUE(main->ExecuteCommand(ID_FILE_EXPORTFONT));
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(startedAt, dir.path) << "a first export starts beside the font";
  EXPECT_TRUE(openAfterReturn) << "Return in the field does not start the export";
  EXPECT_EQ(afterReturn, typed);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "earlier.ttf"), listed.end()) << "the typed folder is listed";
  std::string text;
  if (CLogList* listing = CLogList::m_this) {
    std::ifstream in(listing->LogFile().str());
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (auto* window = dynamic_cast<CDialog*>(listing->GetParentWnd())) window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
  }
  EXPECT_NE(text.find("* output directory is \"" + typed + "\""), std::string::npos) << text;
  EXPECT_EQ(text.find("*** error"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(typed + "/Letters.ttf")) << text;
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "/Letters.ttf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Letters.ttf"));
  EXPECT_EQ(app->GetProfileString("FontExportParameters", "ExportDirectory", ""), typed.c_str());
  EXPECT_TRUE(main->ExecuteCommand(ID_FILE_EXPORTFONT));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(again, typed);
  platform::SetModalDialogHook(previous);
}

// A folder typed into the field that does not exist is named in a message when it is
// taken (Return, or Start while the field has the focus); the field goes back to the folder before it and nothing is exported. A profile
// of an earlier run that points into the program's data folder starts at the font's folder.
TEST_F(SaveStepTest, FileExportFontRefusesATypedFolderThatIsNotThereAndNeverStartsInTheDataFolder) {
  ASSERT_NO_FATAL_FAILURE(OpenLetterFontForExport("Letters"));
  const ProgramDataFolder data;
  app->WriteProfileString("FontExportParameters", "ExportDirectory", DlgUtil::GetExePath("").str().c_str());
  app->WriteProfileInt("FontExportParameters", "FltPathsCount", 1);
  app->WriteProfileString("FontExportParameters", "ExportPath_1", DlgUtil::GetExePath("").str().c_str());
  ScriptedUi ui;
  std::string startedAt, afterStart;
  bool open = false;
  const auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    auto* e = dynamic_cast<ZVXExport*>(&d);
    if (!e) return;
    ShowActive(*e);
    startedAt = DlgUtil::GetComboText(e->m_DirCombo).str();
    Retype(*e, IDC_EXP_DIRCOMBO, dir / "no such folder");
    e->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
    open = e->m_hWnd != nullptr && e->GetResult() == 0;
    afterStart = DlgUtil::GetComboText(e->m_DirCombo).str();
    e->OnCancel();
  });
  EXPECT_TRUE(main->ExecuteCommand(ID_FILE_EXPORTFONT));
  platform::SetModalDialogHook(previous);
  EXPECT_EQ(startedAt, dir.path);
  EXPECT_TRUE(open);
  EXPECT_EQ(afterStart, dir.path);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find(dir / "no such folder"), std::string::npos) << ui.shown[0].text;
  EXPECT_FALSE(std::filesystem::exists(dir / "Letters.ttf"));
}

// A font whose engine run fails: the engine's protocol is shown in the listing, the step
// is reported failed, the export ends with its error code and writes no font.
TEST_F(SaveStepTest, FileExportFontShowsTheProtocolOfAFailedEngineRun) {
  ASSERT_NO_FATAL_FAILURE(OpenLetterFontForExport("Broken"));
  const ProgramDataFolder data;
  // The file loses its later character records after the window read the font.
  std::filesystem::resize_file(font, std::filesystem::file_size(font) * 6 / 10);
  const ExportRun run = ExportThroughTheMenu(main, app.get(), dir.path, "Broken");
  const std::string& text = run.text;
  std::printf("%s", text.c_str());
  EXPECT_NE(text.find(AfxLoadString(13029)), std::string::npos) << text;
  EXPECT_NE(text.find(AfxLoadString(13030)), std::string::npos) << text;
  EXPECT_NE(text.find("error during read"), std::string::npos) << text;
  EXPECT_NE(text.find("*** error: autohinting process failed ***"), std::string::npos) << text;
  EXPECT_EQ(text.find("- autohinting process has been finished"), std::string::npos) << text;
  EXPECT_EQ(text.find("+ TrueType conversion is being started"), std::string::npos) << text;
  EXPECT_NE(text.find("*** error: format conversion failed with error code"), std::string::npos) << text;
  EXPECT_NE(text.find("- export of font file"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(run.out + "/Broken.ttf"));
  EXPECT_EQ(ProtocolFiles({dir.path, run.out}), std::vector<std::string>());
  if (run.window) run.window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
}

// File>Export Font as Type 1: the installed QI engine and Type 1 run make the PFB with its
// AFM and PFM files; FreeType reads the PFB with the AFM's widths.
TEST_F(SaveStepTest, FileExportFontMakesAType1FontOfTheOpenFont) {
  ASSERT_NO_FATAL_FAILURE(OpenLetterFontForExport("Letters"));
  const ProgramDataFolder data;
  const ExportRun run = ExportThroughTheMenu(main, app.get(), dir.path, "Letters", 1);
  if (run.window) run.window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
  const std::string& text = run.text;
  const std::string& out = run.out;
  EXPECT_EQ(text.find("format conversion failed"), std::string::npos) << text;
  EXPECT_NE(text.find("- T1 conversion has been finished"), std::string::npos) << text;
  const std::string pfb = out + "/Letters.pfb", afm = out + "/Letters.afm";
  ASSERT_TRUE(std::filesystem::exists(pfb)) << text;
  ASSERT_TRUE(std::filesystem::exists(afm)) << text;
  EXPECT_TRUE(std::filesystem::exists(out + "/Letters.pfm"));
  // The AFM's widths by name.
  std::ifstream afm_in(afm);
  std::string line;
  int checked = 0;
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, pfb.c_str(), 0, &face), 0);
  EXPECT_GE(face->num_glyphs, 52);
  while (std::getline(afm_in, line)) {
    int code = 0, wx = 0;
    char name[64] = {};
    if (std::sscanf(line.c_str(), "C %d ; WX %d ; N %63s", &code, &wx, name) != 3) continue;
    const FT_UInt g = FT_Get_Name_Index(face, name);
    ASSERT_NE(g, 0u) << name;
    ASSERT_EQ(FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE), 0) << name;
    EXPECT_EQ(face->glyph->advance.x, wx) << name;
    ++checked;
  }
  EXPECT_GE(checked, 52);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// File>Export Font as OpenType (CFF): the Type 1 run's PFB through afdko's makeotfexe.
TEST_F(SaveStepTest, FileExportFontMakesAnOpenTypeCffFontOfTheOpenFont) {
  ASSERT_NO_FATAL_FAILURE(OpenLetterFontForExport("Letters"));
  const ProgramDataFolder data;
  const ExportRun run = ExportThroughTheMenu(main, app.get(), dir.path, "Letters", 2);
  if (run.window) run.window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);
  const std::string& text = run.text;
  const std::string& out = run.out;
  EXPECT_EQ(text.find("format conversion failed"), std::string::npos) << text;
  EXPECT_NE(text.find("- T1 conversion has been finished"), std::string::npos) << text;
  const std::string otf = out + "/Letters.otf";
  ASSERT_TRUE(std::filesystem::exists(otf)) << text;
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(library, otf.c_str(), 0, &face), 0);
  EXPECT_STREQ(FT_Get_Font_Format(face), "CFF");
  EXPECT_GE(face->num_glyphs, 52);
  EXPECT_EQ(FT_Load_Char(face, 'A', FT_LOAD_NO_SCALE), 0);
  EXPECT_GT(face->glyph->outline.n_points, 0);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// ------------------------------------------------------------------ information bar and views

TEST_F(SaveStepTest, TheInformationBarIsEmptyWithoutAnEditorAndShowsTheActiveCharacter) {
  OpenFont();
  CCharInfoBar& bar = main->m_wndCharInfoBar;
  bar.UpdateInfo();
  for (int id : {1006, 1015, 1035, 1017, 1002, 1037, 1019, 1021, 1023, 1025}) EXPECT_EQ(bar.FieldText(id).str(), "") << id;
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  ASSERT_FALSE(bar.IsWindowVisible());
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_CHARINFO));
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(main->QueryCommand(ID_VIEW_CHARINFO).m_nCheck, 1);
  const QKCharData& g = e->m_CharData;
  EXPECT_EQ(bar.FieldText(1002).str(), std::to_string(g.m_nContours));
  EXPECT_EQ(bar.FieldText(1037).str(), std::to_string(g.PointCount()));
  EXPECT_EQ(bar.FieldText(1019).str(), std::to_string(g.m_header[12]));
  EXPECT_EQ(bar.FieldText(1017).str(), std::to_string(g.m_header[8]));
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_CHARINFO));
  EXPECT_FALSE(bar.IsWindowVisible());
  // A 14-word contour area holds two contour headers.
  QKCharData two;
  two.m_wAreaLenLow = 14;
  two.m_header[7] = static_cast<std::int16_t>(40000);
  two.m_header[12] = 30, two.m_header[13] = 530, two.m_header[10] = 500, two.m_lLeftEdge = -10, two.m_lRightEdge = 600;
  const std::array<int, 10> v = velmora::CharInfoValues(two);
  EXPECT_EQ(v[4], 2);
  EXPECT_EQ(v[5], 40000) << "P shows the header's number unchanged";
  EXPECT_EQ(v[0], 40);
  EXPECT_EQ(v[2], 70);
  // The last editor closed: empty again.
  e->GetParentFrame()->OnClose();
  platform::PumpFor(5);
  EXPECT_EQ(bar.FieldText(1002).str(), "");
}

TEST_F(SaveStepTest, GuideLinesCommandAddsTheFontsLinesOnce) {
  OpenFont();
  ScriptedDialogs dialogs;
  ViewCharEditor* e = Edit('A');
  ASSERT_NE(e, nullptr);
  auto lines = [&] {
    std::vector<int> out;
    for (int i = 0; i < app->m_horzGuideLines.m_nCount; ++i) out.push_back(e->GetHorzGuideLine(i));
    std::sort(out.begin(), out.end());
    return out;
  };
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_VHGUIDELINES));
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_VHGUIDELINES));
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_GUIDE_LINES, IDD_GUIDE_LINES}));
  EXPECT_EQ(lines(), (std::vector<int>{-483, 1120, 1493}));
  // An X-Height of 0 gives no line.
  doc->m_header.Word(QKFontHeader::kXHeight) = 0;
  doc->m_header.Word(QKFontHeader::kCapHeight) = 1400;
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_VHGUIDELINES));
  EXPECT_EQ(lines(), (std::vector<int>{-483, 1120, 1400, 1493}));
}

TEST_F(SaveStepTest, DoubleClickSelectsAPartlySelectedContourWholeAndDeselectsAWholeOne) {
  OpenFont();
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  QKCharData& g = e->m_CharData;
  // Two points of the first contour selected.
  Corvex_DeSelectAllPoints(&g);
  {
    HandleClass s(g.m_hSelect, 1);
    static_cast<int*>(s.Lock())[1] = 1;
    static_cast<int*>(s.Lock())[2] = 1;
  }
  float x0 = 0, y0 = 0;
  {
    HandleClass x(g.m_hX, 1), y(g.m_hY, 1);
    x0 = static_cast<float*>(x.Lock())[1];
    y0 = static_cast<float*>(y.Lock())[1];
  }
  const CPoint at = e->CharToClient(x0, y0);
  // Another tool: nothing changes.
  e->SetCurrentTool(ID_TOOLS_ZOOM);
  e->OnLButtonDblClk(0, at);
  EXPECT_EQ(Corvex_IsContourSelected(&g, 0), 0);
  EXPECT_EQ(Corvex_HasSelectedPointInContour(&g, 0), 1);
  e->SetCurrentTool(ID_TOOLS_ARROW);
  e->OnLButtonDblClk(0, at);
  EXPECT_EQ(Corvex_IsContourSelected(&g, 0), 1);
  EXPECT_EQ(e->m_bAfterDoubleClick, 1);
  e->OnLButtonDblClk(0, at);
  EXPECT_EQ(Corvex_HasSelectedPointInContour(&g, 0), 0);
}

TEST_F(SaveStepTest, PointListIsAViewMenuItemThatTogglesTheTable) {
  OpenFont();
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(main->QueryCommand(ID_VIEW_POINTLIST).m_bEnabled);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_POINTLIST));
  EXPECT_TRUE(main->m_dlgXYK.IsWindowVisible());
  EXPECT_EQ(main->m_dlgXYK.m_PointTable.GetItemCount(), e->m_CharData.PointCount());
  EXPECT_EQ(main->QueryCommand(ID_VIEW_POINTLIST).m_nCheck, 1);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_POINTLIST));
  EXPECT_FALSE(main->m_dlgXYK.IsWindowVisible());
}

TEST_F(SaveStepTest, PointTableCellsEditInPlaceOnlyInTheFocusedRowAndNeverInTheFirstColumn) {
  OpenFont();
  ViewCharEditor* e = Edit('B');
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_POINTLIST));
  CXYKDlg& dlg = main->m_dlgXYK;
  ShowActive(dlg);
  CPointTableCtrl& table = dlg.m_PointTable;
  ASSERT_GT(table.GetItemCount(), 6);
  CRect row3;
  ASSERT_TRUE(table.GetItemRect(3, &row3));
  auto at = [&](int column) { return CPoint(table.ColumnLeft(3, column) + 6, row3.CenterPoint().y); };
  int column = -1;
  EXPECT_EQ(table.HitTestEx(at(1), &column), 3);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(table.HitTestEx(at(0), &column), 3);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(table.HitTestEx(CPoint(row3.left + 3, -50), &column), -1);
  auto editor = [&] { return dynamic_cast<CPointLabelEdit*>(table.GetDlgItem(IDC_POINT_LABEL_EDIT)); };
  // A row that is not focused only gets selected and focused.
  table.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  table.OnLButtonDown(0, at(1));
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(table.GetNextItem(-1, LVNI_FOCUSED), 3);
  EXPECT_NE(table.GetItemState(3, LVIS_SELECTED), 0u);
  // The first column of the focused row: never edited.
  table.OnLButtonDown(0, at(0));
  EXPECT_EQ(editor(), nullptr);
  // Its other cells: edited; Escape keeps the text.
  const std::string x = table.GetItemText(3, 1).str();
  table.OnLButtonDown(0, at(1));
  CPointLabelEdit* edit = editor();
  ASSERT_NE(edit, nullptr);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text.str(), x);
  EXPECT_EQ(edit->m_nItem, 3);
  EXPECT_EQ(edit->m_nSubItem, 1);
  edit->SetWindowText("999");
  edit->OnChar(0x1B, 1, 0);
  platform::PumpFor(5);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(table.GetItemText(3, 1).str(), x);
  // Return stores the typed text; the press comes through the list's own window.
  QTreeWidget* tree = qobject_cast<QTreeWidget*>(Widget(&table));
  ASSERT_NE(tree, nullptr);
  const QPoint press = tree->viewport()->mapFrom(tree, QPoint(at(2).x, at(2).y));
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), QPointF(tree->viewport()->mapToGlobal(press)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  ASSERT_EQ(table.GetNextItem(-1, LVNI_FOCUSED), 3);
  // (the splash window, still up, would take the first press of the program)
  if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
  QApplication::sendEvent(tree->viewport(), &down);
  edit = editor();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->m_nSubItem, 2);
  edit->SetWindowText("1234");
  edit->OnChar('\r', 1, 0);
  platform::PumpFor(5);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(table.GetItemText(3, 2).str(), "1234");
  // The rows are the table's own drawing: a selected row is highlighted across every
  // column, the others are not.
  table.ModifyStyle(0, LVS_SHOWSELALWAYS);
  tree->viewport()->repaint();
  const QImage shot = tree->grab().toImage();
  CRect row5;
  ASSERT_TRUE(table.GetItemRect(5, &row5));
  const int lastColumn = table.ColumnLeft(3, 2) + table.GetColumnWidth(2) - 4;  // past the text
  const double k = shot.width() / static_cast<double>(tree->width());
  auto pixel = [&](int px, int py) { return shot.pixelColor(static_cast<int>(px * k), static_cast<int>(py * k)); };
  EXPECT_EQ(pixel(lastColumn, row3.top + 1), QColor(0, 120, 215));
  EXPECT_EQ(pixel(lastColumn, row5.top + 1), QColor(255, 255, 255));
}

}  // namespace
