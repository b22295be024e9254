// Real-font glyphs for tests: the glyphs of DejaVu Sans as QK glyphs.
//
// tests/support/make_real_glyphs.py (fontTools) converts the font into a text file of QK
// glyphs (how quadratic outlines become QK points is told there); the CTest fixture
// "real_glyphs" writes it to <build>/real_glyphs/DejaVuSans.qkg. Tests that use it are
// named <prefix>_outside_*.cpp, which gives them the label "outside" and the fixture.
// When the file is missing (a test binary started by hand), load_dejavu_sans() runs the
// script itself.
//
//   const auto& glyphs = real_glyphs::dejavu_sans();   // every glyph of the font
//   QKCharData g; real_glyphs::to_char_data(glyphs[i], g);
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "glyph_fill.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace real_glyphs {

struct Glyph {
  int index = 0;        // glyph index in the font
  std::string name;     // glyph name
  int advance = 0;      // advance width
  int lsb = 0;          // left side bearing of the font
  std::vector<short> kinds;
  std::vector<float> x, y;
  int n() const { return static_cast<int>(kinds.size()); }
};

inline const char* font_path() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// KORRIN_FULL_FONTS=1: the slow checks take every glyph of their whole fonts.
inline bool full_fonts() {
  const char* full = std::getenv("KORRIN_FULL_FONTS");
  return full && std::strcmp(full, "1") == 0;
}

// Every how many glyphs of a whole font a slow check takes: `usual` by default (the run
// of the test command), every glyph with KORRIN_FULL_FONTS=1.
inline std::size_t sample_step(std::size_t usual = 3) { return full_fonts() ? 1 : usual; }

inline std::string default_path() {
#ifdef KORRIN_BINARY_DIR
  return std::string(KORRIN_BINARY_DIR) + "/real_glyphs/DejaVuSans.qkg";
#else
  return "real_glyphs/DejaVuSans.qkg";
#endif
}

// Runs the conversion script on `font` when the file does not exist yet; true when it
// exists. The script writes to a temporary name and renames, so that two test programs
// making the same file at once never read half of it.
inline bool ensure(const std::string& path, const char* font) {
  (void)font;
  if (std::ifstream(path).good()) return true;
#ifdef KORRIN_SOURCE_DIR
  const std::string part = path + ".part" + std::to_string(::getpid());
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/support/make_real_glyphs.py " + font + " '" + part + "' && mv '" +
                          part + "' '" + path + "'";
  if (std::system(cmd.c_str()) != 0) return false;
#endif
  return std::ifstream(path).good();
}

inline bool ensure(const std::string& path) { return ensure(path, font_path()); }

// Reads a glyph file; an empty list and a message on a bad file.
inline std::vector<Glyph> load(const std::string& path, std::string* error = nullptr) {
  std::vector<Glyph> out;
  std::ifstream in(path);
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    out.clear();
    return out;
  };
  if (!in) return fail("cannot open");
  std::string line;
  if (!std::getline(in, line) || line != "korrin-qk-glyphs 1") return fail("not a glyph file");
  while (std::getline(in, line)) {
    if (line.rfind("glyph ", 0) != 0) continue;
    std::istringstream head(line.substr(6));
    Glyph g;
    int count = 0;
    if (!(head >> g.index >> g.name >> g.advance >> g.lsb >> count) || count < 0)
      return fail("bad glyph line: " + line);
    g.kinds.reserve(count);
    g.x.reserve(count);
    g.y.reserve(count);
    for (int i = 0; i < count; ++i) {
      int k;
      float px, py;
      if (!std::getline(in, line)) return fail("truncated glyph " + g.name);
      std::istringstream pt(line);
      if (!(pt >> k >> px >> py)) return fail("bad point in " + g.name + ": " + line);
      g.kinds.push_back(static_cast<short>(k));
      g.x.push_back(px);
      g.y.push_back(py);
    }
    if (!std::getline(in, line) || line != "end") return fail("missing end of " + g.name);
    out.push_back(std::move(g));
  }
  return out;
}

