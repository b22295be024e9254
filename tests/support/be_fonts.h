// BE fonts made and read back through Kerbol for editor tests: characters of simple BE
// outlines (a square with a round hole, its size taken from the number), the header
// values a test sets, and the whole font read character by character.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "be_shapes.h"
#include "glyph_fill.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"

namespace be_fonts {

// One character as the tests give and compare it.
struct Char {
  int advance = 0;
  std::vector<short> kinds;
  std::vector<float> x, y;
  std::vector<std::int16_t> header;  // words 0 to 16 as read back
  int n() const { return static_cast<int>(kinds.size()); }
  bool operator==(const Char& o) const {
    return kinds == o.kinds && x == o.x && y == o.y && header == o.header;
  }
};

// The outline of character number: a square of a side that grows with the number and
// a circle inside it; the body gives the scale.
inline Char Shape(int number, int body = 1000) {
  const float side = static_cast<float>(body) * (0.3f + 0.01f * static_cast<float>(number % 40));
  be_shapes::List points = {{12, 0, 0}, {13, side, 0}, {13, side, side}, {13, 0, side}, {13, 0, 0}};
  be_shapes::append(points, be_shapes::circle(side / 2, side / 2, side / 4, true));
  Char c;
  c.advance = static_cast<int>(side) + body / 10;
  for (const be_shapes::Pt& p : points) {
    c.kinds.push_back(p.k);
    c.x.push_back(p.x);
    c.y.push_back(p.y);
  }
  return c;
}

// The header words of a font a test sets (word number, value).
using HeaderWords = std::map<int, std::int16_t>;

// Writes a BE font of the characters (numbers with their outlines); false when Kerbol
// gives a status.
inline bool Make(const std::string& path, const std::map<int, Char>& chars, const HeaderWords& words = {},
                 const char* name = nullptr) {
  KorrinFileAccessParam a;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", path.c_str());
  a.m_nCommandCode = 1;
  a.m_nUnit = 21;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenFont(&a, &h);
  if (a.m_nStatus != 0) {
    FreeHandle(&a.m_hIOBuffer);
    return false;
  }
  for (const auto& [word, value] : words) h.Word(word) = value;
  if (name) std::snprintf(h.m_szFontName, sizeof h.m_szFontName, "%s", name);
  {
    HandleClass buf(a.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  bool ok = true;
  for (const auto& [number, c] : chars) {
    QKCharData g;
    test_glyphs::fill_char_data(c, g);
    ok = Kerbol_SaveCharKXYStatus(&a, number, &g) == 0 && ok;
  }
  ok = Kerbol_SaveFontStatus(&a) == 0 && ok;
  Kerbol_CloseFont(&a);
  return ok;
}

// A font as Kerbol reads it back.
struct Font {
  int status = -1;
  QKFontHeader header{};
  std::vector<int> numbers;  // index order
  std::map<int, Char> chars;
};

inline Font Read(const std::string& path) {
  Font f;
  KorrinFileAccessParam a;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", path.c_str());
  a.m_nCommandCode = 4;
  a.m_nUnit = 22;
  a.AllocIOBuffer();
  Kerbol_OpenExistingFont(&a, &f.header);
  f.status = a.m_nStatus;
  if (f.status != 0) {
    FreeHandle(&a.m_hIOBuffer);
    return f;
  }
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&a, &f.header, &index);
  const int count = static_cast<std::uint16_t>(f.header.Word(QKFontHeader::kCharCount));
  if (index && count > 0) {
    HandleClass lock(index, 1);
    const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
    for (int i = 0; i < count; ++i) f.numbers.push_back(w[3 * i]);
  }
  FreeHandle(&index);
  for (int number : f.numbers) {
    QKCharData g;
    std::memcpy(a.m_szCommand, "read ", 5);
    if (Kerbol_GetCharKXYStatus(&a, number, &g) != 0) continue;
    Char c;
    c.header.assign(g.m_header, g.m_header + 17);
    const int n = g.PointCount();
    if (n > 0) {
      HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
      const auto* kinds = static_cast<const short*>(k.Lock());
      const auto* xs = static_cast<const float*>(x.Lock());
      const auto* ys = static_cast<const float*>(y.Lock());
      c.kinds.assign(kinds, kinds + n);
      c.x.assign(xs, xs + n);
      c.y.assign(ys, ys + n);
    }
    f.chars[number] = c;
  }
  Kerbol_CloseFont(&a);
  return f;
}

// A font of the numbers, each of its own shape.
inline std::map<int, Char> Shapes(const std::vector<int>& numbers, int body = 1000) {
  std::map<int, Char> out;
  for (int n : numbers) out[n] = Shape(n, body);
  return out;
}

// A font of the characters 1 to count, each the Shape of its number, at body 1000.
inline bool MakeNumbered(const std::string& path, int count) {
  std::vector<int> numbers;
  for (int n = 1; n <= count; ++n) numbers.push_back(n);
  return Make(path, Shapes(numbers), {{QKFontHeader::kBodySize, 1000}});
}

}  // namespace be_fonts
