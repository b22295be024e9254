// Quintra through its shipped start-up (the Qt UI services on the offscreen platform):
// the main frame as a plain start shows it, the status-bar clock, the Help menu's tip
// item, the shell's commands on the command line, and screenshots of the frame.
#include <gtest/gtest.h>

#include <QPrinterInfo>

#include <QComboBox>
#include <QFileDialog>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx_print.h"
#include "afx_profile.h"
#include "be_fonts.h"
#include "quintra_app.h"
#include "quintra_frames.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

// A local time as the clock reads it (the week day follows from the date).
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  t.tm_isdst = -1;
  std::mktime(&t);
  return t;
}

TEST_F(QuintraStart, PlainStartShowsTheMaximisedFrameWithItsBarsAndTheClockInTheStatusBar) {
  Driver d;
  d.Then([&] {
    quintra::CMainFrame* m = Main();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(Widget(*m)->isMaximized());
    EXPECT_EQ(m->GetMenuResource(), quintra::IDR_MAINFRAME);
    EXPECT_EQ(m->GetActiveDocument(), nullptr) << "a plain start opens no font";
    EXPECT_EQ(m->MenuText(ID_FILE_OPEN), "&Open...");
    // Both toolbars at the top, the function toolbar right of the main one.
    EXPECT_TRUE(m->m_wndToolBar.IsWindowVisible());
    EXPECT_TRUE(m->m_wndFunctionBar.IsWindowVisible());
    EXPECT_EQ(m->GetBarDockSide(&m->m_wndFunctionBar), CBRS_TOP);
    EXPECT_EQ(WindowRect(m->m_wndFunctionBar).top, WindowRect(m->m_wndToolBar).top);
    EXPECT_GE(WindowRect(m->m_wndFunctionBar).left, WindowRect(m->m_wndToolBar).right);
    ASSERT_EQ(m->m_wndToolBar.GetCount(), 11);
    EXPECT_EQ(m->m_wndToolBar.GetItemID(10), quintra::ID_CONTEXT_HELP);
    ASSERT_EQ(m->m_wndFunctionBar.GetCount(), 8);
    EXPECT_EQ(m->m_wndFunctionBar.GetItemID(7), 32857u);
    EXPECT_EQ(m->m_wndFunctionBar.GetButtonSize(), CSize(31, 29));
    EXPECT_EQ(m->m_wndFunctionBar.GetImageSize(), CSize(24, 23));
    // The palette floats in two columns near the upper right corner of the screen.
    EXPECT_TRUE(m->IsBarFloating(&m->m_wndToolPalette));
    EXPECT_TRUE(m->m_wndToolPalette.IsWindowVisible());
    EXPECT_EQ(m->m_wndToolPalette.GetColumns(), 2);
    ASSERT_EQ(m->m_wndToolPalette.GetCount(), 26);
    EXPECT_EQ(m->m_wndToolPalette.GetItemID(18), 630u);
    EXPECT_EQ(m->m_wndToolPalette.GetItemID(25), 620u);
    const CRect palette = WindowRect(m->m_wndToolPalette);
    EXPECT_EQ(palette.left, GetSystemMetrics(SM_CXSCREEN) - 100);
    EXPECT_EQ(palette.top, GetSystemMetrics(SM_CYSCREEN) / 8);
    CString title;
    m->m_wndToolPalette.GetWindowText(title);
    EXPECT_EQ(title.str(), "Tools");
    // The tools are indexes 0 to 30.
    EXPECT_EQ(m->m_wndToolPalette.SetCurrentTool(30), 30);
    EXPECT_EQ(m->m_wndToolPalette.SetCurrentTool(31), 30);
    m->m_wndToolPalette.SetCurrentTool(0);
    // The three bars hidden; the measurement bar carries its caption.
    EXPECT_FALSE(m->m_wndStatusBar.IsWindowVisible());
    EXPECT_FALSE(m->m_wndMeasureBar.IsWindowVisible());
    EXPECT_FALSE(m->m_wndCharInfoBar.IsWindowVisible());
    m->m_wndMeasureBar.GetWindowText(title);
    EXPECT_EQ(title.str(), "Measurment");
    EXPECT_EQ(m->m_nFontMenu, quintra::IDR_QUINTRATYPE);
    EXPECT_EQ(m->m_nEditorMenu, quintra::IDR_CHAREDITOR);
    Screenshot("quintra_start.png");
    const std::string palettePicture = std::string(KORRIN_BINARY_DIR) + "/quintra_tools_palette.png";
    EXPECT_TRUE(platform::SaveWindowImage(m->m_wndToolPalette.m_hWnd, palettePicture.c_str()));
  });
  // View>Status Bar from its menu: seven panes, the clock at the given time.
  d.Then([&] {
    quintra::CMainFrame* m = Main();
    // No mnemonic: Alt+V is a key of the accelerator table.
    QMenu* view = MenuOf(Widget(*m), "View");
    ASSERT_NE(view, nullptr);
    for (QAction* a : view->actions())
      if (a->text().section('\t', 0, 0) == "&Status Bar") a->trigger();
    EXPECT_TRUE(m->m_wndStatusBar.IsWindowVisible());
    ASSERT_EQ(m->m_wndStatusBar.GetCount(), 7);
    const std::vector<UINT> ids(m->m_wndStatusBar.m_ids.begin(), m->m_wndStatusBar.m_ids.end());
    EXPECT_EQ(ids, (std::vector<UINT>{0, 164, 0xE701, 0xE702, 0xE703, 111, 112}));
    struct Case {
      std::tm time;
      const char* date;
      const char* clock;
    };
    const Case cases[] = {{LocalTime(2026, 12, 13, 15, 7, 42), "Sunday, December 13, 2026 ", "03:07 42 PM "},
                          {LocalTime(2027, 5, 4, 0, 5, 9), "Tuesday, May 04, 2027 ", "12:05 09 AM "},
                          {LocalTime(2026, 9, 30, 11, 59, 59), "Wednesday, September 30, 2026 ", "11:59 59 AM "}};
    auto* bar = qobject_cast<QStatusBar*>(Widget(m->m_wndStatusBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->findChildren<QLabel*>().size(), 7) << "the clock's panes replace the five of the start";
    int lastDateWidth = -1;
    for (const Case& c : cases) {
      m->m_localTime = [t = c.time] { return t; };
      platform::PumpFor(300);  // the clock's timer wakes the idle pass
      m->UpdateAllCommands();
      EXPECT_EQ(m->m_wndStatusBar.GetPaneText(5).str(), c.date);
      EXPECT_EQ(m->m_wndStatusBar.GetPaneText(6).str(), c.clock);
      // Each pane as wide as its text in the bar's font.
      for (int pane : {5, 6}) {
        auto* label = bar->findChild<QLabel*>(QString("pane%1").arg(pane));
        ASSERT_NE(label, nullptr);
        UINT id = 0, style = 0;
        int width = 0;
        m->m_wndStatusBar.GetPaneInfo(pane, id, style, width);
        EXPECT_EQ(id, pane == 5 ? 111u : 112u);
        EXPECT_NEAR(width, label->fontMetrics().horizontalAdvance(label->text()), 2) << c.date;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text().trimmed()));
      }
      // The date ends before the time begins.
      platform::PumpFor(20);
      auto* date = bar->findChild<QLabel*>("pane5");
      auto* clock = bar->findChild<QLabel*>("pane6");
      EXPECT_LE(date->geometry().left() + date->fontMetrics().horizontalAdvance(date->text().trimmed()),
                clock->geometry().left())
          << c.date;
      UINT id = 0, style = 0;
      int width = 0;
      m->m_wndStatusBar.GetPaneInfo(5, id, style, width);
      if (lastDateWidth >= 0) EXPECT_NE(width, lastDateWidth) << "the date pane follows its text";
      lastDateWidth = width;
    }
    m->m_localTime = [t = cases[0].time] { return t; };
    m->UpdateAllCommands();
    Screenshot("quintra_status_bar.png");
  });
  // The Help menu, opened ten times (and another menu between), starts with the tip
  // item and a separator once.
  d.Then([&] {
    quintra::CMainFrame* m = Main();
    QMenu* help = MenuOf(Widget(*m), "&Help");
    QMenu* file = MenuOf(Widget(*m), "&File");
    ASSERT_NE(help, nullptr);
    for (int i = 0; i < 10; ++i) {
      for (QMenu* menu : {file, help}) {
        menu->popup(Widget(*m)->mapToGlobal(QPoint(10, 10)));
        platform::PumpFor(5);
        menu->hide();
      }
    }
    const QList<QAction*> items = help->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Ti&p of the Day...");
    EXPECT_EQ(items[0]->data().toUInt(), quintra::ID_TIP_OF_THE_DAY);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items.size(), 5) << "tip, separator, Help Topics, separator, About";
    EXPECT_EQ(m->GetMenuItemText(2, 0), "Ti&p of the Day...");
  });
  d.Then([] { Quit(); });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
}

