// Real fonts cut small by fontTools' subsetter, for tests that run an import road many
// times.
#pragma once
#include <cstdlib>
#include <string>

namespace cut_fonts {
// The font cut to Latin (U+0020 to U+017F) into out; false when fontTools fails.
inline bool latin(const std::string& font, const std::string& out) {
  const std::string cut = "/usr/bin/python3 -m fontTools.subset '" + font +
                          "' --unicodes=U+0020-017F --output-file='" + out + "' 2>/dev/null";
  return std::system(cut.c_str()) == 0;
}
}  // namespace cut_fonts
