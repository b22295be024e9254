// Whole real fonts through the font files, against stored reference lists: the QK file
// written from every glyph, every record read back raw and as a glyph (header, contour
// headers with their nesting levels, points), the QI typeface saved character by
// character (the file after every save) and at once, and every glyph read back from it.
// Any change of an output shows as a changed hash of that glyph or file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "qi_access.h"
#include "qi_file.h"
#include "qk_char_data.h"
#include "char_geometry.h"
#include "qk_record_file.h"
#include "real_glyphs.h"
#include "record_file.h"
#include "record_test_util.h"
#include "reference_outputs.h"

namespace {

using reference_outputs::FontSpec;
using reference_outputs::Hash;

// Characters saved one at a time into a QI typeface (each save writes the file).
constexpr int kQiSingleSaves = 300;

struct Access {
  KorrinFileAccessParam param;
  QKFontHeader header{};
  Access(const std::string& path, int kind, int command) {
    param.m_nContainerKind = kind;
    std::snprintf(param.m_szFileName, sizeof param.m_szFileName, "%s", path.c_str());
    param.m_nCommandCode = command;
    param.AllocIOBuffer();
  }
  ~Access() {
    if (param.m_hIOBuffer) Lodrix_CloseFont(&param);
  }
};

void hash_glyph(Hash& h, QKCharData& c) {
  h.array(c.m_header, 17);
  h.value(c.m_lLeftEdge);
  h.value(c.m_lRightEdge);
  h.value(c.m_nContours);
  h.value(c.m_wAreaLenHigh);
  h.value(c.m_wAreaLenLow);
  const int n = c.PointCount();
  h.value(n);
  HandleClass x(c.m_hX, 1), y(c.m_hY, 1), k(c.m_hKinds, 1), a(c.m_hContours, 1);
  if (n > 0) {
    h.array(static_cast<const float*>(x.Lock()), static_cast<std::size_t>(n));
    h.array(static_cast<const float*>(y.Lock()), static_cast<std::size_t>(n));
    h.array(static_cast<const short*>(k.Lock()), static_cast<std::size_t>(n));
  }
  if (c.m_nContours > 0)
    h.array(static_cast<const std::int16_t*>(a.Lock()), static_cast<std::size_t>(6 * c.m_nContours));
}

// A glyph object of a real glyph with a header fixed for the lists (dates 0).
void fill(QKCharData& c, const real_glyphs::Glyph& g) {
  real_glyphs::to_char_data(g, c);
  c.m_header[4] = 0;
  c.m_header[6] = 0;
}

// The QK file's header record with its dates cleared.
std::string qk_file_hash(const std::string& path) {
  std::vector<unsigned char> bytes = reference_outputs::read_file(path);
  if (bytes.size() >= 112) std::memset(bytes.data() + 100, 0, 12);  // words 50 to 55
  Hash h;
  h.array(bytes.data(), bytes.size());
  return h.hex();
}

// A QI file with the dates of its font header cleared.
std::string qi_file_hash(const std::string& path) {
  std::vector<unsigned char> bytes = reference_outputs::read_file(path);
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kOpenReadOnly, f, path.c_str(), 0, st);
  if (st == 0 && f) {
    const std::size_t at = f->chunk[qi::kFOHD].offset;
    if (at + 92 <= bytes.size()) std::memset(bytes.data() + at + 80, 0, 12);
    qifile_command(qi::kClose, f, "", 0, st);
  }
  Hash h;
  h.array(bytes.data(), bytes.size());
  return h.hex() + " " + std::to_string(bytes.size());
}

