// The fonts of Tolvane's file dialog road.
//   make_road_fonts [--qk] <folder> <font.otf|font.pfb> ...: each font file (OpenType CFF
//     or Type 1) imported by the format converter as a BE font (with --qk a QK font) at
//     em 1000 into the folder, under the font file's own name with ".be" (".qk").
//   make_road_fonts --compare <source.be> <target.be> ...: each corrected target read by
//     Kerbol: the source's character numbers, every character readable, the source's
//     header values and the target's file name as font name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "afx_win.h"
#include "be_fonts.h"
#include "format_converter.h"

namespace {

int Import(int argc, char** argv, int target) {
  platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel");
  int failed = 0;
  CZVXFormatConverter converter;
  for (int i = 2; i < argc; ++i) {
    const std::string out = (std::filesystem::path(argv[1]) / std::filesystem::path(argv[i]).stem()).string() +
                            (target == 1 ? ".qk" : ".be");
    CString cha, key;
    converter.EvalChaLayout(cha, key, 0, converter.EvalImportType(argv[i], 0));
    const int status = converter.ConvertToBEQK(argv[i], cha, 1000, target, out.c_str());
    if (status != 0 || !std::filesystem::exists(out)) {
      std::fprintf(stderr, "%s: the import failed (status %d)\n", argv[i], status);
      ++failed;
    }
  }
  return failed ? 1 : 0;
}

int Compare(int argc, char** argv) {
  int faults = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const be_fonts::Font source = be_fonts::Read(argv[i]), target = be_fonts::Read(argv[i + 1]);
    const char* name = argv[i + 1];
    auto fault = [&](const char* what) {
      std::fprintf(stderr, "%s: %s\n", name, what);
      ++faults;
    };
    if (source.status != 0 || target.status != 0) {
      fault("cannot be read");
      continue;
    }
    if (target.numbers != source.numbers) fault("other character numbers than its source's");
    if (target.chars.size() != target.numbers.size()) fault("a character cannot be read");
    for (int w = QKFontHeader::kCapHeight; w <= QKFontHeader::kCharWidth; ++w)
      if (target.header.Word(w) != source.header.Word(w)) fault("other header values than its source's");
    const std::string file = std::filesystem::path(name).filename().string();
    if (std::strncmp(target.header.m_szFontName, file.c_str(), sizeof target.header.m_szFontName) != 0)
      fault("its font name is not its file name");
    std::printf("%s: %zu characters\n", name, target.numbers.size());
  }
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--compare") return Compare(argc, argv);
  if (argc >= 4 && std::string(argv[1]) == "--qk") return Import(argc - 1, argv + 1, 1);
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_road_fonts [--qk] <folder> <font.otf|font.pfb> ...\n"
                         "       make_road_fonts --compare <source.be> <target.be> ...\n");
    return 2;
  }
  return Import(argc, argv, 0);
}
