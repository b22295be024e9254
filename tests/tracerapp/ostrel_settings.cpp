// Ostrel's Settings page on the program's sheet: the parameter sets (Add, Delete, Apply),
// the mode's groups, the track bars, the run settings, and "convert.par" after Exit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <fstream>
#include <functional>

#include "ostrel.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace {
// Runs the real application object with its sheet open and works the Settings page from inside the
// event loop, through Qt widgets and through command messages sent by hand. Parameter sets go to
// disk before the sheet opens, the page edits them in memory, and closing the sheet decides
// whether the edits are stored. The fixture keeps a copy of the sets, the current set and the run
// settings, so a test can check them after the application object is gone. Steps inside one sheet
// share its state and depend on their order.
QWidget* Widget(const CWnd& w) { return reinterpret_cast<QWidget*>(w.m_hWnd); }
// The cast gives null when the window is not a QSlider, so the index must be that of a track bar,
// 0 to 7.
QSlider* Slider(SCtoQK& page, int i) { return qobject_cast<QSlider*>(Widget(page.m_sliders[i])); }

// Derives the values from base so that a value read back tells which set and field it came from.
// With base 10 the small tolerance is 10 and the big one 12, the element lengths are 101 and 201,
// the angles 40 and 50, and the dust limit 5. Keep base at 20 or below: the big angle is then at
// most 60, the upper end of its track bar.
MEParameter named(const char* name, int mode, float base) {
  MEParameter p;
  p.Name = name;
  p.Mode = mode;
  p.ToleranceSmall = base, p.ElementLengthSmall = base * 10 + 1, p.RadiusSmall = base + 1, p.AngleSmall = 30 + base;
  p.ToleranceBig = base + 2, p.ElementLengthBig = base * 20 + 1, p.RadiusBig = base + 3, p.AngleBig = 40 + base;
  p.DustLimit = base / 2, p.OneToOneLimit = base / 4;
  p.FixedTolerance = 1.5f, p.FixedMinRadius = 2.5f, p.FixedElementLength = 3.5f, p.FixedAngle = 45;
  return p;
}

// Must run before Run, so that the file is there when the sheet starts. The sets are copied
// because the writer takes a list of owning pointers. A failed write ends only this helper, not
// the calling test.
void write_sets(const std::vector<MEParameter>& sets) {
  ostrel::ParameterSets owned;
  for (const auto& s : sets) {
    owned.push_back(std::make_unique<MEParameter>());
    owned.back()->CopyFrom(s);
  }
  ASSERT_TRUE(ostrel::WriteParameterSets(COstrelApp::ParameterFilePath(), owned));
}

struct OstrelSettings : ::testing::Test {
  // Runs the program's sheet with the Settings page shown; `drive` works it, then the
  // sheet is closed by `close` (Exit, or the close box).
  void Run(const std::function<void(COstrelApp&, SCtoQK&)>& drive, int close = PSBTN_OK) {
    // A fresh application object for each run, so nothing carries over in memory from one run to
    // the next.
    COstrelApp app;
    // Queued before InitInstance, which does not return until the sheet is closed; the timer fires
    // once the sheet's event loop is running.
    QTimer::singleShot(0, [&] {
      ASSERT_NE(app.m_pSheet, nullptr);
      // Page index 1 is Settings; it has to be the active page before drive asks which of its
      // controls are visible.
      app.m_pSheet->SetActivePage(1);
      // An ASSERT that fails inside drive returns from drive only, so the button press below still
      // closes the sheet and the run ends.
      drive(app, app.m_pSheet->m_pageSettings);
      app.m_pSheet->PressButton(close);
    });
    EXPECT_FALSE(app.InitInstance());
    // Results are copied out here because the application object dies at the end of this function.
    sets.clear();
    for (const auto& s : app.m_sets) sets.push_back(std::string(s->Name));
    current = app.m_currentSet;
    settings = app.m_settings;
    app.ExitInstance();
  }
  static bool ApplyEnabled(COstrelApp& app) { return app.m_pSheet->GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled(); }
  // Builds the message of a button click: the control's id in the low word, the notification code
  // in the high word.
  static void Press(SCtoQK& page, int id) { page.OnCommand(MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), 0); }
  // Setting the selection from code sends no notification, so LBN_SELCHANGE is sent by hand to
  // make the page load the set. The name must be in the list, otherwise the search gives -1 and
  // the selection is cleared.
  static void SelectSet(SCtoQK& page, const char* name) {
    page.m_listSets.SetCurSel(page.m_listSets.FindStringExact(-1, name));
    page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_SET_LIST), LBN_SELCHANGE), 0);
  }
  ScopedConfigHome home;
  std::vector<std::string> sets;
  MEParameter current;
  ostrel::RunSettings settings;
};

