// Composing a glyph from a line of text of a BE font.
#include "be_text.h"

#include <cmath>
#include <cstring>

#include "corvex_merge.h"
#include "corvex_transform.h"
#include "kerbol.h"

namespace {
// Whole font units: a sum through a float is truncated toward zero.
int whole(float v) { return static_cast<int>(std::trunc(v)); }
}  // namespace

// Builds the line inside text, which already holds the first glyph, then scales it and merges it
// into destination. Further glyphs are read one by one into reading, so reading, access and
// characters are required only for a count above 1. acc gathers the advance along the line in font
// units.
int Mirvale_SetText(QKCharData* destination, QKCharData* reading, KorrinFileAccessParam* access,
                    QKCharData* text, short characters[], short count, int direction, int fit,
                    int x, int y, float height, float length, float spacing) {
  if (!destination || !text || direction < 0 || direction > 3 || (fit != 0 && fit != 1))
    return 1;
  if (count > 1 && (!reading || !access || !characters)) return 1;
  float capH = 0, body = 0, dist = 0;
  if (access) {
    capH = access->m_FontHeader.Word(QKFontHeader::kCapHeight);
    body = access->m_FontHeader.Word(QKFontHeader::kBodySize);
    dist = access->m_FontHeader.Word(QKFontHeader::kDistance);
  }
  if (capH == 0) capH = 10000;
  const float heightFactor = height / capH * 100;
  if (!(heightFactor > 0)) return 1;
  // Spacing is taken back to font units because the scaling comes last: with a cap height of 700
  // and a height of 70 the factor is 10, and a spacing of 20 becomes 2.
  spacing = spacing / heightFactor;
  int acc = 0, minDx = 0;
  for (int i = 0; i < count; ++i) {
    QKCharData* current = text;
    if (i > 0) {
      std::memcpy(access->m_szCommand, "read ", 5);
      Kerbol_GetCharKXY(access, characters[i], reading);
      // A glyph of fewer than three points is emptied, yet its width still counts below, so a
      // blank keeps its advance.
      if (reading->PointCount() < 3) reading->m_header[7] = 0;
      current = reading;
    }
    const int W = static_cast<std::uint16_t>(current->m_header[8]);
    const int L = std::abs(static_cast<int>(current->m_header[9]));
    const int w = current->m_header[13] - current->m_header[12];
    const int ymin = current->m_header[14];
    int dx = 0, dy = 0;
    switch (direction) {
      case 0:
        dx = acc + L;
        acc = whole(static_cast<float>(acc + W) + spacing);
        break;
      case 1: {
        const int a = whole(static_cast<float>(W) + spacing);
        // The new glyph goes in at the left, so the text gathered so far first moves right by its
        // advance.
        if (i > 0) Corvex_ShiftChar(text, static_cast<float>(a), 0);
        acc = acc + a + L;
        dx = L;
        break;
      }
      case 2: {
        const int a = whole(body + spacing);
        if (i > 0) Corvex_ShiftChar(text, 0, static_cast<float>(a));
        acc += a;
        dy = whole(dist) + ymin;
        dx = -(w / 2);
        if (dx < minDx) minDx = dx;
        break;
      }
      default:
        dy = whole(static_cast<float>(acc) + spacing) + whole(dist) + ymin;
        acc = acc + whole(body);
        dx = -(w / 2);
        if (dx < minDx) minDx = dx;
        break;
    }
    if (i == 0) {
      if (dx != 0 || dy != 0) Corvex_ShiftChar(text, static_cast<float>(dx), static_cast<float>(dy));
    } else {
      Corvex_AddChar(text, reading, dx, dy);
    }
  }
  // Fit to the length with no advance at all: no factor, the text keeps its size.
  const float f = fit == 0 ? heightFactor : (acc != 0 ? length / static_cast<float>(acc) : 1.0f);
  if (f != 1.0f) {
    minDx = whole(static_cast<float>(minDx) * f);
    Corvex_ScaleChar(text, f, f, 0, 0, 0);
  }
  // In directions 2 and 3 dx is minus half a glyph's width. With widths 400 and 600 minDx is -300,
  // so at factor 1 the column moves right by 300 and does not reach left of x with its widest
  // glyph.
  const int xp = direction >= 2 ? x - minDx : x;
  Corvex_AddChar(destination, text, xp, y);
  return 1;
}
