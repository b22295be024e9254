// The operations of a character editor on single lines of a program-wide guide-line
// list: finding the nearest, reading and setting one, adding and deleting. A shift
// (the left side bearing while vertical lines follow it, else 0) is added to a stored
// position and taken off a read one.
#pragma once
#include "settings_table.h"

namespace editorkit {

// The index of the line nearest to p (the distance through distance), -1 when the
// list is empty (distance -1).
int NearestGuideLine(const GuideLineList* list, float p, int shift, float* distance);
// The position of line i less the shift; 0 for an index outside the list.
int GuideLinePosition(const GuideLineList* list, int i, int shift);
// Stores p plus the shift as line i; -1 for an index outside the list or a position
// that no 32-bit line holds, else 0.
int SetGuideLinePosition(GuideLineList* list, int i, float p, int shift);
// Appends a line unless one lies less than a unit away; its index, or -1.
int AddGuideLine(GuideLineList* list, int position, int shift);
// Deletes line i: the last line takes its place.
void DeleteGuideLine(GuideLineList* list, int i);

}  // namespace editorkit
