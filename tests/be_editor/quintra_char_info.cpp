// Quintra's shipped start-up with the desktop's own dialogs: View>CharInfo beside an open
// character editor (its ten values, the preview, the blank bar once the last editor
// closes), and Help>Tip of the Day with and without a tips file.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "be_fonts.h"
#include "char_info_bar.h"
#include "qk_editor_dialogs.h"
#include "quintra_char_editor.h"
#include "quintra_doc.h"
#include "quintra_resources.h"
#include "quintra_shipped.h"
#include "quintra_view.h"
#include "raster_dc.h"

namespace {
using namespace quintra_test;

// The order matters: the test compares the text of kFields[i] with element i of CharInfoValues, so
// both lists must run alike. Index 5, id 1037, is the one checked as the character's points.
constexpr int kFields[10] = {1006, 1015, 1035, 1017, 1002, 1037, 1019, 1021, 1023, 1025};

// Null when there is no application object, no active font view, or one of another class.
CQuintraView* FontView() { return QuintraApp() ? dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView) : nullptr; }

quintra::ViewCharEditor* DoubleClick(int number) { return DoubleClickCell(FontView(), number); }

// The driver's steps fill these locals by reference while RunShipped runs, and the comparisons
// follow once it has returned. An ASSERT inside a step leaves that lambda alone, not the test.
TEST_F(QuintraStart, CharInfoShowsTheActiveCharacterAndBlanksWhenTheLastEditorCloses) {
  ScopedTempDir dir;
  const std::string font = dir / "two.be";
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes({65, 66}), {{QKFontHeader::kBodySize, 1000}}));
  Driver d;
  std::vector<std::string> shown, blank;
  std::array<int, 10> expected{};
  int ink = 0, pixels = 0;
  d.Then([&] { ASSERT_NE(QuintraApp()->OpenDocumentFile(font.c_str()), nullptr); });
  d.Then([&] {
    quintra::ViewCharEditor* editor = DoubleClick(66);
    ASSERT_NE(editor, nullptr);
    // Taken while the editor is open, since its m_CharData is not to be read once the frame has
    // been closed below.
    expected = editorkit::CharInfoValues(editor->m_CharData);
    EXPECT_TRUE(Main()->ExecuteCommand(ID_VIEW_CHARINFO));
    // Lets the pending events run, so that the bar is shown and filled before its fields are read.
    platform::PumpFor(20);
    CCharInfoBar& bar = Main()->m_wndCharInfoBar;
    EXPECT_TRUE(bar.IsWindowVisible());
    for (int id : kFields) shown.push_back(bar.FieldText(id).str());
    // The preview as it paints: the filled character in its em square.
    CRect client;
    bar.m_wndPreview.GetClientRect(&client);
    // A raster of exactly the preview's client size lets the painting be counted pixel by pixel
    // without the screen.
    CRasterDC dc(client.Width(), client.Height());
    bar.m_wndPreview.OnPaint(&dc);
    // A pixel counts as ink when its red part is below 128; pixels ends as width times height, the
    // base for the half-area limit below.
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x, ++pixels) ink += GetGValue(dc.GetPixel(x, y)) < 128;
    Screenshot("quintra_char_info.png");
    EXPECT_TRUE(platform::SaveWindowImage(bar.m_wndPreview.m_hWnd,
                                          (std::string(KORRIN_BINARY_DIR) + "/quintra_char_preview.png").c_str()));
    if (auto* frame = dynamic_cast<quintra::ViewCharFrame*>(editor->GetParentFrame())) frame->OnClose();
    platform::PumpFor(20);
    for (int id : kFields) blank.push_back(bar.FieldText(id).str());
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  // Guards the loop below: if the step ended early, shown is shorter and shown[i] would reach past
  // its end.
  ASSERT_EQ(shown.size(), 10u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(shown[i], std::to_string(expected[i])) << kFields[i];
  EXPECT_NE(shown[5], "0") << "the character's points";
  EXPECT_EQ(blank, std::vector<std::string>(10, ""));
  EXPECT_GT(ink, 0) << "the filled character";
  // The upper limit catches a preview painted dark all over, which the check for some ink would
  // let through.
  EXPECT_LT(ink, pixels / 2) << "inside its em square";
}

// The tips file is read from the current folder.
struct InFolder {
  // Initialised before the constructor's body changes the folder, so it holds the folder to go
  // back to.
  std::filesystem::path before = std::filesystem::current_path();
  explicit InFolder(const std::string& dir) { std::filesystem::current_path(dir); }
  // In the test this object is declared after the temporary folder and so destroyed first: the
  // process has left that folder before the folder's own destructor runs.
  ~InFolder() { std::filesystem::current_path(before); }
};

std::vector<std::string> Labels(QWidget* w) {
  std::vector<std::string> out;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (!l->text().isEmpty()) out.push_back(l->text().toStdString());
  return out;
}
// A label showing the text (a tip keeps its line break as read).
bool Has(const std::vector<std::string>& v, const std::string& s) {
  // Both "First tip" and "First tip" with one trailing line break match; a longer label that
  // merely contains the text does not.
  return std::any_of(v.begin(), v.end(), [&](const std::string& l) { return l == s || l == s + "\n"; });
}

// Two showings of the same dialog, first without and then with tips.txt. Each handler is
// registered before the command that brings up its dialog, and presses Close itself.
TEST_F(QuintraStart, TipOfTheDayReadsTheTipsFileRoundAndKeepsItsProfile) {
  ScopedTempDir dir;
  InFolder in(dir.path());
  Driver d;
  std::vector<std::vector<std::string>> seen;
  bool nextEnabled = true, tipBelowHeading = false;
  int bulbYellow = 0, headingInk = 0;
  d.Then([&] {
    // No tips file: string 107 and no Next Tip.
    d.Answer_([&](QWidget* w) {
      seen.push_back(Labels(w));
      platform::PumpFor(5);
      platform::SaveWindowImage(reinterpret_cast<HWND>(w),
                                (std::string(KORRIN_BINARY_DIR) + "/quintra_tip_without_file.png").c_str());
      // The bulb in the top-left corner and the heading beside it, above the message.
      auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w)));
      ASSERT_NE(dlg, nullptr);
      CWnd* area = dlg->GetDlgItem(IDC_TIP_PICTURE);
      CWnd* tip = dlg->GetDlgItem(IDC_TIP_TEXT);
      ASSERT_NE(area, nullptr);
      ASSERT_NE(tip, nullptr);
      // In this format a pixel reads as opaque RGB, so it can be compared directly with qRgb,
      // whose alpha is also full.
      const QImage image = Widget(*area)->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // In the top 53 rows, columns 0 to 39 count as the bulb and those from 45 on as the heading;
      // 40 to 44 count for neither.
      for (int y = 0; y < 53 && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          if (x < 40) bulbYellow += image.pixel(x, y) == qRgb(255, 255, 0);
          else if (x > 44) headingInk += qRed(image.pixel(x, y)) < 100;
        }
      CRect areaRect, tipRect;
      area->GetWindowRect(&areaRect);
      tip->GetWindowRect(&tipRect);
      // Both rectangles are in screen coordinates, so the tops compare directly.
      tipBelowHeading = tipRect.top >= areaRect.top + 53;
      // nextEnabled starts as true, so a missing button fails the later check instead of passing
      // as a disabled one.
      if (QPushButton* next = Button(w, "Next Tip")) nextEnabled = next->isEnabled();
      if (QPushButton* close = Button(w, "Close")) close->click();
    });
    Main()->ExecuteCommand(quintra::ID_TIP_OF_THE_DAY);
  });
  d.Then([&] {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog reads it. The comment line, the indented line and the empty line must not turn up as
    // tips.
    std::ofstream(dir / "tips.txt") << "; the tips of Quintra\n\tan indented line\nFirst tip\n\nSecond tip\n";
    d.Answer_([&](QWidget* w) {
      seen.push_back(Labels(w));
      QPushButton* next = Button(w, "Next Tip");
      ASSERT_NE(next, nullptr);
      next->click();
      seen.push_back(Labels(w));
      next->click();  // after the last tip the first again
      seen.push_back(Labels(w));
      if (auto* box = w->findChild<QCheckBox*>()) box->setChecked(false);
      if (QPushButton* close = Button(w, "Close")) close->click();
    });
    Main()->ExecuteCommand(quintra::ID_TIP_OF_THE_DAY);
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  // One set of labels from the first showing and three from the second: as opened, after one click
  // and after two.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(Has(seen[0], "Tips file does not exist in the prescribed directory"));
  EXPECT_FALSE(nextEnabled);
  EXPECT_GT(bulbYellow, 300) << "the bulb";
  EXPECT_GT(headingInk, 40) << "Did you know... beside the bulb";
  EXPECT_TRUE(tipBelowHeading);
  EXPECT_TRUE(Has(seen[1], "First tip"));
  EXPECT_TRUE(Has(seen[2], "Second tip"));
  EXPECT_TRUE(Has(seen[3], "First tip"));
  const platform::IniFile ini(home.korrin() + "Quintra.ini");
  // The second showing was closed with its box unticked, and 1 is the value expected for that.
  EXPECT_EQ(ini.Get("Tip", "StartUp").value_or(""), "1");
  EXPECT_NE(ini.Get("Tip", "FilePos").value_or(""), "");
}

}  // namespace
