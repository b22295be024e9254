// Line-by-line reading of the editor's text files and of texts held in memory, and the
// file-type tagging of written files.
//
//   ReadFileLine / ReadTextLine   the next non-empty line of an open file
//   CopyNextLine                  the next line of a zero-terminated text in memory
//   SetFileTypeCreator            marks a written file with a type and a creator code
//
// The composites files of Batch>Merge Composites and Replace Base Characters are read
// with ReadFileLine; the kerning store walks its AFM and feature texts with CopyNextLine.
#pragma once
#include <cstddef>

#include "afx_file.h"
#include "afx_string.h"

// The longest piece of a line that ReadFileLine returns at once; a longer line comes
// back in pieces of this many characters.
constexpr int kMaxTextLine = 1023;

// Reads the next line of file one byte at a time (through CFile::Read): line ends (any
// run of CR and LF) are passed over before the line, the line ends at the next CR or LF
// (consumed), at the end of the file or after kMaxTextLine characters. TRUE with the
// line in line; FALSE at the end of the file, line keeping its old value. Bytes are
// taken as they are.
BOOL ReadFileLine(CFile& file, CString& line);
// The same operation under the name the kerning readers use: 1 for a line, 0 at the end.
inline int ReadTextLine(CFile& file, CString& line) { return ReadFileLine(file, line) ? 1 : 0; }

// Copies the line that begins at text into line (a buffer of lineSize bytes) and
// terminates it: the copy stops at a CR or LF, at the end of the text, or when the
// buffer is full (lineSize - 1 characters; the rest of the line comes with the next
// call). Returns where the next line begins: behind the line end, which is one CR or LF
// and, directly after it, one more CR or LF (so CR LF, LF CR and LF LF count as one);
// the text's terminating zero when the text ends. Called at the terminating zero it
// gives an empty line and returns that same position: nothing beyond the text is read.
// A null text or an empty buffer copies nothing.
const char* CopyNextLine(const char* text, char* line, std::size_t lineSize);
inline char* CopyNextLine(char* text, char* line, std::size_t lineSize) {
  return const_cast<char*>(CopyNextLine(static_cast<const char*>(text), line, lineSize));
}
template <std::size_t N>
const char* CopyNextLine(const char* text, char (&line)[N]) {
  return CopyNextLine(text, line, N);
}
template <std::size_t N>
char* CopyNextLine(char* text, char (&line)[N]) {
  return CopyNextLine(text, line, N);
}

// Marks a written file with a four-letter file type ("SCFO", "QKFO", "EPSF", ...) and a
// creator code ("SCED", "QKED", ...). Linux files carry no such codes: it does nothing
// and returns 0.
int SetFileTypeCreator(CString path, CString type, CString creator);
inline int SetFileTypeAndCreator(CString path, CString type, CString creator) {
  return SetFileTypeCreator(path, type, creator);
}
