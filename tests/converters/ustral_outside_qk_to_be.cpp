// DejaVu Sans through the QK to BE export: Kerbol reads every character back under its
// number with the QK header's total width, edges and extents and its contour count; the
// BE outlines, placed by their own side bearings, follow the QK outlines as the display
// draws them (Shapely); the EPS files of the BE font render in Ghostscript like those of
// the QK font.
//
// The characters are a fixed sample of the font (every 16th glyph and the ones named
// below); KORRIN_FULL_FONTS=1 takes every glyph. The tests share one conversion (see
// convert_sample).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include "feylon.h"
#include "file_access.h"
#include "global_memory.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"
#include "qkbe_display.h"
#include "qkbe_test.h"
#include "ui_services.h"
#include "ustral_render.h"

using namespace ustral_render;

namespace {

using Polygons = std::vector<std::vector<std::pair<double, double>>>;

int run_qk_to_be(const std::string& qk, const std::string& be) {
  std::vector<std::int16_t> qk_io(1000000), qk_points(1000000), be_io(1000000), be_points(1000000);
  std::vector<float> x(30000), y(30000), bx(30000), by(30000);
  std::vector<short> k(30000), bk(30000);
  std::vector<int> source(30000);
  std::vector<std::vector<char>> w(6, std::vector<char>(120000));
  return QKtoBE(qk.c_str(), be.c_str(), qk_io.data(), qk_points.data(), x.data(), y.data(),
                k.data(), be_io.data(), be_points.data(), w[0].data(), w[1].data(), w[2].data(),
                w[3].data(), w[4].data(), w[5].data(), source.data(), bx.data(), by.data(),
                bk.data());
}

// The glyphs the EPS comparison renders, and some whose curves reach their x extent
// through a Bezier piece that spans an extremum (its control points lie outside).
const char* const kNamed[] = {"a", "B", "g", "o", "eight", "percent", "Q", "at", "ampersand", "S",
                              "C", "G", "O", "c", "e", "s", "zero", "six", "nine", "copyright"};
constexpr int kExtra[] = {71, 84, 3491, 3492, 615, 1637, 2073};

bool full_font() {
  const char* v = std::getenv("KORRIN_FULL_FONTS");
  return v && std::string(v) == "1";
}

// The QK font of the sample (or of every glyph), its characters read back, and the BE
// font QKtoBE made of it. The two fonts live in the build tree and are shared by the
// test programs: the first one converts under a lock, the others wait and read; a test
// program built after the fonts were made makes them again.
struct Converted {
  ScopedTempDir dir;  // for the files a test writes
  std::string qk, be;
  int status = -1;
  bool quiet = true;
  qkbe_test::Font source, bezier;
};

std::int64_t modified(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                                        : -1;
}

std::unique_ptr<Converted> convert_sample() {
  auto c = std::make_unique<Converted>();
  const std::string folder = std::string(KORRIN_BINARY_DIR) + "/ustral_qk_to_be";
  ::mkdir(folder.c_str(), 0777);
  const std::string base = folder + (full_font() ? "/dejavu-all" : "/dejavu-sample");
  c->qk = base + ".qk";
  c->be = base + ".be";
  const int lock = ::open((base + ".lock").c_str(), O_CREAT | O_RDWR, 0666);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  const std::int64_t made = modified(c->be);
  if (made < 0 || made < modified("/proc/self/exe") || made < modified(real_glyphs::default_path())) {
    std::set<int> wanted(std::begin(kExtra), std::end(kExtra));
    for (const char* name : kNamed) wanted.insert(glyph_of(name));
    std::vector<std::pair<int, Glyph>> glyphs;
    int i = 0;
    for (const auto& r : real_glyphs::dejavu_sans()) {
      if (r.n() == 0) continue;
      if (!full_font() && i++ % 16 != 0 && !wanted.count(r.index)) continue;
      Glyph g;
      g.k = r.kinds;
      g.x = r.x;
      g.y = r.y;
      g.header(r.index, static_cast<float>(r.lsb), 0);
      g.h[8] = static_cast<float>(r.advance);
      glyphs.push_back({r.index, g});
    }
    const std::string part = c->qk + ".part";
    write_font(part, glyphs);
    std::rename(part.c_str(), c->qk.c_str());
    ScriptedUi ui;
    c->status = run_qk_to_be(c->qk, c->be);
    c->quiet = ui.shown.empty();
  } else {
    c->status = 0;
  }
  c->source = qkbe_test::read_font(c->qk, true);
  c->bezier = qkbe_test::read_font(c->be, false);
  if (lock >= 0) ::close(lock);
  return c;
}

class UstralQKtoBEDejaVu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!font_) font_ = convert_sample();
  }
  static void TearDownTestSuite() { font_.reset(); }
  void SetUp() override {
    ASSERT_EQ(font_->status, 0);
    ASSERT_TRUE(font_->quiet);
    ASSERT_EQ(font_->source.status, 0);
    ASSERT_EQ(font_->bezier.status, 0);
    ASSERT_GT(font_->source.chars.size(), full_font() ? 1000u : 300u);
    ASSERT_EQ(font_->bezier.chars.size(), font_->source.chars.size());
  }
  static std::unique_ptr<Converted> font_;
};
std::unique_ptr<Converted> UstralQKtoBEDejaVu::font_;

