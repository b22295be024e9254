// "Save" of Quintra's Settings sheet, chosen from the menus of the shipped start-up,
// writes the profile at once: Python's configparser (strict) reads the Parameters page's
// keys, the colour page's and the export/import page's back while the program still runs.
#include <QLineEdit>
#include <QTabWidget>

#include "preferences_sheet.h"
#include "process_runner.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

// The steps queued in the Driver run inside RunShipped: one opens the sheet from the menu, its
// answer fills in three pages, saves, runs Python on the profile and cancels, and a last step
// quits. The checks on Python's output follow once the program has ended.
TEST_F(QuintraStart, SaveOfTheSettingsSheetIsReadBackByConfigparser) {
  ScopedTempDir dir;
  const std::string profile = home.korrin() + "Quintra.ini";
  const std::string script = dir / "read.py", out = dir / "out.txt";
  {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python runs. A duplicate or absent key raises an exception there and gives a non-zero
    // status.
    std::ofstream(script) << R"(import configparser, sys
c = configparser.ConfigParser(strict=True, interpolation=None)
c.optionxform = str
with open(sys.argv[1]) as f:
    c.read_file(f)
g, s = c['GuideLines'], c['Settings']
print(g['GridSteps'], g['ShiftStep'], g['iDisconnectorOverlap'], g['MarkSize'], float(g['iSensitiveOfSelection']),
      s['PolygonConer'], s['StarCorners'], g['HideControlPoints'], g['DisplayFrameSize'], g['MeasureCursor'],
      c['PrintOptions']['SecondRectPercent'], c['FontExpImpConfig']['BodySize'])
)";
  }
  Driver d;
  // Stays -1 if the answer stops before Python is run, which fails the later check.
  int status = -1;
  d.Then([&] {
    d.Answer_([&](QWidget* w) {
      auto* sheet = dynamic_cast<CConfigPropertieSheet*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w)));
      ASSERT_NE(sheet, nullptr);
      const auto type = [](CWnd& page, int id, const char* text) {
        qobject_cast<QLineEdit*>(Widget(*page.GetDlgItem(id)))->setText(text);
      };
      const auto click = [](CWnd& page, int id) { qobject_cast<QAbstractButton*>(Widget(*page.GetDlgItem(id)))->click(); };
      Parameters& p = sheet->m_pageParameters;
      type(p, 1028, "240");
      type(p, 1029, "9");
      type(p, 1002, "55");
      type(p, 1016, "7");
      type(p, 1013, "6");
      type(p, 1014, "11");
      click(p, 1154);  // "medium"
      auto* tabs = w->findChild<QTabWidget*>();
      tabs->setCurrentIndex(1);
      click(sheet->m_pageColors, 1156);  // Hide Control Points
      click(sheet->m_pageColors, 1091);  // Arrow
      type(sheet->m_pageColors, 1035, "12000");
      tabs->setCurrentIndex(2);
      Button(w, "Save")->click();
      platform::PumpFor(1);
      // Runs between Save and Cancel, so the values can't come from a write made on closing the
      // sheet or on exit.
      status = platform::RunProcess({{"/usr/bin/python3", script, profile}, "", out, ""});
      Button(w, "Cancel")->click();
    });
    EXPECT_TRUE(Choose("&File", "P&references..."));
  });
  d.Then([] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  ASSERT_EQ(status, 0) << ReadWholeFile(out);
  // The typed "7" prints as 7.0 because of float(); 90.000000 and 15000 were never entered here,
  // so Save must leave untouched settings readable too.
  EXPECT_EQ(ReadWholeFile(out), "240 9 55 1 7.0 6 11 1 12000 0 90.000000 15000\n");
}

}  // namespace
