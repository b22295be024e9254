// QK record files and QI typefaces made for editor tests and benchmarks: n characters
// (numbered from `first`), each a numbered polygon glyph of the QI test glyphs.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include <vector>

#include "char_geometry.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_file.h"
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

// kind 0: QK record file, 1: QI typeface; bodySize above 0 goes into the font header.
inline bool MakeFont(const std::string& path, int kind, int count, int first = 32, int bodySize = 0) {
  KorrinFileAccessParam p;
  p.m_nContainerKind = kind;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = kind == 1 ? 2 : 1;
  p.m_nUnit = 20;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return false;
  if (bodySize > 0) {
    h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(bodySize);
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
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

// A QI typeface of count small squares (numbers from 1), written in one session: the
// size of the largest fonts (a record file's index ends near 21800 characters).
inline bool MakeQiSquares(const std::string& path, int count) {
  QI_FILE* f = nullptr;
  int st = 0;
  // Memory mode: the records reach the disk at the save, in one piece.
  qifile_command(qi::kCreate, f, path.c_str(), 64L << 20, st);
  if (st != 0) return false;
  std::vector<short> kinds = {12, 13, 13, 13, 13};
  std::vector<float> x = {100, 900, 900, 100, 100}, y = {0, 0, 800, 800, 0};
  std::vector<std::int16_t> area(64, 0);
  int cap = static_cast<int>(area.size()), n = 5;
  fkhqk_(kinds.data(), x.data(), y.data(), n, area.data(), cap, st);
  if (st != 0) return false;
  for (int c = 1; c <= count && st == 0; ++c) {
    float h[17] = {};
    h[2] = 3, h[3] = static_cast<float>(c), h[5] = 12, h[7] = 5, h[8] = 1000, h[9] = 100, h[10] = 800, h[11] = 100;
    h[12] = 100, h[13] = 900, h[14] = 0, h[15] = 800, h[16] = 1;
    long number = c;
    std::vector<short> k = kinds;
    std::vector<float> px = x, py = y;
    qifile_char_op(qi::kWrite, f, number, h, area.data(), cap, k.data(), px.data(), py.data(), 5, st);
  }
  int saved = 0;
  if (st == 0) qifile_command(qi::kSave, f, path.c_str(), 0, saved);
  int closed = 0;
  qifile_command(qi::kClose, f, path.c_str(), 0, closed);
  return st == 0 && saved == 0;
}
}  // namespace velmora_fonts
