// The colour and raster table files of the filled display (little-endian binary).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "table_files.h"
#include "whole_file.h"

namespace {
bool ReadAll(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file is the normal way out; only a real read error counts as failure.
  return !in.bad();
}
// Assembles the value byte by byte, so neither the host's byte order nor alignment matters: 01 02
// 00 00 gives 513.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Writes beside the target and renames over it, so a failed write keeps the old file.
bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  return whole_file::write_file(path, bytes.data(), bytes.size());
}
}  // namespace

// The file is a 32-bit count followed by 32-bit colours. The table always gets the announced
// number of entries, even when the file holds fewer, and the return value tells the caller which
// case it was.
heptal::ColorTableRead heptal::ReadColorTableKeepingCount(const std::string& path, std::vector<COLORREF>& colors,
                                                             std::uint64_t most) {
  std::vector<unsigned char> b;
  if (!ReadAll(path, b) || b.size() < 4) return ColorTableRead::kMissing;
  const std::uint64_t n = U32(b.data());
  // Whole entries after the count; one to three stray bytes at the end are ignored.
  const std::uint64_t held = (b.size() - 4) / 4;
  // The limit applies only to counts the file does not back with data, so a damaged count cannot
  // force a huge allocation while a long but complete table is still read.
  if (n > held && n > most) return ColorTableRead::kTooLarge;
  // Entries the file lacks stay black: a count of 5 with 3 colours present gives those 3, then two
  // zeros, and kShort.
  colors.assign(static_cast<std::size_t>(n), 0x000000);
  for (std::size_t k = 0; k < std::min(n, held); ++k) colors[k] = U32(b.data() + 4 + 4 * k);
  return n > held ? ColorTableRead::kShort : ColorTableRead::kRead;
}

bool heptal::ReadColorTable(const std::string& path, std::vector<COLORREF>& colors) {
  // A file shorter than its count announces is refused (the table untouched).
  std::vector<COLORREF> read;
  // With a limit of 0, a count beyond the file's contents is refused before anything is allocated
  // for it.
  if (ReadColorTableKeepingCount(path, read, 0) != ColorTableRead::kRead) return false;
  colors = std::move(read);
  return true;
}

bool heptal::ReadRasterTable(const std::string& path, std::vector<BYTE>& fixed, std::vector<BYTE>& extra,
                              int& extraCount) {
  std::vector<unsigned char> b;
  constexpr std::size_t kFixed = kFixedRasters * kFixedRasterBytes;
  if (!ReadAll(path, b) || b.size() < 2 + kFixed) return false;
  // The count is a signed 16-bit word. FF FF reads as -1, which brings no extra rasters but is
  // still passed on in extraCount.
  const int n = static_cast<std::int16_t>(b[0] | b[1] << 8);
  const std::size_t extraBytes = n > 0 ? static_cast<std::size_t>(n) * kExtraRasterBytes : 0;
  // Both size checks come before the first assignment, so a refused file leaves the caller's
  // tables as they were.
  if (b.size() < 2 + kFixed + extraBytes) return false;
  fixed.assign(b.begin() + 2, b.begin() + 2 + static_cast<std::ptrdiff_t>(kFixed));
  extra.assign(b.begin() + 2 + static_cast<std::ptrdiff_t>(kFixed),
               b.begin() + 2 + static_cast<std::ptrdiff_t>(kFixed + extraBytes));
  extraCount = n;
  return true;
}

bool heptal::WriteColorTable(const std::string& path, const std::vector<COLORREF>& colors) {
  std::vector<unsigned char> out;
  Put32(out, static_cast<std::uint32_t>(colors.size()));
  for (COLORREF c : colors) Put32(out, c);
  return WriteAll(path, out);
}

bool heptal::WriteRasterTable(const std::string& path, const std::vector<BYTE>& fixed, const std::vector<BYTE>& extra,
                               int extraCount) {
  if (fixed.size() != static_cast<std::size_t>(kFixedRasters * kFixedRasterBytes)) return false;
  std::vector<unsigned char> out;
  // A positive count is written only if the extra data has exactly the matching size; otherwise 0
  // is written and the data is left out. Zero and negative counts are stored unchanged, so a -1
  // that was read survives a rewrite.
  const int n = extraCount > 0 && extra.size() == static_cast<std::size_t>(extraCount) * kExtraRasterBytes ? extraCount
                : extraCount > 0                                                                           ? 0
                                                                                                           : extraCount;
  // Low byte first, as ReadRasterTable expects; -1 is stored as FF FF.
  out.push_back(static_cast<unsigned char>(n & 0xFF));
  out.push_back(static_cast<unsigned char>((n >> 8) & 0xFF));
  out.insert(out.end(), fixed.begin(), fixed.end());
  if (n > 0) out.insert(out.end(), extra.begin(), extra.end());
  return WriteAll(path, out);
}
