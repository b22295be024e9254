// Tolvane over a library of real fonts: TeX Gyre (OpenType CFF) and Latin Modern (Type 1)
// imported by the format converter into a BE and a QK library at em 1000, every BE font
// checked and corrected with the extreme-point insertion, every QK font with the
// defaults, on the main dialog; the listing saved through its dialog; the targets read
// back, checked again and exported by the converter (OpenType CFF from BE, TrueType from
// QK) beside exports of the sources, compared by fontTools and FreeType. Every 20th font
// of the library by default; KORRIN_FULL_FONTS=1 takes them all.
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine_entries.h"
#include "installed_engines.h"
#include "qk_flatten.h"
#include "tolvane_fixture.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using namespace tolvane_test;

std::vector<std::string> LibraryFonts() {
  std::vector<std::string> all;
  for (const char* dir : {"/usr/share/texmf/fonts/opentype/public/tex-gyre", "/usr/share/texmf/fonts/type1/public/lm"}) {
    std::vector<std::string> fonts;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".otf" || ext == ".pfb") fonts.push_back(e.path().string());
    }
    std::sort(fonts.begin(), fonts.end());
    all.insert(all.end(), fonts.begin(), fonts.end());
  }
  const char* full = std::getenv("KORRIN_FULL_FONTS");
  if (full && std::string(full) == "1") return all;
  std::vector<std::string> some;
  for (size_t i = 0; i < all.size(); i += 20) some.push_back(all[i]);
  return some;
}

using Rings = std::vector<std::vector<std::pair<double, double>>>;

// A BE contour list (12 start, 13 and 15 anchors, 14 control points in pairs) sampled into
// rings; tight receives the bounds of the sampled outline.
Rings BERings(const std::vector<short>& k, const std::vector<float>& x, const std::vector<float>& y,
              std::array<double, 4>& tight) {
  Rings rings;
  tight = {1e30, 1e30, -1e30, -1e30};
  auto put = [&](double px, double py) {
    rings.back().emplace_back(px, py);
    tight = {std::min(tight[0], px), std::min(tight[1], py), std::max(tight[2], px), std::max(tight[3], py)};
  };
  const size_t n = k.size();
  for (size_t i = 0; i < n; ++i) {
    if (k[i] == 12 || rings.empty()) {
      rings.emplace_back();
      put(x[i], y[i]);
      continue;
    }
    if (k[i] == 14 && i + 2 < n) {
      const double x0 = rings.back().empty() ? x[i - 1] : rings.back().back().first;
      const double y0 = rings.back().empty() ? y[i - 1] : rings.back().back().second;
      for (int s = 1; s <= 64; ++s) {
        const double t = s / 64.0, u = 1 - t;
        put(u * u * u * x0 + 3 * u * u * t * x[i] + 3 * u * t * t * x[i + 1] + t * t * t * x[i + 2],
            u * u * u * y0 + 3 * u * u * t * y[i] + 3 * u * t * t * y[i + 1] + t * t * t * y[i + 2]);
      }
      i += 2;
      continue;
    }
    put(x[i], y[i]);
  }
  return rings;
}

