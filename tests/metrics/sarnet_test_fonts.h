// Small Type 1 fonts made in the tests: clear text, an eexec-encrypted private part with
// charstrings encrypted as the format has them, and the zero trailer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace t1test {
inline std::string Encrypt(const std::string& plain, std::uint16_t r) {
  std::string out;
  for (unsigned char p : plain) {
    const unsigned char c = static_cast<unsigned char>(p ^ (r >> 8));
    r = static_cast<std::uint16_t>((static_cast<std::uint32_t>(c) + r) * 52845u + 22719u);
    out.push_back(static_cast<char>(c));
  }
  return out;
}

inline std::string Trailer() {
  std::string t = "\n";
  for (int i = 0; i < 8; ++i) t += std::string(64, '0') + "\n";
  return t + "cleartomark\n";
}

// A charstring of n bytes (with the 4-byte prefix), encrypted with 4330.
inline std::string CharString(const std::string& body) { return Encrypt(std::string("\x01\x02\x03\x04", 4) + body, 4330); }

inline std::string Entry(const std::string& head, const std::string& body) {
  const std::string cs = CharString(body);
  return head + " " + std::to_string(cs.size()) + " RD " + cs + " ND\n";
}

struct Font {
  std::string clear = "%!PS-AdobeFont-1.0: Test 1.0\n/FontName /TestFont def\n"
                      "/Encoding StandardEncoding def\ncurrentfile eexec\n";
  std::string priv = "dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n"
                     "/lenIV 4 def\n";
  std::string glyphs = "2 index /CharStrings 2 dict dup begin\n" + Entry("/.notdef", "\x8b\x8b\x0d\x0e") +
                       Entry("/A", "\x8b\xf7\x00\x0d\x0e") + "end\n";
  std::string tail = "end\nmark currentfile closefile\n";
  std::string Build() const {
    return clear + Encrypt("abcd" + priv + glyphs + tail, 55665) + Trailer();
  }
};

inline void Save(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
}  // namespace t1test
