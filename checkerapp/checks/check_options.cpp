/*
 * Keeps the settings of a contour check as two parallel value arrays laid out by one of two
 * constant field tables. A row index ties everything together: the row gives the key, default,
 * slots and texts, and the same index in the int or float array holds the current value.
 * Construction fills in the defaults, after which values change by key or through an archive. The
 * font check then takes them out as plain flag, tolerance and stem values, while two text builders
 * turn the same values into report lines. Adding a setting therefore starts with a table row, and
 * most methods pick it up by walking the rows.
 */
#include "check_options.h"

#include <cstdio>
#include <cstring>

#include "string_table.h"
#include "zvx_archive.h"

namespace tolvane {
namespace {
constexpr FieldType I = FieldType::kInt, F = FieldType::kFloat;

// The stem and serif settings, the same in both sets.
#define KORRIN_STEM_FIELDS                                                             \
  {"CheckStemWidth", I, 0, -1, -1, -1, nullptr, nullptr},                             \
      {"CheckSerifWidth", I, 0, -1, -1, -1, nullptr, nullptr},                        \
      {"CheckSerifLength", I, 0, -1, -1, -1, nullptr, nullptr},                       \
      {"HVStemWidth", I, 0, -1, -1, -1, nullptr, nullptr},                            \
      {"HVSerifWidth", I, 1, -1, -1, -1, nullptr, nullptr},                           \
      {"HVSerifLength", I, 0, -1, -1, -1, nullptr, nullptr},                          \
      {"StemWidth", F, 0, -1, -1, -1, nullptr, nullptr},                              \
      {"SerifWidth", F, 0, -1, -1, -1, nullptr, nullptr}, {                           \
    "SerifLength", F, 0, -1, -1, -1, nullptr, nullptr                                 \
  }

// The columns are key, type, default, flag slot, tolerance slot, listing position, listing text
// and summary text, with -1 for a setting that has no place of that sort. CheckOpenContours, for
// example, starts as 1, goes to flags[7] and is listed first. ExtremTol starts as 3 and goes to
// tolerances[1]. Rows with a listing position need both texts, since a null one would drop the
// check from the report.
const OptionField kBEFields[] = {
    {"ExtremTol", F, 3, -1, 1, -1, "Extrema", nullptr},
    {"CurveTol", F, 3, -1, 0, -1, "Curves", nullptr},
    {"DoubleTol", F, 3, -1, 2, -1, "Double point", nullptr},
    {"InflectTol", F, 3, -1, 3, -1, "Inflection", nullptr},
    {"PeakTol", F, 5, -1, 4, -1, "Peaks", nullptr},
    {"LoopTol", F, 3, -1, 5, -1, "Loops", nullptr},
    KORRIN_STEM_FIELDS,
    {"CheckOpenContours", I, 1, 7, -1, 0, "- Open contours", "Check open contours"},
    {"CheckDoubleContours", I, 0, 8, -1, 1, "- Double contours", "Check double contours"},
    {"CheckOverlappingContours", I, 0, 11, -1, 2, "- Overlapping contours", "Check overlapping contours"},
    {"CheckSelfOverlContours", I, 0, 12, -1, 3, "- Self-overlapping contours", "Check self-overlapping contours"},
    {"CheckContourSequence", I, 0, 9, -1, 4, "- Sequence of contours", "Check sequence of contours"},
    {"CheckEmptyContours", I, 0, 16, -1, 5, "- Empty contours", "Check empty contours"},
    {"CheckSenseOfRotation", I, 0, 10, -1, 6, "- Sense of rotation", "Check sense of rotation"},
    {"CheckAlignedLines", I, 1, 3, -1, 7, "- Aligned lines", "Check aligned lines"},
    {"CheckShortBezier", I, 0, 4, -1, 8, "- Short bezier sections", "Check short bezier sections"},
    {"CheckStraightSections", I, 0, 1, -1, 9, "- Straight section", "Check straight section"},
    {"CheckDoublePoints", I, 0, 5, -1, 10, "- Double points", "Check double points"},
    {"CheckDoubleCntAnc", I, 0, 13, -1, 11, "- Double points (control/anchor)", "Check double points (control/anchor)"},
    {"CheckExtremAdjust", I, 0, 2, -1, 12, "- Extrem points (adjust)", "Check extrem points (adjust)"},
    {"CheckExtremInsert", I, 0, kExtremInsertFlag, -1, 13, "- Extrem points (insert)", "Check extrem points (insert)"},
    {"CheckSingleStart", I, 1, 6, -1, 14, "- Single start points", "Check single start points"},
    {"CheckTangentContinuity", I, 0, 14, -1, 15, "- Tangent continuity", "Check tangent continuity"},
    {"CheckInflectionPoints", I, 0, 0, -1, 16, "- Inflection points", "Check inflection points"},
    {"CheckPeaks", I, 0, 15, -1, 17, "- Peaks", "Check peaks"},
    {"CheckZigZags", I, 0, 17, -1, 18, "- Zigzags", "Check zigzags"},
    {"CheckSnails", I, 0, 18, -1, 19, "- Sequence of points", "Check sequence of points"},
};

// Slots belong to this set alone: CheckOpenContours is flags[11] here but flags[7] in the other
// table, so rows can't be copied across unchanged. Listing position is independent of row order,
// so CheckTinyContours with position 2 is reported third although its row stands much later. Keys
// are compared with case, so "Channeltol" must be looked up in exactly this spelling.
const OptionField kQKFields[] = {
    {"ExtremTol", F, 3, -1, 1, -1, "Extrema", nullptr},
    {"Channeltol", F, 3, -1, 3, -1, "Channel", nullptr},
    {"DoubleTol", F, 3, -1, 2, -1, "Double point", nullptr},
    {"PeakTol", F, 5, -1, 4, -1, "Peaks", nullptr},
    {"TinyTol", F, 3, -1, 5, -1, "Tiny contours", nullptr},
    KORRIN_STEM_FIELDS,
    {"CheckOpenContours", I, 1, 11, -1, 0, "- Open contours", "Check open contours"},
    {"CheckDoubleContours", I, 0, 3, -1, 1, "- Double contours", "Check double contours"},
    {"CheckOverlappingContours", I, 0, 4, -1, 3, "- Overlapping contours", "Check overlapping contours"},
    {"CheckSelfOverlContours", I, 0, 5, -1, 4, "- Self-overlapping contours", "Check self-overlapping contours"},
    {"CheckContourSequence", I, 0, 10, -1, 5, "- Sequence of contours", "Check sequence of contours"},
    {"CheckEmptyContours", I, 0, 1, -1, 6, "- Empty contours", "Check empty contours"},
    {"CheckSenseOfRotation", I, 0, 19, -1, 7, "- Sense of rotation", "Check sense of rotation"},
    {"CheckAlignedLines", I, 1, 14, -1, 8, "- Aligned lines", "Check aligned lines"},
    {"CheckFlatCurves", I, 0, 0, -1, 9, "- Flat curves", "Check flat curves"},
    {"CheckCurvePoints", I, 0, 9, -1, 10, "- Redistribute curve points", "Redistribute curve points"},
    {"CheckNarrowDiffLabel", I, 0, 16, -1, 11, "- Narrow points (different label)",
     "Check narrow points (different label)"},
    {"CheckNarrowSameLabel", I, 0, 15, -1, 12, "- Narrow points (same label)", "Check narrow points (same label)"},
    {"CheckExtremPoints", I, 0, 12, -1, 13, "- Extrem points", "Check extrem points"},
    {"CheckTinyContours", I, 0, 2, -1, 2, "- Tiny contours", "Check tiny contours"},
    {"CheckSingleStart", I, 1, 13, -1, 14, "- Single start points", "Check single start points"},
    {"CheckSingleTangent", I, 0, 18, -1, 15, "- Single tangent points", "Check single tangent points"},
    {"CheckStartPoint", I, 0, 17, -1, 16, "- Start point positions", "Check start point position"},
    {"CheckPeaks", I, 0, 6, -1, 17, "- Peaks", "Check peaks"},
    {"CheckZigZags", I, 0, 7, -1, 18, "- Zigzags", "Check zigzags"},
    {"CheckSnails", I, 0, 8, -1, 19, "- Snails", "Check snails"},
};
#undef KORRIN_STEM_FIELDS

// The section name separates the two sets in an archive, which matters because they share keys
// such as ExtremTol.
const OptionTable kBETable{"BezierOptions", kBEFields, 116, 139, 140};
const OptionTable kQKTable{"TarselOptions", kQKFields, 144, 142, 143};

// The pattern must hold exactly one conversion, for a double. Results longer than 127 characters
// are cut by snprintf, not written past the buffer.
std::string Format(const char* pattern, double value) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The three stem and serif checks: switch, direction, value and the texts of the
// listing and the summary for direction 0 and 1.
struct StemCheck {
  // These are keys, resolved through Int and Float. Both tables include the shared stem rows, so
  // the lookups succeed for either set.
  const char *on, *direction, *value;
  const char* listing[2];
  const char* summary[2];
};
const StemCheck kStemChecks[] = {
    {"CheckStemWidth", "HVStemWidth", "StemWidth", {"- Horizontal stem width: %.2f", "- Vertical stem width: %.2f"},
     {"Horizontal stem width: %.2f", "Vertical stem width: %.2f"}},
    {"CheckSerifWidth", "HVSerifWidth", "SerifWidth", {"- Horizontal serif width: %.2f", "- Serif width: %.2f"},
     {"Horizontal serif width: %.2f", "Vertical serif width: %.2f"}},
    {"CheckSerifLength", "HVSerifLength", "SerifLength", {"- Serif length: %.2f", "- Vertical serif length: %.2f"},
     {"Horizontal serif length: %.2f", "Vertical serif length: %.2f"}},
};
}  // namespace

const OptionTable& BEOptionTable() { return kBETable; }
const OptionTable& QKOptionTable() { return kQKTable; }

// Only the address of the table is kept, so the table must outlive the set.
CheckOptionSet::CheckOptionSet(const OptionTable& table) : m_table(&table) { SetDefaults(); }

// Compares identity, not content: a set built on a copy of the QK table would not count as QK.
bool CheckOptionSet::IsQK() const { return m_table == &kQKTable; }

// Both arrays get one slot per row whatever its type, so one index serves both. The slot of the
// other type stays 0.
void CheckOptionSet::SetDefaults() {
  m_ints.assign(m_table->fields.size(), 0);
  m_floats.assign(m_table->fields.size(), 0.0f);
  for (size_t i = 0; i < m_table->fields.size(); ++i) {
    const OptionField& f = m_table->fields[i];
    if (f.type == I) m_ints[i] = static_cast<int>(f.defaultValue);
    else m_floats[i] = f.defaultValue;
  }
}

// Linear search with an exact match; the first row wins if a key occurs twice, and -1 means
// unknown.
int CheckOptionSet::Index(const char* key) const {
  for (size_t i = 0; i < m_table->fields.size(); ++i)
    if (std::strcmp(m_table->fields[i].key, key) == 0) return static_cast<int>(i);
  return -1;
}

// An unknown key reads as 0, the same as a switch that is off, so a misspelled key goes unnoticed.
int CheckOptionSet::Int(const char* key) const {
  const int i = Index(key);
  return i >= 0 ? m_ints[static_cast<size_t>(i)] : 0;
}
// No conversion takes place between types: asking for an int setting such as CheckPeaks gives 0
// even when it is 1.
float CheckOptionSet::Float(const char* key) const {
  const int i = Index(key);
  return i >= 0 ? m_floats[static_cast<size_t>(i)] : 0.0f;
}
// Unknown keys are ignored. The setter must match the row's type: SetInt on ExtremTol would fill a
// slot that Float doesn't read, yet operator== would still see a difference.
void CheckOptionSet::SetInt(const char* key, int value) {
  if (const int i = Index(key); i >= 0) m_ints[static_cast<size_t>(i)] = value;
}
void CheckOptionSet::SetFloat(const char* key, float value) {
  if (const int i = Index(key); i >= 0) m_floats[static_cast<size_t>(i)] = value;
}

// Copies the stored number itself, so a 2 arrives as 2, although the report texts count only 1 as
// on. CheckFont calls this anew for each character because it clears the kExtremInsertFlag entry
// in its own array once extrema have been handled.
void CheckOptionSet::Flags(int (&flags)[kFlagCount]) const {
  for (int& f : flags) f = 0;
  for (size_t i = 0; i < m_table->fields.size(); ++i)
    if (const int at = m_table->fields[i].flag; at >= 0 && at < kFlagCount) flags[at] = m_ints[i];
}

void CheckOptionSet::Tolerances(float (&tolerances)[kToleranceCount]) const {
  for (float& t : tolerances) t = 0.0f;  // the QK set gives nothing for the first
  for (size_t i = 0; i < m_table->fields.size(); ++i)
    if (const int at = m_table->fields[i].tolerance; at >= 0 && at < kToleranceCount) tolerances[at] = m_floats[i];
}

// Only the value 1 counts as on, the same test that StemPair and the report texts use.
bool CheckOptionSet::AnyStemCheck() const {
  for (const StemCheck& c : kStemChecks)
    if (Int(c.on) == 1) return true;
  return false;
}

// The name is that of the value key, such as "SerifWidth". A direction of -1 tells the caller that
// the check is off, while the value is still filled in. With CheckSerifWidth at 1 and the other
// defaults kept, the result is direction 1 and width 0. An unknown name leaves -1 and 0.
void CheckOptionSet::StemPair(const char* what, int& direction, float& value) const {
  direction = -1;
  value = 0.0f;
  for (const StemCheck& c : kStemChecks)
    if (std::strcmp(c.value, what) == 0) {
      direction = Int(c.on) == 1 ? Int(c.direction) : -1;
      value = Float(c.value);
    }
}

void CheckOptionSet::Serialize(CZVXArchive& ar) {
  // The section has to be chosen before the first key is written or read.
  ar.ChangeSection(m_table->section);
  for (size_t i = 0; i < m_table->fields.size(); ++i) {
    const OptionField& f = m_table->fields[i];
    if (ar.IsStoring()) {
      if (f.type == I) ar << f.key << m_ints[i];
      else ar << f.key << m_floats[i];
    } else {
      // A key that is missing or does not read keeps the value in force.
      if (f.type == I) ar >> f.key >> m_ints[i];
      else ar >> f.key >> m_floats[i];
    }
  }
}

// Tolerances come in row order, checks by listing position. A BE set with its defaults gives 12
// lines: three headers, six tolerances, no stem line and three checks.
std::vector<std::string> CheckOptionSet::Listing() const {
  std::vector<std::string> lines;
  lines.push_back(AfxLoadString(m_table->toleranceHeader));
  for (size_t i = 0; i < m_table->fields.size(); ++i)
    if (m_table->fields[i].tolerance >= 0)
      lines.push_back(Format((std::string("- ") + m_table->fields[i].listing + ": %.2f").c_str(), m_floats[i]));
  lines.push_back(AfxLoadString(m_table->stemHeader));
  for (const StemCheck& c : kStemChecks)
    if (Int(c.on) == 1) lines.push_back(Format(c.listing[Int(c.direction) == 0 ? 0 : 1], Float(c.value)));
  lines.push_back(AfxLoadString(m_table->contourHeader));
  // Sorting is done by placing each text at its position and skipping the gaps. Positions must
  // stay below kFlagCount, as they index this vector directly.
  std::vector<const char*> checks(kFlagCount, nullptr);
  for (size_t i = 0; i < m_table->fields.size(); ++i)
    if (const int at = m_table->fields[i].order; at >= 0 && m_ints[i] == 1) checks[static_cast<size_t>(at)] = m_table->fields[i].listing;
  for (const char* c : checks)
    if (c) lines.emplace_back(c);
  return lines;
}

// Same selection as Listing but in the order contours, stems, tolerances, with each group joined
// on one line. BE defaults begin with "Check open contours, Check aligned lines, Check single
// start points" after the header.
std::string CheckOptionSet::Summary() const {
  std::string text = AfxLoadString(m_table->contourHeader) + "\r\n";
  std::vector<const char*> checks(kFlagCount, nullptr);
  for (size_t i = 0; i < m_table->fields.size(); ++i)
    if (const int at = m_table->fields[i].order; at >= 0 && m_ints[i] == 1) checks[static_cast<size_t>(at)] = m_table->fields[i].summary;
  // Doubles as a marker: it is empty until the first item of a group is added, which gives no
  // leading comma and tells below whether the group needs a line break.
  std::string separator;
  for (const char* c : checks)
    if (c) {
      text += separator + c;
      separator = ", ";
    }
  if (!separator.empty()) text += "\r\n";
  // Must be emptied between groups, or the next one would start with a comma.
  separator.clear();
  text += AfxLoadString(m_table->stemHeader) + "\r\n";
  for (const StemCheck& c : kStemChecks)
    if (Int(c.on) == 1) {
      text += separator + Format(c.summary[Int(c.direction) == 0 ? 0 : 1], Float(c.value));
      separator = ", ";
    }
  if (!separator.empty()) text += "\r\n";
  text += AfxLoadString(m_table->toleranceHeader) + "\r\n";
  separator.clear();
  for (size_t i = 0; i < m_table->fields.size(); ++i)
    if (m_table->fields[i].tolerance >= 0) {
      text += separator + Format((std::string(m_table->fields[i].listing) + ": %.2f").c_str(), m_floats[i]);
      separator = ", ";
    }
  return text;
}

// Sets on different tables are unequal even if their numbers agree. Floats are compared exactly,
// without a tolerance.
bool CheckOptionSet::operator==(const CheckOptionSet& other) const {
  return m_table == other.m_table && m_ints == other.m_ints && m_floats == other.m_floats;
}

}  // namespace tolvane
