// BE character records: Bezier outlines in the record-file container, and the geometric
// routines of the BE point model.
//
// Point kinds of a BE glyph: 12 start point (an anchor), 13 corner anchor, 14 Bezier
// control point, 15 smooth anchor. The last point of a contour lies on its start point
// and closes it; its kind describes the joint at the start point.
//
// Numerical style: every argument by reference, arrays passed by their first element and
// indexed from 1 in the arguments (point p is element p - 1), texts blank-padded with
// their lengths as trailing arguments.
//
// Record layout (signed 16-bit words): 17 header words (h0, h1 the length pair of the
// total length T = 17 + L1 + L2), the contour area (length pair of L1 = 2 + 6n, then six
// words a contour: first X position pair, sense, nesting level, 0, point count) and the
// point area (length pair of L2 = 2 + 2p, then an X and a Y word a point). A point is
// stored as |X| = round((x - xmin) / s) + 1, |Y| = round(y / s - ymin') + 1 with the
// kind in the signs:
//   12 start (-, +)   13 corner (-, -)   14 control (+, +)
//   15 smooth after a control point (+, -), any other smooth anchor as a corner (-, -).
#pragma once
#include <cstdint>

// Record switch of BE fonts. Commands (5 characters, upper or lower case): "read ",
// "next ", "prev " read and decode; "write", "new  " encode and write; "del  " deletes
// without conversion. "over " and "app  " encode like "write". The kind ("BE") and the
// spare argument are not examined. Status 0 or a record-file status (17 also for a point
// or contour area too small, 3 for a record whose areas do not describe its points).
void rwbbe_(const char* command, int& unit, int& char_number, char* mode, const char* kind, int& spare,
            std::int16_t* buffer, int& buffer_length, float* header, std::int16_t* contour_area,
            int& contour_capacity, std::int16_t* point_area, int& point_capacity, short* kinds,
            float* x, float* y, int& capacity, int& status, int command_length, int mode_length,
            int kind_length);

// Kinds from an outline whose tangent points are on-curve points without a joint of
// their own (the QK road's): a smooth anchor (15) that no control point precedes joins a
// straight section and becomes a corner (13). The record keeps whatever kinds it is given.
void be_corners_after_lines_(short* kinds, int n);
// Encodes the point arrays into the point area for "write", "new  ", "over " and "app  "
// (any case); decodes the point area into the arrays for every other command.
void rwbbe_pack_(const char* command, std::int16_t* point_area, const int& point_capacity,
                 float* header, std::int16_t* contour_area, const int& contour_capacity,
                 short* kinds, float* x, float* y, const int& capacity, int& status,
                 int command_length);

// Writes entry c of n into the contour area: its first X position pair, 0 in the colour
// word and the number of points; the sense and nesting words and the area's length words
// keep what the caller put there. n = 0 makes the area empty (0, 2). Status 17 when the
// area cannot hold 2 + 6n words.
void put_contour_entry_(const int& n, const int& c, const int& first_position, const int& points,
                        std::int16_t* contour_area, const int& contour_capacity, int& status);

// Turns corner anchors (13) with an adjacent control point into smooth anchors (15) where
// the incoming and outgoing tangents meet within 5 degrees. The closing point of a contour
// stands for the joint at its start point; start points keep their kind.
void autofindsa_(short* kinds, const float* x, const float* y, const std::int16_t* contour_area);
// The other way round: smooth anchors (15) whose incoming and outgoing tangents part by
// 5 degrees or more (a cusp, or a curve ending in a corner) become corner anchors (13), so
// that a smooth anchor always joins its sections tangent-continuously.
void demote_parted_smooth_anchors(short* kinds, const float* x, const float* y, const std::int16_t* contour_area);

// Angle in radians (0 to pi) between the direction arriving at point p and the direction
// leaving point q. A zero direction falls back to the second control point; without a
// usable direction the angle is pi (3.1415925).
void bewink_(const short* kinds, const float* x, const float* y, const int& p, const int& q,
             float& angle);

// a - b folded into -pi .. pi.
float angle_diff_(const float& a, const float& b);

// The placeholder drawing of a character the font does not hold: 142 points in 10
// contours, a square of 1500 f raised 3000 f above the base line (f = body / 15000, a body
// of 0 taken as 15000). Fills kinds, x, y (room for 142 points), the contour area and
// h7 .. h16 of the header; the caller sets h0 .. h6.
void default_be_char_(short* kinds, float* x, float* y, std::int16_t* contour_area,
                      const int& contour_capacity, float* header, const int& body_size);

namespace be_records {
constexpr int kPlaceholderPoints = 142;
constexpr int kPlaceholderContours = 10;
}  // namespace be_records
