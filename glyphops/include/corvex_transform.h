// Geometric transforms of a QK glyph: slant, rotation, shifts, scaling, mirrors, the
// scale-and-shift of the selection, base-line alignment and the smooth shift of the
// selected points. Angles are degrees; points and contours are counted from 0. Every
// transform ends in the edit guard, so coordinates come out as whole numbers (half away
// from zero) and the extents and widths are recomputed.
#pragma once

#include "qk_char_data.h"

// Slant: x += (y - r) * tan(angle), r the middle height of the glyph's box
// (ymin + (ymax - ymin) / 2, whole units): the middle of the box stays in place. The
// contour variant uses the same glyph-wide r, so contours slanted one by one stay
// aligned with each other.
void Corvex_ItalicCharacter(QKCharData* glyph, float angle);
void Corvex_ItalicContour(QKCharData* glyph, int contour, float angle);
// Turns every point clockwise (y up) by the angle about the middle of the glyph's box
// (xmin + width / 2, ymin + (ymax - ymin) / 2, whole units).
void Corvex_RotateChar(QKCharData* glyph, float angle);
// Turns every contour that holds a selected point clockwise about the middle of the
// joint box of those contours. The int argument is not read.
void Corvex_RotateContour(QKCharData* glyph, int unused, float angle);
// Moves one point only (not its closing duplicate); the index is the caller's duty.
void Corvex_ShiftPoint(QKCharData* glyph, int point, float dx, float dy);
void Corvex_ShiftContour(QKCharData* glyph, int contour, float dx, float dy);
void Corvex_ShiftChar(QKCharData* glyph, float dx, float dy);
// x' = cx + fx (x - cx), y' = cy + fy (y - cy). scaleMetrics non-zero: the left and right
// edges scale the same way in x (truncated toward zero).
void Corvex_ScaleChar(QKCharData* glyph, float fx, float fy, float cx, float cy,
                      int scaleMetrics);
void Corvex_ScaleContour(QKCharData* glyph, int contour, float fx, float fy, float cx,
                         float cy);
// Moves the points whose selection flag is exactly 1.
void Corvex_ShiftSelectedPoints(QKCharData* glyph, int dx, int dy);
// Turns the whole glyph so that the line through the two points becomes horizontal
// (when nearer the horizontal) or vertical (otherwise, ties included).
void Corvex_AdjustBaseLine(QKCharData* glyph, int point1, int point2);
// Turns one contour clockwise about (cx, cy).
void Corvex_RotateContourWithAxis(QKCharData* glyph, int contour, float angle, int cx,
                                  int cy);
// Mirror inside the x (y) range of the wholly selected contours, or of the whole glyph
// when no contour is wholly selected; the mirrored contours' sense words are negated.
void Corvex_MirrorX(QKCharData* glyph);
void Corvex_MirrorY(QKCharData* glyph);
// For every point with a non-zero selection flag: x' = (x - left) fx + left + dx,
// y' = (y - bottom) fy + bottom + dy (the frame's top and right are not read).
void Corvex_ScaleShiftSelection(QKCharData* glyph, float fx, float fy, float dx, float dy,
                                int left, int top, int right, int bottom);
// Moves the selected points (flag 1) by (dx, dy), refitting the curve runs on both sides
// of each up to their next corner, tangent point or turn. Points carried by a refit lose
// their selection and are not moved again.
void Corvex_ShiftSelectedSmooth(QKCharData* glyph, int dx, int dy);

// Numerical routines (every argument by reference, arrays counted from 1).
// Turns the points of the header's point count about the middle of the header's box so
// that the line (x1, y1) - (x2, y2) becomes horizontal or vertical.
void align_base_line_(float* x, float* y, float* header, const float& x1, const float& y1,
                      const float& x2, const float& y2);
// Turns points 1 .. n counter-clockwise by the angle (radians) about (cx, cy).
void rotate_points_(const int& n, float* x, float* y, const float& cx, const float& cy,
                    const float& angle);
// Moves point index of the contour first .. last (last: the closing point) to
// (newX, newY) and refits the curve runs beside it; outFirst and outLast bound the
// changed range (both index when nothing else changed).
void smooth_point_shift_(const short* kinds, float* x, float* y, const int& first,
                         const int& last, const float& newX, const float& newY,
                         const int& index, int& outFirst, int& outLast);
