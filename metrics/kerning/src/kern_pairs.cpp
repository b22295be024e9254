// The kern pair list and the kern pair file reader.
#include "kern_pairs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "class_file.h"
#include "feature_kern.h"
#include "font_source.h"
#include "kern_context.h"
#include "kern_names.h"
#include "parse_helpers.h"
#include "sarnet_state.h"

namespace {
// Reads a kern pair file into a list with one row per left glyph, each row holding its right
// glyphs and, at the end, zeroed values. krn_read drives the work: it loads the classes, walks the
// lines with section flags and passes KPX lines to krn_kpx_line, which resolves both sides to
// glyphs and adds the pair. During the line loop sarnet::kern_reading points to the state of this
// reading, which the lookups use. Names are also gathered in a check list, from which repeated
// pairs are reported once the file is read. Messages go to message_proc if one is set.
void tell(const std::string& text) {
  if (!sarnet::message_proc) return;
  std::string copy = text;
  sarnet::message_proc(0, copy.data());
}

}  // namespace

// The pair check list and the class table of one reading of a kern pair file.
struct KernReading {
  // Parallel arrays of owned string copies: entry i of both forms one pair, and only the first
  // check_count entries are set.
  char** check_left = nullptr;
  char** check_right = nullptr;
  int check_count = 0;
  int check_capacity = 0;  // grows as pairs come (up to kCheckSlots)
  ClassList classes{0, nullptr};
  // Glyph index by name for sources whose glyph indices are not Korrin numbers.
  std::unordered_map<std::string_view, int> glyph_of_name;
  // When true, names are resolved through the name list; when false, through glyph_of_name, whose
  // keys are views into the caller's names and are valid only while those exist.
  bool by_korrin = true;
};

namespace {
using Reading = KernReading;

void free_strings(char** a, int n) {
  if (!a) return;
  for (int i = 0; i < n; ++i) std::free(a[i]);
  std::free(a);
}

// Nothing that fails here stops the reading; the pair is merely left out of the search for
// duplicates.
void add_check(Reading* r, const char* left, const char* right) {
  if (!r->check_left) return;
  if (r->check_count >= kCheckEntries) {
    std::fprintf(stderr, "Warning: not enough memory for double check\n");
    tell("Warning: not enough memory for double check !!!");
    return;
  }
  if (r->check_count >= r->check_capacity) {
    // Doubles the arrays, 1024 to 2048 and so on, up to kCheckSlots.
    const int grown = std::min(kCheckSlots, 2 * r->check_capacity);
    auto* left_slots = static_cast<char**>(std::realloc(r->check_left, sizeof(char*) * static_cast<std::size_t>(grown)));
    // Each new pointer is stored at once, since realloc has released the old block. The capacity
    // rises only when both arrays have grown, so it holds for both even if the second realloc
    // fails.
    if (left_slots) r->check_left = left_slots;
    auto* right_slots = left_slots ? static_cast<char**>(std::realloc(r->check_right, sizeof(char*) * static_cast<std::size_t>(grown))) : nullptr;
    if (right_slots) r->check_right = right_slots;
    if (!left_slots || !right_slots) {
      std::fprintf(stderr, "Warning: not enough memory for double check\n");
      tell("Warning: not enough memory for double check !!!");
      return;
    }
    r->check_capacity = grown;
  }
  char* l = strdup(left);
  char* q = strdup(right);
  // Both copies or none, so that the two arrays stay in step.
  if (!l || !q) {
    std::free(l), std::free(q);
    return;
  }
  r->check_left[r->check_count] = l;
  r->check_right[r->check_count] = q;
  ++r->check_count;
}

// Returns false only when memory runs out. A full table gives a message and true, so the pair
// itself is still added by the caller.
bool add_substitution(const char* a, const char* b, const char* ma, const char* mb) {
  ClassSubstitution& s = sarnet::class_substitution;
  if (!s.first) return true;
  if (s.count >= kSubstitutionRecords) {
    std::printf("ERROR: Too many substitutions (class definitions) !!!\n");
    tell("ERROR: Too many substitutions (class definitions) !!!");
    return true;
  }
  // All four copies are made before any is stored, so a failure leaves no half-filled record.
  char* x[4] = {strdup(a), strdup(b), strdup(ma), strdup(mb)};
  if (!x[0] || !x[1] || !x[2] || !x[3]) {
    for (char* p : x) std::free(p);
    return false;
  }
  s.first[s.count] = x[0], s.second[s.count] = x[1], s.first_member[s.count] = x[2], s.second_member[s.count] = x[3];
  ++s.count;
  return true;
}

// A number token: decimal digits, or "x"/"X" and hexadecimal digits.
bool token_number(const std::string& t, long* value) {
  if (t.empty()) return false;
  char* end = nullptr;
  if (std::isdigit(static_cast<unsigned char>(t[0]))) {
    *value = std::strtol(t.c_str(), &end, 10);
    return true;
  }
  // The digits start after the prefix: "x41" gives 65. The second character must be a hexadecimal
  // digit, so "xi" remains a name.
  if ((t[0] == 'x' || t[0] == 'X') && t.size() > 1 && std::isxdigit(static_cast<unsigned char>(t[1]))) {
    *value = std::strtol(t.c_str() + 1, &end, 16);
    return true;
  }
  return false;
}

// Returns the lowest glyph with this Unicode value, or -1. An entry of 0 stands for a glyph
// without a value and never matches.
int glyph_of_unicode(const KernContext* c, const int* unicode, long u) {
  if (!unicode) return -1;
  for (int g = 0; g <= c->max_glyph; ++g)
    if (unicode[g] > 0 && unicode[g] == u) return g;
  return -1;
}

int resolve_name(const NameList* names, const char* name) {
  if (sarnet::kern_reading && !sarnet::kern_reading->by_korrin) {
    const auto it = sarnet::kern_reading->glyph_of_name.find(name);
    return it == sarnet::kern_reading->glyph_of_name.end() ? -1 : it->second;
  }
  return name_list_number(names, name);
}

// Splits at white space; a blank line gives an empty vector. The cast to unsigned char is needed
// because isspace is undefined for negative values.
std::vector<std::string> words(const char* line) {
  std::vector<std::string> w;
  std::string cur;
  for (const char* p = line; *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p))) {
      if (!cur.empty()) w.push_back(cur), cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) w.push_back(cur);
  return w;
}

