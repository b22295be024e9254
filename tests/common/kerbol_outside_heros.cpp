// Real cubic outlines through a BE font: every glyph of TeX Gyre Heros (OpenType CFF, read
// by fontTools) written with the Kerbol functions, read back from the file on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "file_access.h"
#include "glyph_header.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"
#include "scoped_temp_dir.h"

namespace {

struct Extent {
  float xmin = 0, xmax = 0;
};

Extent x_extent(const be_glyphs::Glyph& g) {
  Extent e;
  int n = g.n();
  coord_extent_(g.kinds.data(), g.x.data(), n, e.xmin, e.xmax);
  return e;
}

// The kind a point must read back with: the kind it was written with, smooth anchors
// after straight sections and anchors whose tangents turn by some degrees included.
int expected_kind(const be_glyphs::Glyph& g, int i, int /*first*/, int /*last*/) {
  return g.kinds[i];
}

class BeFontFile {
 public:
  BeFontFile(const std::string& path, int command_code) {
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_nCommandCode = command_code;
    access.m_nUnit = 51;
    access.AllocIOBuffer();
    Kerbol_OpenFont(&access, &header);
  }
  ~BeFontFile() { Kerbol_CloseFont(&access); }
  KorrinFileAccessParam access;
  QKFontHeader header{};
};

TEST(KerbolRealFont, HerosRoundTripsThroughABeFont) {
  std::string error;
  const std::vector<be_glyphs::Glyph>& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;

  ScopedTempDir dir;
  const std::string path = dir / "heros.be";
  {
    BeFontFile font(path, 1);
    ASSERT_EQ(font.access.m_nStatus, 0);
    for (const be_glyphs::Glyph& src : glyphs) {
      QKCharData g;
      be_glyphs::to_char_data(src, g);
      g.m_header[3] = static_cast<std::int16_t>(src.index);
      int write_status = -1, flush_status = -1;
      Kerbol_SaveCharKXY_New(1, &font.access, src.index, &g, &write_status, &flush_status);
      ASSERT_EQ(write_status, 0) << src.name;
      ASSERT_EQ(flush_status, 0) << src.name;
    }
  }

  BeFontFile font(path, 4);
  ASSERT_EQ(font.access.m_nStatus, 0);
  ASSERT_EQ(font.header.Word(QKFontHeader::kCharCount), static_cast<int>(glyphs.size()));
  int anchors = 0, smooth = 0, smooth_in_font = 0;
  for (const be_glyphs::Glyph& src : glyphs) {
    SCOPED_TRACE(src.name);
    QKCharData g;
    Kerbol_GetCharKXY(&font.access, src.index, &g);
    const int n = src.n();
    ASSERT_EQ(g.PointCount(), n);
    const Extent e = x_extent(src);

    // Same bearings and advance: the cell runs from the origin to the advance.
    EXPECT_EQ(g.m_header[8], src.advance);
    EXPECT_EQ(g.m_header[9], static_cast<int>(e.xmin));
    EXPECT_EQ(g.m_header[11], src.advance - static_cast<int>(e.xmax));
    EXPECT_EQ(g.m_header[12], 0);
    EXPECT_EQ(g.m_lRightEdge - g.m_lLeftEdge, src.advance);
    if (n == 0) continue;

    HandleClass kv(g.m_hKinds, 1), xv(g.m_hX, 1), yv(g.m_hY, 1);
    const auto* kinds = static_cast<const short*>(kv.Lock());
    const auto* x = static_cast<const float*>(xv.Lock());
    const auto* y = static_cast<const float*>(yv.Lock());
    int first = 0, last = n - 1;
    for (int i = 0; i < n; ++i) {
      // Same points after the shift of xmin to 0.
      ASSERT_EQ(x[i], src.x[i] - e.xmin) << "point " << i;
      ASSERT_EQ(y[i], src.y[i]) << "point " << i;
      if (src.kinds[i] == 12) {  // a new contour: its first and last point
        first = last = i;
        while (last + 1 < n && src.kinds[last + 1] != 12) ++last;
      }
      const int want = expected_kind(src, i, first, last);
      ASSERT_EQ(kinds[i], want) << "point " << i << " at " << src.degrees[i] << " degrees";
      if (want == 13 || want == 15) ++anchors;
      if (want == 15) ++smooth;
      if (src.kinds[i] == 15 && want == 15) ++smooth_in_font;
    }
  }
  // The font is mostly smooth curves: every smooth anchor came back.
  EXPECT_GT(anchors, 10000);
  EXPECT_GT(smooth, 4000);
  EXPECT_GT(smooth_in_font, 4000);
}

}  // namespace
