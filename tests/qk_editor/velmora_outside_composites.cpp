// Merge Composites, Replace Base Characters and EPS Output on DejaVu Sans made into a
// QK font numbered by Unicode: the seven placements on real accents, composites that
// follow their rescaled base, and EPS files that Ghostscript renders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "velmora_batch_composites.h"
#include "parameter_dialogs.h"
#include "real_glyphs.h"
#include "velmora_batch_fixture.h"

namespace {
using namespace velmora_test;

const std::map<std::string, int> kUnicode = {{"A", 65},          {"C", 67},          {"a", 97},
                                             {"e", 101},         {"gravecomb", 768}, {"acutecomb", 769},
                                             {"uni0308", 776}};

// The glyphs above as a QK font (body 2048) under their Unicode numbers.
bool MakeUnicodeFont(const std::string& path) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  if (glyphs.empty()) {
    ADD_FAILURE() << error;
    return false;
  }
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 23;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  h.Word(QKFontHeader::kBodySize) = 2048;
  h.Word(QKFontHeader::kDistance) = 483;
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  int stored = 0;
  for (const real_glyphs::Glyph& g : glyphs) {
    const auto it = kUnicode.find(g.name);
    if (it == kUnicode.end()) continue;
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    c.m_header[3] = static_cast<std::int16_t>(it->second);
    Lodrix_SaveCharKXY(&p, it->second, &c);
    ++stored;
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return stored == static_cast<int>(kUnicode.size());
}

// The contours of stored points, each as its list of points.
using Contour = std::vector<std::array<float, 3>>;
std::vector<Contour> Contours(const Points& p) {
  std::vector<Contour> out;
  for (std::size_t i = 0; i < p.k.size(); ++i) {
    if (p.k[i] == kStartPoint || out.empty()) out.emplace_back();
    out.back().push_back({static_cast<float>(p.k[i]), p.x[i], p.y[i]});
  }
  return out;
}
bool Same(const Contour& a, const Contour& b, float dx, float dy) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i][0] != b[i][0] || std::fabs(a[i][1] + dx - b[i][1]) > 0.5f || std::fabs(a[i][2] + dy - b[i][2]) > 0.5f)
      return false;
  return true;
}
// The contours of whole that are not in part moved by dx.
std::vector<Contour> Without(const std::vector<Contour>& whole, const std::vector<Contour>& part, float dx) {
  std::vector<Contour> out;
  std::vector<bool> used(part.size(), false);
  for (const Contour& w : whole) {
    bool matched = false;
    for (std::size_t c = 0; c < part.size() && !matched; ++c)
      if (!used[c] && Same(part[c], w, dx, 0)) used[c] = matched = true;
    if (!matched) out.push_back(w);
  }
  return out;
}
// Whether every contour of part, moved by (dx, dy), is one of whole's (each used once).
::testing::AssertionResult Contains(const std::vector<Contour>& whole, const std::vector<Contour>& part, float dx,
                                    float dy) {
  std::vector<bool> used(whole.size(), false);
  for (std::size_t c = 0; c < part.size(); ++c) {
    bool found = false;
    for (std::size_t w = 0; w < whole.size() && !found; ++w)
      if (!used[w] && Same(part[c], whole[w], dx, dy)) used[w] = found = true;
    if (!found) return ::testing::AssertionFailure() << "contour " << c << " (of " << part.size() << ") not found";
  }
  return ::testing::AssertionSuccess();
}

// The horizontal shift that puts every contour of part into whole, if there is one.
std::optional<float> FindShift(const std::vector<Contour>& whole, const std::vector<Contour>& part) {
  if (part.empty()) return std::nullopt;
  for (const Contour& c : whole)
    if (c.size() == part[0].size() && std::fabs(c[0][2] - part[0][0][2]) <= 0.5f) {
      const float dx = c[0][1] - part[0][0][1];
      if (Contains(whole, part, dx, 0)) return dx;
    }
  return std::nullopt;
}

struct CompositesOutsideTest : BatchTest {
  void SetUp() override {
    BatchTest::SetUp();
    WriteLayout("Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum;ANNumLat1\n65;g65;65;65\n67;g67;67;67\n97;g97;97;97\n101;g101;101;101\n224;g224;224;224\n228;g228;228;228\n233;g233;233;233\nEndtable;;\n");
    font = dir / "Sans.qk";
    ASSERT_TRUE(MakeUnicodeFont(font));
    ASSERT_NE(Open(font), nullptr);
    std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
  }
  std::string font;
  ScriptedDialogs dialogs;
};