void free_substitution_arrays() {
  ClassSubstitution& s = sarnet::class_substitution;
  free_strings(s.first, s.count);
  free_strings(s.second, s.count);
  free_strings(s.first_member, s.count);
  free_strings(s.second_member, s.count);
  // Clearing pointers and count together lets the function run again without freeing twice.
  s = ClassSubstitution{};
}
}  // namespace

int find_int(int value, const int* array, int n) {
  for (int i = 0; array && i < n; ++i)
    if (array[i] == value) return i;
  return -1;
}

// The capacity bounds both the number of rows and the pairs in each row. Zeroed arrays let
// kern_pairs_free take a partly built list, and value rows remain null until krn_read allocates
// them.
KernPairList* kern_pairs_new(int capacity) {
  auto* l = static_cast<KernPairList*>(std::calloc(1, sizeof(KernPairList)));
  if (!l) return nullptr;
  l->capacity = capacity > 0 ? capacity : 1;
  l->left = static_cast<int*>(std::calloc(static_cast<std::size_t>(l->capacity), sizeof(int)));
  l->right_count = static_cast<int*>(std::calloc(static_cast<std::size_t>(l->capacity), sizeof(int)));
  l->right = static_cast<int**>(std::calloc(static_cast<std::size_t>(l->capacity), sizeof(int*)));
  l->values = static_cast<int**>(std::calloc(static_cast<std::size_t>(l->capacity), sizeof(int*)));
  if (!l->left || !l->right_count || !l->right || !l->values) {
    kern_pairs_free(l);
    return nullptr;
  }
  return l;
}

// Adding (5,7), (5,9) and (6,7) gives two rows: 5 with {7, 9} and 6 with {7}. A repeated pair is
// stored again. Returns 5000 if memory, rows or the row itself is exhausted.
int kern_pairs_add(KernPairList* l, int left, int right) {
  int r = find_int(left, l->left, l->rows);
  if (r < 0) {
    if (l->rows >= l->capacity) return 5000;
    int* a = static_cast<int*>(std::calloc(static_cast<std::size_t>(l->capacity), sizeof(int)));
    if (!a) return 5000;
    // The row is counted only after its array exists, so a failed allocation leaves the list as it
    // was.
    r = l->rows++;
    l->left[r] = left;
    l->right[r] = a;
    l->right_count[r] = 0;
  }
  if (l->right_count[r] >= l->capacity) return 5000;
  l->right[r][l->right_count[r]++] = right;
  return 0;
}

