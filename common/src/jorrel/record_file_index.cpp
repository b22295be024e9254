// The header record of a record file: its block chain, the character index and the
// compaction of the characters held in memory.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "record_file_internal.h"

namespace record_file::detail {

// Fills lay by walking the chain of blocks: font block, hierarchy block, index, each found by
// adding the length of the one before it. An index of n entries takes 3 + 3n words, so length 9
// means two entries, and the index has to finish exactly where the header does. With need_all
// false, only the words up to the index's end mark are known to lie within avail; the entries may
// reach past it and mustn't be read yet. On false, lay is left as it was.
bool parse_layout(const i16* hdr, i64 avail, bool need_all, Layout& lay) {
  if (!hdr || avail <= kWordFontBlock) return false;
  if (hdr[kWordNameBlock] != kNameBlockLength) return false;
  const int h = unsigned_word(hdr[kWordHeaderLength]);
  const int font_block = hdr[kWordFontBlock];
  if (font_block < 3) return false;
  const int hierarchy = kWordFontBlock + font_block;
  if (hierarchy >= avail) return false;
  const int hierarchy_length = hdr[hierarchy];
  if (hierarchy_length < 1) return false;
  const int index_word = hierarchy + hierarchy_length;
  if (index_word + 2 >= avail) return false;
  const int index_length = unsigned_word(hdr[index_word]);
  if (index_length < 3 || (index_length - 3) % 3 != 0) return false;
  if (index_word + index_length != h) return false;
  if (need_all && h > avail) return false;
  const int end_record = hdr[index_word + 1];
  const int end_word = hdr[index_word + 2];
  if (end_record < 1 || end_word < 1 || end_word > kRecordWords) return false;
  // The end is the one-based position of the last word in use, so a file without characters may
  // end at its header but not before it.
  const i64 end = position(end_record, end_word);
  if (end < h) return false;
  lay.header_length = h;
  lay.count_word = kWordFontBlock + 2;
  lay.index_word = index_word;
  lay.index_length = index_length;
  lay.first_entry = index_word + 3;
  lay.entries = (index_length - 3) / 3;
  lay.end = end;
  return true;
}

// Reads all the entries, so it needs a Layout for which the whole header is at hand. The word and
// record ranges are tested before the pair is turned into a position. A character may start no
// earlier than the word after the header and no later than the end.
bool entries_in_data(const i16* hdr, const Layout& lay) {
  for (int k = 0; k < lay.entries; ++k) {
    const i16* e = hdr + lay.first_entry + 3 * k;
    if (e[1] < 1 || e[2] < 1 || e[2] > kRecordWords) return false;
    const i64 pos = position(e[1], e[2]);
    if (pos <= lay.header_length || pos > lay.end) return false;
  }
  return true;
}

// Writes only the header words; lay.end keeps its old value, so a caller that goes on using its
// Layout sets that field itself.
void set_end(i16* hdr, const Layout& lay, i64 pos) {
  hdr[lay.index_word + 1] = static_cast<i16>(record_of(pos));
  hdr[lay.index_word + 2] = static_cast<i16>(word_of(pos));
}

// Makes a sorted list of (stored number, slot) pairs for one header. valid is cleared first, so a
// refused header leaves the cache unusable instead of describing an earlier one. The cache keeps
// the address of the header and a copy of its Layout; a change to the index afterwards needs
// forget_index or a matching update here.
bool IndexCache::build(const i16* hdr, const Layout& l) {
  valid = false;
  if (!entries_in_data(hdr, l)) return false;
  by_number.resize(static_cast<std::size_t>(l.entries));
  for (int k = 0; k < l.entries; ++k) by_number[k] = {entry_number(hdr, l, k), k};
  // (A font written in the order of its numbers has its entries sorted already.)
  if (!std::is_sorted(by_number.begin(), by_number.end())) std::sort(by_number.begin(), by_number.end());
  first_slot = first_in_file(hdr, l);
  buffer = hdr;
  lay = l;
  valid = true;
  return true;
}

// Gives the index slot of a stored number, or -1. When a number occurs twice the lowest slot wins,
// as in find_entry, because pairs with equal numbers are ordered by slot.
int IndexCache::find(int stored) const {
  // Numbered from the first without gaps, the entry stands where its number says.
  if (!by_number.empty()) {
    // With the numbers 33, 34, 35 a search for 35 guesses place 2 and hits at once. The pair
    // before the guess must have a smaller number, otherwise a duplicate with a lower slot would
    // be passed over. With a gap, as in 33, 35, 36, the guess for 35 finds 36 and the binary
    // search takes over.
    const long guess = static_cast<long>(stored) - by_number.front().first;
    if (guess >= 0 && guess < static_cast<long>(by_number.size()) &&
        by_number[static_cast<std::size_t>(guess)].first == stored &&
        (guess == 0 || by_number[static_cast<std::size_t>(guess) - 1].first < stored))
      return by_number[static_cast<std::size_t>(guess)].second;
  }
  // No slot is as low as -1, so the search stops at the first pair that has this number.
  const auto it = std::lower_bound(by_number.begin(), by_number.end(), std::pair<int, int>(stored, -1));
  return it != by_number.end() && it->first == stored ? it->second : -1;
}

// Slot of the nearest higher stored number. The order is that of the signed stored values, so the
// characters from 32768 up, stored as negatives, come before character 0. Nothing can follow
// 32767, the largest 16-bit value.
int IndexCache::next(int stored) const {
  if (stored >= 32767) return -1;
  const auto it = std::lower_bound(by_number.begin(), by_number.end(), std::pair<int, int>(stored + 1, -1));
  return it != by_number.end() ? it->second : -1;
}

int IndexCache::previous(int stored) const {
  auto it = std::lower_bound(by_number.begin(), by_number.end(), std::pair<int, int>(stored, -1));
  if (it == by_number.begin()) return -1;
  const int v = std::prev(it)->first;
  // The pair just below may be the last of several with the same number; searching again for that
  // number gives its lowest slot, the one previous_number also returns.
  return std::lower_bound(by_number.begin(), by_number.end(), std::pair<int, int>(v, -1))->second;
}

// Returns a real character number, not a slot, and -1 for an empty index.
int IndexCache::largest_real() const {
  if (by_number.empty()) return -1;
  // Stored numbers below 0 stand for 32768 to 65534, above every positive one.
  const auto zero = std::lower_bound(by_number.begin(), by_number.end(), std::pair<int, int>(0, -1));
  // With -3 and 7 stored, the pair before the zero mark is -3, which is character 65532 and larger
  // than 7. Only when there are no negatives is the last pair the largest.
  if (zero != by_number.begin()) return real_number(std::prev(zero)->first);
  return real_number(by_number.back().first);
}

// Keeps the list sorted, which the binary searches depend on. Neither lay nor first_slot is
// touched, so they don't yet know of the new entry.
void IndexCache::add(int stored, int slot) {
  const std::pair<int, int> e(stored, slot);
  by_number.insert(std::upper_bound(by_number.begin(), by_number.end(), e), e);
}

void forget_index(const i16* hdr) {
  // Goes through all the units without stopping at a match, since more than one cache may refer to
  // the same header.
  for (UnitState& u : record_units)
    if (u.index.buffer == hdr) u.index.valid = false;
}

// Searches the header itself, so it also works right after an edit, when no cache is valid. The
// index need not be sorted: set_or_add appends new numbers at its end.
int find_entry(const i16* hdr, const Layout& lay, int stored) {
  for (int k = 0; k < lay.entries; ++k)
    if (entry_number(hdr, lay, k) == stored) return k;
  return -1;
}

int next_number(const i16* hdr, const Layout& lay, int stored) {
  int best = -1;
  for (int k = 0; k < lay.entries; ++k) {
    const int n = entry_number(hdr, lay, k);
    // The strict comparison with the best so far keeps the first slot found among equal numbers.
    // Values are compared in stored, signed form, the same order as IndexCache::next.
    if (n > stored && (best < 0 || n < entry_number(hdr, lay, best))) best = k;
  }
  return best;
}

int previous_number(const i16* hdr, const Layout& lay, int stored) {
  int best = -1;
  for (int k = 0; k < lay.entries; ++k) {
    const int n = entry_number(hdr, lay, k);
    if (n < stored && (best < 0 || n > entry_number(hdr, lay, best))) best = k;
  }
  return best;
}

int first_in_file(const i16* hdr, const Layout& lay) { return next_in_file(hdr, lay, 0); }

// Slot of the entry that starts nearest after pos, with pos itself excluded; 0 therefore gives the
// first character in the file. Of two entries with one position the lower slot is returned, and
// going on from that position skips the other.
int next_in_file(const i16* hdr, const Layout& lay, i64 pos) {
  int best = -1;
  i64 best_pos = 0;
  for (int k = 0; k < lay.entries; ++k) {
    const i64 p = entry_position(hdr, lay, k);
    if (p > pos && (best < 0 || p < best_pos)) {
      best = k;
      best_pos = p;
    }
  }
  return best;
}

// Points an existing entry to a new place, or appends one. absent tells that the number is known
// to be missing and saves the search; if it were wrongly set, a second entry with the number would
// arise. The end of the file isn't changed here, even if pos lies beyond it.
int set_or_add(i16* hdr, Layout& lay, int stored, i64 pos, bool absent) {
  if (pos < 1 || record_of(pos) > kMaxRecord) return kFull;
  const int k = absent ? -1 : find_entry(hdr, lay, stored);
  if (k >= 0) {
    hdr[lay.first_entry + 3 * k + 1] = static_cast<i16>(record_of(pos));
    hdr[lay.first_entry + 3 * k + 2] = static_cast<i16>(word_of(pos));
    return kOk;
  }
  if (lay.header_length + 3 > kMaxHeaderWords || lay.index_length + 3 > kMaxHeaderWords)
    return kFull;
  // The new entry takes the three words directly behind the header, so they must be free of
  // character data; compact leaves just such a gap. The count and both lengths then change
  // together, because parse_layout refuses a header whose index doesn't end at the header length.
  // For example, a header of 120 words with an index of 12 becomes 123 and 15.
  const int h = lay.header_length;
  hdr[h] = static_cast<i16>(stored);
  hdr[h + 1] = static_cast<i16>(record_of(pos));
  hdr[h + 2] = static_cast<i16>(word_of(pos));
  hdr[lay.count_word] = static_cast<i16>(hdr[lay.count_word] + 1);
  lay.index_length += 3;
  lay.header_length += 3;
  lay.entries += 1;
  hdr[lay.index_word] = static_cast<i16>(static_cast<std::uint16_t>(lay.index_length));
  hdr[kWordHeaderLength] = static_cast<i16>(static_cast<std::uint16_t>(lay.header_length));
  return kOk;
}

// Removes the entry from the index but leaves the character's words where they are. For a
// character in the middle they remain as a gap until compact closes it.
int delete_entry(i16* hdr, Layout& lay, int stored, bool& was_last) {
  was_last = false;
  const int k = find_entry(hdr, lay, stored);
  if (k < 0) return kNotFound;
  const i64 pos = entry_position(hdr, lay, k);
  // Decided before the entries are moved, while slot k still belongs to this character. Another
  // entry at the same position counts as later, so the end isn't drawn back over data still in
  // use.
  was_last = true;
  for (int j = 0; j < lay.entries; ++j)
    if (j != k && entry_position(hdr, lay, j) >= pos) was_last = false;
  const int at = lay.first_entry + 3 * k;
  const int h = lay.header_length;
  // Closes the hole by moving the later entries down three words. Deleting slot 0 of three moves
  // six words, that is 12 bytes; deleting the last slot moves none.
  std::memmove(hdr + at, hdr + at + 3, static_cast<std::size_t>(h - at - 3) * 2);
  hdr[h - 3] = hdr[h - 2] = hdr[h - 1] = 0;
  hdr[lay.count_word] = static_cast<i16>(hdr[lay.count_word] - 1);
  lay.index_length -= 3;
  lay.header_length -= 3;
  lay.entries -= 1;
  hdr[lay.index_word] = static_cast<i16>(static_cast<std::uint16_t>(lay.index_length));
  hdr[kWordHeaderLength] = static_cast<i16>(static_cast<std::uint16_t>(lay.header_length));
  if (was_last) {
    lay.end = pos - 1;
    set_end(hdr, lay, lay.end);
  }
  return kOk;
}

// Adds the same number of words to each entry and to the end, in the header only; the characters
// themselves aren't moved here. All the new positions are tested before the first is written, so a
// refusal leaves the header as it was.
int shift_entries(i16* hdr, Layout& lay, i64 shift) {
  if (shift < 0) return kReadError;
  if (record_of(lay.end + shift) > kMaxRecord) return kFull;
  for (int k = 0; k < lay.entries; ++k)
    if (record_of(entry_position(hdr, lay, k) + shift) > kMaxRecord) return kFull;
  for (int k = 0; k < lay.entries; ++k) {
    const i64 p = entry_position(hdr, lay, k) + shift;
    hdr[lay.first_entry + 3 * k + 1] = static_cast<i16>(record_of(p));
    hdr[lay.first_entry + 3 * k + 2] = static_cast<i16>(word_of(p));
  }
  lay.end += shift;
  set_end(hdr, lay, lay.end);
  return kOk;
}

// One more than the larger of the given number and the highest character present: given 40 and a
// highest of 35, the result is 41; given -1 and an empty index, it is 0. Real numbers are
// compared, since a stored -1 is character 65534 and has to count as the highest.
int number_for_append(const i16* hdr, const Layout& lay, int given, int& result) {
  int largest = std::max(given, -1);  // a given number below -1 starts at 0 as -1 does
  for (int k = 0; k < lay.entries; ++k)
    largest = std::max(largest, real_number(entry_number(hdr, lay, k)));
  if (largest >= 65534) return kFull;
  result = largest + 1;
  return kOk;
}

// Checks the lengths of one character and points v into the caller's words, so v is usable only
// while those words stay in place. avail is the number of words that may be read from e on.
int view_entry(const i16* e, i64 avail, EntryView& v) {
  if (!e || avail < 2) return kReadError;
  const i64 length = static_cast<i64>(e[0]) * kRecordWords + e[1];
  if (length < kMinEntryWords || length > avail) return kReadError;
  const i64 contour = static_cast<i64>(e[17]) * kRecordWords + e[18];
  // Each area begins with two words giving its own length, and these count as part of it. With a
  // contour area of 42 words the point area starts at word 59, and a point length of 12 needs a
  // total of 17 + 42 + 12 = 71. This test keeps the point area's two length words inside the
  // character before they are read.
  if (contour < 2 || 17 + contour + 2 > length) return kReadError;
  const i64 points = static_cast<i64>(e[17 + contour]) * kRecordWords + e[18 + contour];
  if (17 + contour + points != length) return kReadError;
  v.words = e;
  v.length = length;
  v.contour_length = contour;
  v.point_length = points;
  return kOk;
}

namespace {
// Kinds whose character dates are left out of the unchanged-character test.
bool dates_not_compared(const i16* hdr) {
  char kind[2];
  std::memcpy(kind, hdr + kWordKind, 2);
  const std::string k(kind, 2);
  return k == "QK" || k == "qk" || k == "SC" || k == "sc";
}
}  // namespace

// True only if the caller's character would be stored word for word as it already is. A missing
// area counts as different.
bool entry_equals(const i16* hdr, const EntryView& v, const float* header,
                  const i16* contour_area, const i16* point_area) {
  if (!header || !contour_area || !point_area) return false;
  const bool skip_dates = dates_not_compared(hdr);
  for (int i = 0; i < 17; ++i) {
    if (skip_dates && (i == 4 || i == 6)) continue;
    float value = header[i];
    if (i == 3 && value > 32767) value -= 65535;  // the number in its stored form
    if (float_to_word(value) != v.words[i]) return false;
  }
  // Word by word from the length words on, so that a caller's area of another length
  // is never read past its own length words.
  for (i64 i = 0; i < v.contour_length; ++i)
    if (contour_area[i] != v.words[17 + i]) return false;
  for (i64 i = 0; i < v.point_length; ++i)
    if (point_area[i] != v.words[17 + v.contour_length + i]) return false;
  return true;
}

// Sorts the index by number and packs the characters in their file order, leaving three free words
// behind the header for one more entry. All the checks come before the first write, so a failure
// leaves the buffer unchanged. A Layout or cache made earlier from this buffer no longer fits
// after a success, as slots and positions have changed.
int compact(i16* buffer, i64 avail, i64& lowest, i64& highest) {
  Layout lay;
  if (!parse_layout(buffer, avail, true, lay) || !entries_in_data(buffer, lay) ||
      lay.end > avail)
    return kReadError;
  struct Item {
    int slot;
    i64 pos;
    i64 length;
  };
  std::vector<Item> items;
  items.reserve(lay.entries);
  for (int k = 0; k < lay.entries; ++k) {
    const i64 pos = entry_position(buffer, lay, k);
    EntryView v;
    if (view_entry(buffer + pos - 1, lay.end - pos + 1, v) != kOk) return kReadError;
    items.push_back({k, pos, v.length});
  }
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.pos < b.pos; });
  // Overlapping characters, or two entries sharing one, are refused: the moves below rely on each
  // item having words of its own.
  for (std::size_t i = 1; i < items.size(); ++i)
    if (items[i - 1].pos + items[i - 1].length > items[i].pos) return kReadError;
  const i64 h = lay.header_length;
  i64 total = 0;
  for (const Item& it : items) total += it.length;
  // The result can be longer than before if there were fewer than three free words behind the
  // header, so the room is tested even though gaps disappear. With a header of 100 words and
  // characters of 50 and 30, the new end is 183.
  const i64 new_end = h + 3 + total;
  if (new_end > avail || record_of(std::max(new_end, lay.end)) > kMaxRecord) return kFull;

  // The index sorted by stored number; each item follows its entry to its new slot.
  std::vector<std::array<i16, 3>> index(lay.entries);
  for (int k = 0; k < lay.entries; ++k)
    std::memcpy(index[k].data(), buffer + lay.first_entry + 3 * k, 6);
  std::vector<int> order(lay.entries);
  for (int k = 0; k < lay.entries; ++k) order[k] = k;
  // order gives the old slot for each new one, and new_slot is its inverse. Numbers 70, 65, 66 in
  // slots 0, 1, 2 give order 1, 2, 0 and new_slot 2, 0, 1. Equal numbers keep their sequence.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return index[a][0] < index[b][0]; });
  std::vector<int> new_slot(lay.entries);
  for (int k = 0; k < lay.entries; ++k) {
    std::memcpy(buffer + lay.first_entry + 3 * k, index[order[k]].data(), 6);
    new_slot[order[k]] = k;
  }

  // New places, packed from the fourth word after the header. The items that move
  // towards the end form a prefix; they move last to first, the others first to last.
  std::vector<i64> target(items.size());
  i64 cur = h + 4;
  for (std::size_t i = 0; i < items.size(); ++i) {
    target[i] = cur;
    cur += items[i].length;
  }
  auto move_item = [&](std::size_t i) {
    if (target[i] != items[i].pos)
      std::memmove(buffer + target[i] - 1, buffer + items[i].pos - 1,
                   static_cast<std::size_t>(items[i].length) * 2);
    const int slot = new_slot[items[i].slot];
    buffer[lay.first_entry + 3 * slot + 1] = static_cast<i16>(record_of(target[i]));
    buffer[lay.first_entry + 3 * slot + 2] = static_cast<i16>(word_of(target[i]));
  };
  // Packing can only take away space between characters, so the distance moved towards the end
  // never grows from one item to the next; once an item stays or moves back, so do all after it.
  // An item moving towards the end could overwrite its successor, which is why that one goes
  // first.
  std::size_t forward = 0;
  while (forward < items.size() && target[forward] > items[forward].pos) ++forward;
  for (std::size_t i = forward; i-- > 0;) move_item(i);
  for (std::size_t i = forward; i < items.size(); ++i) move_item(i);
  // Cleared only after the moves, since the first character may have started in these words.
  buffer[h] = buffer[h + 1] = buffer[h + 2] = 0;
  lowest = h + 1;
  // Includes the old end, so the range also covers the words the characters have moved out of.
  // Those past the new end aren't cleared.
  highest = std::max(lay.end, new_end);
  lay.end = new_end;  // the last word of the last character (h + 3 with none)
  set_end(buffer, lay, lay.end);
  return kOk;
}

}  // namespace record_file::detail

