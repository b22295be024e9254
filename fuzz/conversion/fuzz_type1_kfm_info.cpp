// KFM texts from outside as the Type 1 generator reads them: the font information and
// override lines of the run, the metrics record of the metrics files, and the font
// program and AFM texts made from them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kfm_info.h"
#include "type1_metrics.h"
#include "type1_program.h"
#include "type1_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  t1::FontInfo info;
  t1::KfmNumbers numbers;
  std::vector<std::string> lines;
  t1::parse_kfm_font_info(text, info, numbers, lines);
  t1::Overrides o;
  t1::parse_overrides(lines, o);
  std::vector<std::string> listing;
  // The override checks list what they refuse on standard output.
  static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)quiet;
  t1::check_overrides(o, &listing);
  t1::ProgramInput in;
  in.info = info;
  in.overrides = o;
  in.heights[0] = numbers.cap_height;
  in.heights[12] = numbers.x_height;
  in.charstrings_count = numbers.metrics1;
  t1::program_clear_text(in);
  t1::program_private_text(in);

  // One scratch file on the memory file system, written over for each input (a folder
  // made and removed on the disk for each took most of the run's time).
  static const std::string path = fuzz_support::scratch_path("font.kfm");
  if (!fuzz_support::write_file(path, data, size)) return 0;
  t1::FontInfo again;
  t1::read_kfm_font_info(path.c_str(), again, numbers, lines);
  t1::Metrics m;
  if (t1::read_kfm_metrics(path.c_str(), m) == 0) {
    t1::KernStructure kern;
    t1::build_afm_text(m, &kern, nullptr);
    int widths[256] = {};
    t1::build_pfm_image(m, kern, 32, 32, 32, 32, widths, 0, 0);
  }
  return 0;
}
