// The converter's batch and background imports: stale outputs removed when the new set is
// in place, the old set kept whole by a failed import, an output that is its own source
// refused, the source's AFM beside it kept, the Type 1 statuses as messages, unsupported
// sources, and the background import's listing and message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "afx_win.h"
#include "conversion_test.h"
#include "format_converter.h"
#include "log_list.h"
#include "panelry_resources.h"
#include "qkbe_test.h"
#include "type1_fixture.h"
#include "ui_services.h"

// Fontconfig's caches (the listing window's fonts) are suppressed for the whole test
// binary in the font information pages' test.

namespace {
using namespace type1_fixture;

struct ImportFrontEnd : ::testing::Test {
  // the converter takes its program folder when it is made
  struct DataFolderFirst {
    DataFolderFirst() { UseDataFolder(); }
  } first;
  void SetUp() override {
    PanelryRegisterResources();
    log.Begin();
    converter.SetLogList(&log);
  }
  std::vector<std::string> Lines() {
    log.End();
    std::vector<std::string> out;
    std::istringstream in(ReadAll(log.LogFile().str()));
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    log.Begin();
    return out;
  }
  bool Logged(const std::string& text) {
    for (const auto& l : Lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string MakeFont(const std::string& name) {
    type1_fixture::Font f;
    CS A;
    square(A.ops({0, 600}, hsbw), 50, 0, 500).op(endchar);
    f.glyphs = {{"A", A}};
    const std::string path = tmp / name;
    write_file(path, f.pfb());
    return path;
  }
  std::string cha() { return DataFolder() + "korrinotf.cha"; }
  ScopedConfigHome home;
  ScopedTempDir tmp;
  CWinApp app{"ImportTest"};
  CLogList log;
  CZVXFormatConverter converter;
};

bool exists(const std::string& p) { return std::filesystem::exists(p); }
void touch(const std::string& p) { write_file(p, std::string("old\n")); }

TEST_F(ImportFrontEnd, StaleOutputsGoAndAFailureKeepsTheOldSet) {
  const std::string src = MakeFont("X.pfb"), out = tmp / "out.qk";
  for (const char* e : {".qk", ".afm", ".tfm", ".kfm", ".par"}) touch(tmp / (std::string("out") + e));
  ASSERT_EQ(converter.ConvertToBEQK(src.c_str(), cha().c_str(), 15000, 1, out.c_str()), 0);
  EXPECT_EQ(qkbe_test::read_font(out, true).chars.size(), 1u);
  EXPECT_FALSE(exists(tmp / "out.tfm"));
  EXPECT_FALSE(exists(tmp / "out.par"));
  const std::string kfm = ReadAll(tmp / "out.kfm");
  EXPECT_NE(kfm.find("FontName KorrinTest"), std::string::npos) << kfm;
  EXPECT_NE(kfm.find("Bodysize 15000"), std::string::npos);
  // a failed import (no layout table, a source that is no font) over that set keeps every
  // file of it byte for byte, and leaves nothing of its own
  touch(tmp / "out.par");
  write_file(tmp / "bad.pfb", std::string("%!PS-AdobeFont-1.0: nothing\n"));
  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path())) before.emplace_back(e.path(), ReadAll(e.path()));
  struct Failure {
    std::string source, cha;
    int status;
  };
  for (const Failure& f : {Failure{src, tmp / "none.cha", 8}, Failure{tmp / "bad.pfb", cha(), 6}}) {
    SCOPED_TRACE(f.source);
    EXPECT_EQ(converter.ConvertToBEQK(f.source.c_str(), f.cha.c_str(), 15000, 1, out.c_str()), f.status);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
      ++files;
      const auto kept = std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.first == e.path(); });
      EXPECT_TRUE(kept != before.end() && kept->second == ReadAll(e.path())) << e.path() << " is new or changed";
    }
    EXPECT_EQ(files, before.size());
  }
  EXPECT_TRUE(Logged("*** conversion error: open CHA file failed ***"));
  // without an old set, a failed import leaves no file
  EXPECT_EQ(converter.ConvertToBEQK(src.c_str(), (tmp / "none.cha").c_str(), 15000, 1, (tmp / "new.qk").c_str()), 8);
  for (const char* e : {".qk", ".afm", ".tfm", ".kfm"}) EXPECT_FALSE(exists(tmp / (std::string("new") + e))) << e;
  // unsupported sources touch nothing
  touch(tmp / "keep.qk");
  touch(tmp / "keep.kfm");
  touch(tmp / "face.qi");
  EXPECT_EQ(converter.ConvertToBEQK((tmp / "face.qi").c_str(), cha().c_str(), 15000, 1, (tmp / "keep.qk").c_str()), 1);
  EXPECT_TRUE(Logged("*** sorry, conversion of unknown format not supported ***"));
  EXPECT_TRUE(exists(tmp / "keep.qk"));
  EXPECT_TRUE(exists(tmp / "keep.kfm"));
}