using namespace record_file;
using namespace record_file::detail;

namespace {
// A text argument as given, up to its first zero byte.
std::string text_of(const char* s, int length) {
  if (!s || length <= 0) return {};
  std::string t(s, static_cast<std::size_t>(length));
  const auto nul = t.find('\0');
  if (nul != std::string::npos) t.resize(nul);
  return t;
}

bool has_long_font_block(const std::string& kind2) {
  std::string k = kind2;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kinds[] = {"SC", "BI", "SN", "GS", "G1", "G2", "G3", "G4",
                                      "G5", "VC", "VS", "V1", "VE"};
  for (const char* x : kinds)
    if (k == x) return true;
  return false;
}
}  // namespace

// Writes an empty header that parse_layout accepts. The buffer needs room for the whole header;
// its size isn't passed in.
void new_file_header_(std::int16_t* buffer, const char* name, const char* kind, int name_length,
                      int kind_length) {
  if (!buffer) return;
  const std::string kd = text_of(kind, kind_length);
  std::string field = (text_of(name, name_length) + "." + kd).substr(0, 14);
  // Blanks that pad the name would otherwise stand before the dot: "ab  " with kind "BE" becomes
  // "ab.BE", then filled up with blanks to 14 characters.
  field.erase(std::remove(field.begin(), field.end(), ' '), field.end());
  field.resize(14, ' ');
  std::string kind2 = kd.substr(0, 2);
  kind2.resize(2, ' ');
  const int block = has_long_font_block(kind2) ? 19 : 12;
  // One word for the hierarchy block and three for an index without entries.
  const int h = kWordFontBlock + block + 1 + 3;
  std::fill(buffer, buffer + h, 0);
  buffer[kWordHeaderLength] = static_cast<i16>(h);
  buffer[kWordNameBlock] = kNameBlockLength;
  std::memcpy(buffer + 3, field.data(), 14);
  std::memset(buffer + 10, ' ', 78);
  std::memcpy(buffer + kWordKind, kind2.data(), 2);
  int day, month, year;
  current_date_(day, month, year);
  for (int at : {kWordCreated, kWordChanged}) {
    buffer[at] = static_cast<i16>(day);
    buffer[at + 1] = static_cast<i16>(month);
    buffer[at + 2] = static_cast<i16>(year);
  }
  buffer[kWordFontBlock] = static_cast<i16>(block);
  buffer[kWordFontBlock + 1] = 1;  // font identifier
  const int hierarchy = kWordFontBlock + block;
  // A hierarchy block of one word, which is its own length, then an index of length 3, so no
  // entries, and the end mark at record 1, word 1024.
  buffer[hierarchy] = 1;
  buffer[hierarchy + 1] = 3;
  buffer[hierarchy + 2] = 1;
  buffer[hierarchy + 3] = 1024;
}

