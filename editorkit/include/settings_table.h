// The settings engine of the editors: one walker over a program's rows of (section,
// key, kind, member, missing-key default, factory value). Reading walks the rows in
// their order, writing walks the program's write order, the factory copies and "Back
// to Default" walk the rows that carry a factory value. Each program gives its own
// rows; the engine knows no key of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "global_memory.h"
#include "wintypes.h"

class CWinApp;
namespace platform {
class ProgramProfile;
}

namespace editorkit {

// A program-wide list of guide lines: a movable block of 32-bit positions in font
// units (null while the list holds no line) and the number of lines.
struct GuideLineList {
  HGLOBAL m_hLines = nullptr;
  int m_nCount = 0;
};

// Where the settings are kept: the application's profile, or a program's profile.
class ProfileAccess {
 public:
  explicit ProfileAccess(CWinApp& app) : m_app(&app) {}
  explicit ProfileAccess(platform::ProgramProfile& profile) : m_profile(&profile) {}
  int GetInt(const char* section, const char* key, int def);
  std::string GetString(const char* section, const char* key, const char* def);
  void WriteInt(const char* section, const char* key, int value);
  void WriteString(const char* section, const char* key, const char* value);
  // Between Hold and Release the file is read once and written once (at Release).
  void Hold();
  void Release();

 private:
  CWinApp* m_app = nullptr;
  platform::ProgramProfile* m_profile = nullptr;
};

enum class SettingKind {
  Int,      // a 32-bit int (flags and colours too), stored as decimal text
  Real,     // a float, stored as "%f" text and read with atof
  IntReal,  // a float stored as its integer part (cut toward zero), read as an int
  Text,     // a file name buffer: taken only when not empty, fitting and existing;
            // written only when not empty
  Guides,   // a guide-line list: the total under the key, the positions under `format`
  Fixed,    // no key: an int set to the missing-key value when the settings are read
};

struct SettingRow {
  const char* section = nullptr;
  const char* key = nullptr;
  SettingKind kind = SettingKind::Int;
  void* member = nullptr;  // std::int32_t, float, char[size] or GuideLineList by kind
  double missing = 0;      // the value used when the key is missing
  std::optional<double> factory;  // the factory value; none: Back to Default leaves it
  void* factoryCopy = nullptr;    // where the factory copy lives (none: restored directly)
  std::size_t size = 0;           // Text: the buffer's size
  const char* format = nullptr;   // Guides: the key of one position ("HorzGuideLine%d")
  const char* guard = nullptr;    // written only while this text is not empty
  bool clampCount = false;        // Guides: a total over the most is cut to it (else none)
  bool asUnsigned = false;        // IntReal: the stored integer read as unsigned

  // The factory value, kept in `copy` when given (the factory block), else set
  // directly by Back to Default.
  SettingRow& Factory(double value, void* copy = nullptr) {
    factory = value;
    factoryCopy = copy;
    return *this;
  }
  SettingRow& WrittenWith(const char* text) {
    guard = text;
    return *this;
  }
  SettingRow& ClampCount() {
    clampCount = true;
    return *this;
  }
  SettingRow& Unsigned() {
    asUnsigned = true;
    return *this;
  }
};

SettingRow IntSetting(const char* section, const char* key, std::int32_t& member, double missing);
SettingRow ColorSetting(const char* section, const char* key, COLORREF& member, double missing);
SettingRow RealSetting(const char* section, const char* key, float& member, double missing);
SettingRow IntRealSetting(const char* section, const char* key, float& member, double missing);
SettingRow TextSetting(const char* section, const char* key, char* buffer, std::size_t size);
SettingRow GuideSetting(const char* section, const char* totalKey, const char* format, GuideLineList& list);
SettingRow FixedSetting(std::int32_t& member, double value);
SettingRow FixedSetting(COLORREF& member, double value);

// The background characters of both editors (section "Backgrounds"): for each of the
// QK, BE and SC entries its file name (taken only when it exists, written only when not
// empty) and its character number (written with the name), then the format chosen last.
struct BackgroundFields {
  char* file;
  std::size_t size;
  std::int32_t& number;
};
std::vector<SettingRow> BackgroundSettings(BackgroundFields qk, BackgroundFields be, BackgroundFields sc,
                                           std::int32_t& currentFormat, double formatMissing);
// Their keys, in writing order.
std::vector<const char*> BackgroundKeys();

class SettingsTable {
 public:
  // The most guide lines a list takes from the profile; a larger or negative total
  // reads as none.
  static constexpr int kMaxGuideLines = 100000;

  // `writeOrder` names the keys written, in their order (keys not named are only
  // read); an empty order writes the rows in their reading order.
  SettingsTable(std::vector<SettingRow> rows, std::vector<const char*> writeOrder = {});

  void Read(ProfileAccess& profile) const;
  void Write(ProfileAccess& profile) const;
  // Fills the factory copies with the factory values.
  void FillFactory() const;
  // Back to Default: every row with a factory value takes it (from its copy when kept).
  void RestoreFactory() const;

  const std::vector<SettingRow>& Rows() const { return m_rows; }
  const SettingRow* Find(const char* key) const;

  // The "%f" text of a real and its value (the C library's atof).
  static std::string RealText(float value);
  static float TextReal(const std::string& text);

 private:
  void ReadRow(ProfileAccess& profile, const SettingRow& row) const;
  void WriteRow(ProfileAccess& profile, const SettingRow& row) const;
  std::vector<SettingRow> m_rows;
  std::vector<const char*> m_writeOrder;
};

}  // namespace editorkit
