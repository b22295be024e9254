// The lookups of the feature kern file writer.
#pragma once

struct NameList;

// The Korrin number of the first entry whose name equals the given one, or -1 (also for
// a null list).
int name_list_number(const NameList* list, const char* name);
