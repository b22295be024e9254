// Work area and steps of the hidden-line engine: boolean operations (intersection,
// differences, union) on closed contours made of straight segments and circular arcs.
//
// The work-area arrays count from 1 (index 0 unused unless named). Arrays of a caller are
// passed by the address of their first element and indexed from 1 (point i is a[i - 1]).
// All storage is allocated once, when the engine object is made; a run allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace corvex_hl {

constexpr int kPointCap = 10000;   // points per call
constexpr int kSegCap = 15000;     // segment points held from the start
constexpr int kSegMax = 1 << 20;   // segment points the store may grow to
constexpr int kContCap = 500;      // contours of both operands
constexpr int kIntCap = 2000;      // intersection entries held from the start
constexpr int kIntMax = 1 << 18;   // intersection entries the table may grow to
constexpr int kEnclCap = 30;       // enclosing contours
constexpr int kResCap = 500;       // result contours
constexpr int kGroupCap = 1500;    // groups of intersection entries (per-group arrays)
constexpr int kEventCap = 1000;    // events per side

// One entry of the intersection table, one value per side s = 1, 2.
struct IntEntry {
  float x[3], y[3], t[3];
  int type[3], group[3], code[3], seg[3], cont[3];
};

class HiddenLineEngine {
 public:
  HiddenLineEngine();

  // --- control
  int hl_mode = 0;
  // Set by the whole run: result contours that the usual points would misdraw (under
  // 50 units across, losing a quarter of their area, or narrow with a bent arc drawn as
  // a straight side) are written with all the operand points they pass and curve points
  // on each bent arc that ends at a crossing or a biarc junction (in its middle, or at
  // its quarters when it is bent by a unit or more).
  bool write_fine = false;
  int hl_sign[3] = {0, 1, 1};

  // --- segment store (1..seg_room()); it grows as a load needs, up to seg_limit points
  std::vector<float> seg_x, seg_y, arc_cx, arc_cy, arc_r;
  std::vector<int> seg_kind, seg_qkind;
  int seg_limit = kSegMax;
  int seg_room() const { return int(seg_x.size()) - 2; }
  // Makes room for n stored points (and the uncounted one after them); false when n is
  // beyond seg_limit or the memory cannot be had.
  bool ensure_seg_room(int n);

  // --- contour table
  std::vector<int> cont_end;  // 0..kContCap
  int op_last[3] = {0, 0, 0};
  int op_empty = 3;
  float op_left[3] = {}, op_right[3] = {}, op_aux[3][3] = {};
  std::vector<float> cont_xmin, cont_xmax, cont_ymin, cont_ymax;
  float op_xmin[3] = {}, op_xmax[3] = {}, op_ymin[3] = {}, op_ymax[3] = {};
  std::vector<int> cont_sense;  // 0 = nesting divisor
  std::vector<int> cont_class, cont_depth, cont_parent;
  std::vector<int> cont_encl;  // (30, k): index (k * (kEnclCap + 1) + j)
  std::vector<float> cont_area;
  int& encl(int j, int k) { return cont_encl[std::size_t(k) * (kEnclCap + 1) + j]; }

  // --- intersection table; it and the tables of the classification stage (groups,
  // events, result pieces) grow as a run needs, up to int_limit entries
  std::vector<IntEntry> it;
  int int_count = 0, int_maxgroup = 0;
  int int_limit = kIntMax;
  int int_cap() const { return int_cap_; }
  int group_cap() const { return group_cap_; }
  int event_cap() const { return event_cap_; }
  // Makes room for the given numbers of entries and groups; false when they are beyond
  // the limit or the memory cannot be had (the tables then stay as they were).
  bool ensure_int_room(int entries, int groups = 0);

  // --- running counts of the loader
  int ld_points = 0, ld_contours = 0;

  // --- result contour table
  int res_count = 0, res_composed = 0;
  std::vector<int> res_end, res_piece, res_depth, res_parent, res_order;
  std::vector<float> res_xmin, res_xmax, res_ymin, res_ymax;

  // --- load area and backup
  int ld_count = 0;
  float ld_ext[7] = {};
  std::vector<std::int16_t> ld_kind, bk_kind;
  std::vector<float> ld_x, ld_y, ld_w1, ld_w2, ld_w3, bk_x, bk_y, ld_s1, ld_s2, ld_s3;
  int bk_count = 0;
  float bk_ext[7] = {};
  // Grows the load area and its backup to hold n points (they hold kPointCap at first).
  void ensure_point_room(int n);
  std::vector<int> in_first, in_last, grp_order, grp_end;
  int in_count = 0, grp_count = 0;
  std::vector<std::uint8_t> cont_meet;  // (a, b): a * (kContCap + 1) + b, contours that meet

  // --- classification stage
  std::vector<int> int_order;  // (p, s): p * 3 + s
  std::vector<int> int_pos;    // (g, k, s)
  std::vector<int> cont_int_first, cont_int_last;
  std::vector<int> ev_group, ev_outer, ev_closing;  // (h, s)
  int ev_count = 0;
  int ev_nested[3] = {0, 0, 0};
  std::vector<int> cont_ev_first, cont_ev_last, cont_state, cont_link, grp_state;

