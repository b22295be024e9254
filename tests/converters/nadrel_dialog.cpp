// The converter dialog, headless: its controls, the four file questions, both
// conversions with their outcome shown, cancelled questions, and End.
#include <gtest/gtest.h>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_gdi.h"
#include "afx_win.h"
#include "nadrel_support.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

using namespace nadrel_test;

// The toolkit's font lookup keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void Click(CWnd& w, int id) {
  CButton b;
  b.Attach(w.GetDlgItem(id)->m_hWnd);
  b.Click();
  b.Detach();
}

std::string Text(CWnd& w, int id) {
  CString s;
  w.GetDlgItemText(id, s);
  return s.str();
}

FileDialogAnswer Answer(const std::string& path) {
  FileDialogAnswer a;
  a.paths = {path};
  return a;
}

struct NadrelDialog : ::testing::Test {
  CWinApp app{"NadrelTest"};
  ScopedConfigHome home;
  ScriptedUi ui;
  ScopedTempDir dir;
  // Runs the dialog with the hook; the template, caption and result seen.
  void Run(const std::function<void(CDialog&)>& script) {
    auto previous = platform::SetModalDialogHook([&](CDialog& d) {
      template_id = d.GetTemplateId();
      CString s;
      d.GetWindowText(s);
      caption = s.str();
      script(d);
      result = d.GetResult();
    });
    MarbecConvertion(nullptr);
    platform::SetModalDialogHook(previous);
  }
  UINT template_id = 0;
  std::string caption;
  int result = 0;
};

TEST_F(NadrelDialog, BothButtonsConvertAndEndCloses) {
  BEChar c;
  c.number = 65;
  c.square(0, 0, 4000);
  const std::string be = dir / "in.be", out = dir / "out.256", back = dir / "back.be";
  ASSERT_EQ(write_be_font(be, {c}), 0);
  ui.fileAnswers = {Answer(be), Answer(out), Answer(out), Answer(back)};
  std::vector<std::string> labels;
  std::string face;
  Run([&](CDialog& d) {
    for (int id : {1005, 1006, 1000}) labels.push_back(Text(d, id));
    face = d.GetFont()->m_lf.lfFaceName;
    Click(d, 1006);
    Click(d, 1005);
    Click(d, 1000);
  });
  EXPECT_EQ(template_id, 129u);
  EXPECT_EQ(caption, "BE<->Marbec Bezier");
  EXPECT_EQ(labels, (std::vector<std::string>{"Marbec To BE", "BE to Marbec", "End"}));
  EXPECT_EQ(result, 1000);
  EXPECT_EQ(face, "MS PGothic");
  // The four questions in order.
  ASSERT_EQ(ui.fileRequests.size(), 4u);
  struct Want {
    bool open;
    const char* title;
    const char* name;
    const char* first_filter;
    const char* pattern;
  };
  const Want want[] = {
      {true, "Select BE File", "*.BE", "BE Files (*.BE)", "*.be"},
      {false, "Give a Marbec File Name", "*.256", "Marbec Files (*.256)", "*.256"},
      {true, "Select a Marbec File", "*.256;*.back", "Marbec Files (*.256, *.back)", "*.256;*.back"},
      {false, "Give a BE File Name", "*.BE", "BE Files (*.BE)", "*.be"},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& r = ui.fileRequests[i];
    SCOPED_TRACE(want[i].title);
    EXPECT_EQ(r.open, want[i].open);
    EXPECT_EQ(r.title, want[i].title);
    EXPECT_EQ(r.fileName, want[i].name);
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].first, want[i].first_filter);
    EXPECT_EQ(r.filters[0].second, want[i].pattern);
    EXPECT_EQ(r.filters[1].first, "All Files (*.*)");
    EXPECT_EQ((r.flags & OFN_OVERWRITEPROMPT) != 0, !want[i].open);
  }
  // Each conversion shows its outcome.
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0].text, "1 characters converted.");
  EXPECT_EQ(ui.shown[1].text, "1 characters converted.");
  const auto font = qkbe_test::read_font(back, false);
  ASSERT_EQ(font.chars.size(), 1u);
  EXPECT_EQ(font.chars[0].number, 65);
}

TEST_F(NadrelDialog, CancelledQuestionsConvertNothingAndProblemsAreShown) {
  ui.fileAnswers = {std::nullopt,                       // BE to Marbec: no BE font
                    Answer(dir / "x.be"), std::nullopt,  // no file name
                    Answer(dir / "none.256"), Answer(dir / "f.be")};
  Run([&](CDialog& d) {
    Click(d, 1006);
    Click(d, 1006);
    Click(d, 1005);
  });
  EXPECT_EQ(ui.fileRequests.size(), 5u);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "file does not exist " + dir / "none.256");
  EXPECT_FALSE(std::filesystem::exists(dir / "f.be"));
  EXPECT_NE(result, 1000);  // left running: cancelled
}

// The dialog lends its template number 129 only while it runs: a program's own dialog of
// that number comes back afterwards, and without one the number stays free.
TEST_F(NadrelDialog, TheProgramsTemplateOfTheNumberComesBack) {
  ASSERT_EQ(platform::FindDialogTemplate(129), nullptr);
  Run([](CDialog& d) { d.EndDialog(1000); });
  EXPECT_EQ(platform::FindDialogTemplate(129), nullptr);
  platform::RegisterDialogTemplates({{129, "Background", WS_POPUP, 0, 0, 100, 100, {}}});
  Run([](CDialog& d) { d.EndDialog(1000); });
  EXPECT_EQ(caption, "BE<->Marbec Bezier");
  ASSERT_NE(platform::FindDialogTemplate(129), nullptr);
  EXPECT_STREQ(platform::FindDialogTemplate(129)->caption, "Background");
  platform::RemoveDialogTemplate(129);
}

}  // namespace
