// The Batch menu's tests: a font open in the font administration window, the dialogs
// answered by setting their controls, characters read back from the file.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "velmora_batch_import.h"
#include "velmora_batch_metrics.h"
#include "velmora_font_admin.h"
#include "velmora_fixture.h"

namespace velmora_test {

inline void SetText(CDialog& d, int id, const std::string& text) { d.SetDlgItemText(id, text.c_str()); }
inline std::string Text(CDialog& d, int id) {
  CString s;
  d.GetDlgItemText(id, s);
  return s.str();
}
inline void SetRadio(CDialog& d, int first, int last, int id) {
  for (int i = first; i <= last; ++i) d.CheckDlgButton(i, i == id ? 1 : 0);
}
// The ten mode buttons of the Metrics dialog: the one given checked.
inline void SetMetricsMode(CDialog& d, int id) {
  for (int i : {1104, 1105, 1106, 1107, 1108, 1110, 1129, 1130, 1131, 1136}) d.CheckDlgButton(i, i == id ? 1 : 0);
}

// A character's header words and points as the font file holds them.
struct Stored {
  std::int16_t h[17] = {};
  Points p;
};
inline Stored ReadStored(KorrinFileAccessParam& f, int n) {
  Stored s;
  QKCharData c;
  Lodrix_GetCharKXY(&f, n, &c);
  std::copy(std::begin(c.m_header), std::end(c.m_header), s.h);
  s.p = Read(f, n);
  return s;
}

struct BatchTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    data = (dir / "data") + "/";
    std::filesystem::create_directories(data);
    platform::SetDataFolder(data);
  }
  void TearDown() override {
    VelmoraTest::TearDown();
    platform::SetDataFolder("");
  }
  void WriteLayout(const std::string& text, const std::string& name = "quintra.cha") {
    std::ofstream(data + name) << text;
  }
  // Opens the font and the font administration window over it.
  FontAdminFrm* Open(const std::string& path) {
    if (!app) Start();
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    EXPECT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
    platform::PumpFor(20);
    CVelmoraView* v = ActiveView();
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    EXPECT_TRUE(main->ExecuteCommand(ID_VIEW_FONT_ADMINISTRATION));
    platform::PumpFor(20);
    frame = v->m_pFontAdminFrm;
    return frame;
  }
  static void Select(FontAdminFrm* f, std::initializer_list<int> numbers) {
    std::fill(std::begin(f->m_bSelected), std::end(f->m_bSelected), 0);
    int cell = 0;
    for (int n : numbers) {
      f->m_nCharNumber[cell] = n;
      f->m_bSelected[cell++] = 1;
    }
  }
  // A font read back through the window's own open file.
  Stored Get(int n) { return ReadStored(frame->m_pFontDoc->m_file, n); }
  // Batch>Metrics in its export mode into path, chosen in the save dialog: the messages
  // the command showed.
  std::vector<std::string> ExportMetrics(const std::string& path) {
    ScriptedDialogs metricsDialog;
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    metricsDialog.answers.push_back([](CDialog& d) {
      SetMetricsMode(d, 1136);
      d.OnOK();
    });
    EXPECT_TRUE(main->ExecuteCommand(ID_BATCH_METRICS));
    std::vector<std::string> shown;
    for (const auto& m : ui.shown) shown.push_back(m.text);
    return shown;
  }
  std::string data;
  FontAdminFrm* frame = nullptr;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velmora_test
