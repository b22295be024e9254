// The document/view layer: command routing, update-UI (a disabled command runs from no
// menu, button or accelerator), documents opened, saved under another name and closed
// through a multi-document template, and a screenshot of the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "afx_file.h"
#include "afx_frame.h"
#include "scoped_temp_dir.h"
#include "string_table.h"

namespace {

// A resource id ties things together: the string, menu and accelerator table registered under
// IDR_MAIN serve the main frame, and those under IDR_TEXTTYPE serve the document type.
constexpr UINT IDR_MAIN = 900, IDR_TEXTTYPE = 901, ID_TEST_ON = 32001, ID_TEST_OFF = 32002, ID_TEST_VIEW = 32003;

class TextDoc : public CDocument {
  // The template makes its objects from runtime classes, so document, view and child frame each
  // need this declaration and the matching IMPLEMENT_DYNCREATE.
  DECLARE_DYNCREATE(TextDoc)
 public:
  std::string text;
  // One method for both directions. The file holds the bare text with no length in front, so
  // loading reads until the archive gives 0 bytes: 600 bytes come as 256, 256 and 88. The text is
  // cleared first, so that loading replaces it.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.Write(text.data(), static_cast<UINT>(text.size()));
    } else {
      char buf[256];
      UINT n;
      text.clear();
      while ((n = ar.Read(buf, sizeof buf)) > 0) text.append(buf, n);
    }
  }
};
IMPLEMENT_DYNCREATE(TextDoc, CDocument)

class TextView : public CScrollView {
  DECLARE_DYNCREATE(TextView)
 public:
  int draws = 0;
  int viewCommands = 0;
  // The handler sits on the view, so the command is enabled only while a view is on the command
  // route, that is, with a child window active.
  TextView() { MapCommand(ID_TEST_VIEW, 0, [this] { ++viewCommands; }); }
  void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, CSize(2000, 3000)); }
  void OnDraw(CDC* dc) override {
    ++draws;
    auto* doc = static_cast<TextDoc*>(GetDocument());
    dc->TextOut(10, 10, doc ? doc->text : std::string("?"));
  }
};
IMPLEMENT_DYNCREATE(TextView, CScrollView)

class Child : public CMDIChildWnd {
  DECLARE_DYNCREATE(Child)
};
IMPLEMENT_DYNCREATE(Child, CMDIChildWnd)

