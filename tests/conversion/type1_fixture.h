// Small Type 1 fonts for the import tests: charstrings assembled from numbers and
// operators, and whole fonts (PFA or PFB) built around them with the published eexec and
// charstring encryption.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace type1_fixture {

// A charstring: numbers and operators in the Type 1 encoding.
struct CS {
  std::vector<unsigned char> b;
  // Picks the shortest form that holds v and returns the object, so calls can be chained.
  CS& n(long v) {
    if (v >= -107 && v <= 107) {
      // One byte, 32 to 246: -107 gives 32, 0 gives 139 and 107 gives 246.
      b.push_back(static_cast<unsigned char>(v + 139));
    } else if (v >= 108 && v <= 1131) {
      // The first byte, 247 to 250, carries the high part: 1000 leaves 892 after the 108 is taken
      // off, so the bytes are 250 and 124.
      b.push_back(static_cast<unsigned char>((v - 108) / 256 + 247));
      b.push_back(static_cast<unsigned char>((v - 108) % 256));
    } else if (v <= -108 && v >= -1131) {
      // The same split on the magnitude, with first bytes 251 to 254: -250 leaves 142 and gives
      // 251, 142.
      b.push_back(static_cast<unsigned char>((-v - 108) / 256 + 251));
      b.push_back(static_cast<unsigned char>((-v - 108) % 256));
    } else {
      const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
      // Other values take the marker 255 and four bytes of two's complement, high byte first.
      b.push_back(255);
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(u >> s));
    }
    return *this;
  }
  CS& op(int code) {
    // Codes from 32 up stand for the escaped two-byte operators: callothersubr, 48, is written as
    // 12 16.
    if (code >= 32) {
      b.push_back(12);
      b.push_back(static_cast<unsigned char>(code - 32));
    } else {
      b.push_back(static_cast<unsigned char>(code));
    }
    return *this;
  }
  // The numbers go in first, in the order given, because the operator takes its operands from the
  // stack.
  CS& ops(std::initializer_list<long> numbers, int code) {
    for (long v : numbers) n(v);
    return op(code);
  }
};

// Unscoped, so the names pass as the int that op() takes; values from 32 up are 32 plus the byte
// after the escape 12.
enum Op : int {
  hstem = 1, vstem = 3, vmoveto = 4, rlineto = 5, hlineto = 6, vlineto = 7, rrcurveto = 8, closepath = 9,
  callsubr = 10, ret = 11, hsbw = 13, endchar = 14, rmoveto = 21, hmoveto = 22, vhcurveto = 30, hvcurveto = 31,
  seac = 38, sbw = 39, divide = 44, callothersubr = 48, pop = 49, setcurrentpoint = 65,
};

// The standard flex and hint replacement subroutines 0 to 3.
inline std::vector<CS> standard_subrs() {
  std::vector<CS> s(4);
  // The 3 is the number of arguments handed over and the 0 the OtherSubrs entry; the two pops
  // bring back the coordinates for setcurrentpoint.
  s[0].ops({3, 0}, callothersubr).op(pop).op(pop).op(setcurrentpoint).op(ret);
  s[1].ops({0, 1}, callothersubr).op(ret);
  s[2].ops({0, 2}, callothersubr).op(ret);
  s[3].ops({3}, ret);
  return s;
}

// Works in place. The key moves on with the cipher byte, not the plain one, so c may be
// overwritten only after r is updated. With r = 4330 a leading zero byte becomes 16.
inline void encrypt(std::vector<unsigned char>& d, std::uint16_t r) {
  for (unsigned char& c : d) {
    const unsigned char e = static_cast<unsigned char>(c ^ (r >> 8));
    r = static_cast<std::uint16_t>((e + r) * 52845u + 22719u);
    c = e;
  }
}

struct Font {
  std::string name = "KorrinTest";
  std::string matrix = "[0.001 0 0 0.001 0 0]";
  std::vector<CS> subrs = standard_subrs();
  std::vector<std::pair<std::string, CS>> glyphs;
  // Number of filler bytes before each charstring; a negative value leaves the charstrings
  // unencrypted.
  int lenIV = 4;
  long subrCount = -1, glyphCount = -1;  // the declared counts (-1: the real ones)
  long cutCharstring = -1;               // a length that lies about the last glyph's bytes

