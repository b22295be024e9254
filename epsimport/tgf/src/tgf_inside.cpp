/*
 * Decides whether a point, or by sample points a whole contour, lies within another contour. A ray
 * leaves the point in a random direction and its crossings with the outline are counted; 4 means
 * inside or on the outline, 0 outside. Tests against a contour check its box first, then walk its
 * vertices in the form its kind stores. Rings of TGF_LCx elements are tested in double against a
 * vertex table, which a TGF_Ring_Test_Scope keeps between calls. TGF_State is shared: rays take
 * their directions from Random_Word, so the number and order of tests affect later draws, and
 * Ring_Tests points at the kept tables.
 */
#include "tgf_inside.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ps_random.h"
#include "tgf_edge_grid.h"
#include "tgf_records.h"
#include "tgf_state.h"

// The row is the previous vertex's class and the column the current one's, numbered as in
// TGF_Ray_Class. 0 changes nothing, 1 counts a crossing, 2 counts only if the side really changed,
// 3 needs the segment test, 4 puts the point on the outline. From s < 0, b < 0 (row 0) to s > 0, b
// < 0 (column 3) the entry is 1, an edge crossing the line ahead of the point.
const int TGF_Ray_Table[9][9] = {
    {0, 0, 0, 1, 3, 1, 0, 0, 4}, {0, 0, 0, 3, 0, 0, 0, 0, 4}, {0, 0, 0, 1, 0, 4, 0, 0, 4},
    {1, 3, 1, 0, 0, 0, 0, 0, 4}, {3, 0, 0, 0, 0, 0, 0, 0, 4}, {1, 0, 4, 0, 0, 0, 0, 0, 4},
    {2, 2, 2, 2, 2, 2, 0, 4, 4}, {2, 2, 2, 2, 2, 2, 4, 0, 4}, {4, 4, 4, 4, 4, 4, 4, 4, 4},
};

bool TGF_Point_In_Bounds(float x, float y, const TGF_Contour* c) {
    // The limits are inclusive, so a point on the box's border still goes on to the ray test.
    return c != nullptr && c->bounds.xmin <= x && x <= c->bounds.xmax && c->bounds.ymin <= y &&
           y <= c->bounds.ymax;
}

bool TGF_Point_In_Bounds_Double(double x, double y, const TGF_Contour* c) {
    return c != nullptr && c->bounds.xmin <= x && x <= c->bounds.xmax && c->bounds.ymin <= y &&
           y <= c->bounds.ymax;
}

bool TGF_Bounds_Disjoint(const TGF_Contour* a, const TGF_Contour* b) {
    // A null contour counts as disjoint, which lets the containment functions below reject a null
    // container with this one call. Boxes that merely touch are not disjoint.
    if (a == nullptr || b == nullptr) return true;
    return b->bounds.xmin > a->bounds.xmax || b->bounds.xmax < a->bounds.xmin ||
           b->bounds.ymin > a->bounds.ymax || b->bounds.ymax < a->bounds.ymin;
}

bool TGF_Bounds_Contain(const TGF_Contour* a, const TGF_Contour* b) {
    // Equal boxes contain each other, as the comparisons are inclusive.
    return a != nullptr && b != nullptr && b->bounds.xmin >= a->bounds.xmin &&
           b->bounds.xmax <= a->bounds.xmax && b->bounds.ymin >= a->bounds.ymin &&
           b->bounds.ymax <= a->bounds.ymax;
}

bool TGF_Contour_Bounds_Contain(const TGF_Contour* a, const TGF_Contour* b) {
    return TGF_Bounds_Contain(a, b);
}

