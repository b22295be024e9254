// File>Import>EPS file of the character editors: an EPS drawing read by an import
// plug-in loaded by file name for this one command (and unloaded afterwards), offered
// to be scaled to the em square and merged into the edited character. Each program
// names its plug-in, entry and messages.
#pragma once
#include <functional>
#include <string>

#include "dynamic_library.h"
#include "qk_char_data.h"

namespace editorkit {

struct EpsImportPlugin {
  const char* module = nullptr;  // the plug-in file ("Drumlo.DLL"), found by name
  const char* entry = nullptr;   // int (const char* path, QKCharData* empty glyph), 0 success
  std::string loadFailed;        // the plug-in cannot be loaded
  std::string entryMissing;      // it has no such entry
  // The font's BodySize goes into header word 13 (xmax) of the empty glyph before the
  // call (the plug-in reads the em size there).
  bool bodyInXmax = false;
  // The scaled points are truncated to whole units too (not only the extents).
  bool truncatePoints = false;
  // Tells the entry's result (the module still loaded, for its other entries).
  std::function<void(int result, HMODULE module)> report;
  // Merges the imported glyph into the edited character (its undo step included).
  std::function<void(QKCharData& imported)> merge;
};

// The plug-in's entry as it exports it.
using EpsImportEntry = int (*)(const char*, QKCharData*);

// Imports the EPS file at path into a fresh glyph through the plug-in (a wait cursor
// meanwhile), asks "Scale imported data to Em square size? ..." and on Yes scales it by
// body / the larger of its width and height (body 0 reads 15000, an extent 0 reads 1),
// then merges it. A plug-in that does not load, or has no entry, shows its message and
// changes nothing.
void ImportEpsFile(const std::string& path, int body, const EpsImportPlugin& plugin);

// Scales the points and the header's extents (truncated) of a glyph about (0, 0).
void ScaleImportedGlyph(QKCharData& g, double factor, bool truncatePoints);

}  // namespace editorkit
