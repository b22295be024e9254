// The tracer's working routines: per-character hub, vector contours, scan-line tracing,
// the QK point list, the traced QK character, the element-stage driver and chain, the
// contour geometry, run parameters and tolerances.
//
// Units inside the tracer: quarter pixels (4 to a pixel) for coordinates and lengths,
// radians for angles. Routines return a short error number (0 done) and record failures
// in the error structure: 81 no run words (or run words the tracer cannot follow),
// 82 visited marks that do not fit the outline, 83 allocation failed, 84 nothing traced,
// 87 capacity not positive, 88 array to grow missing, 90 bad scale, 92 a list or the
// character is full, 94 a point lies on its neighbour.
//
// The tracer keeps one character at a time in process-wide state (tracer_state.h); it
// is not reentrant.
#pragma once
#include <cstdint>
#include <vector>

#include "brannoc.h"

namespace tracer {
constexpr short kNoRunWords = 81;
constexpr short kBadMarks = 82;
constexpr short kNoMemory = 83;
constexpr short kNothingTraced = 84;
constexpr short kBadCapacity = 87;
constexpr short kNoArray = 88;
constexpr short kBadScale = 90;
constexpr short kFull = 92;
constexpr short kOnNeighbour = 94;
constexpr short kNotNeighbours = 93;
constexpr int kMaxListPoints = 32767;   // points of one contour's point list
constexpr int kMaxCharPoints = brannoc::kPointCapacity;  // points of a traced character
constexpr int kMaxLines = 15000;
constexpr int kLineIndexEntries = kMaxLines + 2;
// Whether the element stage (lines, corners, curves) is part of this build. Without it
// every contour is written as a polygon of corner points.
constexpr bool kElementStageBuilt = true;
// Whether the curve routines are part of this build: curve elements get curve points
// placed, checked against the contour and moved onto the outline's extreme points.
constexpr bool kCurveRoutinesBuilt = true;
}  // namespace tracer

// ----------------------------------------------------------------------------------------
// The SC input of one character (one per call of sctoqk).
struct SCScanBlock {
  std::int32_t number = 0;          // character number (low 16 bits)
  float metrics[8] = {};            // total width, lsb, width, rsb, xmin, xmax, ymin, ymax (pixels)
  std::int32_t unused = 0;
  std::int16_t* runs = nullptr;     // run words; transitions (a, b) pairs, 32000 ends a line
  std::int32_t* line_starts = nullptr;  // start of each scan line in runs, from 0
  std::int32_t* line_counts = nullptr;  // words of each line before its 32000
  std::int32_t run_words = 0;       // run words used
  std::int32_t lines = 0;           // number of scan lines
  // Room of the three arrays (the driver's storage; slnns0 adds three words and two lines).
  std::int32_t run_capacity = 0;
  std::int32_t line_capacity = 0;
};

struct QKIntPoint {
  float x = 0, y = 0;               // QK units
  std::int16_t kind = 0;            // 12 start, 13 corner, 14 curve, 15 tangent
  std::int16_t zero = 0;
};

// The traced character.
struct QKIntChar {
  std::int16_t number = 0;
  std::int16_t point_count = 0;
  float total_width = 0, left_side_bearing = 0, width = 0, right_side_bearing = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int16_t scale = 0;
  std::int16_t contour_count = 0;
  std::int16_t* contours = nullptr;  // six shorts a contour: 0, 0, sense, nesting, colour 1, points
  QKIntPoint* points = nullptr;
};

// Per-character hub: traces the scan lines into the QK character. 0, 84 (nothing traced;
// the block then holds an empty character) or an error number; on error the block is
// left cleared.
short sctoqk(const TraceParams* params, const SCScanBlock* sc, double x_scale, double y_scale,
             QKIntChar* qk);

// Makes the block the tracer's current character (sctoqk does this itself); for driving
// the stages one by one.
void tracer_load_scan(const SCScanBlock& sc);

// ----------------------------------------------------------------------------------------
// Vector contour memory.
struct VeContourRecord {
  std::int32_t end_index;           // one past the last vector, vectors counted from 1
  std::int32_t count;               // vectors
  std::int32_t start_x, start_y;    // quarter pixels
  std::int32_t width, height;       // extent
  std::int32_t area;                // |enclosed area|, square quarter pixels
  std::int32_t unused;
};

struct VfMem {
  std::int32_t numve = 0;           // character number (not set by the tracing stage)
  std::int32_t ivetot = 0;          // vectors of all kept contours
  std::int32_t kveanz = 0;          // kept contours
  VeContourRecord* records = nullptr;
  std::int16_t* dx = nullptr;
  std::int16_t* dy = nullptr;
  double* header = nullptr;         // dickte, vorbreite, breite, nachbreite, xmin, xmax, ymin, ymax
};

