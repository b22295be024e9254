// The hint analysis on real fonts: DejaVu Sans and Liberation Serif as QK fonts at body
// size 15000 through the converter's two-pass autohinting file (pixel size 15, the serif
// height left at its start value so that serifs are looked for). The letters carry their
// stems, serifs, zones, peaks and curved stems; every glyph of both fonts runs (in shards
// of glyphs) and its hints name points, stems and zones that exist, with stems a whole
// number of pixels wide, extremum points extreme, and the outline within two pixel sizes
// of its source.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine_fixture.h"
#include "engine_qi_data.h"
#include "engine_runs.h"
#include "file_access.h"
#include "lodrix.h"
#include "outline_rings.h"
#include "real_glyphs.h"

namespace {

int quiet(int, const char*) { return 0; }

constexpr double kScale = 15000.0 / 2048.0;
constexpr int kShards = 8;

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

int korrin_number(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return 101 + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return 301 + (name[0] - 'a');
  static const char* figures[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (int k = 0; k < 10; ++k)
    if (name == figures[k]) return 510 + k;
  if (name == "less") return 601;
  if (name == "greater") return 602;
  return 0;
}

struct Stored {
  std::vector<short> kinds;
  std::vector<float> x, y;
  std::vector<int> last_point;
  std::map<int, std::vector<std::vector<int>>> hints;  // kind -> entries
  bool Has(int kind) const { return hints.count(kind) && !hints.at(kind).empty(); }
};

class QIHints : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    char buf[4096];
    old = ::getcwd(buf, sizeof buf) ? buf : "";
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  }
  void TearDown() override {
    if (!old.empty() && ::chdir(old.c_str()) != 0) ADD_FAILURE() << "chdir";
    EngineTest::TearDown();
  }
  // The letters (with their suite numbers) and, with a shard, every glyph of that shard
  // numbered from 2000 on.
  void MakeFont(const std::string& font, int shard = -1) {
    std::string error;
    const auto& all = real_glyphs::of_font(font, &error);
    ASSERT_FALSE(all.empty()) << error;
    int index = 0;
    for (const auto& g : all) {
      ++index;
      if (g.n() == 0) continue;
      int n = korrin_number(g.name);
      if (n == 0 && shard >= 0 && index % kShards == shard) n = 2000 + index;
      if (n == 0 || glyphs.count(n)) continue;
      real_glyphs::Glyph s = g;
      for (float& v : s.x) v = static_cast<float>(std::lround(v * kScale));
      for (float& v : s.y) v = static_cast<float>(std::lround(v * kScale));
      s.advance = static_cast<int>(std::lround(g.advance * kScale));
      glyphs[n] = s;
    }
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", (dir / "zvxfont.qk").c_str());
    p.m_nCommandCode = 1;
    p.m_nUnit = 40;
    p.AllocIOBuffer();
    QKFontHeader h{};
    Lodrix_OpenFont(&p, &h);
    ASSERT_EQ(p.m_nStatus, 0);
    {
      // Cap height, x-height and descender come from the key characters H, x and p.
      HandleClass buf(p.m_hIOBuffer, 1);
      h.Word(QKFontHeader::kCapHeight) = h.Word(QKFontHeader::kXHeight) = h.Word(QKFontHeader::kDistance) = 0;
      Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
    }
    for (auto& [n, g] : glyphs) {
      QKCharData c;
      real_glyphs::to_char_data(g, c);
      std::memcpy(p.m_szCommand, "write", 5);
      Lodrix_SaveCharKXY(&p, n, &c);
      ASSERT_EQ(p.m_nStatus, 0) << n;
      std::memcpy(p.m_szCommand, "read ", 5);
    }
    Lodrix_SaveFont(&p);
    Lodrix_CloseFont(&p);
    dir.Write("groups.da", "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
    dir.Write("measure.bf", "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n");
    dir.Write("white.bf", "chi\nchs 313\nend\n");
    dir.Write("all.bf", "chi\ncha\nend\n");
    dir.Write("keychar.bf", "chi\nchs 108,324,316\nend\n");
    dir.Write("prep.bf",
              "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\n"
              "slm 1.200,30.000\nxbm 150.000,200.000\nybm 150.000,200.000\nend\n");
  }
  // The converter's two passes without its serif height.
  void Autohint(const std::string& both = "") {
    auto pass = [](int ppa, const std::string& extra) {
      return "arc 9999,9999,9999\ntyp zvxfont.qk,groups.da,zvxfont.qi\nppa " + std::to_string(ppa) +
             "\nchs 3\nsgr 2\npgr 1000,1000\npto  10.0\nfli 11\nfst 1\npbm   1.0\n" + extra + "run\n";
    };
    state->block.command_file = dir.Write("run.bef", pass(13, both + "fhl 0\n") + "chi\n" + pass(25, both) + "end\n");
    std::vector<char> out(4096);
    testing::internal::CaptureStdout();
    EXPECT_EQ(qi1(&quiet, out.data()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ProtocolExists()) << Protocol();
    Read();
  }
  void Read() {
    QI_FILE* f = nullptr;
    int st = 0;
    qifile_command(qi::kOpenReadOnly, f, (dir / "zvxfont.qi").c_str(), 0, st);
    ASSERT_EQ(st, 0);
    stem_pairs = f->fort.count;
    zones = f->fogl.count;
    for (const auto& [n, g] : glyphs) {
      CharacterRecord r;
      long k = n;
      if (qi_character_io(1, f, r, k) != 0) continue;
      Stored& s = stored[n];
      s.kinds.assign(r.points.kind.begin(), r.points.kind.begin() + r.points.count);
      s.x.assign(r.points.x.begin(), r.points.x.begin() + r.points.count);
      s.y.assign(r.points.y.begin(), r.points.y.begin() + r.points.count);
      s.last_point.assign(r.contours.last_point.begin(), r.contours.last_point.begin() + r.contours.count);
      if (!r.hints) continue;
      for (int kind = 1; kind <= kHintKinds; ++kind) {
        const HintList& l = r.hints->Kind(kind);
        for (int e = 0; e < l.count; ++e) {
          const std::int16_t* w = l.Entry(e);
          s.hints[kind].emplace_back(w, w + l.Words());
        }
      }
    }
    qifile_command(qi::kClose, f, (dir / "zvxfont.qi").c_str(), 0, st);
  }
  // The checks that hold for every glyph.
  void CheckEveryGlyph() {
    int missing = 0;
    for (const auto& [n, g] : glyphs) {
      if (!stored.count(n)) {
        ++missing;
        continue;
      }
      const Stored& s = stored.at(n);
      const int points = static_cast<int>(s.kinds.size());
      EXPECT_EQ(outline_rings::compare_shape(g.kinds.data(), g.x.data(), g.y.data(), g.n(), s.kinds.data(),
                                             s.x.data(), s.y.data(), points, 30, 60, LeftEdge(s) - LeftEdge(g)),
                "")
          << "character " << n << " " << g.name;
      int first = 0;
      for (int last : s.last_point) {
        ASSERT_LT(last, points) << n;
        EXPECT_EQ(s.x[static_cast<std::size_t>(first)], s.x[static_cast<std::size_t>(last)]) << n;
        EXPECT_EQ(s.y[static_cast<std::size_t>(first)], s.y[static_cast<std::size_t>(last)]) << n;
        first = last + 1;
      }
      // A point that carries an extremum hint is extreme among its neighbours in the stored
      // (fitted) outline: y for kinds 6, 8 and 9, x for kinds 7 and 10.
      auto ring_of = [&](int p, int& prev, int& next) {
        int f = 0;
        for (int last : s.last_point) {
          if (p <= last) {
            prev = p == f ? last - 1 : p - 1;
            next = p == last ? f + 1 : p + 1;
            return true;
          }
          f = last + 1;
        }
        return false;
      };
      for (int kind : {6, 7, 8, 9, 10}) {
        if (!s.hints.count(kind)) continue;
        for (const auto& e : s.hints.at(kind)) {
          int prev = 0, next = 0;
          if (e[0] < 0 || e[0] >= points || !ring_of(e[0], prev, next)) continue;
          const auto& v = kind == 7 || kind == 10 ? s.x : s.y;
          const double here = v[static_cast<std::size_t>(e[0])];
          EXPECT_LE((here - v[static_cast<std::size_t>(prev)]) * (v[static_cast<std::size_t>(next)] - here), 0)
              << n << " " << g.name << " kind " << kind << " point " << e[0];
        }
      }
      for (const auto& [kind_, entries] : s.hints)
        for (const auto& e : entries) {
          const int kind = kind_, number = n;
          auto point = [&](int w) { EXPECT_TRUE(w >= 0 && w < points) << number << " kind " << kind << " point " << w; };
          switch (kind) {
            case 1: case 2: case 6: case 7: case 13: case 20: case 21: point(e[0]); break;
            case 3: case 8: case 14:
              point(e[0]);
              EXPECT_TRUE(e[1] == -1 || (e[1] >= 0 && e[1] < zones)) << n << " kind " << kind << " zone " << e[1];
              break;
            case 4: case 5: case 9: case 10:
              point(e[0]), point(e[1]);
              EXPECT_TRUE(e[2] == -1 || (e[2] >= 0 && e[2] < stem_pairs)) << n << " kind " << kind;
              if (kind == 4 || kind == 5) {
                const auto& v = kind == 4 ? s.y : s.x;
                const double d = std::fabs(v[static_cast<std::size_t>(e[0])] - v[static_cast<std::size_t>(e[1])]);
                EXPECT_EQ(std::fmod(d, 15.0), 0.0) << n << " " << g.name << " kind " << kind << " width " << d;
              }
              break;
            case 15:
              point(e[0]), point(e[1]);
              EXPECT_TRUE(e[2] == -1 || (e[2] >= 0 && e[2] < stem_pairs)) << n;
              EXPECT_TRUE(e[3] == -1 || (e[3] >= 0 && e[3] < zones)) << n;
              break;
            default: break;
          }
        }
    }
    EXPECT_EQ(missing, 0);
  }
  template <class G>
  static float LeftEdge(const G& g) {
    float m = 1e9f;
    for (float v : g.x) m = std::min(m, v);
    return g.x.empty() ? 0 : m;
  }
  const Stored& Of(char c) {
    const int n = korrin_number(std::string(1, c));
    EXPECT_TRUE(stored.count(n)) << c;
    return stored[n];
  }
  // The kind-5 widths of a letter.
  std::vector<double> VerticalStems(char c) {
    std::vector<double> out;
    const Stored& s = Of(c);
    if (s.hints.count(5))
      for (const auto& e : s.hints.at(5))
        out.push_back(std::fabs(s.x[static_cast<std::size_t>(e[0])] - s.x[static_cast<std::size_t>(e[1])]));
    return out;
  }
  static std::map<std::string, double> Measured(const std::string& font) {
    std::map<std::string, double> out;
    const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                            "/tests/conversion/measure_stems.py " + font + " l H I";
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char name[64];
    double w;
    while (std::fscanf(p, "%63s %lf", name, &w) == 2) out[name] = w * kScale;
    ::pclose(p);
    return out;
  }
  void ExpectStemsMeasured(const std::string& font) {
    const auto measured = Measured(font);
    ASSERT_EQ(measured.size(), 3u);
    for (char c : {'l', 'H', 'I'}) {
      const auto widths = VerticalStems(c);
      ASSERT_FALSE(widths.empty()) << c;
      bool near = false;
      for (double w : widths) near |= std::fabs(w - measured.at(std::string(1, c))) <= 30;
      EXPECT_TRUE(near) << c << " measured " << measured.at(std::string(1, c)) << " first " << widths[0];
    }
  }

  std::map<int, real_glyphs::Glyph> glyphs;
  std::map<int, Stored> stored;
  int stem_pairs = 0, zones = 0;
  std::string old;
};

TEST_F(QIHints, DejaVuSansLettersCarryStemsZonesAndPeaks) {
  MakeFont(kDejaVu);
  Autohint();
  CheckEveryGlyph();
  // Zones on every one of them; horizontal straight stems where the letter has bars, vertical
  // ones where it has straight sides (the arches of n, m, u and the diagonals of x and z
  // are no straight stems).
  for (char c : std::string("HILETnmuxz")) EXPECT_TRUE(Of(c).Has(3)) << c;
  for (char c : std::string("HLETz")) EXPECT_TRUE(Of(c).Has(4)) << c;
  for (char c : std::string("HILETnmu")) EXPECT_TRUE(Of(c).Has(5)) << c;
  for (char c : std::string("AVW")) EXPECT_TRUE(Of(c).Has(14)) << c;
  for (int n : {601, 602}) EXPECT_TRUE(stored[n].Has(13)) << n;
  // The round letters carry their curve extrema and curved stems (kinds 6 to 10).
  for (char c : std::string("obdecs")) {
    bool curves = false;
    for (int kind = 6; kind <= 10; ++kind) curves |= Of(c).Has(kind);
    EXPECT_TRUE(curves) << c;
  }
  // Curved stems between two extrema (kind 9 or 10) on the letters whose contours come
  // outer first (DejaVu's o has its counter first, which makes it a contour group of its
  // own, so its sides pair with nothing).
  std::string curved;
  for (char c = 'a'; c <= 'z'; ++c)
    if (Of(c).Has(9) || Of(c).Has(10)) curved += c;
  EXPECT_GE(curved.size(), 3u) << curved;
  ExpectStemsMeasured(kDejaVu);
}

TEST_F(QIHints, LiberationSerifCapitalsCarryTheirSerifs) {
  // Liberation Serif's serifs are slabs without a bracket: they count with psa 3.
  MakeFont(kSerif);
  Autohint("psa 3\n");
  CheckEveryGlyph();
  for (char c : std::string("HI")) {
    ASSERT_TRUE(Of(c).Has(15)) << c;
    std::set<int> zones_seen;
    for (const auto& e : Of(c).hints.at(15)) zones_seen.insert(e[3]);
    EXPECT_TRUE(zones_seen.count(2)) << c;
    EXPECT_TRUE(zones_seen.count(0)) << c;
  }
  for (char c : std::string("HLET")) EXPECT_TRUE(Of(c).Has(4)) << c;
  for (char c : std::string("HILET")) EXPECT_TRUE(Of(c).Has(5)) << c;
  ExpectStemsMeasured(kSerif);
}

class QIHintsShards : public QIHints, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(QIHintsShards, EveryGlyphRunsClean) {
  MakeFont(std::get<0>(GetParam()), std::get<1>(GetParam()));
  Autohint();
  CheckEveryGlyph();
}

INSTANTIATE_TEST_SUITE_P(Fonts, QIHintsShards,
                         ::testing::Combine(::testing::Values(kDejaVu, kSerif), ::testing::Range(0, kShards)));

}  // namespace
