// The curve analysis of a character: the tangents of every curve run, the biarcs of its
// chords and the points that hold its extrema; the curve extremum lists with the curved
// stems, the stems between straight lines and curve extrema, the rounding of curved stems
// with the curve points that follow them; counters between straight stems, stem chains and
// component chains; and the width classes of the regularising pass.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "analysis_segments.h"
#include "engine_analysis.h"
#include "engine_stems.h"

struct GroupLists;

// The tangent table of a run lives in the outline work arrays: unit tangents, the work
// array, and per chord (point k to k+1) its unit direction and length.
enum TangentArray : int { kTangentX, kTangentY, kTangentWork, kChordX, kChordY, kChordLength };

// Curve run tangents.
void chord_directions(const AnalysisOutline& o, int a, int b, int first, int last, std::vector<double>& cx,
                      std::vector<double>& cy, std::vector<double>& length);
void closed_spline_tangents(int first, int last, const std::vector<double>& x, const std::vector<double>& y,
                            std::vector<double>& tx, std::vector<double>& ty, std::vector<double>& c,
                            std::vector<double>& e);
void balance_curve_tangents(const AnalysisOutline& o, int a, int b, std::vector<double>& tx,
                            std::vector<double>& ty, std::vector<double>& work, std::vector<double>& sx,
                            std::vector<double>& sy);

// Biarcs and curve extremum points.
int fit_segment_biarc(const AnalysisOutline& o, const OutlineWorkArrays& w, int i, int j, double& jx, double& jy,
                      double& r1, double& c1x, double& c1y, double& c2x, double& c2y, double& r2);
int curve_extremum_between(const AnalysisOutline& o, const OutlineWorkArrays& w, int i, double& ex, double& ey);
int place_extremum_point(AnalysisOutline& o, double ex, double ey, int i, int& a, int& b, int& first, int& last,
                         double& percentage);
int snap_extremum_point(AnalysisOutline& o, double ex, double ey, int i, int& a, int& b, int& first, int& last,
                        double& percentage);
int insert_contour_points(int n, int after, const double* xs, const double* ys, const std::int32_t* infos,
                          AnalysisOutline& o);

// Curve runs.
void fit_curve_segment(const AnalysisOutline& o, int a, int b, int first, int last, OutlineWorkArrays& w);
int snap_curve_extrema(AnalysisOutline& o, OutlineWorkArrays& w, int& a, int& b, int& first, int& last,
                       double percentage);
int place_curve_extrema(AnalysisOutline& o, OutlineWorkArrays& w, int& a, int& b, int& first, int& last,
                        double percentage);
int split_turning_chords(AnalysisOutline& o, OutlineWorkArrays& w, int a, int& b, int first, int& last);
void mark_flat_extrema(AnalysisOutline& o, const OutlineWorkArrays& w, int a, int b);
// The curve runs of contour c in order: calls f(a, b) for each, where f may move b (and the
// contour's end) by inserting points.
template <class F>
void for_each_curve_run(AnalysisOutline& o, int c, F&& f) {
  const int first = c == 0 ? 0 : o.last_point[static_cast<std::size_t>(c - 1)] + 1;
  int s = first;
  for (int j = first + 1; j <= o.last_point[static_cast<std::size_t>(c)]; ++j) {
    const int last = o.last_point[static_cast<std::size_t>(c)];
    if ((o.info[static_cast<std::size_t>(j)] & kInfoCurve) && j != last) continue;
    if (o.info[static_cast<std::size_t>(j - 1)] & kInfoCurve) {
      int b = j;
      if (!f(s, b)) return;
      j = b;
    }
    s = j;
  }
}
