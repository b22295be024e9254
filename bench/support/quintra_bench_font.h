// A BE font of count characters (numbered 1 on, shapes of the tests' helper, body 1000)
// in a temporary folder, with the program's profile kept in a temporary configuration
// folder: the set-up of Quintra's benchmarks on the offscreen platform.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "be_fonts.h"
#include "scoped_temp_dir.h"

struct QuintraBenchFont {
  ScopedConfigHome home;
  ScopedTempDir dir;
  std::string font;
  explicit QuintraBenchFont(int count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureGuiApplication();
    font = dir / "big.be";
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n) numbers.push_back(n);
    be_fonts::Make(font, be_fonts::Shapes(numbers), {{QKFontHeader::kBodySize, 1000}});
  }
};
