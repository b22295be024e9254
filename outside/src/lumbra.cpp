// The scanner library over SANE. One page is read in whatever frame format the device
// gives (grey or colour, 1, 8 or 16 bits), thresholded to black and white and handed to
// the SC writer as a 1-bit bitmap (bottom row first, rows padded to 32 bits, 1 bits
// background).
#include "lumbra.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ambrix.h"
#include "ui_services.h"

namespace {

// The process-wide state of the library: the scanner chosen and the threshold.
struct LumbraState {
  // Empty means no choice was made, and ScanPicture then takes the first device found.
  std::string device;
  // Grey levels below this turn black, so 0 gives an all-white page and 256 an all-black one.
  int threshold = 128;
  int resolution = 300;
};
LumbraState g_lumbra;

// SANE initialised for the length of one call.
struct SaneSession {
  // Remembers whether sane_init succeeded, since only then may sane_exit be called.
  bool ok = false;
  SaneSession() {
    SANE_Int version = 0;
    ok = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
  }
  ~SaneSession() {
    if (ok) sane_exit();
  }
};

std::vector<std::string> Devices() {
  std::vector<std::string> out;
  const SANE_Device** list = nullptr;
  // SANE_TRUE limits the search to local devices. The list belongs to SANE, so the names are
  // copied out before the session ends.
  if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return out;
  for (int i = 0; list[i]; ++i)
    if (list[i]->name) out.emplace_back(list[i]->name);
  return out;
}

// The page as grey levels 0 .. 255, rows top first.
struct Page {
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;
};

// Reads one frame sequence of an open device; the SANE status of the first failure.
SANE_Status ReadPage(SANE_Handle h, Page& page) {
  // A three-pass device fills red, green and blue in separate frames; gray takes either a grey
  // frame or an interleaved RGB one.
  std::vector<std::uint8_t> red, green, blue, gray;
  SANE_Parameters p{};
  int lines = 0, bytesPerLine = 0, depth = 8;
  bool colour = false;
  // Each turn reads one frame, and the loop ends at the frame the device flags as its last.
  for (;;) {
    SANE_Status st = sane_start(h);
    if (st != SANE_STATUS_GOOD) return st;
    if ((st = sane_get_parameters(h, &p)) != SANE_STATUS_GOOD) return st;
    // This must come before the height is worked out below, which divides by bytes_per_line.
    if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || p.pixels_per_line > 15000) return SANE_STATUS_INVAL;
    std::vector<std::uint8_t> frame;
    // SANE reports a negative line count when the length is not known in advance; 1 MiB is then
    // reserved as a start.
    frame.reserve(p.lines > 0 ? static_cast<std::size_t>(p.lines) * p.bytes_per_line : 1 << 20);
    std::uint8_t buf[32768];
    for (;;) {
      SANE_Int n = 0;
      st = sane_read(h, buf, sizeof buf, &n);
      if (st == SANE_STATUS_EOF) break;
      if (st != SANE_STATUS_GOOD) return st;
      frame.insert(frame.end(), buf, buf + n);
      // Bounds the memory a device can make one frame use, whatever length it announced.
      if (frame.size() > 200u * 1024 * 1024) return SANE_STATUS_NO_MEM;
    }
    bytesPerLine = p.bytes_per_line;
    depth = p.depth;
    // The height comes from the bytes received, not from p.lines, and an incomplete last row is
    // dropped: 1050 bytes at 100 per line give 10 rows.
    lines = static_cast<int>(frame.size() / static_cast<std::size_t>(bytesPerLine));
    switch (p.format) {
      case SANE_FRAME_GRAY: gray = std::move(frame); break;
      case SANE_FRAME_RGB: gray = std::move(frame), colour = true; break;
      case SANE_FRAME_RED: red = std::move(frame); break;
      case SANE_FRAME_GREEN: green = std::move(frame); break;
      case SANE_FRAME_BLUE: blue = std::move(frame); break;
      default: return SANE_STATUS_UNSUPPORTED;
    }
    if (p.last_frame) break;
  }
  if (lines <= 0 || lines > 15000) return SANE_STATUS_INVAL;
  const bool separate = !red.empty() || !green.empty() || !blue.empty();
  // Planes of different sizes cannot be combined pixel by pixel; this also refuses a scan in which
  // one plane is missing.
  if (separate && (red.size() != green.size() || red.size() != blue.size())) return SANE_STATUS_INVAL;
  page.width = p.pixels_per_line;
  page.height = lines;
  page.grey.assign(static_cast<std::size_t>(page.width) * page.height, 255);
  const int channels = colour ? 3 : 1;
  // Fetches one sample as 0 to 255. The index counts samples, not pixels, so interleaved colour
  // passes 3 * x plus the channel. Positions beyond the data read as white.
  auto sample = [&](const std::vector<std::uint8_t>& f, int row, int index) -> int {
    const std::size_t at = static_cast<std::size_t>(row) * bytesPerLine;
    // The leftmost pixel is the highest bit: index 10 lies in byte 1, shifted right by 5.
    if (depth == 1) {
      const std::size_t byte = at + static_cast<std::size_t>(index / 8);
      if (byte >= f.size()) return 255;
      return (f[byte] >> (7 - index % 8)) & 1 ? 0 : 255;  // a 1 bit is black
    }
    const std::size_t bytes = depth == 16 ? 2 : 1;
    const std::size_t i = at + static_cast<std::size_t>(index) * bytes;
    if (i + bytes > f.size()) return 255;
    return depth == 16 ? f[i + 1] : f[i];  // the high byte of a little-endian sample
  };
  for (int row = 0; row < lines; ++row) {
    for (int x = 0; x < page.width; ++x) {
      int v;
      if (separate) {
        // The weights add up to 1000, so three samples of 255 give exactly 255 and the result fits
        // a byte.
        v = (299 * sample(red, row, x) + 587 * sample(green, row, x) + 114 * sample(blue, row, x)) / 1000;
      } else if (channels == 3) {
        v = (299 * sample(gray, row, 3 * x) + 587 * sample(gray, row, 3 * x + 1) + 114 * sample(gray, row, 3 * x + 2)) /
            1000;
      } else {
        v = sample(gray, row, x);
      }
      page.grey[static_cast<std::size_t>(row) * page.width + x] = static_cast<std::uint8_t>(v);
    }
  }
  return SANE_STATUS_GOOD;
}

