// Drives a running dialog as a user would: the window shown and active, keys typed into
// the control with the focus, the focus moved with Tab, screenshots of the dialog.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <string>

#include "afx_dialog.h"
#include "afx_frame.h"

namespace velmora_test {

inline QWidget* Widget(const CWnd* w) { return w ? reinterpret_cast<QWidget*>(w->m_hWnd) : nullptr; }

// Shows the dialog and makes it the active window, so that focus changes reach it.
inline void ShowActive(CDialog& d) {
  QWidget* w = Widget(&d);
  w->show();
  w->activateWindow();
  w->raise();
  (void)QTest::qWaitForWindowActive(w, 500);
  platform::PumpFor(5);
}

inline QWidget* FocusTarget(CDialog& d) {
  QWidget* f = QApplication::focusWidget();
  if (auto* combo = qobject_cast<QComboBox*>(f); combo && combo->lineEdit()) return combo->lineEdit();
  return f ? f : Widget(&d);
}

// Gives the control the focus (as a click into it would).
inline void Focus(CDialog& d, int id) {
  CWnd* c = d.GetDlgItem(id);
  ASSERT_NE(c, nullptr);
  c->SetFocus();
  platform::PumpFor(2);
}

// Types text into the control with the focus, key by key.
inline void Keys(CDialog& d, const std::string& text) {
  QTest::keyClicks(FocusTarget(d), QString::fromStdString(text));
  platform::PumpFor(1);
}

inline void Key(CDialog& d, Qt::Key key) {
  QTest::keyClick(FocusTarget(d), key);
  platform::PumpFor(2);
}

// Replaces the text of the focused field by typing (select all, then the keys).
inline void Retype(CDialog& d, int id, const std::string& text) {
  Focus(d, id);
  QTest::keyClick(FocusTarget(d), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(FocusTarget(d), Qt::Key_Delete);
  Keys(d, text);
}

inline void Shot(CDialog& d, const char* name) {
  const std::string path = std::string(KORRIN_BINARY_DIR) + "/" + name;
  EXPECT_TRUE(platform::SaveWindowImage(d.m_hWnd, path.c_str())) << path;
}

}  // namespace velmora_test
