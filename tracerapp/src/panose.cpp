// The PANOSE digits of a traced font: read from its measurement file, the missing ones
// classified from the measurements as the PANOSE 1.0 procedures for Latin text faces do.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ostrel_truetype.h"
#include "whole_file.h"

const char* const ostrel::kPanoseKeywords[kPanoseMeasurements + 10] = {
    "AAcTall",  "ACap",      "ArmAHi",     "ArmALo",   "ArmCurv",    "ASerL",  "ASerR",    "CapH",
    "CapPitch", "CentDist",  "CutCountHi", "CutCountLo", "CutPitch", "Drop",   "EOut",     "EWid",
    "FootPitch", "FootWid",  "HipRad",     "HWid",     "InMid",      "InRad",  "JWid",     "LTipRad",
    "MidA",     "MidE",      "MWid",       "NarO",     "OTall",      "OutMid", "OutRad",   "OWid",
    "SerOff",   "SerTall",   "SerTip",     "SerWidL",  "SerWidR",    "Slant",  "StemCor",  "StressLo",
    "StressUp", "SWid",      "UTipRad",    "WideO",    "Wstem",      "WstemE", "WstemI",   "XTall",
    "FamilyKind", "SerifStyle", "Weight",  "Proportion", "Contrast", "StrokeVariation", "ArmStyle",
    "Letterform", "Midline", "Xheight"};

namespace {
using ostrel::kPanoseNotGiven;
enum M {
  AAcTall, ACap, ArmAHi, ArmALo, ArmCurv, ASerL, ASerR, CapH, CapPitch, CentDist, CutCountHi, CutCountLo,
  CutPitch, Drop, EOut, EWid, FootPitch, FootWid, HipRad, HWid, InMid, InRad, JWid, LTipRad, MidA, MidE, MWid,
  NarO, OTall, OutMid, OutRad, OWid, SerOff, SerTall, SerTip, SerWidL, SerWidR, Slant, StemCor, StressLo,
  StressUp, SWid, UTipRad, WideO, Wstem, WstemE, WstemI, XTall
};
enum D { FamilyKind, SerifStyle, Weight, Proportion, Contrast, StrokeVariation, ArmStyle, Letterform, Midline, Xheight };
constexpr int kNoFit = 1;

bool Given(std::int32_t v) { return v != kPanoseNotGiven; }
// A derived value back in the 32-bit range, never the not-given mark.
std::int32_t Clamp(double v) {
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483647.0) return -2147483647;
  const auto r = static_cast<std::int32_t>(v);
  return r == kPanoseNotGiven ? r + 1 : r;
}
// A value that a ratio divides by or is taken from: given and at least 1.
bool Usable(std::int32_t v) { return Given(v) && v >= 1; }

int WeightOf(const std::int32_t* m) {
  if (!Usable(m[CapH]) || !Usable(m[WstemE])) return kNoFit;
  const double r = static_cast<double>(m[CapH]) / m[WstemE];
  const double limits[9] = {35, 18, 10, 7.5, 5.5, 4.5, 3.5, 2.5, 2.0};
  for (int i = 0; i < 9; ++i)
    if (r >= limits[i]) return 2 + i;
  return 11;
}

int ProportionOf(const std::int32_t* m) {
  for (int k : {EWid, HWid, JWid, MWid, OTall, OWid, SWid})
    if (!Usable(m[k])) return kNoFit;
  const double r = static_cast<double>(m[OTall]) / m[OWid];
  if (r >= 2.1) return 8;
  if (r >= 1.27) return 6;
  if (r < 0.9) return 7;
  if (r < 0.92) return 5;
  const double s = (static_cast<double>(m[EWid]) + m[SWid]) / (static_cast<double>(m[OWid]) + m[HWid]);
  if (s < 0.7) return 2;
  if (s < 0.83) return 3;
  if (s <= 0.91) return 4;
  return 1;
}

int ContrastOf(const std::int32_t* m) {
  if (!Usable(m[NarO]) || !Usable(m[WideO])) return kNoFit;
  const double lo = std::min(m[NarO], m[WideO]), hi = std::max(m[NarO], m[WideO]);
  const double r = lo / hi;
  if (r > 0.8) return 2;
  if (r > 0.65) return 3;
  if (r > 0.48) return 4;
  if (r > 0.3) return 5;
  if (r > 0.2) return 6;
  if (r > 0.15) return 7;
  if (r > 0.08) return 8;
  return 9;
}

