// Tolvane's check and correct of one whole font, every check on: a BE font and its QK
// twin of 1,000, 2,000 and 3,000 characters, each a glyph of TeX Gyre Heros (cycled),
// read from the source, checked, corrected and written into the working font (aim: under
// 2 seconds for 3,000 characters, linear in the count).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "be_glyphs.h"
#include "format_converter.h"
#include "kerbol.h"
#include "tolvane.h"

namespace {
namespace fs = std::filesystem;

// The fixture fonts, made once per size: the BE font and the QK font converted from it.
std::string FontOf(int count, bool qk) {
  static std::map<std::pair<int, bool>, std::string> made;
  const auto key = std::make_pair(count, qk);
  if (auto it = made.find(key); it != made.end()) return it->second;
  const auto& glyphs = be_glyphs::heros();
  std::vector<const be_glyphs::Glyph*> shapes;
  for (const auto& g : glyphs)
    if (g.n() > 0) shapes.push_back(&g);
  if (shapes.empty()) return {};
  const std::string dir = (fs::temp_directory_path() / "korrin-bench-tolvane").string();
  fs::create_directories(dir);
  const std::string be = dir + "/font" + std::to_string(count) + ".be";
  KorrinFileAccessParam a;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", be.c_str());
  a.m_nCommandCode = 1;
  a.m_nUnit = 40;
  std::remove(be.c_str());
  a.AllocIOBuffer();
  QKFontHeader h{};
  Kerbol_OpenFont(&a, &h);
  if (a.m_nStatus != 0) return {};
  h.Word(QKFontHeader::kBodySize) = 1000;
  {
    HandleClass buf(a.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (int i = 0; i < count; ++i) {
    QKCharData g;
    be_glyphs::to_char_data(*shapes[static_cast<size_t>(i) % shapes.size()], g);
    Kerbol_WriteCharKXYStatus(&a, 1 + i, &g);
  }
  Kerbol_SaveFontStatus(&a);
  Kerbol_CloseFont(&a);
  made[std::make_pair(count, false)] = be;
  const std::string qkPath = dir + "/font" + std::to_string(count) + ".qk";
  CZVXFormatConverter converter;
  std::remove(qkPath.c_str());
  if (converter.ConvertBEtoQK(be.c_str(), 1000, qkPath.c_str()) == 0) made[std::make_pair(count, true)] = qkPath;
  return made[key];
}

void CheckAndCorrect(benchmark::State& state, bool qk, bool stems = false) {
  const int count = static_cast<int>(state.range(0));
  const std::string font = FontOf(count, qk);
  if (font.empty()) {
    state.SkipWithError("TeX Gyre Heros glyphs missing (fonts-texgyre, python3-fonttools)");
    return;
  }
  tolvane::RegisterResources();
  CTolvaneDlg dlg;
  for (tolvane::CheckOptionSet* set : {&dlg.m_beOptions, &dlg.m_qkOptions})
    for (const auto& f : set->Table().fields)
      if (f.order >= 0) set->SetInt(f.key, 1);
  if (stems)  // the stem and serif width check too (aim: under 4 seconds for 3,000)
    for (tolvane::CheckOptionSet* set : {&dlg.m_beOptions, &dlg.m_qkOptions})
      for (const char* key : {"CheckStemWidth", "CheckSerifWidth", "CheckSerifLength"}) set->SetInt(key, 1);
  const std::string working = font + ".work", output = font + ".out";
  int result = 0;
  for (auto _ : state) {
    if (qk) dlg.CheckQKFont(font.c_str(), working.c_str(), output.c_str(), "", 1, &result);
    else dlg.CheckBEFont(font.c_str(), working.c_str(), output.c_str(), "", 1, &result);
    if (result != 0) state.SkipWithError("the check failed");
  }
  std::remove(working.c_str());
  state.counters["glyphs"] = count;
  state.counters["per_glyph_us"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK_CAPTURE(CheckAndCorrect, BE, false)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckAndCorrect, QK, true)->Arg(1000)->Arg(2000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckAndCorrect, BEWithStems, false, true)->Arg(3000)->Unit(benchmark::kMillisecond);
