// The checks before a font file is opened as a document: why it cannot be opened at all,
// whether it may only be read, and the exclusive-write test of a file that may be
// written (a file another program holds locked is refused).
#pragma once
#include <string>

namespace editorkit {

// Why a font file cannot be opened, as the message shown to the user; empty when
// nothing stands against opening it (read-only files included).
std::string OpenProblem(const std::string& path);
// TRUE when the file is there but must not be written (no write permission, or no
// write bit set for anyone).
bool IsReadOnlyFile(const std::string& path);
// The exclusive-write test of a writable file: the message when it cannot be opened
// for writing or another program holds its lock; empty when it may be opened.
std::string WriteLockProblem(const std::string& path);

// The lock a document holds on its font file while it lives: the descriptor, or -1
// when the file cannot be opened for writing or another program holds it locked.
int LockForWriting(const std::string& path);
// Gives the lock back and closes the descriptor (set to -1); nothing when it is -1.
void ReleaseWriteLock(int& fd);

// Opening the file for writing (no create, no truncate) and closing it at once.
enum class WriteProbe { Opened, Missing, Refused };
WriteProbe ProbeForWriting(const std::string& path);

}  // namespace editorkit
