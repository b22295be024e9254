// The OpenType kit runs of the export: an OpenType CFF font from the Type 1 font of an
// export (afdko's makeotfexe), and the layout tables alone, compiled from a feature file
// against the glyph order of a name-to-glyph-index table (".n2g") by the features-only
// compiler of the data folder (fontTools' feature compiler). Both run the kit as a child
// process with an argument vector (never a shell) in the run's directory, collect its
// messages in a log file, and replay the log through the message callback.
//
// The driver's state, the table and the log are process-wide: one kit run at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using HotCallback = int (*)(int level, const char* text);

// Longest path the driver takes (a longer one fails the run with result 1).
inline constexpr std::size_t kHotPathLimit = 4095;

// An OpenType CFF font from the PFB input: name (null: "HOT"), directory of the run (the
// kit's working directory, where relative names resolve), feature file, the three
// further kit input files (Mac encoding, Unicode horizontal and vertical CMaps) and the
// two kit databases (FontMenuNameDB, GlyphOrderAndAliasDB), each null when absent; the
// input font, the output OTF, the log path (null: none), the conversion flags (0x20
// subroutinize), the style flags (1 bold, 2 italic) and the callback (may be null).
// 0 when the kit succeeded and wrote the output; else non-zero (the output is removed).
int run_hot_convert(const char* name, const char* directory, const char* featureFile, const char* macCMap,
                    const char* unicodeCMap, const char* verticalCMap, const char* menuNameDB,
                    const char* glyphOrderDB, const char* input, const char* output, const char* logPath,
                    long conversionFlags, long styleFlags, HotCallback callback);

// The layout tables alone: directory + "features.otf" from the feature file, glyph names
// through the .n2g file. 0 unless a fatal error occurred (a missing .n2g file is fatal;
// a missing feature file is an error that writes no output).
int run_hot_features(const char* name, const char* directory, const char* featureFile, const char* glyphOrderDB,
                     const char* n2gPath, const char* logPath, HotCallback callback);

// The features-only conversion of a run_hot_features run (the driver's directory and log
// are those of the run): 0, or the non-zero status of a fatal error.
int convert_features_only(long conversionFlags, const char* n2gPath, const char* featureFile, long styleFlags);

// The kerning pairs of an AFM (null: none) as a "kern" feature in the output file, the
// values scaled to unitsPerEm (0 or less: 1000). 0; 1 the AFM cannot be opened (the
// output is still written); 2 the output cannot be created.
// With glyphs given, only the pairs of two glyphs of that set are written (the kit stops
// at a name the font lacks); the pairs left out go to leftOut (when given) as "left right".
int afm_kern_to_feature(const char* afmPath, const char* outputPath, int unitsPerEm,
                        const std::set<std::string>* glyphs = nullptr, std::vector<std::string>* leftOut = nullptr);
// The feature text of AFM text (afmPath gives the source kind when the AFM names no
// units per em; null afm: no kerning data); glyphs and leftOut as above.
std::string afm_kern_feature_text(const std::string* afm, const char* afmPath, int unitsPerEm,
                                  const std::set<std::string>* glyphs = nullptr,
                                  std::vector<std::string>* leftOut = nullptr);
// The glyph names of the character metrics ("C ... ; N name ;") of AFM text.
std::set<std::string> afm_glyph_names(const std::string& afm);

// The name-to-glyph-index table: 0 loaded; 1 no path, the file cannot be opened, or
// out of memory (the table is then empty). Notes on names or indexes used twice go to
// the note stream (the log during a kit run, else the standard error).
int load_name_to_gid_table(const char* path);
// The same from the text of a .n2g file.
int load_name_to_gid_text(const char* text, std::size_t length);
// The glyph index of a name, 0xFFFF when the name is absent or no table is loaded.
std::uint16_t gid_for_glyph_name(const char* name);
// The name of a glyph index, "name2gid_noname" when absent.
const char* glyph_name_for_gid(std::uint16_t gid);
void clear_name_to_gid_table();
void free_name_to_gid_table();
// Where the table's notes go outside a kit run (null: the standard error).
void set_name_to_gid_note_stream(std::FILE* stream);

// The programs of the kit: makeotfexe, and the Python interpreter of the features-only
// compiler (tests point them elsewhere; an empty path restores the default).
void set_hot_kit_program(const std::string& path);
void set_hot_python_program(const std::string& path);
