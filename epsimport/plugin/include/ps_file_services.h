// File-name services of the EPS import plug-ins: completing a name from a default path and
// the working directory, splitting a completed name, and testing, deleting and renaming
// files. POSIX paths: the root takes the place of a drive; no drive letters.
#pragma once

#include <cstdint>

#include "lib_string.h"

// Part flags of PS_Split_File_Path.
enum : int32_t {
    PS_PATH_DRIVE = 2,
    PS_PATH_DIRECTORY = 4,
    PS_PATH_NAME = 8,
    PS_PATH_EXTENSION = 16,
};

// Completes the name: an absolute directory of the name wins, a relative one is taken
// below the default's directory (else the working directory's); name and extension of the
// name win over the default's. Runs of "/" collapse. False (out unchanged) when neither a
// name nor an extension results, when the working directory is unknown, or when a text
// holds a NUL byte.
bool PS_Resolve_File_Path(LIB_String& out, LIB_String name, LIB_String default_path);
bool PS_Split_File_Path(LIB_String& out, LIB_String name, LIB_String first_default,
                        LIB_String second_default, int32_t parts);
// 1 when the completed name is a file that opens for reading; out holds the completed name.
int PS_File_Exists(LIB_String& out, const LIB_String& name, const LIB_String& default_path);
int PS_File_Delete(const LIB_String& name, const LIB_String& default_path);
int PS_File_Rename(const LIB_String& old_name, const LIB_String& new_name);
