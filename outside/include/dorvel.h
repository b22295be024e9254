// Dorvel: SC scan characters drawn as their runs, one horizontal line a run, through
// the shared screen transform or in the device context's own logical units.
//
// Scan line l (0 at the top) of an SC character of body size B lies at y = B - l - 0.5
// in SC units; a run from position x1 to x2 covers x1 - 1 .. x2 - 1. The character is
// scaled from B to the target body size, then by (x scale, y scale), rotated by the
// rotation in degrees (counter-clockwise) about the origin, then offset.
#pragma once
#include <vector>

#include "afx_gdi.h"
#include "display_routine.h"
#include "sc_char_data.h"

class Dorvel : public virtual DisplayRoutine {
 public:
  Dorvel() = default;
  ~Dorvel() override = default;
  void DisplaySCCharacter(CDC* dc, SCCharData* ch, COLORREF color, float xOffset, float yOffset, float xScale,
                          float yScale, float scBody, float rotation, float targetBody, float xShift);
};

void Dorvel_DisplayCharacter(CDC* dc, SCCharData* ch, COLORREF color, float xOffset, float yOffset, float xScale,
                             float yScale, float scBody, float rotation, float targetBody);

namespace dorvel {
struct Run {
  float x1, y1, x2, y2;
};
// The runs of the character placed as above.
std::vector<Run> PlacedRuns(SCCharData* ch, float xOffset, float yOffset, float xScale, float yScale, float scBody,
                            float rotation, float targetBody, float xShift);
}  // namespace dorvel
