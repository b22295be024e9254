// The system's file functions as the programs use them: copy, delete, attributes, and
// the calling thread's last-error code. Error codes are those of the system's error
// table (2 file not found, 3 path not found, 5 access denied, 80 file exists, 112 disk
// full, 31 any other failure).
#pragma once
#include "wintypes.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

DWORD GetLastError();
void SetLastError(DWORD code);
// Copies a file; with failIfExists an existing target is refused (ERROR_FILE_EXISTS).
// The target is written beside itself and renamed into place, so a failed copy leaves
// an existing target as it was.
BOOL CopyFile(const char* from, const char* to, BOOL failIfExists);
BOOL DeleteFile(const char* path);
// FILE_ATTRIBUTE_NORMAL makes the file writable by its owner; FILE_ATTRIBUTE_READONLY
// takes the write permissions away.
BOOL SetFileAttributes(const char* path, DWORD attributes);
// The process's current directory into the buffer of `size` bytes: its length without
// the terminating NUL; when the buffer is too small, the size it needs (the NUL included)
// and nothing is written; 0 on failure (last error set).
DWORD GetCurrentDirectory(DWORD size, char* buffer);
// Changes the process's current directory; FALSE with the last error on failure.
BOOL SetCurrentDirectory(const char* path);

namespace platform {
// The system error code of an errno value.
DWORD ErrorFromErrno(int error);
}  // namespace platform