  int& order(int p, int s) { return int_order[std::size_t(p) * 3 + s]; }
  int& pos(int g, int k, int s) { return int_pos[(std::size_t(g) * 3 + k) * 3 + s]; }
  int& evg(int h, int s) { return ev_group[std::size_t(h) * 3 + s]; }
  int& evo(int h, int s) { return ev_outer[std::size_t(h) * 3 + s]; }
  int& evc(int h, int s) { return ev_closing[std::size_t(h) * 3 + s]; }

  // Contour helpers.
  int first_point(int k) const { return cont_end[k - 1] + 1; }
  int last_point(int k) const { return cont_end[k]; }
  // Successor of point i within contour k.
  int next_point(int i, int k) const { return i == cont_end[k] ? cont_end[k - 1] + 1 : i + 1; }
  int prev_point(int i, int k) const { return i == cont_end[k - 1] + 1 ? cont_end[k] : i - 1; }
  bool is_arc(int i) const { return seg_kind[i] == 1 || seg_kind[i] == 11; }
  int contour_of_point(int i) const;

  // --- segment intersection search
  int collect_intersections_(int& status);
  // Operand-2 contour that repeats operand-1 contour c segment for segment (the same
  // points, kinds and arcs from some start on, in the same direction), or 0.
  std::vector<int> cont_twin;
  int find_twin_(const int& c1, const int& c2, int& twin) const;
  // True when contour b repeats contour a (as find_twin_, boxes not needed).
  bool same_contour(int a, int b) const;
  // Drops every contour of contours first .. ld_contours that repeats an earlier one of
  // that range (a contour stored twice in one operand adds nothing to its region, and
  // its nesting against its copy cannot be decided).
  void drop_repeated_contours(int first);
  int contours_intersect_(const int& a, const int& b, int& found);
  // Box of segment i of contour k (straight when as_line), as xmin, xmax, ymin, ymax.
  void segment_box(int i, int k, bool as_line, float box[4]) const;
  // The boxes of the stored segments first .. last, kept for the pair searches.
  void cache_segment_boxes(int first, int last);

  // --- boxes, areas, nesting, point test
  int contour_boxes_();
  int contour_areas_();
  int contour_nesting_(int& status);
  int point_against_contour_(const float& x, const float& y, const int& k, int& result) const;

  // --- loading
  int load_operand_(const int& op, const int& n, const float* ext, std::int16_t* kinds, float* x,
                    float* y, float* t1, float* t2, float* t3, float* s1, float* s2, float* s3,
                    int& status);
  int load_contours_(const int& n, std::int16_t* kinds, float* x, float* y, float* t1, float* t2,
                     float* t3, float* s1, float* s2, float* s3, const int& closing, int& stored,
                     int& contours, int& status);
  int load_contours_spline_(const int& n, std::int16_t* kinds, float* x, float* y, float* t1,
                            float* t2, float* t3, const int& closing, int& stored, int& contours,
                            int& status);
  int curve_run_to_biarcs_(const int& a, const int& b, const std::int16_t* kinds, const float* x,
                           const float* y, const float* t1, const float* t2, int& stored,
                           int& status);

  // --- crossing classification
  int classify_crossings_(int& status);
  int sort_side_records_(const int& s);
  int build_event_lists_(int& status);
  int merge_overlap_chains_(const int& c1, const int& c2, int& status);
  int overlap_events_adjacent_(const int& o1, const int& e1, const int& o2, const int& e2,
                               const int& seg1, const float& t1o, const float& t1e,
                               const int& snap1o, const int& snap1e, const int& s,
                               const int& first, const int& last, int& adjacent,
                               int& second_opens_inside, int& second_ends_inside);
  int path_length_(const int& a, const int& b, const int& s, float& length);
  int mark_event_sides_();
  int mark_overlap_sides_(int& status);
  int contour_directions_at_(const int& c, const int& q, float dx[2], float dy[2], int& status);
  int side_between_events_(const int& s, const int& h, int& side);
  int contour_ancestry_(const int& a, const int& b, int& relation) const;
  int mark_switch_candidates_();
  int set_event_types_(const int& g, const int types[2], const int& clear);
  int neutralise_nested_events_();
  int events_far_apart_(const int& a, const int& b, const int& s, const int& mode, int& far);
  int order_nested_events_();
  int reorder_event_pair_(const int& s, const int& h, const int& first);
  int assign_switch_types_();
  int trace_result_contours_(int& status);
  int select_whole_contours_(int& status);

