// Small value routines of the engine: pass-through reals, 16-bit loads, the header
// record of a target typeface, the typeface path pointers of a run and the character
// class test of the argument parser.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "engine_state.h"

double keep_real_value(double value);
double keep_real_value_2(double value);
// The 16-bit value at p in the machine's byte order (little-endian), zero-extended.
int load_int16(const void* p);

// Builds the header record of a target typeface from the source typeface's header record
// (16-bit words): the first block with the target's file name (name "." extension, blanks
// removed, 14 columns), its extension and today's date as created and changed date, the
// second block, the closing words. Returns 0, or 1 (target unchanged) when the block
// lengths of the source do not fit the record or the target.
int build_target_header_(std::span<const std::int16_t> source, std::string_view name,
                         std::string_view extension, std::span<std::int16_t> target,
                         int name_length = 10, int extension_length = 2);
// Points the run record at its source and target typeface paths.
void set_typeface_path_pointers(EngineRunRecord& run);
// True for every character but a blank, a digit, a letter, "_" and "*".
bool is_delimiter_char(char c);