// Every label, check box and radio button of the page shows its whole text in the
// default font.
TEST_F(OstrelSettings, EveryLabelShowsItsWholeText) {
  Run([&](COstrelApp&, SCtoQK& page) {
    QWidget* w = Widget(page);
    int seen = 0;
    for (QLabel* l : w->findChildren<QLabel*>()) {
      // Wrapped labels may be wider than their box on one line, and empty ones have nothing to cut
      // off.
      if (l->wordWrap() || l->text().isEmpty()) continue;
      ++seen;
      EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
      if (!b->inherits("QCheckBox") && !b->inherits("QRadioButton")) continue;
      ++seen;
      // The size hint covers the indicator and its gap as well as the text, so it is compared with
      // the whole width.
      EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
    }
    // Guards against passing on nothing: if the searches found no children, the loops above would
    // check nothing.
    EXPECT_GE(seen, 30);
    const std::string shot = std::string(KORRIN_BINARY_DIR) + "/ostrel_settings_page.png";
    EXPECT_TRUE(reinterpret_cast<QWidget*>(page.GetParent()->m_hWnd)->grab().save(QString::fromStdString(shot)));
  });
}

TEST_F(OstrelSettings, TheSheetAndThePageAsTheyOpen) {
  // Written out of alphabetical order on purpose of the check below, which expects "Automatic"
  // first in the list.
  write_sets({named("Fine", 1, 10), named("Automatic", 2, 20)});
  Run([&](COstrelApp& app, SCtoQK& page) {
    EXPECT_FALSE(app.m_pSheet->GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_FALSE(app.m_pSheet->GetDlgItem(IDHELP)->IsWindowVisible());
    CString text;
    app.m_pSheet->GetDlgItem(IDOK)->GetWindowText(text);
    EXPECT_EQ(std::string(text), "Exit");
    // Ranges and ticks of the eight track bars.
    const int ranges[8][3] = {{0, 100, 10}, {1, 5000, 499}, {0, 100, 10}, {30, 60, 3},
                              {0, 100, 10}, {1, 5000, 499}, {0, 100, 10}, {30, 60, 3}};
    // The tick spacing is a tenth of the range rounded down: (5000 - 1) / 10 gives 499, and (60 -
    // 30) / 10 gives 3.
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(page.m_sliders[i].GetRangeMin(), ranges[i][0]) << i;
      EXPECT_EQ(page.m_sliders[i].GetRangeMax(), ranges[i][1]) << i;
      EXPECT_EQ(page.m_sliders[i].GetTicFreq(), ranges[i][2]) << i;
    }
    // The sorted list with its first entry loaded; the EPS options from the run settings.
    ASSERT_EQ(page.m_listSets.GetCount(), 2);
    CString first;
    page.m_listSets.GetText(0, first);
    EXPECT_EQ(std::string(first), "Automatic");
    // The small angle of "Automatic": 30 + 20 = 50, which shows that the first list entry was
    // loaded and not the first set of the file.
    EXPECT_EQ(page.m_sliders[3].GetPos(), 50);
    EXPECT_FLOAT_EQ(page.m_fHeight, 100.0f);
    EXPECT_FLOAT_EQ(page.m_fDpi, 100.0f);
    EXPECT_EQ(page.m_nSingle, 101);
    // Loading a set into the controls must not count as an edit.
    EXPECT_FALSE(ApplyEnabled(app));
    // Each mode shows its own group only.
    const struct {
      int button;
      bool sliders, fixed;
    } modes[] = {{IDC_MODE_AUTOMATIC, false, false}, {IDC_MODE_CONTOUR, true, false}, {IDC_MODE_FIXED, false, true}};
    for (const auto& m : modes) {
      // Checking the button only changes its state; the click sent next is what makes the page
      // switch groups.
      page.CheckRadioButton(IDC_MODE_AUTOMATIC, IDC_MODE_FIXED, m.button);
      Press(page, m.button);
      // The comparison with FALSE turns the BOOL into a bool, so any nonzero value matches true.
      EXPECT_EQ(page.GetDlgItem(1047)->IsWindowVisible() != FALSE, m.sliders) << m.button;
      EXPECT_EQ(page.GetDlgItem(1040)->IsWindowVisible() != FALSE, m.sliders) << m.button;
      EXPECT_EQ(page.GetDlgItem(IDC_FIXED_ANGLE)->IsWindowVisible() != FALSE, m.fixed) << m.button;
      EXPECT_EQ(page.GetDlgItem(1030)->IsWindowVisible() != FALSE, m.fixed) << m.button;
    }
    EXPECT_TRUE(ApplyEnabled(app));
    const std::string shot = std::string(KORRIN_BINARY_DIR) + "/ostrel_settings_page.png";
    EXPECT_TRUE(Widget(*app.m_pSheet)->grab().save(QString::fromStdString(shot)));
    app.m_pSheet->SetActivePage(0);
    const std::string main = std::string(KORRIN_BINARY_DIR) + "/ostrel_sheet_main_page.png";
    EXPECT_TRUE(Widget(*app.m_pSheet)->grab().save(QString::fromStdString(main)));
    app.m_pSheet->SetActivePage(1);
  });
}

