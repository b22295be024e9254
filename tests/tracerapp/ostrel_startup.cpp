// Ostrel's start-up windows on the program's sheet: the splash picture that the first
// click only takes away, and the sheet's system menu with "Minimize" and the Tip of the
// Day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QAbstractButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <cstdlib>
#include <functional>

#include "afx_frame.h"
#include "ostrel.h"
#include "qk_editor_dialogs.h"
#include "scoped_temp_dir.h"
#include "splash_wnd.h"
#include "ui_services.h"

namespace {
QWidget* Widget(const CWnd& w) { return reinterpret_cast<QWidget*>(w.m_hWnd); }

// A left click (press and release) in the middle of the widget, as the toolkit delivers it.
void Click(QWidget* w) {
  const QPointF at = QRectF(w->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

struct OstrelStartup : ::testing::Test {
  // Runs the program's sheet; `drive` works it, then Exit closes it.
  void Run(const std::function<void(COstrelApp&)>& drive) {
    COstrelApp app;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(app.m_pSheet, nullptr);
      drive(app);
      app.m_pSheet->PressButton(PSBTN_OK);
    });
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << "nothing left at the end of the program";
  }
  ScopedConfigHome home;
};

TEST_F(OstrelStartup, TheSplashCoversTheSheetAndTheFirstClickOnlyTakesItAway) {
  Run([](COstrelApp& app) {
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr) << "the sheet shows the splash window as it opens";
    EXPECT_TRUE(splash->IsWindowVisible());
    EXPECT_EQ(Widget(*splash)->size(), QSize(editorkit::kSplashWidth, editorkit::kSplashHeight));
    platform::PumpFor(20);  // the sheet's first paint centres it on the placed sheet
    QWidget* sheetWidget = Widget(*app.m_pSheet);
    const QPoint centre = Widget(*splash)->geometry().center();
    EXPECT_LE(std::abs(centre.x() - sheetWidget->geometry().center().x()), 20);
    EXPECT_LE(std::abs(centre.y() - sheetWidget->geometry().center().y()), 20);
    // What the user sees: the sheet with the splash picture over it.
    QWidget* sheet = Widget(*app.m_pSheet);
    QPixmap shot = sheet->grab();
    {
      QPainter p(&shot);
      p.drawPixmap(sheet->mapFromGlobal(Widget(*splash)->mapToGlobal(QPoint(0, 0))), Widget(*splash)->grab());
    }
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/ostrel_splash.png")));

    ZQPPTiff& page = app.m_pSheet->m_pageTiff;
    ASSERT_EQ(page.m_nInputKind, 1);
    QWidget* sc = Widget(*page.GetDlgItem(IDC_INPUT_SC));
    Click(sc);
    EXPECT_EQ(page.m_nInputKind, 1) << "the first click does not reach the radio button";
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_FALSE(CSplashWnd::Current()->IsWindowVisible());
    Click(sc);
    EXPECT_EQ(page.m_nInputKind, 2) << "the second click is the page's";
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << "the hidden splash window is gone with the next message";
  });
}

