// Archive directories, typeface paths, run checks and file-status messages.
#include "engine_typefaces.h"

#include <algorithm>
#include <cctype>

#include "afx_profile.h"
#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_values.h"

namespace {

// Turns archive codes and typeface names into file paths, checks a run before it starts and words
// the file-status messages. Archive directories come from string values in the registry; a path is
// the directory, optional subfolders, the name and the extension. The run check reads the shared
// engine state, reports problems as messages, completes the target slot from the source slot and
// only then builds both paths into the run record. Its two public entry points share one routine
// and differ only in a flag.
constexpr const char* kTarselKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\(Korrin)++\\TARSEL";

// Only trailing blanks and NULs are dropped, so padded fixed-width fields become plain strings;
// leading blanks stay.
std::string trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

bool blank(std::string_view s) { return trim_right(s).empty(); }

bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

// Everything from the first blank on is lost, so a key or value name that contains a blank cannot
// be looked up through this.
std::string cut_at_blank(std::string s) {
  const std::size_t b = s.find(' ');
  if (b != std::string::npos) s.resize(b);
  return s;
}

// Directory, subfolders, name and extension of a typeface.
std::string typeface_path(std::string_view code, std::string_view name, std::string_view extension) {
  std::string path;
  const std::string c = trim_right(code);
  if (!c.empty()) {
    std::string dir;
    int length = 0, status = 1;
    // Only the first four characters of the code form the value name, so code "2000" asks for
    // "ar2000".
    get_archive_directory_("ar" + std::string(code.substr(0, 4)), dir, length, status);
    // A code that starts with "00" gets a second try with its next two characters: "0012" asks for
    // "ar0012" first and then for "ar12".
    if (status != 0 && code.size() >= 4 && code.substr(0, 2) == "00")
      get_archive_directory_("ar" + std::string(code.substr(2, 2)), dir, length, status);
    // When neither lookup succeeds the path starts without a directory; no error is raised here.
    if (status == 0) path = dir;
  }
  const std::string n = trim_right(name);
  if ((c == "2000" || c == "2001") && !n.empty()) {
    std::string sub = n;
    const char last = n.back();
    if (last >= '0' && last <= '5') {
      // A last character from 0 to 5 is dropped from the folder name and a "0" goes in after the
      // first letter: "bx13" gives "b/b0x1/", followed by the full name "bx13".
      sub = std::string(1, n[0]) + "0" + (n.size() > 2 ? n.substr(1, n.size() - 2) : std::string());
    } else if (n.size() > 1 && (n[1] == 'c' || n[1] == 'g' || n[1] == 't' || n[1] == 'u')) {
      // With another last character, a second letter c, g, t or u is replaced by "0": "bc16" lies
      // in "b/b016/".
      sub[1] = '0';
    }
    path += std::string(1, n[0]) + "/" + sub + "/";
  } else if (c == "2002" && !n.empty()) {
    // Archive 2002 uses the unchanged name as the folder, so "bx13" lies in "b/bx13/".
    path += std::string(1, n[0]) + "/" + n + "/";
  }
  path += n + "." + trim_right(extension);
  return path;
}

// A path of exactly kEnginePathMax characters still passes. A longer one is reported in a text of
// at least 80 columns, and the result is emptied rather than cut, so no caller opens a shortened
// name.
int finish_path(std::string built, std::string& path) {
  if (built.size() > kEnginePathMax) {
    std::string text = built;
    text.resize(std::max<std::size_t>(text.size(), 80), ' ');
    engine_message_(155, -2, {}, {}, text);
    path.clear();
    return 1;
  }
  path = std::move(built);
  return 0;
}

}  // namespace

// Returns 0 and fills data only for a non-empty string value; otherwise it returns 1 and leaves
// data as it was. The names are listed and compared one by one so that upper and lower case match.
int get_registry_value_(std::string key_path, std::string value_name, std::string& data) {
  key_path = cut_at_blank(key_path);
  value_name = cut_at_blank(value_name);
  if (!platform::Registry::KeyExists(key_path)) return 1;
  for (const std::string& name : platform::Registry::ValueNames(key_path)) {
    if (!equal_nocase(name, value_name)) continue;
    const auto v = platform::Registry::GetString(key_path, name);
    if (v && !v->empty()) {
      data = *v;
      return 0;
    }
  }
  return 1;
}

void get_archive_directory_(const std::string& key, std::string& directory, int& length,
                            int& status) {
  // This key stands for the current directory and needs no registry entry.
  if (key == "ar9999") {
    directory = "./";
    length = 2;
    status = 0;
    return;
  }
  std::string path = kTarselKey;
  // Keys that begin with "ar" are looked up below ARCHIVES. Others use the TARSEL key itself,
  // which is why the single backslash added here is removed again on the next line.
  path += (key.size() >= 2 && equal_nocase(key.substr(0, 2), "ar")) ? "\\ARCHIVES" : "\\";
  if (path.back() == '\\') path.pop_back();
  std::string data;
  if (get_registry_value_(path, key, data) != 0) {
    // Only the status is set on failure; directory and length keep their old contents, so callers
    // must test the status first.
    status = 1;
    return;
  }
  data = trim_right(data);
  // The directory always ends with its separator (a value stored without one gets it).
  if (data.empty() || data.back() != '/') data.push_back('/');
  directory = data;
  length = static_cast<int>(data.size());
  status = 0;
}

int build_file_path_(std::string_view code, std::string_view name, std::string_view extension,
                     std::string& path) {
  return finish_path(typeface_path(code, name, extension), path);
}

