// Probe of the exported run for the checks against outside tools:
//   run KEY=VALUE...            one runzvsub with the block's fields set by name (source,
//                               kfm, pfb, pfm, metrics, ttf, sp, cha, encoding, kerning,
//                               class, point, reference, percent, limit, font, kana);
//                               prints "result N" and "message TEXT"
//   qkbe FONT KIND QI           qkbe_to_qi; prints "status N"
//   ttc OUT FONT...             the fonts written as one collection (tables with equal
//                               bytes shared); prints "status N"
//   qkfont QKG OUT              the glyphs of a QK glyph text (make_real_glyphs.py) as a
//                               QK font file, character number = glyph index + 1
//   befont BEG OUT              the same for a BE glyph text (make_be_glyphs.py)
//   ftattach FONT METRICS       FreeType with the metrics file attached: the kerning of
//                               the name pairs on stdin ("L R" lines), "L R value error"
//   ftfaces FILE                FreeType's faces of the file: "faces N", then per face
//                               "face I glyphs N kerning K"
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "be_records.h"
#include "char_geometry.h"
#include "kern_truetype.h"
#include "qk_record_file.h"
#include "record_file.h"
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
struct TextGlyph {
  int index = 0, advance = 0, lsb = 0;
  std::vector<short> k;
  std::vector<float> x, y;
};

// The glyphs of a glyph text: "glyph INDEX NAME ADVANCE [LSB] N", N lines "KIND X Y ...".
std::vector<TextGlyph> read_glyph_text(const char* path, bool with_lsb, int* units) {
  std::ifstream in(path);
  std::vector<TextGlyph> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "unitsPerEm") s >> *units;
    if (word != "glyph") continue;
    TextGlyph g;
    std::string name;
    int n = 0;
    s >> g.index >> name >> g.advance;
    if (with_lsb) s >> g.lsb;
    s >> n;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
      std::istringstream p(line);
      int kind = 0;
      float x = 0, y = 0;
      p >> kind >> x >> y;
      g.k.push_back(static_cast<short>(kind)), g.x.push_back(x), g.y.push_back(y);
    }
    out.push_back(std::move(g));
  }
  return out;
}

void set_font_header(std::int16_t* header, int units) {
  header[59] = static_cast<std::int16_t>(units * 7 / 10);
  header[60] = static_cast<std::int16_t>(units);
  header[61] = static_cast<std::int16_t>(units / 2);
  header[62] = static_cast<std::int16_t>(units / 4);
}

// The character header of a glyph: its width, bearings and extent.
void glyph_header(const TextGlyph& g, float h[17]) {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 0; i < static_cast<int>(g.k.size()); ++i) {
    if (i == 0 || g.x[i] < xmin) xmin = g.x[i];
    if (i == 0 || g.x[i] > xmax) xmax = g.x[i];
    if (i == 0 || g.y[i] < ymin) ymin = g.y[i];
    if (i == 0 || g.y[i] > ymax) ymax = g.y[i];
  }
  std::fill(h, h + 17, 0.0f);
  h[2] = 3, h[3] = static_cast<float>(g.index + 1), h[5] = 12, h[7] = static_cast<float>(g.k.size());
  h[8] = static_cast<float>(g.advance);
  h[9] = g.k.empty() ? 0 : xmin;
  h[10] = xmax - xmin;
  h[11] = h[8] - h[9] - h[10];
  h[12] = xmin, h[13] = xmax, h[14] = ymin, h[15] = ymax, h[16] = 1;
}

int qkfont(const char* text, const char* out) {
  int units = 1000;
  const std::vector<TextGlyph> glyphs = read_glyph_text(text, true, &units);
  qk_file_test::QKFile f(48);
  int st = f.create(out);
  if (st) return std::printf("status %d\n", st), 0;
  set_font_header(f.buffer(), units);
  for (const TextGlyph& t : glyphs) {
    if (t.k.empty()) continue;
    qk_file_test::QKGlyph g;
    g.k = t.k, g.x = t.x, g.y = t.y;
    glyph_header(t, g.h);
    if ((st = f.write(g, t.index + 1))) break;
  }
  if (!st) st = f.flush();
  std::printf("status %d glyphs %zu units %d\n", st, glyphs.size(), units);
  return 0;
}

int befont(const char* text, const char* out) {
  int units = 1000;
  const std::vector<TextGlyph> glyphs = read_glyph_text(text, false, &units);
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords, 0);
  char mode = ' ';
  const std::string path = out;
  int unit = 49, command = record_file::kCreate, length = static_cast<int>(buffer.size()), st = 0;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  if (st) return std::printf("status %d\n", st), 0;
  new_file_header_(buffer.data(), path.c_str(), "BE", static_cast<int>(path.size()), 2);
  set_font_header(buffer.data(), units);
  for (TextGlyph g : glyphs) {
    if (g.k.empty()) continue;
    int n = static_cast<int>(g.k.size());
    std::vector<std::int16_t> area(30002, 0), words(2 * n + 10, 0);
    fkhqk_(g.k.data(), g.x.data(), g.y.data(), n, area.data(), 30002, st);
    if (st) break;
    float h[17];
    glyph_header(g, h);
    int spare = 0, area_cap = 30002, word_cap = static_cast<int>(words.size()), cap = n, number = g.index + 1;
    length = static_cast<int>(buffer.size());
    rwbbe_("write", unit, number, &mode, "BE", spare, buffer.data(), length, h, area.data(), area_cap, words.data(),
           word_cap, g.k.data(), g.x.data(), g.y.data(), cap, st, 5, 1, 2);
    if (st) break;
  }
  if (!st) {
    command = record_file::kFlush;
    rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  }
  const int written = st;
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer.data(), length, &mode, st, static_cast<int>(path.size()));
  std::printf("status %d glyphs %zu units %d\n", written, glyphs.size(), units);
  return 0;
}

int ftattach(const char* font, const char* metrics) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, font, 0, &face)) return 1;
  const int attached = std::strcmp(metrics, "-") ? FT_Attach_File(face, metrics) : 0;
  std::printf("attached %d has_kerning %d\n", attached, FT_HAS_KERNING(face) ? 1 : 0);
  char a[256], b[256];
  while (std::scanf("%255s %255s", a, b) == 2) {
    FT_Vector v{0, 0};
    // Glyph indices are given as numbers, glyphs of a named font by their names.
    auto glyph = [&](const char* t) {
      return std::strspn(t, "0123456789") == std::strlen(t) ? static_cast<FT_UInt>(std::atoi(t)) : FT_Get_Name_Index(face, t);
    };
    const FT_UInt l = glyph(a), r = glyph(b);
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
  if (argc >= 4 && !std::strcmp(argv[1], "qkfont")) return qkfont(argv[2], argv[3]);
  if (argc >= 4 && !std::strcmp(argv[1], "befont")) return befont(argv[2], argv[3]);
  if (argc >= 4 && !std::strcmp(argv[1], "ftattach")) return ftattach(argv[2], argv[3]);
  if (argc >= 3 && !std::strcmp(argv[1], "ftfaces")) return ftfaces(argv[2]);
  std::fprintf(stderr, "usage: run_probe run|qkbe|ttc ...\n");
  return 2;
}
