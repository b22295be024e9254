// Fonts written by the converter and the imports over an existing font, on real fonts:
// the run is killed (-9) at moments while it writes, or its writes fail as on a full disk;
// either way the old font stays byte for byte and no temporary file is left by a run that
// saw its failure. The sources are DejaVu Sans cut to Latin by fontTools, the QK font
// imported from it, TeX Gyre Heros (CFF) and Latin Modern (Type 1 PFB). File>Import Font
// over an existing font and its metrics files keeps that set whole the same way.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cff_import.h"
#include "conversion_test.h"
#include "cut_fonts.h"
#include "fault_child.h"
#include "format_converter.h"
#include "kfm_info.h"
#include "qkbe_font_converter.h"
#include "qkbe_test.h"
#include "roads_test.h"
#include "scoped_temp_dir.h"
#include "truetype_import.h"
#include "type1_import.h"

namespace {
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";
const char* const kLmr10 = "/usr/share/fonts/X11/Type1/lmr10.pfb";

bool have(const char* path) { return std::ifstream(path).good(); }
std::string cha() { return DataFolder() + "korrinotf.cha"; }

struct Road {
  const char* name;
  const char* needs;  // the packaged font the road reads
  // Runs the road from the sources in folder `in` into the font `target`; its status.
  std::function<int(const std::string& in, const std::string& target)> run;
};

const Road kRoads[] = {
    {"convert_qkbe_font QK to BE", kDejaVu,
     [](const std::string& in, const std::string& target) {
       int status = -1;
       convert_qkbe_font((in + "/latin.qk").c_str(), target.c_str(), "qk", "be", 1000, 1, status, nullptr);
       return status;
     }},
    {"tt_to_be_font", kDejaVu,
     [](const std::string& in, const std::string& target) {
       char kind[3] = "be";
       return tt_to_be_font((in + "/latin.ttf").c_str(), target.c_str(), cha().c_str(), (target + ".kfm").c_str(),
                            (target + ".tfm").c_str(), 1000, kind, nullptr);
     }},
    {"cff_to_qkbe_font", kHeros,
     [](const std::string&, const std::string& target) {
       return cff_to_qkbe_font(kHeros, cha().c_str(), target.c_str(), (target + ".kfm").c_str(), "be", 1000, nullptr);
     }},
    {"import_type1_font", kLmr10,
     [](const std::string&, const std::string& target) {
       char kind[3] = "be";
       return import_type1_font(kLmr10, target.c_str(), cha().c_str(), (target + ".afm").c_str(), 1000, kind,
                                nullptr);
     }},
};

class WholeOutputs : public ::testing::Test {
 protected:
  // The cut DejaVu, its QK import and the old font (a BE font of the tiny test font).
  static void SetUpTestSuite() {
    sources_ = new ScopedTempDir;
    if (!have(kDejaVu)) return;
    const std::string ttf = *sources_ / "latin.ttf";
    if (!cut_fonts::latin(kDejaVu, ttf)) return;
    char qk[3] = "qk", be[3] = "be";
    tt_to_be_font(ttf.c_str(), (*sources_ / "latin.qk").c_str(), cha().c_str(), "", "", 15000, qk, nullptr);
    tt_to_be_font(Fixture("tiny.ttf").c_str(), (*sources_ / "old.be").c_str(), cha().c_str(), "", "", 1000, be,
                  nullptr);
  }
  static void TearDownTestSuite() {
    delete sources_;
    sources_ = nullptr;
  }
  static ScopedTempDir* sources_;
};
ScopedTempDir* WholeOutputs::sources_ = nullptr;

TEST_F(WholeOutputs, KillOrFullDiskLeavesTheOldFontWhole) {
  const std::string in = sources_->path();
  const std::string old = fault_child::bytes_of(in + "/old.be");
  if (old.empty() || fault_child::bytes_of(in + "/latin.qk").empty()) GTEST_SKIP() << "no DejaVu Sans or fontTools";
  const auto old_font = qkbe_test::read_font(in + "/old.be", false);
  ASSERT_EQ(old_font.status, 0);
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    if (!have(road.needs)) {
      ADD_FAILURE() << road.needs << " is not installed";
      continue;
    }
    ScopedTempDir tmp;
    const std::string target = tmp / "font.be";
    // Killed as soon as the new font is begun, a while later, and when it has grown past
    // the old one: the target is the old font byte for byte, or (a run that had put its
    // font in place) the new one whole.
    int killed = 0;
    const long grown = static_cast<long>(old.size()) + 2048;
    for (const auto& [bytes, after] : {std::pair<long, long>{0, 0}, {0, 100000}, {grown, 0}, {grown, 20000}}) {
      std::ofstream(target, std::ios::binary) << old;
      killed += fault_child::kill_while_writing([&] { road.run(in, target); }, tmp.path(), bytes, after);
      if (fault_child::bytes_of(target) != old)
        EXPECT_GT(qkbe_test::read_font(target, false).chars.size(), old_font.chars.size())
            << "killed " << after << " us after " << bytes << " bytes: neither the old font nor a whole new one";
      fault_child::remove_temporaries(tmp.path());
    }
    EXPECT_GT(killed, 0) << "no run was caught while writing";
    // Writes past a little more than the old font fail, as on a full disk.
    std::ofstream(target, std::ios::binary) << old;
    const int status = fault_child::run([&] { return road.run(in, target); }, static_cast<long>(old.size()) + 4096);
    EXPECT_NE(status, 0) << "a failed write reported as success";
    EXPECT_TRUE(fault_child::bytes_of(target) == old) << "the old font was changed";
    EXPECT_EQ(fault_child::temporary_size(tmp.path()), -1) << "a failed run left its temporary file";
  }
}

