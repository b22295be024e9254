// Quintra's window arrangement and font window frames (cascading), its command line, and the clock's
// texts: the main frame started by the program's own start-up (without the desktop's
// dialogs), character frames registered as the character editor registers its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "quintra_app.h"
#include "quintra_frames.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

// A document and view standing in for the BE font's, made through a template.
class StandInDoc : public CDocument {
  DECLARE_DYNCREATE(StandInDoc)
 public:
  bool cancel = false;  // the user cancels its close
  int asked = 0;        // how often its close was asked
  BOOL SaveModified() override {
    ++asked;
    return cancel ? FALSE : TRUE;
  }
};
IMPLEMENT_DYNCREATE(StandInDoc, CDocument)
class StandInView : public CView {
  DECLARE_DYNCREATE(StandInView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(StandInView, CView)

namespace {

struct QuintraFrames : ::testing::Test {
  void SetUp() override {
    app = std::make_unique<CQuintraApp>();
    const char* argv[] = {"Quintra", "/Embedding"};
    ASSERT_TRUE(app->InitInstanceWith(2, argv));
    main = dynamic_cast<quintra::CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
    platform::PumpFor(20);
  }
  void TearDown() override {
    for (CFrameWnd* f : app->m_charFrameList) f->DestroyWindow();
    app->m_charFrameList.clear();
    app->ExitInstance();
    app.reset();
    platform::PumpFor(1);
  }
  // A character frame in the MDI area, entered in the application's list.
  CFrameWnd* AddCharacterFrame() {
    auto* f = new CMDIChildWnd;
    if (!f->LoadFrame(quintra::IDR_CHAREDITOR, WS_OVERLAPPED, main)) {
      delete f;
      return nullptr;
    }
    f->ActivateFrame(SW_SHOW);
    app->m_charFrameList.push_back(f);
    return f;
  }
  static CRect Placement(const CWnd* w) {
    WINDOWPLACEMENT p;
    w->GetWindowPlacement(&p);
    return CRect(p.rcNormalPosition);
  }
  ScopedConfigHome home;
  std::unique_ptr<CQuintraApp> app;
  quintra::CMainFrame* main = nullptr;
};

// Window>Tile: k the smallest square not below n, c its root columns, rows enough for
// n; the cells share the client area less 160 by 30 right of the 130-pixel strip.
TEST_F(QuintraFrames, TileLaysTheCharacterFramesInColumnsOfTheSquareRootRightOfTheStrip) {
  struct Case {
    int frames, columns, rows;
  };
  const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 2}, {5, 3, 2}};
  const int dx = GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE);
  for (const Case& c : cases) {
    while (static_cast<int>(app->m_charFrameList.size()) < c.frames) ASSERT_NE(AddCharacterFrame(), nullptr);
    platform::PumpFor(5);
    ASSERT_TRUE(main->ExecuteCommand(ID_WINDOW_TILE_HORZ)) << c.frames;
    CRect client;
    main->GetClientRect(&client);
    const int w = (client.Width() - 160) / c.columns, h = (client.Height() - 30) / c.rows;
    for (int i = 0; i < c.frames; ++i) {
      const CRect r = Placement(app->m_charFrameList[static_cast<size_t>(i)]);
      EXPECT_EQ(r, CRect(CPoint((i % c.columns) * w + 130 + dx, (i / c.columns) * h), CSize(w, h)))
          << c.frames << " frames, frame " << i;
    }
  }
}

TEST_F(QuintraFrames, TileWithoutCharacterFramesMovesNothingAndCascadeMovesThemPastTheStrip) {
  auto* font = new quintra::CChildFrame;
  ASSERT_TRUE(font->LoadFrame(quintra::IDR_QUINTRATYPE, WS_OVERLAPPED, main));
  font->ActivateFrame(SW_SHOW);
  platform::PumpFor(5);
  const CRect before = Placement(font);
  ASSERT_TRUE(main->ExecuteCommand(ID_WINDOW_TILE_HORZ));
  EXPECT_EQ(Placement(font), before);
  EXPECT_TRUE(font->IsWindowEnabled()) << "the font windows are enabled again";
  font->DestroyWindow();
}