// The page's edge cases, each a step on one sheet, in order.
TEST_F(OstrelSettings, AddDeleteAndApplyEditTheSetsAndTheRunSettings) {
  write_sets({named("Fine", 1, 10), named("Twin", 1, 5), named("Twin", 2, 6)});
  // Answers message boxes from a queue, first in first out, and records their texts. Each step
  // must queue as many answers as it raises questions.
  ScriptedUi ui;
  Run([&](COstrelApp& app, SCtoQK& page) {
    auto name = [&](const char* text) { page.SetDlgItemText(IDC_SET_NAME, text); };
    // The trace and export ranges and the logo number Apply stored.
    auto expect_range = [&](int selection, int first, int last, int logo) {
      const ostrel::RunSettings& r = app.m_settings;
      EXPECT_EQ(r.traceSelection, selection);
      EXPECT_EQ(r.traceFirst, first);
      EXPECT_EQ(r.traceLast, last);
      EXPECT_EQ(r.logoNumber, logo);
      EXPECT_EQ(r.epsSelection, selection);
      EXPECT_EQ(r.epsFirst, first);
      EXPECT_EQ(r.epsLast, last);
    };
    struct Step {
      const char* what;
      std::function<void()> act;
      std::function<void()> check;
    } steps[] = {
        {"Add with a new name appends the set and makes it current",
         [&] {
           name("Coarse");
           Press(page, IDC_SET_ADD);
         },
         [&] {
           ASSERT_EQ(app.m_sets.size(), 4u);
           EXPECT_EQ(std::string(app.m_sets.back()->Name), "Coarse");
           EXPECT_EQ(std::string(app.m_currentSet.Name), "Coarse");
           CString sel;
           // Looked up through the selection because the list is sorted while m_sets keeps the
           // order of adding: "Coarse" is last in one and first in the other.
           page.m_listSets.GetText(page.m_listSets.GetCurSel(), sel);
           EXPECT_EQ(std::string(sel), "Coarse");
         }},
        {"Add with an existing name asks Modify?; No changes nothing",
         [&] {
           SelectSet(page, "Fine");
           ui.answers.push_back(IDNO);
           // Typed after the set is selected, since loading "Fine" would overwrite the 77.
           page.SetDlgItemText(IDC_DUST, "77");
           Press(page, IDC_SET_ADD);
         },
         [&] {
           EXPECT_EQ(ui.shown.back().text, "Modify?");
           // Still 10 / 2 = 5, the value "Fine" was written with. The current set stays "Coarse"
           // too, so selecting a set does not make it current.
           EXPECT_FLOAT_EQ(app.m_sets[0]->DustLimit, 5.0f);
           EXPECT_EQ(std::string(app.m_currentSet.Name), "Coarse");
         }},
        {"and Yes copies the page into it and makes it current",
         [&] {
           ui.answers.push_back(IDYES);
           // The page still holds "Fine" and the 77 from the step before, so only the answer
           // differs.
           Press(page, IDC_SET_ADD);
         },
         [&] {
           EXPECT_FLOAT_EQ(app.m_sets[0]->DustLimit, 77.0f);
           EXPECT_EQ(std::string(app.m_currentSet.Name), "Fine");
           EXPECT_EQ(app.m_settings.logoNumber, 101) << "Add leaves the run settings";
         }},
        {"Delete asks for each set of the name: No to the first, Yes to the second",
         [&] {
           name("Twin");
           ui.answers.push_back(IDNO);
           ui.answers.push_back(IDYES);
           Press(page, IDC_SET_DELETE);
         },
         [&] {
           ASSERT_EQ(app.m_sets.size(), 3u);
           EXPECT_EQ(std::string(app.m_sets[1]->Name), "Twin");
           // Both sets are called "Twin", so the mode tells them apart: 1 for the first, 2 for the
           // second.
           EXPECT_EQ(app.m_sets[1]->Mode, 1) << "the first Twin stays";
           EXPECT_EQ(page.m_listSets.FindStringExact(-1, "Twin") >= 0, true);
         }},
        {"a keyboard move of a slider enables Apply",
         [&] {
           SelectSet(page, "Fine");
           // Applying first clears the page's modified state, so that an enabled Apply afterwards
           // can only come from the slider.
           app.m_pSheet->PressButton(PSBTN_APPLYNOW);
           ASSERT_FALSE(ApplyEnabled(app));
           Slider(page, 4)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         },
         [&] {
           EXPECT_TRUE(ApplyEnabled(app));
           // The big tolerance of "Fine" starts at 10 + 2 = 12, and one single step makes it 13.
           EXPECT_EQ(page.m_sliders[4].GetPos(), 13);
         }},
        {"a drag marks the page, and Apply stores the position into the selected set",
         [&] {
           app.m_pSheet->PressButton(PSBTN_APPLYNOW);
           ASSERT_FALSE(ApplyEnabled(app));
           QSlider* s = Slider(page, 5);
           // Pressing, moving and releasing in this order imitates a mouse drag; the release is
           // what has to end the page's dragging state.
           s->setSliderDown(true);
           s->setSliderPosition(2500);
           s->setSliderDown(false);
         },
         [&] {
           EXPECT_TRUE(ApplyEnabled(app));
           EXPECT_FALSE(page.m_sliders[5].m_bDragging);
           // Pressed only after the check that Apply is enabled, because applying disables it
           // again.
           app.m_pSheet->PressButton(PSBTN_APPLYNOW);
           EXPECT_FLOAT_EQ(app.m_sets[0]->ElementLengthBig, 2500.0f);
           EXPECT_FLOAT_EQ(app.m_currentSet.ElementLengthBig, 2500.0f);
         }},
        {"Apply with Single sets the trace and export range and the logo number",
         [&] {
           page.CheckRadioButton(IDC_SEL_SINGLE, IDC_SEL_GROUP, IDC_SEL_SINGLE);
           page.SetDlgItemText(IDC_SEL_NUMBER, "65");
           app.m_pSheet->PressButton(PSBTN_APPLYNOW);
         },
         [&] {
           expect_range(1, 65, 65, 65);
           EXPECT_FLOAT_EQ(app.m_settings.epsWidth, 100.0f) << "the first Apply keeps the EPS sizes";
           EXPECT_FLOAT_EQ(app.m_settings.previewDpi, 100.0f);
         }},
        {"Apply with All Glyphs sets the logo number back to 101 and the range to 1 to 1",
         [&] {
           page.CheckRadioButton(IDC_SEL_SINGLE, IDC_SEL_GROUP, IDC_SEL_ALL);
           page.CheckDlgButton(IDC_PREVIEW, 1);
           page.SetDlgItemText(IDC_PREVIEW_DPI, "300");
           app.m_pSheet->PressButton(PSBTN_APPLYNOW);
         },
         [&] {
           // The 65 left by the step before must be gone from the ranges as well as from the logo
           // number.
           expect_range(0, 1, 1, 101);
           EXPECT_FLOAT_EQ(app.m_settings.epsPreview, 1.0f);
           EXPECT_FLOAT_EQ(app.m_settings.previewDpi, 300.0f);
         }},
        {"Apply with Group, and no set selected, still stores the run settings",
         [&] {
           page.m_listSets.SetCurSel(-1);
           page.CheckRadioButton(IDC_SEL_SINGLE, IDC_SEL_GROUP, IDC_SEL_GROUP);
           page.SetDlgItemText(IDC_SEL_FROM, "33");
           page.SetDlgItemText(IDC_SEL_TO, "90");
           // The logo number is already 101 from the step before, so the check shows that Group
           // leaves or sets it at that value, not which.
           app.m_pSheet->PressButton(PSBTN_APPLYNOW);
         },
         [&] { expect_range(2, 33, 90, 101); }},
    };
    // The steps run in table order on one sheet, each building on the last. A failed ASSERT ends
    // only its own lambda, so later steps still run and may fail as a consequence.
    for (Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.act();
      s.check();
    }
  });
  // Exit stored the edited sets; the next start reads them.
  EXPECT_EQ(sets, (std::vector<std::string>{"Fine", "Twin", "Coarse"}));
  ostrel::ParameterSets read;
  // Reads the file again on its own, so the values are shown to have reached the disk and not only
  // the application's memory.
  ASSERT_TRUE(ostrel::ReadParameterSets(COstrelApp::ParameterFilePath(), read, nullptr));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_FLOAT_EQ(read[0]->ElementLengthBig, 2500.0f);
  EXPECT_FLOAT_EQ(read[0]->DustLimit, 77.0f);
}

