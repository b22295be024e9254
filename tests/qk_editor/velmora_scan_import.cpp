// File>Import>Scan ! of the character editor, the whole road: SANE's "test" scanner
// scans a page into the SC file beside the font, a test tracer (or the tracing
// library's own) writes the temporary QK file beside it, and the editor reads the
// character back, with one undo state; the temporary file is gone afterwards.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "brannoc.h"
#include "velmora_char_editor.h"
#include "velmora_char_functions.h"
#include "velmora_char_scan.h"
#include "gorsel.h"
#include "lumbra.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// What the test tracer was asked, and the QK file it copies.
struct TracerCall {
  std::string sc, qk, tag;
  int mode = -1, overwrite = -1, first = -1, last = -1, p0 = -1, p1 = -1;
  bool scExisted = false;
};
std::vector<TracerCall> g_calls;
std::string g_tracedFixture;

void TestTracer(const char* sc, const char* qk, const char* tag, int mode, int overwrite, int first, int last,
                const TraceParams* params, std::int16_t*, std::int16_t*, std::int16_t*, float*, float*, std::int16_t*,
                std::int16_t*, int* status) {
  TracerCall c{sc, qk, tag, mode, overwrite, first, last};
  const auto* words = reinterpret_cast<const std::int32_t*>(params);
  c.p0 = words[0], c.p1 = words[1];
  c.scExisted = std::filesystem::exists(sc);
  g_calls.push_back(c);
  std::error_code ec;
  if (!g_tracedFixture.empty()) std::filesystem::copy_file(g_tracedFixture, qk, ec);
  *status = 0;
}

struct ScanImportTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    // SANE's test backend only. SANE reads its configuration folder once a process,
    // so every test of the program uses the same one, in the build tree.
    const std::string sane = KORRIN_BINARY_DIR "/tests/qk_editor/sane_config";
    std::filesystem::create_directories(sane);
    if (!std::filesystem::exists(sane + "/dll.conf")) {
      const std::string part = sane + "/dll.conf." + std::to_string(::getpid());
      std::ofstream(part) << "test\n";
      std::filesystem::rename(part, sane + "/dll.conf");
    }
    setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
    // The test scanner stays mapped after SANE lets it go, so that what it keeps is
    // known by its name (and suppressed as SANE's own).
    static void* const backend = ::dlopen("libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
    if (!backend) {
      for (const char* dir : {"/usr/lib/x86_64-linux-gnu/sane/", "/usr/lib/sane/", "/usr/lib64/sane/"}) {
        if (::dlopen((std::string(dir) + "libsane-test.so.1").c_str(), RTLD_NOW | RTLD_NODELETE)) break;
      }
    }
    lumbra::ChooseScanner("");
    lumbra::SetResolution(50);  // a small page
    g_calls.clear();
    g_tracedFixture.clear();
    previous = velmora::SetScanTracer(&TestTracer);
  }
  void TearDown() override {
    velmora::SetScanTracer(previous);
    lumbra::ChooseScanner("");
    lumbra::SetResolution(300);
    VelmoraTest::TearDown();
    unsetenv("SANE_CONFIG_DIR");
  }
  void Open(const std::string& name, int body = 0) {
    font = dir / name;
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 4, 64, body));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    CVelmoraView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    const auto& n = view->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 65) - n.begin());
    view->EnsureVisible(index);
    view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
    ed = view->Cell(index)->m_pCharFrame->m_pEditor;
    ASSERT_NE(ed, nullptr);
  }
  velmora::ScanTracer previous = nullptr;
  std::string font;
  ViewCharEditor* ed = nullptr;
};

Points PointsOf(QKCharData& c) {
  Points out;
  const int n = c.PointCount();
  HandleClass k(c.m_hKinds, 1), x(c.m_hX, 1), y(c.m_hY, 1);
  for (int i = 0; i < n; ++i) {
    out.k.push_back(static_cast<short*>(k.Lock())[i]);
    out.x.push_back(static_cast<float*>(x.Lock())[i]);
    out.y.push_back(static_cast<float*>(y.Lock())[i]);
  }
  return out;
}

TEST(ScanFiles, NamedAfterTheFontWithItsCaseKept) {
  EXPECT_EQ(velmora::ScanFilePath("/home/ann/Fonts/Roman.qk"), "/home/ann/Fonts/Roman.SC");
  EXPECT_EQ(velmora::TracedFilePath("/home/ann/Fonts/Roman.qk"), "/home/ann/Fonts/RomanTMP.QK");
  EXPECT_EQ(velmora::ScanFilePath("/fonts/v1.2/serif.QI"), "/fonts/v1.2/serif.SC");
  EXPECT_EQ(velmora::TracedFilePath("/fonts/book"), "/fonts/bookTMP.QK");
}

