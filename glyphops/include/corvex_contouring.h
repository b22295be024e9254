// The QK editor's "Contouring": offset outlines of the contours of a QK glyph.
#pragma once

#include "qk_char_data.h"

// Statuses of Corvex_Contouring (element 19 of its parameter block).
enum : int {
  kContouringDone = 0,           // contoured
  kContouringFailed = 1,         // a contour too large for a pass, or a damaged header
  kContouringTooComplex = 2,     // an offset contour splits into more than 1000 pieces
  kContouringVanished = 3,       // every offset contour vanished (see Corvex_Contouring)
  kContouringNoDistance = 11,    // every distance 0 and nothing kept: nothing to do
  kContouringLoadFailed = 20,    // the hidden-line engine could not load the offsets
  kContouringCombineFailed = 22  // ... or could not combine them
};

// Offsets the wholly selected contours (all when none is wholly selected) by the
// parameter block (at least 20 floats) and the mode; keep non-zero keeps the offset
// contours as well. With element 17 = 1.0 the result is raised by 100 times the largest
// of elements 6 .. 11. Element 19 receives the run's status: 0 done; 3 when every offset
// contour vanished (an inward offset wider than every stroke): the glyph then holds only
// the contours that were not contoured (or kept), and is empty when there are none; any
// other status is a failure that leaves the glyph as it was.
void Corvex_Contouring(QKCharData* glyph, float* params, int keep, int mode);
// The message for a status of Corvex_Contouring ("" for 0), for the editor to show; for a
// run of this thread that ran out of room in the work area, the points it took and held.
const char* Corvex_ContouringStatusText(int status);

// The BE editor's "Contouring": offset outlines of every contour of a BE glyph (held in
// the glyph object with BE kinds). Elements 12, 13 (x and y factor) and 16 (body size,
// 0 read as 15000) are handed to the BE core and cleared with 14 and 15; element 19
// receives the core's status (0 success; on failure the glyph is left as it was). With
// element 17 = 1.0 the result is raised by the largest of elements 6 .. 11. The Bezier
// library declares the same entry (mirvale_contouring.h).
void Mirvale_Contouring(QKCharData* glyph, float* params, int keep, int mode);
