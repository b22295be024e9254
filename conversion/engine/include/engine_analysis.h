// The analysis frame of the engine: the parameters of a run, the outline of one
// character in double precision with an info and a link word a point, and the drivers
// that the run calls for every character.
#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine_state.h"
#include "engine_records.h"
#include "engine_stems.h"

// Info word bits set when an outline is built.
enum PointInfo : std::int32_t {
  kInfoStart = 0x80,
  kInfoCorner = 0x100,
  kInfoCurve = 0x200,
  kInfoTangent = 0x400,
};

// Contour flags.
enum ContourFlag : std::int16_t {
  kContourHole = 1,
  kContourFilled = 2,
  kContourNegative = 4,
  kContourPositive = 8,
  kContourNoSense = 16,
};

// Run switches (from the run function and psa, fli, cgr).
enum RunSwitch : std::uint16_t {
  kSwitchMeasure = 0x0001,
  kSwitchStandardList = 0x0004,
  kSwitchWrite = 0x0008,
  kSwitchFlat = 0x0010,
  kSwitchConvert = 0x0020,
  kSwitchSerifs = 0x0040,
  kSwitchPsa = 0x0100,
  kSwitchFli = 0x0200,
  kSwitchGroups = 0x0400,
  kSwitchStandard = 0x4000,
  kSwitchQI = 0x8000,
};

// What the analysis reads of the engine: its parameters and the source font header.
struct EngineParameterView {
  const EngineParameters* params = nullptr;
  const std::int16_t* source_header = nullptr;  // words of the source font header
  double body_size = 0;
};

struct AnalysisParameters {
  std::uint16_t ProgramFunct = 0;
  std::int32_t StemWindow = 4;
  double AxeParLineTol = 0;
  double StrLineOverlap = 10;
  double GuideLineArea = 300;
  double XBorder = 0;
  double YBorder = 0;
  double MinStraightLineL = 0;
  double Serifheight = 0;
  double MaxDistToGuideli = 0;
  double CircleTolerance = 100;
  double PixelSizeX = 1;
  double PixelSizeY = 1;
  double BodySize = 0;
  double CosPeakAngle1 = 0;
  double CosPeakAngle2 = 0;
  int vertical_guide_count = 0;
  int guide_capacity = 0;
  int guide_count = 0;
  std::vector<std::pair<double, double>> guides;  // value, rounded value
  std::vector<std::int16_t> guide_flags;          // 1 upper line, 2 lower line
  std::int32_t TargetEmX = 1000;
  std::int32_t TargetEmY = 1000;
  std::array<std::pair<double, double>, 7> stem_averages{};  // centre, radius
};

struct AnalysisOutline {
  std::uint32_t number = 0;
  std::int16_t changed_date = 0;
  std::int16_t coord_scale = 0;
  std::int32_t header_points = 0;
  double metrics[8] = {};  // advance, lsb, width, rsb, xmin, xmax, ymin, ymax
  int group_count = 0;
  std::vector<std::int32_t> group_last;
  int contour_count = 0;
  std::vector<std::int32_t> last_point;
  std::vector<std::int16_t> contour_flags;
  std::vector<std::int16_t> nesting;
  std::vector<std::int16_t> colour;
  int point_count = 0;
  std::vector<std::int32_t> info;
  std::vector<std::int32_t> link;
  std::vector<double> x, y;
  std::int32_t point_capacity = 0;
  std::vector<std::int32_t> counter_partner;
  std::vector<std::int32_t> stem_words_x, stem_words_y;  // 16-bit stem words
  std::int32_t run_counter = 0;  // contour groups that gave no stem words
};

// The six coordinate work arrays of a run.
struct OutlineWorkArrays {
  std::array<std::vector<double>, 6> arrays;
  int capacity = 0;
};

// The engine's current QK character (header floats, contour area, kinds, x, y).
struct QKCharacterBuffers {
  std::vector<float> header = std::vector<float>(17, 0.0f);
  std::vector<std::int16_t> area;
  std::vector<std::int16_t> kinds;
  std::vector<float> x, y;
  int point_capacity = 0;
  int area_capacity = 0;
  void Fit(int points);
};

std::uint16_t compute_run_switches(int run_function, int psa, int fli, int cgr);
// The analysis switches from the fsk value.
std::uint16_t compute_analysis_switches(int fsk);
// The analysis switches of the current run.
std::uint16_t& analysis_switches();

int init_analysis_parameters(AnalysisParameters& a, const EngineParameterView& view);
int init_character_workspace(AnalysisParameters& a, const EngineParameterView& view);
void clear_analysis_buffers(AnalysisParameters& a);
void free_analysis_buffers(AnalysisParameters& a);
int fill_zone_list(PairList& zones, const AnalysisParameters& a);

int build_character_outline(AnalysisOutline& outline, const QKCharacterBuffers& character);
void free_character_outline(AnalysisOutline& outline);

int new_point_buffers(OutlineWorkArrays& w, int capacity);
int grow_double_array(OutlineWorkArrays& w, int n);
void clear_outline_arrays(OutlineWorkArrays& w);
void free_outline_arrays(OutlineWorkArrays& w);

void resolve_tangent_points(AnalysisOutline& outline);
int measure_curve_segments(AnalysisOutline& outline, OutlineWorkArrays& w,
                           const AnalysisParameters& a, double tolerance);
int fit_character_segments(AnalysisOutline& outline, OutlineWorkArrays& w,
                           const AnalysisParameters& a, double tolerance);
int analyse_character(AnalysisOutline& outline, std::array<StemList, 7>& lists,
                      std::array<StemTable, 7>& tables, AnalysisParameters& a,
                      OutlineCounts& counts);
// The same analysis without the step that moves the contour starts (BE characters).
int analyse_be_character(AnalysisOutline& outline, std::array<StemList, 7>& lists,
                         std::array<StemTable, 7>& tables, AnalysisParameters& a,
                         OutlineCounts& counts);

double round_half_away(double v);