int build_typeface_path_(std::string_view code, std::string_view name,
                         std::string_view extension, std::string& path) {
  return finish_path(typeface_path(code, name, extension), path);
}

namespace {

// The checks do not stop at the first refusal, so one call can report several problems. The later
// steps that change the target slot and build paths run only while nothing has been refused.
void check_run(bool qb, EngineRunRecord& run, int& em_x, int& em_y, int& source_is_qi,
               int& refused) {
  EngineState& e = engine();
  EngineParameters& p = e.params;
  refused = 0;
  source_is_qi = 0;
  auto refuse = [&](int message) {
    engine_message_(message, -2);
    refused = 1;
  };
  const int f = p.run_function;
  if (f == 0) refuse(30);
  if (f == 22 || f == 23) refuse(34);
  if (qb && (f == 21 || f == 14 || f == 12)) refuse(34);
  // These settings exclude each other: one may be active, two or more are refused. For example uac
  // = 1 together with fsk = 2 counts 2.
  int options = 0;
  if (p.uac > 0) ++options;
  if (!e.selection.target.empty() && e.selection.target[0] > 0) ++options;
  if (!e.selection.reference.empty() && e.selection.reference[0] > 0) ++options;
  if (p.fsk == 2) ++options;
  if (options >= 2) refuse(34);
  TypefaceSlot& source = e.slots[0];
  TypefaceSlot& groups = e.slots[1];
  TypefaceSlot& target = e.slots[2];
  if (blank(source.archive)) refuse(28);
  if (blank(source.name)) refuse(8);
  // Extensions are accepted all lower or all upper case; a mixed form such as "Qk" is refused.
  const std::string ext = trim_right(source.extension);
  if (ext.empty()) {
    refuse(16);
  } else if (qb) {
    if (ext != "be" && ext != "BE") refuse(5);
  } else if (ext == "qi" || ext == "QI") {
    source_is_qi = 1;
  } else if (ext != "qk" && ext != "QK") {
    refuse(5);
  }
  if (e.selection.main.empty()) {
    engine_free_text_("Character groups not specified");
    refused = 1;
  } else if (static_cast<int>(e.selection.main.size()) > e.group_limit) {
    engine_free_text_("Too many character groups specified");
    refused = 1;
  }
  if (blank(groups.archive) || blank(groups.name) || blank(groups.extension)) {
    engine_free_text_("File with names of character groups not not specified");
    refused = 1;
  }
  if (!refused) {
    auto defaults = [&] {
      if (blank(target.archive)) target.archive = source.archive;
      if (blank(target.name)) target.name = source.name;
    };
    if (!qb) {
      if (f == 12 || f == 14 || f == 21 || f == 24 || f == 25 || f == 26) {
        defaults();
        // The extension is overwritten even if one was given. A "qk" source with function 12 gives
        // "qk", but with function 24 it gives "qi"; a "qi" source gives "qi" in both cases.
        target.extension = ((f == 12 || f == 14 || f == 21) && !source_is_qi) ? "qk" : "qi";
      } else if (f == 13) {
        defaults();
        // Function 13 is the one case that keeps an extension already present in the target slot.
        if (blank(target.extension)) target.extension = "st";
      }
    } else {
      if (f == 12) {
        defaults();
        target.extension = "be";
      } else if (f == 24 || f == 25 || f == 26) {
        defaults();
        target.extension = "qb";
      } else if (f == 13) {
        defaults();
        if (blank(target.extension)) target.extension = "st";
      }
    }
  }
  em_x = p.target_em_x;
  // A height of zero or less means a square em, so em_y takes the value of em_x.
  em_y = p.target_em_y > 0 ? p.target_em_y : em_x;
  if (!refused) {
    if (build_file_path_(source.archive, source.name, source.extension, run.source_path) != 0 ||
        build_file_path_(target.archive, target.name, target.extension, run.target_path) != 0)
      refused = 1;
    set_typeface_path_pointers(run);
  }
  // A check-only run ends as refused although no message was issued. This comes last so that the
  // paths are still built.
  if (p.check_only != 0) refused = 1;
}

}  // namespace

void check_qi_run_(EngineRunRecord& run, int& em_x, int& em_y, int& source_is_qi, int& refused) {
  check_run(false, run, em_x, em_y, source_is_qi, refused);
}

void check_qb_run_(EngineRunRecord& run, int& em_x, int& em_y, int& source_is_qi, int& refused) {
  check_run(true, run, em_x, em_y, source_is_qi, refused);
}

// Lays the text out in fixed columns, ten for the name and two for the extension, padded to 80. A
// status without a message number ends in the free text and sends no numbered message.
void rwserr_(std::string_view name, std::string_view extension, int /*unit*/, int status) {
  std::string text(name.substr(0, 10));
  text.resize(10, ' ');
  text += std::string(extension.substr(0, 2));
  text.resize(80, ' ');
  int message = 0;
  switch (status) {
    case 1: message = 27; break;
    case 2: message = 25; break;
    case 3: message = 153; break;
    case 4: message = 154; break;
    case 5: message = 155; break;
    case 6: message = 162; break;
    case 17: message = 144; break;
    default: engine_free_text_(" rwserr : unknown error"); return;
  }
  engine_message_(message, -2, {}, {}, text);
}

void typeface_status_text_(int status, std::string_view code, std::string_view name,
                           std::string& text) {
  std::string s;
  record_file_status_text_(status, s, 80);
  text = "arc " + std::string(code) + ", typ " + trim_right(name) + ".qi : " + trim_right(s);
  // The text is padded to 80 columns but never cut, so a long name may make it longer.
  text.resize(std::max<std::size_t>(text.size(), 80), ' ');
}
