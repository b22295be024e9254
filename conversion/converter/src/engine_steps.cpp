// The engine steps of the format converter: one engine or generator run each, through
// the engine table, in the current directory (the working directory of the export).
// A step writes the run's command file, fills the engine block, runs the engine, turns a
// protocol file left by the engine into log lines and a failure, checks the output and
// deletes the command file.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "afx_file.h"
#include "dialog_item.h"
#include "engine_entries.h"
#include "engine_state.h"
#include "font_file_services.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"
#include "log_list.h"
#include "tt_run.h"

namespace {
// The engine block's path fields take paths up to this length.
constexpr int kBlockPathLimit = kEngineTypefacePathSize - 1;

// True for a regular file alone: an empty path, a directory or a path that cannot be examined
// counts as absent.
bool exists(const CString& path) {
  struct stat st;
  return !path.IsEmpty() && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A title field: the text, its NUL, blanks up to 80 columns.
std::string title_field(const char* title) {
  std::string t(title);
  // Appended separately because a NUL inside the literal would end the conversion to std::string.
  // "TT Processing" becomes 13 characters, the NUL and 66 blanks; a title over 79 characters would
  // lose its NUL.
  t += '\0';
  t.resize(80, ' ');
  return t;
}

// Table tags as big-endian ASCII: the bytes 47 53 55 42 are the letters G, S, U, B.
constexpr std::uint32_t kGSUB = 0x47535542;
constexpr std::uint32_t kGPOS = 0x47504F53;
}  // namespace

// The protocol file bears the run's title as its name and lies in the current directory. Its
// presence alone means failure; it is deleted after being logged so that a later run with the same
// title does not fail over it.
int CZVXFormatConverter::ProtocolLeft(const char* title) {
  if (!exists(title)) return 0;
  DumpSymesFile(title);
  std::remove(title);
  return 1;
}

// Runs the QI or QB hinting engine on source; 0 when output exists and no protocol file was left.
// typeface may be null, otherwise it must hold at least kEngineTypefacePathSize bytes.
int CZVXFormatConverter::HintingStep(bool qk, CString source, KFMMFCInfo* info, CString output, char* typeface,
                                     int trueType) {
  CString dir, title, ext;
  DlgUtil::SplitPath(source, dir, title, ext);
  const CString command = dir + title + ".bef";
  int failed = 0;
  try {
    CreateBEQKQIQBBatch(source, info, command, qk ? 1 : 0, trueType);
  } catch (const CException&) {
    WriteMessage("*** error: unable to write the command file \"" + command + "\" ***", 1);
    failed = 1;
  }
  if (!failed && command.GetLength() > kBlockPathLimit) {
    WriteMessage("*** error: the command file path is too long for the engine: \"" + command + "\" ***", 1);
    failed = 1;
  }
  if (!failed) {
    EngineBlock& block = engine_state.block;
    // One string serves as the block's title and as the protocol file's name, so the two have to
    // stay equal.
    const char* const protocol = qk ? "QI Processing" : "QB Processing";
    block.title = title_field(protocol);
    block.command_file = command.str();
    block.device = " ";
    // The block is shared by all steps and keeps its contents; without the blanks a layout table
    // path from an earlier TrueType or Type 1 step would remain here.
    block.second_input = std::string(80, ' ');
    const EngineEntries& e = engine_entries();
    // An entry of the table may be null and is then skipped. The initialisers come before the
    // engine itself.
    if (e.init_engine_units) e.init_engine_units();
    if (e.init_command_table) e.init_command_table();
    if (e.init_engine_list_limit) e.init_engine_list_limit();
    // An old output would pass for the engine's.
    std::remove(output);
    // With no engine installed nothing runs, and the missing output then makes the step fail.
    if (auto entry = qk ? e.qi1 : e.beqb) entry(&CLogList::mproc, typeface);
    // Guarantees a terminated string whatever was written to the buffer.
    if (typeface) typeface[kEngineTypefacePathSize - 1] = '\0';
    if (ProtocolLeft(protocol)) failed = 1;
  }
  // Reached on the failure paths too, so a partly written command file does not stay behind.
  std::remove(command);
  if (!exists(output)) failed = 1;
  return failed;
}

int CZVXFormatConverter::ConvertQKtoQI(CString source, KFMMFCInfo* info, CString output, char* typeface,
                                       int trueType) {
  return HintingStep(true, source, info, output, typeface, trueType);
}

int CZVXFormatConverter::ConvertBEtoQB(CString source, KFMMFCInfo* info, CString output, char* typeface,
                                       int trueType) {
  return HintingStep(false, source, info, output, typeface, trueType);
}

// Generates the TrueType font and, when features is 1, adds the layout tables compiled from the
// feature file. The suffix "_TT" keeps its command file apart from those of the hinting and Type 1
// steps for the same title.
int CZVXFormatConverter::TrueTypeStep(bool qb, CString typeface, CString chaPath, CString key, int features,
                                      KFMMFCInfo* info, CString output) {
  CString dir, title, ext;
  DlgUtil::SplitPath(typeface, dir, title, ext);
  const CString command = dir + title + "_TT.bef";
  int failed = 0;
  try {
    if (qb)
      CreateQBTTBatch(typeface, chaPath, key, info, command);
    else
      CreateQITTBatch(typeface, chaPath, key, info, command);
  } catch (const CException&) {
    WriteMessage("*** error: unable to write the command file \"" + command + "\" ***", 1);
    failed = 1;
  }
  // Both paths end up in fields of the engine block and share its limit. The cast gives the list a
  // single element type, as command is const and chaPath is not.
  for (const CString* path : {&command, static_cast<const CString*>(&chaPath)}) {
    if (!failed && path->GetLength() > kBlockPathLimit) {
      WriteMessage("*** error: the path is too long for the engine: \"" + *path + "\" ***", 1);
      failed = 1;
    }
  }
  if (!failed) {
    EngineBlock& block = engine_state.block;
    block.title = title_field("TT Processing");
    block.command_file = command.str();
    block.second_input = chaPath.str();
    TTCommandState& tables = tt_commands();
    // Two zeroed tables of 65535 entries, owned by this step and lent to the engine through the
    // shared command state.
    tables.spacing_first = static_cast<std::int32_t*>(std::calloc(65535, sizeof(std::int32_t)));
    tables.spacing_second = static_cast<std::int32_t*>(std::calloc(65535, sizeof(std::int32_t)));
    if (!tables.spacing_first || !tables.spacing_second) {
      WriteMessage("*** error: common data allocation failed (out of memory) ***", 1);
      failed = 1;
    } else {
      std::remove(output);
      if (auto entry = qb ? engine_entries().run_qb_to_truetype : engine_entries().run_qi_to_truetype)
        entry(&CLogList::mproc);
      if (ProtocolLeft("TT Processing"))
        failed = 1;
      else if (!exists(output))
        failed = 1;
    }
    // Also reached when one allocation failed, since free accepts null. The pointers are cleared
    // because the command state outlives this call and would otherwise keep dangling addresses.
    std::free(tables.spacing_first);
    std::free(tables.spacing_second);
    tables.spacing_first = nullptr;
    tables.spacing_second = nullptr;
  }
  int result = failed;
  // The layout tables need the finished font, so this part is skipped after a failure.
  if (!failed && features == 1) {
    CreateHFEATfiles(dir, info);
    const CString n2g = dir + title + ".n2g";
    const CString otf = dir + "features.otf";
    // The .n2g file must exist by now, because the run treats its absence as fatal. It writes
    // "features.otf" in dir, the name held in otf above.
    result = run_hot_features(nullptr, dir, dir + "features.txt", nullptr, n2g, dir + "hotlog.txt",
                              &CLogList::mproc);
    // Each copy needs the success of the step before it. A failure here leaves the output font on
    // disk, so callers have to go by the result, not by the file's existence.
    if (result == 0) result = static_cast<std::int16_t>(copy_sfnt_table(kGSUB, otf, output));
    if (result == 0) result = static_cast<std::int16_t>(copy_sfnt_table(kGPOS, otf, output));
    // The intermediate files go whatever the result was.
    std::remove(n2g);
    std::remove(otf);
    std::remove(dir + "features.txt");
    DeleteHOTfiles(dir);
  }
  std::remove(command);
  return result;
}

int CZVXFormatConverter::ConvertQItoTT(CString typeface, CString, CString chaPath, CString key, int features,
                                       KFMMFCInfo* info, CString output, char*) {
  return TrueTypeStep(false, typeface, chaPath, key, features, info, output);
}

int CZVXFormatConverter::ConvertQBtoTT(CString typeface, CString, CString chaPath, CString key, int features,
                                       KFMMFCInfo* info, CString output, char*) {
  return TrueTypeStep(true, typeface, chaPath, key, features, info, output);
}

// Generates the Type 1 font. A non-zero status from the key-character lookup counts as a failure
// just like an unwritable command file, and the engine is not started.
int CZVXFormatConverter::Type1Step(bool qb, CString typeface, CString chaPath, CString key, KFMMFCInfo* info,
                                   CString output) {
  CString dir, title, ext;
  DlgUtil::SplitPath(typeface, dir, title, ext);
  const CString command = dir + title + "_T1.bef";
  int result = 0;
  try {
    result = qb ? CreateQBT1Batch(typeface, chaPath, key, info, command)
                : CreateQIT1Batch(typeface, chaPath, key, info, command);
  } catch (const CException&) {
    WriteMessage("*** error: unable to write the command file \"" + command + "\" ***", 1);
    result = 1;
  }
  for (const CString* path : {&command, static_cast<const CString*>(&chaPath)}) {
    if (result == 0 && path->GetLength() > kBlockPathLimit) {
      WriteMessage("*** error: the path is too long for the engine: \"" + *path + "\" ***", 1);
      result = 1;
    }
  }
  EngineBlock& block = engine_state.block;
  block.title = title_field("T1 Processing");
  // The block is filled even after a failure, so each path is checked again here: one that is too
  // long leaves the field as it was.
  if (command.GetLength() <= kBlockPathLimit) block.command_file = command.str();
  block.device = " ";
  if (chaPath.GetLength() <= kBlockPathLimit) block.second_input = chaPath.str();
  if (result == 0) {
    std::remove(output);
    // One entry serves QI and QB input alike; the difference lies in the typ line that
    // WriteT1Batch wrote.
    if (auto entry = engine_entries().convert_qi_to_type1) entry(&CLogList::mproc);
    if (ProtocolLeft("T1 Processing"))
      result = 1;
    else if (!exists(output))
      result = 1;
  }
  std::remove(command);
  return result;
}

int CZVXFormatConverter::ConvertQItoT1(CString typeface, CString, CString chaPath, CString key, KFMMFCInfo* info,
                                       CString output, int, char*) {
  return Type1Step(false, typeface, chaPath, key, info, output);
}

// The unnamed parameters are ignored, as in the QI variant; the result's location comes from
// output and the command file.
int CZVXFormatConverter::ConvertQBtoT1(CString typeface, CString, CString chaPath, CString key, KFMMFCInfo* info,
                                       CString output, int, char*) {
  return Type1Step(true, typeface, chaPath, key, info, output);
}