long kern_pair_total(const KernPairList* l) {
  long n = 0;
  for (int r = 0; l && r < l->rows; ++r) n += l->right_count[r];
  return n;
}

// Only counted rows are freed, so a row under construction must be released by whoever builds it.
void kern_pairs_free(KernPairList* l) {
  if (!l) return;
  for (int r = 0; r < l->rows; ++r) {
    if (l->right) std::free(l->right[r]);
    if (l->values) std::free(l->values[r]);
  }
  std::free(l->left);
  std::free(l->right_count);
  std::free(l->right);
  std::free(l->values);
  std::free(l);
}

// Empties the record without freeing its strings, unlike kern_subst_free.
void kern_subst_reset() { sarnet::class_substitution = ClassSubstitution{}; }

void kern_subst_free() { free_substitution_arrays(); }

namespace {
// Holds views only; the strings in the check list must outlive any map that uses these keys.
struct NamePair {
  std::string_view left, right;
  bool operator==(const NamePair&) const = default;
};
struct NamePairHash {
  std::size_t operator()(const NamePair& p) const {
    const std::size_t a = std::hash<std::string_view>{}(p.left), b = std::hash<std::string_view>{}(p.right);
    // The shifts make the order count: a plain exclusive or would give "A V" and "V A" the same
    // hash.
    return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
  }
};
}  // namespace

// Reports each entry once for every later equal one, so a pair given three times yields 2 + 1 + 0
// = 3 warnings. Returns the number of warnings.
long report_duplicate_pairs(char* const* left, char* const* right, int count) {
  // Per pair: how many entries it has, and how many of them were passed so far.
  std::unordered_map<NamePair, std::pair<int, int>, NamePairHash> seen;
  seen.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) ++seen[NamePair{left[i], right[i]}].first;
  // As many distinct pairs as entries means that nothing is repeated.
  if (seen.size() == static_cast<std::size_t>(count)) return 0;
  long warnings = 0;
  for (int i = 0; i < count; ++i) {
    auto& [total, passed] = seen[NamePair{left[i], right[i]}];
    if (total < 2) continue;
    const int later = total - ++passed;
    for (int k = 0; k < later; ++k, ++warnings) {
      std::fprintf(stderr, "Warning: multiple defined kern pair: %s %s\n", left[i], right[i]);
      tell(std::string("Warning: multiple defined kern pair: ") + left[i] + " " + right[i]);
    }
  }
  return warnings;
}

