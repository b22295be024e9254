// Per-glyph digests of a routine's results, kept in tests/data/golden/<name>.txt, so that
// a faster version of a routine can be held to the results of the one it replaces.
//
// A test hashes what the routine gives for a glyph (Digest), then asks Golden::check
// whether that matches the stored value; the glyphs that differ are listed by name.
// With KORRIN_WRITE_GOLDEN=1 the test writes the file anew (into the source tree) from
// what the current code gives, instead of comparing. Whole fonts are checked with
// KORRIN_FULL_FONTS=1, otherwise every `stride`-th glyph.
//
// File format: a line "korrin-golden 1", then one line a glyph: "<glyph index> <digest>",
// the digest as 16 hexadecimal digits.
#pragma once
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "reference_outputs.h"

namespace golden {

// FNV-1a, 64 bits, over the bytes handed to it; arrays with their count as an int.
struct Digest : reference_outputs::Hash {
  template <class T>
  void array(const T* p, int n) {
    value(n);
    if (p && n > 0) bytes(p, sizeof(T) * static_cast<std::size_t>(n));
  }
  void text(const std::string& s) { array(s.data(), static_cast<int>(s.size())); }
};

inline bool writing() {
  const char* w = std::getenv("KORRIN_WRITE_GOLDEN");
  return w && std::strcmp(w, "1") == 0;
}

inline bool full_fonts() {
  const char* f = std::getenv("KORRIN_FULL_FONTS");
  return f && std::strcmp(f, "1") == 0;
}

// The glyphs a run looks at: every glyph when writing or with KORRIN_FULL_FONTS=1, else
// every stride-th.
inline int stride(int sampled) { return writing() || full_fonts() ? 1 : sampled; }

class Golden {
 public:
  explicit Golden(const std::string& name)
      : path_(std::string(KORRIN_TEST_DATA) + "/golden/" + name + ".txt") {
    if (writing()) return;
    std::ifstream in(path_);
    std::string line;
    if (!in || !std::getline(in, line) || line != "korrin-golden 1") return;
    loaded_ = true;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      int index;
      std::string hex;
      if (s >> index >> hex) stored_[index] = std::strtoull(hex.c_str(), nullptr, 16);
    }
  }
  // False when the file was to be read and could not be.
  bool ready() const { return writing() || loaded_; }
  const std::string& path() const { return path_; }

  // Records (when writing) or compares the digest of glyph `index`.
  void check(int index, const std::string& glyph, std::uint64_t digest) {
    if (writing()) {
      written_.emplace_back(index, digest);
      return;
    }
    ++compared_;
    const auto it = stored_.find(index);
    if (it == stored_.end() || it->second != digest) differing_.push_back(glyph);
  }
  int compared() const { return compared_; }
  const std::vector<std::string>& differing() const { return differing_; }

  // Writes the file when writing; true when that worked or nothing was to be written.
  bool finish() const {
    if (!writing()) return true;
    const std::string part = path_ + ".part";
    {
      std::ofstream out(part);
      if (!out) return false;
      out << "korrin-golden 1\n";
      char buffer[64];
      for (const auto& [index, digest] : written_) {
        std::snprintf(buffer, sizeof buffer, "%d %016" PRIx64 "\n", index, digest);
        out << buffer;
      }
      if (!out) return false;
    }
    return std::rename(part.c_str(), path_.c_str()) == 0;
  }

 private:
  std::string path_;
  bool loaded_ = false;
  std::map<int, std::uint64_t> stored_;
  std::vector<std::pair<int, std::uint64_t>> written_;
  std::vector<std::string> differing_;
  int compared_ = 0;
};

inline std::string names(const std::vector<std::string>& v, std::size_t most = 40) {
  std::string s;
  for (std::size_t i = 0; i < v.size() && i < most; ++i) s += " " + v[i];
  if (v.size() > most) s += " ...";
  return s;
}

// The test of one font: every `sampled`-th glyph (every glyph when writing or with
// KORRIN_FULL_FONTS=1) hashed by digest_of(glyph) and held to the stored file `name`.
template <class Glyph, class DigestOf>
void check_font(const std::string& name, const std::vector<Glyph>& glyphs, int sampled,
                DigestOf digest_of) {
  Golden stored(name);
  ASSERT_TRUE(stored.ready()) << stored.path() << " missing";
  const std::size_t step = static_cast<std::size_t>(stride(sampled));
  for (std::size_t i = 0; i < glyphs.size(); i += step)
    stored.check(glyphs[i].index, glyphs[i].name, digest_of(glyphs[i]));
  ASSERT_TRUE(stored.finish()) << "could not write " << stored.path();
  EXPECT_TRUE(stored.differing().empty())
      << stored.differing().size() << " of " << stored.compared()
      << " glyphs differ:" << names(stored.differing());
}

}  // namespace golden
