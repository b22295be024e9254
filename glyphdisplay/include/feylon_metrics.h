// Metrics lines, guides and frames around a glyph, in the device context's logical
// units (font units under the caller's mapping, y upward). Each entry selects its own
// pen and selects the previous one back. left, top, right, bottom: the visible area,
// top the larger y.
#pragma once
#include "afx_gdi.h"
#include "global_memory.h"
#include "qk_char_data.h"

void Feylon_DisplayBaseLine(CDC* dc, COLORREF c, int left, int top, int right, int bottom);
void Feylon_DisplayXMinMax(CDC* dc, QKCharData* ch, COLORREF c, int left, int top, int right, int bottom);
void Feylon_DisplayYMinMax(CDC* dc, QKCharData* ch, COLORREF c, int left, int top, int right, int bottom);
void Feylon_DisplayLSBRSB(CDC* dc, QKCharData* ch, COLORREF c, float size);
void Feylon_DisplayLRSBLine(CDC* dc, float angle, QKCharData* ch, COLORREF c, int unused, POINT* unusedPoint);
void Feylon_DisplayGrids(CDC* dc, QKCharData* ch, COLORREF c, int left, int top, int right, int bottom, int step);
void Feylon_HorzGuideLines(CDC* dc, float angle, HGLOBAL values, int count, COLORREF c, int left, int top,
                           int right, int bottom);
void Feylon_VertGuideLines(CDC* dc, float angle, HGLOBAL values, int count, COLORREF c, int left, int top,
                           int right, int bottom, int relative, QKCharData* ch);
void Feylon_DisplayFrame(CDC* dc, QKCharData* ch, COLORREF c, int descent, int* size, float factor);
void Feylon_DisplayFrame15000(CDC* dc, QKCharData* ch, COLORREF c, int descent, int unused);
void Feylon_emSquare(CDC* dc, QKCharData* ch, COLORREF c, int descent, int unused, float factor, float height);
void Feylon_emSquareAx(CDC* dc, QKCharData* ch, COLORREF c, int descent, int unused, float factor, float height);
void Feylon_DisplayBoundingBox(CDC* dc, QKCharData* ch, COLORREF c);
// With the current pen: (left, bottom), (left, top), (right, top), (right, bottom), (left, bottom).
void RectangleLine(CDC* dc, int left, int top, int right, int bottom);
void Feylon_DrawClipMarks(float scale, CDC* dc, float x, float y, float radius, float length);
