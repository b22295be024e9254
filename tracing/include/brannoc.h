// Brannoc: traces the scanned characters of an SC font into QK outlines written into a
// QK font.
//
// Both entry points take the same sixteen arguments: the SC path, the QK path (created
// when missing), the typeface name written into a new QK font (at most 10 characters),
// the selection mode (0 all characters, 1 the first-character argument alone, 2 the
// range first .. last), the overwrite flag (0 keeps characters already in the QK font),
// the first and last character, the tracing parameters, six buffers of fixed size that
// the caller owns (sizes below) and the status out.
//
// Statuses: 0 done, 1 a buffer is missing or working storage could not be obtained,
// 2 a new QK file could not be created, 3 the existing QK file could not be opened,
// 4 the SC file could not be opened, 5 an SC character could not be read, 6 the single
// character is not in the SC font, 7 tracing a character failed, 8 writing a QK
// character failed, 9 writing the QK file to disc failed, 10 closing the QK file failed,
// 11 at least one character already present was kept (overwrite off). Any selection mode
// other than 0, 1 and 2 is refused with status 5 before a file is opened.
#pragma once
#include <cstdint>

// The tracing parameter block. It sits at the start of the 128-byte block the callers
// pass; the tracer reads it only.
struct TraceParams {
  std::int32_t dust_limit = 0;        // contours of at most this area (square pixels) are dropped
  std::int32_t one_to_one_limit = 0;  // contours below this area stay corner polygons
  std::int16_t tolerance_mode = 0;    // 0 estimated, 1 interpolated from ranges, 2 fixed
  // (low, high) pairs: tolerance (pixels), corner size (pixels), minimum line length
  // (percent), corner angle (degrees).
  double ranges[8] = {};
  // Fixed tolerance (pixels), corner size (pixels), minimum line length (pixels), corner
  // angle (degrees).
  double fixed[4] = {};
};
static_assert(sizeof(TraceParams) <= 128, "the parameter block is at most 128 bytes");

namespace brannoc {
constexpr int kScBufferWords = 1000000;
constexpr int kRecordBufferWords = 1000000;
constexpr int kQkBufferWords = 300000;
constexpr int kPointCapacity = 30000;
constexpr int kRunWordCapacity = 1000000;
constexpr int kScUnit = 21;
constexpr int kQkUnit = 22;
}  // namespace brannoc

// Does the work; shows nothing.
extern "C" void convert_sc_to_qk(const char* sc_path, const char* qk_path, const char* typeface,
                                 int mode, int overwrite, int first, int last,
                                 const TraceParams* params, std::int16_t* sc_buffer,
                                 std::int16_t* record_buffer, std::int16_t* qk_buffer, float* x,
                                 float* y, std::int16_t* kinds, std::int16_t* run_words,
                                 int* status);

// convert_sc_to_qk inside the library's own module state, then the message of the status
// (statuses 1 to 11) in a message box with an OK button.
extern "C" void SCtoQK(const char* sc_path, const char* qk_path, const char* typeface, int mode,
                       int overwrite, int first, int last, const TraceParams* params,
                       std::int16_t* sc_buffer, std::int16_t* record_buffer,
                       std::int16_t* qk_buffer, float* x, float* y, std::int16_t* kinds,
                       std::int16_t* run_words, int* status);

namespace brannoc {
// A tracer with SCtoQK's arguments (tests give one that writes a known QK font).
using Tracer = void (*)(const char* sc_path, const char* qk_path, const char* typeface, int mode, int overwrite,
                        int first, int last, const TraceParams* params, std::int16_t* sc_buffer,
                        std::int16_t* record_buffer, std::int16_t* qk_buffer, float* x, float* y,
                        std::int16_t* kinds, std::int16_t* run_words, int* status);
// The work areas of one tracing run, the caller's: the record-file buffer and the packed
// points of the open font (1,000,000 words each), the tracer's work area (600,000
// bytes), the x and y coordinates (30,000 floats each) and the point kinds (30,000).
struct TraceAreas {
  std::int16_t* records;
  std::int16_t* points;
  std::int16_t* work;
  float* x;
  float* y;
  std::int16_t* kinds;
};
// Traces the SC font at scPath into the QK font at qkPath under the caller tag "Tracer"
// (the tracer shows its own messages), with a zero-filled block of 2,000,000 bytes of
// run words for the call: the tracer's status, 1 when the block cannot be had.
int ConvertSCtoQK(const char* scPath, const char* qkPath, const TraceParams& params, int selection, int overwrite,
                  int first, int last, const TraceAreas& areas, Tracer tracer = &SCtoQK);
// The same with areas of its own, made for the call.
int ConvertSCtoQK(const char* scPath, const char* qkPath, const TraceParams& params, int selection, int overwrite,
                  int first, int last, Tracer tracer = &SCtoQK);
}  // namespace brannoc

// The message text of a status (string 1 + status of the library's table), empty for 0
// and above 11.
const char* brannoc_status_text(int status);

// The record-file routines the driver calls; tests replace them to reach the failures
// that a healthy file system does not produce. Null members restore the real ones.
struct BrannocRecordCalls {
  void (*rws)(int& command, int& unit, const char* name, std::int16_t* buffer, int& length,
              char* mode, int& status, int name_length) = nullptr;
  void (*rwbqk)(const char* command, int& unit, int& char_number, char* mode, const char* kind,
                std::int16_t* buffer, int& buffer_length, float* header,
                std::int16_t* contour_area, int& contour_capacity, std::int16_t* point_words,
                int& point_word_capacity, short* kinds, float* x, float* y, int& point_capacity,
                int& status, int command_length, int mode_length, int kind_length) = nullptr;
};
void brannoc_set_record_calls(const BrannocRecordCalls& calls);

struct ErrorStructure;
// The library's error structure (recorded by the tracing stages during a call).
ErrorStructure& brannoc_error_structure();
