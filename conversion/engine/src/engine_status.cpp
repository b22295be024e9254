// Engine status texts.
#include "engine_status.h"

#include "engine_commands.h"

// Builds the texts for engine status codes and maps another set of codes onto these numbers. The
// typeface name helper feeds format_status_message for codes 1002, 1003, 1005, 1013 and 1014: with
// a dot, the stem is padded to 10 columns and the extension follows without the dot, 13 characters
// at most, so "ab.cd" gives "ab", eight blanks and "cd". Null text gives an empty name.
std::string format_typeface_file_name(const char* text) {
  if (!text) return std::string();
  const std::string t = after_first_backslash(text);
  const std::size_t dot = t.find('.');
  if (dot == std::string::npos) return t.substr(0, 13);
  std::string out = t.substr(0, std::min<std::size_t>(dot, 13));
  if (out.size() < 10) out.resize(10, ' ');
  for (std::size_t k = dot + 1; k < t.size() && out.size() < 13; ++k) out.push_back(t[k]);
  return out;
}

// The text argument is both input and result: it arrives as a name that many messages embed and
// leaves as the finished message. A null numbers pointer counts as 0 and 0.
void format_status_message(const long numbers[2], std::string& text, int status) {
  const long n = numbers ? numbers[0] : 0;
  const long m = numbers ? numbers[1] : 0;
  std::string out;
  switch (status) {
    case 1002:
    case 1003:
    case 1005:
    case 1013:
    case 1014: out = format_typeface_file_name(text.c_str()); break;
    case 1004: out = "Not enough memory during processing " + text; break;
    case 1006: out = "Unable to enlarge character directory in " + text; break;
    case 1008: out = "Data in two font headers are different"; break;
    case 1009: out = "Data in two characters are different"; break;
    case 1010: out = "Unable to process this format"; break;
    case 1011: out = "Error in the QK font header "; break;
    case 1012: out = "Error in the QK character data"; break;
    case 2014:
      out = "bad curve extremes in character: " + std::to_string(n) + " contour:" + std::to_string(m);
      break;
    case 2016: out = text; break;
    case 2017: out = "character  " + std::to_string(n) + " in " + text + " not superseded "; break;
    case 2018: out = "character  " + std::to_string(n) + " not converted " + " to " + text; break;
    case 2020:
      out = "curve extreme inserted in character: " + std::to_string(n) + " behind Dig:" +
            std::to_string(m);
      break;
    case 2025: out = "total width overflow in character: " + std::to_string(n); break;
    default: break;
  }
  // A status without a case leaves out empty, so the caller's text stays as it came in.
  if (!out.empty()) text = out;
}

// Several codes share one number, for example 30, 60 and 62 give 1012. Code 0 and unlisted codes
// such as 18 give 0.
void status_to_message_number(int s, int& engine_status) {
  switch (s) {
    case 1: case 2: case 5: case 6: case 21: engine_status = 1002; break;
    case 3: case 8: case 24: engine_status = 1003; break;
    case 4: case 7: case 20: case 22: case 23: engine_status = 1005; break;
    case 15: engine_status = 1015; break;
    case 16: engine_status = 1006; break;
    case 17: engine_status = 1004; break;
    case 19: engine_status = 2017; break;
    case 25: engine_status = 1008; break;
    case 26: engine_status = 1010; break;
    case 30: case 60: case 62: engine_status = 1012; break;
    case 50: engine_status = 1013; break;
    case 61: engine_status = 1009; break;
    default: engine_status = 0; break;
  }
}
