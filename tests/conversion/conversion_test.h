// Helpers of the conversion tests: the data folder of the standard layout tables, whole
// files, and a message sink for the layout check.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx_win.h"
#include "scoped_temp_dir.h"

inline std::string DataFolder() { return std::string(KORRIN_SOURCE_DIR) + "/conversion/data/"; }
inline void UseDataFolder() { platform::SetDataFolder(DataFolder()); }

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string Fixture(const std::string& name) { return std::string(KORRIN_TEST_DATA) + "/conversion/" + name; }

// Collects the messages of a callback run.
struct Messages {
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static int proc(int level, char* text) {
    lines().push_back(std::to_string(level) + ":" + text);
    return 0;
  }
};