// Adds the pair of one KPX line. A pair that cannot be resolved is skipped with status 0; fewer
// than three words give 4065, and a full list or lack of memory gives 5000.
int krn_kpx_line(const char* line, KernContext* c, char** names, const NameList* name_list, const int* unicode,
                 KernPairList* list) {
  const std::vector<std::string> w = words(line);
  if (w.size() < 3) return 4065;
  int left = -1, right = -1;
  long a = 0, b = 0;
  // Both words must be numbers to be taken as Unicode values; if only one is, both are treated as
  // names.
  if (token_number(w[1], &a) && token_number(w[2], &b)) {
    left = glyph_of_unicode(c, unicode, a);
    right = glyph_of_unicode(c, unicode, b);
  } else {
    if (!names) return 0;
    int n1 = 0, n2 = 0;
    const char *m1 = nullptr, *m2 = nullptr;
    const ClassList* classes = sarnet::kern_reading ? &sarnet::kern_reading->classes : nullptr;
    // A result of 1 means a class with n1 members and 2 an undefined class. Index 0 is asked for,
    // so for a class m1 is its first member.
    const int s1 = class_lookup(classes, w[1].c_str(), &n1, 0, &m1);
    const int s2 = class_lookup(classes, w[2].c_str(), &n2, 0, &m2);
    for (const auto& [s, t] : {std::pair{s1, &w[1]}, std::pair{s2, &w[2]}})
      if (s == 2) {
        std::fprintf(stderr, "Warning: undefined class %s\n", t->c_str());
        tell("Warning: undefined class " + *t);
      }
    // A class pair enters the pair list only through its first members; the class names and those
    // members are recorded here.
    if ((s1 == 1 || s2 == 1) && !add_substitution(w[1].c_str(), w[2].c_str(), m1, m2)) return 5000;
    if (sarnet::kern_reading && s1 != 2 && s2 != 2) {
      const char* name;
      int dummy;
      // The check list receives every combination of members: classes of 3 and 4 names give 12
      // entries. A member pair that also has a line of its own is thus found as a duplicate.
      if (s1 == 1 && s2 == 1) {
        for (int i = 0; i < n1; ++i)
          for (int k = 0; k < n2; ++k) {
            const char* x;
            class_lookup(classes, w[1].c_str(), &dummy, i, &x);
            class_lookup(classes, w[2].c_str(), &dummy, k, &name);
            add_check(sarnet::kern_reading, x, name);
          }
      } else if (s1 == 1) {
        for (int i = 0; i < n1; ++i) {
          class_lookup(classes, w[1].c_str(), &dummy, i, &name);
          add_check(sarnet::kern_reading, name, w[2].c_str());
        }
      } else if (s2 == 1) {
        for (int k = 0; k < n2; ++k) {
          class_lookup(classes, w[2].c_str(), &dummy, k, &name);
          add_check(sarnet::kern_reading, w[1].c_str(), name);
        }
      } else {
        add_check(sarnet::kern_reading, w[1].c_str(), w[2].c_str());
      }
    }
    left = resolve_name(name_list, m1);
    right = resolve_name(name_list, m2);
  }
  // Glyphs above max_glyph have no slot in the needed array.
  if (left > c->max_glyph) left = -1;
  if (right > c->max_glyph) right = -1;
  if (left < 0 || right < 0) return 0;
  if (kern_pairs_add(list, left, right)) return 5000;
  c->needed[left] = 1;
  c->needed[right] = 1;
  return 0;
}

// Replaces all pairs read so far by every combination of the glyphs that have a Unicode value and
// can be rendered: 100 such glyphs give 100 rows of 100 pairs. These pairs do not enter the check
// list.
void krn_kpx_all(KernContext* c, const int* unicode, KernPairList* list) {
  std::vector<int> glyphs;
  for (int g = 0; g <= c->max_glyph && static_cast<int>(glyphs.size()) < c->glyph_count; ++g) {
    if (!unicode || unicode[g] <= 0) continue;
    GlyphImage* im = nullptr;
    if (kern_render(c, g, &im) != 0) continue;
    glyphs.push_back(g);
    c->needed[g] = 1;
  }
  for (int r = 0; r < list->rows; ++r) {
    std::free(list->right[r]);
    list->right[r] = nullptr;
    list->right_count[r] = 0;
  }
  list->rows = 0;
  const int n = static_cast<int>(glyphs.size());
  for (int i = 0; i < n && i < list->capacity; ++i) {
    // Allocated at full capacity, because a later KPX line may append to the row through
    // kern_pairs_add.
    int* a = static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(list->capacity)));
    if (!a) return;
    for (int k = 0; k < n && k < list->capacity; ++k) a[k] = glyphs[k];
    list->left[i] = glyphs[i];
    list->right[i] = a;
    list->right_count[i] = std::min(n, list->capacity);
    list->rows = i + 1;
  }
}