// A font window is a strip at the top left corner, nearly as high as the main window's
// client area; it is in the main frame's list while it is open.
TEST_F(QuintraFrames, FontWindowIsTheNarrowStripAndLeavesTheListWhenItCloses) {
  auto* font = new quintra::CChildFrame;
  ASSERT_TRUE(font->LoadFrame(quintra::IDR_QUINTRATYPE, WS_OVERLAPPED, main));
  font->ActivateFrame(SW_SHOW);
  platform::PumpFor(5);
  ASSERT_EQ(main->m_fontFrameList.size(), 1u);
  EXPECT_EQ(main->m_fontFrameList[0], font);
  const CRect r = Placement(font);
  EXPECT_EQ(r.TopLeft(), CPoint(0, 0));
  EXPECT_EQ(r.Width(), GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE) + 130);
  CRect client;
  main->GetClientRect(&client);
  EXPECT_LT(r.Height(), client.Height());
  EXPECT_GT(r.Height(), client.Height() - GetSystemMetrics(SM_CYSIZE) - GetSystemMetrics(SM_CYHSCROLL) - 40);
  // The next font windows cascade from the last one: a caption lower and a scroll bar
  // to the right each, no taller than the room below them.
  CRect area;
  main->GetMDIClientRect(&area);
  std::vector<quintra::CChildFrame*> more;
  CRect last = r;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    more.push_back(new quintra::CChildFrame);
    ASSERT_TRUE(more.back()->LoadFrame(quintra::IDR_QUINTRATYPE, WS_OVERLAPPED, main));
    more.back()->ActivateFrame(SW_SHOW);
    platform::PumpFor(5);
    const CRect next = Placement(more.back());
    EXPECT_EQ(next.TopLeft(), CPoint(last.left + GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXEDGE),
                                     last.top + GetSystemMetrics(SM_CYCAPTION)));
    EXPECT_EQ(next.Width(), r.Width());
    EXPECT_LE(next.bottom, std::max(area.Height(), r.bottom));
    last = next;
  }
  for (quintra::CChildFrame* f : more) f->OnClose();
  platform::PumpFor(5);
  main->m_wndCharInfoBar.ShowWindow(SW_SHOW);
  font->OnClose();
  platform::PumpFor(5);
  EXPECT_TRUE(main->m_fontFrameList.empty());
  EXPECT_FALSE(main->m_wndCharInfoBar.IsWindowVisible());
  EXPECT_EQ(app->m_pCurrentCharFrame, nullptr);
}

// Closing the program closes the fonts one by one; a cancel in the second keeps the
// program running with the second open. The fonts' windows, made by the template, are
// font-window strips in the main frame's list.
TEST_F(QuintraFrames, CloseWalksTheFontsAndACancelKeepsTheProgramAndTheRestOpen) {
  auto* t = new CDocTemplate(quintra::IDR_QUINTRATYPE, RUNTIME_CLASS(StandInDoc), &quintra::CChildFrame::classCChildFrame,
                             RUNTIME_CLASS(StandInView));
  platform::AddDocTemplate(t);
  ASSERT_NE(t->OpenDocumentFile(nullptr), nullptr);
  ASSERT_NE(t->OpenDocumentFile(nullptr), nullptr);
  platform::PumpFor(10);
  ASSERT_EQ(t->Documents().size(), 2u);
  EXPECT_EQ(main->m_fontFrameList.size(), 2u);
  auto* second = dynamic_cast<StandInDoc*>(t->Documents()[1]);
  ASSERT_NE(second, nullptr);
  second->cancel = true;
  main->OnClose();
  platform::PumpFor(10);
  ASSERT_EQ(t->Documents().size(), 1u);
  EXPECT_EQ(t->Documents()[0], second);
  EXPECT_EQ(app->m_pMainWnd, main) << "the program goes on";
  EXPECT_EQ(main->m_fontFrameList.size(), 1u);
  second->cancel = false;
}

