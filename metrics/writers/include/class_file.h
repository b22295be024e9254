// Kerning class definition files: classes of glyphs written as in OpenType feature files
// ("@UC = [A B C];"), read into a class list and looked up by token.
#pragma once

struct KernClass {
  char* name;  // with its "@"
  int count;
  char** members;
};

struct ClassList {
  int count;
  KernClass* classes;
};

// 0; 1 cannot open; 2 cannot get the size; 3 no memory; 4 nothing read or a bad
// definition. The list is cleared first; classes read before a bad definition stay.
int read_class_file(const char* path, ClassList* list);
// 0 the token is no class name (name = token, count 0); 1 the class exists (count, name =
// its member at the index; a class without such a member counts as undefined: 2); 2 no
// class of that name (name = token, count 0).
int class_lookup(const ClassList* list, const char* token, int* count, int member, const char** name);
void free_class_list(ClassList* list);