int TGF_Signum(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int TGF_Ray_Class(float s, float b) {
    // Both digits are coded negative 0, positive 1, zero 2, not in numeric order, and
    // TGF_Ray_Table depends on that. For s = 2 and b = -1 the class is 3 * 1 + 0 = 3.
    int side = s < 0 ? 0 : (s > 0 ? 1 : 2);
    int position = b < 0 ? 0 : (b > 0 ? 1 : 2);
    return 3 * side + position;
}

int TGF_Ray_Class_Double(double s, double b) {
    int side = s < 0 ? 0 : (s > 0 ? 1 : 2);
    int position = b < 0 ? 0 : (b > 0 ? 1 : 2);
    return 3 * side + position;
}

// At least one of u and w comes out with a magnitude of 1 or more, so the direction is never
// shorter than 1; start_walk relies on this for the length of its ray. One pass takes two draws,
// first for u, then for w.
void TGF_Random_Direction_Double(double* u, double* w) {
    do {
        *u = 4 * PS_Random_Next(&TGF_State.Random_Word) - 2;
        double r = PS_Random_Next(&TGF_State.Random_Word);
        if (std::fabs(*u) >= 1) {
            *w = 4 * r - 2;
        } else {
            // With |u| below 1, w is pushed out of the middle band: r = 0.75 gives w1 = 0.5 and w
            // = 1.5, r = 0.25 gives w = -1.5.
            double w1 = 2 * r - 1;
            *w = w1 >= 0 ? w1 + 1 : w1 - 1;
        }
    } while (*u == 0 && *w == 0);
}

// The draw is made in double and then rounded, so float and double tests use up the random
// sequence alike.
void TGF_Random_Direction(float* u, float* w) {
    double du = 0, dw = 0;
    TGF_Random_Direction_Double(&du, &dw);
    *u = static_cast<float>(du);
    *w = static_cast<float>(dw);
}

namespace {

template <class T>
inline int sign_of(T v) {
    return (v > 0) - (v < 0);
}

template <class T>
int ccw(T p0x, T p0y, T p1x, T p1y, T p2x, T p2y) {
    // Beyond the turn direction, collinear points are told apart: for p0 = (0,0) and p1 = (2,0),
    // p2 = (-1,0) gives -1, (3,0) gives 1 and (1,0) gives 0. So 0 means that p2 lies on the
    // segment itself, ends included.
    T dx1 = p1x - p0x, dy1 = p1y - p0y, dx2 = p2x - p0x, dy2 = p2y - p0y;
    if (dx1 * dy2 > dy1 * dx2) return 1;
    if (dx1 * dy2 < dy1 * dx2) return -1;
    if (dx1 * dx2 < 0 || dy1 * dy2 < 0) return -1;
    if (dx2 * dx2 + dy2 * dy2 > dx1 * dx1 + dy1 * dy1) return 1;
    return 0;
}

template <class T>
int segments_cross(T px, T py, T ex, T ey, T ax, T ay, T bx, T by) {
    int o1 = ccw(px, py, ex, ey, ax, ay);
    // A zero from ccw means that an end of one segment lies on the other. That is reported as 0,
    // apart from -1 for a proper crossing and 1 for none.
    if (o1 == 0) return 0;
    int o2 = ccw(px, py, ex, ey, bx, by);
    if (o1 * o2 == 0) return 0;
    int o3 = ccw(ax, ay, bx, by, px, py);
    if (o3 == 0) return 0;
    int o4 = ccw(ax, ay, bx, by, ex, ey);
    if (o3 * o4 == 0) return 0;
    return (o1 * o2 < 0 && o3 * o4 < 0) ? -1 : 1;
}

// The state of a ray test walking a vertex sequence: the ray from (x, y) towards (ex, ey)
// along the direction (w, -u); s is a vertex's side of the ray's line, b its position along
// it. Each vertex after the first is taken by step.
template <class T>
struct Ray_Walk {
    // The vertices must be fed in outline order, begin first and then step. No edge is added from
    // the last vertex back to the first, so a closed outline has to end on the vertex it started
    // with.
    T x, y, u, w, ex, ey;
    // The previous vertex and its side value, kept so that step need not work the side out again.
    T px = 0, py = 0, ps = 0;
    // last holds the latest nonzero side seen, or 0 while the vertices so far have all been on the
    // ray's line.
    int last = 0, count = 0;
    bool on = false;

    // Zero on the ray's line: for the offset (w, -u) it gives u * w - w * u = 0.
    T s_of(T vx, T vy) const { return static_cast<T>(u * (vx - x) + w * (vy - y)); }
    // Negative ahead of the point and positive behind it: for the offset (w, -u) it gives -(u * u
    // + w * w). The table is laid out for this sign.
    T b_of(T vx, T vy) const { return static_cast<T>(u * (vy - y) - w * (vx - x)); }

    void begin(T vx, T vy) {
        px = vx;
        py = vy;
        ps = s_of(px, py);
        last = sign_of(ps);
    }

    // Most edges stay on one side of the ray line: only the side value is needed for them,
    // the position values only where the side changes.
    void step(T cx, T cy) {
        T cs = s_of(cx, cy);
        int q = sign_of(cs);
        if (q != last) {
            T pb = b_of(px, py), cb = b_of(cx, cy);
            int entry = sizeof(T) == sizeof(float)
                            ? TGF_Ray_Table[TGF_Ray_Class(static_cast<float>(ps), static_cast<float>(pb))]
                                           [TGF_Ray_Class(static_cast<float>(cs), static_cast<float>(cb))]
                            : TGF_Ray_Table[TGF_Ray_Class_Double(ps, pb)][TGF_Ray_Class_Double(cs, cb)];
            switch (entry) {
                case 1: ++count; break;
                case 2:
                    // The previous vertex was on the line, so last still tells the side the
                    // outline came from. Sides -1, 0, 1 count one crossing, while -1, 0, -1 only
                    // touch the line and never reach this switch on the way back.
                    if ((last < 0 && q > 0) || (last > 0 && q < 0)) ++count;
                    break;
                case 3: {
                    // The edge runs from ahead of the point to behind it while changing sides, so
                    // the signs alone cannot tell whether it passes in front, behind or through
                    // the point.
                    int r = segments_cross(x, y, ex, ey, px, py, cx, cy);
                    if (r == -1) ++count;
                    if (r == 0) on = true;
                    break;
                }
                case 4: on = true; break;
                default: break;
            }
            // A vertex on the line leaves last alone; storing 0 here would lose the side needed to
            // count the crossing at the next vertex.
            if (q != 0) last = q;
        }
        // This is done even when the side has not changed, because the next change needs the
        // position of the vertex just before it.
        px = cx;
        py = cy;
        ps = cs;
    }

    int result() const { return (on || count % 2 == 1) ? 4 : 0; }
};

// A ray walk from (x, y) with a fresh random direction, its ray long enough to leave the box.
template <class T>
Ray_Walk<T> start_walk(T x, T y, T xmin, T xmax, T ymin, T ymax) {
    Ray_Walk<T> r{x, y, 0, 0, 0, 0};
    if constexpr (sizeof(T) == sizeof(float)) {
        TGF_Random_Direction(&r.u, &r.w);
    } else {
        TGF_Random_Direction_Double(&r.u, &r.w);
    }
    // The direction is at least 1 long, so the ray measures at least 1.5 times the longer side of
    // the box. The diagonal is at most about 1.42 times that side, so a ray from a point within
    // the box ends outside it.
    T L = static_cast<T>(1.5) * std::max(xmax - xmin, ymax - ymin);
    r.ex = x + L * r.w;
    r.ey = y - L * r.u;
    return r;
}

// The ray test over a vertex sequence given by a callback vertex(i, &vx, &vy), i < n.
template <class T, class Vertex>
int ray_test(T x, T y, T xmin, T xmax, T ymin, T ymax, int32_t n, Vertex vertex) {
    if (n < 1) return 0;
    Ray_Walk<T> r = start_walk(x, y, xmin, xmax, ymin, ymax);
    T px, py;
    vertex(0, &px, &py);
    r.begin(px, py);
    // Once the point is found on the outline the answer is 4 whatever follows, so the walk stops.
    for (int32_t i = 1; i < n && !r.on; ++i) {
        T cx, cy;
        vertex(i, &cx, &cy);
        r.step(cx, cy);
    }
    return r.result();
}

// The vertices of a node list: nodes of type 0 and 1 (arcs by their chords); a node of
// another type repeats the previous vertex.
std::vector<std::pair<float, float>> node_vertices(const TGF_LC_Node* first) {
    std::vector<std::pair<float, float>> v;
    // Until a node of type 0 or 1 has been met, the repeated vertex is (0, 0).
    float px = 0, py = 0;
    for (const TGF_LC_Node* n = first; n != nullptr; n = n->next) {
        if (n->type == 0 || n->type == 1) {
            px = n->x;
            py = n->y;
        }
        v.push_back({px, py});
    }
    return v;
}


// A ring's ray-test vertices (each element's start and end, in ring order) with the boxes
// of runs of them: 16 vertices to a run at the lowest level, 16 runs to a run above. The
// test is the one of ray_test, vertex by vertex, except that it passes over a run lying
// wholly, with a margin far above rounding, on the side of the ray's line where the test
// already stands: for such vertices the loop changes nothing but its last vertex. So the
// result and the ray directions drawn are those of the plain test.
// A large ring tested many times (the nesting of a long stroke's small loops tests every
// loop against the whole outline) also gets a grid of its edges: a point that lies clearly
// off every edge of a closed ring is told by the crossings of a short ray parallel to an
// axis, which have the parity of any ray's crossings, and only the points near an edge are
// walked. The walk's direction is drawn for every test all the same.
class Ring_Vertices {
public:
    explicit Ring_Vertices(const TGF_LCx* first) {
        // The list is dereferenced at once, so first must not be null. It must either come back to
        // first or end in null for the loop to stop.
        const TGF_LCx* e = first;
        do {
            v_.push_back({e->sx, e->sy});
            v_.push_back({e->ex, e->ey});
            e = e->next;
        } while (e != nullptr && e != first);
        const size_t n = v_.size();
        std::vector<Box> runs;
        // Vertex 0 is left out of the runs, since Test hands it to begin. For 600 vertices the
        // other 599 make 38 runs at level 0 and 3 at level 1, where building stops.
        for (size_t a = 1; a < n; a += kFan) {
            Box b = empty();
            for (size_t i = a; i < std::min(n, a + kFan); ++i) add(b, v_[i].first, v_[i].second);
            runs.push_back(b);
        }
        while (!runs.empty()) {
            const size_t count = runs.size();
            levels_.push_back(std::move(runs));
            if (count <= kFan) break;
            // This reference is used only until the next push_back on levels_, which may move the
            // elements.
            const std::vector<Box>& below = levels_.back();
            runs.clear();
            for (size_t a = 0; a < below.size(); a += kFan) {
                Box b = empty();
                for (size_t i = a; i < std::min(below.size(), a + kFan); ++i) merge(b, below[i]);
                runs.push_back(b);
            }
        }
    }

    int Test(double x, double y, double xmin, double xmax, double ymin, double ymax) const {
        const size_t n = v_.size();
        if (n < 1) return 0;
        // The direction must be drawn before the grid is asked. Drawing it only for walked points
        // would shift the random numbers of all later tests.
        Walk t{*this, start_walk(x, y, xmin, xmax, ymin, ymax)};
        if (const tgf_detail::Edge_Grid* grid = edge_grid()) {
            const int r = grid->Classify(x, y);
            // A negative value leaves the point undecided and sends it on to the walk.
            if (r >= 0) return r;
        }
        t.r.begin(v_[0].first, v_[0].second);
        if (!levels_.empty()) {
            const size_t top = levels_.size() - 1;
            for (size_t k = 0; k < levels_[top].size() && !t.r.on; ++k) t.run(top, k);
        }
        return t.r.result();
    }

private:
    static constexpr size_t kFan = 16;
    // A ring of this many vertices or more gets its edge grid on this many tests.
    static constexpr size_t kGridVertices = 256;
    static constexpr int kGridTests = 8;

    const tgf_detail::Edge_Grid* edge_grid() const {
        if (grid_tests_ < kGridTests) {
            // The first seven tests get no grid. The eighth builds one if there are at least 256
            // vertices, that is 128 elements; a smaller ring goes on returning null. As the const
            // Test changes the counter and the grid here without a lock, one table must not be
            // tested from two threads at once.
            if (++grid_tests_ < kGridTests || v_.size() < kGridVertices) return nullptr;
            grid_ = tgf_detail::Edge_Grid::Build(v_);
        }
        return grid_.get();
    }

    struct Box {
        double x0, x1, y0, y1;
        bool finite;
    };

    // The limits start inverted, so the first vertex or box merged in replaces them.
    static Box empty() { return {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, true}; }
    static void add(Box& b, double x, double y) {
        // The flag is needed because std::min and std::max as called here ignore a NaN, which
        // would leave a box that looks normal but does not cover the vertex.
        if (!std::isfinite(x) || !std::isfinite(y)) b.finite = false;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
    }
    static void merge(Box& b, const Box& c) {
        b.finite = b.finite && c.finite;
        b.x0 = std::min(b.x0, c.x0);
        b.x1 = std::max(b.x1, c.x1);
        b.y0 = std::min(b.y0, c.y0);
        b.y1 = std::max(b.y1, c.y1);
    }

    struct Walk {
        const Ring_Vertices& ring;
        Ray_Walk<double> r;

        // Whether every vertex of the box has the side value's sign equal to last.
        bool passes(const Box& b) const {
            // With last still 0 there is no side to compare with, so the vertices have to be
            // stepped until one sets it.
            if (r.last == 0 || !b.finite) return false;
            const double x = r.x, y = r.y, u = r.u, w = r.w;
            const double mag = std::fabs(u) * std::max(std::fabs(b.x0 - x), std::fabs(b.x1 - x)) +
                               std::fabs(w) * std::max(std::fabs(b.y0 - y), std::fabs(b.y1 - y));
            // mag bounds the size of the terms summed in s_of over the box, so the margin scales
            // with their rounding error.
            const double margin = 64 * DBL_EPSILON * mag;
            // Only the corner with the smallest side value matters when last is positive, and the
            // one with the largest when it is negative. For the point (0,0), u = w = 1 and a box
            // with x from 2 to 3 and y from 1 to 4, the smallest is 2 + 1 = 3, far above the
            // margin, so the run is passed over.
            if (r.last > 0) return u * ((u > 0 ? b.x0 : b.x1) - x) + w * ((w > 0 ? b.y0 : b.y1) - y) > margin;
            return u * ((u > 0 ? b.x1 : b.x0) - x) + w * ((w > 0 ? b.y1 : b.y0) - y) < -margin;
        }

        // Run k of a level: passed over as a whole, or its runs (its vertices) one by one.
        void run(size_t level, size_t k) {
            size_t span = kFan;
            // A run covers 16 vertices at level 0 and 256 at level 1, so run 2 of level 1 starts
            // at vertex 1 + 2 * 256 = 513.
            for (size_t l = 0; l < level; ++l) span *= kFan;
            const auto& v = ring.v_;
            const size_t a = 1 + k * span, end = std::min(v.size(), a + span);
            if (passes(ring.levels_[level][k])) {
                // last stays right, since the skipped vertices share its sign, but the next step
                // reads the previous vertex and its side value, so these must become those of the
                // run's final vertex.
                r.px = v[end - 1].first;
                r.py = v[end - 1].second;
                r.ps = r.s_of(r.px, r.py);
                return;
            }
            if (level == 0) {
                for (size_t i = a; i < end && !r.on; ++i) r.step(v[i].first, v[i].second);
                return;
            }
            // Run k was merged from runs 16k to 16k + 15 of the level below; the last run may have
            // fewer.
            const size_t below = ring.levels_[level - 1].size();
            for (size_t c = k * kFan; c < std::min(below, (k + 1) * kFan) && !r.on; ++c) run(level - 1, c);
        }
    };

    std::vector<std::pair<double, double>> v_;
    std::vector<std::vector<Box>> levels_;
    mutable int grid_tests_ = 0;
    mutable std::unique_ptr<tgf_detail::Edge_Grid> grid_;
};
}  // namespace

int TGF_CCW(float p0x, float p0y, float p1x, float p1y, float p2x, float p2y) {
    return ccw(p0x, p0y, p1x, p1y, p2x, p2y);
}
int TGF_CCW_Double(double p0x, double p0y, double p1x, double p1y, double p2x, double p2y) {
    return ccw(p0x, p0y, p1x, p1y, p2x, p2y);
}
int TGF_Segments_Cross(float px, float py, float ex, float ey, float ax, float ay, float bx,
                       float by) {
    return segments_cross(px, py, ex, ey, ax, ay, bx, by);
}
int TGF_Segments_Cross_Double(double px, double py, double ex, double ey, double ax, double ay,
                              double bx, double by) {
    return segments_cross(px, py, ex, ey, ax, ay, bx, by);
}

int TGF_Point_Inside_Node_List(float x, float y, float xmin, float xmax, float ymin, float ymax,
                               const TGF_LC_Node* first) {
    if (first == nullptr) return 0;
    auto v = node_vertices(first);
    return ray_test<float>(x, y, xmin, xmax, ymin, ymax, static_cast<int32_t>(v.size()),
                           [&v](int32_t i, float* vx, float* vy) {
                               *vx = v[i].first;
                               *vy = v[i].second;
                           });
}

int TGF_Point_Inside_Point_Array(float x, float y, float xmin, float xmax, float ymin, float ymax,
                                 const TGF_Point_Triple* points, int32_t count) {
    if (points == nullptr || count < 1) return 0;
    return ray_test<float>(x, y, xmin, xmax, ymin, ymax, count, [points](int32_t i, float* vx, float* vy) {
        *vx = points[i].x;
        *vy = points[i].y;
    });
}

int TGF_Point_Inside_XY_Arrays(float x, float y, float xmin, float xmax, float ymin, float ymax,
                               const TGF_XY_Arrays* arrays, int32_t count) {
    if (arrays == nullptr || arrays->x == nullptr || arrays->y == nullptr || count < 1) return 0;
    return ray_test<float>(x, y, xmin, xmax, ymin, ymax, count, [arrays](int32_t i, float* vx, float* vy) {
        *vx = arrays->x[i];
        *vy = arrays->y[i];
    });
}

int TGF_Point_Inside_LCx_Ring(double x, double y, double xmin, double xmax, double ymin,
                              double ymax, const TGF_LCx* first) {
    if (first == nullptr) return 0;
    // The table serves a single test and is then dropped, so it never gets a grid.
    // TGF_LCx_Ring_Inside is the way to run many points against one ring.
    return Ring_Vertices(first).Test(x, y, xmin, xmax, ymin, ymax);
}

int TGF_Point_Inside_Kind0(float x, float y, const TGF_Contour* c) {
    if (c == nullptr || !TGF_Point_In_Bounds(x, y, c)) return 0;
    const TGF_Box& b = c->bounds;
    // A node list takes precedence over the point array when the contour has both.
    if (c->node_list != nullptr) {
        return TGF_Point_Inside_Node_List(x, y, b.xmin, b.xmax, b.ymin, b.ymax, c->node_list);
    }
    return TGF_Point_Inside_Point_Array(x, y, b.xmin, b.xmax, b.ymin, b.ymax,
                                        static_cast<const TGF_Point_Triple*>(c->elements), c->count);
}

int TGF_Point_Inside_Kind1(float x, float y, const TGF_Contour* c) {
    if (c == nullptr || !TGF_Point_In_Bounds(x, y, c)) return 0;
    const TGF_Box& b = c->bounds;
    return TGF_Point_Inside_Node_List(x, y, b.xmin, b.xmax, b.ymin, b.ymax,
                                      static_cast<const TGF_LC_Node*>(c->elements));
}

int TGF_Point_Inside_Kind2(float x, float y, const TGF_Contour* c) {
    if (c == nullptr || !TGF_Point_In_Bounds(x, y, c)) return 0;
    const TGF_Box& b = c->bounds;
    return TGF_Point_Inside_XY_Arrays(x, y, b.xmin, b.xmax, b.ymin, b.ymax,
                                      static_cast<const TGF_XY_Arrays*>(c->elements), c->count);
}

int TGF_Point_Inside_LCx(double x, double y, const TGF_Contour* c) {
    if (c == nullptr || c->kind != TGF_KIND_LCX || !TGF_Point_In_Bounds_Double(x, y, c)) return 0;
    const TGF_Box& b = c->bounds;
    return TGF_Point_Inside_LCx_Ring(x, y, b.xmin, b.xmax, b.ymin, b.ymax,
                                     static_cast<const TGF_LCx*>(c->elements));
}

int TGF_Point_Inside(float x, float y, const TGF_Contour* c) {
    if (c == nullptr) return 0;
    switch (c->kind) {
        case TGF_KIND_POINTS: return TGF_Point_Inside_Kind0(x, y, c);
        case TGF_KIND_NODES: return TGF_Point_Inside_Kind1(x, y, c);
        case TGF_KIND_XY: return TGF_Point_Inside_Kind2(x, y, c);
        case TGF_KIND_LCX:
            // Rings are tested in double by their own function; here the result is 0, the same as
            // for a point outside.
            std::cout << " FATAL ERROR TGF_INSIDE use TGF_Point_Inside_LCx" << std::endl;
            return 0;
        default: return 0;
    }
}

bool TGF_Node_List_Inside(const TGF_Contour* container, const TGF_LC_Node* first) {
    if (container == nullptr || first == nullptr) return false;
    float px = (first->type == 0 || first->type == 1) ? first->x : 0.0f;
    float py = (first->type == 0 || first->type == 1) ? first->y : 0.0f;
    int result = TGF_Point_Inside(px, py, container);
    for (const TGF_LC_Node* n = first->next; n != nullptr && result != 0; n = n->next) {
        if (n->type != 0 && n->type != 1) continue;
        // Vertices after the first are not tested themselves. The sample lies 1% along the edge
        // from the previous vertex: from (0,0) to (100,0) it is (1,0). A vertex touching the
        // container's outline counts as inside, and the sample shows which way the edge leaves it.
        float sx = px + 0.01f * (n->x - px), sy = py + 0.01f * (n->y - py);
        result = std::min(result, TGF_Point_Inside(sx, sy, container));
        px = n->x;
        py = n->y;
    }
    // The point tests give 0 or 4, so this asks that no sample was outside.
    return result > 2;
}

bool TGF_Point_Array_Inside(const TGF_Contour* container, const TGF_Point_Triple* points,
                            int32_t count) {
    if (container == nullptr || points == nullptr || count < 1) return false;
    int result = 4;
    for (int32_t i = 0; i < count && result > 0; ++i) {
        // The minimum drops to 0 at the first point outside, which also ends the loop.
        result = std::min(result, TGF_Point_Inside(points[i].x, points[i].y, container));
    }
    return result > 2;
}

bool TGF_XY_Arrays_Inside(const TGF_Contour* container, const TGF_XY_Arrays* arrays,
                          int32_t count) {
    if (container == nullptr || arrays == nullptr || arrays->x == nullptr || arrays->y == nullptr ||
        count < 1) {
        return false;
    }
    int result = 4;
    for (int32_t i = 0; i < count && result > 0; ++i) {
        result = std::min(result, TGF_Point_Inside(arrays->x[i], arrays->y[i], container));
    }
    return result > 2;
}

struct TGF_Ring_Tests {
    struct Entry {
        // The element list, count and box are what the table was built from, kept to notice that
        // the contour has changed since.
        const void* elements;
        int32_t count;
        TGF_Box bounds;
        std::unique_ptr<Ring_Vertices> ring;
    };
    std::unordered_map<const TGF_Contour*, Entry> rings;
    // Holds tables of a type not known here; they are released together with the ring tables.
    std::shared_ptr<void> nesting;
};

// Gives the address of the slot, so the caller can fill it. It is valid only while the current
// Ring_Tests lives, and null when none is set.
std::shared_ptr<void>* TGF_Ring_Test_Nesting_Tables() {
    return TGF_State.Ring_Tests != nullptr ? &TGF_State.Ring_Tests->nesting : nullptr;
}

TGF_Ring_Test_Scope::TGF_Ring_Test_Scope() : owned_(nullptr) {
    // Only the outermost scope creates tables; a scope opened inside another finds Ring_Tests set,
    // owns nothing and shares the outer tables.
    if (TGF_State.Ring_Tests == nullptr) TGF_State.Ring_Tests = owned_ = new TGF_Ring_Tests;
}

TGF_Ring_Test_Scope::TGF_Ring_Test_Scope(TGF_Ring_Tests* kept) : owned_(nullptr) {
    // Lent tables outlive the scope, so their contents can serve a later one. If tables are
    // already in use or kept is null, the scope does nothing.
    if (TGF_State.Ring_Tests == nullptr && kept != nullptr) TGF_State.Ring_Tests = lent_ = kept;
}

TGF_Ring_Tests* TGF_Ring_Tests_Create() { return new TGF_Ring_Tests; }
// Tables must not be freed while a scope still lends them, as TGF_State would keep pointing at
// them.
void TGF_Ring_Tests_Free(TGF_Ring_Tests* tests) { delete tests; }

TGF_Ring_Test_Scope::~TGF_Ring_Test_Scope() {
    // Lent tables are only unhooked, not deleted; they stay with whoever created them.
    if (lent_ != nullptr && TGF_State.Ring_Tests == lent_) TGF_State.Ring_Tests = nullptr;
    if (owned_ == nullptr) return;
    if (TGF_State.Ring_Tests == owned_) TGF_State.Ring_Tests = nullptr;
    delete owned_;
}

namespace {

// The container's vertex table: kept in the live scope (made again when the ring's
// element list, count or box differ from the kept one's), else made into local.
const Ring_Vertices& ring_vertices(const TGF_Contour* c, std::unique_ptr<Ring_Vertices>& local) {
    const auto* first = static_cast<const TGF_LCx*>(c->elements);
    TGF_Ring_Tests* tests = TGF_State.Ring_Tests;
    if (tests == nullptr) {
        local = std::make_unique<Ring_Vertices>(first);
        return *local;
    }
    // A contour not seen before gets an entry with a null ring, which the check below turns into a
    // build. References to entries stay valid when the map grows.
    auto& entry = tests->rings[c];
    const TGF_Box& b = c->bounds;
    // Coordinates edited in place, with the list pointer, count and box unchanged, do not trigger
    // a rebuild, so rings must not be altered that way while their tables are kept.
    if (entry.ring == nullptr || entry.elements != c->elements || entry.count != c->count ||
        entry.bounds.xmin != b.xmin || entry.bounds.xmax != b.xmax || entry.bounds.ymin != b.ymin ||
        entry.bounds.ymax != b.ymax) {
        entry.elements = c->elements;
        entry.count = c->count;
        entry.bounds = b;
        entry.ring = std::make_unique<Ring_Vertices>(first);
    }
    return *entry.ring;
}

}  // namespace

bool TGF_LCx_Ring_Inside(const TGF_Contour* container, const TGF_LCx* first) {
    if (container == nullptr || first == nullptr) return false;
    // The ring's samples are read against a ring only: another kind of container has no
    // elements of this form.
    if (container->kind != TGF_KIND_LCX || container->elements == nullptr) return false;
    // Owns the table when no scope is live, so it has to outlast the reference below.
    std::unique_ptr<Ring_Vertices> local;
    const Ring_Vertices& ring = ring_vertices(container, local);
    const TGF_Box& b = container->bounds;
    // TGF_Point_Inside_LCx against the one table.
    auto inside = [&](double x, double y) {
        // Points outside the box end here, so they draw no direction and do not count towards the
        // tests that bring on the grid.
        if (!TGF_Point_In_Bounds_Double(x, y, container)) return 0;
        return ring.Test(x, y, b.xmin, b.xmax, b.ymin, b.ymax);
    };
    int result = inside(first->sx, first->sy);
    if (result == 0) return false;
    const TGF_LCx* e = first;
    do {
        // Two samples are taken per element, near its end and at its middle: from (0,0) to (100,0)
        // they are (99,0) and (50,0). The second is tried only if the first was inside.
        result = std::min(result, inside(0.99 * e->ex + 0.01 * e->sx, 0.99 * e->ey + 0.01 * e->sy));
        if (result > 0) result = std::min(result, inside((e->sx + e->ex) / 2, (e->sy + e->ey) / 2));
        e = e->next;
    } while (result != 0 && e != nullptr && e != first);
    return result > 2;
}

// In these four functions a is the container, and the kind in the name is the form of b's
// elements. For this one and the next two the container's own kind is sorted out later, in
// TGF_Point_Inside.
bool TGF_Contour_Contains_Kind0(const TGF_Contour* a, const TGF_Contour* b) {
    if (b == nullptr || TGF_Bounds_Disjoint(a, b)) return false;
    if (b->node_list != nullptr) return TGF_Node_List_Inside(a, b->node_list);
    return TGF_Point_Array_Inside(a, static_cast<const TGF_Point_Triple*>(b->elements), b->count);
}

bool TGF_Contour_Contains_Kind1(const TGF_Contour* a, const TGF_Contour* b) {
    if (b == nullptr || TGF_Bounds_Disjoint(a, b)) return false;
    return TGF_Node_List_Inside(a, static_cast<const TGF_LC_Node*>(b->elements));
}

bool TGF_Contour_Contains_Kind2(const TGF_Contour* a, const TGF_Contour* b) {
    if (b == nullptr || TGF_Bounds_Disjoint(a, b)) return false;
    return TGF_XY_Arrays_Inside(a, static_cast<const TGF_XY_Arrays*>(b->elements), b->count);
}

bool TGF_Contour_Contains_Kind5(const TGF_Contour* a, const TGF_Contour* b) {
    if (b == nullptr || TGF_Bounds_Disjoint(a, b)) return false;
    // Unlike the other three, this needs the container to be a TGF_LCx ring as well and gives
    // false otherwise.
    return TGF_LCx_Ring_Inside(a, static_cast<const TGF_LCx*>(b->elements));
}

// Contours at the root's level have parity 1, their inner contours 0, those inside them 1 again.
// The result is 0 as well when the contour is not in the group, so the caller cannot tell that
// from an inner contour.
int TGF_Signet_Contour_Parity(const TGF_Signet* group, const TGF_Contour* contour) {
    if (group == nullptr || contour == nullptr) return 0;
    std::vector<std::pair<const TGF_Contour*, int>> pending;
    if (group->root != nullptr) pending.push_back({group->root, 1});
    while (!pending.empty()) {
        // The explicit stack keeps long sibling chains and deep nesting from using call depth.
        // Nothing marks visited contours, so the links must not form a cycle.
        auto [c, parity] = pending.back();
        pending.pop_back();
        if (c == contour) return parity;
        if (c->next != nullptr) pending.push_back({c->next, parity});
        if (c->first_inner != nullptr) pending.push_back({c->first_inner, 1 - parity});
    }
    return 0;
}