// The element stage's vertex record.
struct VertexRecord {
  std::int32_t x = 0, y = 0;        // absolute, quarter pixels
  double direction = 0;             // of the vector ending here
  double length = 0;                // of that vector
  double unused = 0;
};

short getVfMem(int vector_capacity, int record_capacity);
short updVfMem(int old_vectors, int new_vectors, int old_records, int new_records);
short clrVfMem();
short filhve();
short velist(int k, double& length, double& height, double& width);
short vector_length(double dx, double dy, double& length);
VfMem* current_vf_mem();

// ----------------------------------------------------------------------------------------
// Scan-line tracing.
short sctove(int dust_limit);
short slnns0();
short slve(int dust_limit);
// Offset of a contour point from its window of four directions (quarter pixels).
void feinp3(const int window[4], int& ifx, int& ify);
// Whether the window's own table entry is the fallback (the marker 100).
bool feinp3_uses_fallback(const int window[4]);
short contour_area(int first_index, int last_index);
short trace_progress(int number, int total, int mode);

// ----------------------------------------------------------------------------------------
// QK point list.
struct ContourPos {
  std::int32_t vertex = -1;         // vertex of the vertex list; -1: not set
  double back = 0;                  // distance back from it along its incoming segment
};

short ini_coknot();
short ins_coknot(short kind, double x, double y, ContourPos pos, short sorted);
short del_coknot(short mode, ContourPos pos);
short qcu_coknot(short*& kinds, double*& points, ContourPos*& positions, int& count);
short stp0_coknot(int d);
short stp_coknot();
short dop_coknot(double merge_distance);
short que_coknot(short*& kinds, double*& points, int& count);
short fin_coknot();
// Merges neighbouring points within the merge distance (points: x, y pairs).
short dopp(short* kinds, double* points, int& count, double merge_distance);
int coknot_count();
int coknot_capacity();

// ----------------------------------------------------------------------------------------
// Traced QK character.
short ini_qkchar(int contours, int points, double x_scale, double y_scale);
short add_qkchar(int contour);
short fin_qkchar();
short fkhqk_OS2(QKIntChar* character);
short contour_sense(const QKIntPoint* points, int first, int last);
short Kolage(const QKIntPoint* points, std::int16_t* contours, int contour_count);
short Inaus4(const QKIntPoint* points, int first, int last, double x, double y);
short clrmemQK(QKIntChar* character);
QKIntChar& working_qkchar();
int qkchar_capacity();

// ----------------------------------------------------------------------------------------
// Element chain.
struct LineForm {
  double b = 0;                     // intercept
  double m = 0;                     // slope
  std::int16_t code = 0;            // 1/-1: y = b + m x; 2/-2: x = b + m y; sign: running direction
};

struct Element {
  std::int16_t kind = 0;            // 0, 1 not examined; 2 straight; 3 curve; 4 line
  std::int32_t last = 0;            // last vertex
  double arc = 0;                   // arc length
  std::int16_t end_kind = 0;        // 13 corner, 15 tangent, 14 curve; 0 not set
  double end_x = 0, end_y = 0;
  LineForm line;
  double junction = 0;
  ContourPos start, end;
  Element* previous = nullptr;
  Element* next = nullptr;
};

short vetoqk(const TraceParams* params, double x_scale, double y_scale);
short calcqk(int& element_capacity, double merge_distance);
double Elen(int first, int last);
short elinse(Element* fresh, Element* reference, int side);
short moreel(int used, int capacity, Element*& current);
short vshift(int k);
short rotbuf(void* start, int count, int size, int k);
short elshift();
short invemem(int& capacity, int contour);
short clvemem();

// The element stage's shared state, for driving and checking it step by step.
struct ElementStageView {
  double& tolerance;
  double& corner_size;
  double& min_line;
  double& corner_angle;
  int& element_switch;
  bool& polygon_only;       // the contour's tolerances are undefined: it stays a polygon
  VertexRecord*& vertices;
  int& first;
  int& last;
  int& repeat;
  bool& closed;
  Element*& elements;
  Element*& head;
  Element*& tail;
};
ElementStageView element_stage();

// Point capacity of a traced character of the given vector and contour counts; -1 when
// it would exceed 32,767 with the element stage off.
int traced_point_capacity(long vectors, int contours, bool element_stage_on);

