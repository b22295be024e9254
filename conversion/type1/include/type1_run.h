// The Type 1 generation run: reads the Type 1 command file of the engine block and, at
// each "run" command, turns one QI typeface (QK outlines with hints) or QB typeface (BE
// outlines with hints) into a Type 1 font: the font program (".t1"), its PFB, and the
// PFM and AFM metrics files. The font information comes from the KFM file beside the
// typeface, the characters and their codes from the layout table (CHA) of the engine
// block's second name.
//
// Messages go through the callback with level 0; the engine's settings errors, and the
// failure of a companion file, go into the protocol file, which the caller treats as a
// failed step.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "type1_program.h"

using T1Callback = int (*)(int level, const char* text);

// The entry of the generator: no result (0).
int convert_qi_to_type1(T1Callback callback);

// Sends message `code` of the generator's table to the callback of the run (the text
// fills its "%s", the context its "%d"); the callback's result, or the text's length
// without a callback.
int report_t1_message(int code, int context, const char* text);
// The callback of the messages outside a run (tests of the parts); null: none.
void set_t1_message_callback(T1Callback callback);

namespace t1 {

// The KFM numbers the run reads besides the font program's texts.
struct KfmNumbers {
  int cap_height = 0, x_height = 0, figure_size = 0, bodysize = 0;
  int underline_thickness = 0, underline_position = 0;
  int metrics1 = 0;
  int metrics2[4] = {};
  bool has_metrics1 = false, has_metrics2 = false;
  bool has_cap_height = false, has_bodysize = false;
};
// Reads the font information of a KFM file word by word up to "StartCharMetrics" or
// "EndFontMetrics"; override lines (lines beginning with one of the eight override
// keywords) are collected on the way. 0, 4360 when the file cannot be opened.
int read_kfm_font_info(const char* path, FontInfo& info, KfmNumbers& numbers, std::vector<std::string>& overrides);
// The same from a text held in memory.
int parse_kfm_font_info(const std::string& text, FontInfo& info, KfmNumbers& numbers,
                        std::vector<std::string>& overrides);

// The overrides of up to 100 override lines (80 characters each); checks them (a line of
// the listing for each value refused) and orders the pairs of the arrays.
void parse_overrides(const std::vector<std::string>& lines, Overrides& o);
void check_overrides(Overrides& o, std::vector<std::string>* listing = nullptr);

// The character list of a conversion (at most 10000 rows; ".notdef" last).
struct CharacterList {
  std::vector<int> number, comp1, comp2, code;
  std::vector<std::string> name;
  int Size() const { return static_cast<int>(number.size()); }
};
// From the layout table (columns KorrinNum, KorrinComp, the code column and PSName) or,
// when the table cannot be used, from the same path as a text of five-field records.
// 0; 4370 when the file does not open (the built-in rows are taken); 4332 more than
// 10000 rows.
int read_t1_character_list(const char* path, const char* code_column, CharacterList& list);
// Takes a ".notdef" row out and places it last, or adds one (code -1, the number of the
// row coded 32, else of the first row).
void place_notdef_last(CharacterList& list);

}  // namespace t1
