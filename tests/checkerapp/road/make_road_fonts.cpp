// Writes the fonts of Tolvane's file dialog road: each font file named on the command
// line (OpenType CFF or Type 1) imported by the format converter as a BE font at em 1000
// into the folder given first, under the font file's own name with ".be".
#include <cstdio>
#include <filesystem>
#include <string>

#include "format_converter.h"
#include "afx_win.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_road_fonts <folder> <font.otf|font.pfb> ...\n");
    return 2;
  }
  platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel");
  int failed = 0;
  CZVXFormatConverter converter;
  for (int i = 2; i < argc; ++i) {
    const std::string out =
        (std::filesystem::path(argv[1]) / std::filesystem::path(argv[i]).stem()).string() + ".be";
    CString cha, key;
    converter.EvalChaLayout(cha, key, 0, converter.EvalImportType(argv[i], 0));
    const int status = converter.ConvertToBEQK(argv[i], cha, 1000, 0, out.c_str());
    if (status != 0 || !std::filesystem::exists(out)) {
      std::fprintf(stderr, "%s: the import failed (status %d)\n", argv[i], status);
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
