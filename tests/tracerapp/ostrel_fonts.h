// What Ostrel's tests read back: the characters of a BE font, through Kerbol.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"

namespace ostrel_test {
// The numbers of the characters Kerbol reads from a BE font with points.
inline std::vector<int> be_characters(const std::string& path) {
  std::vector<int> read;
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 98;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Kerbol_OpenExistingFont(&access, &header);
  if (access.m_nStatus != 0) return read;
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&access, &header, &index);
  std::vector<int> numbers;
  if (index) {
    HandleClass lock(index, 1);
    const auto* words = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; i < static_cast<std::uint16_t>(header.Word(QKFontHeader::kCharCount)); ++i)
      numbers.push_back(words[3 * i]);
  }
  for (int n : numbers) {
    QKCharData g;
    if (Kerbol_GetCharKXYStatus(&access, n, &g) == 0 && g.PointCount() > 0) read.push_back(n);
  }
  Kerbol_CloseFont(&access);
  FreeHandle(&index);
  return read;
}

}  // namespace ostrel_test
