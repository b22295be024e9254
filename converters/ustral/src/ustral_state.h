// The library-wide records of one export (one export runs at a time).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "error_structure.h"
#include "module_state.h"
#include "ustral.h"
#include "whole_file.h"

namespace ustral {

struct EPSFile {
  int fd = -1;                   // the descriptor of the temporary file written first
  std::string path;              // the target
  std::shared_ptr<whole_file::Replacement> file;  // the temporary file, renamed over the target
  bool complete = false;         // WriteEPSFile wrote everything
  std::vector<char> body;        // bytes appended since the opening
  long capacity = 20480;         // grows by doubling, kept for the next file
};

struct PaletteKey {
  std::int16_t color = 0, raster = 0, number = 0;
};

struct Palette {
  bool loaded = false;                 // key table and palette allocated
  bool have_colors = false;            // colour table read
  std::vector<std::uint32_t> colors;   // colour k at [k - 1]
  std::vector<PaletteKey> keys;        // at most 1,024
  std::vector<std::array<float, 3>> entries;  // at most 256
  std::string raster_path, color_path;
  bool raster_loaded = false;
  std::vector<unsigned char> raster_fixed, raster_extra;
  int raster_extra_count = 0;
};

struct State {
  QKInternalChar glyph;
  EPSOutputOptions options;
  EPSFile eps;
  Palette palette;
  ErrorStructure errors;
  int highest_level = 0;      // one-file mode: the highest nesting level collected
  double body_scale = 1.0;    // the size limit's factor applied to the points
  int files_not_written = 0;  // the driver's current run: EPS files that failed (each told)
};
extern State state;

// The library's resources (its string table), made current by every entry point.
AFX_MODULE_STATE& module_state();

// Renders the preview of the internal character and prepares its TIFF; tiff_size 0
// when there is none.
short RenderPreview(const EPSOutputOptions& options, long& tiff_size);
// TIFF preview data (written by the TIFF writer right after the binary header).
short WriteTIFFPreview(int fd, int xres, int yres, int compression);

}  // namespace ustral
