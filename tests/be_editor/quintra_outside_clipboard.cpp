// Quintra's character editor through the shipped start-up (Qt UI services, offscreen),
// driven from its menus on TeX Gyre Heros characters: Edit>Copy, Cut and Paste of whole
// contours through the desktop clipboard (the block's bytes, the paste offsets, Shift,
// the side bearings, foreign and damaged blocks), the background characters of a QK
// font, a QI typeface, an SC font and a BE font, and File>Import>EPS file through the
// Drumlo plug-in against Ghostscript's rendering of the same drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "afx_input.h"
#include "background_dlg.h"
#include "be_fonts.h"
#include "be_glyphs.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "dynamic_library.h"
#include "mouse_driver.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "real_ui_driver.h"
#include "run_command.h"
#include "sc_scans.h"
#include "real_glyphs.h"
#include "scoped_temp_dir.h"
#include "scripted_dialogs.h"
#include "velmora_fonts.h"

namespace {
using mouse_driver::GlyphPoints;
using mouse_driver::PointsOf;
using quintra::ViewCharEditor;
using real_ui::Driver;

constexpr const char* kBeMime = "application/x-korrin-be-qkcharacter";
constexpr const char* kQkMime = "application/x-korrin-qkcharacter";

// The first point of each contour (kind 12), and the end.
std::vector<size_t> Starts(const GlyphPoints& p) {
  std::vector<size_t> s;
  for (size_t i = 0; i < p.k.size(); ++i)
    if (p.k[i] == 12) s.push_back(i);
  s.push_back(p.k.size());
  return s;
}

using quintra_test::Menu;

std::vector<std::uint8_t> ClipboardBytes(const char* mime) {
  const QMimeData* d = QGuiApplication::clipboard()->mimeData();
  if (!d || !d->hasFormat(mime)) return {};
  const QByteArray b = d->data(mime);
  return std::vector<std::uint8_t>(b.begin(), b.end());
}
void SetClipboardBytes(const char* mime, const std::vector<std::uint8_t>& bytes) {
  auto* d = new QMimeData;
  d->setData(mime, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(d);
}
template <class T>
void Put(std::vector<std::uint8_t>& to, T v) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
  to.insert(to.end(), p, p + sizeof v);
}

struct QuintraEdit : quintra_test::QuintraStart {
  // Heros' "o", "H" and "n" under their codes in a BE font of the body, the editor of
  // `code` opened by a double click on its cell.
  void RunOn(int code, int body, const std::function<void(ViewCharEditor*, Driver&)>& script) {
    font = dir / "heros.be";
    quintra_test::WriteHerosFont(font, {{"o", 'o'}, {"H", 'H'}, {"n", 'n'}}, body);
    Driver d;
    d.Then([&] {
      ViewCharEditor* ed = nullptr;
      if (QuintraApp()->OpenDocumentFile(font.c_str())) {
        platform::PumpFor(20);
        ed = quintra_test::DoubleClickCell(View(), code);
      }
      if (ed) script(ed, d);
      else ADD_FAILURE() << "no editor of " << code;
      platform::ClearKeyState();
      // The program closes without the save questions.
      for (CFrameWnd* f : QuintraApp()->m_charFrameList)
        if (auto* frame = dynamic_cast<quintra::ViewCharFrame*>(f); frame && frame->m_pEditorView)
          frame->m_pEditorView->m_bModified = 0;
    });
    d.Then([&] { Quit(); });
    EXPECT_EQ(RunShipped({}, d), 0);
    EXPECT_FALSE(d.unexpected) << "a window without an answer";
  }
  static CQuintraView* View() {
    return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr;
  }
  static std::vector<std::string> Messages(const Driver& d) {
    std::vector<std::string> out;
    for (const real_ui::Seen& s : d.seen)
      if (s.kind == "message") out.push_back(s.text);
    return out;
  }
  ScopedTempDir dir;
  std::string font;
};

// ------------------------------------------------------------------ clipboard

TEST_F(QuintraEdit, CopyWritesTheBlockAndPastesStepByTheOffset) {
  RunOn('o', 1000, [](ViewCharEditor* ed, Driver&) {
    QKCharData& c = ed->m_CharData;
    const GlyphPoints original = PointsOf(c);
    const std::vector<size_t> s = Starts(original);
    ASSERT_EQ(s.size(), 3u) << "two contours";
    EXPECT_FALSE(Menu("Edit", "Copy")) << "nothing selected: Copy disabled";
    EXPECT_FALSE(Menu("Edit", "Cut"));
    Corvex_SelectContour(&c, 1);
    ASSERT_TRUE(Menu("Edit", "Copy"));
    // The block: one contour, its points with the closing one, x + LSB, y, kind.
    const float lsb = c.m_header[9];
    std::vector<std::uint8_t> want;
    Put<std::int32_t>(want, 1);
    Put<std::int32_t>(want, static_cast<std::int32_t>(s[2] - s[1]));
    for (size_t i = s[1]; i < s[2]; ++i) {
      Put<float>(want, original.x[i] + lsb);
      Put<float>(want, original.y[i]);
      Put<std::int16_t>(want, original.k[i]);
    }
    EXPECT_EQ(ClipboardBytes(kBeMime), want);
    EXPECT_TRUE(ClipboardBytes(kQkMime).empty()) << "not under Velmora's type";

    const float step = 1000 * 0.02f;
    const size_t m = s[2] - s[1];
    // The last contour against the copied one moved by k offsets, the only one selected.
    auto expectPasted = [&](int k, const char* what) {
      SCOPED_TRACE(what);
      const GlyphPoints p = PointsOf(c);
      ASSERT_GE(p.k.size(), m);
      const size_t from = p.k.size() - m;
      for (size_t i = 0; i < m; ++i) {
        EXPECT_FLOAT_EQ(p.x[from + i], original.x[s[1] + i] + k * step) << i;
        EXPECT_FLOAT_EQ(p.y[from + i], original.y[s[1] + i] + k * step) << i;
        EXPECT_EQ(p.k[from + i], original.k[s[1] + i]);
      }
      for (size_t i = 0; i < p.k.size(); ++i) EXPECT_EQ(p.sel[i] != 0, i >= from) << i;
    };
    for (int k = 1; k <= 3; ++k) {
      ASSERT_TRUE(Menu("Edit", "Paste"));
      expectPasted(k, "paste");
    }
    EXPECT_EQ(Starts(PointsOf(c)).size(), 6u);
    platform::SetKeyDown(VK_SHIFT, true);
    ASSERT_TRUE(Menu("Edit", "Paste"));
    platform::SetKeyDown(VK_SHIFT, false);
    expectPasted(0, "Shift: in place");
    ASSERT_TRUE(Menu("Edit", "Paste"));
    expectPasted(4, "Shift did not advance the counter");
    // A new Copy restarts at one offset.
    Corvex_DeSelectAllPoints(&c);
    Corvex_SelectContour(&c, 1);
    ASSERT_TRUE(Menu("Edit", "Copy"));
    ASSERT_TRUE(Menu("Edit", "Paste"));
    expectPasted(1, "after a new Copy");
    // Cut of the pasted contour keeps the counter: its paste lies one offset further.
    const int before = c.PointCount();
    ASSERT_TRUE(Menu("Edit", "Cut"));
    EXPECT_EQ(c.PointCount(), before - static_cast<int>(m));
    ASSERT_TRUE(Menu("Edit", "Paste"));
    expectPasted(3, "after Cut");
    EXPECT_EQ(c.PointCount(), before);
    // Undo takes back the paste.
    ASSERT_TRUE(Menu("Edit", "Undo"));
    EXPECT_EQ(c.PointCount(), before - static_cast<int>(m));
    Screenshot("quintra_paste_contours.png");
  });
}

TEST_F(QuintraEdit, ShiftPasteIntoAnotherCharacterShiftsByTheSideBearings) {
  RunOn('o', 1000, [](ViewCharEditor* o, Driver&) {
    const GlyphPoints source = PointsOf(o->m_CharData);
    const int a = o->m_CharData.m_header[9];
    Corvex_SelectContour(&o->m_CharData, 0);
    ASSERT_TRUE(Menu("Edit", "Copy"));
    ViewCharEditor* h = quintra_test::DoubleClickCell(View(), 'H');
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, o);
    const int b = h->m_CharData.m_header[9];
    ASSERT_NE(a, b) << "the test needs two side bearings";
    const int n = h->m_CharData.PointCount();
    platform::SetKeyDown(VK_SHIFT, true);
    ASSERT_TRUE(Menu("Edit", "Paste"));
    platform::SetKeyDown(VK_SHIFT, false);
    const GlyphPoints p = PointsOf(h->m_CharData);
    const size_t m = Starts(source)[1];
    ASSERT_EQ(p.k.size(), static_cast<size_t>(n) + m);
    for (size_t i = 0; i < m; ++i) {
      EXPECT_FLOAT_EQ(p.x[n + i], source.x[i] + static_cast<float>(a - b)) << i;
      EXPECT_FLOAT_EQ(p.y[n + i], source.y[i]) << i;
    }
    EXPECT_TRUE(h->m_bModified);
  });
}