TEST_F(ImportFrontEnd, TheSourceAndItsMetricsAreNeverRemoved) {
  // D/X.pfb into D/X.qk: X.afm beside it is the source's own AFM
  const std::string src = MakeFont("X.pfb"), afm = tmp / "X.afm";
  write_file(afm, std::string("StartFontMetrics 2.0\nFontName KorrinTest\nEndFontMetrics\n"));
  ASSERT_EQ(converter.ConvertToBEQK(src.c_str(), cha().c_str(), 15000, 1, (tmp / "X.qk").c_str()), 0);
  EXPECT_EQ(ReadAll(afm), "StartFontMetrics 2.0\nFontName KorrinTest\nEndFontMetrics\n");
  EXPECT_TRUE(exists(src));
  // into another folder, the AFM is copied beside the output
  std::filesystem::create_directory(tmp / "o");
  ASSERT_EQ(converter.ConvertToBEQK(src.c_str(), cha().c_str(), 15000, 0, (tmp / "o/X.be").c_str()), 0);
  EXPECT_EQ(ReadAll(tmp / "o/X.afm"), ReadAll(afm));
  // an output that is the source itself is refused and the source stays
  const std::string before = ReadAll(src);
  EXPECT_EQ(converter.ConvertToBEQK(src.c_str(), cha().c_str(), 15000, 1, src.c_str()), 1);
  EXPECT_TRUE(Logged("the output font is the source font"));
  EXPECT_EQ(ReadAll(src), before);
  EXPECT_TRUE(exists(afm));
}

TEST_F(ImportFrontEnd, Type1StatusesBecomeMessages) {
  struct Case {
    std::string source, cha;
    int status;
    const char* line;
  };
  const std::string good = MakeFont("good.pfb");
  write_file(tmp / "bad.pfb", std::string("%!PS-AdobeFont-1.0: nothing\n"));
  write_file(tmp / "bad.cha", std::string("no table\n"));
  const Case cases[] = {
      {good, tmp / "none.cha", 8, "*** conversion error: open CHA file failed ***"},
      {good, tmp / "bad.cha", 7, "*** conversion error: open CHA file failed ***"},
      {tmp / "bad.pfb", cha(), 6, "*** conversion error: open T1 file failed ***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(converter.ConvertPFBtoBEQK(c.source.c_str(), c.cha.c_str(), 15000, (tmp / "o.be").c_str(), "be",
                                         (tmp / "o.kfm").c_str()),
              c.status);
    EXPECT_TRUE(Logged(c.line)) << c.status;
  }
  // the metrics file cannot be written
  EXPECT_EQ(converter.ConvertPFBtoBEQK(good.c_str(), cha().c_str(), 15000, (tmp / "o.be").c_str(), "be",
                                       (tmp / "no/such/o.kfm").c_str()),
            9);
  EXPECT_TRUE(Logged("*** conversion error: open KFM file failed ***"));
}

TEST_F(ImportFrontEnd, BackgroundImport) {
  converter.SetLogList(nullptr);
  ScriptedUi ui;
  const std::string good = MakeFont("bg.pfb"), out = tmp / "bg.be";
  // with the listing: a success deletes the hidden window
  ASSERT_EQ(converter.BEImportBackgroundFont(good.c_str(), out.c_str(), 1), 0);
  EXPECT_EQ(qkbe_test::read_font(out, false).chars.size(), 1u);
  EXPECT_EQ(CLogList::m_this, &log) << "the hidden listing is gone";
  EXPECT_EQ(converter.LogList(), nullptr);
  // without the listing a failure is a message box
  write_file(tmp / "bad.pfb", std::string("%!PS-AdobeFont-1.0: nothing\n"));
  EXPECT_EQ(converter.BEImportBackgroundFont((tmp / "bad.pfb").c_str(), (tmp / "bad.be").c_str(), 0), 6);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Background import of file \"" + tmp / "bad.pfb" + "\" failed with error code 6.");
  EXPECT_FALSE(exists(tmp / "bad.be"));
  // with the listing a failure shows it
  EXPECT_EQ(converter.BEImportBackgroundFont((tmp / "bad.pfb").c_str(), (tmp / "bad.be").c_str(), 1), 6);
  EXPECT_EQ(ui.shown.size(), 1u);
  ASSERT_NE(CLogList::m_this, &log);
  CWnd* parent = CLogList::m_this->ListBox() ? CLogList::m_this->ListBox()->GetParent() : nullptr;
  auto* window = dynamic_cast<CSimpleLogListDialog*>(parent);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);  // closed by the user: the window and the object go
  EXPECT_EQ(CLogList::m_this, &log);
}
}  // namespace
