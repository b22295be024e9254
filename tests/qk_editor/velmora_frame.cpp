// The main frame's bars beside each other, the floating Tools palette, the Measurment
// bar, the modeless dialogs created once with the frame, and the splash window that the
// first key or mouse-button message takes away.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include "afx_ctrl.h"
#include "velmora_font_admin.h"
#include "toolbar_pictures.h"
#include "velmora_fixture.h"
#include "velmora_fonts.h"

namespace {
using namespace velmora_test;

CRect WindowRect(const CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}

struct FrameTest : VelmoraTest {
  void StartWith(std::vector<const char*> args) {
    app = std::make_unique<CVelmoraApp>();
    args.insert(args.begin(), "Velmora");
    ASSERT_TRUE(app->InitInstanceWith(static_cast<int>(args.size()), args.data()));
    main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
    platform::PumpFor(20);
    main->RecalcLayout();
  }
};

TEST_F(FrameTest, DisplayToolbarStartsInTheStandardToolbarsRowRightOfIt) {
  Start();
  platform::PumpFor(20);
  main->RecalcLayout();
  EXPECT_EQ(main->GetBarDockSide(&main->m_wndToolBar), CBRS_TOP);
  EXPECT_EQ(main->GetBarDockSide(&main->m_wndDisplayBar), CBRS_TOP);
  const CRect standard = WindowRect(main->m_wndToolBar), display = WindowRect(main->m_wndDisplayBar);
  EXPECT_EQ(display.top, standard.top) << "one row";
  EXPECT_GE(display.left, standard.right);
}

TEST_F(FrameTest, DockLeftOfFollowsTheSideOfTheOtherBar) {
  struct Case {
    DWORD side;
    bool across;  // a row runs left to right (top and bottom)
  };
  const Case cases[] = {{CBRS_TOP, true}, {CBRS_BOTTOM, true}, {CBRS_LEFT, false}, {CBRS_RIGHT, false}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ASSERT_TRUE(main->DockControlBar(&main->m_wndToolBar, c.side));
    main->DockControlBarLeftOf(&main->m_wndDisplayBar, &main->m_wndToolBar);
    platform::PumpFor(10);
    main->RecalcLayout();
    EXPECT_EQ(main->GetBarDockSide(&main->m_wndDisplayBar), c.side);
    const CRect a = WindowRect(main->m_wndToolBar), b = WindowRect(main->m_wndDisplayBar);
    if (c.across) {
      EXPECT_EQ(b.top, a.top);
      EXPECT_GE(b.left, a.right);
    } else {
      EXPECT_EQ(b.left, a.left);
      EXPECT_GE(b.top, a.bottom);
    }
  }
  // Beside a bar that is followed by another in its row, the bar goes between them.
  ASSERT_TRUE(main->DockControlBar(&main->m_wndToolBar, CBRS_TOP));
  ASSERT_TRUE(main->DockControlBar(&main->m_wndDisplayBar, CBRS_TOP));
  main->ExecuteCommand(ID_VIEW_MEASUREBAR);
  main->DockControlBarLeftOf(&main->m_wndMeasureBar, &main->m_wndToolBar);
  platform::PumpFor(10);
  main->RecalcLayout();
  const CRect a = WindowRect(main->m_wndToolBar), m = WindowRect(main->m_wndMeasureBar),
              d = WindowRect(main->m_wndDisplayBar);
  EXPECT_EQ(m.top, a.top);
  EXPECT_GE(m.left, a.right);
  EXPECT_EQ(d.top, a.top);
  EXPECT_GE(d.left, m.right);
  // Beside the last bar of a row that has another row after it: the end of its own row.
  ASSERT_TRUE(main->DockControlBar(&main->m_wndToolBar, CBRS_TOP));
  ASSERT_TRUE(main->DockControlBar(&main->m_wndDisplayBar, CBRS_TOP));
  main->InsertBarBreak(&main->m_wndDisplayBar);
  ASSERT_TRUE(main->DockControlBar(&main->m_wndMeasureBar, CBRS_BOTTOM));
  platform::PumpFor(10);
  main->RecalcLayout();
  ASSERT_GE(WindowRect(main->m_wndDisplayBar).top, WindowRect(main->m_wndToolBar).bottom) << "two rows";
  main->DockControlBarLeftOf(&main->m_wndMeasureBar, &main->m_wndToolBar);
  platform::PumpFor(10);
  main->RecalcLayout();
  {
    const CRect t = WindowRect(main->m_wndToolBar), mb = WindowRect(main->m_wndMeasureBar),
                db = WindowRect(main->m_wndDisplayBar);
    EXPECT_EQ(mb.top, t.top);
    EXPECT_GE(mb.left, t.right);
    EXPECT_GE(db.top, t.bottom) << "the second row stays";
  }
  EXPECT_FALSE(main->DockControlBar(&main->m_wndToolBar, 0)) << "no side";
  EXPECT_FALSE(main->DockControlBar(nullptr, CBRS_TOP));
}

TEST_F(FrameTest, ToolsPaletteFloatsNearTheUpperRightCornerOfTheScreen) {
  Start();
  platform::PumpFor(20);
  EXPECT_TRUE(main->IsBarFloating(&main->m_wndToolPalette));
  EXPECT_EQ(main->GetBarDockSide(&main->m_wndToolPalette), 0u);
  EXPECT_FALSE(main->IsBarFloating(&main->m_wndToolBar));
  EXPECT_TRUE(main->m_wndToolPalette.IsWindowVisible());
  const CRect r = WindowRect(main->m_wndToolPalette);
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) - 100);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 8);
  EXPECT_EQ(main->m_wndToolPalette.GetColumns(), 2);
  ASSERT_EQ(main->m_wndToolPalette.GetCount(), 24);
  CString title;
  main->m_wndToolPalette.GetWindowText(title);
  EXPECT_EQ(title.str(), "Tools");
  // View>Function Tool Bar hides and shows it, with the check mark.
  EXPECT_EQ(main->QueryCommand(ID_VIEW_TOOLPALETTE).m_nCheck, 1);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_TOOLPALETTE));
  EXPECT_FALSE(main->m_wndToolPalette.IsWindowVisible());
  EXPECT_EQ(main->QueryCommand(ID_VIEW_TOOLPALETTE).m_nCheck, 0);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_TOOLPALETTE));
  EXPECT_TRUE(main->m_wndToolPalette.IsWindowVisible());
  // Docked again it is a bar of the frame's side.
  ASSERT_TRUE(main->DockControlBar(&main->m_wndToolPalette, CBRS_LEFT));
  EXPECT_FALSE(main->IsBarFloating(&main->m_wndToolPalette));
  EXPECT_EQ(main->GetBarDockSide(&main->m_wndToolPalette), CBRS_LEFT);
  EXPECT_TRUE(main->m_wndToolPalette.IsWindowVisible());
  Screenshot("velmora_palette_docked.png");
}

