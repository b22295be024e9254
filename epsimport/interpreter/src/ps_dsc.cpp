#include <cstdio>
#include <iostream>
#include <string>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_file_services.h"
#include "ps_stack_dict.h"

namespace {

constexpr int END = PS_END_OF_INPUT;

bool line_has(const LIB_String& line, const char* text) {
    return line.Find(text, static_cast<uint32_t>(std::char_traits<char>::length(text))) != 0;
}

// The text after the first ":" of the comment line (else after its first blank).
LIB_String after_colon(const LIB_String& line) {
    uint32_t at = line.Find(":", 1);
    if (at == 0) at = line.Find(" ", 1);
    if (at == 0) return LIB_String();
    return LIB_String_Mid(line, at + 1, static_cast<int64_t>(line.Length()) - at);
}

void name_and_key(const LIB_String& description, LIB_String& key, LIB_String& name) {
    uint32_t blank = description.Find(" ", 1);
    name = blank == 0 ? LIB_String(description, 0) : LIB_String_Mid(description, 1, blank - 1);
    key = LIB_String_ReplaceAll(description, LIB_String(" "), LIB_String("_"));
}

void collect_line(PS_Environment* env, int* c, PS_Reader reader) {
    while (*c != END && *c != 10 && *c != 13) {
        if (env->Scan_Buffer.Length() < LIB_String_Max_Length) env->Scan_Buffer.AppendChar(static_cast<char>(*c));
        *c = reader(env);
    }
}

void read_bbox(PS_Environment* env, const LIB_String& line) {
    uint32_t at = line.Find(":", 1);
    if (at == 0) at = line.Find(" ", 1);
    std::string rest(line.Text() + at, line.Length() - at);
    float v[4];
    // A box of fewer than four numbers, such as (atend), leaves the box as it was.
    if (std::sscanf(rest.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) == 4) {
        env->Document_BBox[0] = v[0];
        env->Document_BBox[2] = v[1];
        env->Document_BBox[1] = v[2];
        env->Document_BBox[3] = v[3];
    }
}

// Where a procset is: 1 loaded in this job, 2 in the database (entry returned), 0 unknown.
int find_procset(PS_Environment* env, const LIB_String& key, const LIB_String& name,
                 LIB_String& candidate, PS_Item** entry) {
    *entry = nullptr;
    candidate = key;
    for (;;) {
        PS_Item* loaded = PS_Dict_Get(env->Procset_Loaded_Dict, candidate);
        if (loaded != nullptr) {
            PS_Release_Item(env, &loaded);
            return 1;
        }
        PS_Item* found = PS_Dict_Get(env->Procset_Dict, candidate);
        if (found != nullptr) {
            *entry = found;
            return 2;
        }
        if (LIB_String::Compare(candidate, name) == 0) return 0;
        candidate = name;
    }
}

void print_loaded(const LIB_String& key, const LIB_String& name, const LIB_String& candidate) {
    if (LIB_String::Compare(candidate, name) == 0) {
        std::cout << "(alias ";
        LIB_String_Write(std::cout, name) << ") ";
    }
    LIB_String_Write(std::cout, key) << " loaded from Database" << std::endl;
}

// True when the entry names a database file that can be read. A file that cannot be
// opened counts as unknown: nothing is marked, so that the document's copy is not skipped.
bool database_file_ok(PS_Environment* env, PS_Item* entry) {
    if (entry == nullptr || entry->type != PS_TYPE_STRING) {
        return false;
    }
    LIB_String path;
    LIB_String directory(env->Procset_Directory, 0);
    if (!directory.IsEmpty() && directory.Text()[directory.Length() - 1] != '/') {
        directory.AppendChar('/');
    }
    return PS_File_Exists(path, PS_String_Text(entry), directory) != 0 &&
           PS_File_Allowed(env, path);
}

// Runs the database file of an entry and marks the key as loaded.
void run_database_file(PS_Environment* env, const LIB_String& key, PS_Item* entry) {
    PS_Item* error = PS_Run_Procset_File(env, PS_String_Text(entry));
    PS_Release_Item(env, &error);
    PS_Item* loaded = PS_Create_String_Item(env, LIB_String("Loaded"));
    error = PS_Dict_Put_Text(env, env->Procset_Loaded_Dict, key, loaded);
    PS_Release_Item(env, &error);
    if (loaded != nullptr && loaded->ref_count == 0) PS_Free_Item(env, &loaded);
}

}  // namespace

void PS_DSC_Parse_Procset_Line(PS_Environment* env, LIB_String& key, LIB_String& name) {
    LIB_String description = LIB_String_Trim(after_colon(env->Scan_Buffer));
    name_and_key(description, key, name);
}

