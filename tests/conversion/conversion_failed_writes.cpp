// Every kind of file the converter writes as a whole (TrueType font, Type 1 PFB, AFM,
// KFM, TFM, PAR, feature include, the copy that brings an OpenType font to its target),
// over an older file, with writes that fail as on a full disk: the writer says so, the
// older file stays byte for byte and no temporary file is left; given room, the same
// writer replaces it with a file its reader takes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "conversion_test.h"
#include "fault_child.h"
#include "kfm_info.h"
#include "truetype_metrics.h"
#include "truetype_reader.h"
#include "type1_import.h"
#include "type1_program.h"
#include "win_files.h"

namespace {

struct Writer {
  const char* name;
  // 0 when the whole file was written.
  std::function<int(const std::string& path)> write;
  // Whether the written file is what its reader takes (null: no check).
  std::function<bool(const std::string& path)> read;
};

TEST(FailedWrites, AFullDiskKeepsTheOldFileOfEveryKind) {
  ScopedTempDir dir;
  SfntFont* font = nullptr;
  ASSERT_EQ(read_sfnt_font(&font, Fixture("tiny.ttf").c_str()), 0);
  const std::string cha = DataFolder() + "korrinotf.cha";
  const std::string clear =
      "%!PS-AdobeFont-1.0: Tiny 001\n/FontName /Tiny def\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"
      "/FontBBox {0 -200 1000 800} readonly def\ncurrentfile eexec\r\n";
  const std::string program = clear + std::string(300, '\x9c') + "\n" + std::string(512, '0') + "\ncleartomark\n";
  KFMMFCInfo info(15000);
  info.FontInfo.FontName = "Tiny";
  const Writer writers[] = {
      {"font.ttf", [&](const std::string& p) { return write_sfnt_font(font, p.c_str()); },
       [](const std::string& p) {
         SfntFont* back = nullptr;
         const bool ok = read_sfnt_font(&back, p.c_str()) == 0;
         free_sfnt_font(&back);
         return ok;
       }},
      {"font.pfb",
       [&](const std::string& p) {
         return t1::write_pfb_file(p.c_str(), reinterpret_cast<const std::uint8_t*>(program.data()), program.size());
       },
       nullptr},
      {"font.afm", [&](const std::string& p) { return write_afm_header(p.c_str(), clear.c_str(), clear.size(), 1000); },
       nullptr},
      {"font.kfm", [&](const std::string& p) { return info.WriteKFMFile(p.c_str()); },
       [](const std::string& p) { return KFMMFCInfo(15000).ReadKFMFile(p.c_str()) == 0; }},
      {"font.par", [&](const std::string& p) { return info.WritePARFile(p.c_str()); },
       [](const std::string& p) { return KFMMFCInfo(15000).ReadPARFile(p.c_str()) == 0; }},
      {"font.tfm",
       [&](const std::string& p) {
         int failed = 0;
         ttf2tfm(font, p.c_str(), cha.c_str(), nullptr, &failed);
         return failed;
       },
       nullptr},
      {"os2.fea", [&](const std::string& p) { return info.WriteOS2FeatFile(p.c_str()); }, nullptr},
      {"font.otf", [&](const std::string& p) { return CopyFile(Fixture("tiny.ttf").c_str(), p.c_str(), FALSE) ? 0 : 1; },
       nullptr},
  };
  const std::string old(40, 'o');
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string path = dir / w.name;
    std::ofstream(path, std::ios::binary) << old;
    EXPECT_NE(fault_child::run([&] { return w.write(path); }, 16), 0) << "a failed write reported as success";
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(fault_child::temporary_size(dir.path()), -1) << "a temporary file was left";
    ASSERT_EQ(w.write(path), 0);
    EXPECT_GT(ReadAll(path).size(), 16u);
    if (w.read) EXPECT_TRUE(w.read(path)) << "the new file is not one its reader takes";
  }
  free_sfnt_font(&font);
}

}  // namespace