TEST_F(FrameTest, MeasurmentBarStartsHiddenRightOfTheDisplayToolbar) {
  Start();
  EXPECT_FALSE(main->m_wndMeasureBar.IsWindowVisible());
  EXPECT_EQ(main->m_wndMeasureBar.GetDlgCtrlID(), 218);
  CString text;
  main->m_wndMeasureBar.GetWindowText(text);
  EXPECT_EQ(text.str(), "Measurment");
  ASSERT_NE(main->m_wndMeasureBar.GetDlgItem(IDC_MEASURE_TEXT), nullptr) << "the read-out of the measuring tool";
  main->m_wndMeasureBar.GetDlgItemText(IDC_MEASURE_TEXT, text);
  EXPECT_EQ(text.str(), "Measurment");
  EXPECT_EQ(main->QueryCommand(ID_VIEW_MEASUREBAR).m_nCheck, 0);
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_MEASUREBAR));
  EXPECT_TRUE(main->m_wndMeasureBar.IsWindowVisible());
  EXPECT_EQ(main->QueryCommand(ID_VIEW_MEASUREBAR).m_nCheck, 1);
  platform::PumpFor(20);
  main->RecalcLayout();
  EXPECT_EQ(main->GetBarDockSide(&main->m_wndMeasureBar), CBRS_TOP);
  const CRect display = WindowRect(main->m_wndDisplayBar), bar = WindowRect(main->m_wndMeasureBar);
  EXPECT_EQ(bar.top, display.top) << "in the row of the tool bars";
  EXPECT_GE(bar.left, display.right);
  Screenshot("velmora_measure_bar.png");
  ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_MEASUREBAR));
  EXPECT_FALSE(main->m_wndMeasureBar.IsWindowVisible());
  EXPECT_FALSE(main->ExecuteCommand(ID_VIEW_BAR_NONE)) << "no bar has this identifier";
}

