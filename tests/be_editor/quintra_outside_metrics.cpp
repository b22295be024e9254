// Quintra's metrics editor and Metrics Table through the shipped start-up (the Qt UI
// services, offscreen), reached from the font window's Edit menu: Latin Modern's lmr10
// imported from its Type 1 font with its own AFM kerning, the grey line at 128 and 256
// points, the kerning file saved back byte for byte; side bearings dragged on TeX Gyre
// Heros glyphs and read back through Kerbol, Edit>Undo and Redo from the window's menu;
// the table's relative change of two rows; DejaVu Sans with a feature file of glyph
// classes written by the test (fontTools' feaLib compiles the saved file), the new AFM
// file (afmLib); screenshots in the build tree.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "cell_edits.h"
#include "command_output.h"
#include "metrics_list_edit.h"
#include "metrics_table_dlg.h"
#include "metrics_window.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "raster_dc.h"
#include "real_ui_driver.h"
#include "scoped_temp_dir.h"

namespace {
using namespace real_ui;
using namespace quintra_test;

constexpr const char* kLmPfb = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
constexpr const char* kLmAfm = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What the system's Python (with fontTools) prints for a script written into the folder.
std::string Python(const std::string& script, const std::string& dir) {
  std::ofstream(dir + "/check.py") << script;
  return CommandOutput("/usr/bin/python3 " + dir + "/check.py");
}
CQuintraView* FontView() {
  return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
}
// Whether the menu bar's item is there and enabled, as the user sees it.
bool Enabled(const std::vector<std::string>& path) {
  QAction* a = Entry(path);
  return a && a->isEnabled();
}
// The dark pixels of a rectangle of a device.
int DarkPixels(CRasterDC& dc, const CRect& r) {
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) dark += GetRValue(dc.GetPixel(x, y)) < 100 ? 1 : 0;
  return dark;
}
// The header words of a character as Kerbol reads it back: total width, LSB, RSB, width.
struct Metrics {
  int tw, lsb, rsb, width;
  bool operator==(const Metrics&) const = default;
};
Metrics Stored(const std::string& font, int number) {
  const be_fonts::Font f = be_fonts::Read(font);
  auto it = f.chars.find(number);
  if (it == f.chars.end() || it->second.header.size() < 12) return {-1, -1, -1, -1};
  const auto& h = it->second.header;
  return {static_cast<std::uint16_t>(h[8]), h[9], h[11], h[10]};
}

struct QuintraMetrics : QuintraStart {
  // File>Import Font of a font into a BE font (the two file dialogs answered), then the
  // metrics window opened from the new font's Edit menu.
  void ImportAndOpen(Driver& d, const char* source, const std::string& be) {
    d.Then([&d, source, be] {
      d.Answer_(ChooseFile(source));
      d.Answer_(ChooseFile(be));
      Main()->ExecuteCommand(quintra::ID_FILE_IMPORT_FONT);
    });
    d.Then([this] { OpenFromMenu(); });
  }
  MetricsFrmWnd* frame = nullptr;
  MetricsInputWnd* form = nullptr;
  MetricsMain* display = nullptr;
  // Edit>Metrics Editor of the font window: the window it opens.
  void OpenFromMenu() {
    CQuintraView* view = FontView();
    ASSERT_NE(view, nullptr);
    view->GetParentFrame()->ActivateFrame();
    view->SetFocus();
    platform::PumpFor(20);
    ASSERT_TRUE(Choose({"Edit", "Metrics Editor"}));
    platform::PumpFor(30);
    frame = dynamic_cast<MetricsFrmWnd*>(view->m_pMetricsFrame);
    ASSERT_TRUE(frame && frame->m_pInputView && frame->m_pMetricsView);
    form = frame->m_pInputView, display = frame->m_pMetricsView;
    EXPECT_EQ(frame->m_pDocument, view->GetDocument());
  }
  void SetText(const std::string& text) {
    form->SetDlgItemText(IDC_METRICS_TEXT, text.c_str());
    form->OnChangeEdit1075();
  }
  // The line in number mode: the characters of the numbers typed into the text field.
  void SetNumbers(const std::string& numbers) {
    form->m_bCharNumberCheck = 1;
    form->UpdateData(FALSE);
    form->OnCharNumber();
    SetText(numbers);
  }
  int P() { return display->GetPixelSize(nullptr); }
};