// Returns 0 and a list owned by the caller, or an error and a null list. The class substitutions
// outlive the call in sarnet::class_substitution, and those of the previous reading are freed at
// the start.
int krn_read(KernContext* c, const int* unicode, char** names, const NameList* name_list, const char* path,
             const char* class_path, KernPairList** out) {
  *out = nullptr;
  Reading r;
  ClassSubstitution& s = sarnet::class_substitution;
  free_substitution_arrays();
  s.first = static_cast<char**>(std::calloc(kSubstitutionSlots, sizeof(char*)));
  s.second = static_cast<char**>(std::calloc(kSubstitutionSlots, sizeof(char*)));
  s.first_member = static_cast<char**>(std::calloc(kSubstitutionSlots, sizeof(char*)));
  s.second_member = static_cast<char**>(std::calloc(kSubstitutionSlots, sizeof(char*)));
  // The pair check list starts small (a file of 100,000 pairs is rare) and grows.
  r.check_capacity = 1024;
  r.check_left = static_cast<char**>(std::calloc(static_cast<std::size_t>(r.check_capacity), sizeof(char*)));
  r.check_right = static_cast<char**>(std::calloc(static_cast<std::size_t>(r.check_capacity), sizeof(char*)));
  KernPairList* list = kern_pairs_new(c->slots + 1);
  // Every exit after the allocations goes through here. The shared pointer must be cleared because
  // it refers to the local r, and the list is released on an error.
  auto finish = [&](int status) {
    free_strings(r.check_left, r.check_count);
    free_strings(r.check_right, r.check_count);
    free_class_list(&r.classes);
    sarnet::kern_reading = nullptr;
    if (status) {
      kern_pairs_free(list);
      list = nullptr;
    }
    *out = list;
    return status;
  };
  if (!s.first || !s.second || !s.first_member || !s.second_member || !r.check_left || !r.check_right || !list)
    return finish(5000);
  if (class_path) read_class_file(class_path, &r.classes);
  for (int g = 0; g <= c->max_glyph; ++g) c->needed[g] = 0;
  // Glyph indices of non-QI sources are found through the glyph names.
  r.by_korrin = !c->source || c->source->kind == kSourceQI;
  if (!r.by_korrin && names)
    for (int g = c->max_glyph; g >= 0; --g)
      if (names[g]) r.glyph_of_name[names[g]] = g;
  if (!path) return finish(0);
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return finish(4015);
  struct stat st;
  if (fstat(fileno(f), &st) != 0) {
    std::fprintf(stderr, ">>> ERROR: Cannot stat %s\n", path);
    tell(std::string("ERROR: Cannot stat ") + path + "!!!");
    std::fclose(f);
    return finish(4015);
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  // Two extra bytes for the blank and the closing zero added below.
  char* buffer = static_cast<char*>(std::malloc(size + 2));
  if (!buffer) {
    std::fclose(f);
    return finish(5000);
  }
  const std::size_t got = size ? std::fread(buffer, 1, size, f) : 0;
  std::fclose(f);
  // An empty file counts as a read error, too.
  if (got == 0) {
    std::fprintf(stderr, ">>> ERROR: read error on key file\n");
    std::free(buffer);
    return finish(4015);
  }
  buffer[got] = ' ';
  buffer[got + 1] = 0;
  sarnet::kern_reading = &r;
  // Sections must nest: StartKernData, StartKernPairs, EndKernPairs, EndKernData. A marker out of
  // order, or a KPX line outside the pairs section, ends the reading with 4065; lines starting
  // with other words are ignored.
  bool in_data = false, in_pairs = false, data_ended = false;
  int status = 0;
  const char* end = buffer + got + 1;
  for (const char* pos = buffer; pos && pos < end && status == 0;) {
    const char* next = nullptr;
    char* line = next_buffer_line(pos, &next, end);
    if (!line) {
      status = 5000;
      break;
    }
    const std::vector<std::string> w = words(line);
    const std::string first = w.empty() ? std::string() : w[0];
    if (first == "StartKernData") {
      if (in_data) status = 4065;
      in_data = true;
    } else if (first == "StartKernPairs") {
      if (in_pairs || !in_data) status = 4065;
      in_pairs = true;
    } else if (first == "EndKernData") {
      if (!in_data || in_pairs) status = 4065;
      in_data = false, data_ended = true;
    } else if (first == "EndKernPairs") {
      if (!in_pairs) status = 4065;
      in_pairs = false;
    } else if (first == "KPXALL") {
      if (!in_pairs) status = 4065;
      else krn_kpx_all(c, unicode, list);
    } else if (first == "KPX") {
      if (!in_pairs) status = 4065;
      else status = krn_kpx_line(line, c, names, name_list, unicode, list);
    }
    std::free(line);
    pos = next;
  }
  std::free(buffer);
  if (status) return finish(status);
  // Duplicates only cause warnings and do not change the status or the list.
  report_duplicate_pairs(r.check_left, r.check_right, r.check_count);
  if (in_data || in_pairs || !data_ended) return finish(4065);
  for (int k = 0; k < list->rows; ++k) {
    // Allocated only now, when the row lengths are final; the values start at 0.
    list->values[k] = static_cast<int*>(std::calloc(static_cast<std::size_t>(list->right_count[k] > 0 ? list->right_count[k] : 1), sizeof(int)));
    if (!list->values[k]) return finish(5000);
  }
  return finish(0);
}
