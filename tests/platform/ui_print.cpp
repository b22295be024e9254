// The views' print framework: the order of the print steps, the page range of the job
// and of the print dialog, a job of unknown length, the preview's pages on a raster
// device that stands for paper, Print Setup's paper, and jobs that cannot be written.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx_frame.h"
#include "raster_dc.h"
#include "scoped_temp_dir.h"

namespace {

// Notes every step with the page and the device's kind, and prints `pages` pages
// (0xFFFF: the length is left unknown).
class StepView : public CView {
 public:
  UINT pages = 0xFFFF;
  std::vector<std::string> steps;
  std::vector<int> horzRes;
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    steps.push_back("prepare");
    return DoPreparePrinting(info);
  }
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override {
    steps.push_back(std::string("begin ") + (dc->IsPrinting() ? "paper" : "screen"));
    if (pages != 0xFFFF) info->SetMaxPage(pages);
  }
  void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
    CView::OnPrepareDC(dc, info);
    if (info) steps.push_back("dc " + std::to_string(info->m_nCurPage));
  }
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    steps.push_back("print " + std::to_string(info->m_nCurPage));
    horzRes.push_back(dc->GetDeviceCaps(HORZRES));
    CView::OnPrint(dc, info);
  }
  void OnDraw(CDC* dc) override { dc->Rectangle(10, 10, 200, 200); }
  void OnEndPrinting(CDC*, CPrintInfo*) override { steps.push_back("end"); }
  std::string Steps() const {
    std::ostringstream out;
    for (size_t i = 0; i < steps.size(); ++i) out << (i ? ", " : "") << steps[i];
    return out.str();
  }
};

struct PrintFrameworkTest : ::testing::Test {
  CWinApp app{"PrintTest"};
  ScopedTempDir dir;
  ScriptedUi ui;
  ScriptedPrintUi print;
  void TearDown() override { platform::ClearPrinterDefaults(); }
  StepView view;
  PrintDialogAnswer ToFile(const std::string& name) {
    PrintDialogAnswer a;
    a.outputFile = dir / name;
    return a;
  }
};

