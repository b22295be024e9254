// Ostrel's scanner input on SANE's test backend and its QK input on DejaVu Sans: the
// sheet's Convert into the SC, QK and BE fonts and the EPS files of the Settings range.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ambrix_support.h"
#include "lumbra.h"
#include "ostrel.h"
#include "ostrel_fonts.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"
#include "ustral_render.h"

namespace {
namespace fs = std::filesystem;

FileDialogAnswer answer(const std::string& path) {
  FileDialogAnswer a;
  a.paths = {path};
  return a;
}

// GoogleTest builds a new fixture for each test, so the folder in dir starts empty, while the
// scanner choice, the resolution and SANE_CONFIG_DIR outlive a test and are put back in TearDown.
struct OstrelInputs : ::testing::Test {
  void SetUp() override {
    // SANE's test backend from a configuration folder of the project's build tree (SANE
    // reads it once a process).
    const fs::path sane = fs::path(KORRIN_BINARY_DIR) / "tests/tracerapp/sane_config";
    fs::create_directories(sane);
    if (!fs::exists(sane / "dll.conf")) {
      // The text goes into a file named after the process and is then renamed, so a test process
      // running at the same time finds either no dll.conf or a whole one. The temporary stream is
      // closed at the end of its statement, before the rename.
      const fs::path part = sane / ("dll.conf." + std::to_string(::getpid()));
      std::ofstream(part) << "test\n";
      fs::rename(part, sane / "dll.conf");
    }
    ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
    // A static, so the library is loaded once a process, by its soname first and then by its full
    // path; RTLD_NODELETE keeps it mapped even after a dlclose. When neither name loads, the
    // pointer is null and the test goes on.
    static void* const kept = [] {
      for (const char* name : {"libsane-test.so.1", "/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1"})
        if (void* h = ::dlopen(name, RTLD_NOW | RTLD_NODELETE)) return h;
      return static_cast<void*>(nullptr);
    }();
    (void)kept;
    lumbra::ChooseScanner("");
    lumbra::SetResolution(50);
  }
  void TearDown() override {
    lumbra::ChooseScanner("");
    lumbra::SetResolution(300);
    ::unsetenv("SANE_CONFIG_DIR");
  }
  // InitInstance blocks while the sheet is up, so the work is queued on a timer beforehand and
  // runs inside that call; pressing OK at its end lets InitInstance return. inputKind is the
  // offset from IDC_INPUT_SCANNER: 0 is the scanner, 3 the QK input.
  void Sheet(int inputKind, std::initializer_list<const char*> outputs,
             const std::function<void(COstrelApp&, ZQPPTiff&)>& more = {}) {
    COstrelApp app;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(app.m_pSheet, nullptr);
      ZQPPTiff& page = app.m_pSheet->m_pageTiff;
      page.CheckRadioButton(IDC_INPUT_SCANNER, IDC_INPUT_QK, IDC_INPUT_SCANNER + inputKind);
      // The click is sent as well as the mark set, so that the page handles the new input before
      // the outputs are picked.
      page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_INPUT_SCANNER + inputKind), BN_CLICKED), 0);
      for (const char* item : outputs) page.m_listOutput.SetSel(page.m_listOutput.FindStringExact(-1, item), TRUE);
      page.OnOutputListClick();
      // The caller's changes come after the selections and before Convert, so the conversion runs
      // with them.
      if (more) more(app, page);
      page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_CONVERT), BN_CLICKED), 0);
      app.m_pSheet->PressButton(PSBTN_OK);
    });
    EXPECT_FALSE(app.InitInstance());
  }
  ScopedConfigHome home;
  ScopedTempDir dir;
};