TEST_F(QuintraMetrics, LatinModernSetWithItsOwnKerningAndTheFileSavedBackAsItWas) {
  ScopedTempDir dir;
  // The kerning file apart from the font (the import writes its own metrics beside it).
  const std::string be = dir / "lmr10.be", afm = dir / "kerning" + "/lmr10.afm";
  std::filesystem::create_directories(dir / "kerning");
  std::filesystem::copy_file(kLmAfm, afm);
  const std::string original = FileBytes(afm);
  Driver d;
  ImportAndOpen(d, kLmPfb, be);
  d.Then([&] {
    // The window's Save without a kerning file says so.
    d.Answer_(Click(QMessageBox::Ok));
    form->OnSave();
  });
  d.Then([&] {
    d.Answer_(ChooseFile(afm));
    form->OnAFM();
  });
  d.Then([&] {
    ASSERT_EQ(form->m_bAFMOpen, 1);
    SetText("AVAT");
    ASSERT_EQ(P(), 170);
    const auto line = display->WalkText(P());
    ASSERT_EQ(line.size(), 4u);
    // lmr10: A V -111.111, V A -111.111, A T -83.333.
    const int kerning[4] = {0, -111, -111, -83};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(line[i].kerning, kerning[i]) << i;
      EXPECT_EQ(line[i].offset, kerning[i] * 170 / 1024) << i;
      EXPECT_EQ(line[i].advance, line[i].tw * 170 / display->BodySize()) << i;
    }
    // Every column has grey ink in the em: the BE outlines are rendered.
    frame->MoveWindow(0, 0, 1000, 600);
    platform::PumpFor(20);
    CRasterDC dc(1000, 500);
    display->PaintNow(&dc);
    for (const auto& c : line) EXPECT_GT(DarkPixels(dc, CRect(c.x + c.offset, 50, c.x + c.offset + c.advance, 220)), 400) << c.name;
    Screenshot("quintra_metrics_128pt.png");
    form->m_cbSize.SelectString(-1, "256");
    EXPECT_EQ(P(), 341);
    Screenshot("quintra_metrics_256pt.png");
    // Save of the untouched pairs: the question answered OK writes the file as it was.
    d.Answer_(Click(QMessageBox::Ok));
    form->OnSave();
  });
  d.Then([&] {
    EXPECT_EQ(FileBytes(afm), original);
    // Edit>Metrics Editor again closes the window.
    ASSERT_TRUE(Choose({"Edit", "Metrics Editor"}));
    platform::PumpFor(20);
    EXPECT_EQ(FontView()->m_pMetricsFrame, nullptr);
    Quit();
  });
  RunShipped({}, d);
  std::vector<std::string> messages;
  for (const Seen& s : d.seen)
    if (s.kind == "message") messages.push_back(s.text);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "No Kerning file open !");
}

