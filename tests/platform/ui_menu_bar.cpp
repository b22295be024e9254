// The menu bar opened up to the program: the menu-open hook runs before each menu's
// update pass, items and pop-ups are added by position, the status bar's panes show
// what their update handlers set; and a timer of a window that is gone is harmless.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "afx_frame.h"
#include "string_table.h"

namespace {

constexpr UINT IDR_MENUS = 910, ID_ONE = 32101, ID_TWO = 32102, ID_ADDED = 32103, ID_PANE = 32104;

struct HookedFrame : CFrameWnd {
  int opened = 0;
  void OnInitMenu() override {
    ++opened;
    if (opened == 1) InsertMenuItem(0, 0, ID_ADDED, "&Added");
  }
};

struct MenuBarTest : ::testing::Test {
  void SetUp() override {
    platform::EnsureGuiApplication();
    platform::RegisterStrings({{IDR_MENUS, "Menus"}, {ID_PANE, "pane"}});
    platform::RegisterMenu({IDR_MENUS, {{0, "&First", {{ID_ONE, "&One"}, {}, {ID_TWO, "&Two"}}}, {0, "&Second", {{ID_TWO, "T&wo"}}}}});
    frame = new HookedFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MENUS));
    frame->MapCommand(ID_ONE, 0, [] {});
    frame->MapCommand(ID_ADDED, 0, [this] { ++added; });
  }
  void TearDown() override {
    frame->DestroyWindow();
    delete frame;
    platform::PumpFor(1);
  }
  QMenu* Menu(int index) {
    auto* bar = reinterpret_cast<QWidget*>(frame->m_hWnd)->findChild<QMenuBar*>();
    return bar->actions().at(index)->menu();
  }
  HookedFrame* frame = nullptr;
  int added = 0;
};

TEST_F(MenuBarTest, TheHookRunsBeforeTheUpdateAndItemsGoWhereTheyAreAsked) {
  ASSERT_EQ(frame->GetMenuBarCount(), 2);
  EXPECT_EQ(frame->GetMenuBarText(1), "&Second");
  EXPECT_EQ(frame->GetMenuBarText(2), "");
  EXPECT_EQ(frame->GetMenuItemCount(0), 3);
  EXPECT_EQ(frame->GetMenuItemText(0, 1), "") << "a separator";
  EXPECT_EQ(frame->GetMenuItemCount(5), -1);
  // Opening the first menu runs the hook, which inserts an item; the update pass that
  // follows enables it (it has a handler).
  emit Menu(0)->aboutToShow();
  EXPECT_EQ(frame->opened, 1);
  ASSERT_EQ(frame->GetMenuItemCount(0), 4);
  EXPECT_EQ(frame->GetMenuItemText(0, 0), "&Added");
  EXPECT_TRUE(Menu(0)->actions().at(0)->isEnabled());
  EXPECT_FALSE(Menu(0)->actions().at(3)->isEnabled()) << "Two has no handler";
  Menu(0)->actions().at(0)->trigger();
  EXPECT_EQ(added, 1);
  // Every menu of the bar tells the frame; sub-items do not run the hook again.
  emit Menu(1)->aboutToShow();
  EXPECT_EQ(frame->opened, 2);
  // A separator at the end, an item past the end appended, a pop-up of its own.
  EXPECT_TRUE(frame->InsertMenuItem(1, -1, 0, nullptr));
  EXPECT_TRUE(frame->InsertMenuItem(1, 99, ID_ONE, "O&ne"));
  EXPECT_EQ(frame->GetMenuItemCount(1), 3);
  EXPECT_EQ(frame->GetMenuItemText(1, 2), "O&ne");
  EXPECT_FALSE(frame->InsertMenuItem(7, 0, ID_ONE, "x"));
  ASSERT_TRUE(frame->AppendMenuPopup("&Third", {{ID_ADDED, "&Added again"}}));
  ASSERT_EQ(frame->GetMenuBarCount(), 3);
  emit Menu(2)->aboutToShow();
  EXPECT_EQ(frame->opened, 3) << "the appended pop-up is a menu of the bar";
  EXPECT_TRUE(Menu(2)->actions().at(0)->isEnabled());
}

TEST_F(MenuBarTest, StatusPanesShowTheTextOfTheirUpdateHandlersOnly) {
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(frame));
  const UINT ids[] = {ID_SEPARATOR, ID_PANE, ID_TWO};
  ASSERT_TRUE(bar.SetIndicators(ids, 3));
  platform::MapUpdateCommandUI(frame, ID_PANE, [](CCmdUI* ui) { ui->SetText("from the handler"); });
  frame->UpdateAllCommands();
  EXPECT_EQ(bar.GetPaneText(1).str(), "from the handler");
  EXPECT_EQ(bar.GetPaneText(2).str(), AfxLoadString(ID_TWO)) << "no handler: the pane keeps its text";
  const CSize shorter = bar.GetTextExtent("ab"), longer = bar.GetTextExtent("abcdef");
  EXPECT_GT(longer.cx, shorter.cx);
  EXPECT_GT(shorter.cy, 0);
  EXPECT_EQ(bar.GetTextExtent("").cx, 0);
  platform::ForgetUpdateHandlers(frame);
}

TEST(WindowTimers, ATimerOfAWindowThatIsGoneIsForgottenSafely) {
  platform::EnsureGuiApplication();
  auto* first = new CWnd;
  ASSERT_TRUE(first->Create("Plain", "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  first->SetTimer(7, 1000);
  first->DestroyWindow();
  delete first;
  platform::PumpFor(1);
  // Another window's timers walk the list that still names the first one's.
  CWnd second;
  ASSERT_TRUE(second.Create("Plain", "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  EXPECT_EQ(second.SetTimer(8, 1000), 8u);
  EXPECT_TRUE(second.KillTimer(8));
  EXPECT_FALSE(second.KillTimer(8));
}

}  // namespace
