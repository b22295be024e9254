// "Options ..." on Tolvane's main dialog: the BE and the QK options dialog with the em
// square of the selected fonts, OK copying every field back (the summary and the next
// batch's option lines show it), Cancel and a refused field changing nothing, the serif
// directions carried through, the captions' colours and the bold em text.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <deque>

#include "options_dlg.h"
#include "scripted_dialogs.h"
#include "tolvane_fixture.h"


namespace {
using namespace tolvane_test;

using Dialogs = test_support::ScriptedDialogs;

// Drives the options dialogs through the running program. Fixture::Run starts the application, and
// a test selects fonts, queues a function in ScriptedDialogs and clicks the options button. The
// click returns only after the modal dialog has ended, so what happens inside it is done or
// recorded by the queued function, and its effect on the option sets is checked after the click.
// The helpers here reach a dialog's controls by id and need the control to exist. The last test
// builds the dialog objects alone, without the program.
std::string Text(CDialog& d, int id) {
  CString t;
  d.GetDlgItem(id)->GetWindowText(t);
  return t.str();
}
// Changes only the control. The option set takes the text when OnOK accepts it, which is why an
// edit followed by OnCancel leaves the set as it was.
void SetText(CDialog& d, int id, const char* text) { d.GetDlgItem(id)->SetWindowText(text); }
QWidget* Control(CDialog& d, int id) { return Widget(d.GetDlgItem(id)); }

// Summary() reads through dlg, which Run sets before calling the test's function and clears
// afterwards, so it can be used only inside that function.
struct OptionsDialog : Fixture {
  // The summary field of the main dialog.
  std::string Summary() {
    CString t;
    dlg->GetDlgItem(tolvane::IDC_SELECTED_OPTIONS)->GetWindowText(t);
    return t.str();
  }
};

TEST_F(OptionsDialog, TheEmSquareOfTheSelection) {
  BEFont("a.be");
  BEFont("b.be");
  BEFont("c.be");
  QKFont("m.qk", {108}, 1000);
  QKFont("n.qk", {108}, 2048);
  // One em shared by the whole selection is shown as its number, differing ones (1000 and 2048) as
  // "various", and an empty selection as "unknown". The name "zzz" matches no file, so that case
  // also ends with nothing selected, but by way of SelectSources.
  const struct {
    int format;
    std::vector<std::string> selected;
    const char* em;
    UINT dialog;
  } cases[] = {
      {0, {"a.be", "b.be", "c.be"}, "1000", tolvane::IDD_BE_OPTIONS},
      {0, {}, "unknown", tolvane::IDD_BE_OPTIONS},
      {1, {"m.qk"}, "1000", tolvane::IDD_QK_OPTIONS},
      {1, {"m.qk", "n.qk"}, "various", tolvane::IDD_QK_OPTIONS},
      {1, {"zzz"}, "unknown", tolvane::IDD_QK_OPTIONS},
  };
  Run([&](CTolvaneDlg& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.em);
      Folders(source, target, c.format);
      // SelectSources takes an empty list to mean every file, so the empty selection is made by
      // hand, with the same click notification that makes the dialog notice it.
      if (c.selected.empty()) {
        d.m_listSource.SetItemState(-1, 0, LVIS_SELECTED);
        d.SendNotifyFrom(tolvane::IDC_SOURCE_LIST, NM_CLICK, d.m_listSource.m_hWnd);
      } else {
        SelectSources(c.selected);
      }
      // A new script for each case, so that shown holds the one dialog opened by this click.
      Dialogs dialogs;
      std::string em;
      bool busy = false;
      dialogs.answers.push_back([&](CDialog& o) {
        em = Text(o, tolvane::IDC_EM_TEXT);
        // The whole value shows, in its bold font.
        for (int id : {tolvane::IDC_EM_LABEL, tolvane::IDC_EM_TEXT}) {
          QLabel* l = qobject_cast<QLabel*>(Control(o, id));
          EXPECT_TRUE(l && l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width())
              << (l ? l->text().toStdString() : "no label");
        }
        // Recorded while the options dialog is open, because the busy state is over once the click
        // returns.
        busy = d.m_bBusy != 0 && !Enabled(tolvane::IDC_CHECK) && !Enabled(tolvane::IDC_OPTIONS);
        o.EndDialog(IDCANCEL);
      });
      ASSERT_TRUE(Click(tolvane::IDC_OPTIONS));
      EXPECT_EQ(dialogs.shown, std::vector<UINT>{c.dialog});
      EXPECT_EQ(em, c.em);
      EXPECT_TRUE(busy) << "the main dialog is busy while the options are edited";
      EXPECT_FALSE(d.m_bBusy);
    }
  });
}

