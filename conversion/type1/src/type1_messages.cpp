// The numbered messages of the Type 1 generator.
#include <cstdio>
#include <cstring>
#include <string>

#include "type1_run.h"

namespace {

// The callback of the run in progress (one run at a time).
T1Callback g_callback = nullptr;

// Each text has at most one placeholder. Code 4332 is the one that takes a number;
// report_t1_message handles it apart.
const char* message_text(int code) {
  switch (code) {
    case 0: return "successful completion\n";
    case 1002: return "Unable to open file %s\n";
    case 4332: return "!f%d! Not enough memory for conversion!\n";
    case 4343: return "%s :first white vector is missing\n";
    case 4360: return "Korrin KFM-file: %s not found!\n";
    case 4370: return "Encoding-File %s not found !\n";
    case 4371: return "Encoding-Key \"%s\" not found !\n";
    case 4380: return "Korrin statistic-file: %s not found!\n";
    case 4420: return "character %s converted to Type1-Format \n";
    case 4421: return "composite character %s converted to Type1-Format!\n";
    default: return nullptr;
  }
}

}  // namespace

void set_t1_message_callback(T1Callback callback) { g_callback = callback; }

int report_t1_message(int code, int context, const char* text) {
  const char* format = message_text(code);
  std::string line;
  if (!format) {
    // An unknown code passes the caller's text through unchanged, or an empty line if it is null.
    line = text ? text : "";
  } else if (code == 4332) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, context);
    line = buffer;
  } else if (std::strstr(format, "%s")) {
    const std::string f = format;
    // The text is spliced in, not formatted, so percent signs in a file name stay as they are.
    const std::size_t at = f.find("%s");
    line = f.substr(0, at) + (text ? text : "") + f.substr(at + 2);
  } else {
    line = format;
  }
  // This extra line goes to standard output whether or not a callback is set.
  if (code == 4380) std::printf("StemSnap-array will not be filled!\n");
  // Without a callback the result is the length of the line; with one it is whatever the callback
  // returns.
  if (!g_callback) return static_cast<int>(line.size());
  return g_callback(0, line.c_str());
}