// Lists the character numbers in ascending real order, so 32768 follows 32767. Status 1 means
// there are no characters and 2 that there are more than maximum; with 12 characters and a maximum
// of 10, the lowest ten are given and count is 10. Without an output array count stays 0.
void get_char_numbers_(const std::int16_t* header, int& maximum, int& count, int* numbers,
                       int& status) {
  status = 0;
  count = 0;
  Layout lay;
  if (!parse_layout(header, kMaxHeaderWords, true, lay)) {
    status = kReadError;
    return;
  }
  if (lay.entries == 0) {
    status = 1;
    return;
  }
  std::vector<int> all(lay.entries);
  for (int k = 0; k < lay.entries; ++k) all[k] = real_number(entry_number(header, lay, k));
  std::sort(all.begin(), all.end());
  int n = lay.entries;
  if (n > maximum) {
    status = 2;
    n = std::max(maximum, 0);
  }
  if (numbers) std::copy(all.begin(), all.begin() + n, numbers);
  count = numbers ? n : 0;
}

// Carries out one index operation on a header in memory. The number, record and word are both
// input and output, depending on the operation. The cache for this header is dropped first,
// whatever the operation, and the Layout is read afresh on each call, so only what is written to
// the header carries over to the next.
void record_index_op_(int& operation, int& char_number, int& record, int& word,
                      std::int16_t* header, int& shift, int& status) {
  status = 0;
  forget_index(header);
  Layout lay;
  if (!parse_layout(header, kMaxHeaderWords, true, lay)) {
    status = kReadError;
    return;
  }
  const int stored = stored_number(char_number);
  // Leaves number, record and word untouched when nothing is found, so the caller still has the
  // values it asked with.
  auto give = [&](int k) {
    if (k < 0) {
      status = kNotFound;
      return;
    }
    const i16* e = header + lay.first_entry + 3 * k;
    char_number = real_number(e[0]);
    record = e[1];
    word = e[2];
  };
  auto valid_position = [&] { return record >= 1 && word >= 1 && word <= kRecordWords; };
  switch (operation) {
    case kFind: {
      const int k = find_entry(header, lay, stored);
      if (k < 0) {
        status = kNotFound;
      } else {
        record = header[lay.first_entry + 3 * k + 1];
        word = header[lay.first_entry + 3 * k + 2];
      }
      break;
    }
    case kNextNumber:
      give(next_number(header, lay, stored));
      break;
    case kSetOrAdd:
      if (!valid_position()) status = kReadError;
      else status = set_or_add(header, lay, stored, position(record, word));
      break;
    case kSetEnd:
      // An end before the header's last word would make parse_layout refuse the header on the next
      // call.
      if (!valid_position() || position(record, word) < lay.header_length ||
          record > kMaxRecord)
        status = kReadError;
      else
        set_end(header, lay, position(record, word));
      break;
    case kFirstInFile:
      give(first_in_file(header, lay));
      break;
    case kDelete: {
      bool was_last = false;
      // delete_entry already draws the end back when the last character goes, so was_last isn't
      // needed here.
      status = delete_entry(header, lay, stored, was_last);
      break;
    }
    case kGetEnd:
      record = record_of(lay.end);
      word = word_of(lay.end);
      break;
    case kShift:
      status = shift_entries(header, lay, shift);
      break;
    // Record and word are the place of the current character. Starting with kFirstInFile and
    // repeating this with the values returned walks the characters in file order until kNotFound.
    case kNextInFile:
      if (!valid_position()) status = kReadError;
      else give(next_in_file(header, lay, position(record, word)));
      break;
    case kPreviousNumber:
      give(previous_number(header, lay, stored));
      break;
    case kNumberForAppend: {
      int result = 0;
      status = number_for_append(header, lay, char_number, result);
      if (status == kOk) char_number = result;
      break;
    }
    default:
      status = kFileMissing;
      break;
  }
}

