// The chunked QI typeface file and the library that creates, opens, updates and saves it.
//
// A QI file is a 112-byte header with a directory of eight chunks, FDBL, FOHD, SCAL,
// FINF, FORT, FOGL, QKDR and QKDT, followed by the chunks. Every integer is in the
// file's byte order (the 16-bit word at offset 2: bytes 01 01 little-endian, anything
// else big-endian); the library writes little-endian files and keeps the order of a
// file it opens. One QI_FILE object stands for one open file.
//
// Statuses (0 = done): 2 file missing, 3 read error, 4 write error, 5 file or temporary
// file cannot be opened, 6 file exists (create), 7 not writable, 8 not readable,
// 9 old file cannot be removed, 10 rewritten file cannot take the old path, 16 directory
// cannot grow in disk mode, 17 out of memory, 18 character not found / no next or
// previous / record outside the data chunk, 19 character already present (new),
// 20 layout cannot be repaired, 21 empty path, 22 opened read-only, 23 seek failed,
// 24 bad chunk directory, 25 the folder cannot hold the save journal (nothing
// written), 30 the caller's contour or point capacity does not fit the
// character (also: a glyph whose values cannot be stored), 50 no character data (read)
// or no characters (save), 60 bad FDBL (key width neither 4 nor 2, or a header-block
// size other than key width + 24), 61 character record inconsistent with the
// directory, 62 no character number left for append.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "save_journal.h"

namespace qi {
enum Status : int {
  kOk = 0,
  kMissing = 2,
  kReadError = 3,
  kWriteError = 4,
  kCannotOpen = 5,
  kExists = 6,
  kNotWritable = 7,
  kNotReadable = 8,
  kCannotRemove = 9,
  kCannotRename = 10,
  kDirectoryFull = 16,
  kNoMemory = 17,
  kNotFound = 18,
  kPresent = 19,
  kBadLayout = 20,
  kEmptyPath = 21,
  kReadOnly = 22,
  kSeekFailed = 23,
  kBadDirectory = 24,
  kNoJournal = 25,
  kCapacity = 30,
  kNoData = 50,
  kBadKeyWidth = 60,
  kBadRecord = 61,
  kNoNumber = 62,
};

// File commands of qifile_command.
enum Command : int {
  kOpenUpdate = 1,
  kCreate = 2,
  kSave = 3,
  kOpenReadOnly = 4,
  kClose = 6,
  kDiscard = 7,
};

// Character operations of qifile_char_op.
enum CharOp : int {
  kRead = 1,
  kNext = 2,
  kWrite = 3,
  kNew = 4,
  kAppend = 5,
  kDelete = 6,
  kPrevious = 7,
};

// Chunks in directory order.
enum Chunk : int { kFDBL, kFOHD, kSCAL, kFINF, kFORT, kFOGL, kQKDR, kQKDT, kChunkCount };

// Value kinds of a font-information item.
enum InfoKind : std::int16_t { kNumber = 0, kText = 1, kLines = 2, kOther = 3 };

constexpr int kHeaderBytes = 112;
constexpr int kNewFileBytes = 296;
constexpr int kInfoSlots = 285;
constexpr int kDirectoryStep = 1200;

// Item ids of the font-information items that the library itself treats specially.
constexpr int kComment = 17;
constexpr int kFamilyClass = 257;
constexpr int kTTName = 285;
}  // namespace qi

// One font-information item (slot id - 1 of the item table).
struct QI_INFO {
  std::int16_t id = 0;
  std::int16_t kind = qi::kOther;
  std::int32_t number = 0;
  std::string text;         // owned bytes, not terminated (may hold zero padding)
  std::uint16_t lines = 0;  // line count of a several-lines item
  std::uint16_t length = 0; // value length in bytes: 0 no value, 4 for a number
  bool from_kfm = false;    // the lines of a TTName came from KFM texts (not from FINF)
};

// The item table, indexed by id - 1.
struct QI_FINF {
  std::vector<QI_INFO> items;
  // The table was read in the tracing program's key set (QI_OPTIONS::extended_keys): its
  // writers print the keys 286 to 307 it holds too.
  bool extended_keys = false;
  int Slots() const { return static_cast<int>(items.size()); }
  // Grows the table to at least n slots (ids 1..n); false when memory runs out.
  bool Grow(int n);
  // The item of an id, or null when the table does not reach it.
  QI_INFO* Find(int id);
  const QI_INFO* Find(int id) const;
};

// A list of pairs of 16-bit values (FORT, FOGL).
struct QI_PAIRS {
  int capacity = 0;
  int count = 0;
  std::vector<std::int16_t> first;
  std::vector<std::int16_t> second;
};