struct DocViewTest : ::testing::Test {
  // Runs once for all tests of the suite; the resources outlive the application object, which is
  // made anew for each test.
  static void SetUpTestSuite() {
    platform::RegisterStrings({{IDR_MAIN, "DocView Test"},
                               {IDR_TEXTTYPE, "\nText\nText\nText Files (*.txt)\n.txt\nText.Document\nText Document"},
                               {ID_TEST_ON, "Always on\nOn"}});
    platform::RegisterMenu({IDR_MAIN,
                            {{0, "&File", {{ID_FILE_NEW, "&New\tCtrl+N"}, {ID_FILE_OPEN, "&Open..."}, {}, {ID_APP_EXIT, "E&xit"}}},
                             {0, "&Test", {{ID_TEST_ON, "On"}, {ID_TEST_OFF, "Off"}, {ID_TEST_VIEW, "View"}}}}});
    platform::RegisterMenu({IDR_TEXTTYPE,
                            {{0, "&File", {{ID_FILE_NEW, "&New"}, {ID_FILE_CLOSE, "&Close"}, {ID_FILE_SAVE, "&Save"}, {ID_FILE_SAVE_AS, "Save &As..."}}},
                             {0, "&Test", {{ID_TEST_ON, "On"}, {ID_TEST_OFF, "Off"}, {ID_TEST_VIEW, "View"}}}}});
    // F2 sends the disabled command and F3 the enabled one. The table is registered under both
    // ids, so the same keys are defined for the main frame and for the document type.
    const AcceleratorResource acc{0, {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW}, {FVIRTKEY, VK_F1 + 1, ID_TEST_OFF},
                                      {FVIRTKEY, VK_F1 + 2, ID_TEST_ON}}};
    AcceleratorResource a1 = acc, a2 = acc;
    a1.id = IDR_MAIN;
    a2.id = IDR_TEXTTYPE;
    platform::RegisterAccelerators(a1);
    platform::RegisterAccelerators(a2);
    platform::RegisterToolBar({IDR_MAIN, {ID_FILE_NEW, ID_SEPARATOR, ID_TEST_ON, ID_TEST_OFF}});
  }
  void SetUp() override {
    app = std::make_unique<CWinApp>("DocViewTest");
    app->MapCommand(ID_TEST_ON, 0, [this] { ++on; });
    app->MapCommand(ID_TEST_OFF, 0, [this] { ++off; });
    app->MapCommand(ID_FILE_NEW, 0, [] { platform::DocTemplates().front()->OpenDocumentFile(nullptr); });
    // ID_TEST_OFF has a working handler above, and this update handler alone disables it. So if
    // off ever leaves 0, a disabled command has been run.
    platform::MapUpdateCommandUI(app.get(), ID_TEST_OFF, [](CCmdUI* ui) { ui->Enable(FALSE); });
    platform::AddDocTemplate(new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(Child),
                                                   RUNTIME_CLASS(TextView)));
    main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(IDR_MAIN));
    app->m_pMainWnd = main;
    status.Create(main);
    // Pane 0 is the message area, marked by the separator id; pane 1 belongs to ID_TEST_ON and
    // shows that id's string.
    const UINT panes[] = {ID_SEPARATOR, ID_TEST_ON};
    status.SetIndicators(panes, 2);
    ASSERT_TRUE(bar.CreateEx(main));
    ASSERT_TRUE(bar.LoadToolBar(IDR_MAIN));
    main->ActivateFrame(SW_SHOW);
  }
  // The order counts: documents close while their template and frame still exist, then the
  // templates go, then the main window. Pending events are run before the application object goes,
  // and its update handlers are dropped while its address is still valid.
  void TearDown() override {
    platform::CloseAllDocuments(TRUE);
    platform::ReleaseDocTemplates();
    // main is still null if set-up stopped before the frame was made.
    if (main) {
      main->DestroyWindow();
      delete main;
    }
    platform::PumpFor(1);
    platform::ForgetUpdateHandlers(app.get());
    app.reset();
  }
  std::unique_ptr<CWinApp> app;
  CMDIFrameWnd* main = nullptr;
  CStatusBar status;
  CToolBar bar;
  int on = 0, off = 0;
  ScopedTempDir dir;
};

TEST_F(DocViewTest, DisabledCommandsRunFromNoMenuButtonOrAccelerator) {
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_TEST_ON));
  EXPECT_FALSE(main->IsMenuItemEnabled(ID_TEST_OFF));
  EXPECT_FALSE(main->IsMenuItemEnabled(ID_TEST_VIEW)) << "no handler: disabled";
  EXPECT_TRUE(main->ExecuteCommand(ID_TEST_ON));
  EXPECT_FALSE(main->ExecuteCommand(ID_TEST_OFF));
  // The result tells whether the key belongs to the table, not whether a command ran: the disabled
  // F2 is taken as well, while Q is not in the table and is left to others.
  EXPECT_TRUE(main->TranslateAccelerator(VK_F1 + 1, FVIRTKEY));
  EXPECT_TRUE(main->TranslateAccelerator(VK_F1 + 2, FVIRTKEY));
  EXPECT_FALSE(main->TranslateAccelerator('Q', FVIRTKEY));
  // One run came from ExecuteCommand and one from the F3 accelerator.
  EXPECT_EQ(on, 2);
  EXPECT_EQ(off, 0);
  // Brings the buttons and panes up to date now instead of waiting for idle time.
  main->UpdateAllCommands();
  EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_ON));
  EXPECT_FALSE(bar.IsButtonEnabled(ID_TEST_OFF));
  EXPECT_EQ(status.GetPaneText(1), "Always on\nOn");
  status.SetPaneText(0, "Ready");
  EXPECT_EQ(status.GetPaneText(0), "Ready");
}