void compact_records_(std::int16_t* buffer, int& status) {
  forget_index(buffer);
  Layout lay;
  if (!parse_layout(buffer, kMaxHeaderWords, true, lay)) {
    status = kReadError;
    return;
  }
  i64 lowest = 0, highest = 0;
  // The size of the buffer isn't known here, so the result may not reach past the present end, or
  // past the three free words if there are no characters. With a header of 100 words, 78 words of
  // characters and an end of 180, the new end would be 181 and the status is kFull.
  status = compact(buffer, std::max<i64>(lay.end, lay.header_length + 3), lowest, highest);
}

// Result 0 means the stored character equals the given one; 1 means it differs, isn't in the index
// or couldn't be read.
void compare_char_record_(int& char_number, const char* mode, const std::int16_t* buffer,
                          const float* header, const std::int16_t* contour_area,
                          const std::int16_t* point_area, int& result) {
  result = 1;
  Layout lay;
  if (!parse_layout(buffer, kMaxHeaderWords, true, lay)) return;
  const int k = find_entry(buffer, lay, stored_number(char_number));
  if (k < 0) return;
  // In this mode the buffer holds the characters at their file positions. In the other modes the
  // one character to compare stands directly behind the header, and the position in its entry
  // isn't used.
  const bool in_memory = !mode || mode[0] == 's' || mode[0] == 'S';
  EntryView v;
  if (in_memory) {
    const i64 pos = entry_position(buffer, lay, k);
    if (pos <= lay.header_length || pos > lay.end) return;
    if (view_entry(buffer + pos - 1, lay.end - pos + 1, v) != kOk) return;
  } else if (view_entry(buffer + lay.header_length, i64{1} << 40, v) != kOk) {
    return;
  }
  if (entry_equals(buffer, v, header, contour_area, point_area)) result = 0;
}

