// The customer glyph format: character numbers and index entries, the encoder of BE
// points into path words and the decoder of path words into points.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

#include "char_geometry.h"
#include "nadrel_state.h"

namespace nadrel {

// Encoding turns a character's points into 32-bit words, appends them to state.file.data and
// records where they begin in state.file.index. Decoding walks such words back into point arrays
// and hands them to WriteBEFromMarbec. In both directions a word with bit 31 set is a command, and
// a word with it clear is a point holding x in the high half and y in the low half. Messages go
// through print, which also gathers them in state.outcome, the record that Summary condenses for
// the user.
State state;

// Text beyond 1023 characters is cut off to fit the buffer.
std::string format(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

void print(const std::string& line, bool err, bool problem) {
  std::FILE* f = err ? stderr : stdout;
  std::fputs(line.c_str(), f);
  std::fputc('\n', f);
  state.outcome.lines.push_back(line);
  // Later problems do not replace the first one, which Summary returns instead of the count.
  if (problem && state.outcome.first_error.empty()) state.outcome.first_error = line;
}

std::string Outcome::Summary() const {
  if (!first_error.empty()) return first_error;
  return format("%d characters converted.", converted);
}

const Outcome& LastOutcome() { return state.outcome; }

// Each hundred of numbers takes 128 entries, of which cells 1 to 99 use the first 99. Number 205
// gives 2 * 128 + 5 - 1 = 260; 200 has cell 0 and so gives -1.
int IndexEntryOf(int number) {
  if (number < 0) return -1;
  const int cell = number % 100;
  if (cell == 0) return -1;
  const long entry = static_cast<long>(number / 100) * 128 + cell - 1;
  return entry < kIndexEntries ? static_cast<int>(entry) : -1;
}

// Undoes IndexEntryOf for entries whose remainder by 128 is at most 98: 260 gives 200 + 4 + 1 =
// 205. Higher remainders yield numbers that IndexEntryOf does not map back to the same entry.
int CharacterOfEntry(int entry) { return (entry / 128) * 100 + entry % 128 + 1; }

}  // namespace nadrel

using nadrel::format;
using nadrel::print;
using nadrel::state;

namespace {
constexpr std::uint32_t kCommand = 0x80000000u;
constexpr std::uint32_t kFirst = 1u << 0, kSenseMinus = 1u << 1, kSensePlus = 1u << 2,
                        kStraight = 1u << 3, kArcs = 1u << 4, kBezier = 1u << 5;

void skipped(int number, const char* why) {
  print(format("character %d skipped: %s", number, why), true, true);
}
}  // namespace

// Builds and checks all words in a local vector first, so a character that fails leaves the data
// block and the index as they were.
void EncodeMarbecChar(const std::int16_t* contour_area, const float* header, const short* kinds,
                      const float* x, const float* y, int* status) {
  int st = 0;
  const int number = static_cast<int>(header[3]);
  const int n = std::max(0, static_cast<int>(header[7]));
  const double w = header[8], l = header[9];
  const int entry = nadrel::IndexEntryOf(number);
  if (entry < 0) {
    skipped(number, "its number has no entry in the index");
    *status = nadrel::kSkipped;
    return;
  }
  // Written as !(w > 0) so that a NaN width is refused too; w is the divisor in point().
  if (!(w > 0) || !std::isfinite(w) || !std::isfinite(l)) {
    skipped(number, "its total width is not above 0");
    *status = nadrel::kSkipped;
    return;
  }
  // The words of the character, checked before anything is entered.
  std::vector<std::uint32_t> words;
  // Set by point(), which can only return a placeholder 0; the test after the loop keeps such
  // words out of the file.
  bool outside = false;
  auto point = [&](int i) -> std::uint32_t {
    // The width is scaled to 8192 units and y is flipped. With w = 1000 and l = 0, the point (500,
    // 250) becomes x = 4096 + 12288 = 16384 and y = 20479 - 2048 = 18431. The limit of 32767 keeps
    // bit 31 clear, so a point cannot read as a command.
    const double px = std::trunc((x[i] + l) * 8192.0 / w + 12288.0);
    const double py = std::trunc(20479.0 - y[i] * 8192.0 / w);
    if (!(px >= 0 && px <= 32767 && py >= 0 && py <= 32767)) {
      outside = true;
      return 0;
    }
    return static_cast<std::uint32_t>(px) * 65536u + static_cast<std::uint32_t>(py);
  };
  std::uint32_t command = kCommand | kFirst;
  // Index of the last start or anchor not yet written. It is held back so that the command of the
  // next run precedes it. A contour's final point is therefore never written: kinds 12, 15, 15, 15
  // give one command and the points 0, 1 and 2.
  int pending = -1;
  int contour = 0;
  // A failing case does not advance i, and its break leaves only the switch or the inner loop, so
  // the test of st is what ends this loop.
  for (int i = 0; i < n && st == 0;) {
    switch (kinds[i]) {
      case 12: {
        pending = i;
        ++contour;
        int sense = 0, level = 0, first = 0, last = 0, found = 0;
        qk4poi_(contour_area, contour, sense, level, first, last, found);
        if (found != 0 || (sense != -1 && sense != 1)) {
          st = nadrel::kBadSense;
          break;
        }
        command |= sense == -1 ? kSenseMinus : kSensePlus;
        ++i;
        break;
      }
      case 15:
        words.push_back(command | kStraight);
        while (i < n && kinds[i] == 15) {
          if (pending >= 0) words.push_back(point(pending));
          pending = i++;
        }
        // The first-word and sense bits belong to one command only; repeated, they would make the
        // decoder start a new character or contour.
        command = kCommand;
        break;
      case 14:
        words.push_back(command | kBezier);
        while (i < n && kinds[i] == 14) {
          if (i + 2 >= n || kinds[i + 1] != 14 || kinds[i + 2] != 15) {
            st = nadrel::kBadBezier;
            break;
          }
          if (pending >= 0) words.push_back(point(pending));
          words.push_back(point(i));
          words.push_back(point(i + 1));
          pending = i + 2;
          i += 3;
        }
        command = kCommand;
        break;
      default:
        st = nadrel::kBadKind;
        break;
    }
  }
  if (st != 0) {
    print(format("character %d: %s", number,
                 st == nadrel::kBadSense    ? "a contour's sense of rotation is neither -1 nor +1"
                 : st == nadrel::kBadBezier ? "a Bezier segment is not two control points and an anchor"
                                            : "a point of unknown kind"),
          true, true);
    *status = st;
    return;
  }
  if (outside) {
    skipped(number, "a point lies outside the file's coordinates");
    *status = nadrel::kSkipped;
    return;
  }
  // A character without segments keeps its first command, so that it reads back empty.
  if (words.empty()) words.push_back(command);
  auto& data = state.file.data;
  if (data.size() + 4 * words.size() > nadrel::kDataBlockBytes) {
    skipped(number, "the data block of 40,000,000 bytes is full");
    *status = nadrel::kSkipped;
    return;
  }
  const std::size_t at = data.size();
  const long offset = static_cast<long>(at) + nadrel::kDataOffset;
  try {
    data.resize(at + 4 * words.size());
  } catch (const std::bad_alloc&) {
    skipped(number, "no memory");
    *status = nadrel::kSkipped;
    return;
  }
  for (std::size_t k = 0; k < words.size(); ++k) nadrel::put32(&data[at + 4 * k], words[k]);
  // Entered only once the space exists. If a number comes twice, the entry points to the later
  // words and the earlier ones stay in the block.
  state.file.index[static_cast<std::size_t>(entry)] = static_cast<std::uint32_t>(offset);
  print(format("CHARNUM: %d %x highbyte %x lowbyte %x offind %d offset %ld", number, number,
               number / 100, number % 100, entry, offset));
  *status = 0;
}

void DecodeMarbecChar(const std::uint8_t* start, const std::uint8_t* end, int number,
                      int* status) {
  // Room for the closing points that the writer adds (one a contour at most).
  // The areas are made once for the thread: a file of a few thousand characters would
  // otherwise make and clear 600 KB for each of them. Only the points decoded below are
  // read, so the areas are not cleared between characters.
  constexpr int kRoom = 2 * nadrel::kPointCapacity;
  thread_local std::vector<short> kinds;
  thread_local std::vector<float> x, y;
  try {
    kinds.resize(kRoom);
    x.resize(kRoom);
    y.resize(kRoom);
  } catch (const std::bad_alloc&) {
    print("malloc failed", false, true);
    *status = nadrel::kNoMemory;
    return;
  }
  enum class Run { kStraight, kBezier } run = Run::kStraight;
  bool first_word = true, start_next = false, anchor_next = false;
  int controls = 0, n = 0, st = 0;
  for (const std::uint8_t* p = start;; p += 4) {
    // Running out of data ends the character but does not discard it: the points so far are still
    // written, and the status reports the end of data.
    if (end - p < 4) {
      print("exiting due to EOF");
      st = nadrel::kEndOfData;
      break;
    }
    const std::uint32_t w = byteio::load_u32be(p);
    if (w & kCommand) {
      if ((w & kFirst) && !first_word) break;  // the next character begins
      first_word = false;
      if (w & kArcs) {
        print("now arcs follow...not supported !!!!", false, true);
        *status = nadrel::kArcs;
        return;
      }
      // A sense bit marks a new contour, so the next point gets kind 12 whichever run is active.
      if (w & (kFirst | kSenseMinus | kSensePlus)) start_next = true;
      if (w & kStraight) run = Run::kStraight;
      if (w & kBezier) {
        run = Run::kBezier;
        anchor_next = true;
      }
      continue;
    }
    first_word = false;
    if (n >= nadrel::kPointCapacity) {
      skipped(number, "it has more than 30,000 points");
      *status = nadrel::kSkipped;
      return;
    }
    short kind = 13;
    if (start_next || n == 0) {
      kind = 12;  // a character's first point always starts a contour
      controls = 0;
    } else if (run == Run::kBezier) {
      // The first point after a Bezier command is the anchor the encoder held back, then two
      // controls and an anchor repeat: 13, 14, 14, 13, 14, 14.
      if (anchor_next || controls == 2) {
        kind = 13;
        controls = 0;
      } else {
        kind = 14;
        ++controls;
      }
    }
    // Cleared together because a contour's start also serves as the anchor of a Bezier run: 12,
    // 14, 14, 13.
    start_next = anchor_next = false;
    kinds[static_cast<std::size_t>(n)] = kind;
    // Coordinates stay in file units here; the encoder's scaling and flip are not undone before
    // the call below.
    x[static_cast<std::size_t>(n)] = static_cast<float>((w >> 16) & 0x7FFF);
    y[static_cast<std::size_t>(n)] = static_cast<float>(w & 0x7FFF);
    ++n;
  }
  int written = 0;
  WriteBEFromMarbec(number, &n, kinds.data(), x.data(), y.data(), kRoom, &written);
  *status = written != 0 ? written : st;
}