TEST_F(DocViewTest, NewOpenSaveAsCloseThroughTheTemplate) {
  ASSERT_TRUE(main->TranslateAccelerator('N', FVIRTKEY | FCONTROL));
  platform::PumpFor(20);
  ASSERT_NE(main->MDIGetActive(), nullptr);
  auto* doc = dynamic_cast<TextDoc*>(main->GetActiveDocument());
  ASSERT_NE(doc, nullptr);
  // The name comes from the document type's string, with a running number for a new document.
  EXPECT_EQ(doc->GetTitle(), "Text1");
  // The view's command routes through the active child; the child's menu is in force.
  EXPECT_TRUE(main->ExecuteCommand(ID_TEST_VIEW));
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_FILE_SAVE_AS));

  const std::string path = dir.path() + "/a.txt", copy = dir.path() + "/b.txt";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // file is opened.
  std::ofstream(path) << "hello";
  CDocument* opened = platform::OpenDocumentFile(path.c_str());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(static_cast<TextDoc*>(opened)->text, "hello");
  EXPECT_EQ(opened->GetTitle(), "a.txt");
  EXPECT_EQ(platform::OpenDocumentFile(path.c_str()), opened) << "an open document is activated";
  // The children are Text1 and a.txt; opening the same path twice added no third.
  EXPECT_EQ(main->MDIChildren().size(), 2u);

  ScriptedUi ui;
  // The answer has to be queued before the command, since the file dialog takes it while the
  // command runs.
  ui.fileAnswers.push_back(FileDialogAnswer{{copy}, 1});
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_SAVE_AS));
  EXPECT_EQ(opened->GetPathName().str(), copy);
  std::stringstream read;
  read << std::ifstream(copy).rdbuf();
  EXPECT_EQ(read.str(), "hello");
  platform::PumpFor(20);
  const std::string shot = std::string(KORRIN_BINARY_DIR) + "/docview_main.png";
  EXPECT_TRUE(main->SaveScreenshot(shot.c_str()));
  EXPECT_TRUE(std::filesystem::file_size(shot) > 0);

  // Closes the active child, b.txt by now, and its document with it; Text1 remains in both counts.
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_CLOSE));
  platform::PumpFor(20);
  EXPECT_EQ(main->MDIChildren().size(), 1u);
  EXPECT_EQ(platform::DocTemplates().front()->Documents().size(), 1u);
}

TEST_F(DocViewTest, ModifiedDocumentAsksBeforeClosingAndCancelKeepsIt) {
  CDocument* doc = platform::DocTemplates().front()->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  doc->SetModifiedFlag();
  ScriptedUi ui;
  // Cancel makes SaveAllModified return false, which tells the caller to stop closing. No, below,
  // gives up the changes and lets it go on.
  ui.answers.push_back(IDCANCEL);
  EXPECT_FALSE(platform::SaveAllModified());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("Text1"), std::string::npos);
  ui.answers.push_back(IDNO);
  EXPECT_TRUE(platform::SaveAllModified());
}

}  // namespace