TEST_F(QuintraEdit, ForeignAndDamagedBlocksAreRefusedWithMessage114) {
  RunOn('H', 1000, [](ViewCharEditor* ed, Driver& d) {
    QKCharData& c = ed->m_CharData;
    const GlyphPoints before = PointsOf(c);
    // Velmora's QK contours are not offered.
    std::vector<std::uint8_t> qk;
    Put<std::int32_t>(qk, 1);
    Put<std::int32_t>(qk, 4);
    for (auto [x, y, k] : {std::tuple{0.f, 0.f, 12}, {100.f, 0.f, 13}, {50.f, 80.f, 14}, {0.f, 0.f, 13}}) {
      Put<float>(qk, x), Put<float>(qk, y), Put<std::int16_t>(qk, static_cast<std::int16_t>(k));
    }
    SetClipboardBytes(kQkMime, qk);
    EXPECT_FALSE(Menu("Edit", "Paste")) << "Velmora's type: Paste disabled";
    // A good BE block, then damaged forms of it.
    std::vector<std::uint8_t> good;
    Put<std::int32_t>(good, 1);
    Put<std::int32_t>(good, 5);
    for (auto [x, y, k] : {std::tuple{0.f, 0.f, 12}, {100.f, 0.f, 13}, {100.f, 50.f, 14}, {50.f, 100.f, 14}, {0.f, 0.f, 15}}) {
      Put<float>(good, x), Put<float>(good, y), Put<std::int16_t>(good, static_cast<std::int16_t>(k));
    }
    std::mt19937 random(114);
    std::vector<std::uint8_t> noise(300);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> huge = good;
    const std::int32_t many = 0x7FFFFFFF;
    std::memcpy(huge.data() + 4, &many, 4);
    std::vector<std::uint8_t> open = good;  // the closing point off the start
    std::memcpy(open.data() + 8 + 4 * 10, &many, 0);
    const float off = 7.0f;
    std::memcpy(open.data() + 8 + 4 * 10, &off, 4);
    std::vector<std::uint8_t> lone = good;  // a lone control point before an anchor
    const std::int16_t corner = 13;
    std::memcpy(lone.data() + 8 + 3 * 10 + 8, &corner, 2);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> bad = {
        {"QK kinds", qk},
        {"random bytes", noise},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
        {"count beyond the block", huge},
        {"not closing on its start", open},
        {"a lone control point", lone},
        {"empty", {}},
    };
    for (const auto& [what, bytes] : bad) {
      SCOPED_TRACE(what);
      SetClipboardBytes(kBeMime, bytes);
      d.Answer_(real_ui::Click(QMessageBox::Ok));
      const size_t seen = d.seen.size();
      ASSERT_TRUE(Menu("Edit", "Paste"));
      platform::PumpFor(30);
      ASSERT_EQ(d.seen.size(), seen + 1);
      EXPECT_EQ(d.seen.back().text, "Failed to get Clipboard data!");
      EXPECT_EQ(PointsOf(c), before);
      EXPECT_FALSE(ed->m_bModified);
    }
    SetClipboardBytes(kBeMime, good);
    ASSERT_TRUE(Menu("Edit", "Paste"));
    EXPECT_EQ(PointsOf(c).k.size(), before.k.size() + 5) << "the good block pastes";
  });
}

