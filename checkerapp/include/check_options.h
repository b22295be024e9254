// Tolvane's two check option sets (BE fonts and QK fonts): one table per set gives every
// field its profile key, type, default, its place in the point checker's flag or
// tolerance array and its lines in the batch listing and in the selected-checks summary.
// The tables drive the defaults, the profile sections, the hand-over to the point
// checks, the listing and the summary.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "afx_types.h"

class CZVXArchive;

namespace tolvane {

enum class FieldType { kInt, kFloat };

struct OptionField {
  const char* key;      // the profile key, also the field's name
  FieldType type;
  float defaultValue;
  int flag;             // index in the point checker's 20 flags, -1 none
  int tolerance;        // index in the 6 tolerances, -1 none
  int order;            // place of a check switch in the listing and summary, -1 none
  const char* listing;  // a switch's listing line; a tolerance's label ("Extrema")
  const char* summary;  // a switch's summary item
};

struct OptionTable {
  const char* section;               // "BezierOptions" or "TarselOptions"
  std::span<const OptionField> fields;  // in the order of the profile section
  UINT toleranceHeader, stemHeader, contourHeader;  // string ids
};

constexpr int kFlagCount = 20, kToleranceCount = 6;
// The BE set's flag of the extreme-point insertion, which the check loop runs itself.
constexpr int kExtremInsertFlag = 19;

const OptionTable& BEOptionTable();
const OptionTable& QKOptionTable();

class CheckOptionSet {
 public:
  explicit CheckOptionSet(const OptionTable& table);
  const OptionTable& Table() const { return *m_table; }
  bool IsQK() const;

  // A field by key (an unknown key is a programming error: 0).
  int Int(const char* key) const;
  float Float(const char* key) const;
  void SetInt(const char* key, int value);
  void SetFloat(const char* key, float value);
  void SetDefaults();

  // The arrays of the point checks.
  void Flags(int (&flags)[kFlagCount]) const;
  void Tolerances(float (&tolerances)[kToleranceCount]) const;
  // Whether one of the stem and serif checks is on.
  bool AnyStemCheck() const;
  // The (direction, value) pair of a stem and serif check: "StemWidth", "SerifWidth"
  // or "SerifLength"; the direction is -1 when the check is off.
  void StemPair(const char* what, int& direction, float& value) const;

  // The profile section of the set.
  void Serialize(CZVXArchive& ar);
  // The listing lines of the batch log (headers included).
  std::vector<std::string> Listing() const;
  // The selected-checks summary ("\r\n" between lines).
  std::string Summary() const;

  bool operator==(const CheckOptionSet& other) const;

 private:
  int Index(const char* key) const;
  const OptionTable* m_table;
  std::vector<int> m_ints;
  std::vector<float> m_floats;
};

}  // namespace tolvane