// Every field of a set goes into its dialog's control and comes back through OK; the
// fields without a control come back as they went in.
TEST_F(OptionsDialog, OKCopiesEveryFieldBackAndCancelNothing) {
  BEFont("a.be");
  QKFont("m.qk");
  for (int format : {0, 1}) {
    SCOPED_TRACE(format);
    Run([&](CTolvaneDlg& d) {
      Folders(source, target, format);
      SelectSources();
      // A reference to the main dialog's own set, so it shows what OK wrote back; before is a copy
      // and keeps the values from ahead of the dialogs.
      tolvane::CheckOptionSet& set = format ? d.m_qkOptions : d.m_beOptions;
      set.SetInt("HVSerifWidth", 0);  // no control: carried through
      // The serif directions are set against their defaults (0 and 1 for width, 1 and 0 for
      // length), so a dialog that reset them instead of carrying them through would be noticed.
      set.SetInt("HVSerifLength", 1);
      set.SetInt("HVStemWidth", 1);
      const tolvane::CheckOptionSet before = set;
      const tolvane::OptionsDialogLayout& layout = format ? tolvane::QKOptionsLayout() : tolvane::BEOptionsLayout();
      Dialogs dialogs;
      // Cancel after edits of every control.
      dialogs.answers.push_back([&](CDialog& o) {
        for (const tolvane::OptionControl& c : layout.controls) {
          if (c.kind == tolvane::OptionControlKind::kEdit) SetText(o, c.id, "42");
          else if (c.kind == tolvane::OptionControlKind::kCheck) o.CheckDlgButton(c.id, 1);
        }
        o.CheckRadioButton(tolvane::IDC_STEM_HORIZONTAL, tolvane::IDC_STEM_VERTICAL, tolvane::IDC_STEM_HORIZONTAL);
        o.OnCancel();
      });
      ASSERT_TRUE(Click(tolvane::IDC_OPTIONS));
      EXPECT_TRUE(set == before);
      // OK after edits: each edit a value of its own, each check box turned over.
      std::map<std::string, float> typed;
      dialogs.answers.push_back([&](CDialog& o) {
        // HVStemWidth is 1, so the vertical button must be on. This also shows that the horizontal
        // choice made before Cancel was not kept.
        EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(o, tolvane::IDC_STEM_VERTICAL))->isChecked());
        // The edits get 1.25, 2.25, 3.25 and so on, in layout order. Quarters are exact both as
        // floats and with two decimals, so the values can be compared for equality after passing
        // through text, and distinct values reveal two fields that were swapped.
        float v = 1.25f;
        for (const tolvane::OptionControl& c : layout.controls) {
          if (c.kind == tolvane::OptionControlKind::kEdit) {
            CString t;
            t.Format("%.2f", v);
            SetText(o, c.id, t.GetString());
            typed[c.key] = v;
            v += 1.0f;
          } else if (c.kind == tolvane::OptionControlKind::kCheck) {
            EXPECT_EQ(o.IsDlgButtonChecked(c.id), static_cast<UINT>(before.Int(c.key))) << c.key;
            // Turning each box over, rather than checking them all, tests both directions: the
            // checks on by default must come back as 0.
            o.CheckDlgButton(c.id, before.Int(c.key) ? 0 : 1);
          }
        }
        o.CheckRadioButton(tolvane::IDC_STEM_HORIZONTAL, tolvane::IDC_STEM_VERTICAL, tolvane::IDC_STEM_HORIZONTAL);
        o.OnOK();
      });
      ASSERT_TRUE(Click(tolvane::IDC_OPTIONS));
      for (const tolvane::OptionControl& c : layout.controls) {
        if (c.kind == tolvane::OptionControlKind::kEdit) EXPECT_EQ(set.Float(c.key), typed[c.key]) << c.key;
        else if (c.kind == tolvane::OptionControlKind::kCheck) EXPECT_EQ(set.Int(c.key), before.Int(c.key) ? 0 : 1) << c.key;
      }
      EXPECT_EQ(set.Int("HVStemWidth"), 0);
      EXPECT_EQ(set.Int("HVSerifWidth"), 0);
      EXPECT_EQ(set.Int("HVSerifLength"), 1);
      // The summary and the next batch's option lines show the change.
      EXPECT_EQ(Summary(), set.Summary());
      // This check is off by default, so its text can only come from the box turned on in the
      // dialog.
      EXPECT_NE(Summary().find("Check empty contours"), std::string::npos);
      ASSERT_TRUE(Click(tolvane::IDC_CHECK));
      // Extrema is the third edit in the layout, hence 3.25.
      EXPECT_TRUE(Listed("- Extrema: 3.25")) << "the tolerances as typed, in the order of the exchange";
      EXPECT_TRUE(Listed(format ? "- Tiny contours: 4.25" : "- Loops: 5.25"));
      EXPECT_TRUE(Listed("- Empty contours"));
      EXPECT_FALSE(Listed("- Open contours")) << "turned off";
      // The stem width follows the tolerances. QK has five of them, making it the sixth edit with
      // 6.25; BE has six, making it the seventh with 7.25. The line appears because its switch was
      // turned on, and says horizontal because of the radio button.
      EXPECT_TRUE(Listed(format ? "- Horizontal stem width: 6.25" : "- Horizontal stem width: 7.25"));
    });
  }
}