// One side of the exchange between two programs, run by the test below in a process of
// its own on the X display it started (skipped when run alone): Copy writes the block it
// put on the clipboard, Paste the contour it pasted, moved back by the paste offset and
// brought to the same side bearing, as a block of the same form.
std::string RoleFolder() {
  const char* where = std::getenv("KORRIN_QUINTRA_CLIPBOARD_DIR");
  return where ? where : "";
}
bool WaitForFile(const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 20 && !std::filesystem::exists(path); ++i) platform::PumpFor(50);
  return std::filesystem::exists(path);
}

TEST_F(QuintraEdit, RoleCopy) {
  const std::string folder = RoleFolder();
  if (folder.empty()) GTEST_SKIP() << "run by ContoursTravelBetweenTwoProgramsOnOneDisplay";
  RunOn('o', 1000, [&](ViewCharEditor* ed, Driver&) {
    Corvex_SelectContour(&ed->m_CharData, 1);
    ASSERT_TRUE(Menu("Edit", "Copy"));
    platform::PumpFor(100);
    const std::vector<std::uint8_t> bytes = ClipboardBytes(kBeMime);
    std::ofstream(folder + "/copied.part", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
    std::filesystem::rename(folder + "/copied.part", folder + "/copied");
    // The data stays on offer while this program runs.
    EXPECT_TRUE(WaitForFile(folder + "/pasted", 60));
  });
}

TEST_F(QuintraEdit, RolePaste) {
  const std::string folder = RoleFolder();
  if (folder.empty()) GTEST_SKIP() << "run by ContoursTravelBetweenTwoProgramsOnOneDisplay";
  ASSERT_TRUE(WaitForFile(folder + "/copied", 60));
  RunOn('H', 1000, [&](ViewCharEditor* ed, Driver&) {
    QKCharData& c = ed->m_CharData;
    const int n = c.PointCount();
    platform::PumpFor(100);
    EXPECT_TRUE(Menu("Edit", "Paste")) << "the other program's contours are offered";
    const GlyphPoints p = PointsOf(c);
    const float lsb = c.m_header[9], step = 1000 * 0.02f;
    std::vector<std::uint8_t> back;
    Put<std::int32_t>(back, 1);
    Put<std::int32_t>(back, static_cast<std::int32_t>(p.k.size()) - n);
    for (size_t i = static_cast<size_t>(n); i < p.k.size(); ++i) {
      Put<float>(back, p.x[i] + lsb - step);
      Put<float>(back, p.y[i] - step);
      Put<std::int16_t>(back, p.k[i]);
    }
    std::ofstream(folder + "/pasted.part", std::ios::binary).write(reinterpret_cast<const char*>(back.data()),
                                                                   static_cast<std::streamsize>(back.size()));
    std::filesystem::rename(folder + "/pasted.part", folder + "/pasted");
  });
}

TEST(QuintraTwoPrograms, ContoursTravelBetweenTwoProgramsOnOneDisplay) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  ScopedTempDir dir;
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  // Both programs on one X server of their own; the desktop platform's libraries keep
  // blocks to the end, so they run without the leak check.
  const std::string run = std::string("KORRIN_QUINTRA_CLIPBOARD_DIR=") + dir.path() +
                          " QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 " + self;
  const std::string command = "xvfb-run -a -s '-nolisten tcp -screen 0 1280x1024x24' sh -c '" + run +
                              " --gtest_filter=QuintraEdit.RoleCopy > " + dir.path() + "/copy.log 2>&1 & " + run +
                              " --gtest_filter=QuintraEdit.RolePaste > " + dir.path() + "/paste.log 2>&1; p=$?; wait $!; " +
                              "c=$?; exit $((p + c))'";
  std::string output;
  const int status = run_command(command, &output);
  std::string logs;
  for (const char* log : {"/copy.log", "/paste.log"}) {
    std::ifstream in(dir.path() + log);
    logs += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(status, 0) << output << logs;
  std::ifstream a(dir / "copied", std::ios::binary), b(dir / "pasted", std::ios::binary);
  const std::string copied((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string pasted((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  ASSERT_GT(copied.size(), 8u) << logs;
  EXPECT_EQ(pasted, copied) << "the contour as copied, one offset away";
}

// ------------------------------------------------------------------ backgrounds

// Select Background with the Background dialog choosing a character of the remembered
// font of a format, then the Show background dialog answered by `show`.
void SelectBackground(int format, const std::string& path, int number,
                      std::function<void(CDialog&)> show = [](CDialog& d) { d.OnOK(); }) {
  CQuintraApp* app = QuintraApp();
  quintra::BackgroundEntry& e = format == kBgSC   ? app->m_SCBackground
                                : format == kBgBE ? app->m_BEBackground
                                                  : app->m_QKBackground;
  std::snprintf(e.FileName, sizeof e.FileName, "%s", path.c_str());
  app->m_nCurrentFormat = format;
  test_support::ScriptedDialogs dialogs;
  dialogs.answers.push_back([number, format](CDialog& d) {
    auto& dlg = dynamic_cast<CBackgroundDlg&>(d);
    EXPECT_EQ(dlg.m_nFormat, format);
    const int line = dlg.m_listChars.FindStringExact(-1, std::to_string(number).c_str());
    ASSERT_GE(line, 0) << number;
    dlg.m_listChars.SetCurSel(line);
    dlg.OnSelchangeList1003();
    dlg.OnOK();
  });
  dialogs.answers.push_back(show);
  EXPECT_TRUE(Menu("View", "Select Background"));
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_BACKGROUND, IDD_SHOW_BACKGROUND}));
}

TEST_F(QuintraEdit, BackgroundsOfTheFourFormatsAndTheirDialogs) {
  RunOn('H', 15000, [this](ViewCharEditor* ed, Driver& d) {
    // No background yet: string 171.
    d.Answer_(real_ui::Click(QMessageBox::Ok));
    EXPECT_TRUE(Menu("View", "Background on/off"));
    platform::PumpFor(30);
    ASSERT_FALSE(d.seen.empty());
    EXPECT_EQ(d.seen.back().text, "Background character has not  been defined. Define the background char first.");
    EXPECT_FALSE(Menu("Edit", "Paste from Background"));
    EXPECT_FALSE(Menu("Edit", "Replace by Background"));

    // A QK font of body 1000: scales 15.0.
    const std::string qk = dir / "bg.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(qk, 0, 5, 65, 1000));
    SelectBackground(kBgQK, qk, 66);
    EXPECT_EQ(ed->m_bgQK.m_fXScale, 15.0f);
    EXPECT_EQ(ed->m_bgQK.m_fYScale, 15.0f);
    EXPECT_EQ(ed->m_bgQK.m_bShown, 1);
    EXPECT_EQ(ed->m_bgQK.m_strFontPath, qk);
    EXPECT_EQ(ed->m_nActiveBackground, 0);
    EXPECT_EQ(std::string(QuintraApp()->m_QKBackground.FileName), qk);
    EXPECT_EQ(QuintraApp()->m_QKBackground.CharNum, 66);

    // A QI typeface goes into the same record.
    const std::string qi = dir / "bg.qi";
    ASSERT_TRUE(velmora_fonts::MakeFont(qi, 1, 6, 65));
    SelectBackground(kBgQI, qi, 67);
    EXPECT_EQ(ed->m_bgQK.m_glyph.m_header[3], 67);
    EXPECT_EQ(QuintraApp()->m_nCurrentFormat, kBgQI);

    // The BE font itself: BE wins over the shown QK one, never both.
    SelectBackground(kBgBE, font, 'n');
    EXPECT_EQ(ed->m_bgBE.m_bShown, 1);
    EXPECT_EQ(ed->m_bgQK.m_bShown, 0) << "BE and QK/QI never together";
    EXPECT_EQ(ed->m_nActiveBackground, 1);
    EXPECT_EQ(ed->m_bgBE.m_fXScale, 1.0f);

    // An SC font of DejaVu letters.
    const std::string sc = dir / "bg.sc";
    const auto scans = sc_scans::render(real_glyphs::font_path(), 100, "ABC");
    ASSERT_TRUE(scans.size() == 3 && sc_scans::write_sc_font(sc, scans));
    SelectBackground(kBgSC, sc, 'B', [](CDialog& dlg) {
      // Ticking QK/QI unticks BE.
      EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_BG_BE));
      dlg.CheckDlgButton(IDC_BG_QK, 1);
      static_cast<CShowBackgroundDlg&>(dlg).OnQKQIBackground();
      EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_BG_BE));
      dlg.OnOK();
    });
    EXPECT_TRUE(ed->m_bgSC.m_glyph.HoldsCharacter());
    EXPECT_EQ(ed->m_bgSC.m_bShown, 1);
    EXPECT_EQ(ed->m_bgQK.m_bShown, 1);
    EXPECT_EQ(ed->m_bgBE.m_bShown, 0);
    EXPECT_EQ(ed->m_nActiveBackground, 0);
    Screenshot("quintra_backgrounds.png");

    // Background chars On/Off with the QK kind active hides the SC one too, and brings
    // it back with the QK one (its box was ticked).
    ASSERT_TRUE(Menu("Display", "Background chars On/Off"));
    EXPECT_EQ(ed->m_bgQK.m_bShown, 0);
    EXPECT_EQ(ed->m_bgSC.m_bShown, 0);
    ASSERT_TRUE(Menu("Display", "Background chars On/Off"));
    EXPECT_EQ(ed->m_bgQK.m_bShown, 1);
    EXPECT_EQ(ed->m_bgSC.m_bShown, 1);

    // A layer at mode 12 opens the position dialog on "Center": OK stores 2, Cancel
    // keeps 12; the position stays when Show background is cancelled.
    for (bool ok : {false, true}) {
      ed->m_bgBE.m_nMode = 12;
      test_support::ScriptedDialogs dialogs;
      dialogs.answers.push_back([&dialogs, ok](CDialog& show) {
        dialogs.answers.push_back([ok](CDialog& position) {
          EXPECT_TRUE(position.IsDlgButtonChecked(IDC_POS_CENTER));
          if (ok) position.OnOK();
          else position.OnCancel();
        });
        EXPECT_TRUE(show.GetDlgItem(IDC_BG_POSITION_BE)->IsWindowEnabled());
        static_cast<CShowBackgroundDlg&>(show).OnPositionBE();
        show.OnCancel();
      });
      EXPECT_TRUE(Menu("View", "Background on/off"));
      EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_SHOW_BACKGROUND, IDD_BACKGROUND_POSITION}));
      EXPECT_EQ(ed->m_bgBE.m_nMode, ok ? 2 : 12);
    }
  });
}

