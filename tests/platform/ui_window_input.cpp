// The program's own windows: mouse and key messages with their default processing,
// the window's own scroll bar, timers on the test clock, and the key pre-translation
// that walks up from the window with the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "afx_ctrl.h"
#include "afx_frame.h"

namespace {
// Works because m_hWnd holds the QWidget pointer itself, so a test can send Qt events straight to
// the window or search its children. The cast checks nothing: call it only after the window has
// been created.
QWidget* Q(CWnd* w) { return reinterpret_cast<QWidget*>(w->m_hWnd); }

// The handlers write to one list, so a single comparison checks the order across mouse, scroll and
// timer messages as well as their content.
struct Painted : CWnd {
  std::vector<std::string> seen;
  void OnLButtonDown(UINT flags, CPoint p) override { seen.push_back("down " + std::to_string(p.x) + (flags & MK_SHIFT ? " shift" : "")); }
  void OnVScroll(UINT code, UINT pos, CWnd*) override { seen.push_back("scroll " + std::to_string(code) + " " + std::to_string(pos)); }
  void OnTimer(std::uintptr_t id) override { seen.push_back("timer " + std::to_string(id)); }
};

// Digits only, at most three; a key it takes never reaches the window above it.
struct Digits : CEdit {
  int kills = 0;
  // Only compared with a window's address, never followed.
  CWnd* lastNew = nullptr;
  // Default() hands the character on to the edit, which inserts it; returning without it drops the
  // character. The length is read before the insertion, so two digits admit a third and three
  // refuse a fourth.
  void OnChar(UINT ch, UINT, UINT) override {
    if (ch >= '0' && ch <= '9' && GetWindowTextLength() < 3) Default();
  }
  void OnKillFocus(CWnd* next) override {
    ++kills;
    lastNew = next;
  }
  // Escape is dispatched here and TRUE ends the walk, so the parent is not asked. FALSE lets other
  // keys go on up the walk and then to OnChar.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
      DispatchMessage(msg);
      return TRUE;
    }
    return FALSE;
  }
};

