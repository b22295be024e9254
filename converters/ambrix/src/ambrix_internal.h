// The converter's routines and its process-wide state for the length of one conversion.
#pragma once
#include <cstdint>
#include <vector>

namespace ambrix {

// Statuses.
constexpr short kOk = 0;
constexpr short kOpenFailed = 113;
constexpr short kReadError = 115;
constexpr short kBadByteOrder = 116;
constexpr short kBadDirectoryOffset = 118;
constexpr short kTooFewTags = 119;
constexpr short kNoMemory = 120;
constexpr short kBadFieldType = 121;
constexpr short kColour = 122;
constexpr short kHalftone = 123;
constexpr short kBadCompression = 125;
constexpr short kBadFillOrder = 126;
constexpr short kBadOrientation = 127;
constexpr short kDefective = 128;
constexpr short kCoordinateError = 134;
constexpr short kCcittError = 135;
constexpr short kBadRational = 136;
constexpr short kBadVersion = 137;
constexpr short kScNoMemory = 1000;
constexpr short kScAccess = 1001;
constexpr short kScCreate = 1002;
constexpr short kScWrite = 1003;
constexpr short kScHeader = 1004;
constexpr short kScClose = 1005;
constexpr short kScPixelSize = 1006;
constexpr short kScData = 32000;

constexpr int kEndMark = 32000;
constexpr int kPiece = 65535;
// Changes of colour a conversion collects at most: beyond them no SC character can hold
// the scan lines, and the work file would grow without bound on damaged data.
constexpr long kMaxPairs = 4000000;

// Records a failing routine in the library's error structure; returns the status.
short failed(const char* routine, short status);

// One directory entry as stored.
struct TiffEntry {
  std::uint16_t tag = 0, type = 0;
  std::uint32_t count = 0, value = 0;
};

struct TiffParameters {
  std::uint32_t width = 0, length = 0;
  std::uint16_t bits_per_sample = 1, compression = 1, photometric = 0, thresholding = 1,
                fill_order = 1, orientation = 1, samples_per_pixel = 1;
  std::uint32_t strip_count = 0;
  std::vector<std::uint32_t> strip_offsets;
  std::uint32_t rows_per_strip = 0;
  std::uint32_t byte_count_count = 0;
  std::vector<std::uint32_t> strip_byte_counts;
  std::uint16_t min_sample = 0, max_sample = 1;
  double x_resolution = 300.0, y_resolution = 300.0, x_position = 0.0, y_position = 0.0;
  std::uint16_t resolution_unit = 2;
  int big_endian = 0;
  bool scattered = false;   // strips not one after another
};

// A converted image: extents T, L, W, R, first and last non-empty line, lowest and highest
// black position; the scan lines one after another, each ended by 32000; the 0-based start
// of each line.
struct ScanLinePicture {
  std::int16_t extents[8] = {};
  std::vector<std::int16_t> transitions;
  std::vector<std::int32_t> line_starts;
  std::int32_t total = 0;
  std::int32_t lines = 0;
};

// The coordinate store: pairs (column, position) in a block buffer that spills to an
// unnamed work file.
struct CoordinateStore {
  std::vector<std::int16_t> block;   // 2 words a pair
  long capacity = 0;                 // pairs a block holds
  long fill = 0;                     // pairs in the current block
  long block_first = 0;              // number of the current block's first pair
  long in_file = 0;                  // pairs written to the work file
  long total = 0;                    // pairs stored
  int direction = 0;                 // 1: read back from the last pair
  bool block_written = false;        // the current block is in the file
  bool freed = false;                // the block was given up (clrko_cv)
  int file = -1;                     // the work file's handle
};

// Process-wide state of one conversion.
struct State {
  TiffParameters params;
  std::vector<TiffEntry> entries;
  ScanLinePicture picture;
  CoordinateStore store;
  // The byte reader of compressed data.
  struct ByteReader {
    std::vector<std::uint8_t> buffer;
    long size = 0;         // bytes the buffer holds
    long used = 0;         // bytes handed out of it
    long remaining = 0;    // bytes of data not yet read into the buffer
    long position = 0;     // file position of the next read
    int file = -1;
  } bytes;
  // CCITT decoding trees: three words a node (run length, child 0, child 1).
  std::vector<std::uint16_t> white_tree, black_tree;
  int pair_block_for_tests = 0;
  bool fail_work_file_writes = false;
  long work_files = 0;
};
extern State state;

// TIFF reader.
short readtifh(int file, int& big_endian);
short readtifp(int file, int big_endian);
short readinto(int file, std::vector<std::uint32_t>& out, std::uint32_t count, std::uint16_t type,
               std::uint32_t value, int big_endian);
std::uint32_t analyset(short& status, std::uint32_t count, std::uint16_t type, std::uint32_t value,
                       short count_status);
short read_rationals(int file, const TiffEntry& entry, int big_endian, std::vector<double>& out);
short readtifz(int file, long byte_count, std::uint8_t* buffer, long first_row);
short readtif(int file, long byte_count, std::uint8_t* buffer, long& position, long& got);
short compressed_size(int file, long& size);
short inby_tfvw_cv(long buffer_size, int file, long data_size);
short getByt_tfvw_cv(std::uint8_t& byte);
// Piece allocator: a buffer of one piece for n elements of s bytes in at most m pieces of
// at most 65535 bytes; empty when none can be had (elements 0).
std::vector<std::uint8_t> alloc_piece(long n, long m, long s, long& per_piece);

// Row decoders.
short t1sc_cv(int file);
short in_ccit_cv();
short butab_ccit_cv(std::vector<std::uint16_t>& tree, int colour);
short ccitrl_ccit_cv(const std::vector<std::uint16_t>& tree, int& bit, std::uint8_t& byte, int& run);
short cisc_cv(int width, int& count, std::vector<std::int32_t>& list);
short t2sc_cv(int file);
void clbu_ccit_cv();
short pbsc_cv(int width, int row_length, int photometric, std::vector<std::int32_t>& list, int& count);
short tpsc_cv(int file);
void bysc_cv(std::uint8_t byte, int at, int width, bool& black, std::vector<std::int32_t>& list,
             int& count);
void xosc_cv(const std::vector<std::int32_t>& current, int current_count,
             const std::vector<std::int32_t>& previous, int previous_count, int& count,
             std::vector<std::int32_t>& result);

// Column scan-line builder.
short inko_cv(int direction, long pairs);
short puko_cv(int column, int position, std::vector<std::int32_t>& counters);
short wrtko_cv(int column, int position);
short clrko_cv();
short irdko_cv();
short getko_cv(int& column, int& position);
short clko_cv();
short ibu2_cv(std::vector<std::int32_t>& counters, int columns, long& total);
short kosc_cv(std::vector<std::int32_t>& starts, int columns, long total);
// After a decoder collected the changes: builds the picture (every path closes the store).
short build_picture(std::vector<std::int32_t>& counters, int columns);
short storepic();

// SC character writer.
short write_tiff_character(const char* sc_path, int number, ScanLinePicture& picture,
                           const TiffParameters& params);
short write_bitmap_character(const char* sc_path, int number, int width, int height,
                             int x_per_metre, int y_per_metre, std::int16_t* header_buffer,
                             std::int16_t* work_buffer, std::int32_t* index,
                             std::int16_t* transitions);
// Pixel-size words of a TIFF image: 68, 69, 60, 70; false when they do not fit the header.
bool tiff_pixel_words(const TiffParameters& params, int words[4]);

}  // namespace ambrix
