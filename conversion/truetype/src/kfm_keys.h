// The KFM metrics of the intermediate font as the table builders read them.
#pragma once
#include <cmath>
#include <string>

#include "qi_file.h"

namespace tt_kfm {

// The key when the metrics hold it, else null.
inline const QI_INFO* key(const QI_FILE* f, int id) {
  if (!f) return nullptr;
  const QI_INFO* i = f->finf.Find(id);
  return i && i->length > 0 ? i : nullptr;
}

inline std::string text(const QI_INFO* i) {
  if (!i) return {};
  std::string s = i->text;
  const std::size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

// Scaled to font units: value x scale, rounded half away from zero, kept to 16 bits.
inline int scaled(double v, float scale) {
  const double x = v * static_cast<double>(scale);
  const double r = x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
  return static_cast<short>(static_cast<long>(r));
}

// Whether a text is "true" or a leading part of it.
inline bool is_true(const std::string& s) { return !s.empty() && std::string("true").compare(0, s.size(), s) == 0; }

}  // namespace tt_kfm
