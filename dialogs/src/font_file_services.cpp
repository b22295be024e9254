#include "font_file_services.h"

#include "sfnt_font.h"
#include "truetype_reader.h"

namespace {
// The reader's statuses that still give a font object (a table missing for the import).
bool usable(int status) { return status == 0 || status == 7010 || status == 7011 || status == 7014; }
}  // namespace

std::uint16_t copy_sfnt_table(std::uint32_t tag, const char* source, const char* destination) {
  SfntFont* from = nullptr;
  SfntFont* to = nullptr;
  int status = read_sfnt_font(&from, source);
  if (!from || !usable(status)) {
    free_sfnt_font(&from);
    return static_cast<std::uint16_t>(status ? status : 7004);
  }
  status = read_sfnt_font(&to, destination);
  if (!to || !usable(status)) {
    free_sfnt_font(&from);
    free_sfnt_font(&to);
    return static_cast<std::uint16_t>(status ? status : 7004);
  }
  // Without the table in the source the destination's read status is the result.
  SfntTable* record = nullptr;
  if (find_sfnt_table(from, tag, &record)) {
    status = add_sfnt_table(to, record);
    if (status == 0) {
      // The data belongs to the destination now.
      record->data = nullptr;
      record->length = 0;
      status = write_sfnt_font(to, destination);
    }
  }
  free_sfnt_font(&from);
  free_sfnt_font(&to);
  return static_cast<std::uint16_t>(status);
}

int set_mac_file_type(const char*, const char*, const char*) { return 0; }
int mac_type1_to_pc_type1(const char*, const char*) { return 0; }
int read_mac_sfnt_resource(const char*, const char*) { return 0; }