// A font named on the command line that is not there: the message, and the program
// goes on with its main frame.
TEST_F(QuintraStart, MissingCommandLinePathShowsItsMessageAndTheProgramGoesOn) {
  const std::string missing = home.path() + "/fonts/none.be";
  Driver d;
  d.Answer_(PressKey(Qt::Key_Return));
  bool shown = false;
  d.Then([&] {
    shown = Main() && Main()->IsWindowVisible() && Widget(*Main())->isMaximized();
    Screenshot("quintra_missing_font.png");
    Quit();
  });
  EXPECT_EQ(RunShipped({missing}, d), 0);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].kind, "message");
  EXPECT_EQ(d.seen[0].text, "This File does not exist! \"" + missing + "\"");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(d.unexpected);
}

// File>Import Font without a target folder of an earlier import: the target's Save As
// starts in the source font's folder.
TEST_F(QuintraStart, ImportFontOffersTheTargetBesideTheSource) {
  ScopedTempDir fonts;
  const std::string source = fonts.Write("source.pfb", "x");
  std::string folder, name;
  Driver d;
  d.Then([&] {
    d.Answer_(ChooseFile(source));
    d.Answer_([&](QWidget* w) {
      auto* dialog = static_cast<QFileDialog*>(w);
      folder = dialog->directory().absolutePath().toStdString();
      if (auto* field = dialog->findChild<QLineEdit*>("fileNameEdit")) name = field->text().toStdString();
      dialog->reject();
    });
    EXPECT_TRUE(ChooseMenuItem("File", "Import Font..."));
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(folder, std::filesystem::path(source).parent_path().string());
  EXPECT_EQ(name, "source.be");
}

// File>Print Setup (Ctrl+Shift+P) shows the printer selection; its choice becomes the
// printing defaults.
TEST_F(QuintraStart, PrintSetupShowsThePrinterSelection) {
  PrinterDefaults before;
  const BOOL confirmed = platform::GetPrinterDefaults(before);
  Driver d;
  d.Then([&] {
    QAction* setup = Entry({"File", "Print Setup..."});
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isEnabled());
    QTest::keyClick(Widget(*Main()), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  });
  d.Answer_([](QWidget* w) {
    const QList<QComboBox*> boxes = w->findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 3);
    boxes[1]->setCurrentIndex(boxes[1]->findText("A5"));
    boxes[2]->setCurrentIndex(1);  // Landscape
    Button(w, "OK")->click();
  });
  d.Then([&] { Quit(); });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].text, "Print Setup");
  PrinterDefaults now;
  platform::GetPrinterDefaults(now);
  EXPECT_EQ(now.paperWidth, 2100) << "A5 across";
  EXPECT_EQ(now.paperLength, 1480);
  if (confirmed) platform::SetPrinterDefaults(before);
  else platform::ClearPrinterDefaults();
}