// Every glyph of DejaVu Sans, read once.
inline const std::vector<Glyph>& dejavu_sans(std::string* error = nullptr) {
  static std::string message;
  static const std::vector<Glyph> glyphs = [] {
    const std::string path = default_path();
    if (!ensure(path)) {
      message = path + ": could not be made (python3-fonttools, fonts-dejavu-core?)";
      return std::vector<Glyph>();
    }
    return load(path, &message);
  }();
  if (error) *error = message;
  return glyphs;
}

// DejaVu Sans Bold, beside the regular file (made by the same fixture, or on first use).
inline const char* bold_font_path() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

inline const std::vector<Glyph>& dejavu_sans_bold(std::string* error = nullptr) {
  static std::string message;
  static const std::vector<Glyph> glyphs = [] {
    std::string path = default_path();
    path.replace(path.rfind("DejaVuSans.qkg"), 14, "DejaVuSans-Bold.qkg");
    if (!ensure(path, bold_font_path())) {
      message = path + ": could not be made (python3-fonttools, fonts-dejavu-core?)";
      return std::vector<Glyph>();
    }
    return load(path, &message);
  }();
  if (error) *error = message;
  return glyphs;
}

// The glyphs of another outline font (TrueType or CFF), made on first use beside the
// DejaVu Sans file as <stem>.qkg; an empty list and a message when it cannot be made.
inline std::vector<Glyph> of_font(const std::string& font, const std::string& stem,
                                  std::string* error = nullptr) {
  std::string path = default_path();
  path.replace(path.rfind("DejaVuSans.qkg"), 14, stem + ".qkg");
  if (!ensure(path, font.c_str())) {
    if (error) *error = path + ": could not be made from " + font;
    return {};
  }
  return load(path, error);
}

// The glyphs of any TrueType or OpenType CFF font (CFF outlines made quadratic by
// fontTools' cu2qu), made on first use beside the DejaVu Sans file as <font name>.qkg and
// read once per font.
inline const std::vector<Glyph>& of_font(const std::string& font, std::string* error = nullptr) {
  // A deque: the lists handed out earlier stay where they are when another font is added.
  static std::deque<std::pair<std::string, std::vector<Glyph>>> fonts;
  static std::string message;
  for (const auto& f : fonts)
    if (f.first == font) return f.second;
  std::string path = default_path();
  std::string name = font.substr(font.rfind('/') + 1);
  name = name.substr(0, name.rfind('.'));
  path.replace(path.rfind("DejaVuSans.qkg"), 14, name + ".qkg");
  std::vector<Glyph> glyphs;
  if (!ensure(path, font.c_str())) message = path + ": could not be made (python3-fonttools?)";
  else glyphs = load(path, &message);
  if (error) *error = message;
  fonts.emplace_back(font, std::move(glyphs));
  return fonts.back().second;
}

// The fonts of the whole-font comparisons beside DejaVu Sans.
inline const std::vector<std::string>& more_fonts() {
  static const std::vector<std::string> paths = {
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
      "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf",
      "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf",
      "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf"};
  return paths;
}

// The glyph followed by a copy of its points moved by (dx, dy).
inline Glyph with_moved_copy(const Glyph& g, float dx, float dy) {
  Glyph two = g;
  for (int i = 0; i < g.n(); ++i) {
    two.kinds.push_back(g.kinds[i]);
    two.x.push_back(g.x[i] + dx);
    two.y.push_back(g.y[i] + dy);
  }
  return two;
}

// The glyph of that name, or null.
inline const Glyph* find(const std::vector<Glyph>& glyphs, const std::string& name) {
  for (const Glyph& g : glyphs)
    if (g.name == name) return &g;
  return nullptr;
}

// Fills a glyph object: points, header (advance, bearings, extents, scale 1, cell from
// origin 0 to the advance) and the contour headers of fkhqk_.
inline void to_char_data(const Glyph& src, QKCharData& g) { test_glyphs::fill_char_data(src, g); }

}  // namespace real_glyphs
