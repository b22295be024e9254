// QK fonts made of DejaVu Sans glyphs for the editor tests on real outlines: the glyphs a
// filter takes, under the numbers a rule gives them (their character code by default),
// with the font's em and descender (or the values asked for) in the font header.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qk_char_data.h"
#include "real_glyphs.h"

namespace dejavu_qk {

struct FontSpec {
  int unit = 23;          // the file unit of the writing session
  int bodySize = 2048;    // DejaVu Sans' em
  int distance = 483;     // its descender
  int capHeight = 0;      // 0: left as a new font has it
  int xHeight = 0;
  // The glyphs written; all when empty.
  std::function<bool(const real_glyphs::Glyph&)> take;
  // The number a glyph is written under; its first character's code when empty.
  std::function<int(const real_glyphs::Glyph&)> number;
};

// A glyph named by one letter (A-Z, a-z).
inline bool IsLetter(const real_glyphs::Glyph& g) {
  return g.name.size() == 1 && std::isalpha(static_cast<unsigned char>(g.name[0]));
}

// Writes the font; the number of glyphs written, -1 when the glyphs or the font could
// not be had (the glyphs' failure is reported to the test).
inline int WriteFont(const std::string& qk, const FontSpec& spec) {
  std::string error;
  const std::vector<real_glyphs::Glyph>& glyphs = real_glyphs::dejavu_sans(&error);
  if (glyphs.empty()) {
    ADD_FAILURE() << error;
    return -1;
  }
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", qk.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = spec.unit;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return -1;
  h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(spec.bodySize);
  h.Word(QKFontHeader::kDistance) = static_cast<std::int16_t>(spec.distance);
  if (spec.capHeight) h.Word(QKFontHeader::kCapHeight) = static_cast<std::int16_t>(spec.capHeight);
  if (spec.xHeight) h.Word(QKFontHeader::kXHeight) = static_cast<std::int16_t>(spec.xHeight);
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  int written = 0;
  for (const real_glyphs::Glyph& g : glyphs) {
    if (spec.take && !spec.take(g)) continue;
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    std::memcpy(p.m_szCommand, "write", 5);
    const int number = spec.number ? spec.number(g) : static_cast<unsigned char>(g.name[0]);
    Lodrix_SaveCharKXY(&p, number, &c);
    ++written;
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return written;
}

// "A" and "B" under their codes, written on unit 24: true when both were written.
inline bool WriteAandB(const std::string& qk) {
  FontSpec spec;
  spec.unit = 24;
  spec.take = [](const real_glyphs::Glyph& g) { return g.name == "A" || g.name == "B"; };
  return WriteFont(qk, spec) == 2;
}

}  // namespace dejavu_qk