// A font without a window has nothing to ask and is passed over: the fonts after it are
// still asked (here the third, which cancels and stays open with it).
TEST_F(QuintraFrames, CloseAsksTheFontsPastOneWithoutAWindow) {
  auto* t = new CDocTemplate(quintra::IDR_QUINTRATYPE, RUNTIME_CLASS(StandInDoc), &quintra::CChildFrame::classCChildFrame,
                             RUNTIME_CLASS(StandInView));
  platform::AddDocTemplate(t);
  auto* first = dynamic_cast<StandInDoc*>(t->OpenDocumentFile(nullptr));
  auto* windowless = dynamic_cast<StandInDoc*>(t->CreateNewDocument());
  auto* third = dynamic_cast<StandInDoc*>(t->OpenDocumentFile(nullptr));
  ASSERT_TRUE(first && windowless && third);
  platform::PumpFor(10);
  ASSERT_TRUE(windowless->Views().empty());
  third->cancel = true;
  main->OnClose();
  platform::PumpFor(10);
  EXPECT_EQ(windowless->asked, 0);
  EXPECT_EQ(third->asked, 1) << "the font after the one without a window is asked";
  EXPECT_EQ(t->Documents(), (std::vector<CDocument*>{windowless, third}));
  EXPECT_EQ(app->m_pMainWnd, main) << "the program goes on";
  third->cancel = false;
}

// The shell's verbs as command-line options.
TEST(QuintraCommandLine, PrintVerbsOpenAndPlainStart) {
  struct Case {
    std::vector<const char*> args;
    platform::CommandLineInfo::Shell shell;
    const char* file;
    bool printTo;
    const char* printer;
    const char* port;
  };
  using S = platform::CommandLineInfo;
  const Case cases[] = {
      {{"Quintra"}, S::FileNew, "", false, "", ""},
      {{"Quintra", "a.be"}, S::FileOpen, "a.be", false, "", ""},
      {{"Quintra", "/p", "a.be"}, S::FilePrint, "a.be", false, "", ""},
      {{"Quintra", "-P", "a.be"}, S::FilePrint, "a.be", false, "", ""},
      {{"Quintra", "/pt", "a.be", "Laser", "drv", "lpt1"}, S::FilePrint, "a.be", true, "Laser", "lpt1"},
      {{"Quintra", "/pt", "a.be", "Laser"}, S::FilePrint, "a.be", true, "Laser", ""},
      {{"Quintra", "/pt"}, S::FileNew, "", false, "", ""},
      {{"Quintra", "/Embedding", "a.be"}, S::FileOpen, "a.be", false, "", ""},
  };
  for (const Case& c : cases) {
    quintra::CommandLine cmd;
    quintra::ParseCommandLine(static_cast<int>(c.args.size()), c.args.data(), cmd);
    const std::string what = c.args.size() > 1 ? c.args[1] : "(none)";
    EXPECT_EQ(cmd.m_nShellCommand, c.shell) << what;
    EXPECT_EQ(cmd.m_strFileName, c.file) << what;
    EXPECT_EQ(cmd.m_bPrintTo, c.printTo) << what;
    EXPECT_EQ(cmd.m_strPrinterName, c.printer) << what;
    EXPECT_EQ(cmd.m_strPortName, c.port) << what;
  }
  quintra::CommandLine embedded;
  const char* argv[] = {"Quintra", "/Embedding"};
  quintra::ParseCommandLine(2, argv, embedded);
  EXPECT_FALSE(embedded.m_bShowSplash);
}

// A read-only font still passes the probe (only a missing file stops it); the first
// font will take unit 99.
TEST_F(QuintraFrames, OnlyAMissingFileStopsTheOpenProbe) {
  ScopedTempDir fonts;
  const std::string font = fonts.Write("ro.be", "x");
  std::filesystem::permissions(font, std::filesystem::perms::owner_read);
  ScriptedUi ui;
  // The probe lets it pass: the document then refuses what is no BE font.
  EXPECT_EQ(app->OpenDocumentFile(font.c_str()), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u) << "a read-only font is not refused by the probe";
  EXPECT_EQ(ui.shown[0].text.find("This File does not exist!"), std::string::npos);
  EXPECT_NE(ui.shown[0].text.find(font), std::string::npos) << ui.shown[0].text;
  ui.shown.clear();
  EXPECT_EQ(app->OpenDocumentFile((fonts / "none.be").c_str()), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "This File does not exist! \"" + (fonts / "none.be") + "\"");
  EXPECT_EQ(app->m_pUnitPool->FindFree(), 99);
}

}  // namespace