// A print from the shell ends the run before the settings are read: the profile stays
// as it was, byte for byte (a missing font still has its message).
TEST_F(QuintraStart, ShellPrintEndsTheRunAndLeavesTheProfileAsItWas) {
  ScopedTempDir fonts;
  const std::string font = fonts / "font.be";
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes({65, 66})));
  const std::string profile = home.korrin() + "Quintra.ini";
  const std::string stored = "[GuideLines]\nGridSteps=123\n[COLOR]\nGrids=255\n";
  struct Case {
    std::vector<std::string> args;
    bool missing;
  };
  const Case cases[] = {{{"/p", font}, false},
                        {{"/pt", font, "Printer", "driver", "port"}, false},
                        {{"/p", fonts / "none.be"}, true}};
  // The font is printed on the default printer: with none the user is told.
  const bool printers = !QPrinterInfo::availablePrinters().isEmpty();
  for (const Case& c : cases) {
    std::filesystem::create_directories(home.korrin());
    { std::ofstream(profile, std::ios::binary) << stored; }
    Driver d;
    const bool told = c.missing || !printers;
    if (told) d.Answer_(PressKey(Qt::Key_Return));
    EXPECT_EQ(RunShipped(c.args, d), 1) << c.args[0];
    EXPECT_EQ(ReadWholeFile(profile), stored) << c.args[0];
    EXPECT_EQ(d.seen.size(), told ? 1u : 0u);
    if (c.missing && !d.seen.empty()) EXPECT_EQ(d.seen[0].text, "This File does not exist! \"" + c.args[1] + "\"");
    if (!c.missing && told && !d.seen.empty()) EXPECT_NE(d.seen[0].text.find("no printer"), std::string::npos);
  }
}

