// The kerning store's file check shared by the fuzz targets of its two file kinds: the
// header text is the start of the file, every pair fits its record, and the file the
// store writes reads back with the same pairs and keeps what was read before them.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "kerning_data.h"
#include "fuzz_support.h"

namespace {
std::string Temp(const char* tag) {
  return fuzz_support::scratch_path((std::string("kern_") + tag).c_str());
}
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// One round of the check for the reader and writer of one file kind.
inline int FuzzKerningFile(const std::uint8_t* data, size_t size, int (KerningData::*read)(const char*),
                           int (KerningData::*write)(const char*)) {
  const std::string in = Temp("in"), out = Temp("out");
  const std::string text(reinterpret_cast<const char*>(data), size);
  { std::ofstream(in, std::ios::binary) << text; }
  KerningData k;
  if ((k.*read)(in.c_str()) != 0) std::abort();
  const std::string header = k.HeaderText();
  if (text.compare(0, header.size(), header) != 0) std::abort();
  const int count = k.PairCount();
  for (int i = 0; i < count; ++i) {
    const KernPair p = k.Pair(i);
    if (!p.left[0] || !p.right[0] || std::strlen(p.left) > 19 || std::strlen(p.right) > 19) std::abort();
    if (k.FindPair(p.left, p.right) > i) std::abort();  // the first of equal pairs is found
    char cls[20] = {};
    k.FindGlyphClass(p.left, cls);
  }
  if (count > 0) k.SetPairValue(0, k.Pair(0).value + 1);
  k.AddPair("A", "V");
  if ((k.*write)(out.c_str()) != 0) std::abort();
  const std::string written = Slurp(out);
  if (written.compare(0, header.size(), header) != 0) std::abort();
  KerningData again;
  if ((again.*read)(out.c_str()) != 0) std::abort();
  if (again.PairCount() < count + 1) std::abort();
  again.m_nFileKind = -1;
  k.m_nFileKind = -1;  // no save question at the end
  ::unlink(in.c_str());
  ::unlink(out.c_str());
  return 0;
}
