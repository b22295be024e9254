// The command files of the QK-to-TrueType step, written line for line as the engine's
// command language takes them.
#include <cstdarg>
#include <cstdio>

#include "ostrel.h"
#include "ostrel_truetype.h"
#include "whole_file.h"

namespace {
// The buffer holds one command line: a result longer than 127 characters is cut. Font names are
// therefore joined as strings by the callers, and only numbers pass through here.
std::string Format(const char* format, ...) {
  char buf[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

bool WriteFile(const std::string& path, const std::string& text) {
  return whole_file::write_file(path, text.data(), text.size());
}
}  // namespace

// The last three characters are cut without a look at what they are, so the path must end in a
// two-letter extension. "fonts/abc.qk" gives base "fonts/abc", name "abc.qk" and stem "abc"; a
// path shorter than three characters gives an empty base and stem.
ostrel::QkNames ostrel::NamesOfQk(const std::string& qkPath) {
  QkNames n;
  n.base = qkPath.size() >= 3 ? qkPath.substr(0, qkPath.size() - 3) : std::string();
  const std::size_t slash = qkPath.find_last_of('/');
  n.name = slash == std::string::npos ? qkPath : qkPath.substr(slash + 1);
  n.stem = n.name.size() >= 3 ? n.name.substr(0, n.name.size() - 3) : std::string();
  return n;
}

const EngineGroupFiles& ostrel::TrueTypeGroupFiles() {
  static const EngineGroupFiles files{
      "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n",
      "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n",
      "chi\nchs 313\nend\n",
      "chi\ncha\nend\n",
      "chi\nchs 101\nend\n",
      "hvx\nxsm 40.0,1.0\nysm 40.0,1.0\nxcm 40.0,1.0\nycm 40.0,1.0\nxbm 40.0,1.0\nybm 40.0,1.0\nslm 200.0,150.0\nend\n"};
  return files;
}

// Writes two passes over the same font. The "typ", "pgr", "pto", "pbm" and "fhl" lines are built
// once and used in both, so the passes cannot differ in them.
std::string ostrel::QkToQiCommands(const std::string& qkPath, const FontInfoDefaults& info) {
  const QkNames n = NamesOfQk(qkPath);
  const KFMConversionParams& c = info.conversion;
  const std::string typ = "typ " + n.name + ",groups.da," + n.stem + ".qi\n";
  const std::string pgr = Format("pgr %d,%d\n", c.TTRasterSize, c.TTRasterSize);
  const std::string pto = Format("pto %5.1f\n", static_cast<double>(c.StemTolerance));
  // The setting is divided by 100 here: 500 is written as 5.0, padded to five places.
  const std::string pbm = Format("pbm %5.1f\n", static_cast<double>(c.MinLineStemLength / 100.0f));
  const std::string fhl = c.IgnoreBaselines != 0 ? "fhl 1\n" : "";
  return "arc 9999,9999,9999\n" + typ + "chs 3\nppa 11\nsgr 16\n" + pgr + pto + "fli 11\n" + pbm + fhl +
         "run\nchi\narc 9999,9999,9999\n" + typ + "ppa 25\nchs 3\nsgr 16\n" + pgr + pto + pbm + fhl + "run\nend\n";
}

// Takes as input the ".qi" name that QkToQiCommands gives as its output, so both must be called
// with the same QK path and the other run must come first.
std::string ostrel::QiToTtCommands(const std::string& qkPath, const FontInfoDefaults& info) {
  const QkNames n = NamesOfQk(qkPath);
  const KFMConversionParams& c = info.conversion;
  auto f = [](float v) { return static_cast<double>(v); };
  return "arc 9999,9999,9999\ntyp " + n.stem + ".qi\n" + Format("sgr %d,%d\n", c.TTRasterSize, c.TTRasterSize) +
         Format("tab %d\n", c.SpacingTableNumber) + Format("cto %5.1f\n", f(c.CurveTolerance)) +
         Format("kli %5.1f\n", f(c.KerningLimit)) + Format("dou %d\n", c.DropoutPpem) +
         Format("xsm %5.1f\n", f(c.SingleWidthVertical)) + Format("ysm %5.1f\n", f(c.SingleWidthHorizontal)) +
         Format("txs %5.2f\n", f(c.SingleWidthCutInVertical)) + Format("tys %5.2f\n", f(c.SingleWidthCutInHorizontal)) +
         Format("xss %d\n", c.MinBlackDistVertical) + Format("yss %d\n", c.MinBlackDistHorizontal) +
         "cut UNINum\nlng ENG\nver 1\nrun\nend\n";
}

std::string ostrel::WriteQkToQiCommandFile(const std::string& qkPath, const FontInfoDefaults& info) {
  const std::string path = NamesOfQk(qkPath).base + ".bef";
  return WriteFile(path, QkToQiCommands(qkPath, info)) ? path : std::string();
}

std::string ostrel::WriteQiToTtCommandFile(const std::string& qkPath, const FontInfoDefaults& info) {
  // The "_TT" suffix keeps this file apart from the ".bef" of the first step, which has the same
  // base. An empty result means the write failed.
  const std::string path = NamesOfQk(qkPath).base + "_TT.bef";
  return WriteFile(path, QiToTtCommands(qkPath, info)) ? path : std::string();
}

// Title and percentage together hold at most 599 characters; "abc" at 40 gives "abc [40%]".
std::string ostrel::ProgressTitle(const std::string& title, int percent) {
  char buf[600];
  std::snprintf(buf, sizeof buf, "%s [%d%%]", title.c_str(), percent);
  return buf;
}
