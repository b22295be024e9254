// Quintra's font administration on a font whose writes fail (the disk full: the file
// cannot grow) through the shipped start-up: Paste, Merge and Batch>Merge Composites tell
// which characters were not written, and the font stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_dialogs.h"
#include "be_fonts.h"
#include "fault_child.h"
#include "font_admin_window.h"
#include "quintra_font_admin_helpers.h"

namespace {
using namespace quintra_test;
using editorkit::FontAdminFrm;

// Gives null when the widget has no CWnd behind it or that window is no CDialog, so callers check
// the result before using it.
CDialog* ModalDialog(QWidget* w) { return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); }

// Clicks the cells (the first alone, the others with Ctrl held).
void SelectCells(FontAdminFrm* f, const std::vector<int>& cells) {
  f->ActivateFrame(-1);
  platform::PumpFor(10);
  for (size_t i = 0; i < cells.size(); ++i) f->OnLButtonDown(i ? MK_CONTROL : MK_LBUTTON, Centre(f, cells[i]));
}

using QuintraFailedWrites = QuintraStart;

// The three commands run in one step, and each answer is queued ahead of the menu call that needs
// it, because a modal dialog keeps that call from returning until it is answered.
TEST_F(QuintraFailedWrites, PasteMergeAndMergeCompositesNameTheCharactersNotWritten) {
  ScopedTempDir dir;
  const std::string a = dir / "a.be", b = dir / "b.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({65, 66, 67}), {{QKFontHeader::kBodySize, 1000}}));
  ASSERT_TRUE(be_fonts::Make(b, be_fonts::Shapes({90}), {{QKFontHeader::kBodySize, 1000}}));
  const std::string before = Bytes(b);
  Driver d;
  d.Then([&] {
    OpenFont(a);
    FontAdminFrm* fa = OpenAdmin();
    ASSERT_NE(fa, nullptr);
    ChooseCodePage(fa, "Korrin-Number");
    SelectCells(fa, {65, 66, 67});
    ASSERT_TRUE(Menu("Edit", "Copy"));
    OpenFont(b);
    FontAdminFrm* fb = OpenAdmin();
    ASSERT_NE(fb, nullptr);
    ChooseCodePage(fb, "Korrin-Number");
    // From here the font file cannot grow.
    fault_child::SizeLimit full(static_cast<long>(std::filesystem::file_size(b)));
    // The limit object lives until this step returns, so Paste, Merge and Merge Composites all run
    // under it. The copy from the first font was made before it.
    SelectCells(fb, {90});
    d.Answer_(PressKey(Qt::Key_Return));
    EXPECT_TRUE(Menu("Edit", "Paste by Char Number"));
    SelectCells(fb, {100});
    // Merge needs two answers in this order: its options first, then the message about the failed
    // write.
    d.Answer_([](QWidget* w) { Button(w, "OK")->click(); });  // the Merge options
    d.Answer_(PressKey(Qt::Key_Return));
    EXPECT_TRUE(Menu("Edit", "Merge"));
    d.Answer_([](QWidget* w) {
      CDialog* dlg = ModalDialog(w);
      ASSERT_NE(dlg, nullptr);
      // Both bases and the accent are 90 because the second font holds no other character; the two
      // composites, 200 and 201, are new to it.
      dlg->SetDlgItemText(IDC_MCOMP_BASE_CHARS, "90,90");
      dlg->SetDlgItemText(IDC_MCOMP_COMPOSITES, "200,201");
      dlg->SetDlgItemText(IDC_MCOMP_ACCENT, "90");
      dlg->CheckDlgButton(IDC_MCOMP_FROM_FILE, 0);
      dlg->OnOK();
    });
    d.Answer_(PressKey(Qt::Key_Return));
    EXPECT_TRUE(Menu("Batch", "Merge Composites..."));
  });
  d.Then([&] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  const std::vector<std::string> m = Messages(d);
  // Five dialogs were answered, but two of them asked for options, which leaves one message for
  // each command.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].find("Character 65 could not be written into " + b), 0u) << m[0];
  EXPECT_NE(m[0].find("(3 characters were not written: 65, 66, 67.)"), std::string::npos) << m[0];
  EXPECT_EQ(m[1].find("Character 100 could not be written into " + b), 0u) << m[1];
  // A single failure is named in the first sentence alone; the list in brackets comes only with
  // several, as with 65, 66, 67.
  EXPECT_EQ(m[1].find("characters were not written"), std::string::npos) << "one character: " << m[1];
  EXPECT_EQ(m[2].find("Character 200 could not be written into " + b), 0u) << m[2];
  EXPECT_NE(m[2].find("(2 characters were not written: 200, 201.)"), std::string::npos) << m[2];
  const be_fonts::Font after = be_fonts::Read(b);
  EXPECT_EQ(after.status, 0);
  // A character left behind by a failed command, such as 65, 100 or 200, would show up here beside
  // 90.
  EXPECT_EQ(after.numbers, (std::vector<int>{90})) << "the font holds what it held";
}

}  // namespace
