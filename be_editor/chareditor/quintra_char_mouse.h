// What one mouse event of Quintra's character editor hands its tool steps.
#pragma once
#include "mouse_frame.h"
#include "quintra_char_editor.h"

namespace quintra {

struct ViewCharEditor::Event {
  UINT flags = 0;
  CPoint point;  // client pixels
  CPoint P;      // glyph units
  editorkit::Modifiers keys;
  CDC* dc = nullptr;
  int tool = 0;
  float x() const { return static_cast<float>(P.x); }
  float y() const { return static_cast<float>(P.y); }
};

}  // namespace quintra
