// The name list of a kerning run.
#include "kern_names.h"

#include <cstdlib>
#include <cstring>

// Keeps a list of Korrin numbers with their own copies of the glyph names, in the order they were
// added. The capacity is fixed at creation, so name_list_add returns 5000 once it is full; a null
// name is stored as null.
NameList* name_list_new(int n) {
  auto* list = static_cast<NameList*>(std::calloc(1, sizeof(NameList)));
  if (!list) return nullptr;
  list->capacity = n > 0 ? n : 1;
  list->entries = static_cast<NameListEntry*>(std::calloc(static_cast<std::size_t>(list->capacity), sizeof(NameListEntry)));
  if (!list->entries) {
    std::free(list);
    return nullptr;
  }
  return list;
}

int name_list_add(NameList* list, int korrin, const char* name) {
  if (!list || list->count >= list->capacity) return 5000;
  char* copy = nullptr;
  if (name && !(copy = strdup(name))) return 5000;
  list->entries[list->count++] = NameListEntry{korrin, copy};
  return 0;
}

void name_list_free(NameList* list) {
  if (!list) return;
  for (int i = 0; i < list->count; ++i) std::free(list->entries[i].name);
  std::free(list->entries);
  std::free(list);
}