// The whole area the scanner offers: the top left corner at its least, the bottom
// right at its most.
void WholeArea(SANE_Handle h) {
  // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks the
  // end.
  for (SANE_Int i = 1;; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    if (!d) break;
    if (!d->name || !SANE_OPTION_IS_SETTABLE(d->cap) || !SANE_OPTION_IS_ACTIVE(d->cap)) continue;
    // The corner is taken from the range's limits, so an option without a range is left as the
    // device has it.
    if (d->constraint_type != SANE_CONSTRAINT_RANGE || !d->constraint.range) continue;
    if (d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_INT) continue;
    // The value passed below is a single word, so an option of another size must not be set with
    // it.
    if (d->size != static_cast<SANE_Int>(sizeof(SANE_Word))) continue;
    const bool tl = std::strcmp(d->name, SANE_NAME_SCAN_TL_X) == 0 || std::strcmp(d->name, SANE_NAME_SCAN_TL_Y) == 0;
    const bool br = std::strcmp(d->name, SANE_NAME_SCAN_BR_X) == 0 || std::strcmp(d->name, SANE_NAME_SCAN_BR_Y) == 0;
    if (!tl && !br) continue;
    // The result is ignored: a device that refuses the value scans the area it already had.
    SANE_Word value = tl ? d->constraint.range->min : d->constraint.range->max;
    sane_control_option(h, i, SANE_ACTION_SET_VALUE, &value, nullptr);
  }
}

// Sets the resolution nearest to the one asked for that the scanner offers, and
// returns the one it then has (dots per inch; 0 when it has no such option).
int SetResolution(SANE_Handle h, int wanted) {
  for (SANE_Int i = 1;; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    if (!d) break;
    if (!d->name || std::strcmp(d->name, SANE_NAME_SCAN_RESOLUTION) != 0) continue;
    if (!SANE_OPTION_IS_ACTIVE(d->cap) || d->size != static_cast<SANE_Int>(sizeof(SANE_Word))) break;
    if (d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_INT) break;
    const bool fixed = d->type == SANE_TYPE_FIXED;
    // Fixed-point options carry 16 fraction bits, so 300 dpi is stored as 19660800, while integer
    // options hold 300 itself. These two helpers convert in each direction.
    auto word = [fixed](double dpi) { return fixed ? SANE_FIX(dpi) : static_cast<SANE_Word>(dpi); };
    auto dpi = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : static_cast<double>(w); };
    if (SANE_OPTION_IS_SETTABLE(d->cap)) {
      SANE_Word value = word(wanted);
      if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        value = std::clamp(value, d->constraint.range->min, d->constraint.range->max);
      } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        const SANE_Word* list = d->constraint.word_list;
        // The first word of the list is its length, and entry 1 always replaces the starting value
        // so that the result is an offered one. With 75, 150 and 600 on offer and 300 wanted, the
        // distances are 225, 150 and 300, so 150 is chosen.
        for (SANE_Int k = 1; k <= list[0]; ++k)
          if (k == 1 || std::abs(dpi(list[k]) - wanted) < std::abs(dpi(value) - wanted)) value = list[k];
      }
      sane_control_option(h, i, SANE_ACTION_SET_VALUE, &value, nullptr);
    }
    // The value is read back because the device may have rounded or refused the one set, and the
    // caller derives the bitmap's scale from it.
    SANE_Word now = 0;
    if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, &now, nullptr) != SANE_STATUS_GOOD) break;
    return static_cast<int>(dpi(now) + 0.5);
  }
  return 0;
}

}  // namespace