// Run parameters, element array and polygon fallback.
short initpara(const TraceParams* params);
short inelmem(int& capacity);
short clelmem();
short fin_rotbuf();
short wegqkf(short contour);

// Tolerances.
short updtpara(const TraceParams* params, int count, double length, double height, double width);
short flueva(double x, double& deviation, double& scale, double& radius);
// Mean turn of the contour in the vertex list walked with chords of length s; count 0
// when no step counted.
short vefluc(double s, double& mean_turn, int& count);

// ----------------------------------------------------------------------------------------
// Line search: the straightest run of at least the minimum line length inside a stretch
// of the vertex list, grown while growth stays cheap in deviation.
// Signed distance of vertex p from the chord of the run first .. last.
double chord_distance(int first, int last, int p);
// Area between the run's vertex chain and its chord.
double deviation_area(int first, int last);
short gesrch(int a, int b, int last_vertex, int& line_first, int& line_last, int& found);
short gesrch1(int a, int b, int last_vertex, int& resume, int& window_first, int& window_last,
              double& best_mean, double& best_length);
short getest(int first, int last, double& area, double& chord, int& straight);
short getest2(int first, int last, int& straight);
short gegrop(int a, int b, int s, int e, int& reach_before, int& reach_after);
// The trial table: cell (i, j) = mean deviation, deviation area, chord length.
struct LineTrialTable {
  double mean[4][4];
  double area[4][4];
  double length[4][4];
  void clear();
};
short gepick(const LineTrialTable& table, short step, int& i, int& j, int& accepted);
short gecheck(double mean_deviation, double length, int& accepted);

// Element finding: cuts the contour's single element into lines (line search) and runs
// between corners, closes the chain of a closed contour so that it goes round once, and
// marks the corner-bounded runs that are not straight as curves. next_free is the next
// free record of the element array; 0 or 83 (the array could not grow).
short elfind(int next_free, int& capacity);

// Line of a run of vertices: the dominant segment, the chord, or a least-squares fit
// (free, or through one end) by the run's shape (gdirec's case 0 to 4); 1 when the free
// fit fails.
short gerfit(int first, int last, short& code, LineForm& line, double& mse);
short gdirec(int first, int last, double chord, short& shape, int& vertex);

// Joins two neighbouring elements (across the closing point for the tail and the head);
// 93 when they are not neighbours.
short eljoin(Element* a, Element* b, Element*& joined);
// Which neighbour a short element joins: the one of smaller deviation; on a tie the
// curve, then the strictly longer (the first on a full tie).
short sel_elcorr(Element* a, Element* b, double dev_a, double dev_b, Element*& chosen,
                 double& deviation);

// Element correction: end segments of a straight run between a corner and a line
// handed to the line when they continue it; elements shorter than the corner size
// joined to the neighbour they continue best (at most 20 joins a pass).
short elcorg();
short elcorr();

// Element check: the final kind of every element and the kind and place of every
// junction point (corner 13 at the intersection of two lines, tangent 15 on a line
// where it runs smoothly into a curve, 14 for a single closed smooth contour).
short elcheck();
short elcheck1();
short elcheck2();
short elcheck3();
short elcheck4();
// Tangent at the end (mode 1) or start (mode 2) of a run: the end segment's line, or the
// tangent of a parabola fitted over a window of samples halved until the fit is clean.
// The direction code runs in the contour's direction; variance is the fit's.
short tanfit(int first, int last, double arc, short mode, short& code, LineForm& line,
             double& variance);
// Tangent point on a line element: near its start (mode 1) or its end (mode 2), at most
// a fifth of its length in.
short tanpos(int first, int last, short mode, double turn, short code, const LineForm& line,
             double& x, double& y);
// Corner point of two elements from their lines, with E's end and N's start positions.
short elecut(int e_first, int e_last, int n_first, int n_last, const LineForm& le,
             const LineForm& ln, short ce, short cn, ContourPos& e_end, ContourPos& n_start,
             double& x, double& y, double& angle);
// Tangent point between a curve and a line: mode 1 the curve E runs into the line N,
// mode 2 the line E runs into the curve N.
short eletan(int e_first, int e_last, int n_first, int n_last, const LineForm& line, short code,
             double turn, short mode, ContourPos& e_end, ContourPos& n_start, double& x, double& y);
// The contour's QK points from the element chain into the point list.
short eltoqk(double merge_distance);