TEST_F(OstrelStartup, TheSystemMenuMinimisesAndOpensTheTipOfTheDay) {
  ScopedTempDir folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  struct Case {
    const char* tips;  // nullptr: no "tips.txt"
    std::string shown;
    bool next;
  };
  const std::string missing = "Tips file does not exist in the prescribed directory";
  const Case cases[] = {
      {nullptr, missing, false},
      // Comments, blank and indented lines only: one pass, then the missing-file text
      // (the reading stops instead of going round for ever).
      {"; a comment\n\n   indented\n\tand tabbed\n", missing, true},
      {"; heading\nTrace at 600 dpi.\n", "Trace at 600 dpi.\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tips ? c.tips : "(none)");
    std::filesystem::remove(folder / "tips.txt");
    if (c.tips) folder.Write("tips.txt", c.tips);
    Run([&](COstrelApp& app) {
      CSplashWnd::ReleaseSplashScreen();
      CMenu* menu = app.m_pSheet->GetSystemMenu(FALSE);
      ASSERT_NE(menu, nullptr);
      ASSERT_EQ(menu->GetMenuItemCount(), 2);
      EXPECT_EQ(menu->Items()[0].text, "Minimize");
      EXPECT_EQ(menu->Items()[1].text, "Ti&p of the Day...");
      std::string shown;
      bool next = false, opened = false;
      auto previous = platform::SetModalDialogHook([&](CDialog& d) {
        opened = true;
        CString s;
        d.GetDlgItemText(IDC_TIP_TEXT, s);
        shown = s.str();
        next = d.GetDlgItem(IDC_TIP_NEXT)->IsWindowEnabled() != FALSE;
        d.EndDialog(IDCANCEL);
      });
      app.m_pSheet->OnSysCommand(ID_TIP_OF_THE_DAY, 0);
      platform::SetModalDialogHook(previous);
      ASSERT_TRUE(opened);
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(next, c.next);
      app.m_pSheet->OnSysCommand(SC_MINIMIZE, 0);
      EXPECT_TRUE(Widget(*app.m_pSheet)->isMinimized());
    });
  }
  std::filesystem::current_path(before);
}
}  // namespace

namespace {
// The main page as the user sees it: the background picture at the page's bottom left,
// behind the input buttons (push buttons of one radio group); Exit only on the first
// page, the tab bar switching pages; a minimise box.
TEST_F(OstrelStartup, TheMainPageShowsItsPictureAndPushLikeInputButtons) {
  Run([](COstrelApp& app) {
    CZQParameterSheet& sheet = *app.m_pSheet;
    ZQPPTiff& page = sheet.m_pageTiff;
    ASSERT_TRUE(page.m_dibBackground.IsValid());
    EXPECT_EQ(page.m_nPlacement, 3);
    QWidget* pw = Widget(page);
    const QImage image = pw->grab().toImage();
    const int left = 10, top = pw->height() - 10 - page.m_dibBackground.Height();
    int same = 0, tried = 0;
    for (int y = 0; y < page.m_dibBackground.Height(); y += 7)
      for (int x = 0; x < page.m_dibBackground.Width(); x += 7) {
        const COLORREF c = page.m_dibBackground.PixelColor(x, y);
        ++tried;
        same += image.pixel(left + x, top + y) == qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
      }
    EXPECT_EQ(same, tried) << "the picture, 10 pixels from the page's left and bottom edges";
    // Above the picture the page keeps its own background.
    EXPECT_NE(image.pixel(left + 2, top - 3), image.pixel(left + 2, top + 2));
    // The input kinds: push-like radio buttons, one checked, the click switching them.
    const auto style = [&](int id) { return static_cast<DWORD>(page.GetDlgItem(id)->GetStyle()); };
    for (int id = IDC_INPUT_SCANNER; id <= IDC_INPUT_QK; ++id) EXPECT_TRUE(style(id) & BS_PUSHLIKE) << id;
    auto* sc = qobject_cast<QAbstractButton*>(Widget(*page.GetDlgItem(IDC_INPUT_SC)));
    ASSERT_NE(sc, nullptr);
    sc->click();
    EXPECT_EQ(page.m_nInputKind, 2);
    EXPECT_TRUE(sc->isChecked());
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(Widget(*page.GetDlgItem(IDC_INPUT_TIFF)))->isChecked());
    EXPECT_TRUE(Widget(sheet)->windowFlags() & Qt::WindowMinimizeButtonHint);
    const std::string shot = std::string(KORRIN_BINARY_DIR) + "/ostrel_main_page_background.png";
    EXPECT_TRUE(Widget(sheet)->grab().save(QString::fromStdString(shot)));
    // The tab bar changes the page; Exit is there on the first page only.
    auto* tabs = Widget(sheet)->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(sheet.GetDlgItem(IDOK)->IsWindowVisible());
    tabs->setCurrentIndex(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_FALSE(sheet.GetDlgItem(IDOK)->IsWindowVisible());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(sheet.GetDlgItem(IDOK)->IsWindowVisible());
  });
}
}  // namespace