const std::string& lumbra::ChosenScanner() { return g_lumbra.device; }
void lumbra::ChooseScanner(const std::string& device) { g_lumbra.device = device; }
// Zero or a negative value goes back to the default of 300.
void lumbra::SetResolution(int dpi) { g_lumbra.resolution = dpi > 0 ? dpi : 300; }
// The upper limit is 256 and not 255, because the comparison is strictly less than: only 256 turns
// a grey level of 255 black.
void lumbra::SetThreshold(int level) { g_lumbra.threshold = level < 0 ? 0 : (level > 256 ? 256 : level); }

// GCC 12 takes the freeing of the device list's strings for a free of the state object
// the chosen name is copied into (a false positive of its inlining).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
// Returns 1 when a scanner was stored and 0 when none was found or picked; in the latter case the
// earlier choice stays. A single device is taken without asking.
int SelectScanner(HWND) {
  SaneSession sane;
  std::vector<std::string> devices;
  if (sane.ok) devices = Devices();
  if (devices.empty()) {
    Ui().MessageBox("No scanner found.", "Select Scanner", MB_OK);
    return 0;
  }
  if (devices.size() == 1) {
    g_lumbra.device = devices.front();
    return 1;
  }
  PopupMenuRequest menu;
  // Menu numbers start at 1 because 0 stands for no choice; the index is shifted back below.
  for (std::size_t i = 0; i < devices.size(); ++i) menu.items.push_back({static_cast<UINT>(i + 1), devices[i], false});
  const UINT chosen = Ui().PopupMenu(menu);
  if (chosen == 0 || chosen > devices.size()) return 0;
  g_lumbra.device = devices[chosen - 1];
  return 1;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Returns 0 on success, 1 when no scanner could be opened, 2 when reading the page failed, and 3
// when a work buffer is missing or the SC writer reported an error. The status receives the SANE
// code of a failed open or read, or else the writer's own code, so its meaning depends on the
// return value.
int ScanPicture(const std::string& path, int* status, HWND, int characterNumber, const std::string&, void* buffer1,
                void* buffer2, void* buffer3, void* buffer4) {
  int dummy = 0;
  if (!status) status = &dummy;
  *status = 0;
  SaneSession sane;
  if (!sane.ok) return 1;
  std::string device = g_lumbra.device;
  if (device.empty()) {
    const std::vector<std::string> devices = Devices();
    if (devices.empty()) {
      Ui().MessageBox("No scanner found.", "Scan", MB_OK);
      return 1;
    }
    // Used for this scan only; the stored choice stays empty.
    device = devices.front();
  }
  SANE_Handle h = nullptr;
  SANE_Status st = sane_open(device.c_str(), &h);
  if (st != SANE_STATUS_GOOD) {
    *status = st;
    Ui().MessageBox(std::string("The scanner cannot be opened: ") + sane_strstatus(st), "Scan", MB_OK);
    return 1;
  }
  Page page;
  int dpi = SetResolution(h, g_lumbra.resolution);
  WholeArea(h);
  // Without a reported resolution the requested one is assumed, since the pixels per metre below
  // need a positive figure.
  if (dpi <= 0) dpi = g_lumbra.resolution;
  st = ReadPage(h, page);
  // SANE expects the cancel after a completed scan as well as after a failed one, and before the
  // handle is closed.
  sane_cancel(h);
  sane_close(h);
  if (st != SANE_STATUS_GOOD) {
    *status = st;
    // A scan the user cancelled is still returned as 2, but without a message.
    if (st != SANE_STATUS_CANCELLED)
      Ui().MessageBox(std::string("The scan failed: ") + sane_strstatus(st), "Scan", MB_OK);
    return 2;
  }
  // The bitmap for the SC writer: bottom row first, 32-bit padded rows, 1 bits white.
  const int rowWords = (page.width + 31) / 32;
  // The buffer starts all white, row padding included, and the loop only clears the bits of dark
  // pixels. A width of 100 takes 4 words, or 16 bytes per row.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(rowWords) * 4 * page.height, 0xFF);
  for (int row = 0; row < page.height; ++row) {
    // Flips the page: with 10 rows, row 0 of the scan lands in row 9 of the bitmap.
    std::uint8_t* out = bits.data() + static_cast<std::size_t>(page.height - 1 - row) * rowWords * 4;
    const std::uint8_t* in = page.grey.data() + static_cast<std::size_t>(row) * page.width;
    for (int x = 0; x < page.width; ++x)
      if (in[x] < g_lumbra.threshold) out[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
  }
  if (!buffer1 || !buffer2 || !buffer3 || !buffer4) return 3;
  int width = page.width, height = page.height + 1;
  // An inch is 0.0254 metres, so 300 dpi gives 11811 pixels per metre after rounding.
  int ppm = static_cast<int>(dpi / 0.0254 + 0.5);
  int xppm = ppm, yppm = ppm, written = 0;
  bmptosc(path.c_str(), static_cast<unsigned short>(characterNumber), bits.data(), &width, &height, &xppm, &yppm,
          &written, static_cast<short*>(buffer1), static_cast<short*>(buffer2), static_cast<int*>(buffer3),
          static_cast<short*>(buffer4));
  *status = written;
  if (written != 0) {
    Display_Tiff_To_Scan_Error_Status(static_cast<short>(written));
    return 3;
  }
  return 0;
}