// Exit applies every page that was shown; the close box applies none.
TEST_F(OstrelSettings, ExitAppliesThePageAndTheCloseBoxDoesNot) {
  write_sets({named("Fine", 1, 10)});
  for (const int close : {PSBTN_OK, PSBTN_CANCEL}) {
    Run(
        [&](COstrelApp&, SCtoQK& page) {
          page.CheckRadioButton(IDC_SEL_SINGLE, IDC_SEL_GROUP, IDC_SEL_SINGLE);
          page.SetDlgItemText(IDC_SEL_NUMBER, "222");
          page.SetDlgItemText(IDC_SET_NAME, "Renamed");
        },
        close);
    if (close == PSBTN_OK) {
      EXPECT_EQ(settings.logoNumber, 222);
      // One set only: applying the changed name renames the selected set, where Add would have
      // appended a second one.
      EXPECT_EQ(sets, std::vector<std::string>{"Renamed"});
      EXPECT_EQ(std::string(current.Name), "Renamed");
      // Exit has just stored "Renamed", so the file is put back before the close box run, which
      // expects to find "Fine".
      write_sets({named("Fine", 1, 10)});
    } else {
      EXPECT_EQ(settings.logoNumber, 101);
      EXPECT_EQ(sets, std::vector<std::string>{"Fine"});
    }
  }
}
}  // namespace
