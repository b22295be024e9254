// The entry points of the engine: read the command file block by block and run each
// block that ends with "run" over the selected character groups of the source typeface.
#include "engine_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "analysis_steps.h"
#include "engine_commands.h"
#include "engine_hint_stems.h"
#include "engine_messages.h"
#include "engine_qi_data.h"
#include "engine_records.h"
#include "engine_status.h"
#include "engine_stems.h"
#include "engine_typefaces.h"
#include "file_access.h"
#include "save_journal.h"

namespace {

constexpr long kQIBufferSize = 300000;
// The least capacity of the target's stem pair list; a larger list is left as it is.
constexpr int kStemPairs = 8;
// Shared by the measuring and the fitting of curve segments, so both work to the same bound.
constexpr double kCurveTolerance = 25.0;

// Working memory of one command block. Call replaces it before each block, so no list, table or
// analysis parameter passes to the next; EndOfRun frees the contents at the end of a run.
struct RunWorkspace {
  AnalysisParameters a;
  OutlineWorkArrays w;
  std::array<StemList, 7> lists;
  // Both arrays are indexed by the kSlot constants. tables belongs to the current group; readback
  // holds the tables from the stem data that existed before this run writes its own.
  std::array<StemTable, 7> tables, readback;
  // These lists gather the stems of all groups, while the two tables below are measured after the
  // first group only.
  StemList x_standard, y_standard;
  StemTable x_table, y_table;
  IndexList index1, index2;
  AnalysisOutline outline;
  OutlineCounts counts;
  StemCounterStorage counters;  // the counter finder's storage of QB runs
};

// Carries one call of the engine. Call reads the blocks, OneRun opens the typefaces and prepares
// the workspace, GroupLoop takes the groups and CharacterLoop their characters; EndOfRun saves,
// closes and frees. The object outlives a block, so OneRun resets the state of a run, while
// call_failed_ stays set for the rest of the call.
class Run {
 public:
  Run(bool qb, EngineCallback cb, char* out_path) : qb_(qb), cb_(cb), out_(out_path) {}
  int Call();

 private:
  void Send(const std::string& text) const {
    if (cb_) cb_(0, text.c_str());
  }
  // The status text of a status built on a path.
  void SendStatus(int status, const std::string& path, long number = 0) const {
    // The path goes in as the text and format_status_message turns it into the finished message in
    // place.
    std::string text = path;
    const long numbers[2] = {number, 0};
    format_status_message(numbers, text, status);
    Send(text);
  }
  void ResetWorkspace() {
    ws_ = std::make_unique<RunWorkspace>();
  }
  // What the call does after a block's run.
  enum class RunEnd { kNextBlock, kCallFailed, kReturnStatus };
  RunEnd OneRun();
  int GroupLoop();
  int CharacterLoop();
  void EndOfRun(int status);

