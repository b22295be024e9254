// The undo history of a character editor: complete copies of the edited glyph, oldest
// first, at most 50, and a position that Undo and Redo move through them. Each copy
// carries the editor's rotate frame (eight floats) in the glyph's frame area, so that
// stepping restores the frame too. The editor says how it takes a copy (its modified
// flag goes with it).
#pragma once
#include <deque>
#include <memory>

#include "qk_char_data.h"
#include "wintypes.h"

namespace editorkit {

class CharUndoList {
 public:
  static constexpr int kUndoLimit = 50;
  virtual ~CharUndoList() = default;

  // Takes an undo copy of the edited character (called before each edit).
  virtual void SaveUndoState() = 0;
  BOOL CanUndo() const;
  BOOL CanRedo() const;
  // Forgets every copy (a character loaded afresh).
  void ClearUndo();

  int m_nUndoPos = 0;
  std::deque<std::unique_ptr<QKCharData>> m_lstUndo;  // oldest first, at most 50

 protected:
  // Appends a copy of the glyph with the frame in its frame area; the oldest copy goes
  // when 50 are held. The position becomes the count.
  void PushUndoCopy(QKCharData& glyph, const float frame[8]);
  // One step back: from the newest state a copy of it is taken first (so that Redo can
  // return to it). TRUE when a copy was restored into the glyph and the frame.
  BOOL StepBack(QKCharData& glyph, float frame[8]);
  // One step forward, while a newer copy is held. TRUE when one was restored.
  BOOL StepForward(QKCharData& glyph, float frame[8]);

 private:
  void Restore(QKCharData& glyph, float frame[8]) const;
};

}  // namespace editorkit