TEST_F(CompositesOutsideTest, TheSevenPlacementsOnRealAccents) {
  const Stored a = Get(97), dieresis = Get(776);
  const float L = a.h[12] - a.h[9], R = a.h[13] + a.h[11];
  const float lsb = dieresis.h[9], width = dieresis.h[10], rsb = dieresis.h[11], total = dieresis.h[8];
  float minX = a.p.x[0], maxX = a.p.x[0];
  for (float x : a.p.x) minX = std::min(minX, x), maxX = std::max(maxX, x);
  const float centre = (minX + maxX) / 2 - (dieresis.h[12] + dieresis.h[13]) / 2.0f;
  const float centreTotal = (L + R) / 2 - ((dieresis.h[12] - lsb) + (dieresis.h[13] + rsb)) / 2;
  struct Mode {
    int id;
    const char* caption;
    float dx, dy;
    float left, right;  // the composite's edges
  };
  const Mode modes[] = {
      {1041, "LSB / LSB", L + lsb, 120, L, L + total},
      {1042, "RSB / RSB", R - rsb - width, 120, R - total, R},
      {1013, "LSB / RSB", R + lsb, 120, L, R + total},
      {1044, "RSB / LSB", L - rsb - width, 120, L - total, R},
      {1045, "Center Width", centre, 120, centre - lsb, centre - lsb + total},
      {1125, "Center Total Width", centreTotal, 120, centreTotal - lsb, centreTotal - lsb + total},
      {1043, "Numeric :", 300, 700, L, R},  // the y-Offset plays no part
  };
  for (const Mode& m : modes) {
    for (int keep : {0, 1}) {
      SCOPED_TRACE(std::string(m.caption) + (keep ? " keeping the width" : ""));
      dialogs.answers.push_back([&](CDialog& d) {
        SetText(d, IDC_MCOMP_BASE_CHARS, "97");
        SetText(d, IDC_MCOMP_COMPOSITES, "228");
        SetText(d, IDC_MCOMP_ACCENT, "776");
        SetText(d, IDC_MCOMP_X, "300");
        SetText(d, IDC_MCOMP_Y, "700");
        SetText(d, IDC_MCOMP_Y_OFFSET, "120");
        d.CheckDlgButton(IDC_MCOMP_KEEP_WIDTH, static_cast<UINT>(keep));
        for (int id : {1041, 1042, 1013, 1044, 1045, 1125, 1043}) d.CheckDlgButton(id, id == m.id ? 1 : 0);
        d.OnOK();
      });
      dialogs.answers.push_back([](CDialog& d) { d.EndDialog(IDC_CONFIRM_ALWAYS); });  // 228 exists from the 2nd run
      ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MERGE_COMPOSITES));
      dialogs.answers.clear();
      const Stored c = Get(228);
      ASSERT_EQ(c.p.k.size(), a.p.k.size() + dieresis.p.k.size());
      // A stored character begins at x 0: the composite comes back moved by s.
      const float s = c.p.x[0] - a.p.x[0];
      const std::vector<Contour> whole = Contours(c.p);
      EXPECT_TRUE(Contains(whole, Contours(a.p), s, 0));
      EXPECT_TRUE(Contains(whole, Contours(dieresis.p), m.dx + s, m.dy));
      const float left = c.h[12] - c.h[9] - s, right = c.h[13] + c.h[11] - s;
      const bool moves = !keep && m.id != 1043;
      // The header holds whole units: the halves of the centred modes are rounded.
      EXPECT_NEAR(left, moves ? m.left : L, 2.0f);
      EXPECT_NEAR(right, moves ? m.right : R, 2.0f);
      EXPECT_EQ(c.h[3], 228);
    }
  }
}

TEST_F(CompositesOutsideTest, CompositesFollowTheirScaledBase) {
  // à and ä from a and the two accents, then a scaled by 110 % and the composites
  // brought up to date.
  const std::string list = dir / "composites.txt";
  std::ofstream(list) << "/lower case\r\n224;97;768\r\n228;97;776\r\n233;101;769\r\n";
  dialogs.answers.push_back([&](CDialog& d) {
    d.CheckDlgButton(IDC_MCOMP_FROM_FILE, 1);
    SetText(d, IDC_MCOMP_FILE, list);
    SetText(d, IDC_MCOMP_Y_OFFSET, "0");
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MERGE_COMPOSITES));
  const Stored grave = Get(224), dieresis = Get(228), eacute = Get(233);
  ASSERT_GT(grave.p.k.size(), Get(97).p.k.size());
  const Stored original97 = Get(97);

  Select(frame, {97});
  dialogs.answers.push_back([](CDialog& d) {
    SetText(d, 1040, "110");
    SetText(d, 1041, "110");
    SetRadio(d, 1055, 1057, 1056);  // about the coordinate origin
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_SCALE));
  g_fBatchScaleX = g_fBatchScaleY = 100, g_nBatchScaleOrigin = 1;
  const Stored scaled = Get(97);

  ScriptedUi ui;
  ui.fileAnswers.push_back(FileDialogAnswer{{list}, 1});
  std::vector<std::string> bases;
  dialogs.answers.push_back([&](CDialog& d) {
    auto& r = static_cast<CReplaceCompositeDlg&>(d);
    r.OnBrowse();
    CString s;
    for (int i = 0; i < r.m_listComposites.GetCount(); ++i) bases.push_back((r.m_listComposites.GetText(i, s), s.str()));
    r.m_listComposites.SetCheck(0, 1);  // 97
    r.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_REPLACE_BASE_CHARACTERS));
  EXPECT_EQ(bases, (std::vector<std::string>{"97", "101"}));
  const std::vector<Contour> oldBase = Contours(original97.p), newBase = Contours(scaled.p);
  for (auto [n, before] : {std::pair{224, &grave}, {228, &dieresis}}) {
    SCOPED_TRACE(n);
    // Stored characters begin at x 0, so each part is found up to a horizontal shift.
    const std::vector<Contour> was = Contours(before->p), now = Contours(Get(n).p);
    const std::optional<float> baseShift = FindShift(was, oldBase);
    ASSERT_TRUE(baseShift);
    const std::vector<Contour> accent = Without(was, oldBase, *baseShift);
    ASSERT_FALSE(accent.empty());
    EXPECT_EQ(now.size(), accent.size() + newBase.size());
    // The accent's contours keep their shape; the base's are the scaled a's, point for
    // point.
    const std::optional<float> accentShift = FindShift(now, accent), newShift = FindShift(now, newBase);
    ASSERT_TRUE(accentShift);
    ASSERT_TRUE(newShift);
    EXPECT_FALSE(FindShift(now, oldBase));
  }
  EXPECT_EQ(Get(233).p, eacute.p);  // base 101 was not chosen
}

