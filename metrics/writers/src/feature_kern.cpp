// Lookups of the feature kern file writer.
#include "feature_kern.h"

#include <cstring>

#include "kern_names.h"

int name_list_number(const NameList* list, const char* name) {
  if (!list || !name) return -1;
  for (int i = 0; i < list->count; ++i)
    if (list->entries[i].name && std::strcmp(list->entries[i].name, name) == 0) return list->entries[i].korrin;
  return -1;
}
