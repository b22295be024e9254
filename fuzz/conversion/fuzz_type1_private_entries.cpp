// Fuzz target: the entries of a Type 1 private section, read in each form its callers use
// (plain or still eexec-encrypted, exact RD tokens or not, empty charstrings or not) with
// the first byte choosing the form and the lenIV. Every entry must lie inside the section.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "type1_cipher.h"
#include "type1_private_entries.h"

namespace {
class Checked : public type1_private::EntryReader {
 public:
  Checked(const unsigned char* begin, const unsigned char* end, int lenIV) : begin_(begin), end_(end), lenIV_(lenIV) {}
  int lenIV() const override { return lenIV_; }
  int fault(type1_private::EntryFault fault) override { return fault == type1_private::kEntryOfNoForm ? 0 : 1; }
  int entry(const type1_private::Entry& e) override {
    if (e.length < 0 || e.data < begin_ || e.data + e.length > end_) std::abort();
    if (e.charstring && (e.name < reinterpret_cast<const char*>(begin_) || e.name_length < 0)) std::abort();
    return ++entries_ > 100000 ? 2 : 0;
  }

 private:
  const unsigned char* begin_;
  const unsigned char* end_;
  int lenIV_;
  int entries_ = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned mode = data[0];
  std::vector<unsigned char> text(data + 1, data + size);
  text.push_back(0);  // the walk terminates entry lines in place: one byte behind the section
  const long n = static_cast<long>(size - 1);
  std::uint16_t key = type1_cipher::kEexecKey;
  type1_private::SectionForm form;
  form.eexec = mode & 1 ? &key : nullptr;
  form.empty_charstrings = mode & 2;
  form.exact_token = mode & 4;
  const int lenIV = static_cast<int>(mode >> 3) - 1;  // -1 .. 30
  Checked reader(text.data(), text.data() + n, lenIV);
  const type1_private::Walk walk = type1_private::read_private_entries(text.data(), 0, n, form, reader);
  if (walk.stop < 0 || walk.stop > n) std::abort();
  return 0;
}
