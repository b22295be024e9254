// Typeface slots of a run: archive directories, typeface paths, the run checks and the
// messages of file statuses.
#pragma once
#include <string>
#include <string_view>

#include "engine_state.h"

// The longest typeface path the engine builds (a full Linux path).
inline constexpr std::size_t kEnginePathMax = 4095;

// The data of a value of a key under HKEY_LOCAL_MACHINE (the registry stand-in); both
// texts are cut at their first blank. Result 0 found (data non-empty), 1 not found.
int get_registry_value_(std::string key_path, std::string value_name, std::string& data);
// The directory of an archive key ("ar" + code; "ar9999" is the current folder "./"),
// ending with "/"; length its length; status 0 found, 1 not found.
void get_archive_directory_(const std::string& key, std::string& directory, int& length,
                            int& status);
// The path of a typeface: archive directory (with the subfolders of archives 2000, 2001
// and 2002), name and extension. Result 0, or 1 (message 155 written, path empty) when
// the path would be longer than kEnginePathMax.
int build_file_path_(std::string_view code, std::string_view name, std::string_view extension,
                     std::string& path);
// The same path for the record files.
int build_typeface_path_(std::string_view code, std::string_view name,
                         std::string_view extension, std::string& path);

// Checks the settings of a run after "run": fills the target slot's defaults, builds the
// source and target paths into the run record, gives the target em sizes and whether
// the source is a QI typeface; refused is 1 when a message was written (or when the
// check-only switch of "ssc" is set).
void check_qi_run_(EngineRunRecord& run, int& em_x, int& em_y, int& source_is_qi, int& refused);
void check_qb_run_(EngineRunRecord& run, int& em_x, int& em_y, int& source_is_qi, int& refused);

// The message of a record-file status for a typeface (name 10 columns, extension 2).
void rwserr_(std::string_view name, std::string_view extension, int unit, int status);
// "arc <code>, typ <name>.qi :" and the QI file status text, 80 columns.
void typeface_status_text_(int status, std::string_view code, std::string_view name,
                           std::string& text);