// ---------------------------------------------------------------------------------------
// Diagnosis of a file the engine refused.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Returns the rest of a sentence about the file, or an empty string if no damage was found. The
// tests go from coarse to fine, each relying on those before it. bad_number is -1 unless the fault
// belongs to one character.
std::string record_file::diagnose_file(const char* path, const char* kind, int* bad_number) {
  using namespace record_file::detail;
  if (bad_number) *bad_number = -1;
  if (!path) return "was not found";
  const std::shared_ptr<MemoryBytes>* slot = memory_slot(path);
  if (slot && !*slot) return "was not found";  // held in memory, not made yet
  // This copy of the shared pointer keeps the bytes in memory until the function returns, since
  // the Store is given only the plain pointer.
  const std::shared_ptr<MemoryBytes> memory = slot ? *slot : nullptr;
  int fd = -1;
  if (!memory) {
    struct stat st {};
    if (::stat(path, &st) != 0) return "was not found";
    if (S_ISDIR(st.st_mode)) return "is a folder, not a font file";
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot be read (no permission)";
  }
  // Closes the file on each of the many returns below; for a file held in memory fd is -1 and
  // nothing is closed.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{fd};
  const Store store = memory ? Store::memory(memory.get()) : Store::disk(fd);
  const i64 size = file_size(store);
  if (size == 0) return "is empty: it holds no font";
  if (size < kRecordBytes)
    return "is cut short: it is " + std::to_string(size) + " bytes long, shorter than a font header (" +
           std::to_string(kRecordBytes) + " bytes)";
  std::vector<unsigned char> raw(static_cast<std::size_t>(size));
  if (read_bytes(store, 0, raw.size(), raw.data()) != 0) return "cannot be read (read error)";
  // The second word, read low byte first. Bytes 00 37 give 0x3700, which is 0x0037 with its bytes
  // exchanged, so the file has the high byte first and its words must be swapped.
  const unsigned probe = raw[2] | (raw[3] << 8);
  const bool swapped = probe == 0x3700;
  if (!swapped && probe != kNameBlockLength) return "is not a font file of this system (no font header at its start)";
  const std::size_t words = raw.size() / 2;
  std::vector<i16> w(words);
  disk_to_words(raw.data(), 0, words, swapped, w.data());
  char k[3] = {};
  std::memcpy(k, &w[kWordKind], 2);
  // The suite's other record-file kinds are refused; a kind text that names none of them
  // (an older or foreign writer's) is taken as the caller's kind.
  std::string upper(k, 2);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (kind && upper != kind && (upper == "QK" || upper == "BE" || upper == "SC")) {
    std::string shown;
    for (char c : std::string(k, 2)) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return "is a font file of kind \"" + shown + "\", not a " + kind + " font";
  }
  Layout lay;
  // The first pass looks only at the first record and doesn't ask for the whole header. That way a
  // sound header longer than the file is reported as cut short, not as damaged; the second pass
  // then makes sure that the entries can be read.
  if (!parse_layout(w.data(), kRecordWords, false, lay)) return "has a damaged font header";
  if (lay.header_length > static_cast<i64>(words))
    return "is cut short inside its character index";
  if (!parse_layout(w.data(), static_cast<i64>(words), true, lay)) return "has a damaged character index";
  // The end counts words from one, so twice its value is the number of bytes the file needs. After
  // this test a position up to the end lies inside w.
  if (lay.end * 2 > size)
    return "is cut short: its characters should reach " + std::to_string(lay.end * 2) + " bytes, the file has " +
           std::to_string(size);
  for (int e = 0; e < lay.entries; ++e) {
    const int number = real_number(entry_number(w.data(), lay, e));
    const i16* entry = w.data() + lay.first_entry + 3 * e;
    // Tested by itself before the position is worked out, so that an impossible record or word is
    // reported as damage to the index and not to the character's data.
    if (entry[1] < 1 || entry[2] < 1 || entry[2] > kRecordWords) {
      if (bad_number) *bad_number = number;
      return "has a damaged character index (the entry of character " + std::to_string(number) + ")";
    }
    const i64 pos = entry_position(w.data(), lay, e);
    EntryView v;
    if (pos <= lay.header_length || pos > lay.end ||
        view_entry(w.data() + pos - 1, lay.end - pos + 1, v) != kOk) {
      if (bad_number) *bad_number = number;
      return "holds damaged data for character " + std::to_string(number);
    }
  }
  // Characters that overlap aren't looked for here, so compact can still refuse a file that
  // passes.
  return {};
}
