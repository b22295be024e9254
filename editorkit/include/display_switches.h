// The on/off switches of a character editor's display (marks, fill, grids, the em
// square, point numbers, guide lines): each command flips its flag between 0 and 1 and
// repaints the view; the menu item carries a check mark while the flag is set.
#pragma once
#include <functional>
#include <initializer_list>

#include "afx_frame.h"
#include "settings_table.h"

namespace editorkit {

struct DisplaySwitch {
  UINT id;
  int* flag;
  bool checked = true;  // the menu item shows the flag
};

// `changed` (when given) runs after a flip with the command's id, before the repaint.
void MapDisplaySwitches(CView* view, std::initializer_list<DisplaySwitch> switches,
                        std::function<void(UINT)> changed = {});

// A guide-line switch: the item is greyed while the program holds no list of those
// lines, and checked while the flag is set.
void MapGuideLineSwitch(CView* view, UINT id, int* flag, std::function<const GuideLineList*()> list);

// The font's cap height, x-height and descender depth (minus the Distance) as
// horizontal guide lines, each only when not 0 (and not within 1.0 of a line there).
void AddFontGuideLines(GuideLineList* horizontal, int capHeight, int xHeight, int distance);

}  // namespace editorkit