// A plain start and exit write the profile with the missing-key defaults; a second
// start reads it back and its exit leaves the same file.
TEST_F(QuintraStart, PlainStartAndExitWriteTheDefaultsAndASecondRunKeepsThem) {
  const std::string profile = home.korrin() + "Quintra.ini";
  ASSERT_FALSE(std::filesystem::exists(profile));
  auto runPlain = [&] {
    Driver d;
    d.Then([] { Quit(); });
    EXPECT_EQ(RunShipped({}, d), 0);
    EXPECT_FALSE(d.unexpected);
    EXPECT_TRUE(d.seen.empty());
  };
  runPlain();
  ASSERT_TRUE(std::filesystem::exists(profile));
  struct Case {
    const char *section, *key, *value;
  };
  const Case cases[] = {{"GuideLines", "GridSteps", "300"},          {"GuideLines", "iDisconnectorOverlap", "10"},
                        {"GuideLines", "IsBaseLineSet", "0"},        {"GuideLines", "IsFrame15000Set", "1"},
                        {"GuideLines", "MeasureCursor", "0"},        {"GuideLines", "fZoomFactor", "2.000000"},
                        {"GuideLines", "GuideLineAngle", "0"},       {"GuideLines", "TotalHorzGuideLine", "0"},
                        {"COLOR", "Frame15000", "16711680"},         {"COLOR", "Grids", "12632256"},
                        {"PrintOptions", "LineSpacing", "3.000000"}, {"PrintOptions", "PrintLSBRSB", "1"}};
  const std::string first = ReadWholeFile(profile);
  {
    platform::IniFile ini(profile);
    for (const Case& c : cases) EXPECT_EQ(ini.Get(c.section, c.key).value_or("<none>"), c.value) << c.key;
  }
  runPlain();
  EXPECT_EQ(ReadWholeFile(profile), first) << "read back and written again unchanged";
  // Values a user stored survive a start and an exit.
  std::string edited = first;
  const std::string from = "GridSteps=300", to = "GridSteps=125";
  ASSERT_NE(edited.find(from), std::string::npos);
  edited.replace(edited.find(from), from.size(), to);
  { std::ofstream(profile, std::ios::binary) << edited; }
  runPlain();
  EXPECT_EQ(ReadWholeFile(profile), edited);
}