  // --- result contours
  // One piece of a composed result contour as walked along its operand contour.
  struct Piece {
    int e = 0, s = 1;       // switch record and the side it was met on
    int K = 0, E = 0, sp = 2;  // start and end records, read on side sp
    int cont = 0, sigma = 0, sigma2 = 0, d = 1;
    float ax = 0, ay = 0, bx = 0, by = 0;
    int mode = 0;  // 0 within the start segment, 1 straight A to B, 2 a walk over vertices
    int nv = 0;    // vertices of a walk, in walk_verts_[1..nv]
  };
  void walk_piece(int c, int j, int side, Piece& pc);
  // Calls fn(x0, y0, x1, y1, r, cx, cy, arc, v) for every stretch of the walk just made
  // (straight, or an arc of signed radius r about (cx, cy) in the walking direction), v
  // the vertex the stretch ends on, 0 at the walk's end.
  template <class F>
  void walk_stretches(const Piece& pc, F fn) const;
  int result_contour_boxes_();
  int result_nesting_order_(int& status);
  int result_test_point_(const int& c, float& x, float& y);
  int point_in_result_contour_(const float& x, const float& y, const int& c, int& result);
  int switch_record_order_(const int& a, const int& b, const int& s, const int& mode,
                           int& result);
  int nested_pair_relation_(const int& ga, const int& gb, const int& s, int& result);
  int write_result_contours_(const int& capacity, int& count, std::int16_t* kinds, float* x,
                             float* y, int& status);
  std::vector<int> walk_verts_;

  // Record at sorted position p of side s, and the opening / closing record of group g.
  int rec_at(int p, int s) { return order(p, s); }
  int opening_of(int g, int s) { return order(pos(g, 1, s), s); }
  int closing_of(int g, int s) { return order(pos(g, 2, s), s); }

 private:
  int int_cap_ = kIntCap, group_cap_ = kGroupCap, event_cap_ = kEventCap;
  // Pair search over boxes: an item is a box with its segment (key) and, for the second
  // list, the rank of its contour among the candidates (sub).
  struct BoxItem {
    float box[4];
    int key, sub;
  };
  struct BoxPair {
    int first, rank, second;
  };
  // The pairs of items of a and b whose boxes meet, ordered by a's key, b's rank and b's
  // key (the order of nested loops over them). Sorts a and b.
  void box_pairs(std::vector<BoxItem>& a, std::vector<BoxItem>& b, std::vector<BoxPair>& pairs);
  std::vector<float> seg_box_;
  std::vector<BoxItem> items_a_, items_b_;
  std::vector<BoxPair> pairs_;
  std::vector<int> sweep_open_[2];
  // Test point between the facing record f and record r on r's contour (side s),
  // walking backwards when backwards (r an opening record).
  void test_point_between(int f, int r, int s, bool backwards, float& tx, float& ty);
  std::vector<int> scratch_;
  std::vector<int> cont_twin_used_;  // operand-2 contour -> its operand-1 twin
  // Pair event list of merge_overlap_chains_.
  struct PairEvent {
    int o[3], c[3], seg[3], snapo[3], snape[3];
    float to[3], te[3];
  };
  std::vector<PairEvent> pair_events_;
  std::vector<int> pair_ints_;
  bool store_point(int& stored, float x, float y, int kind, int qkind, float cx, float cy,
                   float r);
  int load_contours_common(int n, std::int16_t* kinds, float* x, float* y, float* t1, float* t2,
                           float* t3, float* s1, float* s2, float* s3, bool spline, int closing, int& stored, int& contours,
                           int& status);
};

// The work area that the entry points use (one for the process).
HiddenLineEngine& hidden_line_engine();

// Signed angle of a stretch (straight, or an arc of kind 1 / 11 about (cx, cy) with
// signed radius r) seen from (px, py).
int subtended_angle_(const float& x1, const float& y1, const float& x2, const float& y2,
                     const float& r, const float& cx, const float& cy, const int& kind,
                     const float& px, const float& py, float& angle);
int append_result_point_(const int& capacity, int& count, std::int16_t* kinds, float* x, float* y,
                         const int& kind, const float& px, const float& py, int& rx, int& ry,
                         int& status);
int drop_collinear_points_(int& n, std::int16_t* kinds, float* x, float* y);
// Turns every contour of a result (points 1 .. n, each contour from its start point) to
// the sense of its nesting: a contour inside an even number of others runs
// counter-clockwise, one inside an odd number clockwise. Nesting by ray-crossing parity
// at the contour's points (most of up to 9 tested). Start points stay first.
void orient_result_by_nesting_(const int& n, std::int16_t* kinds, float* x, float* y);

// Segment geometry shared by the steps.
int segment_mid_point_(const float& x0, const float& y0, const float& x1, const float& y1,
                       const float& r, const int& kind, float& xm, float& ym);
int arc_point_at_chord_(const float& x0, const float& y0, const float& r, const float& cx,
                        const float& cy, const float& d, float& xo, float& yo);

// Spline tangents of a curve run p..q; count is the number of points in the arrays.
int spline_tangents_(const int& p, const int& q, const std::int16_t* kinds, const float* x,
                     const float* y, float* t1, float* t2, float* t3, const int& start,
                     const int& count);
int spline_moments_(const int& p, const int& q, const float* x, const float* y, float* mx,
                    float* my, float* f);
int spline_unit_tangents_(const int& p, const int& q, const float* x, const float* y, float* mx,
                          float* my);

}  // namespace corvex_hl