TEST_F(FrameTest, ModelessDialogsLiveHiddenWithTheFrame) {
  Start();
  CDialog* dialogs[] = {&main->m_dlgMeasurement, &main->m_dlgXYK, &main->m_dlgSelectCharacter};
  const UINT templates[] = {IDD_MEASUREMENT, IDD_XYK, IDD_SELECT_CHARACTER};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(templates[i]);
    ASSERT_NE(dialogs[i]->m_hWnd, nullptr);
    EXPECT_EQ(dialogs[i]->GetTemplateId(), templates[i]);
    EXPECT_FALSE(dialogs[i]->IsWindowVisible());
    EXPECT_EQ(dialogs[i]->GetParent(), nullptr) << "made without a parent";
    // Shown and hidden; OK and Cancel only hide, the window stays. (The chooser's OK
    // first wants a number in its field.)
    if (templates[i] == IDD_SELECT_CHARACTER) dialogs[i]->SetDlgItemText(IDC_SELECT_NUMBER, "65");
    dialogs[i]->ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialogs[i]->IsWindowVisible());
    dialogs[i]->OnOK();
    EXPECT_FALSE(dialogs[i]->IsWindowVisible());
    EXPECT_NE(dialogs[i]->m_hWnd, nullptr);
    dialogs[i]->ShowWindow(SW_SHOW);
    dialogs[i]->OnCancel();
    EXPECT_FALSE(dialogs[i]->IsWindowVisible());
    EXPECT_NE(dialogs[i]->m_hWnd, nullptr);
  }
  // The read-out: its fields start as the dialog has them and reach their statics.
  CMeasurementDlg& m = main->m_dlgMeasurement;
  EXPECT_FALSE(m.IsVisible());
  EXPECT_EQ(m.m_strCurX.str(), "0");
  EXPECT_EQ(m.m_strDistance.str(), "");
  m.m_strCurX = "  12.5";
  m.m_strAngle = "  45.0";
  m.m_strCurNumber = "7";
  ASSERT_TRUE(m.UpdateData(FALSE));
  CString text;
  m.GetDlgItemText(1007, text);
  EXPECT_EQ(text.str(), "  12.5");
  m.GetDlgItemText(1012, text);
  EXPECT_EQ(text.str(), "  45.0");
  m.GetDlgItemText(1058, text);
  EXPECT_EQ(text.str(), "7");
  m.GetDlgItemText(1000, text);
  EXPECT_EQ(text.str(), "0");
}

TEST_F(FrameTest, SelectCharacterShowsTheChooserWithTheFontsNumbers) {
  const std::string font = dir / "choose.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 65));
  Start();
  ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  CSelectCharacterDlg& d = main->m_dlgSelectCharacter;
  EXPECT_FALSE(d.IsWindowVisible());
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SELECT_CHARACTER));
  EXPECT_TRUE(d.IsWindowVisible());
  CListBox* list = &d.m_listChars;
  ASSERT_NE(list->m_hWnd, nullptr);
  const std::vector<int>& numbers = ActiveView()->GetDocument()->Numbers();
  ASSERT_EQ(list->GetCount(), static_cast<int>(numbers.size()));
  for (int i = 0; i < list->GetCount(); ++i) {
    CString s;
    list->GetText(i, s);
    EXPECT_EQ(s.str(), std::to_string(numbers[static_cast<size_t>(i)]));
  }
  EXPECT_EQ(d.m_pView, ActiveView());
  EXPECT_EQ(d.m_phCharIndex, &ActiveView()->GetDocument()->m_hIndex);
  CString typed;
  d.GetDlgItemText(IDC_SELECT_NUMBER, typed);
  EXPECT_EQ(typed.str(), std::to_string(numbers.front()));
  // A second run fills the list afresh (no numbers twice).
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SELECT_CHARACTER));
  EXPECT_EQ(list->GetCount(), static_cast<int>(numbers.size()));
  Screenshot("velmora_select_character.png");
  d.OnCancel();
  EXPECT_FALSE(d.IsWindowVisible());
}

