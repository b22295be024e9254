// The fixed clock of the Type 1 run tests and the check of a run's four files (.t1, .pfb,
// .pfm, .afm) against their goldens; KORRIN_UPDATE_GOLDENS=1 writes the goldens anew.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine_fixture.h"
#include "scoped_temp_dir.h"

// 1 January 2026, a Thursday.
inline std::tm fixed_t1_clock() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_wday = 4;
  return t;
}

// The files `stem`.t1, .pfb, .pfm and .afm of the folder equal those of the golden folder
// (a folder under the test data).
inline void expect_type1_goldens(const ScopedTempDir& dir, const std::string& stem, const std::string& golden_folder) {
  const std::string golden = std::string(KORRIN_TEST_DATA) + "/" + golden_folder + "/";
  for (const char* extension : {".t1", ".pfb", ".pfm", ".afm"}) {
    const std::string file = stem + extension;
    const std::string made = slurp_file(dir / file);
    EXPECT_FALSE(made.empty()) << file;
    if (std::getenv("KORRIN_UPDATE_GOLDENS")) {
      std::filesystem::create_directories(golden);
      std::ofstream(golden + file, std::ios::binary) << made;
      continue;
    }
    EXPECT_TRUE(made == slurp_file(golden + file)) << file << " differs from its golden";
  }
}
