// Choosing a font or data file: from an archive or with the file dialog, as the
// machine-wide setting ArchiveDialog says; the program's folder; the movable memory
// blocks of the metrics output; and the font view's print layout table.
#pragma once
#include <string>

#include "afx_filedlg.h"
#include "ask_font_file.h"  // the answer and the plain file question
#include "app_commands.h"  // the file dialog of the suite
#include "global_memory.h"
#include "program_helpers.h"  // the program's folder, movable blocks, print layout

class CWnd;

// Asks for a file to read (open non-zero) or to write: the archive dialogs with the
// masks, or the file dialog with the extension, name, flags and filter.
FontFileChoice AskForFontFile(std::string mask1, int open, const char* defaultExtension, const char* initialName,
                              DWORD flags, const char* filter, CWnd* parent, std::string mask2, std::string mask3);


