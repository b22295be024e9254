// Probe of the exported run for the checks against outside tools:
//   run KEY=VALUE...            one runzvsub with the block's fields set by name (source,
//                               kfm, pfb, pfm, metrics, ttf, sp, cha, encoding, kerning,
//                               class, point, reference, percent, limit, font, kana);
//                               prints "result N" and "message TEXT"
//   qkbe FONT KIND QI           qkbe_to_qi; prints "status N"
//   ttc OUT FONT...             the fonts written as one collection (tables with equal
//                               bytes shared); prints "status N"
//   ftattach FONT METRICS       FreeType with the metrics file attached: the kerning of
//                               the name pairs on stdin ("L R" lines), "L R value error"
//   ftfaces FILE                FreeType's faces of the file: "faces N", then per face
//                               "face I glyphs N kerning K"
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kern_truetype.h"
#include "sarnet.h"
#include "sfnt_font.h"
#include "ttc_file.h"

namespace {
int callback(int level, char* text) {
  std::printf("callback %d %s\n", level, text);
  return 0;
}

int run(int argc, char** argv) {
  RunzvsubParams p;
  if (runzvsub_init(&p)) return 3;
  struct Field {
    const char* key;
    char* buffer;
  } fields[] = {{"source", p.source},   {"kfm", p.kfm},       {"pfb", p.pfb_target},   {"pfm", p.pfm_target},
                {"metrics", p.metrics_target}, {"ttf", p.ttf_target}, {"sp", p.sp_target}, {"cha", p.cha},
                {"encoding", p.encoding_column}, {"kerning", p.kerning}, {"class", p.class_path}};
  for (int i = 0; i < argc; ++i) {
    const char* eq = std::strchr(argv[i], '=');
    if (!eq) continue;
    const std::string key(argv[i], static_cast<std::size_t>(eq - argv[i]));
    const char* value = eq + 1;
    for (const Field& f : fields)
      if (key == f.key) std::snprintf(f.buffer, SARNET_PATH_CAPACITY + 1, "%s", value);
    if (key == "point") p.point_size = std::strtof(value, nullptr);
    if (key == "reference") p.reference_size = std::strtof(value, nullptr);
    if (key == "percent") p.kerning_percentage = std::strtof(value, nullptr);
    if (key == "limit") p.pair_limit = std::atoi(value);
    if (key == "font") p.collection_font = std::atoi(value);
    if (key == "kana") p.kana = std::atoi(value);
  }
  const int result = runzvsub(&p, callback);
  std::printf("result %d\nmessage %s\n", result, p.message);
  runzvsub_exit(&p);
  return 0;
}

int ttc(const char* out, int n, char** fonts) {
  TrueTypeCollection c{};
  std::vector<SfntFont*> list(static_cast<std::size_t>(n), nullptr);
  std::vector<std::uint32_t> offsets(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i)
    if (int st = sarnet::read_sfnt_font(&list[i], fonts[i])) return std::printf("status %d\n", st), 0;
  // Tables with the same bytes as an earlier font's share its data.
  for (int i = 1; i < n; ++i)
    for (std::uint16_t k = 0; k < list[i]->directory->numTables; ++k) {
      SfntTable& t = list[i]->directory->tables[k];
      for (int j = 0; j < i; ++j) {
        SfntTable* o = nullptr;
        if (find_sfnt_table(list[j], t.tag, &o) && o->length == t.length && !std::memcmp(o->data, t.data, t.length) &&
            o->data != t.data) {
          std::free(t.data);
          t.data = o->data;
          break;
        }
      }
    }
  c.font_count = static_cast<std::uint32_t>(n);
  c.fonts = list.data();
  c.offsets = offsets.data();
  const int st = write_ttc_file(&c, out);
  std::printf("status %d\n", st);
  // Released the way a collection releases its fonts.
  auto* owned = static_cast<TrueTypeCollection*>(std::calloc(1, sizeof(TrueTypeCollection)));
  owned->font_count = c.font_count;
  owned->fonts = static_cast<SfntFont**>(std::calloc(static_cast<std::size_t>(n), sizeof(SfntFont*)));
  for (int i = 0; i < n; ++i) owned->fonts[i] = list[i];
  free_ttc(&owned);
  return 0;
}
int ftattach(const char* font, const char* metrics) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, font, 0, &face)) return 1;
  const int attached = FT_Attach_File(face, metrics);
  std::printf("attached %d has_kerning %d\n", attached, FT_HAS_KERNING(face) ? 1 : 0);
  char a[256], b[256];
  while (std::scanf("%255s %255s", a, b) == 2) {
    FT_Vector v{0, 0};
    const FT_UInt l = FT_Get_Name_Index(face, a), r = FT_Get_Name_Index(face, b);
    const int e = FT_Get_Kerning(face, l, r, FT_KERNING_UNSCALED, &v);
    std::printf("%s %s %ld %d\n", a, b, static_cast<long>(v.x), e);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}

int ftfaces(const char* path) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, path, -1, &face)) return 1;
  const long faces = face->num_faces;
  FT_Done_Face(face);
  std::printf("faces %ld\n", faces);
  for (long i = 0; i < faces; ++i) {
    if (FT_New_Face(lib, path, i, &face)) {
      std::printf("face %ld error\n", i);
      continue;
    }
    std::printf("face %ld glyphs %ld kerning %d\n", i, static_cast<long>(face->num_glyphs), FT_HAS_KERNING(face) ? 1 : 0);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && !std::strcmp(argv[1], "run")) return run(argc - 2, argv + 2);
  if (argc >= 5 && !std::strcmp(argv[1], "qkbe")) {
    int status = -1;
    qkbe_to_qi(argv[2], std::atoi(argv[3]), argv[4], &status);
    std::printf("status %d\n", status);
    return 0;
  }
  if (argc >= 4 && !std::strcmp(argv[1], "ttc")) return ttc(argv[2], argc - 3, argv + 3);
  if (argc >= 4 && !std::strcmp(argv[1], "ftattach")) return ftattach(argv[2], argv[3]);
  if (argc >= 3 && !std::strcmp(argv[1], "ftfaces")) return ftfaces(argv[2]);
  std::fprintf(stderr, "usage: run_probe run|qkbe|ttc ...\n");
  return 2;
}