namespace {
// A scroll view alone in its window: line and page commands, a metric mapping mode,
// a total smaller than the window centred.
class PlainScrollView : public CScrollView {
 public:
  void OnDraw(CDC*) override {}
};

TEST(ScrollView, CommandsModesAndCentring) {
  platform::EnsureGuiApplication();
  PlainScrollView v;
  ASSERT_TRUE(v.Create(nullptr, nullptr));
  v.ShowWindow(SW_SHOW);
  v.MoveWindow(0, 0, 400, 300);
  // The sizes are total, page and line. One line and one page down make 10 + 100 = 110, and one
  // line right makes 20.
  v.SetScrollSizes(MM_TEXT, CSize(2000, 3000), CSize(200, 100), CSize(20, 10));
  platform::PumpFor(5);
  v.OnVScroll(SB_LINEDOWN, 0, nullptr);
  v.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  v.OnHScroll(SB_LINERIGHT, 0, nullptr);
  EXPECT_EQ(v.GetScrollPosition(), CPoint(20, 110));
  v.OnVScroll(SB_LINEUP, 0, nullptr);
  v.OnVScroll(SB_TOP, 0, nullptr);
  EXPECT_EQ(v.GetScrollPosition().y, 0);
  v.OnVScroll(SB_PAGEUP, 0, nullptr);
  EXPECT_EQ(v.GetScrollPosition().y, 0) << "held at the start";
  // Tracking the thumb goes straight to the position passed in, with no step added.
  v.OnVScroll(SB_THUMBTRACK, 500, nullptr);
  EXPECT_EQ(v.GetScrollPosition().y, 500);
  // Tenths of a millimetre, y up: 254 units are an inch, 96 pixels; positions carry the
  // sign of the logical axis.
  v.SetScrollSizes(MM_LOMETRIC, CSize(25400, 25400));
  const CSize tenInches = v.LogicalToDevice(CSize(2540, 2540));
  // 2540 units are 10 inches, or 960 pixels. The tolerance leaves room for rounding and is doubled
  // below, where the distance is 20 inches.
  EXPECT_NEAR(tenInches.cx, 960, 3);
  EXPECT_NEAR(tenInches.cy, 960, 3);
  // With y pointing up, scrolling down means a negative logical y, while the device position
  // counts down as positive: -5080 becomes about 1920.
  v.ScrollToPosition(CPoint(2540, -5080));
  const CPoint device = v.GetDeviceScrollPosition();
  EXPECT_NEAR(device.x, 960, 3);
  EXPECT_NEAR(device.y, 1920, 6);
  EXPECT_NEAR(v.GetScrollPosition().x, 2540, 3);
  EXPECT_NEAR(v.GetScrollPosition().y, -5080, 3);
  CRecordDC dc;
  // Sets the mapping mode and shifts the viewport origin by the negated scroll position, so that
  // drawing code can use document coordinates.
  v.OnPrepareDC(&dc);
  EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(-device.x, -device.y));
  // A small total sits in the middle of the window when centring is on.
  v.m_bCenter = TRUE;
  v.SetScrollSizes(MM_TEXT, CSize(100, 50));
  CRect client;
  v.GetClientRect(&client);
  // The position is negative by half the free space: in a client area of 400 x 300 it would be
  // (-150, -125), which moves the drawing right and down.
  EXPECT_EQ(v.GetDeviceScrollPosition(), CPoint(-((client.Width() - 100) / 2), -((client.Height() - 50) / 2)));
  v.DestroyWindow();
}
}  // namespace

namespace {
// A document with its own Save As: it takes the command from the framework's one.
class OwnSaveAsDoc : public TextDoc {
 public:
  int own = 0;
  // Base constructors run first, so this mapping is added after any that they make for the same
  // command; the lookup has to prefer the later, derived one.
  OwnSaveAsDoc() { MapCommand(ID_FILE_SAVE_AS, 0, [this] { ++own; }); }
};

TEST(CommandRouting, ADerivedTargetsHandlerWinsOverItsBasesForTheSameCommand) {
  ScriptedUi ui;
  OwnSaveAsDoc doc;
  EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_AS, 0));
  EXPECT_EQ(doc.own, 1);
  EXPECT_TRUE(ui.fileRequests.empty()) << "the framework's Save As (its file dialog) did not run";
  TextDoc plain;
  // The contrast case: the same command on a plain document does ask for a file, which the
  // scripted interface records as one request.
  EXPECT_TRUE(plain.OnCmdMsg(ID_FILE_SAVE_AS, 0));
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "without one of its own the framework's runs";
}
}  // namespace
