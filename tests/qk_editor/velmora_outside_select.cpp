// File>Select Character on a font of DejaVu Sans glyphs: the numbers in index order,
// the number typed, the red outline preview, OK selecting the character's cell.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <QWidget>

#include "real_glyphs.h"
#include "velmora_fixture.h"

// Fontconfig keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using namespace velmora_test;

// A QK font of DejaVu glyphs, written in the given order of numbers.
bool MakeDejaVuFont(const std::string& path, const std::vector<int>& numbers) {
  // The loop below reads glyphs[36 + i], so the set must reach past the last number's glyph. With
  // ten numbers the highest index read is 45, and the check asks for at least 50 glyphs.
  const auto& glyphs = real_glyphs::dejavu_sans();
  if (glyphs.size() < numbers.size() + 40) return false;
  KorrinFileAccessParam p;
  p.m_nContainerKind = 0;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 22;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  for (size_t i = 0; i < numbers.size(); ++i) {
    // Letters and digits (not the empty glyphs), from 2048 font units to the body of 15000.
    real_glyphs::Glyph g = glyphs[36 + i];
    // Coordinates are rounded to whole units after scaling, so 1024 becomes 7500. The advance and
    // left bearing use the same factor, which keeps the spacing in proportion to the outline.
    for (float& v : g.x) v = std::round(v * 15000.0f / 2048.0f);
    for (float& v : g.y) v = std::round(v * 15000.0f / 2048.0f);
    g.advance = static_cast<int>(std::lround(g.advance * 15000.0 / 2048.0));
    g.lsb = static_cast<int>(std::lround(g.lsb * 15000.0 / 2048.0));
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    // Five bytes go in without a terminator. The "read " put back after the save is padded to the
    // same length, so no letter of "write" stays behind.
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, numbers[i], &c);
    std::memcpy(p.m_szCommand, "read ", 5);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return true;
}

// Counts the strongly red pixels of a window. Events are pumped first so that a pending repaint
// can run before the widget is grabbed.
int RedPixels(const CWnd& w) {
  platform::PumpFor(5);
  const QImage image = reinterpret_cast<QWidget*>(w.m_hWnd)->grab().toImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // Pure red (255, 0, 0) counts, but a half-blended edge on white, about (255, 128, 128), does
      // not. Tests therefore compare with a low threshold or zero, not an exact count.
      if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) ++red;
    }
  return red;
}

struct SelectTest : VelmoraTest {
  // The checks here are EXPECT, since gtest's ASSERT macros need a function returning void. The
  // reference is to a member of main, so it stays valid after the dialog is hidden.
  CSelectCharacterDlg& Open(const std::vector<int>& numbers) {
    font = dir / "dejavu.qk";
    EXPECT_TRUE(MakeDejaVuFont(font, numbers));
    Start();
    CSplashWnd::ReleaseSplashScreen();
    EXPECT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    ui.shown.clear();  // what the start-up said
    CSelectCharacterDlg& d = main->m_dlgSelectCharacter;
    EXPECT_TRUE(main->ExecuteCommand(ID_FILE_SELECT_CHARACTER));
    platform::PumpFor(10);
    return d;
  }
  // Each index record is three 16-bit words with the character number first, hence w[3 * i]. The
  // numbers are copied out, so callers keep no pointer into the locked memory.
  std::vector<int> IndexNumbers() {
    CVelmoraDoc* doc = ActiveView()->GetDocument();
    HandleClass lock(doc->m_hIndex, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    std::vector<int> out;
    for (int i = 0; i < static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kCharCount)); ++i)
      out.push_back(w[3 * i]);
    return out;
  }
  std::string font;
  ScriptedUi ui;
};

// Deliberately unsorted: 65 comes after 650, so typing "65" shows that an exact match beats an
// earlier line with that prefix. No number begins with 8.
const std::vector<int> kNumbers = {650, 65, 612, 60, 7, 100, 1000, 32, 66, 9000};

