// Fits every sample run of a run file with bezier_fit_run_ (tolerance from the command
// line). Run file: "run <n>" then n lines "<x> <y> <tx> <ty> <len>". Output: "fit <count>"
// then count lines "<kind> <x> <y>" (position 1 is the run's first sample).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "be_fit.h"
#include "probe_glyph_io.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mirvale_fit_probe RUNS TOLERANCE\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "r");
  if (!in) return 1;
  const float tol = static_cast<float>(std::atof(argv[2]));
  int n = 0;
  while (std::fscanf(in, " run %d", &n) == 1) {
    if (n < 2 || n > 512) return 1;
    std::vector<float> x(n), y(n), tx(n), ty(n), len(n);
    for (int i = 0; i < n; ++i)
      if (std::fscanf(in, "%f %f %f %f %f", &x[i], &y[i], &tx[i], &ty[i], &len[i]) != 5) return 1;
    std::vector<short> k(3 * n, 0);
    std::vector<float> ox(3 * n, 0), oy(3 * n, 0);
    k[0] = 12;
    ox[0] = x[0];
    oy[0] = y[0];
    int count = 0, status = 0;
    const float scale = 1;
    bezier_fit_run_(n, scale, tol, x.data(), y.data(), tx.data(), ty.data(), len.data(), count,
                    k.data(), ox.data(), oy.data(), status);
    std::printf("fit %d\n", count);
    probe_glyph_io::write_points(stdout, k.data(), ox.data(), oy.data(), 0, count);
  }
  std::fclose(in);
  return 0;
}