TEST_F(FrameTest, SplashShowsAtStartAndTheFirstKeyOrMouseMessageTakesItAway) {
  struct Case {
    UINT message;
    bool taken;
  };
  const Case cases[] = {{WM_PAINT, false},       {WM_MOUSEMOVE, false},     {WM_KEYDOWN, true},
                        {WM_LBUTTONDOWN, true},  {WM_RBUTTONDOWN, true},    {WM_MBUTTONDOWN, true},
                        {WM_NCLBUTTONDOWN, true}, {WM_SYSKEYDOWN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Start();
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr) << "a plain start shows the splash window";
    EXPECT_TRUE(splash->IsWindowVisible());
    MSG msg;
    msg.hwnd = main->m_hWnd;
    msg.message = c.message;
    EXPECT_EQ(app->PreTranslateMessage(&msg) != FALSE, c.taken);
    ASSERT_EQ(CSplashWnd::Current(), splash) << "kept until the next message";
    EXPECT_EQ(splash->IsWindowVisible() != FALSE, !c.taken);
    if (c.taken) {
      // Gone with the next message; later messages are the program's again.
      msg.message = WM_KEYDOWN;
      EXPECT_FALSE(app->PreTranslateMessage(&msg));
      EXPECT_EQ(CSplashWnd::Current(), nullptr);
      EXPECT_FALSE(app->PreTranslateMessage(&msg));
    }
    Stop();
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << "nothing left at the end of the program";
  }
}

TEST_F(FrameTest, AKeyPressedInTheFrameTakesTheSplashAwayAndIsNotHandled) {
  Start();
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  Screenshot("velmora_with_splash.png");
  auto* frame = reinterpret_cast<QWidget*>(main->m_hWnd);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_TRUE(QApplication::sendEvent(frame, &press)) << "taken by the splash window";
  ASSERT_NE(CSplashWnd::Current(), nullptr);
  EXPECT_FALSE(CSplashWnd::Current()->IsWindowVisible());
  // The next key is the program's again; the hidden splash window is gone with it.
  QKeyEvent next(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(frame, &next);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  platform::PumpFor(20);
}

TEST_F(FrameTest, EmbeddedStartShowsNoSplash) {
  StartWith({"/Embedding"});
  EXPECT_FALSE(CSplashWnd::IsEnabled());
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
  MSG msg;
  msg.message = WM_KEYDOWN;
  EXPECT_FALSE(app->PreTranslateMessage(&msg));
  Stop();
  platform::CommandLineInfo info;
  const char* argv[] = {"Velmora", "font.qk"};
  platform::ParseCommandLine(2, argv, info);
  EXPECT_TRUE(info.m_bShowSplash);
  EXPECT_EQ(info.m_strFileName, "font.qk");
}

}  // namespace

namespace {
// The splash sits centred on the frame, owned by it (above it); a message box in front
// of it gets its key: the splash goes and takes nothing.
TEST_F(FrameTest, SplashIsCentredOnTheFrameAndADialogInFrontGetsTheKey) {
  Start();
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  const CRect s = WindowRect(*splash), f = WindowRect(*main);
  EXPECT_LE(std::abs(s.CenterPoint().x - f.CenterPoint().x), 2);
  EXPECT_LE(std::abs(s.CenterPoint().y - f.CenterPoint().y), 2);
  auto* w = reinterpret_cast<QWidget*>(splash->m_hWnd);
  EXPECT_EQ(w->window(), w) << "a window of its own";
  EXPECT_EQ(w->parentWidget(), reinterpret_cast<QWidget*>(main->m_hWnd)->window()) << "owned by the frame";
  // The first window fits the screen's available area.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // (its client area: the window manager adds its frame around it)
    const QRect client = reinterpret_cast<QWidget*>(main->m_hWnd)->geometry();
    EXPECT_TRUE(client.width() <= area.width() && client.height() <= area.height()) << client.width() << "x" << client.height() << " in " << area.width() << "x"
                                       << area.height();
    const CRect palette = WindowRect(main->m_wndToolPalette);
    EXPECT_TRUE(area.contains(QRect(palette.left, palette.top, palette.Width(), palette.Height())))
        << "the Tools palette is on the screen";
  }
  QDialog box;
  box.setModal(true);
  box.show();
  QApplication::processEvents();
  MSG msg;
  msg.hwnd = reinterpret_cast<HWND>(&box);
  msg.message = WM_KEYDOWN;
  EXPECT_FALSE(app->PreTranslateMessage(&msg)) << "the key goes to the dialog";
  EXPECT_FALSE(splash->IsWindowVisible());
  box.hide();
}

// Tool bar buttons show icons (the theme's or our own), their texts as tool tips.
TEST_F(FrameTest, ToolbarButtonsShowIconsWithTheirTextsAsToolTips) {
  Start();
  for (CToolBar* bar : {static_cast<CToolBar*>(&main->m_wndToolBar), &main->m_wndDisplayBar,
                        static_cast<CToolBar*>(&main->m_wndToolPalette)})
    EXPECT_GT(toolbar_pictures::ExpectPictures(*bar), 0);
  EXPECT_LE(WindowRect(main->m_wndToolPalette).Width(), 100) << "two columns of icons";
  Screenshot("velmora_toolbar_icons.png");
}