// The font metrics kept in FOHD.
struct QI_METRICS {
  std::int32_t em_size = 15000;
  std::int32_t cap_height = 10000;
  std::int32_t x_height = 7000;
  std::int32_t distance = 3750;
  std::int16_t angle = 0;
  std::int16_t value2 = 0;
  std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct QI_CHUNK {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::vector<std::uint8_t> data;  // QKDT's only in memory mode
  int field = -1;                  // position of the offset field in the header, -1 for the header
};

// Options of a QI object that some users of the library need: opening and creating
// without the access tests (a failed open is then 5 in every case, and create replaces an
// existing file), and the range keys 286 to 291 (Unicoderange_0 to Unicoderange_3,
// Codepagerange_0, Codepagerange_1) read from a KFM text as numbers.
struct QI_OPTIONS {
  bool skip_access_tests = false;
  bool range_keys_as_numbers = false;
  // The tracing program's key set: the range keys and the further keys 292 to 307
  // (PCLT_Fontnumber to PCLT_Serifstyle, Default_Char, Break_Char, MaxContext,
  // AscenderVHEA, DescenderVHEA, LineGapVHEA) read from a KFM text, with their kinds.
  bool extended_keys = false;
  // For tests of interrupted writes: the number of file writes that succeed before
  // every further write fails (negative: no write fails); the writes of the save
  // journal count as well.
  long writes_before_failure = -1;
  // Saves without the journal where the folder cannot hold one (the user was told);
  // else such a save is refused with status 25.
  bool unprotected_saves = false;
};

// The character block read last: where it lies (valid until the next read or write of
// the file) and the start positions of its contour, point and hint parts.
struct QI_BLOCK {
  const std::uint8_t* header = nullptr;
  std::uint32_t length = 0;
  std::uint32_t contours = 0, points = 0, hints = 0;
  std::uint32_t hint_length = 0;
};

struct QI_FILE {
  QI_OPTIONS options;
  int mode = 0;       // 0 disk mode, 1 memory mode
  int open_type = 0;  // 1 update, 2 created, 4 read-only
  std::string path;
  std::FILE* fp = nullptr;
  QI_CHUNK header;  // 112 bytes, rebuilt in the written form
  QI_CHUNK chunk[qi::kChunkCount];
  std::uint32_t file_length = 0;
  std::uint32_t char_count = 0;
  std::uint16_t fdbl[4] = {259, 4, 2, 28};
  int key_width = 4;
  int block_size = 28;  // size of a character's header block
  bool big_endian = false;
  std::vector<std::uint8_t> record;  // packing buffer of one character record
  std::vector<std::uint8_t> stored;  // reading buffer
  QI_BLOCK block;                    // the block of the last qifile_read_block
  QI_PAIRS fort, fogl;
  QI_FINF finf;
  QI_METRICS metrics;
  bool created_here = false;
  // The bytes in front of the data as they stand on the disk since the last save (empty
  // when not known), so that a save writes only what changed; and in memory mode the
  // data offset at which the disk holds the data as in memory, with the range of it
  // written since.
  // Non-zero when the file was opened for update with a directory that names records
  // outside the data chunk: every write, delete and save is refused with this status
  // (the status a read of such a record gets) and the file is never changed.
  int refuse_writes = 0;
  std::vector<std::uint8_t> front_on_disk;
  // The directory's entries sorted by key (key, entry), for look-ups and for the next
  // and previous characters; rebuilt when an entry's key changes.
  std::vector<std::pair<std::uint32_t, int>> key_order;
  bool key_order_valid = false;
  // The directory's entries sorted by record offset (offset, entry), for the lowest
  // record and the record that follows another; kept up to date by the writes.
  std::vector<std::pair<std::uint32_t, int>> offset_order;
  bool offset_order_valid = false;
  // The directory entries changed in memory since the last save (first, end): outside
  // them the directory stands on the disk as in memory while front_on_disk is known.
  std::uint32_t dir_dirty_from = ~0u, dir_dirty_to = 0;
  std::uint64_t data_on_disk_at = ~0ull;
  // A read-only object in disk mode: the data chunk as read once at open (empty when it
  // was too large or could not be read; the characters are then read from the disk).
  std::vector<std::uint8_t> data_image;
  // Disk mode: a copy of a record rewritten in its place lies past the file's length
  // (cut off by the next save, or at close).
  bool copy_past_end = false;
  std::uint64_t data_dirty_from = ~0ull, data_dirty_to = 0;

  // Every call that writes the file is one save through the rollback journal beside it
  // (see save_journal.h): it leaves the old or the new typeface whole. A call whose
  // write failed has put the file back as it was before the call; its status then
  // stays, and every later write, delete and save of the object returns it.
  std::unique_ptr<save_journal::Journal> journal;
  int failed = 0;
  std::uint32_t disk_count = 0;  // characters the file on the disk holds since the last save

