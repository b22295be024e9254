// Reading back what the Type 1 charstring writer made: the entries of a CharStrings or
// Subrs text, their decryption and a disassembly of the plain bytes as text
// ("50 500 hsbw 10 20 rmoveto ...").
#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace t1cs_test {

inline std::vector<std::uint8_t> decrypt(const std::vector<std::uint8_t>& in, int lenIV = 4) {
  std::vector<std::uint8_t> out;
  std::uint16_t r = 4330;
  for (std::uint8_t c : in) {
    out.push_back(static_cast<std::uint8_t>(c ^ (r >> 8)));
    r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
  }
  if (static_cast<int>(out.size()) >= lenIV) out.erase(out.begin(), out.begin() + lenIV);
  return out;
}

inline std::string op_name(int code) {
  static const std::map<int, std::string> names = {
      {1, "hstem"},     {3, "vstem"},     {4, "vmoveto"},   {5, "rlineto"},    {6, "hlineto"},
      {7, "vlineto"},   {8, "rrcurveto"}, {9, "closepath"}, {10, "callsubr"},  {11, "return"},
      {13, "hsbw"},     {14, "endchar"},  {21, "rmoveto"},  {22, "hmoveto"},   {30, "vhcurveto"},
      {31, "hvcurveto"}, {33, "vstem3"},  {34, "hstem3"},   {44, "div"},       {48, "callothersubr"},
      {49, "pop"},      {65, "setcurrentpoint"}};
  const auto it = names.find(code);
  return it == names.end() ? "op" + std::to_string(code) : it->second;
}

// The plain bytes as text: numbers and operator names separated by blanks.
inline std::string disassemble(const std::vector<std::uint8_t>& b) {
  std::string out;
  auto put = [&](const std::string& s) {
    if (!out.empty()) out += ' ';
    out += s;
  };
  for (std::size_t i = 0; i < b.size();) {
    const int v = b[i];
    if (v >= 32 && v <= 246) {
      put(std::to_string(v - 139));
      i += 1;
    } else if (v >= 247 && v <= 250 && i + 1 < b.size()) {
      put(std::to_string((v - 247) * 256 + b[i + 1] + 108));
      i += 2;
    } else if (v >= 251 && v <= 254 && i + 1 < b.size()) {
      put(std::to_string(-(v - 251) * 256 - b[i + 1] - 108));
      i += 2;
    } else if (v == 255 && i + 4 < b.size()) {
      const std::uint32_t u = (std::uint32_t(b[i + 1]) << 24) | (std::uint32_t(b[i + 2]) << 16) |
                              (std::uint32_t(b[i + 3]) << 8) | b[i + 4];
      put(std::to_string(static_cast<std::int32_t>(u)));
      i += 5;
    } else if (v == 12 && i + 1 < b.size()) {
      put(op_name(32 + b[i + 1]));
      i += 2;
    } else {
      put(op_name(v));
      i += 1;
    }
  }
  return out;
}

// The entries of a text: "/name len RD <bytes>ND\n" or "dup n len RD <bytes>NP\n"; the key
// is the name or the subroutine number.
struct Entry {
  std::string key;
  std::vector<std::uint8_t> bytes;  // encrypted
  std::string tail;
};
inline std::vector<Entry> entries(const std::string& text) {
  std::vector<Entry> out;
  std::size_t i = 0;
  while (i < text.size()) {
    Entry e;
    std::size_t sp = text.find(' ', i);
    if (sp == std::string::npos) break;
    if (text[i] == '/') {
      e.key = text.substr(i + 1, sp - i - 1);
    } else {
      const std::size_t sp2 = text.find(' ', sp + 1);
      e.key = text.substr(sp + 1, sp2 - sp - 1);
      sp = sp2;
    }
    const std::size_t sp3 = text.find(' ', sp + 1);
    const long len = std::strtol(text.c_str() + sp + 1, nullptr, 10);
    const std::size_t data = text.find("RD ", sp3) + 3;
    if (len < 0 || data + static_cast<std::size_t>(len) + 3 > text.size()) break;
    e.bytes.assign(text.begin() + static_cast<long>(data), text.begin() + static_cast<long>(data) + len);
    e.tail = text.substr(data + static_cast<std::size_t>(len), 3);
    out.push_back(e);
    i = data + static_cast<std::size_t>(len) + 3;
  }
  return out;
}

// Disassembly of every entry, by key.
inline std::map<std::string, std::string> disassemble_all(const std::string& text) {
  std::map<std::string, std::string> out;
  for (const Entry& e : entries(text)) out[e.key] = disassemble(decrypt(e.bytes));
  return out;
}

}  // namespace t1cs_test
