// A page that Ghostscript rendered as a raw grey map (pgmraw): its size and pixels.
#pragma once
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

struct PgmImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // row by row, 0 black
  unsigned char At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The image of a "P5" file (its header's comment lines passed over); empty (width 0)
// when the file is not one.
inline PgmImage ReadPgm(const std::string& path) {
  PgmImage image;
  std::ifstream in(path, std::ios::binary);
  auto field = [&in] {
    std::string token;
    while (in >> token && token[0] == '#') std::getline(in, token);
    return token;
  };
  if (field() != "P5") return image;
  const int w = std::atoi(field().c_str()), h = std::atoi(field().c_str());
  (void)field();
  in.get();
  if (w <= 0 || h <= 0) return image;
  image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<long>(image.pixels.size()));
  if (!in) return PgmImage{};
  image.width = w;
  image.height = h;
  return image;
}
