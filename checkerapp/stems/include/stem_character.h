// One character's work records of the stem module, loaded from its QK points: the
// outline with its contours in the module's direction (contours turned round carry
// stemcontour::kReversed), tangent points resolved and the engine's point classes.
#pragma once
#include <cstdint>

#include "stem_records.h"

struct StemCharacter {
  StemOutline outline;
  StemSectionRecord sections;
  StemPairWork pairs;
  StemEdgeWork edges;
  StemResult result;
  StemParameters params;
  TangentWork work;
};

// Resolves the tangent points and turns every contour that runs counter-clockwise round
// (marking it stemcontour::kReversed): the module walks its contours clockwise.
void orient_stem_contours(StemOutline& o);
// The engine's point classes: curve extrema and straight edge directions.
void classify_stem_points(StemOutline& o, const StemParameters& a);

// Loads n points (kinds 12 to 15, in the 15000-unit em) with the nesting level of each
// contour; capacity sizes the pair records (-1: n). 0, or the status of the failed step
// (1004 when memory runs out, 1 when the points do not start with a start point).
int load_stem_character(StemCharacter& c, int n, const std::int16_t* kinds, const float* x, const float* y,
                        const std::int16_t* levels, const StemThresholds& t, int capacity = -1);