  // The text must end right after eexec and its newline, since the encrypted part follows
  // directly.
  std::string clear() const {
    return "%!PS-AdobeFont-1.0: " + name + " 001.000\n" + "11 dict begin\n/FontInfo 4 dict dup begin\n" +
           "/version (001.000) readonly def\n/FullName (" + name + " Regular) readonly def\n/FamilyName (" + name +
           ") readonly def\n/Weight (Regular) readonly def\n/UnderlinePosition -100 def\n" +
           "/UnderlineThickness 50 def\nend readonly def\n/FontName /" + name + " def\n/PaintType 0 def\n" +
           "/FontType 1 def\n/FontMatrix " + matrix + " readonly def\n" +
           "/Encoding StandardEncoding def\n/FontBBox {0 -250 1000 900} readonly def\n" +
           "currentdict end\ncurrentfile eexec\n";
  }
  // The filler is encrypted together with the code, so the result is lenIV bytes longer than cs.b;
  // with 4, a lone endchar becomes 5 bytes.
  std::vector<unsigned char> charstring(const CS& cs) const {
    std::vector<unsigned char> d;
    if (lenIV >= 0) d.assign(static_cast<std::size_t>(lenIV), 0);
    d.insert(d.end(), cs.b.begin(), cs.b.end());
    if (lenIV >= 0) encrypt(d, 4330);
    return d;
  }
  std::vector<unsigned char> private_part() const {
    // Four filler bytes that eexec decryption discards.
    std::string t = "abcd";
    std::vector<unsigned char> out(t.begin(), t.end());
    auto add = [&](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
    add("dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly def\n");
    add("/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n");
    // Written only when it differs from 4, the value a reader assumes without the entry.
    if (lenIV != 4) add("/lenIV " + std::to_string(lenIV) + " def\n");
    add("/BlueValues [-20 0 700 720] def\n/password 5839 def\n");
    add("/Subrs " + std::to_string(subrCount >= 0 ? subrCount : static_cast<long>(subrs.size())) + " array\n");
    for (std::size_t i = 0; i < subrs.size(); ++i) {
      const auto d = charstring(subrs[i]);
      // The length counts the encrypted bytes, filler included, and exactly one blank may stand
      // between RD and the data.
      add("dup " + std::to_string(i) + " " + std::to_string(d.size()) + " RD ");
      out.insert(out.end(), d.begin(), d.end());
      add(" NP\n");
    }
    add("ND\n2 index /CharStrings " +
        std::to_string(glyphCount >= 0 ? glyphCount : static_cast<long>(glyphs.size()) + 1) + " dict dup begin\n");
    const auto notdef = charstring(CS().ops({0, 500}, hsbw).op(endchar));
    add("/.notdef " + std::to_string(notdef.size()) + " RD ");
    out.insert(out.end(), notdef.begin(), notdef.end());
    add(" ND\n");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const auto d = charstring(glyphs[i].second);
      // Only the number written for the last glyph changes; its bytes all stay in the font.
      // Without glyphs the setting has no effect.
      const bool cut = cutCharstring >= 0 && i + 1 == glyphs.size();
      add("/" + glyphs[i].first + " " + std::to_string(cut ? cutCharstring : static_cast<long>(d.size())) + " RD ");
      out.insert(out.end(), d.begin(), d.end());
      add(" ND\n");
    }
    add("end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n");
    // Has to come last: it covers the whole part, so the charstrings inside end up encrypted
    // twice, first with key 4330 and then with 55665.
    encrypt(out, 55665);
    return out;
  }
  static std::string trailer() {
    std::string z;
    // Eight lines of 64 zeros make the 512 that precede cleartomark.
    for (int i = 0; i < 8; ++i) z += std::string(64, '0') + "\n";
    return z + "cleartomark\n";
  }
  // The segments of a PFB: clear text, the encrypted part, the trailer.
  static std::vector<unsigned char> pfb_of(const std::string& c, const std::vector<unsigned char>& encrypted,
                                           const std::string& t) {
    std::vector<unsigned char> out;
    auto segment = [&](int type, const std::vector<unsigned char>& d) {
      out.push_back(128);
      out.push_back(static_cast<unsigned char>(type));
      const auto n = static_cast<std::uint32_t>(d.size());
      // The length is stored low byte first: 300 gives 44 1 0 0.
      for (int s = 0; s < 32; s += 8) out.push_back(static_cast<unsigned char>(n >> s));
      out.insert(out.end(), d.begin(), d.end());
    };
    segment(1, std::vector<unsigned char>(c.begin(), c.end()));
    // Type 2 marks binary data, type 1 text.
    segment(2, encrypted);
    segment(1, std::vector<unsigned char>(t.begin(), t.end()));
    // The end marker has no length and no data.
    out.push_back(128);
    out.push_back(3);
    return out;
  }
  std::vector<unsigned char> pfb() const { return pfb_of(clear(), private_part(), trailer()); }
  std::string pfa(bool withTrailer = true) const {
    std::string out = clear();
    const auto p = private_part();
    static const char* hex = "0123456789abcdef";
    for (std::size_t i = 0; i < p.size(); ++i) {
      out += hex[p[i] >> 4];
      out += hex[p[i] & 15];
      // Breaks the line after 32 bytes, which is 64 hex digits.
      if (i % 32 == 31) out += '\n';
    }
    out += '\n';
    if (withTrailer) out += trailer();
    return out;
  }
};

inline bool write_file(const std::string& path, const void* data, std::size_t n) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, n, f) == n;
  // The file is closed even after a short write, and a failing close counts as failure because
  // buffered data may be written only then.
  return std::fclose(f) == 0 && ok;
}
inline bool write_file(const std::string& path, const std::vector<unsigned char>& d) {
  return write_file(path, d.data(), d.size());
}
inline bool write_file(const std::string& path, const std::string& d) { return write_file(path, d.data(), d.size()); }

// A square from (x, y) of side s, anticlockwise, closed by closepath.
inline CS& square(CS& cs, long x, long y, long s) {
  // The moves are relative: x and y count from the current point, and closepath does not move it.
  // A second square in the same charstring therefore starts from the first one's upper left
  // corner, (x, y + s).
  cs.ops({x, y}, rmoveto).ops({s, 0}, rlineto).ops({0, s}, rlineto).ops({-s, 0}, rlineto).op(closepath);
  return cs;
}
}  // namespace type1_fixture
