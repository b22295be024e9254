/*
 * Keeps snapshots of a glyph and its rotate frame and steps through them. The frame travels inside
 * the glyph's m_editorState, so one copy holds both. m_nUndoPos equals the list size while the
 * live glyph is not stored yet; otherwise it is the index of the state shown.
 */
#include "char_undo_list.h"

#include <cstring>

namespace editorkit {

static_assert(sizeof(QKCharData::m_editorState) == 8 * sizeof(float), "the frame area holds the rotate frame");

BOOL CharUndoList::CanUndo() const { return !m_lstUndo.empty() && m_nUndoPos > 0; }

BOOL CharUndoList::CanRedo() const {
  return !m_lstUndo.empty() && m_nUndoPos < kUndoLimit && m_nUndoPos + 1 < static_cast<int>(m_lstUndo.size());
}

void CharUndoList::PushUndoCopy(QKCharData& glyph, const float frame[8]) {
  if (static_cast<int>(m_lstUndo.size()) >= kUndoLimit) {
    m_lstUndo.pop_front();
    --m_nUndoPos;
  }
  auto state = std::make_unique<QKCharData>();
  std::memcpy(glyph.m_editorState, frame, sizeof glyph.m_editorState);
  state->CopyFrom(glyph);
  m_lstUndo.push_back(std::move(state));
  m_nUndoPos = static_cast<int>(m_lstUndo.size());
}

void CharUndoList::Restore(QKCharData& glyph, float frame[8]) const {
  glyph.CopyFrom(*m_lstUndo[static_cast<size_t>(m_nUndoPos)]);
  std::memcpy(frame, glyph.m_editorState, sizeof glyph.m_editorState);
}

BOOL CharUndoList::StepBack(QKCharData& glyph, float frame[8]) {
  if (m_nUndoPos <= 0 || m_nUndoPos > static_cast<int>(m_lstUndo.size())) return FALSE;
  // The live state is stored first so that StepForward can return to it. With 3 entries and
  // position 3, one appended copy makes both 4; the two decrements then give index 2, the newest
  // earlier state.
  if (m_nUndoPos == static_cast<int>(m_lstUndo.size())) {
    SaveUndoState();
    --m_nUndoPos;
  }
  --m_nUndoPos;
  Restore(glyph, frame);
  return TRUE;
}

BOOL CharUndoList::StepForward(QKCharData& glyph, float frame[8]) {
  if (!CanRedo()) return FALSE;
  ++m_nUndoPos;
  Restore(glyph, frame);
  return TRUE;
}

void CharUndoList::ClearUndo() {
  m_lstUndo.clear();
  m_nUndoPos = 0;
}

}  // namespace editorkit
