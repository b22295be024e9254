// Reference outputs of whole real fonts: hashes of what the font-file and glyph routines
// produce for every glyph, compared with lists stored in tests/data/reference/.
//
// A list is made anew (after a change that is meant to alter an output) by running the
// test with KORRIN_WRITE_REFERENCE=1 in the environment; the test then writes the file
// into the source tree instead of comparing.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace reference_outputs {

// The fonts of the lists: file, stem of the glyph file, units per em.
struct FontSpec {
  const char* key;
  const char* path;
  const char* stem;
  int upem;
};
inline const FontSpec kFonts[] = {
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans", 2048},
    {"DejaVuSerif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "DejaVuSerif", 2048},
    {"LiberationSans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     "LiberationSans-Regular", 2048},
    {"LMRoman10", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf",
     "lmroman10-regular", 1000},
};

// FNV-1a over bytes, 64 bits.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  template <class T>
  void array(const T* p, std::size_t n) {
    value(n);
    if (n) bytes(p, n * sizeof(T));
  }
  std::string hex() const {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(h));
    return s;
  }
};

inline std::string file_of(const std::string& list) {
  return std::string(KORRIN_TEST_DATA) + "/reference/" + list + ".txt";
}

// Compares the lines with the stored list (or writes the list when asked to).
inline void check(const std::string& list, const std::vector<std::string>& lines) {
  const std::string path = file_of(list);
  const char* write = std::getenv("KORRIN_WRITE_REFERENCE");
  if (write && *write && std::strcmp(write, "0") != 0) {
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << path;
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "no reference list " << path;
  std::vector<std::string> want;
  for (std::string l; std::getline(in, l);) want.push_back(l);
  EXPECT_EQ(want.size(), lines.size()) << list;
  int reported = 0;
  for (std::size_t i = 0; i < std::min(want.size(), lines.size()) && reported < 20; ++i)
    if (want[i] != lines[i]) {
      ADD_FAILURE() << list << " line " << i + 1 << ": expected '" << want[i] << "', got '"
                    << lines[i] << "'";
      ++reported;
    }
}

// The bytes of a file.
inline std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
}

}  // namespace reference_outputs