// DejaVu Sans imported, a feature file of glyph classes opened with KernClass: the class
// pair kerns the line, a click on the kerning cell of a pair that is not there adds the
// pair of the two classes ("All members"), and the saved file parses with feaLib, keeps
// its later feature and compiles into a copy of DejaVuSans.ttf.
TEST_F(QuintraMetrics, DejaVuWithAFeatureFileOfClassesKernsAddsAClassPairAndSaves) {
  ScopedTempDir dir;
  const std::string be = dir / "dejavu.be", fea = dir / "kerning" + "/kern.fea";
  std::filesystem::create_directories(dir / "kerning");
  std::ofstream(fea) << "languagesystem DFLT dflt;\n"
                        "@UC = [A T V W Y];\n"
                        "@LC = [a e o];\n"
                        "feature kern {\n"
                        "  pos @UC @LC -50;\n"
                        "} kern;\n"
                        "feature liga {\n"
                        "  sub f i by fi;\n"
                        "} liga;\n";
  Driver d;
  std::vector<int> kerns;
  int pairsBefore = -1, pairsAfter = -1;
  CRect textPlace, comboPlace;
  std::string added;
  ImportAndOpen(d, kDejaVu, be);
  d.Then([&] {
    d.Answer_(ChooseFile(fea));
    form->OnKernClass();
  });
  d.Then([&] {
    ASSERT_EQ(form->m_bFeatureOpen, 1);
    // The text shortened to end 10 pixels before the class combo, in its place.
    WINDOWPLACEMENT text{}, combo{};
    ASSERT_TRUE(form->GetDlgItem(IDC_METRICS_TEXT)->GetWindowPlacement(&text));
    ASSERT_TRUE(form->m_cbTextInput.GetWindowPlacement(&combo));
    textPlace = text.rcNormalPosition, comboPlace = combo.rcNormalPosition;
    SetText("ToTV");
    const auto line = display->WalkText(P());
    ASSERT_EQ(line.size(), 4u);
    for (const auto& c : line) kerns.push_back(c.kerning);
    // The kerning cell between T and V (no pair of UC and UC).
    pairsBefore = display->m_kerning.PairCount();
    const auto& prev = line[2];
    const auto& c = line[3];
    const int left = (prev.x + prev.x + prev.offset + prev.advance) / 2, centre = (c.x + c.x + c.offset + c.advance) / 2;
    display->OnLButtonDown(MK_LBUTTON, CPoint((left + centre) / 2, 50 + P() + 150));
    pairsAfter = display->m_kerning.PairCount();
    if (pairsAfter > 0) {
      const KernPair k = display->m_kerning.Pair(pairsAfter - 1);
      added = std::string(k.left) + " " + k.right + " " + std::to_string(k.value);
    }
    Screenshot("quintra_metrics_classes.png");
    d.Answer_(Click(QMessageBox::Ok));
    form->OnSave();
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_EQ(textPlace.right, comboPlace.left - 10);
  EXPECT_GT(textPlace.left, 0);
  EXPECT_LT(textPlace.left, 30);
  EXPECT_GT(textPlace.Width(), 100);
  EXPECT_EQ(kerns, (std::vector<int>{0, -50, 0, 0}));
  EXPECT_EQ(pairsAfter, pairsBefore + 1);
  EXPECT_EQ(added, "@UC @UC 0");
  // feaLib's view of the saved file: each feature with its pair statements, then the
  // features of the copy of DejaVu Sans it was compiled into.
  const std::string out = Python(
      "from fontTools.feaLib import ast, parser, builder\n"
      "from fontTools.ttLib import TTFont\n"
      "tt = TTFont('" + std::string(kDejaVu) + "')\n"
      "blocks = [b for b in parser.Parser('" + fea + "', tt.getReverseGlyphMap()).parse().statements\n"
      "          if isinstance(b, ast.FeatureBlock)]\n"
      "for b in blocks:\n"
      "  pairs = ['%s %s %d' % (p.glyphs1.asFea(), p.glyphs2.asFea(), p.valuerecord1.xAdvance)\n"
      "           for p in b.statements if isinstance(p, ast.PairPosStatement)]\n"
      "  print(b.name, '|', ', '.join(pairs))\n"
      "for tag in [t for t in ['GPOS', 'GSUB'] if t in tt]:\n"
      "  del tt[tag]\n"
      "builder.addOpenTypeFeatures(tt, '" + fea + "')\n"
      "tt.save('" + dir / "copy.ttf" + "')\n"
      "copy = TTFont('" + dir / "copy.ttf" + "')\n"
      "print([r.FeatureTag for r in copy['GPOS'].table.FeatureList.FeatureRecord],\n"
      "      [r.FeatureTag for r in copy['GSUB'].table.FeatureList.FeatureRecord])\n",
      dir.path());
  EXPECT_EQ(out, "kern | @UC @LC -50, @UC @UC 0\nliga | \n['kern'] ['liga']\n");
}

// New writes the AFM file of the whole font and opens it: afmLib reads it, every
// character line is counted, and the widths are the source font's within a unit.
TEST_F(QuintraMetrics, TheNewAfmFileOfLatinModernHasItsWidths) {
  ScopedTempDir dir;
  const std::string be = dir / "lmr10.be", afm = dir / "kerning" + "/new.afm";
  std::filesystem::create_directories(dir / "kerning");
  Driver d;
  ImportAndOpen(d, kLmPfb, be);
  d.Then([&] {
    d.Answer_(ChooseFile(afm));
    form->OnNew();
  });
  d.Then([&] {
    EXPECT_EQ(form->m_bAFMOpen, 1);
    EXPECT_EQ(display->m_kerning.m_nFileKind, 1);
    EXPECT_EQ(display->m_kerning.PairCount(), 0);
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::string out = Python(
      "from fontTools import afmLib\n"
      "a = afmLib.AFM('" + afm + "')\n"
      "import re\n"
      "src = {}\n"
      "for m in re.finditer(r'WX ([-0-9.]+) ; N (\\S+)', open('" + std::string(kLmAfm) + "').read()):\n"
      "  src[m.group(2)] = float(m.group(1))\n"
      "names = a.chars()\n"
      "text = open('" + afm + "').read()\n"
      "count = int(text.split('StartCharMetrics ')[1].split()[0])\n"
      "far = [n for n in names if n in src and abs(a[n][1] - src[n]) > 1]\n"
      "print(len(names) >= 100, count == len(names) == text.count('\\nC '), far, a.Descender < 0)\n",
      dir.path());
  // Names enough; StartCharMetrics counts the C lines and afmLib's characters; no width
  // farther than a unit from the source's; a negative Descender.
  EXPECT_EQ(out, "True True [] True\n");
}

TEST_F(QuintraMetrics, DraggedSideBearingsAreWrittenThroughKerbolAndUndoneFromTheMenu) {
  ScopedTempDir dir;
  const std::string font = dir / "heros.be";
  WriteHerosFont(font, {{"A", 101}, {"B", 102}}, 1000);
  const Metrics first = Stored(font, 101);
  ASSERT_GT(first.width, 0);
  Driver d;
  Metrics dragged{}, undone{}, redone{};
  bool undoOn = false, redoOff = false, movedChanged = false, backAsBefore = false;
  d.Then([&] { OpenFont(font); });
  d.Then([&] {
    OpenFromMenu();
    SetNumbers("101,102,");  // characters 101 and 102
    const int B = display->BodySize();
    ASSERT_EQ(B, 1000);
    const auto line = display->WalkText(P());
    ASSERT_EQ(line.size(), 2u);
    // Select A, paint (the markers are recorded), drag the left line 30 pixels right.
    display->OnLButtonDown(MK_LBUTTON, CPoint(line[0].x + line[0].offset + line[0].advance / 2, 60));
    ASSERT_EQ(display->m_nSelected, 0);
    CRasterDC dc(1000, 500);
    display->PaintNow(&dc);
    const POINT apex = display->m_handles[0][0];
    const CPoint start(apex.x, apex.y + 2);
    display->OnLButtonDown(MK_LBUTTON, start);
    ASSERT_EQ(display->m_bDragging, 1);
    // Each step of the drag is drawn onto the view's picture at once and taken back by
    // the next: out and back again leaves the picture as it was.
    auto picture = [&] {
      QApplication::processEvents();
      return Widget(*display)->grab().toImage();
    };
    const QImage before = picture();
    display->OnMouseMove(MK_LBUTTON, CPoint(start.x + 12, start.y));
    const QImage moved = picture();
    display->OnMouseMove(MK_LBUTTON, CPoint(start.x, start.y));
    movedChanged = moved != before;
    backAsBefore = picture() == before;
    display->OnMouseMove(MK_LBUTTON, CPoint(start.x + 30, start.y));
    display->OnLButtonUp(0, CPoint(start.x + 30, start.y));
    dragged = Stored(font, 101);
    Screenshot("quintra_metrics_drag.png");
    // The window's own menu: Edit>Undo, then Edit>Redo.
    display->SetFocus();
    platform::PumpFor(20);
    undoOn = Enabled({"Edit", "Undo"});
    EXPECT_TRUE(Choose({"Edit", "Undo"}));
    platform::PumpFor(20);
    undone = Stored(font, 101);
    EXPECT_TRUE(Choose({"Edit", "Redo"}));
    platform::PumpFor(20);
    redone = Stored(font, 101);
    redoOff = !Enabled({"Edit", "Redo"});
    Quit();
  });
  RunShipped({}, d);
  const int E = 1000 * 30 / 170;
  EXPECT_EQ(dragged, (Metrics{first.tw - E, first.lsb - E, first.rsb, first.width}));
  EXPECT_EQ(dragged.tw, dragged.lsb + dragged.width + dragged.rsb);
  EXPECT_TRUE(movedChanged);
  EXPECT_TRUE(backAsBefore);
  EXPECT_TRUE(undoOn);
  EXPECT_EQ(undone, first);
  EXPECT_EQ(redone, dragged);
  EXPECT_TRUE(redoOff);
}

TEST_F(QuintraMetrics, AClickOnASideBearingOpensTheBeWidthEditThatWritesThroughKerbol) {
  ScopedTempDir dir;
  const std::string font = dir / "heros.be";
  WriteHerosFont(font, {{"A", 101}, {"B", 102}}, 15000);
  const Metrics first = Stored(font, 101);
  Driver d;
  bool nameEdit = false, gone = false;
  Metrics escaped{}, typed{};
  auto edit = [&]() -> CWnd* {
    for (const editorkit::OpenValueEdit& e : editorkit::OpenValueEdits())
      if (e.owner == display) return e.edit;
    return nullptr;
  };
  d.Then([&] { OpenFont(font); });
  d.Then([&] {
    OpenFromMenu();
    SetNumbers("101,102,");
    const auto line = display->WalkText(P());
    ASSERT_EQ(line.size(), 2u);
    // The table's row of the left side bearing under the first character.
    const CPoint lsb((line[0].x + line[0].x + line[0].offset + line[0].advance) / 2, 50 + P() + 30 + 20 * 3);
    display->OnLButtonDown(MK_LBUTTON, lsb);
    nameEdit = dynamic_cast<editorkit::CCharNameEdit*>(edit()) != nullptr;
    if (!nameEdit) return Quit();
    edit()->OnChar(0x1B, 1, 0);  // Escape: the value stays
    if (CWnd* still = edit()) still->OnKillFocus(display);
    escaped = Stored(font, 101);
    display->OnLButtonDown(MK_LBUTTON, lsb);
    if (CWnd* e = edit()) {
      e->SetWindowText("300");
      if (CWnd* still = edit()) still->OnKillFocus(display);
    }
    gone = edit() == nullptr;
    typed = Stored(font, 101);
    Quit();
  });
  RunShipped({}, d);
  ASSERT_TRUE(nameEdit);
  EXPECT_EQ(escaped, first);
  EXPECT_TRUE(gone);
  // The new LSB is written into the BE font at once; the outline keeps its width.
  EXPECT_EQ(typed, (Metrics{first.tw - first.lsb + 300, 300, first.rsb, first.width}));
}

TEST_F(QuintraMetrics, TheMetricsTableListsTheFontAndChangesTheSelectedRows) {
  ScopedTempDir dir;
  const std::string font = dir / "heros.be";
  WriteHerosFont(font, {{"A", 101}, {"B", 102}, {"C", 103}}, 15000);
  const Metrics a = Stored(font, 101), b = Stored(font, 102), c = Stored(font, 103);
  Driver d;
  std::vector<std::string> rows;
  Metrics absoluteTotal{};
  d.Then([&] { OpenFont(font); });
  d.Answer_([&](QWidget* w) {
    auto* dlg = dynamic_cast<CMetricsTableDlg*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w)));
    ASSERT_NE(dlg, nullptr);
    CListViewEx& list = dlg->m_listMetrics;
    for (int r = 0; r < list.GetItemCount(); ++r)
      rows.push_back(list.GetItemText(r, 0).str() + " " + list.GetItemText(r, 1).str() + " " +
                     list.GetItemText(r, 2).str() + " " + list.GetItemText(r, 3).str());
    Screenshot("quintra_metrics_table.png");
    // Relative: +5 typed over the first row's total width, rows 1 and 2 selected.
    dlg->m_nMode = 1;
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    metrics_list::TypeIntoCell(list, 0, 3, std::to_string(a.tw + 5));
    // The same text again changes nothing.
    metrics_list::TypeIntoCell(list, 0, 3, list.GetItemText(0, 3).str());
    // Absolute, on the third row alone: a total 10 more splits the change between the
    // side bearings; then a left side bearing of -20.
    dlg->m_nMode = 0;
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    metrics_list::TypeIntoCell(list, 2, 3, std::to_string(c.tw + 10));
    absoluteTotal = Stored(font, 103);
    metrics_list::TypeIntoCell(list, 2, 1, "-20");
    dlg->EndDialog(IDCANCEL);
  });
  d.Then([&] { EXPECT_TRUE(Choose({"Edit", "Metrics Table"})); });
  d.Then([] { Quit(); });
  RunShipped({}, d);
  auto row = [](const Metrics& m, int n) {
    return std::to_string(n) + " " + std::to_string(m.lsb) + " " + std::to_string(m.rsb) + " " + std::to_string(m.tw);
  };
  EXPECT_EQ(rows, (std::vector<std::string>{row(a, 101), row(b, 102), row(c, 103)}));
  EXPECT_EQ(Stored(font, 101), (Metrics{a.tw + 5, a.lsb + 2, a.rsb + 3, a.width}));
  EXPECT_EQ(Stored(font, 102), (Metrics{b.tw + 5, b.lsb + 2, b.rsb + 3, b.width}));
  EXPECT_EQ(absoluteTotal, (Metrics{c.tw + 10, c.lsb + 5, c.rsb + 5, c.width}));
  EXPECT_EQ(Stored(font, 103), (Metrics{c.tw + 10 - (c.lsb + 5) - 20, -20, c.rsb + 5, c.width}));
}

}  // namespace
