// QK record files and QI typefaces made for editor tests and benchmarks: n characters
// (numbered from `first`), each a numbered polygon glyph of the QI test glyphs.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_glyphs.h"
#include "qk_char_data.h"

namespace velmora_fonts {

inline void Fill(QKCharData& c, const qitest::Glyph& g) {
  const int n = g.Points();
  GetMemory(&c.m_hX, n * sizeof(float));
  GetMemory(&c.m_hY, n * sizeof(float));
  GetMemory(&c.m_hKinds, n * sizeof(short));
  GetMemory(&c.m_hSelect, n * sizeof(int));
  {
    HandleClass x(c.m_hX, 1), y(c.m_hY, 1), k(c.m_hKinds, 1);
    std::memcpy(x.Lock(), g.x.data(), n * sizeof(float));
    std::memcpy(y.Lock(), g.y.data(), n * sizeof(float));
    std::memcpy(k.Lock(), g.kinds.data(), n * sizeof(short));
  }
  Jorrel_UpdateCharHeader(&c, g.h);
  Jorrel_UpdateContourHeader(&c, g.area.data());
}

// kind 0: QK record file, 1: QI typeface.
inline bool MakeFont(const std::string& path, int kind, int count, int first = 32) {
  KorrinFileAccessParam p;
  p.m_nContainerKind = kind;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = kind == 1 ? 2 : 1;
  p.m_nUnit = 20;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  for (int i = 0; i < count; ++i) {
    QKCharData c;
    Fill(c, qitest::NumberedGlyph(first + i));
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, first + i, &c);
    std::memcpy(p.m_szCommand, "read ", 5);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return true;
}

}  // namespace velmora_fonts
