// Side converter speed: QKtoBE of a 3,000-character QK font (DejaVu Sans, its glyphs
// repeated), and a customer-format round trip of 3,000 BE characters (TeX Gyre Heros on a
// 15,000-unit cell): aim under 1 s each.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "be_glyphs.h"
#include "nadrel_support.h"
#include "real_glyphs.h"
#include "ustral_support.h"

namespace {

// Times two converters on fonts of this many characters, built from real outlines before the timed
// loops start. One benchmark turns a QK font into a BE font using work arrays allocated once; the
// other writes a BE font to the customer format and reads it back, with standard output redirected
// around each pass. Source glyphs are reused in turn until the count is reached.
constexpr int kCharacters = 3000;

// The standard output silenced while the converters print their progress lines.
struct QuietOutput {
  int saved = -1;
  QuietOutput() {
    // Text buffered earlier must leave before descriptor 1 is redirected, or it would be lost to
    // the null device.
    std::fflush(stdout);
    saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
  }
  ~QuietOutput() {
    // Flushing comes before the descriptor is restored, so progress lines still in the buffer go
    // to the null device and not to the real output.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
  }
};

void BM_QKtoBE(benchmark::State& st) {
  ScopedTempDir dir;
  const std::string qk = dir / "f.qk", be = dir / "f.be";
  std::vector<std::pair<int, ustral_test::Glyph>> glyphs;
  const auto& src = real_glyphs::dejavu_sans();
  // The index counts glyphs looked at, while the size counts those kept, so skipped empty glyphs
  // do not shorten the font. The emptiness test also keeps the modulo from dividing by zero.
  for (std::size_t i = 0; glyphs.size() < kCharacters && !src.empty(); ++i) {
    const auto& r = src[i % src.size()];
    if (r.n() == 0) continue;
    ustral_test::Glyph g;
    g.k = r.kinds;
    g.x = r.x;
    g.y = r.y;
    g.header(static_cast<int>(glyphs.size()) + 1, static_cast<float>(r.lsb), 0);
    glyphs.push_back({static_cast<int>(glyphs.size()) + 1, g});
  }
  ustral_test::write_font(qk, glyphs);
  std::vector<std::int16_t> qk_io(1000000), qk_points(1000000), be_io(1000000), be_points(1000000);
  std::vector<float> x(30000), y(30000), bx(30000), by(30000);
  std::vector<short> k(30000), bk(30000);
  std::vector<int> source(30000);
  std::vector<std::vector<char>> w(6, std::vector<char>(120000));
  for (auto _ : st) {
    const int status = QKtoBE(qk.c_str(), be.c_str(), qk_io.data(), qk_points.data(), x.data(),
                              y.data(), k.data(), be_io.data(), be_points.data(), w[0].data(),
                              w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data(),
                              source.data(), bx.data(), by.data(), bk.data());
    if (status != 0) st.SkipWithError("QKtoBE failed");
  }
}
BENCHMARK(BM_QKtoBE)->Unit(benchmark::kMillisecond);

void BM_CustomerRoundTrip(benchmark::State& st) {
  ScopedTempDir dir;
  const std::string be = dir / "f.be", out = dir / "f.256", back = dir / "b.be";
  std::vector<nadrel_test::BEChar> chars;
  const auto& src = be_glyphs::heros();
  for (std::size_t i = 0; chars.size() < kCharacters && !src.empty(); ++i) {
    const auto& g = src[i % src.size()];
    nadrel_test::BEChar c;
    // One number in each hundred is left out: size 98 gives 99, size 99 gives 101 and size 198
    // gives 201.
    c.number = static_cast<int>(chars.size() + chars.size() / 99) + 1;  // cells 1 .. 99
    if (c.number % 100 == 0) ++c.number;
    c.k = g.kinds;
    float xmin = 0;
    for (int p = 0; p < g.n(); ++p) xmin = p == 0 ? g.x[p] : std::min(xmin, g.x[p]);
    for (int p = 0; p < g.n(); ++p) {
      // The outline is moved so that its leftmost point lies at 0, and the removed offset is kept
      // as the side bearing below. With xmin 40, a point at 100 becomes 900 and the bearing is
      // 600.
      c.x.push_back(std::round((g.x[p] - xmin) * 15));
      c.y.push_back(std::round(g.y[p] * 15));
    }
    c.lsb = std::round(xmin * 15);
    c.total = 15000;
    chars.push_back(std::move(c));
  }
  if (nadrel_test::write_be_font(be, chars) != 0) st.SkipWithError("no BE font");
  for (auto _ : st) {
    QuietOutput quiet;
    int status = WriteMarbecFile(be.c_str(), out.c_str(), "Typeface", "VRQ");
    std::remove(back.c_str());
    ReadMarbecFile(&status, out.c_str(), back.c_str());
    if (status != 0) st.SkipWithError("round trip failed");
  }
}
BENCHMARK(BM_CustomerRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
