// The name list of a kerning run: one entry a layout row, its Korrin number and its
// PostScript name, in row order.
#pragma once

struct NameListEntry {
  int korrin;
  char* name;  // owned, may be null
};

struct NameList {
  int count;
  int capacity;
  NameListEntry* entries;
};

// An empty list with room for n entries (at least one), or null.
NameList* name_list_new(int n);
// Appends an entry (a copy of the name); 0, or 5000 when memory runs out or the list is full.
int name_list_add(NameList* list, int korrin, const char* name);
void name_list_free(NameList* list);
