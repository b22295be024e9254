// Record switches through which the numerical routines and the font-file functions
// reach a QI typeface, and small text helpers of the QI layer.
#pragma once
#include <cstdint>
#include <cstdio>

#include "qi_file.h"

// The current QI file: the open QI typeface the font-file functions work on (one
// process-wide value, set by every font-file function before it calls the switches).
extern QI_FILE* qi_current_file;

// File command on a QI file (1 open for update, 2 create, 3 save, 4 open read-only,
// 6 close, 7 discard). The name is a blank-padded field of name_length characters;
// without its trailing blanks (at most 253 characters) it is the path.
void rwsqi_(int& command, QI_FILE*& file, const char* name, long& memory_size, int& status,
            int name_length);

// Character command: "read", "write", "chk", "new", "del", "next", "app", "prev" (lower
// case, trailing blanks ignored; anything else gives status 99). "write", "chk", "new"
// and "app" first build the contour area from kinds, x, y and the point count h[7]
// ("chk" stops there).
void rwbqi_(const char* command, QI_FILE*& file, long& char_number, float* header,
            std::int16_t* contour_area, int& contour_capacity, std::int16_t* kinds, float* x,
            float* y, int& point_capacity, int& status, int command_length);

// The character numbers of the directory, ascending: mode 1 all, 2 those from low to
// high, 3 those from low upward. Status 50 for an empty directory, 30 when they do not
// fit the capacity; other modes do nothing.
void qifile_char_numbers(const QI_FILE* file, int mode, long low, long high, long* numbers,
                         int capacity, int& count, int& status);

// Index of the last character before length that is not a blank, 0 when there is none.
int last_non_blank(const char* text, int length);
// Reads one line of at most size - 1 characters ending at LF, CR, CR LF or the end of
// the file; the line keeps a line feed and a terminating zero. Null at the end of the
// file before any character.
char* read_text_line(char* text, int size, std::FILE* stream);