// File>Import Font's batch entry over an existing set (the font, its KFM and TFM files
// from an earlier import, an AFM and a PAR file): each road is killed (-9) at moments while
// it runs, its writes fail past a little more than the old font, and it is given its source
// cut short. Every file of the set is then the old one byte for byte or the one the
// uncut run makes; once the new font is in place, so is the rest of the new set (the
// font is put in place last); a failed run changes no file of the set and leaves nothing.
struct ImportRoad {
  const char* name;
  const char* source;  // empty: the cut DejaVu
  int target;          // 1 QK, 0 BE
};
const ImportRoad kImports[] = {
    {"TrueType", "", 0},
    {"Type 1", kLmr10, 1},
    {"OpenType CFF", kHeros, 0},
};
const char* const kSet[] = {".afm", ".tfm", ".kfm", ".par"};

struct Importer {
  struct DataFolderFirst {
    DataFolderFirst() { UseDataFolder(); }
  } first;  // before the converter, which takes its layout folder when made
  roads_test::Log log;
  CZVXFormatConverter c;
  Importer() { c.SetLogList(&log.log); }
  ~Importer() { c.SetLogList(nullptr); }
  int run(const std::string& source, int target, const std::string& font) {
    return c.ConvertToBEQK(source.c_str(), cha().c_str(), 1000, target, font.c_str());
  }
};

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The bytes of the font and of each metrics file beside it ("" for a missing one). A KFM
// made anew draws a new unique id (the generator is seeded by the time and the process),
// so its "UniqueID" line is compared without the number.
std::vector<std::string> set_of(const std::string& font) {
  std::vector<std::string> bytes = {fault_child::bytes_of(font)};
  const std::string base = font.substr(0, font.rfind('.'));
  for (const char* e : kSet) {
    std::string b = fault_child::bytes_of(base + e);
    if (std::string(e) == ".kfm") {
      const std::size_t at = b.find("\nUniqueID ");
      if (at != std::string::npos) b.erase(at + 10, b.find('\n', at + 1) - (at + 10));
    }
    bytes.push_back(b);
  }
  return bytes;
}

