// Kerning class definition files.
#include "class_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "parse_helpers.h"

namespace {
// Reads kerning class definitions into a ClassList and answers lookups by class name.
// read_class_file gathers lines from one holding '@' until a ';' has come, checks the punctuation
// and hands the text to add_class, which splits it into a name and its members. The list owns
// these strings; free_class_list releases them and also runs before a new file is parsed, so the
// list must be initialised beforehand.
int count_char(const std::string& s, char c) {
  int n = 0;
  for (char x : s) n += x == c;
  return n;
}

// The first token is the class name and the rest are members: "@A = [A Aacute];" gives the name
// @A, kept with its '@' because class_lookup compares it that way, and the members A and Aacute.
bool add_class(ClassList* list, const std::string& text) {
  std::vector<std::string> tokens;
  std::string cur;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '=' || c == ';' || c == '[' || c == ']' || c == '\n' || c == '\r') {
      if (!cur.empty()) tokens.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) tokens.push_back(cur);
  if (tokens.empty()) return true;
  auto* grown = static_cast<KernClass*>(std::realloc(list->classes, (list->count + 1) * sizeof(KernClass)));
  if (!grown) return false;
  list->classes = grown;
  KernClass& k = grown[list->count];
  k.name = strdup(tokens[0].c_str());
  k.count = 0;
  k.members = static_cast<char**>(std::calloc(tokens.size(), sizeof(char*)));
  if (!k.name || !k.members) {
    std::free(k.name);
    std::free(k.members);
    return false;
  }
  // The class is counted before its members are copied, so a failed copy leaves a shorter class
  // that free_class_list still releases in full.
  ++list->count;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (!(k.members[k.count] = strdup(tokens[i].c_str()))) return false;
    ++k.count;
  }
  return true;
}
}  // namespace

int read_class_file(const char* path, ClassList* list) {
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    std::fprintf(stderr, ">>> cannot open %s\n", path ? path : "");
    return 1;
  }
  struct stat st;
  if (fstat(fileno(f), &st) != 0) {
    std::fprintf(stderr, ">>> ERROR: Cannot stat %s\n", path);
    std::fclose(f);
    return 2;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  // Two bytes more than the file, for a closing blank and a NUL.
  char* image = static_cast<char*>(std::malloc(size + 2));
  if (!image) {
    std::fprintf(stderr, ">>> ERROR: Cannot malloc for %s\n", path);
    std::fclose(f);
    return 3;
  }
  const std::size_t got = size ? std::fread(image, 1, size, f) : 0;
  std::fclose(f);
  if (got == 0) {
    std::fprintf(stderr, ">>> ERROR: read error on input file \n");
    std::free(image);
    return 4;
  }
  image[got] = ' ';
  image[got + 1] = 0;
  free_class_list(list);
  std::string collected;
  bool complete = false;
  int result = 0;
  const char* end = image + got + 1;
  for (const char* pos = image; pos && pos < end;) {
    const char* next = nullptr;
    char* line = next_buffer_line(pos, &next, end);
    if (!line) break;
    std::string l(line);
    std::free(line);
    if (const auto hash = l.find('#'); hash != std::string::npos) l.erase(hash);
    // A line with '@' starts afresh and drops an unfinished definition. After a ';' further lines
    // are ignored until the next '@'.
    if (l.find('@') != std::string::npos) {
      collected = l;
      complete = false;
    } else if (!complete) {
      collected += l;
    }
    if (!complete && collected.find(';') != std::string::npos) {
      complete = true;
      if (count_char(collected, '@') != 1 || count_char(collected, '=') != 1 || count_char(collected, '[') != 1 ||
          count_char(collected, ']') != 1 || count_char(collected, ';') != 1) {
        std::fprintf(stderr, "BAD DEFINITION\n");
        result = 4;
        break;
      }
      if (!add_class(list, collected)) {
        std::fprintf(stderr, ">>> ERROR: Cannot malloc for %s\n", path);
        result = 3;
        break;
      }
    }
    if (!next) break;
    pos = next;
  }
  std::free(image);
  return result;
}

// 0 means the token is no class and name is the token itself; 1 gives the member and the class
// size; 2 means an unknown class or a member index out of range, with name still the token. The
// first of two classes with the same name wins.
int class_lookup(const ClassList* list, const char* token, int* count, int member, const char** name) {
  *count = 0;
  *name = token;
  if (!token || token[0] != '@') return 0;
  for (int i = 0; list && i < list->count; ++i) {
    const KernClass& k = list->classes[i];
    if (std::strcmp(k.name, token) != 0) continue;
    if (member < 0 || member >= k.count) return 2;
    *count = k.count;
    *name = k.members[member];
    return 1;
  }
  return 2;
}

void free_class_list(ClassList* list) {
  if (!list) return;
  for (int i = 0; i < list->count; ++i) {
    for (int m = 0; m < list->classes[i].count; ++m) std::free(list->classes[i].members[m]);
    std::free(list->classes[i].members);
    std::free(list->classes[i].name);
  }
  std::free(list->classes);
  list->classes = nullptr;
  list->count = 0;
}
