// Scan conversion speed: TiffToScan of an A4 page of 70 DejaVu Serif glyphs at 72 pt, at
// 600 dpi (aim: under 150 ms) and 1200 dpi (aim: under 600 ms), uncompressed, CCITT
// modified Huffman and PackBits.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include "ambrix.h"
#include "ambrix_support.h"
#include "sc_scans.h"

namespace {
#include "ccitt_codes.inc"

using ambrix_test::Image;
// Times TiffToScan on a synthetic page that is built once per resolution and compression, outside
// the timed loop. The page is drawn as a bitmap, its rows are packed plain, as Huffman runs or as
// PackBits, and the result is wrapped in a one-strip TIFF in a scratch folder. The benchmark then
// converts that cached file again and again, so encoding cost never enters the measured time.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const std::string kText = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%?!$#()";

// The glyphs set on an A4 page, ten to a row.
Image page(int dpi) {
  const auto glyphs = sc_scans::render(kFont, dpi, kText.substr(0, 70), 2);
  // A4 is 8.27 by 11.69 inches, so 600 dpi gives 4962 by 7014 pixels. Seven rows of ten glyphs
  // then stand 451 pixels apart across and 876 down.
  const int w = dpi * 827 / 100, h = dpi * 1169 / 100;
  Image p(w, h);
  const int step_x = w / 11, step_y = h / 8;
  int col = 0, x = step_x / 2, top = step_y / 2;
  for (const auto& g : glyphs) {
    for (int gy = 0; gy < g.bitmap.h; ++gy)
      for (int gx = 0; gx < g.bitmap.w; ++gx)
        if (g.bitmap.at(gx, gy)) p.set(x + gx, top + g.bitmap.h - 1 - gy);
    x += step_x;
    if (++col == 10) {
      col = 0;
      x = step_x / 2;
      top += step_y;
    }
  }
  return p;
}

// Modified Huffman codes of a run (make-up codes first).
void put_run(std::string& bits, int run, bool black) {
  const CcittCode* table = black ? kBlackCodes : kWhiteCodes;
  while (run > 2560) {
    bits += kExtendedCodes[12].bits;
    run -= 2560;
  }
  if (run >= 1792) {
    bits += kExtendedCodes[(run - 1792) / 64].bits;
    run %= 64;
  } else if (run >= 64) {
    bits += table[64 + run / 64 - 1].bits;
    run %= 64;
  }
  // The terminating code is written even when nothing remains: a run of 64 is its make-up code
  // followed by the code for 0, without which a decoder would go on adding to the run.
  bits += table[run].bits;
}

std::vector<std::uint8_t> ccitt_rows(const Image& im) {
  std::vector<std::uint8_t> out;
  for (int r = 0; r < im.h; ++r) {
    std::string bits;
    int x = 0;
    // Rows begin with a white run by convention, so a row whose first pixel is black gets a white
    // run of length 0 first.
    bool black = false;
    while (x < im.w) {
      int n = 0;
      while (x + n < im.w && im.at(x + n, r) == black) ++n;
      put_run(bits, n, black);
      x += n;
      black = !black;
    }
    // Bits are collected afresh for each row, so a row starts on a byte boundary and its last byte
    // is filled with zero bits.
    for (std::size_t i = 0; i < bits.size(); i += 8) {
      std::uint8_t b = 0;
      for (std::size_t j = 0; j < 8 && i + j < bits.size(); ++j)
        if (bits[i + j] == '1') b |= static_cast<std::uint8_t>(0x80 >> j);
      out.push_back(b);
    }
  }
  return out;
}

std::vector<std::uint8_t> packbits_rows(const Image& im) {
  const auto rows = ambrix_test::pack_rows(im, false);
  const int per_row = (im.w + 7) / 8;
  std::vector<std::uint8_t> out;
  for (int r = 0; r < im.h; ++r) {
    const std::uint8_t* row = rows.data() + static_cast<std::size_t>(r) * per_row;
    for (int i = 0; i < per_row;) {
      int same = 1;
      while (i + same < per_row && same < 128 && row[i + same] == row[i]) ++same;
      if (same >= 2) {
        // The PackBits repeat header is 1 - same as a signed byte: 2 equal bytes give 255, 128
        // give 129. The value 128, a no-op in PackBits, cannot arise.
        out.push_back(static_cast<std::uint8_t>(257 - same));
        out.push_back(row[i]);
        i += same;
      } else {
        // Header 0 announces a single literal byte. Literals are not grouped, so a byte without an
        // equal neighbour takes two.
        out.push_back(0);
        out.push_back(row[i]);
        ++i;
      }
    }
  }
  return out;
}

// The page's TIFF file in one compression, made once.
const std::string& tiff(int dpi, int compression) {
  static std::map<std::pair<int, int>, std::string> files;
  // The folder of the files, removed at exit.
  struct Folder {
    std::string path;
    Folder() {
      char tmpl[] = "/tmp/korrin-bench-ambrix-XXXXXX";
      if (const char* d = ::mkdtemp(tmpl)) path = d;
    }
    ~Folder() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  const std::string& dir = folder.path;
  auto& path = files[{dpi, compression}];
  // An empty path marks a pair not built yet. The returned reference stays valid, since later map
  // insertions do not move existing entries.
  if (path.empty()) {
    const Image im = page(dpi);
    ambrix_test::Tiff t = ambrix_test::basic_tiff(im, dpi);
    if (compression == 2) t.data = ccitt_rows(im);
    if (compression == 32773) t.data = packbits_rows(im);
    t.set(259, 3, {static_cast<std::uint32_t>(compression)});
    // The strip byte count has to follow the replacement of the data above, as the packed size
    // differs from the plain one.
    t.set(279, 4, {static_cast<std::uint32_t>(t.data.size())});
    t.set(256, 4, {static_cast<std::uint32_t>(im.w)});
    t.set(257, 4, {static_cast<std::uint32_t>(im.h)});
    // Rows per strip equal to the height make the whole image one strip, which is why a single
    // byte count is enough.
    t.set(278, 4, {static_cast<std::uint32_t>(im.h)});
    path = dir + "/page" + std::to_string(dpi) + "_" + std::to_string(compression) + ".tif";
    ambrix_test::write_file(path, ambrix_test::tiff_bytes(t));
  }
  return path;
}

void BM_TiffToScan(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0)), compression = static_cast<int>(state.range(1));
  const std::string& in = tiff(dpi, compression);
  const std::string sc = in + ".sc";
  for (auto _ : state) {
    std::remove(sc.c_str());
    const short s = TiffToScan(in.c_str(), sc.c_str(), 1);
    if (s != 0) state.SkipWithError(("status " + std::to_string(s)).c_str());
  }
  std::remove(sc.c_str());
}
BENCHMARK(BM_TiffToScan)
    ->ArgsProduct({{600, 1200}, {1, 2, 32773}})
    ->Unit(benchmark::kMillisecond);
}  // namespace
