// What one mouse event of the character editor hands its tool steps.
#pragma once
#include "velmora_char_editor.h"

struct ViewCharEditor::Gesture {
  UINT flags = 0;
  CPoint point;    // client pixels
  CPoint P;        // character units
  bool ctrl = false, shift = false, alt = false;
  CDC* dc = nullptr;
  int tool = 0;
};