  int EntryBytes() const { return key_width + 8; }
  // Byte-order accessors of the file.
  std::uint16_t Get16(const std::uint8_t* p) const;
  std::uint32_t Get32(const std::uint8_t* p) const;
  void Put16(std::uint8_t* p, std::uint32_t v) const;
  void Put32(std::uint8_t* p, std::uint32_t v) const;
  std::uint32_t Key(int index) const;  // key of directory entry index
};

// File command (see qi::Command). For open and create a new object is stored in the
// reference; a failed command frees it and sets the reference to null. The memory
// size (bytes) asks for memory mode (on open when it holds the data chunk, on create
// whenever it is non-zero).
void qifile_command(int command, QI_FILE*& file, const char* path, long memory_size, int& status);
// The same with the options of the new object (open and create; other commands ignore them).
void qifile_command(int command, QI_FILE*& file, const char* path, long memory_size, int& status,
                    const QI_OPTIONS& options);

// Character operation (see qi::CharOp) with the glyph arrays of the QK records:
// header h[17] floats, contour area (two length words, six words a contour) with its
// capacity in words, kinds, x and y with the point capacity. For write, new and append
// the contour area must already be built from the points. For next, previous and
// append the number is updated to the character found or assigned. Other operation
// codes return at once without touching the status.
void qifile_char_op(int operation, QI_FILE*& file, long& char_number, float* header,
                    std::int16_t* contour_area, int contour_capacity, std::int16_t* kinds, float* x,
                    float* y, int point_capacity, int& status);

// Reads the block of a character (operation 1 read, 2 next, 7 previous; the number is
// updated for next and previous) and fills the file's block descriptor after checking
// that its parts fit together (61 when they do not).
int qifile_read_block(QI_FILE* file, int operation, long& number);
// Stores the packed block held in the file's record buffer as the character (3 write,
// 4 new, 5 over an existing one); its number and total length are set here.
int qifile_store_block(QI_FILE* file, int operation, long& number);

// Adds the pair unless an equal pair is present; returns its index, 17 when the list
// cannot grow.
int qifile_add_pair(std::int16_t first, std::int16_t second, QI_PAIRS& pairs, int& index);

// The item list: keyword, id and kind of every named font-information item, in the
// order of the KFM text.
struct QI_ITEM_NAME {
  const char* keyword;
  int id;
  std::int16_t kind;
};
const std::vector<QI_ITEM_NAME>& qifile_item_names();
// The item name entry of an id, or null.
const QI_ITEM_NAME* qifile_item_name(int id);
// The value kind of an id (kOther for an id without a name).
std::int16_t qifile_item_kind(int id);

// Companion KFM text (AFM-like lines between "StartFontMetrics" and "EndFontMetrics").
// Operation 4 reads the companion of the file (path with its last two characters
// replaced by "kfm") into the object's items, 3 writes them; others do nothing (0).
int qifile_kfm_io(int operation, int replace, QI_FILE* file);
int qifile_read_kfm(const char* path, int replace, QI_FINF& items);
int qifile_read_kfm(const char* path, int replace, QI_FINF& items, const QI_OPTIONS& options);
// The keyword and value kind of the range keys 286 to 291 (numbers when the options say
// so), or null for another id.
const QI_ITEM_NAME* qifile_range_item_name(int id);
// The keyword and kind of the keys 286 to 307 of the tracing program's set, or null.
// The writers print those keys the table holds after the others.
const QI_ITEM_NAME* qifile_extended_item_name(int id);
int qifile_write_kfm(const QI_FINF& items, int replace, const char* path);
int qifile_print_keys(const QI_FINF& items, std::FILE* stream);
// Sets one item: the number for a number id, the text (its strlen bytes) otherwise.
// 19 when the item holds a value and replace is zero; 17 when the table cannot grow.
int qifile_set_key(QI_FILE* file, int id, long number, const char* text, int replace);
// Reads one item: a text item's bytes (without trailing zero padding) into text and
// their count into length, a number item's value into length. 0, or 18 when the item is
// absent or holds no value. text may be null for a number item.
int qifile_get_key(const QI_FILE* file, int id, long* length, std::string* text);

// Pieces of the record layout, exposed for the tools that inspect QI files.
namespace qi {
// Packs a glyph into one character record of the given key width; returns a status.
int PackRecord(const QI_FILE& file, std::uint32_t key, float* header, const std::int16_t* area,
               int area_capacity, std::int16_t* kinds, float* x, float* y, int point_capacity,
               std::vector<std::uint8_t>& record);
// Unpacks a record (already checked against the directory length).
int UnpackRecord(const QI_FILE& file, const std::uint8_t* record, std::uint32_t length,
                 float* header, std::int16_t* area, int area_capacity, std::int16_t* kinds,
                 float* x, float* y, int point_capacity);
}  // namespace qi
