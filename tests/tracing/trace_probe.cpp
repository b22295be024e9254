// Probe of the real-scan checks: renders glyphs of a font with FreeType, writes them as
// an SC font, traces it into a QK font with the tracer's entry point, reads the QK font
// back and writes, for every glyph, the scan as a PBM file (for potrace) and a JSON file
// with the traced contours (pixel units), their senses and nesting levels (the tracer's
// contour_sense and Kolage) and the source outline's contours, flattened.
// With a parameter set named, the glyphs are traced with it and each QK glyph is also
// drawn with Feylon into the recording device: the drawn outline (curves as the display
// shows them), the point kinds and the glyph origin in the scan's pixels are written too.
//
// trace_probe <font> <dpi> <text> <noise seed, -1 for none> <out folder> [editor|fixed]
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "feylon.h"
#include "sc_scans.h"
#include "small_glyph.h"
#include "traced_font.h"
#include "tracer.h"

namespace {
constexpr int kMargin = 4, kOffsetX = 3, kOffsetY = 5;

using Poly = std::vector<std::pair<double, double>>;

struct Flatten {
  std::vector<Poly> contours;
  double origin_x = 0, origin_y = 0;
  double dx = 0, dy = 0;  // pixel offset of the glyph origin in the bitmap
  double lx = 0, ly = 0;
  void add(double x, double y) {
    contours.back().push_back({x / 64.0 + dx, y / 64.0 + dy});
    lx = x;
    ly = y;
  }
};

int move_to(const FT_Vector* to, void* user) {
  auto* f = static_cast<Flatten*>(user);
  f->contours.emplace_back();
  f->add(to->x, to->y);
  return 0;
}
int line_to(const FT_Vector* to, void* user) {
  static_cast<Flatten*>(user)->add(to->x, to->y);
  return 0;
}
int conic_to(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flatten*>(user);
  const double x0 = f->lx, y0 = f->ly;
  for (int i = 1; i <= 16; ++i) {
    const double t = i / 16.0, u = 1 - t;
    f->add(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y);
  }
  return 0;
}
int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* f = static_cast<Flatten*>(user);
  const double x0 = f->lx, y0 = f->ly;
  for (int i = 1; i <= 16; ++i) {
    const double t = i / 16.0, u = 1 - t;
    f->add(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
           u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
  }
  return 0;
}

Flatten source_outline(const std::string& font, int dpi, unsigned char ch) {
  Flatten f;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return {};
  FT_Face face;
  if (FT_New_Face(library, font.c_str(), 0, &face) == 0) {
    FT_Set_Char_Size(face, 0, 72 * 64, static_cast<FT_UInt>(dpi), static_cast<FT_UInt>(dpi));
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
      const FT_GlyphSlot s = face->glyph;
      // Pixel (c, r) of FreeType's bitmap (r from the top) is pixel (c + margin + ox,
      // rows - 1 - r + margin + oy) of the scan.
      f.dx = -s->bitmap_left + kMargin + kOffsetX;
      f.dy = -s->bitmap_top + static_cast<double>(s->bitmap.rows) + kMargin + kOffsetY;
      f.origin_x = f.dx;
      f.origin_y = f.dy;
      FT_Outline_Funcs funcs = {move_to, line_to, conic_to, cubic_to, 0, 0};
      // Load again without rendering for the outline itself.
      FT_Load_Char(face, ch, FT_LOAD_NO_HINTING);
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &f);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return f;
}

// The glyph drawn by Feylon (filled, winding) into the recording device, in pixels: the
// QK points are drawn at 32 logical units a pixel so that the device's whole units cost
// nothing measurable.
std::vector<Poly> drawn_outline(const std::vector<std::vector<QKIntPoint>>& contours) {
  constexpr float kSub = 32;
  std::vector<std::vector<SmallPoint>> small;
  for (const auto& c : contours) {
    std::vector<SmallPoint> sc;
    for (const auto& p : c) sc.push_back({p.x * kSub, p.y * kSub, p.kind, 0});
    small.push_back(sc);
  }
  QKCharData g;
  FillSmallGlyph(g, small);
  CRecordDC dc;
  Feylon_DisplayCharacter(&dc, &g, kDisplayFilled, RGB(0, 0, 0));
  std::vector<Poly> out;
  for (const std::string& call : dc.Calls()) {
    if (std::getenv("PROBE_DEBUG")) std::fprintf(stderr, "%.300s\n", call.c_str());
    std::size_t open = call.find('(');
    const std::string name = call.substr(0, open);
    if (name != "Polygon" && name != "PolyPolygon") continue;
    std::string body = call.substr(open + 1, call.size() - open - 2);
    out.emplace_back();
    std::size_t at = 0;
    while (at < body.size()) {
      if (body[at] == ';') {
        out.emplace_back();
        ++at;
        continue;
      }
      if (body[at] == ' ') {
        ++at;
        continue;
      }
      char* end = nullptr;
      const long x = std::strtol(body.c_str() + at, &end, 10);
      if (!end || *end != ',') break;
      const long y = std::strtol(end + 1, &end, 10);
      out.back().push_back({x / kSub, y / kSub});
      at = static_cast<std::size_t>(end - body.c_str());
    }
  }
  return out;
}

void write_poly_list(std::FILE* o, const std::vector<Poly>& polys) {
  std::fprintf(o, "[");
  for (std::size_t i = 0; i < polys.size(); ++i) {
    std::fprintf(o, "%s[", i ? "," : "");
    for (std::size_t k = 0; k < polys[i].size(); ++k)
      std::fprintf(o, "%s[%.4f,%.4f]", k ? "," : "", polys[i][k].first, polys[i][k].second);
    std::fprintf(o, "]");
  }
  std::fprintf(o, "]");
}
// Rectangles, a ring, discs, slanted bars, corner-touching squares and single pixels,
// scaled with the resolution.
std::vector<sc_scans::Glyph> synthetic_set(int dpi) {
  const int u = dpi / 100;  // 3 at 300 dpi, 6 at 600
  std::vector<sc_scans::Glyph> out;
  auto glyph = [&](int number, int w, int h) -> sc_scans::Bitmap& {
    sc_scans::Glyph g;
    g.number = number;
    g.bitmap = sc_scans::Bitmap(w, h);
    g.advance = w;
    out.push_back(std::move(g));
    return out.back().bitmap;
  };
  glyph('a', 40 * u, 30 * u).rect(5 * u, 4 * u, 30 * u, 20 * u);
  {
    auto& b = glyph('b', 40 * u, 40 * u);
    b.rect(4 * u, 4 * u, 34 * u, 34 * u);
    b.rect(12 * u, 12 * u, 26 * u, 26 * u, false);
  }
  {
    auto& b = glyph('c', 50 * u, 50 * u);
    const double r = 20.5 * u, c = 25 * u;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x)
        if ((x - c) * (x - c) + (y - c) * (y - c) < r * r) b.set(x, y);
  }
  {
    auto& b = glyph('d', 50 * u, 50 * u);  // a disc with a hole and an island in it
    const double c = 25 * u;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        const double d2 = (x - c) * (x - c) + (y - c) * (y - c);
        if (d2 < 22.0 * u * 22.0 * u && (d2 > 14.0 * u * 14.0 * u || d2 < 6.0 * u * 6.0 * u)) b.set(x, y);
      }
  }
  {
    auto& b = glyph('e', 40 * u, 40 * u);  // slanted bars
    for (int y = 2 * u; y < 38 * u; ++y) {
      b.rect(y / 3 + 2 * u, y, y / 3 + 8 * u, y);
      b.rect(36 * u - y * 2 / 3, y, 36 * u - y * 2 / 3 + 3 * u, y);
    }
  }
  {
    auto& b = glyph('f', 30 * u, 30 * u);  // squares touching at corners
    b.rect(2 * u, 2 * u, 10 * u - 1, 10 * u - 1);
    b.rect(10 * u, 10 * u, 18 * u - 1, 18 * u - 1);
    b.rect(18 * u, 2 * u, 26 * u - 1, 10 * u - 1);
  }
  {
    auto& b = glyph('g', 20, 20);  // single pixels
    b.set(3, 3);
    b.set(10, 12);
    b.set(16, 5);
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  const std::string font = argv[1], text = argv[3], out = argv[5];
  const std::string set = argc > 6 ? argv[6] : "";
  const int dpi = std::stoi(argv[2]), seed = std::stoi(argv[4]);
  const bool synthetic = font == "synthetic";
  auto glyphs = synthetic ? synthetic_set(dpi) : sc_scans::render(font, dpi, text, kMargin, kOffsetX, kOffsetY);
  if (glyphs.empty()) return 3;
  if (seed >= 0)
    for (auto& g : glyphs) sc_scans::add_noise(g.bitmap, static_cast<unsigned>(seed + g.number), 8, 30);
  sc_scans::FontWords words;
  words.dpi = dpi;
  if (!sc_scans::write_sc_font(out + "/scan.sc", glyphs, words)) return 4;
  sc_scans::Buffers buffers;
  TraceParams p;
  p.dust_limit = 2;
  p.one_to_one_limit = 10;
  p.tolerance_mode = 2;
  if (set == "editor") {
    // The QK editor's parameters: tolerances estimated for each contour.
    p.dust_limit = 5;
    p.tolerance_mode = 0;
  } else if (set == "fixed") {
    const double fixed[4] = {1.0, 4.0 * dpi / 600, 8.0 * dpi / 600, 30.0};
    for (int i = 0; i < 4; ++i) p.fixed[i] = fixed[i];
  }
  std::fflush(stdout);
  std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
  const int status = sc_scans::convert(buffers, out + "/scan.sc", out + "/traced.qk", p);
  (void)quiet;
  if (status != 0) {
    std::fprintf(stderr, "tracing status %d\n", status);
    return 5;
  }
  const TracedFont f = read_traced_font(out + "/traced.qk");
  if (f.status != 0) return 6;
  const double s = 150000.0 / static_cast<int>(dpi / 2.54 * 15 + 0.5) / 10;
  for (const auto& g : glyphs) {
    auto it = f.glyphs.find(g.number);
    if (it == f.glyphs.end()) return 7;
    const auto& q = it->second;
    // Absolute x: the record keeps x from the black's left edge and the left side
    // bearing, which is that edge plus the SC bearing in QK units.
    const double x0 = q.h[9] - std::round(g.left * s);
    std::vector<QKIntPoint> pts(q.n());
    for (int i = 0; i < q.n(); ++i) pts[i] = {static_cast<float>(q.x[i] + x0), q.y[i], q.k[i], 0};
    std::vector<std::int16_t> table;
    std::vector<Poly> contours;
    std::vector<int> senses;
    std::vector<std::vector<QKIntPoint>> in_pixels;
    for (int i = 0; i < q.n();) {
      int j = i + 1;
      while (j < q.n() && q.k[j] != 12) ++j;
      table.insert(table.end(), {0, 0, 0, 0, 1, static_cast<std::int16_t>(j - i)});
      senses.push_back(contour_sense(pts.data(), i, j - 1));
      Poly c;
      for (int k = i; k < j; ++k) c.push_back({pts[k].x / s, pts[k].y / s});
      contours.push_back(c);
      in_pixels.emplace_back();
      for (int k = i; k < j; ++k)
        in_pixels.back().push_back({static_cast<float>(pts[k].x / s), static_cast<float>(pts[k].y / s), pts[k].kind, 0});
      i = j;
    }
    Kolage(pts.data(), table.data(), static_cast<int>(senses.size()));
    const std::string base = out + "/g" + std::to_string(g.number);
    {
      std::ofstream pbm(base + ".pbm");
      pbm << "P1\n" << g.bitmap.w << " " << g.bitmap.h << "\n";
      for (int y = g.bitmap.h - 1; y >= 0; --y) {
        for (int x = 0; x < g.bitmap.w; ++x) pbm << (g.bitmap.at(x, y) ? "1 " : "0 ");
        pbm << "\n";
      }
    }
    std::FILE* o = std::fopen((base + ".json").c_str(), "w");
    if (!o) return 8;
    std::fprintf(o, "{\"number\":%d,\"width\":%d,\"height\":%d,\"senses\":[", g.number, g.bitmap.w, g.bitmap.h);
    for (std::size_t i = 0; i < senses.size(); ++i) std::fprintf(o, "%s%d", i ? "," : "", senses[i]);
    std::fprintf(o, "],\"levels\":[");
    for (std::size_t i = 0; i < senses.size(); ++i) std::fprintf(o, "%s%d", i ? "," : "", table[6 * i + 3]);
    std::fprintf(o, "],\"contours\":");
    write_poly_list(o, contours);
    const Flatten source = synthetic ? Flatten() : source_outline(font, dpi, static_cast<unsigned char>(g.number));
    std::fprintf(o, ",\"source\":");
    write_poly_list(o, source.contours);
    std::fprintf(o, ",\"origin\":[%.4f,%.4f]", source.origin_x, source.origin_y);
    if (!set.empty()) {
      std::fprintf(o, ",\"drawn\":");
      write_poly_list(o, drawn_outline(in_pixels));
      std::fprintf(o, ",\"kinds\":[");
      for (std::size_t c = 0; c < in_pixels.size(); ++c) {
        std::fprintf(o, "%s[", c ? "," : "");
        for (std::size_t k = 0; k < in_pixels[c].size(); ++k) std::fprintf(o, "%s%d", k ? "," : "", in_pixels[c][k].kind);
        std::fprintf(o, "]");
      }
      std::fprintf(o, "]");
    }
    std::fprintf(o, "}\n");
    std::fclose(o);
  }
  return 0;
}