TEST_F(QuintraEdit, CopyIntoThenReplaceByBackgroundRestoresAndUndoUndoes) {
  RunOn('o', 1000, [](ViewCharEditor* ed, Driver&) {
    QKCharData& c = ed->m_CharData;
    const GlyphPoints original = PointsOf(c);
    ASSERT_TRUE(Menu("Edit", "Copy into Background"));
    EXPECT_EQ(ed->m_bgBE.m_bShown, 1);
    EXPECT_EQ(ed->m_nActiveBackground, 1);
    // Change the character: its first contour goes.
    Corvex_SelectContour(&c, 0);
    ASSERT_TRUE(Menu("Edit", "Cut"));
    const GlyphPoints changed = PointsOf(c);
    ASSERT_NE(changed.k.size(), original.k.size());
    ASSERT_TRUE(Menu("Edit", "Replace by Background"));
    GlyphPoints restored = PointsOf(c);
    EXPECT_EQ(restored.k, original.k);
    EXPECT_EQ(restored.x, original.x);
    EXPECT_EQ(restored.y, original.y);
    EXPECT_EQ(c.m_header[3], 'o') << "the character keeps its number";
    ASSERT_TRUE(Menu("Edit", "Undo"));
    EXPECT_EQ(PointsOf(c).k.size(), changed.k.size());
    // Paste from Background appends both contours, selected.
    ASSERT_TRUE(Menu("Edit", "Paste from Background"));
    const GlyphPoints merged = PointsOf(c);
    ASSERT_EQ(merged.k.size(), changed.k.size() + original.k.size());
    for (size_t i = changed.k.size(); i < merged.k.size(); ++i) EXPECT_EQ(merged.sel[i], 1) << i;
  });
}

