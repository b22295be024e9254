// Writes the editor's default raster table "Raster.Tab": 256 fixed records, record k
// with coverage k (bytes 6-7, little-endian), the other bytes 0, and no extra records.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_raster_tab <path>\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  unsigned char record[12] = {};
  bool ok = std::fputc(0, out) != EOF && std::fputc(0, out) != EOF;
  for (int k = 0; k < 256 && ok; ++k) {
    record[6] = static_cast<unsigned char>(k);
    record[7] = 0;
    ok = std::fwrite(record, 1, sizeof record, out) == sizeof record;
  }
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
