// The lines of a listing that names many items (characters or kerning pairs left out of
// an import or an export): the items joined by commas, eight to an indented line, so that
// a long list stays readable in the log window.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> listing_lines(const std::vector<std::string>& items);
