// The paint hook of the EPS import: while an import runs, fill, eofill and stroke are bound
// to these C functions, which turn every subpath of the current path into a contour of
// Bezier points (start, corner, control and smooth-anchor records), file it by containment
// under the group of the current colour, and clear the path.
#pragma once

#include <cstdint>
#include <vector>

#include "ps_item.h"
#include "ps_path.h"
#include "tgf_records.h"

PS_Item* PS_Paint_Hook(PS_Environment* env);
PS_Item* PS_Paint_Hook_Fill(PS_Environment* env);
PS_Item* PS_Paint_Hook_Eofill(PS_Environment* env);
// Binds stroke, fill and eofill to the hook in the environment's current dictionary.
void PS_Bind_Paint_Hooks(PS_Environment* env);

// The point records of one subpath while it is converted, with the directions at its ends.
struct PS_BE_Builder {
    std::vector<TGF_Point_Triple> points;
    double current_dx = 0, current_dy = 0;  // direction at the end of the last segment
    double first_dx = 0, first_dy = 0;      // direction at the start of the first segment
};

// Builds the contour of one subpath (its first segment given) in the group's zone (a
// temporary zone-0 group when none is given); null when fewer than 2 records result.
void PS_To_BE(PS_Environment* env, PS_Segment* first, TGF_Signet* group, TGF_Contour** out);
// The group of the current colour, appended to the environment's list when new.
TGF_Signet* PS_Add_Contour_To_Colour_Group(PS_Environment* env);
// Files a contour in a group by containment and refreshes the group's bounds.
void PS_BE_Group_Insert(TGF_Signet* group, TGF_Contour* contour);

// Appends a record (the first record of a subpath is always a start); a corner or smooth
// anchor that continues a straight run within 2 degrees moves the run's end instead.
void PS_BE_Add_Point(PS_BE_Builder& b, int32_t kind, double x, double y);
// Removes record index (counted from 1); nothing outside 1 .. count.
void PS_BE_Remove_Point(PS_BE_Builder& b, int32_t index);
// Curve segment: two control points and the end anchor.
void PS_BE_Curve(PS_BE_Builder& b, const PS_Segment* curve);
// Arc segment: cubic Bezier pieces of at most 90 degrees each.
void PS_BE_Arc(PS_BE_Builder& b, const PS_Segment* arc);
// The angle between two vectors in degrees (0 to 180); 0 for a null or oversized vector.
double PS_BE_Tangent_Angle(double ax, double ay, double bx, double by);

// Colour key of a colour: each component times 255 cut to a byte, red + 256 green +
// 65536 blue.
int32_t PS_Colour_Key(float red, float green, float blue);

// Process-wide state of the hook: whether an oversized vector was met (reset by each
// import).
struct PS_Hook_State {
    bool oversized_vector_met = false;
};
extern PS_Hook_State PS_Hook;
