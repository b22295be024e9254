// Scripted mouse gestures on Velmora's character editor: the shared driver with the
// editor's own conversions between character positions and client pixels.
#pragma once
#include <gtest/gtest.h>

#include "velmora_char_editor.h"
#include "mouse_driver.h"
#include "../qk_editor/velmora_fixture.h"

namespace velmora_mouse {

using mouse_driver::GlyphPoints;
using mouse_driver::PointsOf;
using mouse_driver::Selected;

struct Driver : mouse_driver::DriverBase<ViewCharEditor, CMainFrame> {
  CPoint At(float x, float y) { return ed->CharToClient(x, y); }
  CPoint Char(CPoint client) { return ed->ClientToChar(client); }
  // The pixel tolerance in character units.
  float Tolerance() {
    CScreenDC dc(MM_TEXT);
    ed->OnPrepareDC(&dc);
    return ed->m_pDisplay->GetScreenPixelToLog(&dc, static_cast<int>(ed->m_fSensitiveOfSelection));
  }
};

}  // namespace velmora_mouse