// The speed of the thick-to-thin transition (inner and outer radii against the
// midline thickness of the bowl) and the stress angle between the thinnest points.
int StrokeVariationOf(const std::int32_t* m, int contrast) {
  if (contrast == 2) return 2;
  if (contrast < 2) return kNoFit;
  for (int k : {InMid, InRad, OutMid, OutRad, StressLo, StressUp})
    if (!Usable(m[k])) return kNoFit;
  const double slant = Given(m[Slant]) ? m[Slant] : 0.0;
  // The stress: the angle of the line through the two thinnest points, less the slant.
  const double stress =
      std::fabs(std::atan2(static_cast<double>(m[StressUp]) - m[StressLo], 100.0) * 57.29578 - slant);
  const double speed = (static_cast<double>(m[InRad]) / m[InMid] + static_cast<double>(m[OutRad]) / m[OutMid]) / 2;
  if (speed < 0.3) return 9;                      // instant, vertical
  if (speed < 0.6) return stress < 10 ? 7 : 8;   // rapid: vertical, horizontal
  if (stress > 60) return 6;                      // gradual, horizontal
  if (stress < 10) return 5;                      // gradual, vertical
  if (stress < 25) return 4;                      // gradual, transitional
  return 3;                                       // gradual, diagonal
}

int SerifStyleOf(const std::int32_t* m) {
  if (!Usable(m[CapH]) || !Usable(m[WstemI])) return kNoFit;
  for (int k : {SerTall, SerWidL, SerWidR})
    if (!Given(m[k])) return kNoFit;
  const double stem = m[WstemI];
  // No serifs: the sans forms, by the flare of the stem ends and the rounding of the tips.
  if (m[SerTall] < 1 || static_cast<double>(m[SerWidL]) + m[SerWidR] < 1) {
    if (Given(m[EOut]) && m[EWid] >= 1 && static_cast<double>(m[EOut]) / m[EWid] > 1.05)
      return 14;  // flared
    if (Usable(m[UTipRad]) && m[UTipRad] >= stem * 0.4) return 15;  // rounded
    if (Given(m[StemCor]) && m[StemCor] > 0) return 13;             // perpendicular sans
    return 11;                                                       // normal sans
  }
  const double tall = m[SerTall] / stem;
  const bool bracketed = Usable(m[HipRad]);
  const bool tipped = Usable(m[SerTip]) || Usable(m[LTipRad]);
  if (Given(m[SerOff]) && m[SerOff] > stem * 0.5) return 10;  // triangle
  if (tall >= 0.9) return bracketed ? 4 : 6;                   // square cove, square
  if (tall < 0.2) return 7;                                    // thin
  if (!bracketed) return tipped ? 8 : 9;                       // bone, exaggerated
  if (Given(m[Drop]) && m[Drop] > 0) return 4;                 // obtuse cove
  return tipped ? 3 : 2;                                       // obtuse cove, cove
}

int ArmStyleOf(const std::int32_t* m, int serifStyle) {
  for (int k : {ArmAHi, ArmALo, ArmCurv, CapH, CutPitch})
    if (!Given(m[k])) return kNoFit;
  if (!Usable(m[CapH])) return kNoFit;
  const bool straight = std::fabs(static_cast<double>(m[ArmCurv])) * 50 < m[CapH];
  const double pitch = std::fabs(static_cast<double>(m[CutPitch]));
  // Termination of the arms by the pitch of their cut; serifed arms end in a single serif.
  int termination;
  if (serifStyle >= 2 && serifStyle <= 10) termination = 3;  // single serif
  else if (pitch < 7) termination = 0;                       // horizontal
  else if (pitch < 27) termination = 1;                      // wedge
  else termination = 2;                                       // vertical
  // Single serifs become double ones where the cut counts show two.
  if (termination == 3 && Given(m[CutCountHi]) && Given(m[CutCountLo]) &&
      static_cast<double>(m[CutCountHi]) + m[CutCountLo] > 2)
    termination = 4;
  return (straight ? 2 : 7) + termination;
}

int LetterformOf(const std::int32_t* m) {
  for (int k : {CentDist, OTall, OutMid, OutRad})
    if (!Usable(m[k])) return kNoFit;
  const bool oblique = Given(m[Slant]) && std::fabs(static_cast<double>(m[Slant])) > 5;
  // Roundness of the bowl: the outer radius against half the height of the O.
  const double r = static_cast<double>(m[OutRad]) * 2 / m[OTall];
  int form;
  if (r > 0.95) form = 0;        // contact
  else if (r > 0.8) form = 1;    // weighted
  else if (r > 0.65) form = 2;   // boxed
  else if (r > 0.5) form = 3;    // flattened
  else if (r > 0.35) form = 4;   // rounded
  else if (r > 0.2) form = 5;    // off center
  else form = 6;                 // square
  if (static_cast<double>(m[CentDist]) / m[OTall] > 0.05 && form < 5) form = 5;
  return (oblique ? 9 : 2) + form;
}

int MidlineOf(const std::int32_t* m) {
  for (int k : {ACap, CapH, MidA, MidE, WstemE})
    if (!Usable(m[k])) return kNoFit;
  const double e = static_cast<double>(m[MidE]) / m[CapH];
  const double a = static_cast<double>(m[MidA]) / m[CapH];
  // The position of the middle strokes: constant when E's and A's agree, else by E's.
  int line;
  if (std::fabs(e - a) < 0.05 && e > 0.45 && e < 0.55) line = 2;  // constant
  else if (e > 0.55) line = 1;                                     // high
  else if (e < 0.45) line = 3;                                     // low
  else line = 0;                                                   // standard
  // The apex of the A: serifed, pointed (narrower than half a stem) or trimmed.
  int apex;
  if ((Given(m[ASerL]) && m[ASerL] > 0) || (Given(m[ASerR]) && m[ASerR] > 0)) apex = 2;
  else if (static_cast<double>(m[ACap]) * 2 < m[WstemE]) apex = 1;
  else apex = 0;
  return 2 + line * 3 + apex;
}