// ------------------------------------------------------------------ EPS Output

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Ghostscript's rendering of an EPS file (cropped to its bounding box) as grey levels;
// the ink's extent in pixels, or false for a blank or unreadable page.
bool InkExtent(const std::string& eps, const std::string& pgm, int& width, int& height) {
  Run("gs -q -dSAFER -dNOPAUSE -dBATCH -dEPSCrop -sDEVICE=pgmraw -r150 -sOutputFile=" + pgm + " " + eps + " 2>&1");
  std::string bytes = Slurp(pgm);
  // The header without its comment lines.
  for (std::size_t hash; (hash = bytes.find("\n#")) != std::string::npos && hash < 64;)
    bytes.erase(hash + 1, bytes.find('\n', hash + 1) - hash);
  int w = 0, h = 0, max = 0, used = 0;
  if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used) != 3 || w <= 0 || h <= 0) return false;
  const std::size_t start = static_cast<std::size_t>(used) + 1;
  if (bytes.size() < start + static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return false;
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (static_cast<unsigned char>(bytes[start + static_cast<std::size_t>(y * w + x)]) < 128)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  width = x1 - x0 + 1, height = y1 - y0 + 1;
  return x1 >= 0;
}

TEST_F(CompositesOutsideTest, EpsOutputWritesFilesGhostscriptRenders) {
  // The program's own export: the output beside the font under its name.
  ASSERT_EQ(velmora::GetQKtoEPSEntry(), velmora::DefaultQKtoEPSEntry());
  ASSERT_TRUE(main->QueryCommand(ID_BATCH_EPS_OUTPUT).m_bEnabled);
  ScriptedUi ui;
  auto exportWith = [&](const std::function<void(CDialog&)>& set) {
    dialogs.answers.push_back([set](CDialog& d) {
      set(d);
      d.OnOK();
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_EPS_OUTPUT));
  };
  Select(frame, {65, 67});  // the grid's selection plays no part
  exportWith([](CDialog& d) { SetText(d, IDC_EPS_SINGLE_NUMBER, "97"); });
  for (const auto& m : ui.shown) ADD_FAILURE() << m.text;
  const std::string single = dir / "Sans.eps";
  ASSERT_TRUE(std::filesystem::exists(single));
  int w = 0, h = 0;
  ASSERT_TRUE(InkExtent(single, dir / "a.pgm", w, h));
  // The rendered a has the proportions of its outline.
  const Stored a = Get(97);
  const double outline = static_cast<double>(a.h[13] - a.h[12]) / (a.h[15] - a.h[14]);
  EXPECT_NEAR(static_cast<double>(w) / h, outline, 0.1 * outline) << w << " x " << h;

  // A group: one file for each character the font holds in it.
  exportWith([](CDialog& d) {
    for (int id : {IDC_EPS_SINGLE, IDC_EPS_ALL, IDC_EPS_GROUP}) d.CheckDlgButton(id, id == IDC_EPS_GROUP ? 1 : 0);
    SetText(d, IDC_EPS_GROUP_FROM, "97");
    SetText(d, IDC_EPS_GROUP_TO, "101");
  });
  for (int n : {97, 101}) {
    char name[32];
    std::snprintf(name, sizeof name, "Sans_%05d.eps", n);
    ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(InkExtent(dir / name, dir / "g.pgm", w, h)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "Sans_00098.eps"));

  // Without "Allow Overwrite" an existing file stays, with the export's message.
  const std::string before = Slurp(single);
  ui.shown.clear();
  exportWith([](CDialog& d) { SetText(d, IDC_EPS_SINGLE_NUMBER, "101"); });
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "QK->EPS: EPS file alreay exists - not superseeded");
  EXPECT_EQ(Slurp(single), before);
}

}  // namespace