// ------------------------------------------------------------------ EPS import

// A 700 x 500 point drawing: a frame with a round hole and a bite of a curve.
void WriteDrawing(const std::string& path) {
  std::ofstream(path) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 700 500\n"
                         "newpath 0 0 moveto 700 0 lineto 700 500 lineto 350 500 lineto "
                         "200 420 100 480 0 500 curveto closepath\n"
                         "350 230 140 360 0 arcn closepath fill\nshowpage\n";
}

TEST_F(QuintraEdit, EpsImportThroughDrumloMatchesGhostscript) {
  RunOn('H', 15000, [this](ViewCharEditor* ed, Driver& d) {
    const std::string eps = dir / "drawing.eps";
    WriteDrawing(eps);
    QKCharData& c = ed->m_CharData;
    const int n0 = c.PointCount();
    // The module as it lies beside the shipped program.
    platform::SetModuleFolder(KORRIN_BINARY_DIR "/share/tarsel");
    for (int round = 0; round < 2; ++round) {
      d.Answer_(real_ui::ChooseFile(eps));
      d.Answer_(real_ui::Click(QMessageBox::Yes));
      ASSERT_TRUE(Menu("File", "EPS file"));
      platform::PumpFor(30);
    }
    EXPECT_EQ(Messages(d), std::vector<std::string>(
                               2, "Scale imported data to Em square size? (Select No to keep original size)"));
    const int n1 = n0 + (c.PointCount() - n0) / 2;
    ASSERT_GT(n1, n0);
    const GlyphPoints p = PointsOf(c);
    ASSERT_EQ(static_cast<int>(p.k.size()), n0 + 2 * (n1 - n0)) << "the contours twice";
    const auto [xmin, xmax] = std::minmax_element(p.x.begin() + n0, p.x.begin() + n1);
    EXPECT_NEAR(*xmax - *xmin, 15000.0f, 150.0f) << "scaled to the em";
    {
      std::ofstream out(dir / "imported.txt");
      for (int i = n0; i < n1; ++i) out << p.k[i] << ' ' << p.x[i] << ' ' << p.y[i] << '\n';
    }
    std::string output;
    const int status = run_command(std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                                       "/tests/be_editor/check_eps_import.py " + eps + " " + (dir / "imported.txt") +
                                       " --limit 0.98",
                                   &output);
    EXPECT_EQ(status, 0) << output;
    RecordProperty("ghostscript", output);
    Screenshot("quintra_eps_import.png");
    platform::SetModuleFolder(nullptr);
    // Each import is one undo step.
    ASSERT_TRUE(Menu("Edit", "Undo"));
    EXPECT_EQ(c.PointCount(), n1);
    ASSERT_TRUE(Menu("Edit", "Undo"));
    EXPECT_EQ(c.PointCount(), n0);
  });
}