// A refused OK must leave the dialog usable, so one dialog goes through three attempts: letters,
// an empty field and then a negative number, which is accepted and closes it.
TEST_F(OptionsDialog, ANonNumberKeepsTheDialogOpenAndANegativeNumberIsTaken) {
  BEFont("a.be");
  Run([&](CTolvaneDlg& d) {
    Folders(source, target);
    SelectSources();
    const tolvane::CheckOptionSet before = d.m_beOptions;
    Dialogs dialogs;
    bool open = false;
    std::string focused;
    dialogs.answers.push_back([&](CDialog& o) {
      SetText(o, 1004, "abc");
      // Drops earlier messages, so the count after OnOK covers this refusal alone.
      ui.shown.clear();
      o.OnOK();
      open = o.IsWindowVisible() || o.m_hWnd != nullptr;
      ASSERT_EQ(ui.shown.size(), 1u) << "the framework's message";
      // Despite its name, this holds the text of the message.
      focused = ui.shown[0].text;
      // An empty field is refused the same way.
      SetText(o, 1004, "");
      o.OnOK();
      EXPECT_EQ(ui.shown.size(), 2u);
      SetText(o, 1004, "-2.5");
      o.OnOK();
    });
    ASSERT_TRUE(Click(tolvane::IDC_OPTIONS));
    EXPECT_TRUE(open);
    EXPECT_EQ(focused, "Please enter a number.");
    EXPECT_EQ(d.m_beOptions.Float("ExtremTol"), -2.5f) << "no range check";
    // A neighbouring field that was not edited passes through the same exchange unchanged.
    EXPECT_EQ(d.m_beOptions.Float("CurveTol"), before.Float("CurveTol"));
  });
}