TEST_F(WholeOutputs, ImportOverAnExistingSetKeepsItWhole) {
  const std::string in = sources_->path();
  if (fault_child::bytes_of(in + "/latin.ttf").empty()) GTEST_SKIP() << "no DejaVu Sans or fontTools";
  for (const ImportRoad& road : kImports) {
    SCOPED_TRACE(road.name);
    const std::string source = *road.source ? road.source : in + "/latin.ttf";
    if (!have(source.c_str())) {
      ADD_FAILURE() << source << " is not installed";
      continue;
    }
    const char* ext = road.target == 1 ? ".qk" : ".be";
    ScopedTempDir tmp;
    const std::string font = tmp / (std::string("font") + ext), base = tmp / "font";
    // The old set, and the new one as the uncut run makes it.
    Importer importer;
    ASSERT_EQ(importer.run(Fixture("tiny.ttf"), road.target, font), 0);
    put(base + ".afm", "StartFontMetrics 2.0\nFontName Old\nEndFontMetrics\n");
    put(base + ".par", "old parameters\n");
    const std::vector<std::string> old = set_of(font);
    ASSERT_EQ(importer.run(source, road.target, font), 0);
    const std::vector<std::string> made = set_of(font);
    const std::size_t made_chars = qkbe_test::read_font(font, road.target == 1).chars.size();
    ASSERT_GT(made_chars, 20u);
    ASSERT_FALSE(made[3].empty()) << "no KFM file made";
    auto restore = [&] {
      put(font, old[0]);
      for (std::size_t i = 0; i < 4; ++i) {
        std::remove((base + kSet[i]).c_str());
        if (!old[i + 1].empty()) put(base + kSet[i], old[i + 1]);
      }
    };
    int killed = 0;
    const long grown = static_cast<long>(old[0].size()) + 2048;
    // Fixed moments (as it begins, past the old font's size) and a few random ones over the
    // whole run (seeded: the same each time).
    std::vector<std::pair<long, long>> moments = {{0, 0}, {0, 100000}, {grown, 0}, {grown, 20000}, {grown, 200000}};
    std::mt19937 random(105 + road.target);
    for (int k = 0; k < 4; ++k) moments.emplace_back(0, std::uniform_int_distribution<long>(0, 1500000)(random));
    for (const auto& [bytes, after] : moments) {
      restore();
      killed += fault_child::kill_while_writing([&] { importer.run(source, road.target, font); }, tmp.path(), bytes,
                                                after);
      const std::vector<std::string> now = set_of(font);
      const bool font_new = now[0] != old[0];
      if (font_new)
        EXPECT_EQ(qkbe_test::read_font(font, road.target == 1).chars.size(), made_chars)
            << "killed " << after << " us after " << bytes << " bytes: the font is neither old nor new";
      for (std::size_t i = 1; i < now.size(); ++i) {
        EXPECT_TRUE(now[i] == made[i] || (!font_new && now[i] == old[i]))
            << kSet[i - 1] << " killed " << after << " us after " << bytes << " bytes: "
            << (font_new ? "not the new one beside the new font" : "neither the old one nor the new one");
      }
      fault_child::remove_temporaries(tmp.path());
    }
    EXPECT_GT(killed, 0) << "no run was caught while writing";
    // Failed runs: writes that fail as on a full disk, and a source cut short.
    const std::string cut = tmp / (std::string("cut") + source.substr(source.rfind('.')));
    put(cut, fault_child::bytes_of(source).substr(0, 4096));
    const std::pair<std::string, long> failures[] = {{source, static_cast<long>(old[0].size()) + 4096}, {cut, 0}};
    for (const auto& failure : failures) {
      const std::string& from = failure.first;
      SCOPED_TRACE(from);
      restore();
      const int status = fault_child::run([&] { return importer.run(from, road.target, font); }, failure.second);
      EXPECT_NE(status, 0) << "a failed import reported as success";
      EXPECT_TRUE(set_of(font) == old) << "the old set was changed";
      EXPECT_EQ(fault_child::temporary_size(tmp.path()), -1) << "a failed import left its temporary files";
    }
  }
}
}  // namespace
