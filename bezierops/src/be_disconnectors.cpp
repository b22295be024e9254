// The BE disconnectors and the tangent-point clean-up of their QK approximation.
#include "be_disconnectors.h"

void normalize_tangent_points_(const int& first, const int& last, short* kinds, const float*,
                               const float*) {
  if (last - first <= 2) return;
  kinds[first - 1] = kinds[last - 1];
  auto fix = [&](int i, int before, int after) {
    if (kinds[i - 1] != 15) return;
    const bool b = kinds[before - 1] == 14, a = kinds[after - 1] == 14;
    if (b && a) kinds[i - 1] = 14;
    else if (!b && !a) kinds[i - 1] = 13;
  };
  for (int i = first + 1; i <= last - 1; ++i) fix(i, i - 1, i + 1);
  fix(last, last - 1, first + 1);
  kinds[first - 1] = 12;
}