TEST_F(PrintFrameworkTest, JobsRunTheStepsOverTheirPages) {
  struct Case {
    const char* name;
    UINT pages;             // the view's page count
    DWORD flags;            // the print dialog's range choice
    int from, to;
    const char* steps;
  };
  const Case cases[] = {
      {"unknown length: one page", 0xFFFF, PD_ALLPAGES, 1, 1,
       "prepare, begin paper, dc 1, print 1, dc 2, end"},
      {"every page", 3, PD_ALLPAGES, 1, 1, "prepare, begin paper, dc 1, print 1, dc 2, print 2, dc 3, print 3, end"},
      {"a range", 3, PD_PAGENUMS, 2, 3, "prepare, begin paper, dc 2, print 2, dc 3, print 3, end"},
      {"a range past the end", 2, PD_PAGENUMS, 2, 9, "prepare, begin paper, dc 2, print 2, end"},
      {"no pages", 0, PD_ALLPAGES, 1, 1, "prepare, begin paper, end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.steps.clear();
    view.pages = c.pages;
    PrintDialogAnswer a = ToFile("job.pdf");
    a.flags = c.flags;
    a.fromPage = c.from;
    a.toPage = c.to;
    ui.printAnswers.push_back(a);
    view.OnFilePrint();
    EXPECT_EQ(view.Steps(), c.steps);
    EXPECT_TRUE(std::filesystem::exists(a.outputFile));
    EXPECT_TRUE(ui.shown.empty());
  }
  // Printer pixels at 600 dpi on A4.
  ASSERT_FALSE(view.horzRes.empty());
  EXPECT_EQ(view.horzRes[0], 4961);
}

TEST_F(PrintFrameworkTest, CancelAndTheDirectCommand) {
  // Cancel in the print dialog: nothing after the preparation.
  view.OnFilePrint();
  EXPECT_EQ(view.Steps(), "prepare");
  ASSERT_EQ(ui.printRequests.size(), 1u);
  // The direct command asks nothing; without a printer on this machine it ends with a
  // message, and the view still sees the job end.
  view.steps.clear();
  view.OnFilePrintDirect();
  EXPECT_EQ(ui.printRequests.size(), 1u);
  ASSERT_FALSE(view.steps.empty());
  EXPECT_EQ(view.steps.front(), "prepare");
  EXPECT_EQ(view.steps.back(), "end");
}

TEST_F(PrintFrameworkTest, AJobThatCannotBeWrittenIsReported) {
  const std::string missing = dir / "no-such-folder/job.pdf";
  PrintDialogAnswer a;
  a.outputFile = missing;
  ui.printAnswers.push_back(a);
  view.pages = 2;
  view.OnFilePrint();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find(missing), std::string::npos) << ui.shown[0].text;
  EXPECT_EQ(view.Steps(), "prepare, begin paper, end");
  EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

TEST_F(PrintFrameworkTest, PreviewDrawsThePagesOnPaperOfThePreview) {
  view.pages = 2;
  std::vector<int> ink;
  print.previewHandler = [&](const PrintPreviewRequest& r) {
    for (UINT page = r.minPage; page <= r.maxPage + 1; ++page) {
      QImage image(r.widthPx, r.heightPx, QImage::Format_RGB32);
      image.fill(Qt::white);
      CRasterDC dc(&image, r.dpi, true);
      if (!r.render(page, dc)) break;
      int dark = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
      ink.push_back(dark);
    }
    return PREVIEW_CLOSED;
  };
  view.OnFilePrintPreview();
  EXPECT_TRUE(ui.printRequests.empty());
  ASSERT_EQ(print.previews.size(), 1u);
  EXPECT_EQ(print.previews[0].minPage, 1u);
  EXPECT_EQ(print.previews[0].maxPage, 2u);
  EXPECT_EQ(print.previews[0].widthPx, 794);  // A4 at 96 dpi
  EXPECT_EQ(print.previews[0].heightPx, 1123);
  ASSERT_EQ(ink.size(), 2u);  // page 3 does not exist
  EXPECT_GT(ink[0], 100);
  EXPECT_EQ(view.Steps(), "prepare, begin paper, dc 1, print 1, dc 2, print 2, end");
  // The preview's Print button prints: the dialog follows (cancelled here).
  view.steps.clear();
  print.previewHandler = [](const PrintPreviewRequest&) { return PREVIEW_PRINT; };
  view.OnFilePrintPreview();
  EXPECT_EQ(ui.printRequests.size(), 1u);
  EXPECT_EQ(view.Steps(), "prepare, begin paper, end, prepare");
}

TEST_F(PrintFrameworkTest, PrintSetupKeepsThePaperAsThePrinterDefaults) {
  PrinterDefaults d;
  EXPECT_FALSE(platform::GetPrinterDefaults(d));
  // Cancel keeps none.
  platform::FilePrintSetup();
  EXPECT_EQ(print.setupShown, 1);
  EXPECT_FALSE(platform::GetPrinterDefaults(d));
  // A5 landscape.
  print.setupAnswers.push_back(PrinterDefaults{"", 2100, 1480});
  platform::FilePrintSetup();
  ASSERT_TRUE(platform::GetPrinterDefaults(d));
  EXPECT_EQ(d.paperWidth, 2100);
  EXPECT_EQ(d.paperLength, 1480);
  // Jobs print on it.
  view.pages = 1;
  ui.printAnswers.push_back(ToFile("a5.pdf"));
  view.OnFilePrint();
  ASSERT_EQ(view.horzRes.size(), 1u);
  EXPECT_EQ(view.horzRes[0], 4961);
  print.previewHandler = [](const PrintPreviewRequest&) { return PREVIEW_CLOSED; };
  view.OnFilePrintPreview();
  ASSERT_EQ(print.previews.size(), 1u);
  EXPECT_EQ(print.previews[0].heightPx, 559);  // 148 mm at 96 dpi
}

// The PDF device writes beside the file and puts the finished file in its place: an
// aborted or failed job leaves the earlier file as it was.
TEST(PrinterDevice, AnEarlierFileStaysUntilTheJobEnds) {
  ScopedTempDir dir;
  const std::string pdf = dir.Write("kept.pdf", "earlier content");
  auto content = [&] {
    std::ifstream in(pdf, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  {
    CPrinterDC dc(pdf, 300);
    ASSERT_GT(dc.StartDoc("aborted"), 0);
    dc.StartPage();
    dc.Rectangle(10, 10, 100, 100);
    EXPECT_EQ(content(), "earlier content");
    dc.AbortDoc();
  }
  EXPECT_EQ(content(), "earlier content");
  {
    CPrinterDC dc(pdf, 300);
    ASSERT_GT(dc.StartDoc("finished"), 0);
    dc.StartPage();
    dc.Rectangle(10, 10, 100, 100);
    EXPECT_TRUE(dc.EndDoc());
    EXPECT_TRUE(dc.EndDoc());  // asked again: the same answer
  }
  EXPECT_EQ(content().substr(0, 5), "%PDF-");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  // A folder that does not exist: the job cannot start.
  CPrinterDC missing(dir / "none/x.pdf", 300);
  EXPECT_EQ(missing.StartDoc("x"), 0);
  EXPECT_FALSE(missing.EndDoc());
}

}  // namespace