// Counts Escape without consuming it, so the count stays 0 only if a window below has stopped the
// walk.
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
  // sendEvent is synchronous: the handler has run when it returns, without an event loop.
  QApplication::sendEvent(Q(&w), &press);
  w.SetScrollRange(SB_VERT, 0, 40);
  // Moving the bar from code must not call OnVScroll; the list compared below has no scroll entry.
  w.SetScrollPos(SB_VERT, 7);
  EXPECT_EQ(w.GetScrollPos(SB_VERT), 7);
  int lo = -1, hi = -1;
  w.GetScrollRange(SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 40);
  // Switched on before SetTimer, so that the interval runs on test time.
  platform::UseTestClock(true);
  w.SetTimer(5, 100);
  platform::AdvanceTestClock(99);
  // One millisecond short of the interval: the single entry is the mouse press.
  EXPECT_EQ(w.seen.size(), 1u);
  // 99 + 201 = 300, so the timer is due at 100, 200 and 300: one advance must deliver three calls,
  // not merge them.
  platform::AdvanceTestClock(201);
  w.KillTimer(5);
  platform::AdvanceTestClock(1000);
  platform::UseTestClock(false);
  EXPECT_EQ(w.seen, (std::vector<std::string>{"down 12 shift", "timer 5", "timer 5", "timer 5"}));
  POINT p{3, 4};
  w.ClientToScreen(&p);
  // Checks only that the two conversions undo each other, not where the window stands on the
  // screen.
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
  // Qt gives keyboard focus only within the active window, and a headless platform may not
  // activate one by itself.
  QApplication::setActiveWindow(Q(&top));
  Digits edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{5, 5, 80, 25}, &top, 300));
  edit.SetFocus();
  QApplication::processEvents();
  // 1 is taken, a dropped, 2 and 3 taken; 4 then finds three characters and is dropped.
  for (Qt::Key k : {Qt::Key_1, Qt::Key_A, Qt::Key_2, Qt::Key_3, Qt::Key_4}) {
    // Qt's codes for these keys are the characters' own upper-case codes, so the text can be made
    // from the key.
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

struct Keys : CWnd {
  std::vector<UINT> down;
  void OnKeyDown(UINT key, UINT, UINT) override { down.push_back(key); }
};

// Every printable character of a US keyboard and the keys of the numeric keypad: letters
// and digits keep their codes, punctuation gets the codes of its keys, and none of them
// ever arrives as a navigation or editing key (a full stop as Delete, a bracket as an
// arrow key).
TEST(UiWindowInput, TypedCharactersNeverArriveAsNavigationKeys) {
  platform::EnsureGuiApplication();
  Keys w;
  ASSERT_TRUE(w.Create("Keys", nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
  // Returns the first code recorded for one key press, or 0 if OnKeyDown was not called. Clearing
  // first keeps an earlier press out of the answer.
  auto press = [&](int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    w.down.clear();
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(Q(&w), &e);
    return w.down.empty() ? 0u : w.down.front();
  };
  // These codes overlap ASCII punctuation: '%' is 0x25, the same as VK_LEFT, so a character passed
  // through unchanged would move the cursor.
  const std::vector<UINT> editing = {VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_END, VK_HOME,
                                     VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE, 0x2C, 0x2F};
  // The position is the digit on the same key: '$' stands at 4, so '4' is expected.
  const std::string shiftedDigits = ")!@#$%^&*(";
  for (int ch = 0x21; ch < 0x7F; ++ch) {
    const bool letter = std::isalpha(ch) != 0, digit = std::isdigit(ch) != 0;
    // Qt names a letter key by its capital, while the text keeps the case. No Shift is sent even
    // for 'A' or '!', so the code must follow from key and text alone.
    const UINT vk = press(letter ? std::toupper(ch) : ch, QString(QChar(ch)));
    SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
    EXPECT_EQ(std::count(editing.begin(), editing.end(), vk), 0) << "code " << vk;
    if (letter || digit) EXPECT_EQ(vk, static_cast<UINT>(std::toupper(ch)));
    else if (const size_t d = shiftedDigits.find(static_cast<char>(ch)); d != std::string::npos) EXPECT_EQ(vk, '0' + d);
    else EXPECT_GE(vk, VK_OEM_1);
  }
  // The loop above accepts any code from VK_OEM_1 up; these are the exact ones. '+' and '=' share
  // a key.
  const std::vector<std::pair<int, UINT>> oem = {{'.', VK_OEM_PERIOD}, {',', VK_OEM_COMMA}, {'-', VK_OEM_MINUS},
                                                 {'+', VK_OEM_PLUS},   {'=', VK_OEM_PLUS},  {';', VK_OEM_1},
                                                 {'/', VK_OEM_2},      {'`', VK_OEM_3},     {'[', VK_OEM_4},
                                                 {'\\', VK_OEM_5},     {']', VK_OEM_6},     {'"', VK_OEM_7}};
  for (const auto& [ch, vk] : oem) EXPECT_EQ(press(ch, QString(QChar(ch))), vk) << static_cast<char>(ch);
  // Only the modifier tells this 5 from the one in the digit row, which gives '5'.
  EXPECT_EQ(press(Qt::Key_5, "5", Qt::KeypadModifier), VK_NUMPAD0 + 5);
  EXPECT_EQ(press(Qt::Key_Plus, "+", Qt::KeypadModifier), VK_ADD);
  EXPECT_EQ(press(Qt::Key_Minus, "-", Qt::KeypadModifier), VK_SUBTRACT);
  EXPECT_EQ(press(Qt::Key_Period, ".", Qt::KeypadModifier), VK_DECIMAL);
  // Without Num Lock the keypad's keys are the navigation keys they name.
  EXPECT_EQ(press(Qt::Key_Delete, "", Qt::KeypadModifier), VK_DELETE);
  EXPECT_EQ(press(Qt::Key_Left, "", Qt::KeypadModifier), VK_LEFT);
  EXPECT_EQ(press(Qt::Key_Delete, ""), VK_DELETE);
  EXPECT_EQ(press(Qt::Key_PageDown, ""), VK_NEXT);
  // Qt reports Shift+Tab as a key of its own; it must still arrive as Tab.
  EXPECT_EQ(press(Qt::Key_Backtab, "", Qt::ShiftModifier), VK_TAB);
  // A character no US key types (a German umlaut) gets no key code, only its character.
  EXPECT_EQ(press(Qt::Key_Adiaeresis, QString(QChar(0xE4))), 0u);
  w.DestroyWindow();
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
  // Styles go by position, not by command id. A wrapped button ends its row, so the rows are 700
  // 701, 702 703 and 704.
  bar.SetButtonStyle(1, TBBS_WRAPPED);
  bar.SetButtonStyle(3, TBBS_WRAPPED);
  // The new styles are turned into rows here, so this follows each set of changes.
  bar.LayoutButtons();
  QWidget* rows = Q(&bar)->findChild<QWidget*>("korrin_button_rows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->actions().size(), 5);
  bar.SetButtonStyle(1, TBBS_BUTTON);
  bar.SetButtonStyle(3, TBBS_BUTTON);
  bar.LayoutButtons();
  // No events are processed in between, so the layout must remove the row widget at once; a
  // deferred deletion would still be found.
  EXPECT_EQ(Q(&bar)->findChild<QWidget*>("korrin_button_rows"), nullptr) << "one row again";
  EXPECT_EQ(bar.GetCount(), 5);
  bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  EXPECT_EQ(bar.GetDockingStyle(), CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  frame.DestroyWindow();
}
}  // namespace
