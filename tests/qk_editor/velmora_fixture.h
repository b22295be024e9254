// The editor's test fixture: a private configuration folder, the program started and
// stopped as a user would, fonts read back character by character, screenshots of the
// main window into the build tree.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "afx_dialog.h"
#include "afx_profile.h"
#include "raster_dc.h"
#include "scripted_dialogs.h"
#include "velmora_app.h"
#include "velmora_fonts.h"


namespace velmora_test {

// One character's points as parallel arrays: entry i of k, x and y describes the same point. The
// defaulted comparison is exact, floats included, so it suits data that should be unchanged rather
// than recomputed.
struct Points {
  std::vector<short> k;
  std::vector<float> x, y;
  bool operator==(const Points&) const = default;
};
// Copies the points out of the handles, so the result outlives the character. With no points the
// handles are not locked and the arrays stay empty.
inline Points PointsOf(const QKCharData& c) {
  Points out;
  const int n = c.PointCount();
  HandleClass k(c.m_hKinds, 1), x(c.m_hX, 1), y(c.m_hY, 1);
  if (n > 0) {
    out.k.assign(static_cast<short*>(k.Lock()), static_cast<short*>(k.Lock()) + n);
    out.x.assign(static_cast<float*>(x.Lock()), static_cast<float*>(x.Lock()) + n);
    out.y.assign(static_cast<float*>(y.Lock()), static_cast<float*>(y.Lock()) + n);
  }
  return out;
}
// The font must already be open in `p`.
inline Points Read(KorrinFileAccessParam& p, int number) {
  QKCharData c;
  Lodrix_GetCharKXY(&p, number, &c);
  return PointsOf(c);
}
// Every character of a font, by number.
inline std::map<int, Points> ReadFont(const std::string& path, int kind) {
  KorrinFileAccessParam p;
  p.m_nContainerKind = kind;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 4;
  p.m_nUnit = 21;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  std::map<int, Points> out;
  // A font that cannot be opened yields an empty map, the same as one without characters.
  if (p.m_nStatus != 0) return out;
  HGLOBAL index = nullptr;
  Lodrix_GetRecIndex(&p, &h, &index);
  std::vector<int> numbers;
  {
    HandleClass v(index, 1);
    const auto* w = static_cast<const std::int16_t*>(v.Lock());
    // Index records are three 16-bit words with the number first: record 2 starts at w[6].
    for (int i = 0; i < h.Word(QKFontHeader::kCharCount); ++i) numbers.push_back(w[3 * i]);
  }
  FreeHandle(&index);
  for (int n : numbers) out[n] = Read(p, n);
  Lodrix_CloseFont(&p);
  return out;
}

struct VelmoraTest : ::testing::Test {
  void SetUp() override {
    config = dir / "config";
    std::filesystem::create_directories(config);
    // Must be set before Start, so the program finds the private folder when it initialises.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  void Start() {
    app = std::make_unique<CVelmoraApp>();
    const char* argv[] = {"Velmora"};
    ASSERT_TRUE(app->InitInstanceWith(1, argv));
    main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
  }
  // May be called by a test and again by TearDown; the second call finds no app and returns. The
  // final pump lets events left over from closing run.
  void Stop() {
    if (!app) return;
    app->ExitInstance();
    app.reset();
    platform::PumpFor(1);
  }
  void TearDown() override { Stop(); }
  // Null when the active view is of another type. Needs Start first, as it goes through `main`.
  CVelmoraView* ActiveView() { return dynamic_cast<CVelmoraView*>(main->GetActiveView()); }
  void Screenshot(const char* name) {
    // Lets pending painting finish before the picture is taken.
    platform::PumpFor(30);
    const std::string path = std::string(KORRIN_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(main->SaveScreenshot(path.c_str()));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
  }
  // Declared first, so destroyed last, after the program that uses files in it.
  qitest::TempDir dir;
  std::string config;
  std::unique_ptr<CVelmoraApp> app;
  CMainFrame* main = nullptr;
};

}  // namespace velmora_test

namespace velmora_test {
using test_support::ScriptedDialogs;
}  // namespace velmora_test