// The menu of a menu bar title, and its item of that text (the key text after it left
// out).
QMenu* MenuOf(QWidget* window, const char* title) {
  for (QAction* a : window->findChild<QMenuBar*>()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}
QAction* ItemOf(QMenu* menu, const char* text) {
  for (QAction* a : menu->actions())
    if (a->text().section('\t', 0, 0) == text) return a;
  return nullptr;
}

// File>Exit clicked in its menu: the fonts close, the window is hidden at once and goes
// once the click has returned (the menu whose release runs the command belongs to it).
TEST_F(FrameTest, ExitClickedInTheFileMenuClosesTheFontsAndTheWindowAfterTheClick) {
  const std::string font = dir / "exit.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 65));
  StartWith({"/Embedding"});  // no splash window to take the first click
  ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  QPointer<QWidget> window = reinterpret_cast<QWidget*>(main->m_hWnd);
  QMenu* file = MenuOf(window, "&File");
  ASSERT_NE(file, nullptr);
  QAction* exit = ItemOf(file, "E&xit");
  ASSERT_NE(exit, nullptr);
  file->popup(window->mapToGlobal(QPoint(10, 30)));
  platform::PumpFor(20);
  QPointer<QMenu> menu = file;
  // The pointer goes to the item, then the click.
  const QPoint at = file->actionGeometry(exit).center();
  QTest::mouseMove(file, at);
  platform::PumpFor(10);
  QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_TRUE(platform::DocTemplates().front()->Documents().empty()) << "the font closed";
  ASSERT_FALSE(window.isNull()) << "the window outlives the click";
  EXPECT_FALSE(window->isVisible());
  platform::PumpFor(20);
  EXPECT_TRUE(window.isNull()) << "and goes after it";
  EXPECT_TRUE(menu.isNull());
  main = nullptr;
}

// The menus name each command's key of the accelerator table; the key runs the command
// once (the table runs it, the item only shows the key), and not while it is disabled.
TEST_F(FrameTest, MenuItemsShowTheKeysOfTheAcceleratorTable) {
  const std::string font = dir / "keys.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 65));
  Start();
  ScriptedUi ui;
  auto* window = reinterpret_cast<QWidget*>(main->m_hWnd);
  window->activateWindow();
  // No font: Metrics Editor is disabled and Ctrl+K does nothing.
  QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
  platform::PumpFor(10);
  EXPECT_EQ(main->MDIGetActive(), nullptr);
  // Ctrl+O asks for one font, not two.
  QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
  platform::PumpFor(10);
  EXPECT_EQ(ui.fileRequests.size(), 1u);
  ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  struct Case {
    UINT id;
    const char* text;
    const char* key;
  };
  const Case cases[] = {{ID_FONT_METRICS, "&Metrics Editor", "Ctrl+K"},
                        {ID_FILE_OPEN, "&Open...", "Ctrl+O"},
                        {ID_EDIT_MERGE, "&Merge", "Ctrl+M"},
                        {ID_VIEW_FONT_ADMINISTRATION, "Font &Administration", "Ctrl+U"},
                        {ID_FILE_PRINTINGOPTION, "Printing &Option", "Ctrl+Alt+P"},
                        {ID_FILE_SAVE_AS, "Save Font &As...", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(main->MenuText(c.id), c.text);
    EXPECT_EQ(main->MenuKeyText(c.id), c.key);
  }
  // As the menu shows it: the item's text, a tab, the key.
  QMenu* edit = MenuOf(window, "&Edit");
  ASSERT_NE(edit, nullptr);
  QAction* metrics = ItemOf(edit, "&Metrics Editor");
  ASSERT_NE(metrics, nullptr);
  EXPECT_EQ(metrics->text().toStdString(), "&Metrics Editor\tCtrl+K");
  EXPECT_TRUE(metrics->shortcut().isEmpty()) << "the accelerator table alone runs it";
  edit->popup(window->mapToGlobal(QPoint(40, 40)));
  platform::PumpFor(30);
  EXPECT_TRUE(edit->grab().save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/velmora_menu_keys.png")));
  edit->hide();
  // Ctrl+W of the table closes the font (no key of the document window's own menu
  // stands in its way).
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  platform::PumpFor(10);
  EXPECT_TRUE(platform::DocTemplates().front()->Documents().empty());
}
}  // namespace