TEST_F(SelectTest, ListsTheIndexInItsOrderAndPreviewsInRed) {
  CSelectCharacterDlg& d = Open(kNumbers);
  ASSERT_TRUE(d.IsWindowVisible());
  const std::vector<int> index = IndexNumbers();
  ASSERT_EQ(d.m_listChars.GetCount(), static_cast<int>(index.size()));
  for (int i = 0; i < d.m_listChars.GetCount(); ++i) {
    CString s;
    d.m_listChars.GetText(i, s);
    EXPECT_EQ(s.str(), std::to_string(index[static_cast<size_t>(i)]));
  }
  EXPECT_EQ(d.m_listChars.GetCurSel(), 0);
  EXPECT_EQ(d.m_nCharNumber, index[0]);
  EXPECT_GT(RedPixels(d.m_wndPreview), 20) << "the outline is drawn in red";
  const std::string shot = std::string(KORRIN_BINARY_DIR) + "/velmora_select_character_preview.png";
  EXPECT_TRUE(platform::SaveWindowImage(d.m_hWnd, shot.c_str()));
}

TEST_F(SelectTest, TypedNumbersSelectTheNumberOrTheFirstThatBeginsWithIt) {
  CSelectCharacterDlg& d = Open(kNumbers);
  const std::vector<int> index = IndexNumbers();
  auto line = [&](int n) { return static_cast<int>(std::find(index.begin(), index.end(), n) - index.begin()); };
  // rfind with position 0 tests only the start of the text: "650" matches "6", while "1000" would
  // not match "0".
  auto firstStarting = [&](const std::string& p) {
    for (size_t i = 0; i < index.size(); ++i)
      if (std::to_string(index[i]).rfind(p, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  struct Case {
    const char* typed;
    int line;
  };
  const Case cases[] = {{"6", firstStarting("6")}, {"65", line(65)}, {"650", line(650)}, {"90", line(9000)},
                        {"1000", line(1000)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    d.SetDlgItemText(IDC_SELECT_NUMBER, c.typed);
    EXPECT_EQ(d.m_listChars.GetCurSel(), c.line);
    // Only the low 16 bits are compared, the width of a number in the index.
    EXPECT_EQ(d.m_previewChar.m_header[3] & 0xFFFF, index[static_cast<size_t>(c.line)]) << "the preview follows";
  }
  // A number no line begins with: no selection, the preview stays.
  const int shown = d.m_previewChar.m_header[3];
  d.SetDlgItemText(IDC_SELECT_NUMBER, "8");
  EXPECT_EQ(d.m_listChars.GetCurSel(), -1);
  EXPECT_EQ(d.m_previewChar.m_header[3], shown);
  EXPECT_GT(RedPixels(d.m_wndPreview), 20);
  EXPECT_TRUE(ui.shown.empty());
  // A picked line shows its number in the field.
  d.m_listChars.SetCurSel(line(100));
  // SetCurSel sends no selection-change notification, as in MFC, so the handler is called by hand.
  d.OnSelchangeList1000();
  CString typed;
  d.GetDlgItemText(IDC_SELECT_NUMBER, typed);
  EXPECT_EQ(typed.str(), "100");
  EXPECT_EQ(d.m_previewChar.m_header[3], 100);
}

TEST_F(SelectTest, OkSelectsTheCellOrSaysThatItCannotBeFound) {
  CSelectCharacterDlg& d = Open(kNumbers);
  const std::vector<int> index = IndexNumbers();
  const int at = static_cast<int>(std::find(index.begin(), index.end(), 612) - index.begin());
  d.m_listChars.SetCurSel(at);
  d.OnSelchangeList1000();
  d.OnOK();
  EXPECT_FALSE(d.IsWindowVisible());
  // The position in the index serves both as list line and as cell number, so the two orders must
  // agree.
  EXPECT_EQ(ActiveView()->m_selected, std::set<int>{at});
  EXPECT_TRUE(ui.shown.empty());
  // A line whose cell the font view does not have.
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SELECT_CHARACTER));
  // 777 is not in kNumbers, so this line has no cell behind it. The position AddString returns is
  // used, wherever the list puts the line.
  const int extra = d.m_listChars.AddString("777");
  d.m_listChars.SetCurSel(extra);
  d.OnOK();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "The selected character cannot be found !");
  EXPECT_FALSE(d.IsWindowVisible());
}

// With no numbers the write loop never runs, yet the font is still saved and opened. The dialog
// must cope with a list that has no first line to select.
TEST_F(SelectTest, AnEmptyFontListsAndReadsNothing) {
  CSelectCharacterDlg& d = Open({});
  EXPECT_EQ(d.m_listChars.GetCount(), 0);
  EXPECT_EQ(d.m_previewChar.m_hX, nullptr) << "no character read";
  EXPECT_EQ(RedPixels(d.m_wndPreview), 0);
}

}  // namespace