TEST_F(QuintraEdit, EpsImportWithoutThePluginOrWithBadFiles) {
  RunOn('H', 15000, [this](ViewCharEditor* ed, Driver& d) {
    QKCharData& c = ed->m_CharData;
    const GlyphPoints before = PointsOf(c);
    const std::string eps = dir / "drawing.eps";
    WriteDrawing(eps);
    // Without the module where the program looks (the test program's folder has none).
    const std::filesystem::path empty = dir / "no-plugins";
    std::filesystem::create_directories(empty);
    platform::SetModuleFolder(empty.c_str());
    d.Answer_(real_ui::ChooseFile(eps));
    d.Answer_(real_ui::Click(QMessageBox::Ok));
    ASSERT_TRUE(Menu("File", "EPS file"));
    platform::PumpFor(30);
    platform::SetModuleFolder(KORRIN_BINARY_DIR "/share/tarsel");
    EXPECT_EQ(Messages(d), std::vector<std::string>{"Cannot load dynamic link library drumlo.dll"});
    EXPECT_EQ(PointsOf(c), before);
    EXPECT_FALSE(ed->CanUndo()) << "no undo step";
    // Damaged files: the plug-in's failure is told, nothing breaks.
    const std::string truncated = dir / "truncated.eps", binary = dir / "binary.eps";
    {
      std::ifstream in(eps);
      std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::ofstream(truncated) << all.substr(0, all.size() / 2);
      std::ofstream out(binary, std::ios::binary);
      std::mt19937 random(7);
      for (int i = 0; i < 4000; ++i) out.put(static_cast<char>(random()));
    }
    // Every window of these imports: the file dialog gets the file of the round, a
    // message box No (or OK), so that the count of messages need not be known.
    std::string current;
    const Driver::Answer any = [&current](QWidget* w) {
      if (qobject_cast<QFileDialog*>(w)) return real_ui::ChooseFile(current)(w);
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        QAbstractButton* b = box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Ok);
        if (b) b->click();
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
    };
    for (const std::string& file : {truncated, binary}) {
      SCOPED_TRACE(file);
      current = file;
      const size_t seen = d.seen.size();
      for (int i = 0; i < 3; ++i) d.Answer_(any);
      ASSERT_TRUE(Menu("File", "EPS file"));
      platform::PumpFor(30);
      std::vector<std::string> texts;
      for (size_t i = seen; i < d.seen.size(); ++i)
        if (d.seen[i].kind == "message") texts.push_back(d.seen[i].text);
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), "Scale imported data to Em square size? (Select No to keep original size)");
      if (file == binary) EXPECT_EQ(texts.front(), "Conversion failed");
      // What a damaged file gave is one undo step away.
      while (ed->CanUndo()) ed->OnEditUndo();
      EXPECT_EQ(PointsOf(c), before);
    }
    // The answers left over answer nothing more.
    current = eps;
    platform::SetModuleFolder(nullptr);
  });
}

}  // namespace