// The element chain as it stands (for checking the steps of calcqk).
struct ElementDump {
  short kind = 0;
  int first = 0, last = 0;          // vertices covered
  short end_kind = 0;
  double end_x = 0, end_y = 0;
  ContourPos start, end;
};
std::vector<ElementDump> element_chain_dump();
// Called after each step of calcqk with the step's name ("elfind", "elcorg", "elcorr",
// "elcheck", "elshift", "eltoqk"); null switches it off.
using ElementStepHook = void (*)(const char* step, void* user);
void set_element_step_hook(ElementStepHook hook, void* user);

// Corner search: the first vertex from first up to (not including) end whose turn
// reaches the corner angle and that ektest finds a corner; -1 when none.
short eksuch(int first, int end, int& corner);
// Whether the contour has a corner at vertex v (turns sampled on both sides).
short ektest(int v, int& corner);

// ----------------------------------------------------------------------------------------
// Contour geometry.
double angle_difference(double a, double b);
short Wtab(int dx, int dy, double& angle);
short Wtabd(double dx, double dy, double& angle);
short vestep(short mode, ContourPos limit, ContourPos start, double sx, double sy, double d,
             ContourPos& out, double& ox, double& oy, double& ratio);
short Poly1(const double* x, const double* y, double& mean, short n, double& mse, double* a);
short poly1f1(double x0, double y0, const double* x, const double* y, short n, double* a);
short Poly2n(const double* x, const double* y, double& mean, short n, double& var, double* a,
             short& sign_changes, short& turns);
short Schnit(double& px, double& py, short& c1, short& c2, const LineForm& l1,
             const LineForm& l2, double& angle);
short footmid(const LineForm& l1, const LineForm& l2, short c1, short c2, double px, double py,
              double& qx, double& qy);
short linepos(int first, int last, short mode, short code, const LineForm& line, double qx,
              double qy, ContourPos& pos);
short queldi(const Element* e, short mode, double& angle);

// ----------------------------------------------------------------------------------------
// Curve routines. A curve section is a run of the point list: the point the curve starts
// at, its curve points (kind 14) and the point it ends at; kinds, points (x, y pairs) and
// contour positions are indexed alike, from the section's first point.

// Rotation sense of a span with unit chord u and unit tangents a (start) and b (end):
// -1 clockwise, +1 counter-clockwise, 0 when the tangents lie on one side of the chord,
// hug it (cross value below 0.0015) or leave it steeply (dot below 0.1). c1 and c2 are
// the cross values (made absolute when they straddle), da and db the dot products.
int Drehsinn(double ux, double uy, double ax, double ay, double bx, double by, double& c1, double& c2,
             double& da, double& db);

// Tangents of the section's points a .. b (chord-length spline, ends held by tangent
// points or free, corrected so that neighbouring spans turn consistently). corner is the
// point whose tangent a closed section's corner end takes (always a); successor tells
// whether the last point has a following point in the list (b when it has none).
short tansec(const short* kinds, const double* points, int a, int b, int corner, int successor);
short tancyc(int a, int b, const double* points);
short chdsec(const short* kinds, const double* points, int a, int b);
short chdpnt(const double* points, int i);
// Chord between two points; below 0.1 the length is 0 and the direction (1, 0).
short chdlen(double x0, double y0, double x1, double y1, double& length, double& ux, double& uy);
short tancor(const short* kinds, const double* points, int a, int b);
// Turns the tangent when the two spans at its point are lopsided; 1 if it turned it.
short tanrot(short s, double c1p, double c2p, double c1, double c2, double& tx, double& ty);
// The tangent of point i of the section last given to tansec.
void section_tangent(int i, double& tx, double& ty);

// The tangents of a run of curve points first .. last (kinds and x, y pairs of a whole
// contour), as the tracer computes them; tangents receives x, y pairs for first .. last.
// 0, or 1 when the run is shorter than two points.
extern "C" short refine_curve_run_(const short* kinds, const double* points, int first, int last,
                                   double* tangents);

// Local curve fit: the point of a least-squares parabola through the contour around the
// position, over the stretch first .. last of arc length `length`; 0 fitted, 1 not.
short curfit(int first, int last, ContourPos pos, double length, double& x, double& y);

// Curve set-up.
struct CurveSample {
  double direction = 0;             // of the step that ends here
  double length = 0;                // of that step
  ContourPos pos;                   // reached
};
struct CurveCandidate {
  float position = 0;               // in steps
  short kind = 0;                   // 0 fill, 1 to 4 axis direction, 5 inflection
};
short cusetp(Element* e);
short inb_cusetp(int needed);
short fin_cusetp();
short ini_cuangl();
const double* cuangl_table();
short cuangl(const CurveSample* entry, double& offset, short& kind);
short cudirp(bool closed_single, const CurveSample* samples, int m, double steps,
             std::vector<CurveCandidate>& list);