  bool qb_;
  EngineCallback cb_;
  char* out_;
  std::unique_ptr<RunWorkspace> ws_;
  EngineParameterView view_;
  // State of one run.
  bool source_qi_ = false, same_file_ = false, qi_output_ = false, writing_ = false;
  bool target_open_ = false, writing_target_open_ = false, source_open_ = false;
  QI_FILE* qi_target_ = nullptr;
  std::string source_text_, target_text_;
  std::uint16_t switches_ = 0;
  // Handed to the run check, then replaced by the target sizes of the analysis parameters;
  // EndOfRun writes them into the QI target.
  int em_x_ = 1000, em_y_ = 1000;
  // pre_read_ is the key character analysed ahead of the first group; number_ is the character in
  // work.
  long pre_read_ = 109, number_ = 0;
  // Set once a run, not once a group: later groups start directly with their own characters.
  bool pre_read_done_ = false;
  bool call_failed_ = false;
  // Set where a status was already sent with its own path, so that EndOfRun does not send it
  // again.
  bool status_reported_ = false;
  int return_status_ = 0;
  float standard_[4] = {};  // xsm, ysm, xcm, ycm
  long x_standard_stem_ = 0, y_standard_stem_ = 0;
  int groups_done_ = 0;
  bool readback_ = false;  // the group's stem tables were read back from its stem data
  int CollectHints(AnalysisOutline& o, CharacterRecord& r, bool readback);
};

// Adds the extra hints first and the outline hints after them, and stops at the first failure. The
// stem widths come from the read-back tables if the group had stem data, else from the tables of
// the current parameters. A record without hints or pair lists counts as success.
int Run::CollectHints(AnalysisOutline& o, CharacterRecord& r, bool readback) {
  RunWorkspace& w = *ws_;
  if (!r.hints || !r.pair_lists) return 0;
  const std::array<StemTable, 7>& t = readback ? w.readback : w.tables;
  PairList& stems = *r.pair_lists.stems;
  PairList& zones = *r.pair_lists.zones;
  int st = collect_extra_hints(o, stems, zones, *r.hints, w.a, t[kSlotYsm], t[kSlotXsm], t[kSlotYbm], t[kSlotXbm]);
  if (st == 0)
    st = collect_outline_hints(o, *r.hints, stems, zones, w.a, t[kSlotYcm], t[kSlotXcm], t[kSlotSlm]);
  return st;
}

std::string path_text(const std::string& path) { return after_first_backslash(path); }

// The point count of the character header (its values begin at header[2] + 4).
int be_point_count(const QKCharacterBuffers& c) {
  const int b = static_cast<int>(c.header[2]);
  // An offset that is negative or leads past the header gives 0 points. With header[2] = 10 the
  // count is read from header[14].
  if (b < 0 || b + 4 >= static_cast<int>(c.header.size())) return 0;
  return static_cast<int>(c.header[static_cast<std::size_t>(b + 4)]);
}

// Puts a value directly behind the counted ones without raising the count: with count 3 it goes to
// value[3] and the count stays 3. A full table is left unchanged.
void put_spare(StemTable& t, float v) {
  if (t.count >= 0 && static_cast<std::size_t>(t.count) < t.value.size()) t.value[static_cast<std::size_t>(t.count)] = v;
}

// Runs until the command file ends. Failures within a block go to the callback and leave the
// result at 0; a nonzero result comes from the reading of the group names.
int Run::Call() {
  // The run saves every character into its typeface in place: the journal keeps each save
  // whole against a killed process, and the finished typeface is synced once at the end of
  // its run (a sync of every save would only wait for the disk).
  const save_journal::UnsyncedScope unsynced;
  EngineState& e = engine();
  init_engine_run_();
  EngineTypefaceFiles& files = engine_files();
  files.Ensure();
  int status = 0;  // the first read of the call opens the command file
  for (;;) {
    ResetWorkspace();
    clear_analysis_buffers(ws_->a);
    // The parameters live in the engine and outlast the workspace. Clearing these first widths
    // keeps the standard widths of one block from reaching the next, as OneRun takes them into
    // standard_.
    for (int k : {kStraightXStems, kStraightYStems, kCurvedXStems, kCurvedYStems})
      e.params.stems[static_cast<std::size_t>(k)].widths.values[0] = 0;
    read_qi_commands_(status);
    // A negative status is the end of the commands.
    if (status < 0) break;
    if (call_failed_) continue;  // the rest of the commands is read without running
    if (OneRun() == RunEnd::kReturnStatus) {
      close_protocol_file_();
      return return_status_;
    }
    if (call_failed_ && e.end_after_fatal_error) {
      // The commands are left before their end here, so the stream has to be closed at this point
      // and the reader marked as no longer reading from a file.
      if (e.reader.command_stream) std::fclose(e.reader.command_stream);
      e.reader.command_stream = nullptr;
      e.reader.from_file = false;
      break;
    }
  }
  close_protocol_file_();
  return 0;
}

// Runs one block in a fixed order: check, group names, source typeface, key characters, analysis
// parameters, target, work memory, groups. Once the source is open, every way out passes EndOfRun,
// which uses the open flags to know what to close.
Run::RunEnd Run::OneRun() {
  EngineState& e = engine();
  EngineParameters& p = e.params;
  EngineTypefaceFiles& files = engine_files();
  EngineRunRecord& run = e.run;
  int is_qi = 0, refused = 0;
  if (qb_) check_qb_run_(run, em_x_, em_y_, is_qi, refused);
  else check_qi_run_(run, em_x_, em_y_, is_qi, refused);
  // Nothing is open yet, so the block can be left without EndOfRun.
  if (refused) return RunEnd::kNextBlock;
  analysis_switches() = compute_analysis_switches(p.fsk);
  if (out_) {
    // The caller's buffer must hold kEnginePathMax + 1 bytes; a longer path is cut. Each accepted
    // block overwrites it, so the last one's target remains.
    std::snprintf(out_, kEnginePathMax + 1, "%s", run.target_path.c_str());
  }
  source_text_ = path_text(run.source_path);
  target_text_ = path_text(run.target_path);
  source_qi_ = is_qi != 0;
  same_file_ = false;
  target_open_ = writing_target_open_ = source_open_ = false;
  qi_target_ = nullptr;
  pre_read_done_ = false;
  groups_done_ = 0;
  status_reported_ = false;
  EngineTypefaceFiles& be_files = engine_files();
  be_files.source_be = qb_;
  be_files.be_scale = 1.0f;
  int st = 0;
  // Must come before the key characters, whose file replaces the selection that names the groups.
  read_group_names_(st);
  if (st != 0) {
    return_status_ = st;
    return RunEnd::kReturnStatus;
  }
  if (source_qi_) {
    QI_FILE* source = nullptr;
    int same = 0;
    // Also tells whether source and target are the same file, which decides below whether the
    // target is opened separately.
    open_qi_source_font_(source, same, st);
    same_file_ = same != 0;
  } else {
    open_qk_source_font_(st);
  }
  if (st != 0) return RunEnd::kNextBlock;
  source_open_ = true;
  int status = 0;
  int ks = 0;
  if (source_qi_) read_qi_key_characters_(ks);
  else read_qk_key_characters_(ks);
  // Status 1 stands for header words that were missing, which does not stop a run. Other values
  // fail the whole call, and their message has been sent already, hence EndOfRun(0).
  if (ks != 0 && ks != 1) {
    call_failed_ = true;
    EndOfRun(0);
    return RunEnd::kCallFailed;
  }
  get_first_key_character_(pre_read_);
  // The view points into the engine's parameters and the source header, so it is used only after
  // the key characters have completed both.
  view_.params = &p;
  view_.source_header = files.SourceHeader();
  view_.body_size = files.SourceHeader()[QKFontHeader::kBodySize];
  RunWorkspace& w = *ws_;
  status = init_analysis_parameters(w.a, view_);
  if (status != 0) {
    EndOfRun(status);
    return RunEnd::kNextBlock;
  }
  switches_ = w.a.ProgramFunct;
  qi_output_ = (switches_ & kSwitchQI) != 0;
  // The characters of a QB run go into its QB target only: a BE target of a writing run
  // would get QK points, so beqb writes none.
  writing_ = !qb_ && (switches_ & (kSwitchConvert | kSwitchWrite)) != 0;
  if (qi_output_) {
    // Taken before the groups are read, since widths_from_stem can replace the first value of
    // these same lists.
    standard_[0] = p.stems[kStraightXStems].widths.values[0];
    standard_[1] = p.stems[kStraightYStems].widths.values[0];
    standard_[2] = p.stems[kCurvedXStems].widths.values[0];
    standard_[3] = p.stems[kCurvedYStems].widths.values[0];
  }
  em_x_ = w.a.TargetEmX;
  em_y_ = w.a.TargetEmY;
  if (qi_output_) {
    if (same_file_) {
      // The source is already open on this file, so its handle serves as the target and the file
      // is not opened twice.
      qi_target_ = files.source_qi;
    } else {
      int qs = 0;
      // An existing target is opened for update; it is created only if it is missing.
      qifile_command(qi::kOpenUpdate, qi_target_, run.target_path.c_str(), kQIBufferSize, qs);
      if (qs == qi::kMissing) {
        qi_target_ = nullptr;
        qifile_command(qi::kCreate, qi_target_, run.target_path.c_str(), kQIBufferSize, qs);
      }
      if (qs != 0) {
        qi_target_ = nullptr;
        int es = 0;
        status_to_message_number(qs, es);
        // A status without a message number of its own is sent as it is.
        SendStatus(es ? es : qs, target_text_);
        EndOfRun(0);
        return RunEnd::kNextBlock;
      }
    }
    // From here on EndOfRun saves and closes the target, also when a later step fails.
    target_open_ = true;
    copy_font_header_to_qi_file(files.SourceHeader(), *qi_target_);
    const double py = w.a.PixelSizeY;
    auto snap = [&](std::int32_t& v) {
      // Rounds to the nearest whole pixel and back to units, halves away from zero: with a pixel
      // size of 10, a value of 705 becomes 70.5, then 71, then 710. A pixel size of 0 or less
      // leaves the value.
      if (py > 0) v = static_cast<std::int32_t>(round_half_away(round_half_away(v / py) * py));
    };
    QI_METRICS& m = qi_target_->metrics;
    snap(m.em_size);
    snap(m.cap_height);
    snap(m.x_height);
    snap(m.distance);
  }
  if (writing_) {
    if (source_qi_) open_qi_target_typeface_(st);
    else open_qk_target_typeface_(st);
    if (st != 0) {
      Send(qb_ ? "Target BE-typeface can not be opened !!"
               : source_qi_ ? "Target QI-typeface can not be opened !!" : "Target QK-typeface can not be opened !!");
      EndOfRun(0);
      return RunEnd::kNextBlock;
    }
    writing_target_open_ = true;
  }
  // From here the steps are chained by status: after a failure the later ones are passed over and
  // EndOfRun reports the first error.
  status = init_character_workspace(w.a, view_);
  if (status == 0 && qi_output_) {
    PairList& stems = qi_target_->fort;
    if (stems.capacity < kStemPairs) {
      // Capacity and both vectors grow together, because a pair is spread over the two at the same
      // index.
      stems.capacity = kStemPairs;
      stems.first.resize(kStemPairs);
      stems.second.resize(kStemPairs);
    }
    fill_zone_list(qi_target_->fogl, w.a);
  }
  if (status == 0 && (switches_ & (kSwitchMeasure | kSwitchStandardList | kSwitchWrite))) {
    status = new_stem_lists(w.lists);
    if (status == 0 && (switches_ & kSwitchStandard)) {
      status = new_stem_list(w.x_standard);
      if (status == 0) status = new_stem_list(w.y_standard);
      if (status == 0) status = new_stem_table(w.x_table);
      if (status == 0) status = new_stem_table(w.y_table);
    }
  }
  if (status == 0 && qi_output_) {
    if (new_index_list(w.index1) != 0 || new_index_list(w.index2) != 0) {
      Send("Not enough memory for stemblock allocation");
      // The message is out already; status 0 keeps EndOfRun from adding another.
      EndOfRun(0);
      return RunEnd::kNextBlock;
    }
  }
  // Room for 50 points to begin with; CharacterLoop enlarges the arrays to the point count of each
  // character.
  if (status == 0) status = new_point_buffers(w.w, 50);
  if (status == 0) status = GroupLoop();
  EndOfRun(status);
  return call_failed_ ? RunEnd::kCallFailed : RunEnd::kNextBlock;
}

// For each group: read back earlier stem data if wanted, read the group's files, build its tables,
// process its characters, then measure and write its stems. Returns 0 also when call_failed_ was
// set, so no further status is sent for that case.
int Run::GroupLoop() {
  RunWorkspace& w = *ws_;
  EngineTypefaceFiles& files = engine_files();
  int status = 0;
  for (;;) {
    bool readback = false;
    if (qi_output_ && (switches_ & kSwitchStandard)) {
      int mode = kReadBackStemData, gs = 0;
      std::string path;
      read_group_files_(gs, mode, path);
      // An unchanged mode means that the stem data was found; a missing file comes back as
      // kNoMoreGroups and the group runs without it.
      if (mode == kReadBackStemData) {
        if ((status = read_stem_lists(w.readback, view_)) != 0) return status;
        readback = true;
      }
    }
    readback_ = readback;
    // The read-back did not advance the group, so this call takes the same one. It also has to
    // follow the read-back because the group's stem file is written again below.
    int mode = kReadNextGroup, gs = 0;
    std::string stem_path;
    read_group_files_(gs, mode, stem_path);
    if (mode == kNoMoreGroups) break;
    if (gs == kGroupFileMissing) continue;
    // Status -1 passes: it says that the width file was missing but its values were derived from
    // the stem thickness.
    if (gs < -1) {
      call_failed_ = true;
      return 0;
    }
    // Built anew for each group, after its files were read, because that read can change the width
    // lists.
    if ((status = collect_stem_lists(w.a, w.tables, view_)) != 0) return status;
    ++groups_done_;
    if (qi_output_) {
      const int slots[4] = {kSlotXsm, kSlotYsm, kSlotXcm, kSlotYcm};
      for (int k = 0; k < 4; ++k) {
        // The standard widths travel behind the counted entries of the four straight and curved
        // stem tables, in the order in which standard_ was filled.
        put_spare(w.tables[static_cast<std::size_t>(slots[k])], standard_[k]);
        if (readback) put_spare(w.readback[static_cast<std::size_t>(slots[k])], standard_[k]);
      }
    }
    if ((status = CharacterLoop()) != 0) return status;
    if (call_failed_) return 0;
    if (switches_ & (kSwitchWrite | kSwitchMeasure)) {
      // Indexed by slot number, not by the order of the loop below.
      const char dirs[7] = {'x', 'y', 'x', 'y', 'x', 'y', 'x'};
      for (int s : {kSlotXsm, kSlotXcm, kSlotXbm, kSlotYsm, kSlotYcm, kSlotYbm, kSlotSlm})
        if ((status = measure_stem_widths(w.lists[static_cast<std::size_t>(s)], w.tables[static_cast<std::size_t>(s)],
                                          w.a, dirs[s])) != 0)
          return status;
      if ((status = write_stem_command_file(w.tables, stem_path)) != 0) {
        SendStatus(status, stem_path);
        // Reported here with the path of the stem file; EndOfRun would name the typeface instead.
        status_reported_ = true;
        return status;
      }
      if (switches_ & kSwitchStandard) {
        if ((status = merge_stem_lists(w.lists, w.x_standard, w.y_standard)) != 0) return status;
        // The standard stems are fixed by the first group that was processed, although the merged
        // lists go on growing with later ones. An empty table gives 0.
        if (groups_done_ == 1) {
          if ((status = measure_stem_widths(w.x_standard, w.x_table, w.a, 'x')) != 0) return status;
          if ((status = measure_stem_widths(w.y_standard, w.y_table, w.a, 'y')) != 0) return status;
          x_standard_stem_ = w.x_table.count > 0 ? w.x_table.rounded[0] : 0;
          y_standard_stem_ = w.y_table.count > 0 ? w.y_table.rounded[0] : 0;
        }
      }
      // Emptied but kept allocated, so the next group counts only its own stems; EndOfRun frees
      // them.
      for (StemList& l : w.lists) clear_stem_list(l);
    }
    for (StemTable& t : w.tables) free_stem_table(t);
    if (readback)
      for (StemTable& t : w.readback) free_stem_table(t);
  }
  if ((switches_ & (kSwitchWrite | kSwitchMeasure)) && (switches_ & kSwitchStandard)) {
    const std::string& target = engine().run.target_path;
    status = write_standard_stems(w.x_standard, w.y_standard, w.a, target, x_standard_stem_, y_standard_stem_);
    if (status != 0) {
      std::string st_path = target;
      // Builds the path for the message by changing the last two characters: "a.qi" becomes
      // "a.st".
      if (st_path.size() >= 2) st_path.replace(st_path.size() - 2, 2, "st");
      SendStatus(status, path_text(st_path));
      status_reported_ = true;
    }
  }
  (void)files;
  return status;
}

// Reads, analyses and stores the characters of one group until the reader has no more. The first
// round of a run takes the key character instead, only to adjust the analysis. Each round builds
// the outline in the shared workspace, so each way out of a round frees it.
int Run::CharacterLoop() {
  RunWorkspace& w = *ws_;
  EngineTypefaceFiles& files = engine_files();
  AnalysisOutline& o = w.outline;
  for (;;) {
    char text[64];
    std::snprintf(text, sizeof text, qb_ ? "character %lu converted to QB-Format." : "character %lu converted to QI-Format.",
                  static_cast<unsigned long>(number_));
    if (!pre_read_done_) {
      number_ = pre_read_;
      std::snprintf(text, sizeof text, qb_ ? "character %lu converted to QB-Format." : "character %lu converted to QI-Format.",
                    static_cast<unsigned long>(number_));
    }
    Send(text);
    const bool pre = !pre_read_done_;
    int mode = pre ? kReadKeyCharacter : kReadNextCharacter;
    long n = number_;
    if (source_qi_) read_qi_character_(n, mode);
    else read_qk_character_(n, mode);
    // Both kinds of read report success with kReadNextCharacter. Anything else ends the group,
    // except that a key character which could not be read merely ends the pre-read.
    if (mode != kReadNextCharacter) {
      if (pre) {
        pre_read_done_ = true;
        continue;
      }
      return 0;
    }
    // The reader was given a copy, so number_ changes only when a character was really read.
    number_ = n;
    int status = build_character_outline(o, files.character);
    // The work arrays must match this outline before the segments are measured into them.
    if (status == 0) status = grow_double_array(w.w, o.point_count);
    if (status == 0 && !qb_) {
      resolve_tangent_points(o);
      status = measure_curve_segments(o, w.w, w.a, kCurveTolerance);
    }
    if (status == kEngineBadCharacterData) {
      // A character with bad point data is dropped, and the caller hears of it; the
      // run goes on with the next character.
      free_character_outline(o);
      if (pre) pre_read_done_ = true;
      else if (qi_output_ || writing_) SendStatus(kEngineCharacterNotConverted, target_text_, number_);
      continue;
    }
    if (status != 0) {
      free_character_outline(o);
      return status;
    }
    // Half the distance between the two metrics: 600 and 620 give 10. It depends on the character,
    // so it is set before every analysis.
    w.a.XBorder = (o.metrics[5] - o.metrics[4]) / 2;
    const int analysis = qb_ ? analyse_be_character(o, w.lists, w.tables, w.a, w.counts)
                             : analyse_character(o, w.lists, w.tables, w.a, w.counts);
    if (pre) {
      // What the pre-read leaves behind: if the key character counted nothing here, the serif
      // height is 0 for the characters that follow, as w.a lasts for the whole run.
      if (w.counts.counts[8] == 0) w.a.Serifheight = 0;
      pre_read_done_ = true;
      // The key character is not stored in this round; it is converted when it comes up in a
      // selected group.
      free_character_outline(o);
      continue;
    }
    // Lack of memory ends the run; other analysis errors cost at most this character.
    if (analysis == kEngineNoMemory) {
      free_character_outline(o);
      return kEngineNoMemory;
    }
    bool hinted = true;
    if (analysis != 0) {
      // The character is not lost: it is stored as read, without hints (a character
      // with bad point data is dropped), and the caller hears why.
      free_character_outline(o);
      if (!qi_output_ && !writing_) continue;
      SendStatus(kEngineCharacterNotConverted, target_text_, number_);
      if (analysis == kEngineBadCharacterData) continue;
      // The analysis works on the outline itself, so a fresh one is built from the buffers, which
      // still hold the character as read.
      status = build_character_outline(o, files.character);
      if (status == 0 && !qb_) {
        resolve_tangent_points(o);
        status = measure_curve_segments(o, w.w, w.a, kCurveTolerance);
      }
      if (status != 0) {
        free_character_outline(o);
        if (status == kEngineNoMemory) return status;
        continue;
      }
      hinted = false;
    }
    // Fitting follows the analysis and also runs for a character stored without hints.
    if (!qb_ && (status = fit_character_segments(o, w.w, w.a, kCurveTolerance)) != 0) {
      free_character_outline(o);
      return status;
    }
    if (qi_output_) {
      // A QB character without points still gets a record, with room for one contour and one
      // point.
      const bool empty = qb_ && o.point_count == 0;
      CharacterRecord* r = new_character_record(empty ? 1 : o.contour_count, empty ? 1 : o.point_count);
      if (!r) {
        free_character_outline(o);
        return kEngineNoMemory;
      }
      // The pair lists come from the target typeface, so the hints of its characters draw on
      // common stem and zone lists.
      r->pair_lists = qi_pair_lists(*qi_target_);
      copy_header_to_character(*r, o);
      // The steps run in this order and the first failure stops the rest: contours and points are
      // in the record before hints are collected for them, and BE points are added last.
      if (copy_contours_to_character(*r, o) != 0 || copy_points_to_character(*r, o) != 0 ||
          (hinted && CollectHints(o, *r, readback_) != 0) ||
          (qb_ && copy_be_points_to_character(*r, o, files.be.kinds.data(), files.be.x.data(), files.be.y.data(),
                                              be_point_count(files.character)) != 0)) {
        free_character_record(r);
        free_character_outline(o);
        return kEngineNoMemory;
      }
      // Called when the record is complete but not yet written, so the hook sees the hints and can
      // still stop the character. A nonzero result ends the run.
      if (hinted && engine().character_hook) {
        const int hs = engine().character_hook(o, *r, engine().character_hook_context);
        if (hs != 0) {
          SendStatus(2016, "Error in diagonal-stem recognition !", number_);
          free_character_record(r);
          free_character_outline(o);
          return hs;
        }
      }
      // A copy is handed over because the call takes a reference, and number_ is still needed for
      // the messages and the counter hints.
      long stored = number_;
      int st = qi_character_io(qi::kWrite, qi_target_, *r, stored);
      // Read before the record is freed, as the counter hints need both numbers afterwards.
      const int contours = r->contours.count, points = r->points.count;
      free_character_record(r);
      free_character_outline(o);
      // Works on the typeface by character number, not on the record, so the character must have
      // been written first.
      if (st == 0 && qb_) add_qb_counter_hints(qi_target_, number_, contours, points, st, ws_->counters, cb_);
      if (st != 0) {
        int es = 0;
        status_to_message_number(st, es);
        SendStatus(es ? es : st, target_text_, number_);
        // A failed write costs this character; the loop goes on with the next.
        continue;
      }
      std::printf("%s  char %ld   converted to   %s  char %ld\n", source_text_.c_str(), number_,
                  target_text_.c_str(), number_);
      std::fflush(stdout);
      continue;
    }
    if (writing_) {
      // The result goes back into the buffers the character was read into, and the write calls
      // below get only the number.
      QKCharacterBuffers& c = files.character;
      copy_header_to_qk_character(o, c.header.data());
      copy_contour_headers(o, c.area.data(), c.area_capacity);
      copy_point_kinds(o, c.kinds.data(), c.x.data(), c.y.data());
      int ws = 0;
      if (source_qi_) write_qi_character_(number_, ws);
      else write_qk_character_(number_, ws);
      free_character_outline(o);
      if (ws != 0) return 0;
      continue;
    }
    free_character_outline(o);
  }
}

// Ends a run from any stage after the source was opened, so each part is closed by its flag or
// pointer. A status of 0 sends nothing. Targets are finished before the source is closed.
void Run::EndOfRun(int status) {
  engine_files().source_be = false;
  RunWorkspace& w = *ws_;
  const EngineRunRecord& run = engine().run;
  if (status != 0 && !status_reported_) SendStatus(status, target_open_ ? target_text_ : source_text_);
  for (StemList& l : w.lists) free_stem_list(l);
  free_stem_list(w.x_standard);
  free_stem_list(w.y_standard);
  free_stem_table(w.x_table);
  free_stem_table(w.y_table);
  free_index_list(w.index1);
  free_index_list(w.index2);
  for (StemTable& t : w.tables) free_stem_table(t);
  for (StemTable& t : w.readback) free_stem_table(t);
  if (qi_output_ && target_open_ && qi_target_) {
    auto& scal = qi_target_->chunk[qi::kSCAL];
    // The two em sizes take bytes 4 to 7 of the chunk, so it must have at least 8.
    if (scal.data.size() >= 8) {
      qi_target_->Put16(&scal.data[4], static_cast<std::uint16_t>(em_x_));
      qi_target_->Put16(&scal.data[6], static_cast<std::uint16_t>(em_y_));
    }
    int st = 0;
    qifile_command(qi::kSave, qi_target_, run.target_path.c_str(), kQIBufferSize, st);
    if (st != 0) {
      int es = 0;
      status_to_message_number(st, es);
      SendStatus(es ? es : st, target_text_);
    }
    // Closed even if the save failed, since the handle is given up just below.
    qifile_command(qi::kClose, qi_target_, run.target_path.c_str(), kQIBufferSize, st);
    save_journal::sync_finished(run.target_path);
    // The source was this same handle and is now closed; clearing it keeps the source step below
    // from closing it a second time.
    if (same_file_) engine_files().source_qi = nullptr;
    qi_target_ = nullptr;
    target_open_ = false;
  }
  free_analysis_buffers(w.a);
  // Step 19: the typefaces and the work arrays.
  if (writing_target_open_) {
    if (source_qi_) {
      // Read before the close, which may change the typeface state. If source and target share one
      // file, this close covers the source too, so its flag is cleared.
      const bool same = engine_files().same_file;
      close_qi_typeface_(3, 1);
      if (same) source_open_ = false;
    } else {
      close_qk_typeface_(3, 1);
    }
    save_journal::sync_finished(run.target_path);
    writing_target_open_ = false;
  }
  free_outline_arrays(w.w);
  free_character_outline(w.outline);
  if (source_open_) {
    if (source_qi_) {
      if (engine_files().source_qi) close_qi_typeface_(1, 0);
    } else {
      close_qk_typeface_(1, 0);
    }
    source_open_ = false;
  }
}

}  // namespace

void init_engine_run_() {
  EngineState& e = engine();
  // The number of names read_group_names_ accepts.
  e.group_limit = 40;
  engine_noop_();
  reset_protocol_paging_();
}

// Runs the command file for QI output. The callback and out_path may both be null: then no
// messages are sent and no target path is returned.
int qi1(EngineCallback callback, char* out_path) {
  Run run(false, callback, out_path);
  return run.Call();
}

// The QB variant: the same course, but with BE source handling, without curve measuring and
// fitting, and with counter hints added after each stored character.
int beqb(EngineCallback callback, char* out_path) {
  Run run(true, callback, out_path);
  return run.Call();
}
