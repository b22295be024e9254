// Charstring number coding, operators, the charstring encryption, the entry texts and
// the standard subroutines.
#include <cstdio>

#include "type1_charstrings.h"
#include "type1_cipher.h"

// Picks the shortest of the number forms by range: one byte for -107 to 107, two bytes up to 1131
// in magnitude, five bytes beyond. For 1000, v - 108 is 892, so the bytes are 250 and 124, which
// read back as (250 - 247) * 256 + 124 + 108. For -200 they are 251 and 92.
void encode_charstring_number(int v, std::vector<std::uint8_t>& out) {
  if (v >= -107 && v <= 107) {
    out.push_back(static_cast<std::uint8_t>(v + 139));
  } else if (v >= 108 && v <= 1131) {
    out.push_back(static_cast<std::uint8_t>(((v - 108) >> 8) + 247));
    out.push_back(static_cast<std::uint8_t>((v - 108) & 255));
  } else if (v >= -1131 && v <= -108) {
    out.push_back(static_cast<std::uint8_t>(((-v - 108) >> 8) + 251));
    out.push_back(static_cast<std::uint8_t>((-v - 108) & 255));
  } else {
    // The long form is the marker 255 and the 32-bit two's complement value, high byte first.
    // Going through an unsigned type keeps the shifts well defined for negative values: -2000
    // gives 255, 255, 255, 248, 48.
    const auto u = static_cast<std::uint32_t>(v);
    out.push_back(255);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>((u >> s) & 255));
  }
}

// Codes from 32 up stand for the two-byte operators: the escape byte 12, then the code less 32, so
// 44 is written as 12 12.
void encode_charstring_operator(int code, std::vector<std::uint8_t>& out) {
  if (code >= 32) {
    out.push_back(12);
    out.push_back(static_cast<std::uint8_t>(code - 32));
  } else {
    out.push_back(static_cast<std::uint8_t>(code));
  }
}

// Writes the fraction v/d: 6 over 2 becomes the plain number 3, while 7 over 2 becomes "7 2 div".
// A denominator of 0 is taken as 1, which also keeps the remainder below from dividing by zero.
void encode_scaled_number(int v, int d, std::vector<std::uint8_t>& out) {
  if (d == 1 || d == 0) {
    encode_charstring_number(v, out);
  } else if (v % d == 0) {
    encode_charstring_number(v / d, out);
  } else {
    encode_charstring_number(v, out);
    encode_charstring_number(d, out);
    encode_charstring_operator(t1op::div, out);
  }
}

std::uint8_t charstring_encrypt_byte(std::uint8_t b, std::uint16_t& key) { return type1_cipher::encrypt_byte(b, key); }

void reset_charstring_key(std::uint16_t& key) { key = kT1CharstringKey; }

// Every string starts from a fresh key, so each entry can be decrypted alone. The lenIV lead bytes
// are not added here; the caller puts them in front of the plain bytes.
std::vector<std::uint8_t> encrypt_charstring(std::span<const std::uint8_t> plain) {
  std::vector<std::uint8_t> out;
  out.reserve(plain.size());
  std::uint16_t key = 0;
  reset_charstring_key(key);
  for (std::uint8_t b : plain) out.push_back(charstring_encrypt_byte(b, key));
  return out;
}

// A refusal is final: once one entry does not fit, later shorter ones are refused too, so the text
// stays an unbroken run of whole entries.
bool T1EntryText::Append(const std::string& entry) {
  if (full || bytes.size() + entry.size() > limit) {
    full = true;
    return false;
  }
  bytes += entry;
  ++entries;
  return true;
}

namespace {

// "dup n len RD " + encrypted bytes + "NP\n".
std::string subr_entry(int number, std::span<const std::uint8_t> plain) {
  const std::vector<std::uint8_t> enc = encrypt_charstring(plain);
  char head[64];
  std::snprintf(head, sizeof head, "dup %d %d RD ", number, static_cast<int>(enc.size()));
  std::string e = head;
  // The encrypted bytes are binary and may contain NUL, so they are added by range and not as a C
  // string.
  e.append(enc.begin(), enc.end());
  e += "NP\n";
  return e;
}

}  // namespace

// Writes entries 0 to 4. They have to come before any outline subroutine, because convert_any
// starts its own counter at 4 once they are written.
void write_standard_subrs(T1EntryText& subrs, int lenIV) {
  using namespace t1op;
  const int n = lenIV > 0 ? lenIV : 0;
  auto start = [&] { return std::vector<std::uint8_t>(static_cast<std::size_t>(n), 0); };
  auto num = [](std::vector<std::uint8_t>& b, std::initializer_list<int> v) {
    for (int x : v) encode_charstring_number(x, b);
  };
  std::vector<std::uint8_t> s[5] = {start(), start(), start(), start(), start()};
  // Entry 0 ends a flex: it passes three arguments from the caller's stack to OtherSubrs entry 0,
  // then pops the two coordinates that setcurrentpoint takes.
  num(s[0], {3, 0});
  for (int op : {callothersubr, pop, pop, setcurrentpoint, return_}) encode_charstring_operator(op, s[0]);
  num(s[1], {0, 1});
  for (int op : {callothersubr, return_}) encode_charstring_operator(op, s[1]);
  num(s[2], {0, 2});
  for (int op : {callothersubr, return_}) encode_charstring_operator(op, s[2]);
  encode_charstring_operator(return_, s[3]);
  // Entry 4 gives the number 3 as the single argument to OtherSubrs entry 3 and calls the
  // subroutine whose number it pops.
  num(s[4], {3, 1, 3});
  for (int op : {callothersubr, pop, callsubr, return_}) encode_charstring_operator(op, s[4]);
  for (int i = 0; i < 5; ++i) subrs.Append(subr_entry(i, s[i]));
}
