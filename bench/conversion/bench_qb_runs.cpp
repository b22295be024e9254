// QB runs: beqb (run function 24, with the counter pass) over 400 glyphs of TeX Gyre
// Heros as a BE font at body 15000, and the outline byte form of a 15,000-point glyph
// encoded and decoded.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "be_glyphs.h"
#include "engine_commands.h"
#include "engine_hint_stems.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "engine_state.h"
#include "file_access.h"
#include "global_memory.h"
#include "kerbol.h"

namespace {

// The beqb benchmark makes a BE font and a set of small job files in a temporary folder, changes
// into it and runs the engine on them with standard output sent to /dev/null. The engine state
// must be selected before the init calls and the run, and is deselected before it goes out of
// scope. Descriptor 1 and the working directory are process-wide, so both are put back at the end.
// The byte form benchmark uses no files: it joins glyph outlines in memory and times an encode
// followed by a decode.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Folder {
  std::string dir, old;
  Folder() {
    char tmpl[] = "/tmp/bench-qbruns-XXXXXX";
    dir = ::mkdtemp(tmpl) ? tmpl : ".";
    char buf[4096];
    // If getcwd fails, old stays empty and the benchmark does not try to change back.
    if (::getcwd(buf, sizeof buf)) old = buf;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

int quiet(int, const char*) { return 0; }

// A BE font of the first 400 glyphs with points, at body 15000; false when the glyphs
// cannot be made.
bool make_font(const std::string& path) {
  const auto& glyphs = be_glyphs::heros();
  if (glyphs.empty()) return false;
  KorrinFileAccessParam access;
  QKFontHeader header{};
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 1;
  access.m_nUnit = 51;
  access.AllocIOBuffer();
  Kerbol_OpenFont(&access, &header);
  if (access.m_nStatus != 0) return false;
  int stored = 0;
  for (const be_glyphs::Glyph& src : glyphs) {
    // A glyph without points is passed over and uses up neither a number nor one of the 400
    // places.
    if (src.n() == 0) continue;
    // The scaling works on a copy, because the glyph list is shared with the byte form benchmark,
    // which reads it unscaled.
    be_glyphs::Glyph g = src;
    for (float& v : g.x) v *= 15;
    for (float& v : g.y) v *= 15;
    g.advance *= 15;
    QKCharData c;
    be_glyphs::to_char_data(g, c);
    // Numbers run from 1000 without gaps, up to 1399 for 400 glyphs. The list in keychar.bf relies
    // on this: 1001, 1002 and 1003 are the second to fourth stored glyphs. The number goes into
    // the character header as well as into the call.
    const int number = 1000 + stored;
    c.m_header[3] = static_cast<std::int16_t>(number);
    // Starting at -1 means that a save passes the test below only when the call has set ws to 0.
    int ws = -1, fs = -1;
    Kerbol_SaveCharKXY_New(1, &access, number, &c, &ws, &fs);
    if (ws != 0) return false;
    if (++stored == 400) break;
  }
  {
    HandleClass io(access.m_hIOBuffer, 1);
    auto* words = static_cast<std::int16_t*>(io.Lock());
    // The measures are in the same enlarged units as the outlines: 10770 is 15 × 718, 7845 is 15 ×
    // 523 and 3105 is 15 × 207. They go into the buffer before Kerbol_SaveFont is called.
    words[QKFontHeader::kBodySize] = 15000;
    words[QKFontHeader::kCapHeight] = 10770;
    words[QKFontHeader::kXHeight] = 7845;
    words[QKFontHeader::kDistance] = 3105;
  }
  Kerbol_SaveFont(&access);
  Kerbol_CloseFont(&access);
  return true;
}

void BM_BeqbHeros400Glyphs(benchmark::State& s) {
  Folder f;
  if (!make_font(f.dir + "/font.be")) {
    s.SkipWithError("no BE font of TeX Gyre Heros (python3-fonttools, fonts-texgyre?)");
    return;
  }
  write(f.dir + "/groups.da", "typ ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
  write(f.dir + "/all.bf", "chi\ncha\nend\n");
  write(f.dir + "/keychar.bf", "chi\nchs 1001,1002,1003\nend\n");
  write(f.dir + "/all.pa", "l\nhvx\nxsm  15.00,\ntxs   0.37,\nxss   100,\nend\n");
  // This command file ties the job together: it names the font, the group list and the output, and
  // groups.da in turn names all.bf and keychar.bf. The names carry no folder, hence the chdir
  // below.
  write(f.dir + "/run.bef", "arc 9999,9999,9999\ntyp font.be,groups.da,font.qb\nchs 1\nppa 24\npgr 1000,1000\nrun\nend\n");
  if (::chdir(f.dir.c_str()) != 0) s.SkipWithError("chdir");
  EngineState e;
  select_engine(&e);
  // Text still buffered must leave before descriptor 1 is redirected, or it would end up in
  // /dev/null.
  std::fflush(stdout);
  const int saved_fd = ::dup(1);
  std::FILE* null_out = std::fopen("/dev/null", "w");
  if (null_out) ::dup2(::fileno(null_out), 1);
  for (auto _ : s) {
    s.PauseTiming();
    // The output of the previous iteration is deleted and the engine set up again with the clock
    // stopped, so that the runs start alike and the setup is not measured.
    std::filesystem::remove(f.dir + "/font.qb");
    init_engine_units_();
    init_command_table_();
    init_engine_list_limit_();
    e.protocol.directory = f.dir;
    e.block.title = "QB Processing";
    // The title is filled with blanks to 80 characters; here 67 follow the 13 of the text.
    e.block.title.resize(80, ' ');
    e.block.command_file = f.dir + "/run.bef";
    s.ResumeTiming();
    std::vector<char> out(4096);
    benchmark::DoNotOptimize(beqb(&quiet, out.data()));
  }
  // What the runs left in the buffer is flushed while descriptor 1 still points to /dev/null;
  // after the dup2 it would reach the real output.
  std::fflush(stdout);
  if (saved_fd >= 0) ::dup2(saved_fd, 1), ::close(saved_fd);
  if (null_out) std::fclose(null_out);
  select_engine(nullptr);
  // The change back comes before the destructor of f removes the folder.
  if (!f.old.empty() && ::chdir(f.old.c_str()) != 0) s.SkipWithError("chdir back");
}
BENCHMARK(BM_BeqbHeros400Glyphs)->Unit(benchmark::kMillisecond);

void BM_ByteForm15000Points(benchmark::State& s) {
  const auto& glyphs = be_glyphs::heros();
  if (glyphs.empty()) {
    s.SkipWithError("no glyphs of TeX Gyre Heros");
    return;
  }
  // Glyphs side by side until 15,000 points.
  std::vector<float> x, y;
  std::vector<std::uint16_t> flags;
  float shift = 0;
  // The index wraps round, so the glyph list is used again as often as needed. The inner test cuts
  // the last glyph short, which gives exactly 15,000 points.
  for (std::size_t k = 0; x.size() < 15000; k = (k + 1) % glyphs.size()) {
    const be_glyphs::Glyph& g = glyphs[k];
    for (int i = 0; i < g.n() && x.size() < 15000; ++i) {
      const std::size_t u = static_cast<std::size_t>(i);
      x.push_back(g.x[u] + shift);
      y.push_back(g.y[u]);
      flags.push_back(g.kinds[u] == 14 ? 0x8000 : g.kinds[u] == 12 ? 0 : 0x4000);
    }
    shift += static_cast<float>(g.advance);
  }
  const int n = static_cast<int>(x.size());
  std::vector<std::int32_t> links(x.size(), -1), rx(x.size()), ry(x.size());
  std::vector<std::uint8_t> bytes;
  std::vector<HintPoint> records(x.size());
  for (auto _ : s) {
    // The flags are copied anew, so each encode starts from the same input whatever the call does
    // to its argument.
    std::vector<std::uint16_t> f = flags;
    intbs2extbs(x, y, f, links, n, bytes, -4, 1, rx, ry);
    // Blank records and a new state keep the results of one decode out of the next.
    std::fill(records.begin(), records.end(), HintPoint{});
    ExtbsDecoderState state;
    benchmark::DoNotOptimize(decode_extbs_points(bytes, records, state, n, 4, static_cast<int>(bytes.size())));
  }
  s.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ByteForm15000Points)->Unit(benchmark::kMillisecond);

}  // namespace