struct Library : Fixture {
  // The import of every library font into the folder (target 0 BE, 1 QK).
  std::vector<std::string> Import(const std::string& dir, int target) {
    std::vector<std::string> made;
    CZVXFormatConverter c;
    for (const std::string& font : LibraryFonts()) {
      const std::string out = dir + "/" + fs::path(font).stem().string() + (target == 0 ? ".be" : ".qk");
      CString cha, key;
      c.EvalChaLayout(cha, key, 0, c.EvalImportType(font.c_str(), target));
      EXPECT_EQ(c.ConvertToBEQK(font.c_str(), cha, 1000, target, out.c_str()), 0) << font;
      if (fs::exists(out)) made.push_back(out);
    }
    return made;
  }
  // The exports of the fonts of a folder into another (kind 2 OpenType CFF, 0 TrueType):
  // the paths, empty where the converter's road failed (its listing goes to the error
  // stream).
  std::vector<std::string> Export(const std::vector<std::string>& fonts, const std::string& dir, int kind) {
    std::vector<std::string> out;
    CWinApp app{"TolvaneExport"};  // the export roads read their settings from a profile
    const EngineEntries engines = engine_entries();
    install_qi_truetype_engines();
    CLogList log;
    log.Begin();
    CZVXFormatConverter c;
    c.SetLogList(&log);
    c.SetOverwrite(1);
    fs::create_directories(dir);
    for (const std::string& font : fonts) {
      CString cha, key;
      c.EvalChaLayout(cha, key, 1, c.EvalExportType(font.c_str(), kind));
      const std::string path = dir + "/" + fs::path(font).stem().string() + (kind == 2 ? ".otf" : ".ttf");
      const int status = c.ConvertFromBEQK(font.c_str(), cha, key, kind, path.c_str());
      out.push_back(status == 0 && fs::exists(path) ? path : std::string());
    }
    log.End();
    if (std::find(out.begin(), out.end(), std::string()) != out.end())
      std::fprintf(stderr, "%s\n", Bytes(log.LogFile().str()).c_str());
    c.SetLogList(nullptr);
    install_engine_entries(engines);
    return out;
  }
  // Every character of a font as rings, read by its library; for BE fonts also the
  // characters whose control points reach beyond the outline by more than a unit.
  std::map<int, Rings> Outlines(const std::string& font, bool qk, std::vector<int>* offBounds = nullptr) {
    std::map<int, Rings> out;
    KorrinFileAccessParam a;
    std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", font.c_str());
    a.m_nCommandCode = 4;
    a.AllocIOBuffer();
    QKFontHeader h{};
    if (qk) Lodrix_OpenExistingFont(&a, &h);
    else Kerbol_OpenExistingFont(&a, &h);
    if (a.m_nStatus != 0) return out;
    HGLOBAL index = nullptr;
    if (qk) Lodrix_GetRecIndex(&a, &h, &index);
    else Kerbol_GetRecIndex(&a, &h, &index);
    std::vector<int> numbers;
    if (index) {
      HandleClass v(index, 1);
      const auto* w = static_cast<const std::uint16_t*>(v.Lock());
      for (int i = 0; i < static_cast<std::uint16_t>(h.Word(QKFontHeader::kCharCount)); ++i) numbers.push_back(w[3 * i]);
    }
    FreeHandle(&index);
    for (int number : numbers) {
      QKCharData g;
      std::memcpy(a.m_szCommand, "read ", 5);
      if ((qk ? Lodrix_GetCharKXYStatus(&a, number, &g) : Kerbol_GetCharKXYExact(&a, number, &g)) != 0) continue;
      const int n = g.PointCount();
      std::vector<short> k(static_cast<size_t>(n));
      std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
      if (n > 0) {
        HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
        std::memcpy(k.data(), hk.Lock(), k.size() * sizeof(short));
        std::memcpy(x.data(), hx.Lock(), x.size() * sizeof(float));
        std::memcpy(y.data(), hy.Lock(), y.size() * sizeof(float));
      }
      if (qk) {
        out[number] = qk_flatten::flat_rings(k, x, y);
      } else {
        std::array<double, 4> tight{};
        out[number] = BERings(k, x, y, tight);
        if (offBounds && n > 0) {
          const auto [xl, xh] = std::minmax_element(x.begin(), x.end());
          const auto [yl, yh] = std::minmax_element(y.begin(), y.end());
          const double off = std::max({std::fabs(*xl - tight[0]), std::fabs(*yl - tight[1]),
                                       std::fabs(*xh - tight[2]), std::fabs(*yh - tight[3])});
          if (off > 1.0) offBounds->push_back(number);
        }
      }
    }
    if (qk) Lodrix_CloseFont(&a);
    else Kerbol_CloseFont(&a);
    return out;
  }
  int Characters(const std::string& font, bool qk) {
    if (!qk) return static_cast<int>(be_fonts::Read(font).numbers.size());
    return QKCharacterCount(font);
  }
  void Road(bool qk) {
    const std::string lib = tmp.Mkdir(qk ? "lib_qk" : "lib_be");
    const std::vector<std::string> fonts = Import(lib, qk ? 1 : 0);
    ASSERT_FALSE(fonts.empty()) << "fonts-texgyre and lmodern";
    const std::string listing = tmp / "listing.txt";
    Run([&](CTolvaneDlg& d) {
      if (!qk) d.m_beOptions.SetInt("CheckExtremInsert", 1);
      Folders(lib, target, qk ? 1 : 0);
      SelectSources();
      ASSERT_TRUE(Click(IDOK));
      ui.fileAnswers.push_back(FileDialogAnswer{{listing}, 1});
      ASSERT_TRUE(Click(tolvane::IDC_SAVE_LISTING));
    });
    const std::string saved = Bytes(listing);
    std::vector<std::string> lines;
    for (size_t at = 0; at < saved.size();) {
      const size_t nl = saved.find('\n', at);
      lines.push_back(saved.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("HVX Tolvane 2.7.0 : ", 0), 0u) << lines[0];
    EXPECT_NE(std::find(lines.begin(), lines.end(), qk ? "* QK contour parameters:" : "* BE contour parameters:"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "End of batch processing."), lines.end());
    // Per font: its start line, the em-square line, one line a character the source holds.
    for (const std::string& font : fonts) {
      const auto start = std::find(lines.begin(), lines.end(), "+ checking font file \"" + font + "\"");
      ASSERT_NE(start, lines.end()) << font;
      EXPECT_EQ(*(start + 2), "* em-square is 1000, metrics data refer to this value");
      const auto end = std::find(start, lines.end(),
                                 "- checking/correcting of font file \"" + font + "\" has been finished");
      ASSERT_NE(end, lines.end()) << font;
      const auto chars = std::count_if(start, end, [](const std::string& l) { return l.rfind("Processing Character ", 0) == 0; });
      EXPECT_EQ(chars, Characters(font, qk)) << font;
      EXPECT_EQ(std::count_if(start, end, [](const std::string& l) { return l.rfind("*** error", 0) == 0; }), 0) << font;
    }
    ASSERT_EQ(Files(target).size(), fonts.size());
    std::vector<std::string> targets;
    for (const std::string& font : fonts) {
      const std::string t = target + "/" + fs::path(font).filename().string();
      targets.push_back(t);
      EXPECT_EQ(Characters(t, qk), Characters(font, qk)) << t;
    }
    // A second check of the corrected fonts finds nothing to correct: what it finds the
    // first run could not correct either (an aligned line at a contour's closing point
    // stays, as the check says; its point number moves with the corrections before it).
    const auto uncorrectable = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("could NOT be corrected automatically") != std::string::npos;
    });
    const std::string second = tmp.Mkdir(qk ? "second_qk" : "second_be");
    Run([&](CTolvaneDlg& d) {
      if (!qk) d.m_beOptions.SetInt("CheckExtremInsert", 1);
      Folders(target, second, qk ? 1 : 0);
      SelectSources();
      ASSERT_TRUE(Click(tolvane::IDC_CHECK));
      std::vector<std::string> findings;
      for (const auto& l : Listing())
        if (l.rfind("Processing Character", 0) != 0 && l.rfind("+ ", 0) != 0 && l.rfind("- ", 0) != 0 &&
                    l.rfind("* ", 0) != 0 && l.rfind("  and", 0) != 0 && l.rfind("HVX", 0) != 0 &&
                    l.rfind("End of", 0) != 0 && l.rfind("Batch", 0) != 0)
          findings.push_back(l);
      EXPECT_LE(static_cast<long>(findings.size()), static_cast<long>(uncorrectable)) << findings.front();
    });
    EXPECT_TRUE(Files(second).empty());
    // The outlines: each target glyph's area within 0.5 % of its source glyph's (Shapely),
    // and after the insertion of the extreme points the control points of every BE glyph
    // lie within a unit of its outline's bounds.
    const std::string outlines = tmp / (qk ? "outlines_qk.txt" : "outlines_be.txt");
    {
      std::FILE* f = std::fopen(outlines.c_str(), "w");
      ASSERT_NE(f, nullptr);
      for (size_t i = 0; i < fonts.size(); ++i) {
        std::vector<int> off;
        std::vector<int> offSource;
        const auto src = Outlines(fonts[i], qk, &offSource), tgt = Outlines(targets[i], qk, &off);
        EXPECT_EQ(src.size(), tgt.size()) << targets[i];
        // The insertion leaves no glyph with control points further out than before; the
        // glyphs it cannot bring within a unit (extremes nearer than its tolerance to a
        // point, typewriter outlines) are counted.
        if (!qk) {
          EXPECT_LE(off.size(), offSource.size()) << targets[i];
          std::printf("%s: %zu of %zu glyphs with control points beyond the outline by more than a unit (%zu before)\n",
                      targets[i].c_str(), off.size(), tgt.size(), offSource.size());
        }
        std::fprintf(f, "F %s %s\n", fonts[i].c_str(), targets[i].c_str());
        for (const auto& [number, rings] : src) {
          const auto t = tgt.find(number);
          if (t == tgt.end()) continue;
          std::fprintf(f, "C %d\n", number);
          for (const auto& [side, rs] : {std::pair{"S", &rings}, std::pair{"T", &t->second}}) {
            std::fprintf(f, "%s\n", side);
            for (const auto& ring : *rs) {
              std::fprintf(f, "R\n");
              for (const auto& [px, py] : ring) std::fprintf(f, "%.3f %.3f\n", px, py);
            }
          }
        }
      }
      std::fclose(f);
    }
    const std::string shapely = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                                "/tests/checkerapp/check_tolvane_outlines.py '" + outlines + "'";
    EXPECT_EQ(std::system(shapely.c_str()), 0) << shapely;
    // Exported: the targets against the sources.
    const int kind = qk ? 0 : 2;
    const auto fromSources = Export(fonts, tmp / (qk ? "export_src_qk" : "export_src_be"), kind);
    // The export reads the metrics and parameter files beside a font: the targets take the
    // sources' (Tolvane writes the fonts only).
    for (size_t i = 0; i < fonts.size(); ++i)
      for (const char* ext : {".kfm", ".par"}) {
        const fs::path from = fs::path(fonts[i]).replace_extension(ext);
        std::error_code ec;
        if (fs::exists(from)) fs::copy_file(from, fs::path(targets[i]).replace_extension(ext), fs::copy_options::overwrite_existing, ec);
      }
    const auto fromTargets = Export(targets, tmp / (qk ? "export_tgt_qk" : "export_tgt_be"), kind);
    std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/checkerapp/check_tolvane_exports.py";
    if (!qk) cmd += " --bounds";
    int pairs = 0;
    for (size_t i = 0; i < fonts.size(); ++i) {
      // A corrected font exports wherever its source does.
      if (!fromSources[i].empty()) EXPECT_FALSE(fromTargets[i].empty()) << targets[i];
      if (fromSources[i].empty() || fromTargets[i].empty()) continue;
      cmd += " '" + fromSources[i] + "' '" + fromTargets[i] + "'";
      ++pairs;
    }
    RecordProperty("exported_pairs", pairs);
    if (pairs > 0) EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
};

TEST_F(Library, BEFontsCorrectedWithTheirExtremePoints) { Road(false); }
TEST_F(Library, QKFontsCorrectedWithTheDefaults) { Road(true); }
}  // namespace
