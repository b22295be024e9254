// Dorvel: SC scan characters drawn as their runs, one vertical line a run, through the
// shared screen transform or in the device context's own logical units.
//
// As in the SC files (and as the tracer reads them), scan line l (0 for the first) is
// the pixel column x = xmin - 1 + l of the character (header word 12, counted from 1),
// drawn at its middle; a run (a, b) of pixels a + 1 to b along it covers
// y = ymin - 2 + a .. ymin - 2 + b (header word 14, counted from 1), in SC units. The
// character is scaled from its body size to the target body size, then by (x scale,
// y scale), rotated by the rotation in degrees (counter-clockwise) about the origin,
// then offset.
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
