// Moving a character editor through its font and what follows it there: the position a
// step goes to, the background characters that follow the new character from their
// own fonts, and the measurement read-out of the Measurement tool.
#pragma once
#include <string>

#include "afx_frame.h"
#include "editor_backgrounds.h"

class KorrinFileAccessParam;

namespace editorkit {

// The position Next (Previous) goes to from `position` in an index of `count` entries:
// one further, or the position itself at the last (first) one.
int StepTarget(int position, int count, bool next);

// An editor of class Editor among the views of `doc` that shows position `position`
// comes to the front; false when there is none.
template <class Editor>
bool ActivateEditorOn(CDocument& doc, int position) {
  for (CView* v : doc.Views()) {
    auto* e = dynamic_cast<Editor*>(v);
    if (!e || e->m_nCharIndex != position) continue;
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(e->GetParentFrame())) frame->MDIActivate();
    return true;
  }
  return false;
}

// The font window's cell of a character editor becomes `to` (none: the editor has no
// cell there): the cell left behind no longer names the editor's frame, which it would
// outlive, and `to` names it.
template <class Cell, class Frame>
void HandOverCell(Cell*& cell, Cell* to, Frame* frame) {
  if (cell && cell != to && cell->m_pCharFrame == frame) cell->m_pCharFrame = nullptr;
  cell = to;
  if (to) to->m_pCharFrame = frame;
}

// The position of a character number among the first `count` entries of an index of
// 6-byte entries (-1 when it is not there, or the index is missing).
int FindInIndex(HGLOBAL index, int count, int number);

// The backgrounds follow the editor's new character `number`, the BE, the SC and the QK
// (or QI) one in this order: each shown background whose character has another number
// is read from its own font (opened read-only on unit 18) when that font holds the
// number; an outline background then takes the scale fontBody / its font's body and has
// all its points selected. A font that cannot be read or lacks the number leaves the
// background as it was. A shown outline background is aligned again to the character.
// The number of backgrounds taken; `failed` (when given) gets the paths of the fonts
// that could not be opened.
int FollowBackgrounds(SCBackgroundRecord& sc, OutlineBackgroundRecord& qk, OutlineBackgroundRecord& be, int number,
                      int fontBody, std::string* failed = nullptr);

// After the edited character was written and read back: every background placed by
// hand (mode 10 or more) is placed again by its mode at the next paint, and `ownFont`
// (the layer of the program's own outline model) becomes a copy of the saved character
// when it holds the same character number of the same font file, shown or not.
void RefreshBackgroundsAfterSave(SCBackgroundRecord& sc, OutlineBackgroundRecord& qk, OutlineBackgroundRecord& be,
                                 OutlineBackgroundRecord& ownFont, const QKCharData& saved, const std::string& fontPath);

// One measured point: its position and the name of its point kind (empty when it is
// not an outline point or its kind has no name).
struct MeasuredPlace {
  float x = -1.0f, y = -1.0f;
  std::string name;
};
// The measurement bar's text of the latest measured point alone (the one before unset,
// both its values -1) or of the point before and the latest one with their distance,
// horizontal and vertical offsets and angle in degrees.
std::string MeasurementText(const MeasuredPlace& previous, const MeasuredPlace& latest);

}  // namespace editorkit
