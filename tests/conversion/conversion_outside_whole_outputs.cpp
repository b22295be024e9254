// Fonts written by the converter and the imports over an existing font, on real fonts:
// the run is killed (-9) at moments while it writes, or its writes fail as on a full disk;
// either way the old font stays byte for byte and no temporary file is left by a run that
// saw its failure. The sources are DejaVu Sans cut to Latin by fontTools, the QK font
// imported from it, TeX Gyre Heros (CFF) and Latin Modern (Type 1 PFB).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "cff_import.h"
#include "conversion_test.h"
#include "cut_fonts.h"
#include "fault_child.h"
#include "qkbe_font_converter.h"
#include "qkbe_test.h"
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
}  // namespace
