// Real-font BE glyphs for tests: the cubic outlines of TeX Gyre Heros (OpenType CFF).
//
// tests/support/make_be_glyphs.py (fontTools) converts the font into a text file of BE
// glyphs (how a CFF outline becomes BE points is told there), with the turning angle at
// every anchor as the script measures it; the CTest fixture writes it to
// <build>/be_glyphs/texgyreheros-regular.beg. When the file is missing (a test binary
// started by hand), heros() runs the script itself.
//
//   const auto& glyphs = be_glyphs::heros();   // every glyph of the font
//   QKCharData g; be_glyphs::to_char_data(glyphs[i], g);
#pragma once
#include <cstdint>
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

namespace be_glyphs {

struct Glyph {
  int index = 0;
  std::string name;
  int advance = 0;
  std::vector<short> kinds;  // 12 start, 13 corner anchor, 14 control point, 15 smooth anchor
  std::vector<float> x, y;
  std::vector<double> degrees;  // turning angle at an anchor (the closing point: at the start)
  int n() const { return static_cast<int>(kinds.size()); }
};

inline const char* font_path() {
  return "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";
}

inline std::string default_path() {
#ifdef KORRIN_BINARY_DIR
  return std::string(KORRIN_BINARY_DIR) + "/be_glyphs/texgyreheros-regular.beg";
#else
  return "be_glyphs/texgyreheros-regular.beg";
#endif
}

inline bool ensure(const std::string& path, const char* font = font_path()) {
  (void)font;
  if (std::ifstream(path).good()) return true;
#ifdef KORRIN_SOURCE_DIR
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/support/make_be_glyphs.py " + font + " '" + path + "'";
  if (std::system(cmd.c_str()) != 0) return false;
#endif
  return std::ifstream(path).good();
}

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
  if (!std::getline(in, line) || line != "korrin-be-glyphs 1") return fail("not a glyph file");
  while (std::getline(in, line)) {
    if (line.rfind("glyph ", 0) != 0) continue;
    std::istringstream head(line.substr(6));
    Glyph g;
    int count = 0;
    if (!(head >> g.index >> g.name >> g.advance >> count) || count < 0)
      return fail("bad glyph line: " + line);
    for (int i = 0; i < count; ++i) {
      int k;
      float px, py;
      double d;
      if (!std::getline(in, line)) return fail("truncated glyph " + g.name);
      std::istringstream pt(line);
      if (!(pt >> k >> px >> py >> d)) return fail("bad point in " + g.name + ": " + line);
      g.kinds.push_back(static_cast<short>(k));
      g.x.push_back(px);
      g.y.push_back(py);
      g.degrees.push_back(d);
    }
    if (!std::getline(in, line) || line != "end") return fail("missing end of " + g.name);
    out.push_back(std::move(g));
  }
  return out;
}

// Every glyph of TeX Gyre Heros, read once.
inline const std::vector<Glyph>& heros(std::string* error = nullptr) {
  static std::string message;
  static const std::vector<Glyph> glyphs = [] {
    const std::string path = default_path();
    if (!ensure(path)) {
      message = path + ": could not be made (python3-fonttools, fonts-texgyre?)";
      return std::vector<Glyph>();
    }
    return load(path, &message);
  }();
  if (error) *error = message;
  return glyphs;
}

// Every glyph of TeX Gyre Cursor (a monospaced face: every advance is 600 of 1000),
// made on first use in <build>/be_glyphs/texgyrecursor-regular.beg.
inline const std::vector<Glyph>& cursor(std::string* error = nullptr) {
  static std::string message;
  static const std::vector<Glyph> glyphs = [] {
    const char* font = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf";
#ifdef KORRIN_BINARY_DIR
    const std::string path = std::string(KORRIN_BINARY_DIR) + "/be_glyphs/texgyrecursor-regular.beg";
#else
    const std::string path = "be_glyphs/texgyrecursor-regular.beg";
#endif
    if (!ensure(path, font)) {
      message = path + ": could not be made (python3-fonttools, fonts-texgyre?)";
      return std::vector<Glyph>();
    }
    return load(path, &message);
  }();
  if (error) *error = message;
  return glyphs;
}

// The BE glyphs of any OpenType CFF, Type 1 or TrueType font (quadratic sections raised to
// cubics), made on first use in <build>/be_glyphs/<font file name>.beg and read once per
// font; an empty list and a message when the file cannot be made.
inline const std::vector<Glyph>& of_font(const std::string& font, std::string* error = nullptr) {
  // A deque: the lists handed out earlier stay where they are when another font is added.
  static std::deque<std::pair<std::string, std::vector<Glyph>>> fonts;
  static std::string message;
  for (const auto& f : fonts)
    if (f.first == font) return f.second;
  std::string name = font.substr(font.rfind('/') + 1);
  name = name.substr(0, name.rfind('.'));
#ifdef KORRIN_BINARY_DIR
  const std::string path = std::string(KORRIN_BINARY_DIR) + "/be_glyphs/" + name + ".beg";
#else
  const std::string path = "be_glyphs/" + name + ".beg";
#endif
  std::vector<Glyph> glyphs;
  if (!ensure(path, font.c_str()))
    message = path + ": could not be made (python3-fonttools?)";
  else
    glyphs = load(path, &message);
  if (error) *error = message;
  fonts.emplace_back(font, std::move(glyphs));
  return fonts.back().second;
}

// Fills a glyph object: BE points, header (advance, bearings, extents, scale 1, cell from
// origin 0 to the advance) and the contour headers of fkhqk_.
inline void to_char_data(const Glyph& src, QKCharData& g) { test_glyphs::fill_char_data(src, g); }

}  // namespace be_glyphs