int XheightOf(const std::int32_t* m) {
  if (!Usable(m[XTall]) || !Usable(m[CapH]) || !Given(m[AAcTall])) return kNoFit;
  const double r = static_cast<double>(m[XTall]) / m[CapH];
  int d = r <= 0.5 ? 2 : r <= 0.66 ? 3 : 4;
  if (static_cast<double>(m[AAcTall]) / m[CapH] <= 0.93) d += 3;
  return d;
}

// One line of a measurement file: its keyword and number; false when it has none.
bool ParseLine(const std::string& line, std::string& keyword, long& number) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  while (i < line.size() && !std::isgraph(static_cast<unsigned char>(line[i]))) ++i;
  keyword.clear();
  while (i < line.size() && line[i] != ' ' && std::isgraph(static_cast<unsigned char>(line[i]))) keyword += line[i++];
  if (keyword.size() < 3) return false;
  for (; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const bool signedDigit =
        (c == '+' || c == '-') && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
    if (std::isdigit(c) || signedDigit) {
      number = std::strtol(line.c_str() + i, nullptr, 10);  // as atol, saturating
      return true;
    }
    if (std::isgraph(c)) keyword += static_cast<char>(c);
  }
  return false;
}
}  // namespace

void ostrel::ReadPnrValues(const std::string& text, std::int32_t measurements[kPanoseMeasurements],
                           std::int32_t digits[10]) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string keyword;
    long number = 0;
    if (!ParseLine(line, keyword, number)) continue;
    for (int k = 0; k < kPanoseMeasurements + 10; ++k)
      if (keyword == kPanoseKeywords[k]) {
        const std::int32_t v = static_cast<std::int32_t>(number);
        if (k < kPanoseMeasurements) measurements[k] = v;
        else digits[k - kPanoseMeasurements] = v;
        break;
      }
  }
}

void ostrel::ClassifyPanose(std::int32_t m[kPanoseMeasurements], std::int32_t d[10]) {
  if (!Given(m[Wstem])) m[Wstem] = Given(m[WstemE]) ? m[WstemE] : m[WstemI];
  if (!Given(m[WstemE])) m[WstemE] = m[Wstem];
  if (!Given(m[WstemI])) m[WstemI] = m[Wstem];
  if (Given(m[Slant])) m[Slant] = Clamp(90.0 - m[Slant]);
  for (int k : {ArmCurv, CutPitch, SerOff})
    if (Given(m[k])) m[k] = Clamp(std::fabs(static_cast<double>(m[k])));
  if (!Given(m[AAcTall])) m[AAcTall] = m[CapH];
  if (!Given(d[SerifStyle])) d[SerifStyle] = SerifStyleOf(m);
  if (!Given(d[Weight])) d[Weight] = WeightOf(m);
  if (!Given(d[Proportion])) d[Proportion] = ProportionOf(m);
  if (!Given(d[Contrast])) d[Contrast] = ContrastOf(m);
  if (!Given(d[StrokeVariation])) d[StrokeVariation] = StrokeVariationOf(m, d[Contrast]);
  if (!Given(d[ArmStyle])) d[ArmStyle] = ArmStyleOf(m, d[SerifStyle]);
  if (!Given(d[Letterform])) d[Letterform] = LetterformOf(m);
  if (!Given(d[Midline])) d[Midline] = MidlineOf(m);
  if (!Given(d[Xheight])) d[Xheight] = XheightOf(m);
  if (!Given(d[FamilyKind])) {
    int noFit = 0;
    for (int k = 1; k < 10; ++k) noFit += d[k] == kNoFit;
    d[FamilyKind] = noFit < 2 ? 2 : 1;
  }
}

int ostrel::ReadPanoseFile(const std::string& qiPath, std::string& text, long digits[10]) {
  std::int32_t d[10] = {};
  const std::string path = (qiPath.size() >= 2 ? qiPath.substr(0, qiPath.size() - 2) : std::string()) + "pnr";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (::access(path.c_str(), R_OK) != 0) return 8;
    std::string content;
    if (!whole_file::read_file(path, content)) return 5;
    std::int32_t m[kPanoseMeasurements];
    for (std::int32_t& v : m) v = kPanoseNotGiven;
    for (std::int32_t& v : d) v = kPanoseNotGiven;
    ReadPnrValues(content, m, d);
    ClassifyPanose(m, d);
  }
  text.clear();
  char one[24];
  for (int k = 0; k < 10; ++k) {
    digits[k] = d[k];
    std::snprintf(one, sizeof one, " %2ld", static_cast<long>(d[k]));
    text += one;
  }
  if (!text.empty() && !std::isdigit(static_cast<unsigned char>(text[0]))) text.erase(0, 1);
  return 0;
}
