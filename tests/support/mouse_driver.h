// Scripted mouse gestures on a character editor of either program: presses, moves and
// releases at client pixels, tools chosen through the program's commands, modifiers
// through the flags and the key state, and the character's points read back.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "afx_frame.h"
#include "afx_input.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace mouse_driver {

struct GlyphPoints {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<int> sel;
  bool operator==(const GlyphPoints&) const = default;
};

inline GlyphPoints PointsOf(QKCharData& c) {
  GlyphPoints out;
  const int n = c.PointCount();
  if (n <= 0) return out;
  HandleClass k(c.m_hKinds, 1), x(c.m_hX, 1), y(c.m_hY, 1), s(c.m_hSelect, 1);
  out.k.assign(static_cast<short*>(k.Lock()), static_cast<short*>(k.Lock()) + n);
  out.x.assign(static_cast<float*>(x.Lock()), static_cast<float*>(x.Lock()) + n);
  out.y.assign(static_cast<float*>(y.Lock()), static_cast<float*>(y.Lock()) + n);
  if (c.m_hSelect) out.sel.assign(static_cast<int*>(s.Lock()), static_cast<int*>(s.Lock()) + n);
  return out;
}

inline std::vector<int> Selected(QKCharData& c) {
  std::vector<int> out;
  const GlyphPoints p = PointsOf(c);
  for (size_t i = 0; i < p.sel.size(); ++i)
    if (p.sel[i]) out.push_back(static_cast<int>(i));
  return out;
}

// Drives one editor view of type Editor inside the main frame Main.
template <class Editor, class Main>
struct DriverBase {
  Editor* ed = nullptr;
  Main* main = nullptr;
  UINT flags = 0;  // MK_SHIFT / MK_CONTROL held

  void Tool(UINT command) {
    ASSERT_TRUE(main->ExecuteCommand(command)) << command;
    main->UpdateAllCommands();
  }
  void Alt(bool down) { platform::SetKeyDown(VK_MENU, down); }
  void Press(CPoint p) { ed->OnLButtonDown(flags | MK_LBUTTON, p); }
  void Move(CPoint p, bool button = true) { ed->OnMouseMove(flags | (button ? MK_LBUTTON : 0), p); }
  void Release(CPoint p) { ed->OnLButtonUp(flags, p); }
  void Click(CPoint p) {
    Press(p);
    Release(p);
  }
  // A drag in steps from a to b.
  void Drag(CPoint a, CPoint b, int steps = 4) {
    Press(a);
    for (int i = 1; i <= steps; ++i) Move(CPoint(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps));
    Release(b);
  }
  int Undos() const { return static_cast<int>(ed->m_lstUndo.size()); }
};

}  // namespace mouse_driver