short cuinfp(bool closed_single, const CurveSample* samples, int m, double steps,
             std::vector<CurveCandidate>& list);
short cuendp(double steps, std::vector<CurveCandidate>& list);
short cupoli(std::vector<CurveCandidate>& list, double position, short kind);
short chk_cupoli(std::vector<CurveCandidate>& list);
short chk2_cupoli(std::vector<CurveCandidate>& list);
short curind(const CurveSample* entry, double f, double s, ContourPos& out);
short setcup(int first, int last, double length, bool closed_single, ContourPos& pos);
// The position between a and b: mode 1 by arc length in the ratio r, any other mode the
// point whose distances to a and b are in the ratio r.
short vedevi(ContourPos a, ContourPos b, short mode, double r, ContourPos& out);
// The candidates of the last cusetp (for checking the set-up).
const std::vector<CurveCandidate>& cusetp_candidates();

// Curve check.
struct CurveDeviation {
  ContourPos at;                    // of the largest deviation
  double first = 0, last = 0;       // at the span's first and last sample
  double largest = 0, mean = 0, balance = 0.5, length = 0;
  short sense = 0;
};
struct DeviationSum {
  double largest = 0;
  ContourPos at;
  double positive = 0, negative = 0;
  double previous = 0;
  int previous_vertex = -1;
  double previous_t = 0;
  bool any = false;
  double first = 0;
};
// slide_tangent_points false: the tangent points at the curve's ends stay where they are
// (the check run again after the improvement only adds points where a span strays).
short cucheck(Element* e, bool slide_tangent_points = true);
short cudist(const short* kinds, const double* points, const ContourPos* positions, int i, int m,
             CurveDeviation& out);
short sum_cudist(DeviationSum& sum, double d, int w, double g, double t);
// Points that the last cucheck pass limit stopped (for checking the check).
int cucheck_last_pass_splits();
// Whether cucheck splits a measured span: it strays more than the tolerance, or bulges
// to one side by more than a third of it on average with small deviations at its ends;
// never a span not longer than twice the tolerance.
bool cucheck_splits(const CurveDeviation& d, double tolerance);

// Tangent-point check.
struct TangentTrial {
  double lambda = 0, mean = 0, largest = 0;
  short sense = 0;
};
short tpcheck(Element* e, short* kinds, double* points, ContourPos* positions, int count, bool& start_flag,
              bool& end_flag);
short new_tpcheck(TangentTrial* trials);
// Whether the best place found along the line is taken: at 0.999 and above the tangent
// point would reach the foot of its reference, at 0.6 and below it would leave the
// curve's span; then it goes back where it was.
bool tpcheck_keeps(double lambda);
short sor_tpcheck(TangentTrial* trials, int& best, double& spread);
short crsnrm(int first, int last, short mode, double x, double y, double dx, double dy, ContourPos& out);

// Curve improvement.
struct CurveSpan {
  short sense = 0, kind0 = 0, kind1 = 0;
  float p0x = 0, p0y = 0, r0 = 0, c0x = 0, c0y = 0;
  float p1x = 0, p1y = 0, r1 = 0, c1x = 0, c1y = 0;
  float a_start = 0, a_end = 0, a_chord = 0, length = 0;
  double angles[8] = {};
  int flags[8] = {};
  short crossings = 0;
};
struct ImprovementMove {
  short point = 0;
  double x = 0, y = 0;
};
struct ImprovementPoint {
  ContourPos pos;
  double x = 0, y = 0;
};
short cuimpr();
short cuarcl(const short* kinds, const double* points, int m, double& mean);
short cudirc(const short* kinds, const double* points, int i, int m, CurveSpan& span);
short tst_cuangl(double a, double b, CurveSpan& span);
short ini_cutimp(bool closed, bool mismatch, double mean);
short cutimp(const CurveSpan& span, const CurveSpan* next, const ContourPos* positions, int i, int pass,
             bool final);
short cmp_imppoi(const CurveSpan& span, double angle, short& arc, double& before, double& after,
                 double& fraction, double& x, double& y, double& difference);
short cpi_imppoi(const CurveSpan& span, double h, double& x, double& y);
short shi_imppoi(double x, double y, short point);
short ins_imppoi(double x, double y, ContourPos a, ContourPos b);
short qli_imppoi(std::vector<ImprovementMove>& moves, std::vector<ImprovementPoint>& points);
// Passes the last cuimpr ran.
int cuimpr_passes();