bool PS_DSC_Parse_Resource_Line(PS_Environment* env, LIB_String& key, LIB_String& name) {
    LIB_String text = LIB_String_Trim(after_colon(env->Scan_Buffer));
    uint32_t blank = text.Find(" ", 1);
    LIB_String first = blank == 0 ? LIB_String() : LIB_String_Trim(LIB_String_Mid(text, 1, blank - 1));
    if (blank == 0 || LIB_String::Compare(first, "procset") != 0) {
        key = LIB_String();
        name = LIB_String();
        return false;
    }
    LIB_String description = LIB_String_Trim(
        LIB_String_Mid(text, blank + 1, static_cast<int64_t>(text.Length()) - blank));
    name_and_key(description, key, name);
    return true;
}

void PS_Procset_Require(PS_Environment* env, const LIB_String& key, const LIB_String& name) {
    LIB_String candidate;
    PS_Item* entry = nullptr;
    int where = find_procset(env, key, name, candidate, &entry);
    if (where == 1) {
        LIB_String_Write(std::cout, key) << " skipped" << std::endl;
    } else if (where == 2 && database_file_ok(env, entry)) {
        print_loaded(key, name, candidate);
        run_database_file(env, key, entry);
    } else {
        LIB_String_Write(std::cout, key) << " unknown" << std::endl;
    }
    PS_Release_Item(env, &entry);
}

void PS_DSC_Skip_Section(PS_Environment* env, int* current, PS_Reader reader,
                         const char* end_word) {
    for (;;) {
        while (*current != '%' && *current != END) *current = reader(env);
        env->Scan_Buffer.SetLength(0);
        collect_line(env, current, reader);
        if (line_has(env->Scan_Buffer, end_word) || line_has(env->Scan_Buffer, "EndProlog") ||
            *current == END) {
            return;
        }
    }
}

void PS_Procset_Begin(PS_Environment* env, const LIB_String& key, const LIB_String& name,
                      int* current, PS_Reader reader, const char* end_word) {
    LIB_String candidate;
    PS_Item* entry = nullptr;
    int where = find_procset(env, key, name, candidate, &entry);
    if (where == 1) {
        LIB_String_Write(std::cout, key) << " skipped" << std::endl;
        PS_DSC_Skip_Section(env, current, reader, end_word);
    } else if (where == 2 && database_file_ok(env, entry)) {
        print_loaded(key, name, candidate);
        PS_DSC_Skip_Section(env, current, reader, end_word);
        run_database_file(env, key, entry);
    } else {
        LIB_String_Write(std::cout, key) << " unknown" << std::endl;
    }
    PS_Release_Item(env, &entry);
}

PS_Item* PS_Handle_DSC_Comment(PS_Environment* env, int* current, PS_Reader reader) {
    LIB_String& line = env->Scan_Buffer;
    line.AssignText("%");
    collect_line(env, current, reader);
    LIB_String key, name;
    auto echo = [&]() { LIB_String_Write(std::cout, line) << std::endl; };
    if (line_has(line, "Creator:") || line_has(line, "For:") || line_has(line, "Title:") ||
        line_has(line, "CreationDate:")) {
        echo();
    } else if (line_has(line, "BoundingBox:")) {
        echo();
        read_bbox(env, line);
    } else if (line_has(line, "BeginProcSet")) {
        PS_DSC_Parse_Procset_Line(env, key, name);
        std::cout << "%%BeginProcSet ";
        PS_Procset_Begin(env, key, name, current, reader, "EndProcSet");
    } else if (line_has(line, "DocumentProcSets")) {
        PS_DSC_Parse_Procset_Line(env, key, name);
        std::cout << "%%DocumentProcSets ";
        PS_Procset_Require(env, key, name);
    } else if (line_has(line, "DocumentNeededResources")) {
        if (PS_DSC_Parse_Resource_Line(env, key, name)) {
            std::cout << "%%DocumentNeededResources ";
            PS_Procset_Require(env, key, name);
        }
    } else if (line_has(line, "DocumentSuppliedResources")) {
        if (PS_DSC_Parse_Resource_Line(env, key, name)) {
            std::cout << "%%DocumentSuppliedResources ";
            PS_Procset_Require(env, key, name);
        }
    } else if (line.Length() >= 3 && line.Text()[2] == '+') {
        // Only a line beginning "%%+" continues the line before it.
        if (PS_DSC_Parse_Resource_Line(env, key, name)) {
            std::cout << "%%+ procset ";
            PS_Procset_Require(env, key, name);
        }
    } else if (line_has(line, "BeginResource")) {
        if (PS_DSC_Parse_Resource_Line(env, key, name)) {
            std::cout << "%%BeginResource ";
            PS_Procset_Begin(env, key, name, current, reader, "EndResource");
        }
    } else if (line_has(line, "IncludeResource")) {
        if (PS_DSC_Parse_Resource_Line(env, key, name)) {
            std::cout << "%%IncludeResource ";
            PS_Procset_Require(env, key, name);
        }
    }
    env->Scan_Buffer.SetLength(0);
    return nullptr;
}