TEST_F(ScanImportTest, AScannedAndTracedCharacterReplacesTheEditedOne) {
  Open("Roman.qk");
  // The traced file: a font whose character 65 is another glyph than the editor's.
  g_tracedFixture = dir / "traced.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(g_tracedFixture, 0, 3, 65));
  const Points want = ReadFont(g_tracedFixture, 0).at(65);
  ed->m_CharData.FreeArrays();
  velmora_fonts::Fill(ed->m_CharData, qitest::NumberedGlyph(99));  // the editor holds another glyph
  ed->m_CharData.m_header[3] = 65;
  const Points before = PointsOf(ed->m_CharData);
  const std::string sc = dir / "Roman.SC", tmp = dir / "RomanTMP.QK";
  std::ofstream(tmp) << "left over";  // a temporary file of an earlier import goes first
  ASSERT_TRUE(ed->m_lstUndo.empty());
  ed->OnImportScan();
  ASSERT_EQ(g_calls.size(), 1u);
  const TracerCall& c = g_calls[0];
  EXPECT_EQ(c.sc, sc);
  EXPECT_EQ(c.qk, tmp);
  EXPECT_EQ(c.tag, "Tracer");
  EXPECT_EQ(std::vector<int>({c.mode, c.overwrite, c.first, c.last, c.p0, c.p1}),
            std::vector<int>({0, 1, 1, 1, 5, 10}));
  EXPECT_TRUE(c.scExisted);
  EXPECT_EQ(PointsOf(ed->m_CharData), want);
  EXPECT_EQ(ed->m_lstUndo.size(), 1u);
  EXPECT_TRUE(ed->m_bModified);
  EXPECT_FALSE(std::filesystem::exists(tmp));
  // The SC file stays: character 65 of it is the scanned page.
  ASSERT_TRUE(std::filesystem::exists(sc));
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", sc.c_str());
  access.m_nCommandCode = 4;
  access.m_nUnit = 18;
  access.AllocIOBuffer();
  SCFontHeader header{};
  Gorsel_OpenFont(&access, header);
  ASSERT_EQ(access.m_nStatus, 0);
  HGLOBAL index = nullptr;
  Gorsel_GetRecIndex(&access, header, &index);
  ASSERT_NE(index, nullptr);
  {
    HandleClass v(index, 1);
    EXPECT_EQ(static_cast<std::int16_t*>(v.Lock())[0], 65);
  }
  FreeHandle(&index);
  Gorsel_CloseFont(&access);
  ed->OnEditUndo();
  EXPECT_EQ(PointsOf(ed->m_CharData), before);
}

TEST_F(ScanImportTest, ATracedFileWithoutTheCharacterLeavesItButAddsAnUndoState) {
  Open("chars.qk");
  g_tracedFixture = dir / "traced.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(g_tracedFixture, 0, 3, 70));  // 70 .. 72, no 65
  const Points before = PointsOf(ed->m_CharData);
  ed->OnImportScan();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(PointsOf(ed->m_CharData), before);
  EXPECT_EQ(ed->m_lstUndo.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "charsTMP.QK"));
}

TEST_F(ScanImportTest, AScanThatFailsLeavesTheUndoListAlone) {
  Open("chars.qk");
  lumbra::ChooseScanner("nosuch:device");
  ScriptedUi ui;
  const Points before = PointsOf(ed->m_CharData);
  ed->OnImportScan();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(PointsOf(ed->m_CharData), before);
  EXPECT_TRUE(ed->m_lstUndo.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "chars.SC"));
  ASSERT_EQ(ui.shown.size(), 1u);  // the scanner library's own message
}

TEST_F(ScanImportTest, SelectScannerChoosesAmongTheDevices) {
  Open("chars.qk");
  ScriptedUi ui;
  ed->OnImportSelectScanner();
  // SANE's test backend offers test:0 and test:1.
  ASSERT_EQ(ui.popupRequests.size(), 1u);
  ASSERT_GE(ui.popupRequests[0].items.size(), 2u);
  EXPECT_EQ(lumbra::ChosenScanner(), "");  // dismissed
  ui.popupAnswers = {2};
  ed->OnImportSelectScanner();
  EXPECT_EQ(lumbra::ChosenScanner(), ui.popupRequests[1].items[1].text);
}

TEST_F(ScanImportTest, TheTracingLibraryTracesTheScannedPage) {
  velmora::SetScanTracer(nullptr);  // the library's SCtoQK
  Open("chars.qk");
  ScriptedUi ui;
  ed->OnImportScan();
  // The test scanner's page is solid black: one filled rectangle.
  EXPECT_GT(ed->m_CharData.PointCount(), 3);
  EXPECT_GE(ed->m_CharData.m_nContours, 1);
  EXPECT_EQ(ed->m_lstUndo.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "charsTMP.QK"));
  EXPECT_TRUE(std::filesystem::exists(dir / "chars.SC"));
}

// The traced file is made on the tracer's 15000 units to the em: in a font of 2048 units
// the scanned page comes out 2048/15000 the size it has in a font of 15000.
TEST_F(ScanImportTest, TheTracedCharacterIsSetOnTheFontsBody) {
  velmora::SetScanTracer(nullptr);
  std::map<int, std::vector<double>> sizes;
  for (int body : {15000, 2048}) {
    Open("body" + std::to_string(body) + ".qk", body);
    if (HasFatalFailure()) return;
    ScriptedUi ui;
    ed->OnImportScan();
    const auto& h = ed->m_CharData.m_header;
    ASSERT_GT(ed->m_CharData.PointCount(), 3) << body;
    sizes[body] = {static_cast<double>(h[13] - h[12]), static_cast<double>(h[15] - h[14]),
                   static_cast<double>(static_cast<std::uint16_t>(h[8])), static_cast<double>(h[14])};
    Stop();
  }
  for (size_t i = 0; i < sizes[15000].size(); ++i)
    EXPECT_NEAR(sizes[2048][i], sizes[15000][i] * 2048 / 15000, 1.5) << i;
  EXPECT_GT(sizes[15000][1], 1000);
}

}  // namespace
