// Windows printer font metrics (PFM) of a Type 1 source: header, extension, extended text
// metrics, device, face and driver names, width table and pair kern table, all numbers
// little-endian, in the published layout.
#pragma once
#include <cstdint>

struct FontMetricsInfo;
struct KernPairList;

// The 117-byte header, the 30-byte extension and the 52-byte extended text metrics.
struct PfmHeader {
  std::uint16_t dfVersion;
  std::uint32_t dfSize;
  char dfCopyright[60];
  std::uint16_t dfType, dfPoints, dfVertRes, dfHorizRes, dfAscent, dfInternalLeading, dfExternalLeading;
  std::uint8_t dfItalic, dfUnderline, dfStrikeOut;
  std::uint16_t dfWeight;
  std::uint8_t dfCharSet;
  std::uint16_t dfPixWidth, dfPixHeight;
  std::uint8_t dfPitchAndFamily;
  std::uint16_t dfAvgWidth, dfMaxWidth;
  std::uint8_t dfFirstChar, dfLastChar, dfDefaultChar, dfBreakChar;
  std::uint16_t dfWidthBytes;
  std::uint32_t dfDevice, dfFace, dfBitsPointer, dfBitsOffset;
};
struct PfmExtension {
  std::uint16_t dfSizeFields;
  std::uint32_t dfExtMetricsOffset, dfExtentTable, dfOriginTable, dfPairKernTable, dfTrackKernTable, dfDriverInfo,
      dfReserved;
};
struct PfmExtTextMetrics {
  std::int16_t words[26];
};
struct PfmKernPair {
  std::uint16_t key;  // second code x 256 + first code
  std::int16_t amount;
};

// Writes the parts in the file layout order (pairs only when there are any) to a
// temporary file beside the path, renamed over it when whole. 0, or 1 when the file
// cannot be created or a write fails.
int write_pfm_file(const char* path, const PfmHeader* header, const PfmExtension* extension,
                   const PfmExtTextMetrics* metrics, const char* device, const char* face, const char* driver_info,
                   const std::uint16_t* widths, int first, int last, const PfmKernPair* pairs, int pair_count);

// 0; 1 the file cannot be created or written, or the record holds no name at all; 3 the
// pair array cannot be allocated.
std::int16_t write_pfm(const char* path, const FontMetricsInfo* info, const KernPairList* list);
// The pairs of the list (keys are codes 0 to 255; others are left out) sorted by key. 0,
// or 3 when the array cannot be allocated (then the count is 0 and the array null).
int make_pfm_kern_pairs(const KernPairList* list, PfmKernPair** pairs, int* count);