void put(std::ofstream& out, const char* tag, const Polygons& polys, double dx = 0) {
  for (const auto& p : polys) {
    if (p.size() < 3) continue;  // a contour of one point (the display leaves it out)
    out << tag << " " << p.size();
    for (const auto& q : p) out << " " << q.first + dx << " " << q.second;
    out << "\n";
  }
}

TEST_F(UstralQKtoBEDejaVu, KerbolReadsEveryCharacterWithItsHeader) {
  const auto& qk = font_->source;
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", font_->be.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 45;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenFont(&access, &header);
  ASSERT_EQ(access.m_nStatus, 0) << font_->be;
  std::memcpy(access.m_szCommand, "read ", 5);
  int moved = 0;
  for (const auto& q : qk.chars) {
    QKCharData g;
    Kerbol_GetCharKXY(&access, q.number, &g);
    ASSERT_EQ(g.m_header[3], q.number);
    SCOPED_TRACE(q.number);
    EXPECT_NEAR(g.m_header[8], q.h[8], 0.5) << "total width";
    EXPECT_EQ(g.m_nContours, (char_geometry::get_pair(q.area.data()) - 2) / 6);
    if (q.n() > 0) {
      // The extents take in the control points: they hold the QK extents, and the side
      // bearings keep the QK character's left and right edges.
      const float width = g.m_header[13] - g.m_header[12];
      EXPECT_GE(width, q.h[13] - q.h[12] - 1);
      EXPECT_LE(g.m_header[14], q.h[14] + 1);
      EXPECT_GE(g.m_header[15], q.h[15] - 1);
      EXPECT_NEAR(g.m_header[10], width, 1.0) << "width";
      EXPECT_NEAR(g.m_header[9] + width + g.m_header[11], q.h[9] + q.h[13] - q.h[12] + q.h[11], 1.5)
          << "the edges moved apart";
      moved += std::fabs(g.m_header[9] - q.h[9]) > 0.5f;
    }
    g.FreeArrays();
  }
  EXPECT_GT(moved, 0) << "no character has control points outside its QK extent";
  Kerbol_CloseFont(&access);
}

// The BE outline, placed at the QK character's left edge by its own left side bearing,
// lies within 5 units, the fitting tolerance, of the QK outline plus the flattening of
// the two outlines, with areas within 1 per cent: every character. The flattening: the
// display's polygon of the QK curves holds whole units (up to 1.4 off) and cuts its arcs
// into chords (about 1 unit off on the large ones), the BE pieces are taken at 32 points
// each; on the whole font the largest distance is 7.2.
TEST_F(UstralQKtoBEDejaVu, BEOutlinesFollowTheQKOutlines) {
  const auto& qk = font_->source;
  const auto& bezier = font_->bezier;
  const std::string list = font_->dir / "outlines.txt";
  std::ofstream out(list);
  int written = 0;
  for (std::size_t i = 0; i < qk.chars.size(); ++i) {
    const auto& q = qk.chars[i];
    const auto& c = bezier.chars[i];
    ASSERT_EQ(q.number, c.number);
    if (q.n() < 4) continue;
    out << "char " << q.number << "\n";
    put(out, "qk", qkbe_test::qk_polygons(q));
    // A BE record holds its points from its x min = 0; its left edge is -h9.
    const double left_edge = q.h[12] - q.h[9];
    put(out, "be", qkbe_test::be_polygons(c, 32), left_edge + c.h[9]);
    ++written;
  }
  out.close();
  ASSERT_GT(written, 0);
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/conversion/check_qkbe_shapely.py '" + list + "' 7.5 1.0";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(UstralQKtoBEDejaVu, EPSOfTheBEFontRendersLikeThatOfTheQKFont) {
  ScriptedUi ui;
  const auto& dir = font_->dir;
  for (const char* name : {"a", "B", "g", "o", "eight", "percent", "Q", "at", "ampersand", "S"}) {
    const int n = glyph_of(name);
    ASSERT_GE(n, 0) << name;
    ASSERT_EQ(export_font(font_->qk, 1, 0, n, 0, 1, dir / "q", Params(), 0), 0) << name;
    ASSERT_EQ(export_font(font_->be, 1, 0, n, 0, 1, dir / "b", Params(), 1), 0) << name;
    const Grey q = gs_render(dir / "q.eps", 300, dir / "q.pgm");
    const Grey b = gs_render(dir / "b.eps", 300, dir / "b.pgm");
    ASSERT_GT(q.w, 0) << name;
    ASSERT_GT(b.w, 0) << name;
    EXPECT_EQ(far_differences(q, b, 1), 0) << name;
  }
  EXPECT_TRUE(ui.shown.empty()) << ui.shown.front().text;
}

}  // namespace
