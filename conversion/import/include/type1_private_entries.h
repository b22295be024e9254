// The entries of a Type 1 font's private section, for every reader of Type 1 font files:
// each "dup <number> <length> RD " (Subrs) and "/<name> <length> RD " (CharStrings) line
// with its charstring found, checked against the section and decrypted in place. The
// section may still be eexec-encrypted (it is decrypted in place as it is read) or plain.
// The RD token is "RD" or "-|" (also "VD", "R|", "-D", "V|"), after a blank; in the exact
// form only "RD", "-|" and "VD", with a blank after them too. The walk ends
// at the section's end or at a "closefile" outside a charstring within its last 600 bytes.
//
// In place: carriage returns between the entries become line feeds, the blank behind a
// CharStrings name becomes its terminator, and the byte behind the RD token is decrypted
// along with the charstring.
#pragma once
#include <cstdint>

namespace type1_private {

// Matches a word byte by byte: after a mismatch the match restarts with the next byte.
struct WordMatch {
  const char* word;
  int length;
  int matched = 0;
  bool feed(unsigned char c) {
    if (c == static_cast<unsigned char>(word[matched])) {
      if (++matched == length) {
        matched = 0;
        return true;
      }
    } else {
      matched = 0;
    }
    return false;
  }
};

// One entry. Offsets are into the walked text; data and length leave out the lenIV prefix.
struct Entry {
  bool charstring = false;  // a CharStrings entry (else a Subrs entry)
  long line = 0;            // where its line starts
  long number = 0;          // the Subrs index
  const char* name = nullptr;  // the CharStrings name (terminated in place when it could be)
  long name_length = 0;
  unsigned char* data = nullptr;
  long length = 0;
};

// Why an entry line is refused.
enum EntryFault {
  kEntryOfNoForm,       // a line of neither form
  kEntryWithoutLength,  // no length after the name or number
  kEntryShort,          // the charstring is shorter than its lenIV prefix (or than one byte more)
  kEntryPastSection,    // the charstring runs past the section
};

// What a reader does with the entries: its lenIV, its status for each fault and each
// entry (0 to go on, else the walk stops with that status; the line of a fault the reader
// takes with 0 is passed over).
class EntryReader {
 public:
  virtual ~EntryReader() = default;
  virtual int lenIV() const = 0;
  // Before an entry is read: the entry's line ends at the blank before the RD token.
  virtual int before_entry(long blank) {
    (void)blank;
    return 0;
  }
  virtual int entry(const Entry& entry) = 0;
  virtual int fault(EntryFault fault) = 0;
};

struct Walk {
  int status = 0;      // 0, or the reader's status that stopped the walk
  long stop = 0;       // where the walk stopped (behind the closefile line when closed)
  bool closed = false;  // ended by closefile
};

// How a reader takes its entries: the eexec key of a still-encrypted section (null for a
// plain one), whether a charstring may be no longer than its lenIV prefix, and whether the
// RD token must be of the exact form.
struct SectionForm {
  std::uint16_t* eexec = nullptr;
  bool empty_charstrings = false;
  bool exact_token = false;
};

// Walks text[begin, end).
Walk read_private_entries(unsigned char* text, long begin, long end, SectionForm form, EntryReader& reader);

}  // namespace type1_private