// Both dialogs on the screen: the captions red, the em label and text bold, every other
// label in the dialog's own font; the QK dialog shows its "Snails" box.
TEST_F(OptionsDialog, ColoursFontsAndScreenshots) {
  BEFont("a.be");
  QKFont("m.qk");
  for (int format : {0, 1}) {
    Run([&](CTolvaneDlg&) {
      Folders(source, target, format);
      SelectSources();
      Dialogs dialogs;
      dialogs.answers.push_back([&](CDialog& o) {
        QWidget* w = Widget(&o);
        // Shown and given time for its events here, since the visibility and geometry checks and
        // the saved image below need a window that is on the screen and laid out.
        w->show();
        platform::PumpFor(5);
        CString caption;
        o.GetWindowText(caption);
        EXPECT_EQ(caption.str(), format ? "HVX Tolvane QK Options" : "HVX Tolvane BE Options");
        for (int id : {tolvane::IDC_TOLERANCE_GROUP, tolvane::IDC_STEM_GROUP, tolvane::IDC_CONTOUR_GROUP})
          EXPECT_EQ(Control(o, id)->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << id;
        for (int id : {tolvane::IDC_EM_LABEL, tolvane::IDC_EM_TEXT}) EXPECT_TRUE(Control(o, id)->font().bold()) << id;
        // Control 1017 is the counterexample: an ordinary label must be neither bold nor red, so
        // styling applied to the whole dialog would fail.
        EXPECT_FALSE(Control(o, 1017)->font().bold());
        EXPECT_NE(Control(o, 1017)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(Text(o, tolvane::IDC_EM_TEXT), "1000");
        // Both dialogs use id 1028 for their last box, but with different texts.
        QCheckBox* last = qobject_cast<QCheckBox*>(Control(o, 1028));
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->isVisible());
        EXPECT_EQ(last->text().toStdString(), format ? "Snails" : "Sequence of points");
        // Every check box shows its whole text inside the dialog.
        int boxes = 0;
        for (QCheckBox* b : w->findChildren<QCheckBox*>()) {
          ++boxes;
          EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
          // geometry() is in the coordinates of the box's parent, so comparing it with the
          // dialog's rect relies on the boxes being direct children of the dialog.
          EXPECT_TRUE(w->rect().contains(b->geometry())) << b->text().toStdString();
        }
        EXPECT_EQ(boxes, 23) << "twenty contour checks and the three stem and serif switches";
        // So does every label and radio button, in the dialog's own font.
        for (QLabel* l : w->findChildren<QLabel*>())
          if (!l->wordWrap() && !l->text().isEmpty())
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
        for (QRadioButton* b : w->findChildren<QRadioButton*>())
          EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        // One image name per format, so the QK run does not overwrite the BE image.
        const std::string shot = std::string(KORRIN_BINARY_DIR) + (format ? "/tolvane_qk_options.png" : "/tolvane_be_options.png");
        EXPECT_TRUE(platform::SaveWindowImage(o.m_hWnd, shot.c_str())) << shot;
        o.OnCancel();
      });
      ASSERT_TRUE(Click(tolvane::IDC_OPTIONS));
      // Without a dialog the function above would never run and its checks would pass unnoticed;
      // this count rules that out.
      EXPECT_EQ(dialogs.shown.size(), 1u);
    });
  }
}

// A newly built dialog does not start from the option defaults: its tolerances are 0 rather than 3
// or 5, and HVStemWidth is -1 rather than 0, the value an MFC radio group uses for no button
// chosen. The three contour checks on by default and HVSerifWidth are still 1. Code that opens
// such a dialog must therefore fill m_options first.
TEST_F(OptionsDialog, ANewDialogHoldsNeutralValues) {
  for (int qk : {0, 1}) {
    std::unique_ptr<COptionsDlg> o;
    if (qk) o = std::make_unique<CQKOptionsDlg>();
    else o = std::make_unique<CBEOptionsDlg>();
    // Goes through the whole table, so the fields without a control are covered too.
    for (const tolvane::OptionField& f : o->m_options.Table().fields) {
      if (f.type == tolvane::FieldType::kFloat) {
        EXPECT_EQ(o->m_options.Float(f.key), 0.0f) << f.key;
        continue;
      }
      const std::string key = f.key;
      const int want = key == "HVStemWidth" ? -1
                       : key == "HVSerifWidth" || key == "CheckAlignedLines" || key == "CheckSingleStart" ||
                               key == "CheckOpenContours"
                           ? 1
                           : 0;
      EXPECT_EQ(o->m_options.Int(f.key), want) << f.key;
    }
    EXPECT_TRUE(o->m_strEmText.IsEmpty());
  }
}

}  // namespace
