// The settings walker: reads, writes, factory copies and Back to Default over a
// program's rows.
#include "settings_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "afx_profile.h"
#include "afx_win.h"
#include "heptal.h"

namespace editorkit {

// Each call goes to the application's profile when m_app is set and to m_profile otherwise, so one
// of the two must be there.
int ProfileAccess::GetInt(const char* section, const char* key, int def) {
  return m_app ? static_cast<int>(m_app->GetProfileInt(section, key, def)) : m_profile->GetInt(section, key, def);
}
std::string ProfileAccess::GetString(const char* section, const char* key, const char* def) {
  return m_app ? m_app->GetProfileString(section, key, def).str() : m_profile->GetString(section, key, def);
}
void ProfileAccess::WriteInt(const char* section, const char* key, int value) {
  if (m_app)
    m_app->WriteProfileInt(section, key, value);
  else
    m_profile->WriteInt(section, key, value);
}
void ProfileAccess::WriteString(const char* section, const char* key, const char* value) {
  if (m_app)
    m_app->WriteProfileString(section, key, value);
  else
    m_profile->WriteString(section, key, value);
}
// Read and Write put Hold and Release around all their rows, so every Hold needs its Release on
// the same target.
void ProfileAccess::Hold() {
  if (m_app)
    m_app->HoldProfile();
  else
    m_profile->Hold();
}
void ProfileAccess::Release() {
  if (m_app)
    m_app->ReleaseProfile();
  else
    m_profile->Release();
}

namespace {
// Fields not set here keep the defaults of SettingRow; the builders below add size or format where
// their kind needs it.
SettingRow Row(const char* section, const char* key, SettingKind kind, void* member, double missing) {
  SettingRow r;
  r.section = section;
  r.key = key;
  r.kind = kind;
  r.member = member;
  r.missing = missing;
  return r;
}
// The member is an untyped pointer, so the row's kind alone decides whether it is read as an
// integer or a float. A row of the wrong kind would reinterpret the member's bits.
std::int32_t& IntOf(void* p) { return *static_cast<std::int32_t*>(p); }
float& RealOf(void* p) { return *static_cast<float*>(p); }
// Both kinds live in a float member. They differ in the profile, where Real is text and IntReal is
// an integer.
bool IsReal(SettingKind k) { return k == SettingKind::Real || k == SettingKind::IntReal; }
// Keeps a value in its member's type.
void Assign(const SettingRow& row, void* where, double value) {
  // An integer goes through 64 bits first, so an unsigned colour value such as 4294967295 ends as
  // the same 32 bits (-1) and is not converted from double out of range.
  if (IsReal(row.kind))
    RealOf(where) = static_cast<float>(value);
  else
    IntOf(where) = static_cast<std::int32_t>(static_cast<std::int64_t>(value));
}
// The integer part of a real, cut toward zero, as the profile stores it: a value past
// the range of the stored integer (an unsigned one read back from a negative entry, an
// infinity) is held at the range's end, not converted out of range; no number is 0.
int StoredInt(float value, bool asUnsigned) {
  const double t = std::trunc(static_cast<double>(value));
  // This test comes before the clamping because a NaN would pass through it, and converting one to
  // an integer is undefined.
  if (std::isnan(t)) return 0;
  // An unsigned 3000000000 is stored as the entry -1294967296, and ReadRow turns that back into
  // 3000000000. A negative value takes the signed line below, so -3.9 is stored as -3.
  if (asUnsigned && t >= 0) return static_cast<int>(static_cast<std::uint32_t>(std::min(t, 4294967295.0)));
  return static_cast<int>(std::clamp(t, -2147483648.0, 2147483647.0));
}
double ValueOf(const SettingRow& row, void* where) {
  // A double holds every 32-bit integer and every float exactly, so copying through ValueOf and
  // Assign loses nothing.
  return IsReal(row.kind) ? static_cast<double>(RealOf(where)) : static_cast<double>(IntOf(where));
}
}  // namespace

SettingRow IntSetting(const char* section, const char* key, std::int32_t& member, double missing) {
  return Row(section, key, SettingKind::Int, &member, missing);
}
SettingRow ColorSetting(const char* section, const char* key, COLORREF& member, double missing) {
  // The colour is later reached through an int32 pointer, which works only while both have the
  // same width.
  static_assert(sizeof(COLORREF) == sizeof(std::int32_t), "a colour is one 32-bit word");
  return Row(section, key, SettingKind::Int, &member, missing);
}
SettingRow RealSetting(const char* section, const char* key, float& member, double missing) {
  return Row(section, key, SettingKind::Real, &member, missing);
}
SettingRow IntRealSetting(const char* section, const char* key, float& member, double missing) {
  return Row(section, key, SettingKind::IntReal, &member, missing);
}
SettingRow TextSetting(const char* section, const char* key, char* buffer, std::size_t size) {
  // The missing value is unused for text: ReadRow asks for an empty string. The size is the whole
  // buffer, the ending zero included.
  SettingRow r = Row(section, key, SettingKind::Text, buffer, 0);
  r.size = size;
  return r;
}
SettingRow GuideSetting(const char* section, const char* totalKey, const char* format, GuideLineList& list) {
  // The row's own key holds the number of lines. The format makes one further key for each line
  // from its index, so it must take exactly one int.
  SettingRow r = Row(section, totalKey, SettingKind::Guides, &list, 0);
  r.format = format;
  return r;
}
SettingRow FixedSetting(std::int32_t& member, double value) {
  // With no section or key the row never touches the profile: every Read sets the member to the
  // value, and Write and Find pass it over.
  return Row(nullptr, nullptr, SettingKind::Fixed, &member, value);
}
SettingRow FixedSetting(COLORREF& member, double value) {
  return Row(nullptr, nullptr, SettingKind::Fixed, &member, value);
}

std::vector<SettingRow> BackgroundSettings(BackgroundFields qk, BackgroundFields be, BackgroundFields sc,
                                           std::int32_t& currentFormat, double formatMissing) {
  // Each number row is tied to its file name buffer, so a number is saved only together with a
  // name.
  return {TextSetting("Backgrounds", "QKBackgroundFileName", qk.file, qk.size),
          IntSetting("Backgrounds", "QKBackgroundCharNum", qk.number, 0).WrittenWith(qk.file),
          TextSetting("Backgrounds", "BEBackgroundFileName", be.file, be.size),
          IntSetting("Backgrounds", "BEBackgroundCharNum", be.number, 0).WrittenWith(be.file),
          TextSetting("Backgrounds", "SCBackgroundFileName", sc.file, sc.size),
          IntSetting("Backgrounds", "SCBackgroundCharNum", sc.number, 0).WrittenWith(sc.file),
          IntSetting("Backgrounds", "CurrentFormat", currentFormat, formatMissing)};
}

std::vector<const char*> BackgroundKeys() {
  // These are the keys of BackgroundSettings in the same order. A key added there is left out of a
  // write order built from this list until it is added here too.
  return {"QKBackgroundFileName", "QKBackgroundCharNum", "BEBackgroundFileName", "BEBackgroundCharNum",
          "SCBackgroundFileName", "SCBackgroundCharNum", "CurrentFormat"};
}

// Rows and write order hold plain pointers to members, buffers and key strings, so all of these
// must outlive the table.
SettingsTable::SettingsTable(std::vector<SettingRow> rows, std::vector<const char*> writeOrder)
    : m_rows(std::move(rows)), m_writeOrder(std::move(writeOrder)) {}

std::string SettingsTable::RealText(float value) {
  char text[64];
  // Six decimals are kept: 0.1 becomes "0.100000", and anything that rounds below 0.000001 is
  // stored as zero. The largest float needs 47 characters with its sign, so 64 are enough.
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}
// Text that does not start with a number gives 0, not the row's missing value.
float SettingsTable::TextReal(const std::string& text) { return static_cast<float>(std::atof(text.c_str())); }

// Only the key is compared, not the section, and the first match wins. Keys named in a write order
// should therefore be unique over all sections.
const SettingRow* SettingsTable::Find(const char* key) const {
  for (const SettingRow& r : m_rows)
    if (r.key && std::strcmp(r.key, key) == 0) return &r;
  return nullptr;
}

void SettingsTable::ReadRow(ProfileAccess& profile, const SettingRow& row) const {
  switch (row.kind) {
    case SettingKind::Int:
      IntOf(row.member) = profile.GetInt(row.section, row.key, static_cast<int>(static_cast<std::int64_t>(row.missing)));
      break;
    case SettingKind::IntReal: {
      const int stored = profile.GetInt(row.section, row.key, static_cast<int>(row.missing));
      // A stored entry of -1 is read as about 4294967296 in an unsigned row and as -1 in a signed
      // one.
      RealOf(row.member) = row.asUnsigned ? static_cast<float>(static_cast<std::uint32_t>(stored))
                                          : static_cast<float>(stored);
      break;
    }
    case SettingKind::Real:
      // The missing value is turned into text and parsed like a stored one, so both are rounded to
      // the same six decimals.
      RealOf(row.member) =
          TextReal(profile.GetString(row.section, row.key, RealText(static_cast<float>(row.missing)).c_str()));
      break;
    case SettingKind::Fixed:
      IntOf(row.member) = static_cast<std::int32_t>(static_cast<std::int64_t>(row.missing));
      break;
    case SettingKind::Text: {
      char* field = static_cast<char*>(row.member);
      // The field is cleared first, so a name that is refused below leaves an empty string and not
      // the previous name.
      std::memset(field, 0, row.size);
      const std::string name = profile.GetString(row.section, row.key, "");
      std::error_code ec;
      // The name must leave room for its ending zero, so a 260-byte field takes 259 characters at
      // most. A longer name is dropped, since a cut one could name another file.
      if (!name.empty() && name.size() < row.size && std::filesystem::exists(name, ec))
        std::snprintf(field, row.size, "%s", name.c_str());
      break;
    }
    case SettingKind::Guides: {
      auto& list = *static_cast<GuideLineList*>(row.member);
      // The old block goes first; otherwise reading a second time would lose its handle.
      FreeHandle(&list.m_hLines);
      const int total = profile.GetInt(row.section, row.key, 0);
      // A negative total gives 0 either way. A total one above kMaxGuideLines gives kMaxGuideLines
      // with clampCount and 0 without it.
      list.m_nCount = row.clampCount ? std::clamp(total, 0, kMaxGuideLines)
                      : total < 0 || total > kMaxGuideLines ? 0
                                                            : total;
      if (list.m_nCount == 0) return;
      // Four bytes for each position, matching the int32 pointer used to fill the block.
      GetMemory(&list.m_hLines, static_cast<SIZE_T>(list.m_nCount) * 4);
      HandleClass lock(list.m_hLines, 1);
      auto* pos = static_cast<std::int32_t*>(lock.Lock());
      for (int n = 0; n < list.m_nCount; ++n) {
        char key[48];
        std::snprintf(key, sizeof key, row.format, n);
        pos[n] = profile.GetInt(row.section, key, 0);
      }
      break;
    }
  }
}

void SettingsTable::WriteRow(ProfileAccess& profile, const SettingRow& row) const {
  // A guard is a text buffer looked at when writing; while it is empty, the row's old profile
  // entry stays as it is.
  if (row.guard && !row.guard[0]) return;
  switch (row.kind) {
    case SettingKind::Int:
      profile.WriteInt(row.section, row.key, IntOf(row.member));
      break;
    case SettingKind::IntReal:
      profile.WriteInt(row.section, row.key, StoredInt(RealOf(row.member), row.asUnsigned));
      break;
    case SettingKind::Real:
      profile.WriteString(row.section, row.key, RealText(RealOf(row.member)).c_str());
      break;
    case SettingKind::Fixed:
      break;
    case SettingKind::Text:
      // An empty name is not written either, so clearing the field in memory does not clear the
      // stored name.
      if (static_cast<const char*>(row.member)[0])
        profile.WriteString(row.section, row.key, static_cast<const char*>(row.member));
      break;
    case SettingKind::Guides: {
      const auto& list = *static_cast<const GuideLineList*>(row.member);
      // The count is written even when it is 0. Position entries left from a longer list do no
      // harm, because reading stops at the count.
      profile.WriteInt(row.section, row.key, list.m_nCount);
      if (list.m_nCount <= 0 || !list.m_hLines) return;
      HandleClass lock(list.m_hLines, 1);
      const auto* pos = static_cast<const std::int32_t*>(lock.Lock());
      // The count may be larger than the block: with 10 lines counted and 32 bytes held, only 8
      // positions are written.
      const int room = static_cast<int>(GlobalSize(list.m_hLines) / 4);
      for (int n = 0; n < std::min(list.m_nCount, room); ++n) {
        char key[48];
        std::snprintf(key, sizeof key, row.format, n);
        profile.WriteInt(row.section, key, pos[n]);
      }
      break;
    }
  }
}

void SettingsTable::Read(ProfileAccess& profile) const {
  profile.Hold();
  // Rows are read in table order, those without a key included, so a later row that shares a
  // member overrides an earlier one.
  for (const SettingRow& r : m_rows) ReadRow(profile, r);
  profile.Release();
}

void SettingsTable::Write(ProfileAccess& profile) const {
  profile.Hold();
  if (m_writeOrder.empty()) {
    for (const SettingRow& r : m_rows)
      if (r.key) WriteRow(profile, r);
  } else {
    // With a write order given, only the listed rows are written, in that order. A row left out is
    // read but never saved, and a key without a row is skipped.
    for (const char* key : m_writeOrder)
      if (const SettingRow* r = Find(key)) WriteRow(profile, *r);
  }
  profile.Release();
}

// Puts the factory values into the separate copies. This has to run before RestoreFactory, which
// prefers a copy over the factory value itself.
void SettingsTable::FillFactory() const {
  for (const SettingRow& r : m_rows)
    if (r.factory && r.factoryCopy) Assign(r, r.factoryCopy, *r.factory);
}

void SettingsTable::RestoreFactory() const {
  for (const SettingRow& r : m_rows) {
    if (!r.factory) continue;
    // The copy is used as it is now, so a change made to it after FillFactory is what comes back.
    // Rows without a factory value keep their current setting.
    Assign(r, r.member, r.factoryCopy ? ValueOf(r, r.factoryCopy) : *r.factory);
  }
}

}  // namespace editorkit