TEST_F(OstrelInputs, SelectScannerListsTheTestDevices) {
  ScriptedUi ui;
  COstrelApp app;
  QTimer::singleShot(0, [&] {
    ZQPPTiff& page = app.m_pSheet->m_pageTiff;
    // Popup answers count from 1: the 2 here picks items[1], the entry compared below.
    ui.popupAnswers = {2};
    page.OnCommand(MAKEWPARAM(static_cast<unsigned>(IDC_SELECT_SCANNER), BN_CLICKED), 0);
    app.m_pSheet->PressButton(PSBTN_OK);
  });
  app.InitInstance();
  ASSERT_EQ(ui.popupRequests.size(), 1u);
  ASSERT_GE(ui.popupRequests[0].items.size(), 2u);
  EXPECT_EQ(lumbra::ChosenScanner(), ui.popupRequests[0].items[1].text);
}

TEST_F(OstrelInputs, TheScannerScansIntoTheLogoNumberAndThatCharacterIsExported) {
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer(dir / "logo"));
  Sheet(0, {"QK Format", "EPS Format", "BE Format"}, [](COstrelApp& app, ZQPPTiff&) {
    // After Apply with Single 140 the scan and its export are character 140; the trace
    // range is the settings page's.
    app.m_settings.logoNumber = 140;
    app.m_settings.traceSelection = 1;
    app.m_settings.traceFirst = app.m_settings.traceLast = 140;
    app.m_settings.epsFirst = app.m_settings.epsLast = 7;  // not the scanned character
  });
  ASSERT_FALSE(ui.fileRequests.empty());
  EXPECT_FALSE(ui.fileRequests[0].open);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "conversion done successfully");
  {
    ambrix_test::ScFont sc(dir / "logo.sc");
    EXPECT_EQ(sc.numbers(), std::vector<int>{140});
  }
  EXPECT_TRUE(fs::exists(dir / "logo.qk"));
  EXPECT_TRUE(fs::exists(dir / "logo.eps"));
  EXPECT_EQ(ostrel_test::be_characters(dir / "logo.be"), std::vector<int>{140});
}

TEST_F(OstrelInputs, CancelOrAFailingScannerWritesNothing) {
  {
    // With no file answer queued the dialog counts as cancelled, and not even a closing message
    // may appear.
    ScriptedUi ui;  // the save dialog cancelled
    Sheet(0, {"QK Format"});
    EXPECT_TRUE(ui.shown.empty());
  }
  {
    ScriptedUi ui;
    ui.fileAnswers.push_back(answer(dir / "logo"));
    lumbra::ChooseScanner("nosuch:device");
    Sheet(0, {"QK Format", "BE Format"});
    ASSERT_EQ(ui.shown.size(), 1u);  // the scanner library's own message
  }
  // Checked once for both runs: neither may leave a file, not even an empty font.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(OstrelInputs, AQkFontBecomesTheEpsFilesOfTheRangeAndTheBeFont) {
  const std::string qk = dir / "dejavu.qk";
  fs::copy_file(ustral_render::dejavu_font(dir), qk);
  const int a = ustral_render::glyph_of("a");
  ASSERT_GT(a, 0);
  ScriptedUi ui;
  ui.fileAnswers.push_back(answer(qk));
  Sheet(3, {"EPS Format", "BE Format"}, [&](COstrelApp& app, ZQPPTiff& page) {
    // The input's click has been handled by now, so these are the outputs offered for a QK font.
    EXPECT_EQ(page.m_listOutput.GetCount(), 3);
    CString text;
    page.GetDlgItem(IDC_CONVERT)->GetWindowText(text);
    EXPECT_EQ(std::string(text), "Convert");
    // The range includes both ends: if a were 68, the files would be dejavu_00068.eps to
    // dejavu_00070.eps.
    app.m_settings.epsSelection = 2;
    app.m_settings.epsFirst = a;
    app.m_settings.epsLast = a + 2;
  });
  EXPECT_EQ(ui.fileRequests.at(0).filters.at(0).first, "QK Files (*.QK)");
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "conversion done successfully");
  for (int n = a; n <= a + 2; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "dejavu_%05d.eps", n);
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  }
  // The range limits the EPS files only; the BE font must hold as many characters with points as
  // there are glyph numbers.
  EXPECT_EQ(ostrel_test::be_characters(dir / "dejavu.be").size(), ustral_render::glyph_numbers().size());
}
}  // namespace
