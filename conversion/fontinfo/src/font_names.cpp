// Font-name utilities on 8-bit names.
#include "font_names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr size_t kMax = 255;  // destinations hold 256 bytes

bool is_delimiter(unsigned char c) {
  static const unsigned char kSet[] = {' ', '.', '(', ')', '%', '[', ']', '{', '}', '<', '>', '/', ';',
                                       ',', ':', '`', '`', '\'', '~', 0xAC, '^', '^', 0xA1, '\\', '"'};
  for (unsigned char d : kSet)
    if (c == d) return true;
  return false;
}

bool is_boundary(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == '-'; }

void put(char* destination, const std::string& s) {
  const size_t n = std::min(s.size(), kMax);
  std::memcpy(destination, s.data(), n);
  destination[n] = '\0';
}

std::string normalized(const char* source) {
  const std::string s = source ? source : "";
  std::string out;
  size_t i = 0;
  const unsigned char first = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
  if (first >= 'a' && first <= 'z') {
    out += static_cast<char>(first - 'a' + 'A');
    i = 1;
  } else if (!(first >= 'A' && first <= 'Z')) {
    out += 'F';
  }
  for (; i < s.size(); ++i)
    if (!is_delimiter(static_cast<unsigned char>(s[i]))) out += s[i];
  return out;
}

std::string mac_name(const char* source) {
  std::string s = source ? source : "";
  if (s.compare(0, 4, "ITC-") == 0) s = s.substr(4);
  std::string out;
  size_t i = 0;
  bool firstWord = true;
  while (i < s.size()) {
    size_t e = i + 1;
    while (e < s.size() && !(s[e] >= 'A' && s[e] <= 'Z') && s[e] != '-') ++e;
    if (s[i] != '-') out += s.substr(i, std::min<size_t>(e - i, firstWord ? 5 : 3));
    firstWord = false;
    i = e;
  }
  return out;
}

std::string with_extension(const char* source, const std::string& ext) {
  std::string s = source ? source : "";
  const size_t dot = s.find('.');
  if (dot != std::string::npos) s.resize(dot);
  return s + ext;
}

std::string family_cut(const char* family) {
  char buf[256];
  cut_family_name(family, buf);
  return buf;
}
}  // namespace

void normalize_ps_name(const char* source, char* destination) { put(destination, normalized(source)); }

char* cut_family_name(const char* source, char* destination) {
  const std::string n = normalized(source);
  put(destination, n);
  const size_t len = std::strlen(destination);
  size_t i = 0;
  while (i < len && is_boundary(static_cast<unsigned char>(destination[i]))) ++i;
  while (i < len && !is_boundary(static_cast<unsigned char>(destination[i]))) ++i;
  if (i >= len) return nullptr;
  destination[i] = '\0';
  return destination + i;
}

int make_mac_file_name(char* destination, const char* source) {
  put(destination, mac_name(source));
  return source ? static_cast<int>(std::strlen(source)) : 0;
}

void make_afm_name(const char* name, char* destination) { put(destination, mac_name(name) + ".afm"); }

void make_scr_name(const char* name, char* destination) { put(destination, mac_name(normalized(name).c_str()) + ".scr"); }

void make_psf_name(char* destination, const char* name, const char* family) {
  std::string s = mac_name(name);
  if (!family || !*family) s += ".psf";
  put(destination, s);
}

void make_t1_name(const char* source, char* destination) { put(destination, with_extension(source, ".T1")); }

void make_afm_upper_name(const char* source, char* destination) { put(destination, with_extension(source, ".AFM")); }

void make_sc_name(const char* source, short number, char* destination) {
  put(destination, with_extension(source, ".SC" + std::to_string(number)));
}

void append_double_byte_suffix(const char* source, char* destination) {
  put(destination, std::string(source ? source : "") + " \x8A\xDB\x8A\xBF");
}

int has_no_delimiter(const char* name) {
  if (!name || !*name) return 0;
  for (const char* p = name; *p; ++p)
    if (is_delimiter(static_cast<unsigned char>(*p))) return 0;
  return 1;
}

int is_valid_mac_name(const char* name) {
  if (!name || !*name || std::strchr(name, ':')) return 0;
  char buf[256];
  make_scr_name(name, buf);
  return std::strlen(buf) < 32 ? 1 : 0;
}

int check_ps_name(const char* name, const char* family) {
  if (!has_no_delimiter(name)) return 0;
  char buf[256];
  make_psf_name(buf, name, family);
  if (std::strlen(buf) > 31) return 0;
  make_afm_name(name, buf);
  if (std::strlen(buf) > 31) return 0;
  if (std::strcmp(name, "ITC-") == 0) return 0;
  if (!family || !*family) return 1;
  if (!is_valid_mac_name(family)) return 0;
  const std::string cut = family_cut(family);
  if (cut.empty() || cut.size() > std::strlen(name)) return 0;
  return std::strncmp(name, cut.c_str(), cut.size()) == 0 ? 1 : 0;
}

void trim_ps_name(const char* source, char* destination) {
  std::string s = source ? source : "";
  size_t i = 0;
  while (i < s.size() && !is_delimiter(static_cast<unsigned char>(s[i]))) ++i;
  s.resize(std::min(i, kMax));
  if (s.empty()) s = "F";
  while (s.size() > 1 && !is_valid_mac_name(s.c_str())) s.pop_back();
  put(destination, s);
}

void make_style_name(const char* base, char* destination, int macStyle) {
  std::string s = normalized(base);
  if (s.size() > kMax) s.resize(kMax);
  size_t running = s.size();
  auto add = [&](const char* word) {
    running += std::strlen(word);
    if (running < 255) s += word;
  };
  if (macStyle == 0) add("Normal");
  static const char* const kWords[] = {"Bold", "Italic", "Underline", "Outline", "Shadow", "Condens", "Extend"};
  for (int bit = 0; bit < 7; ++bit)
    if (macStyle & (1 << bit)) add(kWords[bit]);
  while (s.size() > 1 && !check_ps_name(s.c_str(), "")) s.pop_back();
  put(destination, s);
}
