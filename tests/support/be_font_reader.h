// A BE font read back through Kerbol for tests: its status, body size, character numbers
// in index order and, per character, its header words, point count and highest y.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"

namespace be_font {

struct Character {
  std::array<std::int16_t, 17> header{};
  int points = 0;
  int status = 0;   // of the read
  float top = 0;    // the highest y (0 without points)
};

struct Font {
  int status = -1;  // of the open
  int bodySize = 0;
  std::vector<int> numbers;
  std::vector<Character> chars;  // in the order of numbers
  int BadReads() const {
    return static_cast<int>(std::count_if(chars.begin(), chars.end(), [](const Character& c) { return c.status != 0; }));
  }
  int Drawn() const {
    return static_cast<int>(std::count_if(chars.begin(), chars.end(), [](const Character& c) { return c.points > 0; }));
  }
};

inline Font Read(const std::string& path, int unit = 43) {
  Font f;
  KorrinFileAccessParam a;
  a.m_nContainerKind = 2;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", path.c_str());
  a.m_nCommandCode = 4;
  a.m_nUnit = unit;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenExistingFont(&a, &h);
  f.status = a.m_nStatus;
  if (f.status != 0) return f;
  f.bodySize = static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize));
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&a, &h, &index);
  {
    HandleClass lock(index, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    const int n = static_cast<std::uint16_t>(h.Word(QKFontHeader::kCharCount));
    for (int i = 0; w && i < n; ++i) f.numbers.push_back(w[3 * i]);
  }
  FreeHandle(&index);
  for (int number : f.numbers) {
    QKCharData g;
    Character c;
    std::memcpy(a.m_szCommand, "read ", 5);
    a.m_nStatus = 0;
    Kerbol_GetCharKXY(&a, number, &g);
    c.status = a.m_nStatus;
    std::memcpy(c.header.data(), g.m_header, sizeof c.header);
    c.points = g.PointCount();
    if (g.m_hY && c.points > 0) {
      HandleClass y(g.m_hY, 1);
      const auto* v = static_cast<const float*>(y.Lock());
      c.top = *std::max_element(v, v + c.points);
    }
    f.chars.push_back(c);
  }
  Kerbol_CloseFont(&a);
  return f;
}

}  // namespace be_font
