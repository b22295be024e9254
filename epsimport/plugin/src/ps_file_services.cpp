/*
 * Turns file names written in DOS or POSIX style into absolute paths, and checks, deletes or
 * renames files. PS_Resolve_File_Path is the base: it fills the gaps of a name from a default and
 * the working directory, and splitting, checking and deleting go through it, while renaming takes
 * both names as given. Text arrives as LIB_String, is worked on as std::string and goes back
 * through assign, which leaves the output untouched when it fails. Nothing is kept between calls,
 * but results depend on the working directory and on which files exist.
 */
#include "ps_file_services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Path_Parts {
    std::string directory;  // with its trailing "/", "" when absent
    std::string name;
    std::string extension;  // with its leading "."
};

// An embedded NUL would end c_str() early, and the system would then act on a shorter path than
// the one given.
bool has_nul(const LIB_String& s) {
    return s.Length() > 0 && std::memchr(s.Text(), 0, s.Length()) != nullptr;
}

std::string text_of(const LIB_String& s) {
    return std::string(s.Text() == nullptr ? "" : s.Text(), s.Length());
}

// Cuts after the last slash, then before the last dot of what remains: "in/a.b.eps" gives "in/",
// "a.b" and ".eps". A base of ".eps" is all extension with an empty name.
Path_Parts split(const std::string& path) {
    Path_Parts p;
    size_t slash = path.rfind('/');
    std::string base = path;
    if (slash != std::string::npos) {
        p.directory = path.substr(0, slash + 1);
        base = path.substr(slash + 1);
    }
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
        p.name = base.substr(0, dot);
        p.extension = base.substr(dot);
    } else {
        p.name = base;
    }
    return p;
}

// A directory part of a name or default replaces the current one when absolute and is
// taken below it when relative.
void take_directory(std::string& current, const std::string& directory) {
    if (directory.empty()) return;
    if (directory[0] == '/') {
        current = directory;
    } else {
        current += directory;
    }
}

bool working_directory(std::string& out) {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return false;
        buffer.resize(buffer.size() * 2);
    }
    out = buffer.data();
    // Linux can report an unreachable directory without a leading slash, and such text cannot
    // serve as the root of a path.
    return !out.empty() && out[0] == '/';
}

bool assign(LIB_String& out, const std::string& text) {
    if (text.size() > LIB_String_Max_Length) return false;  // never cut a path
    LIB_String built(text.data(), static_cast<uint32_t>(text.size()), out.Zone());
    if (built.Length() != text.size()) return false;
    out = std::move(built);
    return true;
}

}  // namespace

namespace {

// Completes the name against the default and the working directory; with dos, every
// backslash separates folders (names written for DOS folders).
bool resolve(std::string& out, const LIB_String& name, const LIB_String& default_path,
             const std::string& cwd, bool dos) {
    Path_Parts current;
    current.directory = cwd + "/";
    // The default goes first so that the name overrides it part by part: with working directory
    // /w, default "fonts/x.eps" and name "a", the result is /w/fonts/a.eps.
    for (const LIB_String* source : {&default_path, &name}) {
        if (source->IsEmpty()) continue;
        std::string text = text_of(*source);
        if (dos) {
            for (char& c : text) {
                if (c == '\\') c = '/';
            }
        }
        Path_Parts p = split(text);
        take_directory(current.directory, p.directory);
        if (!p.name.empty()) current.name = p.name;
        if (!p.extension.empty()) current.extension = p.extension;
    }
    // A directory alone does not name a file, but an extension alone does.
    if (current.name.empty() && current.extension.empty()) return false;
    std::string& d = current.directory;
    for (size_t at; (at = d.find("//")) != std::string::npos;) d.erase(at, 1);
    out = d + current.name + current.extension;
    return true;
}

}  // namespace

bool PS_Resolve_File_Path(LIB_String& out, LIB_String name, LIB_String default_path) {
    if (has_nul(name) || has_nul(default_path)) return false;
    std::string cwd;
    if (!working_directory(cwd)) return false;
    // A backslash separates folders, unless a file of that very name exists (POSIX names
    // may hold backslashes).
    std::string path;
    if (!resolve(path, name, default_path, cwd, true)) return false;
    std::string literal;
    if (resolve(literal, name, default_path, cwd, false) && literal != path &&
        ::access(literal.c_str(), F_OK) == 0) {
        path = literal;
    }
    return assign(out, path);
}

bool PS_Split_File_Path(LIB_String& out, LIB_String name, LIB_String first_default,
                        LIB_String second_default, int32_t parts) {
    LIB_String once, twice;
    // This pass must already find a name or an extension. Its result is absolute, so
    // second_default can supply a missing name or extension but no directory.
    if (!PS_Resolve_File_Path(once, name, first_default)) return false;
    if (!PS_Resolve_File_Path(twice, once, second_default)) return false;
    Path_Parts p = split(text_of(twice));
    std::string result;
    // A POSIX path has no drive: the root belongs to the directory.
    if (parts & PS_PATH_DIRECTORY) result += p.directory;
    if (parts & PS_PATH_NAME) result += p.name;
    if (parts & PS_PATH_EXTENSION) result += p.extension;
    return assign(out, result);
}

// Once the name resolves, out holds the path even if the answer is 0.
int PS_File_Exists(LIB_String& out, const LIB_String& name, const LIB_String& default_path) {
    if (!PS_Resolve_File_Path(out, name, default_path)) return 0;
    std::string path = text_of(out);
    struct stat st {};
    // fopen can open a directory for reading on some systems, so directories are ruled out first.
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return 0;
    std::fclose(f);
    return 1;
}

int PS_File_Delete(const LIB_String& name, const LIB_String& default_path) {
    LIB_String path;
    if (!PS_Resolve_File_Path(path, name, default_path)) return 0;
    return std::remove(text_of(path).c_str()) == 0 ? 1 : 0;
}

// Neither a default nor backslash conversion applies here; relative names are left to the system,
// and on POSIX an existing target file is replaced.
int PS_File_Rename(const LIB_String& old_name, const LIB_String& new_name) {
    if (old_name.IsEmpty() || new_name.IsEmpty() || has_nul(old_name) || has_nul(new_name)) return 0;
    return std::rename(text_of(old_name).c_str(), text_of(new_name).c_str()) == 0 ? 1 : 0;
}