void run_font(const FontSpec& spec) {
  std::string error;
  const std::vector<real_glyphs::Glyph> glyphs = real_glyphs::of_font(spec.path, spec.stem, &error);
  ASSERT_FALSE(glyphs.empty()) << error;
  record_test::TempDir dir;
  const std::string qk = dir.file("font.qk"), qi = dir.file("font.qi"), qi1 = dir.file("single.qi");
  std::vector<std::string> lines;
  const int count = static_cast<int>(glyphs.size());

  // The QK file: every glyph written, then one flush.
  {
    qk_file_test::QKFile f(41);
    ASSERT_EQ(f.create(qk), 0);
    ASSERT_EQ(f.flush(), 0);
    for (int i = 0; i < count; ++i) {
      qk_file_test::QKGlyph g;
      g.k = glyphs[i].kinds;
      g.x = glyphs[i].x;
      g.y = glyphs[i].y;
      qk_file_test::make_header(g, i, static_cast<float>(glyphs[i].lsb),
                                static_cast<float>(glyphs[i].advance));
      ASSERT_EQ(f.write(g, i, "WRITE"), 0) << glyphs[i].name;
    }
    ASSERT_EQ(f.flush(), 0);
  }
  lines.push_back("qk " + qk_file_hash(qk));

  // Raw record reads (the file is larger than the buffer for the big fonts: mode b).
  std::vector<std::string> raw(static_cast<std::size_t>(count));
  {
    std::vector<std::int16_t> buffer(record_file::kStandardBufferWords);
    std::vector<std::int16_t> contour(80000), points(200000);
    int unit = 42, length = static_cast<int>(buffer.size()), st = 0, command = record_file::kOpenReadOnly;
    char mode = ' ';
    rws_(command, unit, qk.c_str(), buffer.data(), length, &mode, st, static_cast<int>(qk.size()));
    ASSERT_EQ(st, 0);
    int ccap = static_cast<int>(contour.size()), pcap = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) {
      float header[17] = {};
      int number = i;
      rwb_("READ", unit, number, &mode, buffer.data(), length, header, contour.data(), ccap,
           points.data(), pcap, st, 4);
      Hash h;
      h.value(st);
      h.array(header, 17);
      h.array(contour.data(), static_cast<std::size_t>(std::max(0, 2048 * contour[0] + contour[1])));
      h.array(points.data(), static_cast<std::size_t>(std::max(0, 2048 * points[0] + points[1])));
      raw[i] = h.hex();
    }
    // The neighbours by number, both ways.
    Hash walk;
    for (const char* cmd : {"NEXT", "PREV"}) {
      int number = cmd[0] == 'N' ? -1 : 65534;
      for (int step = 0; step <= count; ++step) {
        float header[17] = {};
        rwb_(cmd, unit, number, &mode, buffer.data(), length, header, contour.data(), ccap,
             points.data(), pcap, st, 4);
        walk.value(st);
        walk.value(number);
        if (st != 0) break;
      }
    }
    lines.push_back("walk " + walk.hex());
    command = record_file::kClose;
    rws_(command, unit, qk.c_str(), buffer.data(), length, &mode, st, 0);
  }

  // Every character read as a glyph through the font-file functions.
  std::vector<std::string> read(static_cast<std::size_t>(count));
  {
    Access a(qk, KorrinFileAccessParam::kRecordFileQK, 4);
    Lodrix_OpenExistingFont(&a.param, &a.header);
    ASSERT_EQ(a.param.m_nStatus, 0);
    for (int i = 0; i < count; ++i) {
      QKCharData c;
      Lodrix_GetCharKXY(&a.param, i, &c);
      Hash h;
      hash_glyph(h, c);
      read[i] = h.hex();
    }
    // A character the font does not hold: the placeholder drawing.
    QKCharData c;
    Lodrix_GetCharKXY(&a.param, count + 5, &c);
    Hash h;
    hash_glyph(h, c);
    lines.push_back("placeholder " + h.hex());
  }

  // QI: characters saved one at a time (the file as each save leaves it), then every
  // glyph written at once.
  std::vector<std::string> saves;
  {
    Access a(qi1, KorrinFileAccessParam::kQIFile, 2);
    Lodrix_OpenFont(&a.param, &a.header);
    ASSERT_EQ(a.param.m_nStatus, 0);
    for (int i = 0; i < std::min(count, kQiSingleSaves); ++i) {
      QKCharData c;
      fill(c, glyphs[i]);
      Lodrix_SaveCharKXY(&a.param, i + 1, &c);
      saves.push_back(std::to_string(i + 1) + " " + qi_file_hash(qi1));
    }
  }
  reference_outputs::check(std::string("qi-saves-") + spec.key, saves);
  lines.push_back("qi-single " + qi_file_hash(qi1));
  {
    QI_FILE* f = nullptr;
    int st = 0;
    qifile_command(qi::kCreate, f, qi.c_str(), 0, st);
    ASSERT_EQ(st, 0);
    for (int i = 0; i < count; ++i) {
      qk_file_test::QKGlyph g;
      g.k = glyphs[i].kinds;
      g.x = glyphs[i].x;
      g.y = glyphs[i].y;
      qk_file_test::make_header(g, i + 1, static_cast<float>(glyphs[i].lsb),
                                static_cast<float>(glyphs[i].advance));
      g.area.assign(6 * 12000 + 2, 0);
      int n = g.n(), cap = static_cast<int>(g.area.size());
      fkhqk_(g.k.data(), g.x.data(), g.y.data(), n, g.area.data(), cap, st);
      ASSERT_EQ(st, 0);
      long number = i + 1;
      qifile_char_op(qi::kWrite, f, number, g.h, g.area.data(), cap, g.k.data(), g.x.data(),
                     g.y.data(), std::max(n, 1), st);
      ASSERT_EQ(st, 0) << glyphs[i].name;
    }
    qifile_command(qi::kSave, f, "", 0, st);
    ASSERT_EQ(st, 0);
    qifile_command(qi::kClose, f, "", 0, st);
  }
  lines.push_back("qi " + qi_file_hash(qi));
  std::vector<std::string> from_qi(static_cast<std::size_t>(count));
  {
    Access a(qi, KorrinFileAccessParam::kQIFile, 4);
    Lodrix_OpenExistingFont(&a.param, &a.header);
    ASSERT_EQ(a.param.m_nStatus, 0);
    for (int i = 0; i < count; ++i) {
      QKCharData c;
      Lodrix_GetCharKXY(&a.param, i + 1, &c);
      Hash h;
      hash_glyph(h, c);
      from_qi[i] = h.hex();
    }
  }
  for (int i = 0; i < count; ++i)
    lines.push_back(std::to_string(i) + " " + raw[i] + " " + read[i] + " " + from_qi[i]);
  reference_outputs::check(std::string("files-") + spec.key, lines);
}

class ReferenceOutputs : public ::testing::TestWithParam<FontSpec> {};

TEST_P(ReferenceOutputs, FontFilesGiveTheStoredOutputs) { run_font(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Fonts, ReferenceOutputs, ::testing::ValuesIn(reference_outputs::kFonts),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
