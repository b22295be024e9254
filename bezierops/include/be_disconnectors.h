// The BE disconnectors: cutting a BE glyph straight across (I-disconnector) or at a T
// junction (T-disconnector). Both work on a QK approximation of the glyph, scaled up for
// small glyphs (factor 15 when width and height are below 2000, 5 below 5000, else 1),
// and convert the result back to Bezier outlines (back_to_be.h). The glyph changes only
// on success; failures are told in a message box (ui_services.h).
#pragma once
#include <cstdint>

#include "qk_char_data.h"

// Cuts along the line from (x1, y1) to (x2, y2): mode 1 a dragged line (lengthened by one
// unit at each end), 2 the same without lengthening, 3 between the glyph's points nearest
// to the two positions. overlap: glyph units one piece's cut edge reaches across the cut
// (0 none). The four coordinates hold the scaled values afterwards.
void Mirvale_IDisconnector(QKCharData* ch, int* mode, float* x1, float* y1, float* x2,
                           float* y2, int* overlap);

// Separates the strokes of a T junction at the two glyph points (x1, y1) and (x2, y2)
// (exact coordinates; of equal points the later one counts). mode is not read. The four
// coordinates hold the scaled values afterwards.
void Mirvale_TDisconnector(QKCharData* ch, int* mode, float* x1, float* y1, float* x2,
                           float* y2, int* overlap);

// Numerical routines (every argument by reference, arrays counted from 1).

// The I-cut of a BE outline (n points, contours of the header area) into the result
// buffers (result_capacity points); n becomes the result's count. On failure text holds
// the message (80 characters, blank padded, not terminated) and status is not 0.
void idisconnect_be_(const int& mode, const float& x1, const float& y1, const float& x2,
                     const float& y2, const std::int16_t* header, short* kinds, float* x,
                     float* y, int& n, const int& contours, short* result_kinds,
                     float* result_x, float* result_y, const int& result_capacity,
                     const float& tolerance, char* text, const int& overlap, int& status);

// The T-disconnection of a BE outline through the QK disconnection engine (mode word, e.g.
// 4424; dig indices and contours counted from 1). C: the capacity of every point array of
// the preparation; the BE arrays must hold C points (they receive the result, n its
// count). Failures are written to standard output; status 0 or 1.
void discosubprepare(const int& C, const std::int16_t* header, short* kinds, float* x, float* y,
                     int& n, const int& contours, const int& mode, const int& overlap,
                     const int& dig1, const int& dig2, const int& contour1,
                     const int& contour2, int& status);

// One QK contour first .. last (counted from 1): a tangent point (15) between two curve
// points becomes a curve point, one between two non-curve points a corner; the start
// point is tested with the closing point's kind and stays 12. Only when last - first > 2.
void normalize_tangent_points_(const int& first, const int& last, short* kinds, const float* x,
                               const float* y);

// The message of an I-disconnection status, blank padded to length (not terminated).
void idiscon_status_text_(const int& status, char* text, const int& length);
