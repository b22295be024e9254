// The files of the metrics editors' benchmarks: a layout table of a line of 60
// characters (numbers first to first + 59 named "g<number>", codes 33 to 92) and a
// feature file of 2,000 class lines and 5,000 pairs, with a pair for each neighbour of
// that line.
#pragma once
#include <fstream>
#include <string>

namespace metrics_bench {

inline void WriteLineChaTable(const std::string& path, int first) {
  std::ofstream cha(path);
  cha << "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNumLat1\n";
  for (int i = 0; i < 60; ++i) cha << first + i << ";g" << first + i << ";" << 33 + i << "\n";
  cha << "Endtable;;\n";
}

inline void WriteFeatureFile(const std::string& path, int first) {
  std::ofstream out(path);
  for (int i = 0; i < 2000; ++i) out << "@c" << i << " = [g" << first + i % 60 << " x" << i << "];\n";
  out << "feature kern {\n";
  for (int i = 0; i < 5000; ++i) out << "  pos x" << i << " y" << i << " -" << i % 90 << ";\n";
  for (int i = 0; i < 59; ++i) out << "  pos g" << first + i << " g" << first + 1 + i << " -" << i << ";\n";
  out << "} kern;\n";
}

// The line's text: codes 33 to 92.
inline std::string LineText() {
  std::string text;
  for (int i = 0; i < 60; ++i) text.push_back(static_cast<char>(33 + i));
  return text;
}

}  // namespace metrics_bench
