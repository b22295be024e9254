// The program's own windows: mouse and key messages with their default processing,
// the window's own scroll bar, timers on the test clock, and the key pre-translation
// that walks up from the window with the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "afx_ctrl.h"
#include "afx_frame.h"

namespace {
QWidget* Q(CWnd* w) { return reinterpret_cast<QWidget*>(w->m_hWnd); }

struct Painted : CWnd {
  std::vector<std::string> seen;
  void OnLButtonDown(UINT flags, CPoint p) override { seen.push_back("down " + std::to_string(p.x) + (flags & MK_SHIFT ? " shift" : "")); }
  void OnVScroll(UINT code, UINT pos, CWnd*) override { seen.push_back("scroll " + std::to_string(code) + " " + std::to_string(pos)); }
  void OnTimer(std::uintptr_t id) override { seen.push_back("timer " + std::to_string(id)); }
};

// Digits only, at most three; a key it takes never reaches the window above it.
struct Digits : CEdit {
  int kills = 0;
  CWnd* lastNew = nullptr;
  void OnChar(UINT ch, UINT, UINT) override {
    if (ch >= '0' && ch <= '9' && GetWindowTextLength() < 3) Default();
  }
  void OnKillFocus(CWnd* next) override {
    ++kills;
    lastNew = next;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
      DispatchMessage(msg);
      return TRUE;
    }
    return FALSE;
  }
};

struct Top : CWnd {
  int escapes = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) ++escapes;
    return FALSE;
  }
};

TEST(UiWindowInput, MouseScrollBarAndTimersReachTheWindow) {
  platform::EnsureGuiApplication();
  Painted w;
  ASSERT_TRUE(w.Create("Painted", nullptr, WS_POPUP | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 200, 100}, nullptr, 0));
  CRect client;
  w.GetClientRect(&client);
  EXPECT_LT(client.Width(), 200) << "the scroll bar takes its width";
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 5), QPointF(12, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::ShiftModifier);
  QApplication::sendEvent(Q(&w), &press);
  w.SetScrollRange(SB_VERT, 0, 40);
  w.SetScrollPos(SB_VERT, 7);
  EXPECT_EQ(w.GetScrollPos(SB_VERT), 7);
  int lo = -1, hi = -1;
  w.GetScrollRange(SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 40);
  platform::UseTestClock(true);
  w.SetTimer(5, 100);
  platform::AdvanceTestClock(99);
  EXPECT_EQ(w.seen.size(), 1u);
  platform::AdvanceTestClock(201);
  w.KillTimer(5);
  platform::AdvanceTestClock(1000);
  platform::UseTestClock(false);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"down 12 shift", "timer 5", "timer 5", "timer 5"}));
  POINT p{3, 4};
  w.ClientToScreen(&p);
  w.ScreenToClient(&p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
}

TEST(UiWindowInput, RuntimeEditFiltersCharactersAndTellsWhoTookTheFocus) {
  platform::EnsureGuiApplication();
  CWinApp app("ui_input");
  Top top;
  ASSERT_TRUE(top.Create("Top", nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  Q(&top)->activateWindow();
  QApplication::setActiveWindow(Q(&top));
  Digits edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{5, 5, 80, 25}, &top, 300));
  edit.SetFocus();
  QApplication::processEvents();
  for (Qt::Key k : {Qt::Key_1, Qt::Key_A, Qt::Key_2, Qt::Key_3, Qt::Key_4}) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar(k)).toLower());
    QApplication::sendEvent(Q(&edit), &down);
  }
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text.str(), "123");
  // Escape is taken by the edit before the window above it sees it.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Q(&edit), &esc);
  EXPECT_EQ(top.escapes, 0);
  top.SetFocus();
  QApplication::processEvents();
  EXPECT_EQ(edit.kills, 1);
  EXPECT_EQ(edit.lastNew, &top);
  edit.DestroyWindow();
}

TEST(UiWindowInput, ToolBarRowsFollowTheWrapFlags) {
  platform::EnsureGuiApplication();
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(0));
  CToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&frame, 0xE900 + 5, CBRS_LEFT));
  const UINT ids[] = {700, 701, 702, 703, 704};
  ASSERT_TRUE(bar.SetButtons(ids, 5));
  bar.SetSizes(CSize(31, 29), CSize(24, 23));
  EXPECT_EQ(bar.GetButtonStyle(2), TBBS_BUTTON);
  bar.SetButtonStyle(1, TBBS_WRAPPED);
  bar.SetButtonStyle(3, TBBS_WRAPPED);
  bar.LayoutButtons();
  QWidget* rows = Q(&bar)->findChild<QWidget*>("korrin_button_rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->actions().size(), 5);
  bar.SetButtonStyle(1, TBBS_BUTTON);
  bar.SetButtonStyle(3, TBBS_BUTTON);
  bar.LayoutButtons();
  EXPECT_EQ(Q(&bar)->findChild<QWidget*>("korrin_button_rows"), nullptr) << "one row again";
  EXPECT_EQ(bar.GetCount(), 5);
  bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  EXPECT_EQ(bar.GetDockingStyle(), CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  frame.DestroyWindow();
}
}  // namespace
