// The colour and raster table files of the filled display ("RasterColor.Tab",
// "Raster.Tab"; little-endian binary): one reader and writer for the QK editor and the
// EPS export.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wintypes.h"

namespace heptal {
constexpr int kFixedRasters = 256;
constexpr int kFixedRasterBytes = 12, kExtraRasterBytes = 14;

// Reads "RasterColor.Tab": FALSE (and the table untouched) when the file is missing,
// short or announces more colours than it holds.
bool ReadColorTable(const std::string& path, std::vector<COLORREF>& colors);
// Reads "RasterColor.Tab" keeping the count of a short file (the colours it lacks are
// 0x000000) as long as the count is at most `most`.
enum class ColorTableRead { kMissing, kRead, kShort, kTooLarge };
ColorTableRead ReadColorTableKeepingCount(const std::string& path, std::vector<COLORREF>& colors,
                                          std::uint64_t most);
// Reads "Raster.Tab": the 256 fixed records and the extra ones; FALSE when the file is
// missing or shorter than its count announces.
bool ReadRasterTable(const std::string& path, std::vector<BYTE>& fixed, std::vector<BYTE>& extra, int& extraCount);
// Writes a table file beside the target and renames it over the old one.
bool WriteColorTable(const std::string& path, const std::vector<COLORREF>& colors);
bool WriteRasterTable(const std::string& path, const std::vector<BYTE>& fixed, const std::vector<BYTE>& extra,
                      int extraCount);
}  // namespace heptal
