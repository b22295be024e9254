// The row decoders: the image is walked row by row from the top, and every change of
// colour between two vertically neighbouring pixels goes to the coordinate store as
// (column, boundary position). The boundary above the top row has position height + 1,
// the one below the bottom row position 1. Only the image's width is converted: padding
// bits at the end of a row are never pixels.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "ambrix_internal.h"

namespace ambrix {
namespace {
#include "ccitt_codes.inc"

// Node limit of one code tree. butab_ccit_cv gives up with an error when it is reached, so longer
// code tables need a larger value here.
constexpr int kTreeNodes = 208;
// Marks both a missing child and a node without a run, so no node number or run length may take
// this value.
constexpr std::uint16_t kEmpty = 0xFFFF;

// Reports the columns a .. b - 1 of every pair of a change list at a boundary.
short report_pairs(const std::vector<std::int32_t>& list, int count, int position,
                   std::vector<std::int32_t>& counters) {
  // The list is read as half-open pairs: {3, 7} reports columns 3, 4, 5 and 6. A last entry
  // without a partner would be skipped, so the row decoders must deliver lists of even length.
  for (int i = 0; i + 1 < count; i += 2)
    for (int c = list[static_cast<std::size_t>(i)]; c < list[static_cast<std::size_t>(i) + 1]; ++c)
      if (const short s = puko_cv(c, position, counters)) return s;
  return kOk;
}

// Width 500 gives 100 entries, 2480 gives 248 and 20000 gives 1000; add_change makes more room
// when a row needs it.
int initial_list_room(int width) { return std::clamp(width / 10, 100, 1000); }

// The vector's size is only the room; count tells how many entries are in use, and what lies
// behind it is left over from earlier rows. Growing may throw std::bad_alloc, which convert_rows
// catches.
void add_change(std::vector<std::int32_t>& list, int& count, int at) {
  if (count >= static_cast<int>(list.size())) list.resize(list.size() + 100);
  list[static_cast<std::size_t>(count++)] = at;
}

// The row-to-change-list walk shared by the compressed converters.
template <typename DecodeRow>
short convert_rows(DecodeRow decode_row) {
  // decode_row must set count and fill the list with ascending columns, black running from each
  // even entry up to the odd one after it. Statuses are returned without a report, because t2sc_cv
  // and tpsc_cv pass them to failed() under their own names.
  const TiffParameters& p = state.params;
  const int width = static_cast<int>(p.width), height = static_cast<int>(p.length);
  std::vector<std::int32_t> counters, current, previous, difference;
  try {
    counters.assign(static_cast<std::size_t>(width) + 2, 0);
    current.assign(static_cast<std::size_t>(initial_list_room(width)), 0);
    previous.assign(current.size(), 0);
    difference.assign(current.size(), 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  if (inko_cv(1, static_cast<long>(width) * 20) != 0) {
    clko_cv();
    return kNoMemory;
  }
  // An empty list stands for the white row above the image, so the top row's black runs are
  // reported in full.
  int previous_count = 0;
  short s = kOk;
  try {
    for (int row = 0; row < height && s == kOk; ++row) {
      int count = 0;
      s = decode_row(current, count);
      if (s) break;
      int n = 0;
      xosc_cv(current, count, previous, previous_count, n, difference);
      // With height 3, rows 0, 1 and 2 report at positions 4, 3 and 2, and the call after the loop
      // reports at 1.
      s = report_pairs(difference, n, height + 1 - row, counters);
      // The row just decoded becomes the one to compare with, without a copy. previous_count has
      // to follow the swap, as the vector's size says nothing about its entries.
      std::swap(current, previous);
      previous_count = count;
    }
    // Below the image everything is white, so the last row's own list is already the difference.
    if (s == kOk) s = report_pairs(previous, previous_count, 1, counters);
  } catch (const std::bad_alloc&) {
    s = kNoMemory;
  }
  if (s) {
    clko_cv();
    return s;
  }
  return build_picture(counters, width);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Uncompressed images.

short t1sc_cv(int file) {
  const TiffParameters& p = state.params;
  const int width = static_cast<int>(p.width), height = static_cast<int>(p.length);
  const long per_row = (static_cast<long>(width) + 7) / 8;
  long rows_per_block = 0;
  std::vector<std::uint8_t> buffer = alloc_piece(height, height / 2, per_row, rows_per_block);
  if (rows_per_block < 2) return failed("t1sc_cv", kNoMemory);
  std::vector<std::int32_t> counters;
  std::vector<std::uint8_t> previous, white;
  try {
    counters.assign(static_cast<std::size_t>(width) + 2, 0);
    // White is a 1 bit when photometric is 1, otherwise a 0 bit. The same row serves as the
    // neighbour above the first row and below the last one.
    white.assign(static_cast<std::size_t>(per_row), p.photometric == 1 ? 0xFF : 0x00);
    previous = white;
  } catch (const std::bad_alloc&) {
    return failed("t1sc_cv", kNoMemory);
  }
  if (inko_cv(1, static_cast<long>(width) * 20) != 0) {
    clko_cv();
    return failed("t1sc_cv", kNoMemory);
  }
  // The bits of the last byte that belong to the image.
  const std::uint8_t last_mask =
      width % 8 ? static_cast<std::uint8_t>(0xFF << (8 - width % 8)) : static_cast<std::uint8_t>(0xFF);
  // Works on the packed bytes without a change list: the XOR leaves a 1 for each column whose
  // colour differs, the high bit being the leftmost column.
  auto compare = [&](const std::uint8_t* above, const std::uint8_t* below, int position) -> short {
    for (long j = 0; j < per_row; ++j) {
      std::uint8_t d = static_cast<std::uint8_t>(above[j] ^ below[j]);
      // Padding bits may hold anything; for width 13 the mask is 0xF8 and keeps the five pixels of
      // the last byte.
      if (j == per_row - 1) d &= last_mask;
      if (!d) continue;
      for (int bit = 0; bit < 8; ++bit)
        if (d & (0x80 >> bit))
          if (const short e = puko_cv(static_cast<int>(8 * j + bit), position, counters)) return e;
    }
    return kOk;
  };
  short s = kOk;
  for (long first = 0; first < height && s == kOk;) {
    // The last block may be shorter: 100 rows in blocks of 40 are read as 40, 40 and 20.
    const long rows = std::min<long>(rows_per_block, height - first);
    s = readtifz(file, rows * per_row, buffer.data(), first);
    if (s) break;
    for (long r = 0; r < rows && s == kOk; ++r) {
      const std::uint8_t* row = buffer.data() + r * per_row;
      s = compare(previous.data(), row, static_cast<int>(height + 1 - (first + r)));
      // The row is copied because the next block overwrites the buffer, and its first row must
      // still be compared with the last row of this one.
      std::memcpy(previous.data(), row, static_cast<std::size_t>(per_row));
    }
    first += rows;
  }
  if (s == kOk) s = compare(previous.data(), white.data(), 1);
  if (s) {
    clko_cv();
    return failed("t1sc_cv", s);
  }
  return build_picture(counters, width);
}

// ---------------------------------------------------------------------------------------
// CCITT modified Huffman.

short butab_ccit_cv(std::vector<std::uint16_t>& tree, int colour) {
  try {
    // Each node takes three words: the run that ends there, the child for a 0 bit and the child
    // for a 1 bit. Node 0 is the root, so new nodes are numbered from 1.
    tree.assign(kTreeNodes * 3, kEmpty);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  int next = 1;
  auto add = [&](const CcittCode& code) -> bool {
    int node = 0;
    for (const char* b = code.bits; *b; ++b) {
      std::uint16_t& child = tree[static_cast<std::size_t>(node) * 3 + 1 + (*b == '1')];
      if (child == kEmpty) {
        if (next >= kTreeNodes) return false;
        child = static_cast<std::uint16_t>(next++);
      }
      node = child;
    }
    tree[static_cast<std::size_t>(node) * 3] = static_cast<std::uint16_t>(code.run);
    return true;
  };
  const CcittCode* first = colour ? std::begin(kBlackCodes) : std::begin(kWhiteCodes);
  const CcittCode* last = colour ? std::end(kBlackCodes) : std::end(kWhiteCodes);
  for (const CcittCode* c = first; c != last; ++c)
    if (!add(*c)) return kNoMemory;
  // The extended codes go into both trees, since they are valid for either colour.
  for (const CcittCode& c : kExtendedCodes)
    if (!add(c)) return kNoMemory;
  return kOk;
}

short in_ccit_cv() {
  if (butab_ccit_cv(state.white_tree, 0) != 0 || butab_ccit_cv(state.black_tree, 1) != 0) {
    clbu_ccit_cv();
    return failed("in_ccit_cv", kNoMemory);
  }
  return kOk;
}

void clbu_ccit_cv() {
  state.white_tree = {};
  state.black_tree = {};
}

short ccitrl_ccit_cv(const std::vector<std::uint16_t>& tree, int& bit, std::uint8_t& byte, int& run) {
  // bit and byte belong to the caller and carry over between calls, because a code may straddle
  // bytes: a 4-bit code starting at bit 6 takes the last two bits, fetches a byte and leaves bit
  // at 2. The tree must have been built by in_ccit_cv.
  std::size_t node = 0;
  for (;;) {
    if (bit >= 8) {
      if (const short s = getByt_tfvw_cv(byte)) return s;
      bit = 0;
    }
    const int b = (byte >> (7 - bit)) & 1;
    ++bit;
    const std::uint16_t child = tree[node * 3 + 1 + b];
    if (child == kEmpty) return kCcittError;
    node = child;
    // The first node that carries a run ends the code; this relies on no code being the beginning
    // of another.
    if (tree[node * 3] != kEmpty) {
      run = tree[node * 3];
      return kOk;
    }
  }
}

short cisc_cv(int width, int& count, std::vector<std::int32_t>& list) {
  count = 0;
  int bit = 8;  // every row begins with a fresh byte
  std::uint8_t byte = 0;
  int position = 0;
  bool black = false;
  for (;;) {
    const std::vector<std::uint16_t>& tree = black ? state.black_tree : state.white_tree;
    int run = 0, code = 0;
    // Codes above 63 are partial runs of the same colour and are added up until one of 63 or less
    // closes the run: 130 arrives as 128 and 2, and exactly 64 needs a closing 0.
    do {
      if (const short s = ccitrl_ccit_cv(tree, bit, byte, code)) return s;
      run += code;
      if (position + run > width) return kCcittError;
    } while (code > 63);
    position += run;
    // A white run reaching the row's end adds no change, which keeps the list even: at width 10,
    // runs 3, 4, 3 give {3, 7} and runs 3, 7 give {3, 10}. Runs of length 0 do not advance
    // position, so the limit on count is what ends a row made of them.
    if (!(position == width && !black)) {
      // More changes than pixels: the data is damaged.
      if (count > 2 * width + 2) return kCcittError;
      add_change(list, count, position);
    }
    if (position == width) return kOk;
    black = !black;
  }
}

short t2sc_cv(int file) {
  long size = 0;
  if (const short s = compressed_size(file, size)) return s;
  long per_piece = 0;
  // This allocation only serves to find per_piece, the piece size handed to inby_tfvw_cv; its
  // bytes are not used.
  std::vector<std::uint8_t> probe = alloc_piece(size, 100, 1, per_piece);
  if (per_piece <= 0) return failed("t2sc_cv", kNoMemory);
  probe = {};
  if (const short s = inby_tfvw_cv(per_piece, file, size)) return s;
  const int width = static_cast<int>(state.params.width);
  // Decoded runs are 0 bits (white codes) and 1 bits (black codes); with a min-is-black
  // image the 0 bits are the ink, as every TIFF reader shows them.
  const bool inverted = state.params.photometric == 1;
  // XOR with the full row swaps the colours: at width 10, {3, 7} becomes {0, 3, 7, 10}, and an
  // empty list becomes {0, 10}.
  const std::vector<std::int32_t> whole = {0, width};
  std::vector<std::int32_t> decoded(static_cast<std::size_t>(initial_list_room(width)), 0);
  const short s = convert_rows([&](std::vector<std::int32_t>& list, int& count) {
    if (!inverted) return cisc_cv(width, count, list);
    int n = 0;
    if (const short e = cisc_cv(width, n, decoded)) return e;
    xosc_cv(decoded, n, whole, 2, count, list);
    return short{kOk};
  });
  state.bytes.buffer = {};
  return s ? failed("t2sc_cv", s) : kOk;
}

// ---------------------------------------------------------------------------------------
// PackBits.

void bysc_cv(std::uint8_t byte, int at, int width, bool& black, std::vector<std::int32_t>& list,
             int& count) {
  // A uniform byte can change colour only at its first pixel. In a mixed byte each bit is tested:
  // 0x3C at column 8 after white adds 10 and 14. black carries the colour on to the next byte.
  if (byte == 0x00 || byte == 0xFF) {
    const bool colour = byte == 0xFF;
    if (colour != black && at < width) {
      add_change(list, count, at);
      black = colour;
    }
    return;
  }
  for (int bit = 0; bit < 8 && at + bit < width; ++bit) {
    const bool colour = (byte & (0x80 >> bit)) != 0;
    if (colour != black) {
      add_change(list, count, at + bit);
      black = colour;
    }
  }
}

short pbsc_cv(int width, int row_length, int photometric, std::vector<std::int32_t>& list, int& count) {
  count = 0;
  bool black = false;
  // After the flip a 1 bit is black for either photometric value, as bysc_cv expects.
  const std::uint8_t flip = photometric == 1 ? 0xFF : 0x00;
  int at = 0;
  while (at < row_length) {
    std::uint8_t control = 0;
    if (const short s = getByt_tfvw_cv(control)) return s;
    if (control <= 127) {
      for (int i = 0; i <= control; ++i) {
        std::uint8_t b = 0;
        // The byte is read even when the row is already full, otherwise the next row would start
        // in the middle of this literal run.
        if (const short s = getByt_tfvw_cv(b)) return s;
        // Bytes beyond the row's end are dropped.
        if (at < row_length) bysc_cv(static_cast<std::uint8_t>(b ^ flip), at, width, black, list, count);
        at += 8;
      }
    } else if (control >= 129) {
      std::uint8_t b = 0;
      if (const short s = getByt_tfvw_cv(b)) return s;
      b = static_cast<std::uint8_t>(b ^ flip);
      // Control 254 repeats the byte 3 times, which is 24 pixels. Control 128 matches neither
      // branch and is skipped.
      for (int i = 0; i < 257 - control && at < row_length; ++i, at += 8) bysc_cv(b, at, width, black, list, count);
    }
  }
  // Closes a black run at the image's edge, so that the list stays even.
  if (black) add_change(list, count, width);
  return kOk;
}

short tpsc_cv(int file) {
  long size = 0;
  if (const short s = compressed_size(file, size)) return s;
  long per_piece = 0;
  std::vector<std::uint8_t> probe = alloc_piece(size, 100, 1, per_piece);
  if (per_piece <= 0) return failed("tpsc_cv", kNoMemory);
  probe = {};
  if (const short s = inby_tfvw_cv(per_piece, file, size)) return s;
  const int width = static_cast<int>(state.params.width);
  // Counted in pixels, not bytes: width 13 gives 16, as each row fills whole bytes.
  const int row_length = (width + 7) / 8 * 8;
  const int photometric = state.params.photometric;
  const short s = convert_rows([&](std::vector<std::int32_t>& list, int& count) {
    return pbsc_cv(width, row_length, photometric, list, count);
  });
  state.bytes.buffer = {};
  return s ? failed("tpsc_cv", s) : kOk;
}

// ---------------------------------------------------------------------------------------

void xosc_cv(const std::vector<std::int32_t>& current, int current_count,
             const std::vector<std::int32_t>& previous, int previous_count, int& count,
             std::vector<std::int32_t>& result) {
  // Merges two ascending lists and drops entries found in both: {3, 7} and {5, 7} give {3, 5}, the
  // columns 3 and 4 where the rows differ. result must not be one of the inputs, as it is written
  // while they are read.
  count = 0;
  if (current_count + previous_count > static_cast<int>(result.size()))
    result.resize(result.size() + static_cast<std::size_t>(current_count + previous_count) + 100);
  int i = 0, j = 0;
  while (i < current_count || j < previous_count) {
    if (j >= previous_count || (i < current_count && current[static_cast<std::size_t>(i)] < previous[static_cast<std::size_t>(j)])) {
      result[static_cast<std::size_t>(count++)] = current[static_cast<std::size_t>(i++)];
    } else if (i >= current_count || previous[static_cast<std::size_t>(j)] < current[static_cast<std::size_t>(i)]) {
      result[static_cast<std::size_t>(count++)] = previous[static_cast<std::size_t>(j++)];
    } else {
      ++i;
      ++j;
    }
  }
}

}  // namespace ambrix
