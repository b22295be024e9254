// The calling program's string table (its resources): programs register their
// strings at start-up; library code loads them by id, as it would from the resources
// of the program that calls it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "wintypes.h"

namespace platform {
// Adds (or replaces) strings of the program's table.
void RegisterStrings(const std::vector<std::pair<UINT, std::string>>& strings);
// The program's title (caption of message boxes).
void SetAppTitle(const std::string& title);
const std::string& AppTitle();
// The string of that id from the program's table, else the text the table of defaults
// gives it (a unit's own strings, for a program that did not register them), else "".
std::string LoadStringOr(UINT id, const std::vector<std::pair<UINT, std::string>>& defaults);
}  // namespace platform

// The string of that id, or an empty string when the program has none.
std::string AfxLoadString(UINT id);
// LoadString into a buffer of the given size; returns the number of characters copied.
int LoadString(UINT id, char* buffer, int size);
