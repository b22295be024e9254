// The QI structures of a QI typeface opened as a font source: chunk pointers, the values
// of the font header and the character index (dense table, sparse list, present list).
#pragma once
#include <cstdint>

struct QiSparseEntry {
  std::uint32_t number = 0;
  const unsigned char* data = nullptr;
};

// One hint type of the glyph being loaded: its entries and their element size in bytes.
struct QiHintType {
  std::int32_t count = 0;
  std::int32_t element = 0;
  const unsigned char* entries = nullptr;
};

// The parts of the glyph record being loaded.
struct QiGlyphRecord {
  const unsigned char* prefix = nullptr;
  const unsigned char* header = nullptr;  // 24 bytes
  const unsigned char* contours = nullptr, *points = nullptr, *hints = nullptr;  // after their lengths
  std::uint32_t contour_bytes = 0, point_bytes = 0, hint_bytes = 0;              // with their lengths
};

struct QiStructures {
  // Data of the chunks, and the start of the character data.
  unsigned char *fdbl = nullptr, *fohd = nullptr, *fort = nullptr, *fogl = nullptr, *qkdr = nullptr,
                *scal = nullptr, *qkdt = nullptr;
  // Offset and length of each chunk from the directory, in the order above.
  std::uint32_t offset[7] = {}, length[7] = {};
  int key_size = 4;
  std::uint16_t order_word = 257;
  // The font header values: 32-bit words at FOHD bytes 92, 96, 100, 104, 112, 116, 120,
  // 124; 16-bit words at 108 and 110; the character count.
  std::int32_t fohd32[8] = {};
  std::int16_t fohd16[2] = {};
  std::uint32_t char_count = 0;
  std::uint16_t scal_words[2] = {};  // SCAL bytes 4 and 6
  std::int16_t size_table[22] = {};
  // The character index.
  std::uint32_t lowest = 0, highest = 0;
  const unsigned char** dense = nullptr;  // dense_limit - lowest entries
  std::uint32_t dense_limit = 0;
  QiSparseEntry* sparse = nullptr;         // ended by (0, 0) when used
  std::uint32_t sparse_count = 0;
  std::uint32_t* present = nullptr;        // present_count character numbers
  std::uint32_t present_count = 0;
  void* block = nullptr;                   // the one allocation of the tables
  // The glyph being loaded: its record and its hint types (1 to 22).
  QiGlyphRecord glyph;
  QiHintType types[23];
  std::int16_t warning = 0;                // 2 after a hint type outside the handled set
};

// The data of a character (null when absent).
const unsigned char* qi_character_data(const QiStructures* qi, std::uint32_t number);