// The bars the View menu of a plain start names, shown and hidden from it, the check
// mark following; the bars of the character editor's menu and the measurement bar by
// their commands. The modeless dialogs exist hidden from the start.
TEST_F(QuintraStart, ViewMenuShowsAndHidesTheBarsAndTheDialogsWaitHidden) {
  Driver d;
  d.Then([&] {
    quintra::CMainFrame* m = Main();
    ASSERT_NE(m, nullptr);
    // The chooser without a parent, the read-out owned by the frame; both hidden.
    ASSERT_NE(m->m_dlgSelectCharacter.m_hWnd, nullptr);
    EXPECT_EQ(m->m_dlgSelectCharacter.GetTemplateId(), quintra::IDD_SELECT_CHARACTER);
    EXPECT_EQ(m->m_dlgSelectCharacter.GetParent(), nullptr);
    EXPECT_FALSE(m->m_dlgSelectCharacter.IsWindowVisible());
    CString caption;
    m->m_dlgSelectCharacter.GetWindowText(caption);
    EXPECT_EQ(caption.str(), "Select Character");
    EXPECT_EQ(m->m_dlgSelectCharacter.m_listChars.GetCount(), 0);
    ASSERT_NE(m->m_dlgMeasurement.m_hWnd, nullptr);
    EXPECT_EQ(m->m_dlgMeasurement.GetTemplateId(), quintra::IDD_MEASUREMENT);
    EXPECT_EQ(m->m_dlgMeasurement.GetParent(), m);
    EXPECT_EQ(m->m_dlgMeasurement.m_pMainFrame, m);
    EXPECT_FALSE(m->m_dlgMeasurement.IsWindowVisible());
    // OK without a font view: the chooser says so and stays up for another choice.
    m->m_dlgSelectCharacter.ShowWindow(SW_SHOW);
    m->m_dlgSelectCharacter.SetDlgItemText(IDC_SELECT_NUMBER, "65");
  });
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] { Main()->m_dlgSelectCharacter.OnOK(); });
  d.Then([&] {
    quintra::CMainFrame* m = Main();
    EXPECT_TRUE(m->m_dlgSelectCharacter.IsWindowVisible());
    m->m_dlgSelectCharacter.ShowWindow(SW_HIDE);
    QMenu* view = MenuOf(Widget(*m), "View");
    ASSERT_NE(view, nullptr);
    auto item = [&](const char* text) -> QAction* {
      for (QAction* a : view->actions())
        if (a->text().section('\t', 0, 0) == text) return a;
      return nullptr;
    };
    struct Bar {
      const char* item;
      CControlBar* bar;
      bool shown;
    };
    const Bar bars[] = {{"&Toolbar", &m->m_wndToolBar, true}, {"&Status Bar", &m->m_wndStatusBar, false}};
    for (const Bar& b : bars) {
      SCOPED_TRACE(b.item);
      QAction* a = item(b.item);
      ASSERT_NE(a, nullptr);
      for (bool shown : {!b.shown, b.shown}) {
        a->trigger();
        platform::PumpFor(10);
        EXPECT_EQ(b.bar->IsWindowVisible() != FALSE, shown);
        view->popup(Widget(*m)->mapToGlobal(QPoint(10, 10)));
        platform::PumpFor(5);
        EXPECT_EQ(a->isChecked(), shown) << "the check mark follows";
        view->hide();
      }
    }
    EXPECT_EQ(item("&Display Function Bar"), nullptr) << "the editor's menu has these";
    const Bar byCommand[] = {{"163", &m->m_wndMeasureBar, false},
                             {"59396", &m->m_wndFunctionBar, true},
                             {"59397", &m->m_wndToolPalette, true}};
    const UINT ids[] = {quintra::ID_VIEW_MEASUREBAR, quintra::ID_VIEW_FUNCTIONBAR, quintra::ID_VIEW_TOOLPALETTE};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(byCommand[i].item);
      for (bool shown : {!byCommand[i].shown, byCommand[i].shown}) {
        EXPECT_TRUE(m->ExecuteCommand(ids[i]));
        platform::PumpFor(10);
        EXPECT_EQ(byCommand[i].bar->IsWindowVisible() != FALSE, shown);
      }
    }
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  ASSERT_EQ(d.seen.size(), 1u);
  EXPECT_EQ(d.seen[0].text, "The Character has not been found in this font.");
  EXPECT_FALSE(d.unexpected);
}

}  // namespace
