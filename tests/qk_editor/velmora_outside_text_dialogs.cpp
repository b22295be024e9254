// The merge and text dialogs on a real font: the letters of DejaVu Sans numbered through
// the standard layout table "quintra.cha" (A to Z 101 to 126, a to z 301 to 326). Set
// Text numbers a text through that table and reads its first letter as written; the
// preview of Merge Character shows the letter where FreeType puts its outline at the
// preview's scale; a QI typeface of the same letters reads the same.
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QImage>
#include <cctype>
#include <map>

#include "cha_list.h"
#include "velmora_merge_text_dialogs.h"
#include "real_glyphs.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

std::string Quintra() { return std::string(KORRIN_BINARY_DIR) + "/share/tarsel/quintra.cha"; }

// KorrinNum of each letter code, from the table.
std::map<int, int> LetterNumbers() {
  std::map<int, int> out;
  CHALIST t;
  chalist_init(&t);
  if (chalist_read(Quintra().c_str(), &t) != 0) return out;
  const int key = chalist_find_key(t, "ANNumLat1"), result = chalist_find_key(t, "KorrinNum");
  for (int c = 0; c < 256; ++c) {
    if (!std::isalpha(c) || c > 127) continue;
    const std::int32_t k = c;
    std::int16_t n = 0;
    std::int32_t v = 0;
    chalist_lookup(t, key, result, &k, &n, &v, 1);
    if (n == 1) out[c] = v;
  }
  chalist_free(&t);
  return out;
}

// The letters as a QK font (kind 0) or QI typeface (kind 1), body size the em (2048).
bool MakeLetters(const std::string& path, int kind, std::map<int, const real_glyphs::Glyph*>& byNumber) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  if (glyphs.empty()) {
    ADD_FAILURE() << error;
    return false;
  }
  const std::map<int, int> numbers = LetterNumbers();
  if (numbers.size() != 52) {
    ADD_FAILURE() << "quintra.cha numbers " << numbers.size() << " letters";
    return false;
  }
  KorrinFileAccessParam p;
  p.m_nContainerKind = kind;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = kind == 1 ? 2 : 1;
  p.m_nUnit = 23;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  if (kind == 0) {
    h.Word(QKFontHeader::kBodySize) = 2048;
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (const real_glyphs::Glyph& g : glyphs) {
    if (g.name.size() != 1 || !std::isalpha(static_cast<unsigned char>(g.name[0]))) continue;
    const int number = numbers.at(static_cast<unsigned char>(g.name[0]));
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, number, &c);
    byNumber[number] = &g;
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return byNumber.size() == 52;
}

struct OutsideTextDialogTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    font = dir / "dejavu-letters.qk";
    ASSERT_TRUE(MakeLetters(font, 0, letters));
    Start();
    CSplashWnd::ReleaseSplashScreen();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    doc = ActiveView()->GetDocument();
    ui.shown.clear();  // what the start-up said
  }
  std::string font;
  std::map<int, const real_glyphs::Glyph*> letters;
  CVelmoraDoc* doc = nullptr;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
};

TEST_F(OutsideTextDialogTest, SetTextNumbersThroughQuintraAndReadsTheFirstLetter) {
  const std::string typeface = dir / "dejavu-letters.qi";
  std::map<int, const real_glyphs::Glyph*> again;
  ASSERT_TRUE(MakeLetters(typeface, 1, again));
  for (const std::string& source : {font, typeface}) {
    if (source == typeface) ui.fileAnswers.push_back(FileDialogAnswer{{typeface}, 1});
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CSettingTextDlg&>(dlg);
      if (source == typeface) {
        d.SendCommandFrom(IDC_ST_SELECT_QK, BN_CLICKED, d.GetDlgItem(IDC_ST_SELECT_QK)->m_hWnd);
        EXPECT_EQ(d.m_fontAccess.m_nContainerKind, 1);
      }
      d.SetDlgItemText(IDC_ST_TEXT, "Quintra[101]z");
      d.OnOK();
    });
    CSettingTextDlg dlg;
    dlg.m_chaPath = Quintra().c_str();
    ASSERT_EQ(dlg.DoModal(), IDOK) << source;
    EXPECT_EQ(std::vector<std::uint16_t>(dlg.m_charNumbers, dlg.m_charNumbers + dlg.m_nChars),
              (std::vector<std::uint16_t>{117, 321, 309, 314, 320, 318, 301, 101, 326}))
        << source;
    // The first letter as DejaVu Sans has it ("Q"), its x from the stored xmin on.
    const real_glyphs::Glyph& q = *letters.at(117);
    ASSERT_EQ(dlg.m_firstChar.PointCount(), q.n()) << source;
    const float xmin = *std::min_element(q.x.begin(), q.x.end());
    HandleClass x(dlg.m_firstChar.m_hX, 1), y(dlg.m_firstChar.m_hY, 1);
    const auto* px = static_cast<const float*>(x.Lock());
    const auto* py = static_cast<const float*>(y.Lock());
    for (int i = 0; i < q.n(); ++i) {
      EXPECT_NEAR(px[i], q.x[static_cast<size_t>(i)] - xmin, 0.51f) << source << " " << i;
      EXPECT_NEAR(py[i], q.y[static_cast<size_t>(i)], 0.51f) << source << " " << i;
    }
  }
  for (const auto& m : ui.shown) ADD_FAILURE() << m.text;
}

TEST_F(OutsideTextDialogTest, MergePreviewAgreesWithFreeTypesOutline) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  ASSERT_EQ(FT_New_Face(lib, real_glyphs::font_path(), 0, &face), 0);
  const int em = face->units_per_EM;
  for (const int number : {101, 107, 305, 316}) {  // A G e p
    const real_glyphs::Glyph& g = *letters.at(number);
    ASSERT_EQ(FT_Load_Glyph(face, static_cast<FT_UInt>(g.index), FT_LOAD_NO_SCALE), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CMergeCharacterDlg&>(dlg);
      ShowActive(d);
      const int line = d.m_listChars.FindStringExact(-1, std::to_string(number).c_str());
      ASSERT_GE(line, 0);
      d.m_listChars.SetCurSel(line);
      d.OnSelchangeList1039();
      if (number == 101) Shot(d, "velmora_merge_character_dejavu.png");
      platform::PumpFor(2);
      const QImage image = Widget(&d.m_previewWnd)->grab().toImage().convertToFormat(QImage::Format_RGB32);
      CRect client;
      d.m_previewWnd.GetClientRect(&client);
      // The em across the smaller side, y upwards from the bottom, x from the stored
      // xmin (0).
      const double s = std::min(client.Width(), client.Height()) / static_cast<double>(em);
      int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb c = image.pixel(x, y);
          if (qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 120)
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
      ASSERT_GE(right, 0) << number;
      const double wantRight = (box.xMax - box.xMin) * s, wantTop = client.Height() - box.yMax * s,
                   wantBottom = client.Height() - box.yMin * s;
      EXPECT_NEAR(left, 0, 2) << number;
      EXPECT_NEAR(right, wantRight, 2.5) << number;
      EXPECT_NEAR(top, wantTop, 2.5) << number;
      EXPECT_NEAR(bottom, std::min(wantBottom, client.Height() - 1.0), 2.5) << number;
      d.OnCancel();
    });
    CMergeCharacterDlg dlg;
    dlg.DoModal();
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

}  // namespace
