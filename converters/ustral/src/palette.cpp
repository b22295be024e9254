// The colour palette of the export: each distinct (colour index, raster index) pair of a
// file's contours becomes one colour, numbered in a palette of at most 256 entries.
#include <sys/stat.h>

#include <cstdint>

#include "table_files.h"
#include "ustral_state.h"

namespace {
using ustral::state;
// Keeps the palette in the shared state.palette: LoadColorTables or ResetPaletteForFile puts in
// the two fixed entries, then GetContourColor adds a colour when it meets a new pair and remembers
// the pair's number. FindPaletteNumber, GetPaletteColor16 and GetPaletteCount only read what is
// registered, so the contours' colours must be asked for before them. The raster table is read
// when a new pair with a raster above 0 first needs it, and stays until FreeRasterTable or a
// change of its path.
constexpr std::size_t kMaxKeys = 1024, kMaxEntries = 256;

// Other methods use the numbers 0 and 1 as literals, so these two entries must come first and in
// this order.
void fixed_entries() {
  auto& p = state.palette;
  p.keys.clear();
  p.entries.clear();
  p.entries.push_back({255.0f, 255.0f, 255.0f});  // 0: white, no colour
  p.entries.push_back({0.0f, 0.0f, 0.0f});        // 1: black, the fall-back
}

// The palette number of a colour: an equal entry, else a new one, else black.
std::int16_t number_of(const std::array<float, 3>& rgb) {
  auto& e = state.palette.entries;
  for (std::size_t i = 0; i < e.size(); ++i)
    if (e[i] == rgb) return static_cast<std::int16_t>(i);
  if (e.size() < kMaxEntries) {
    e.push_back(rgb);
    return static_cast<std::int16_t>(e.size() - 1);
  }
  return 1;
}
}  // namespace

void SetUstralTablePaths(const std::string& raster_table, const std::string& color_table) {
  if (raster_table != state.palette.raster_path) FreeRasterTable();
  state.palette.raster_path = raster_table;
  state.palette.color_path = color_table;
}

short LoadColorTables() {
  auto& p = state.palette;
  p.loaded = true;
  fixed_entries();
  std::vector<COLORREF> colors;
  // Without a colour table even the fixed entries go: GetContourColor then gives black with status
  // 0, and GetPaletteCount gives 0.
  if (!heptal::ReadColorTable(p.color_path, colors)) {
    p.loaded = false;
    p.have_colors = false;
    p.keys.clear();
    p.entries.clear();
    p.colors.clear();
    return 129;
  }
  p.colors.assign(colors.begin(), colors.end());
  p.have_colors = true;
  return 0;
}

void ResetPaletteForFile() {
  if (state.palette.have_colors)
    fixed_entries();
  else
    LoadColorTables();
}

void FreeColorTables() {
  auto& p = state.palette;
  p.loaded = false;
  p.have_colors = false;
  p.keys.clear();
  p.entries.clear();
  p.colors.clear();
}

short GetContourColor(int c, int r, float& red, float& green, float& blue) {
  auto& p = state.palette;
  red = green = blue = 0.0f;
  if (!p.loaded) return 0;
  if (c == 0) {
    red = p.entries[0][0];
    green = p.entries[0][1];
    blue = p.entries[0][2];
    return 0;
  }
  for (const auto& k : p.keys)
    if (k.color == c && k.raster == r) {
      const auto& e = p.entries[static_cast<std::size_t>(k.number)];
      red = e[0], green = e[1], blue = e[2];
      return 0;
    }
  short status = 0;
  std::array<float, 3> rgb{0.0f, 0.0f, 0.0f};
  if (p.have_colors && c >= 1 && static_cast<std::size_t>(c) <= p.colors.size()) {
    // The low byte is red, as in a COLORREF: 0x0000FF gives (255, 0, 0). Colour indices count from
    // 1, hence c - 1.
    const std::uint32_t v = p.colors[static_cast<std::size_t>(c - 1)];
    rgb = {static_cast<float>(v & 0xFF), static_cast<float>((v >> 8) & 0xFF),
           static_cast<float>((v >> 16) & 0xFF)};
  }
  if (r > 0) {
    // A failed read sets the returned status, but the colour is still registered, without a tint.
    if (!p.raster_loaded) status = rast_in();
    if (p.raster_loaded && r < heptal::kFixedRasters) {
      const std::size_t at = static_cast<std::size_t>(r) * heptal::kFixedRasterBytes + 6;
      const int d = p.raster_fixed[at] | p.raster_fixed[at + 1] << 8;
      // 255 keeps the full colour and smaller values fade it towards white: 51 gives f = 0.8, so a
      // component of 0 becomes 204.
      const float f = d == 255 ? 0.0f : 1.0f - static_cast<float>(d) / 255.0f;
      for (float& v : rgb) v = v + (255.0f - v) * f;
    }
  }
  const std::int16_t number = number_of(rgb);
  // A full key table still gives the pair its colour; it is only not remembered.
  if (p.keys.size() < kMaxKeys)
    p.keys.push_back({static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), number});
  const auto& e = p.entries[static_cast<std::size_t>(number)];
  red = e[0], green = e[1], blue = e[2];
  return status;
}

// A pair that GetContourColor has not registered gets 1, black; colour 0 is white whatever its
// raster.
void FindPaletteNumber(int c, int r, std::int16_t& number) {
  number = 1;
  if (c == 0) {
    number = 0;
    return;
  }
  for (const auto& k : state.palette.keys)
    if (k.color == c && k.raster == r) {
      number = k.number;
      return;
    }
}

void GetPaletteColor16(int number, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) {
  const auto& e = state.palette.entries;
  red = green = blue = 0;
  if (e.empty()) return;
  if (number < 0 || static_cast<std::size_t>(number) >= e.size()) number = 1;
  // 65535 / 255 is exactly 257, so 128 becomes 32896 and 255 becomes 65535.
  auto scale = [](float v) { return static_cast<std::uint16_t>(static_cast<long>(v) * 65535L / 255L); };
  red = scale(e[static_cast<std::size_t>(number)][0]);
  green = scale(e[static_cast<std::size_t>(number)][1]);
  blue = scale(e[static_cast<std::size_t>(number)][2]);
}

void GetPaletteCount(std::int16_t& count) {
  count = static_cast<std::int16_t>(state.palette.entries.size());
}

short rast_in() {
  auto& p = state.palette;
  // Freed first, so that a failed read leaves raster_loaded false and no old data behind.
  FreeRasterTable();
  struct stat st;
  if (p.raster_path.empty() || ::stat(p.raster_path.c_str(), &st) != 0) return 112;
  std::vector<BYTE> fixed, extra;
  int count = 0;
  if (!heptal::ReadRasterTable(p.raster_path, fixed, extra, count)) return 113;
  p.raster_fixed.assign(fixed.begin(), fixed.end());
  p.raster_extra.assign(extra.begin(), extra.end());
  p.raster_extra_count = count;
  p.raster_loaded = true;
  return 0;
}

void FreeRasterTable() {
  auto& p = state.palette;
  p.raster_loaded = false;
  p.raster_fixed.clear();
  p.raster_extra.clear();
  p.raster_extra_count = 0;
}
