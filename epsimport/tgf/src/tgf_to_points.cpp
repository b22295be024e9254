#include "tgf_to_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tgf_biarcs.h"
#include "tgf_circles.h"
#include "tgf_copies.h"
#include "tgf_records.h"
#include "tgf_tree_walk.h"

// The sampling of a run's deviation (piece_at, Evaluator, deviation) runs for every sample
// of every refinement round, up to a hundred and sixty thousand times for one run of arcs:
// its comparisons (sample against piece ends, the piece's kind) say nothing about the input
// that the placement and the rounds around it do not say, and under the fuzzers' comparison
// tracing they took about a fifth of a painted path's conversion. They are kept out of the
// coverage instrumentation.
#if defined(__clang__)
#define TGF_SAMPLING __attribute__((no_sanitize("coverage")))
#else
#define TGF_SAMPLING
#endif

namespace {

struct Piece {
    int32_t count = 0;
    float deviation = -1;
    float s0 = 0, s1 = 0;  // arc length at start and end
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t arc = 0;
    float cx = 0, cy = 0;
    float r = 0;
};

using Records = std::vector<TGF_Point_Triple>;

// One piece from node a's point to node b (its type and radius).
Piece make_piece(const TGF_LC_Node* a, const TGF_LC_Node* b, float start) {
    Piece p;
    p.x0 = a->x;
    p.y0 = a->y;
    p.x1 = b->x;
    p.y1 = b->y;
    p.s0 = start;
    double cx = 0, cy = 0;
    if (b->type == 1 && TGF_Circle_Centre_Double(a->x, a->y, b->x, b->y, b->radius, &cx, &cy)) {
        p.arc = 1;
        p.r = b->radius;
        p.cx = static_cast<float>(cx);
        p.cy = static_cast<float>(cy);
        double as = std::atan2(p.y0 - cy, p.x0 - cx) * TGF_Degrees;
        double ae = std::atan2(p.y1 - cy, p.x1 - cx) * TGF_Degrees;
        if (p.r > 0 && ae < as) ae += 360;
        if (p.r < 0 && ae > as) as += 360;
        p.s1 = start + static_cast<float>(std::fabs(p.r) * std::fabs(ae - as) * TGF_Pi / 180);
    } else {
        double dx = static_cast<double>(p.x1) - p.x0, dy = static_cast<double>(p.y1) - p.y0;
        p.s1 = start + static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
    return p;
}

std::vector<Piece> make_pieces(const std::vector<const TGF_LC_Node*>& nodes) {
    std::vector<Piece> pieces;
    if (nodes.size() > 1) pieces.reserve(nodes.size() - 1);
    float s = 0;
    for (size_t j = 0; j + 1 < nodes.size(); ++j) {
        Piece p = make_piece(nodes[j], nodes[j + 1], s);
        if (!pieces.empty()) {
            Piece& q = pieces.back();
            if (q.r * p.r <= 0) {
                q.count = 1;
                p.count = p.arc ? 0 : 1;
            } else {
                p.count = q.count % 2 == 0 ? 1 : 0;
            }
        }
        s = p.s1;
        pieces.push_back(p);
    }
    if (!pieces.empty()) pieces.back().count = 1;
    return pieces;
}

// The piece of arc length s: the first whose end is at least s (the last one else), found
// from the hint on (arc lengths are evaluated in increasing order).
TGF_SAMPLING size_t piece_at(const std::vector<Piece>& pieces, double s, size_t hint) {
    size_t i = std::min(hint, pieces.size() - 1);
    while (i + 1 < pieces.size() && pieces[i].s1 < s) ++i;
    return i;
}

// A piece's point at arc length s, from the values of the piece that do not depend on s
// (made once for the run of samples that fall on the piece).
struct Evaluator {
    bool arc = false, degenerate = false;
    float s0 = 0, r = 0;
    float x0 = 0, y0 = 0, cx = 0, cy = 0;
    float dx = 0, dy = 0;  // the chord of a straight piece
    double ux = 0, uy = 0, len = 0;

    TGF_SAMPLING explicit Evaluator(const Piece& p) : arc(p.arc != 0), s0(p.s0), r(p.r), x0(p.x0), y0(p.y0), cx(p.cx), cy(p.cy) {
        if (arc) {
            degenerate = std::fabs(p.r) <= 1e-19;
            ux = p.x0 - p.cx;
            uy = p.y0 - p.cy;
        } else {
            len = p.s1 - p.s0;
            dx = p.x1 - p.x0;
            dy = p.y1 - p.y0;
        }
    }
    TGF_SAMPLING __attribute__((always_inline)) void at(float s, double* x, double* y) const {
        if (arc) {
            if (degenerate) {
                *x = cx;
                *y = cy;
                return;
            }
            double t = (s - s0) / r;
            double c = std::cos(t), sn = std::sin(t);
            *x = cx + ux * c - uy * sn;
            *y = cy + ux * sn + uy * c;
        } else {
            double f = len <= 1e-19 ? 0 : (s - s0) / len;
            *x = x0 + f * dx;
            *y = y0 + f * dy;
        }
    }
};

// The samples of the source run: where they fall and the source's point there. They
// depend on the run and the sample step alone, not on the approximation, so they are made
// once for all the rounds of a run (each round only evaluates the approximation). The list
// of a run of huge arcs takes a quarter of a megabyte: its room is kept for the thread's
// next runs rather than taken anew for each.
struct Samples {
    struct Sample {
        double at;     // arc length on the source
        size_t piece;  // the source piece it falls on
        double x, y;   // the source's point there
    };
    double step = -1;
    std::vector<Sample> list;
};

TGF_SAMPLING float deviation(std::vector<Piece>& source, const std::vector<Piece>& approx, float a, float b, Samples& samples) {
    if (source.empty() || approx.empty()) return 0;
    float g = source.front().s0, o = source.back().s1;
    float l = approx.front().s0, u = approx.back().s1;
    double A = 1, w = 0;
    if (o - g > 0 && u - l > 0) {
        double n = std::floor((o - g) / std::max(a, 1e-12f) + 0.5);
        // At least 5 samples; at most TGF_To_Points_Max_Samples, so that a run of huge
        // arcs cannot ask for millions of samples a round.
        n = std::min(std::max(n, 5.0), static_cast<double>(TGF_To_Points_Max_Samples));
        A = (o - g) / n;
        w = (u - l) / (o - g);
    }
    for (Piece& p : source) p.deviation = -1;
    if (samples.step != A) {
        samples.step = A;
        samples.list.clear();
        size_t si = 0;
        const double stop = o + A / 2 + b;
        for (int64_t k = 1;; ++k) {
            double m = g + k * A;
            if (m > stop || k > 2 * static_cast<int64_t>(TGF_To_Points_Max_Samples) + 2) break;
            double mm = std::min<double>(m, o);
            size_t next = piece_at(source, mm, si);
            Samples::Sample sample{mm, next, 0, 0};
            Evaluator(source[next]).at(static_cast<float>(mm), &sample.x, &sample.y);
            samples.list.push_back(sample);
            si = next;
        }
    }
    // The loop over the samples runs every round: it goes through plain pointers and
    // writes the minimum and maximum out (std::min and std::max as they are defined, so
    // the values are theirs), as each iterator step and each call is a call in the
    // instrumented builds.
    float largest = 0;
    size_t ai = 0;
    const size_t last_piece = approx.size() - 1;
    float end_of_piece = approx[0].s1;
    Evaluator e(approx[0]);
    Piece* const source_pieces = source.data();
    const double upper = u;
    const Samples::Sample* sample = samples.list.data();
    const Samples::Sample* const samples_end = sample + samples.list.size();
    for (; sample != samples_end; ++sample) {
        const double mapped = l + w * (sample->at - g);
        const double am = mapped < upper ? mapped : upper;
        // Most samples fall on the piece of the last one.
        if (ai < last_piece && end_of_piece < am) {
            ai = piece_at(approx, am, ai);
            end_of_piece = approx[ai].s1;
            e = Evaluator(approx[ai]);
        }
        double qx, qy;
        e.at(static_cast<float>(am), &qx, &qy);
        float d = static_cast<float>((sample->x - qx) * (sample->x - qx) + (sample->y - qy) * (sample->y - qy));
        float& piece_deviation = source_pieces[sample->piece].deviation;
        if (piece_deviation < d) piece_deviation = d;
        if (largest < d) largest = d;
    }
    return largest;
}

struct Converter {
    const TGF_Signet* group;
    std::vector<const TGF_LC_Node*> nodes;
    const TGF_LC_Node* first;
    bool closed;
    Records out;

    int32_t m() const { return static_cast<int32_t>(nodes.size()); }
    int32_t succ(int32_t k) const { return k + 1 < m() ? k + 1 : 1; }
    bool smooth(int32_t k) const {
        int flag = 0;
        float cx = 0, cy = 0;
        return std::fabs(TGF_Node_Junction_Angle(first, nodes[k], &flag, &cx, &cy, 0)) < 2;
    }
    void add(int32_t kind, float x, float y) { out.push_back({kind, x, y}); }

    // Mode 'B'.
    void fixed_steps(float x) {
        add(TGF_POINT_START, nodes[0]->x, nodes[0]->y);
        for (int32_t k = 1; k < m(); ++k) {
            const TGF_LC_Node* n = nodes[k];
            const TGF_LC_Node* p = nodes[k - 1];
            bool sm = smooth(k);
            float cx = 0, cy = 0;
            if (n->type == 1 && TGF_Circle_Centre_Float(p->x, p->y, n->x, n->y, n->radius, &cx, &cy)) {
                double ux = static_cast<double>(p->x) - cx, uy = static_cast<double>(p->y) - cy;
                double vx = static_cast<double>(n->x) - cx, vy = static_cast<double>(n->y) - cy;
                double cr = ux * vy - uy * vx, dt = ux * vx + uy * vy;
                double sweep = (cr == 0 && dt == 0) ? 0 : std::atan2(cr, dt) * TGF_Degrees;
                // Steps from the size of the sweep, whichever way the arc turns.
                int32_t count = static_cast<int32_t>((std::fabs(sweep) - x) / 30);
                if (count < 2) count = 1;
                int32_t steps = count + 1;
                double angle = sweep * TGF_Pi / (steps * 180.0);
                double c = std::cos(angle), s = std::sin(angle);
                double rx = ux, ry = uy;
                for (int32_t i = 1; i < steps; ++i) {
                    double nx = c * rx - s * ry, ny = s * rx + c * ry;
                    rx = nx;
                    ry = ny;
                    add(TGF_POINT_CURVE, static_cast<float>(cx + rx), static_cast<float>(cy + ry));
                }
                const TGF_LC_Node* next = k + 1 < m() ? nodes[k + 1] : (closed && m() > 1 ? nodes[1] : nullptr);
                int32_t kind = TGF_POINT_CORNER;
                if (sm && next != nullptr) kind = next->type == 1 ? TGF_POINT_CURVE : TGF_POINT_TANGENT;
                add(kind, n->x, n->y);
            } else {
                add(sm ? TGF_POINT_TANGENT : TGF_POINT_CORNER, n->x, n->y);
            }
        }
    }

    // Mode 'A'.
    void adaptive(float a, float x) {
        const float b = x * x;
        int32_t ws = 0, we = m() - 1;
        if (nodes.back()->type == 1 && closed && smooth(m() - 1)) {
            for (int32_t k = 0; k + 1 < m(); ++k) {
                int32_t s = k + 1;
                if (nodes[s]->type == 0) {
                    ws = k;
                    break;
                }
                if (!smooth(s)) {
                    ws = s;
                    break;
                }
            }
            if (ws != 0 && ws != m() - 1) we = ws;
            else ws = 0;
        }
        int32_t start = ws;
        for (int32_t guard = 0; guard <= m(); ++guard) {
            int32_t end = succ(start);
            int32_t type = nodes[end]->type == 1 ? 1 : 0;
            while (end != we) {
                int32_t s = succ(end);
                int32_t st = nodes[s]->type == 1 ? 1 : 0;
                if (st != type || (type == 1 && !smooth(end))) break;
                end = s;
            }
            std::vector<int32_t> run{start};
            for (int32_t k = start; k != end;) {
                k = succ(k);
                run.push_back(k);
            }
            if (type == 0) {
                if (out.empty()) add(TGF_POINT_START, nodes[start]->x, nodes[start]->y);
                for (size_t j = 1; j < run.size(); ++j) add(TGF_POINT_CORNER, nodes[run[j]]->x, nodes[run[j]]->y);
                if (smooth(end)) out.back().kind = TGF_POINT_TANGENT;
            } else {
                arc_run(run, end == we, a, b);
            }
            if (end == we) break;
            start = end;
        }
    }

    // Places the points of an arc run; true when an extra tangent record was appended.
    // base: the records before the run (they end with the run's first point, unless the run
    // opens the contour); e: the run's first point as a 1-based record number.
    bool place(const std::vector<Piece>& pieces, size_t base, size_t e, int32_t end, bool at_walk_end) {
        out.resize(base);
        if (out.empty()) add(TGF_POINT_START, pieces.front().x0, pieces.front().y0);
        for (size_t j = 0; j < pieces.size(); ++j) {
            const Piece& p = pieces[j];
            int32_t k = p.count;
            if (k > 0) {
                for (int32_t i = 1; i < k; ++i) {
                    double f = (1 - std::cos(i * TGF_Pi / k)) * 0.5;
                    if (p.arc && p.r != 0) {
                        double t = f * (p.s1 - p.s0) / p.r;
                        double c = std::cos(t), s = std::sin(t);
                        double ux = p.x0 - p.cx, uy = p.y0 - p.cy;
                        add(TGF_POINT_CURVE, static_cast<float>(p.cx + ux * c - uy * s),
                            static_cast<float>(p.cy + ux * s + uy * c));
                    } else {
                        add(TGF_POINT_CURVE, static_cast<float>(p.x0 + f * (p.x1 - p.x0)),
                            static_cast<float>(p.y0 + f * (p.y1 - p.y0)));
                    }
                }
                add(TGF_POINT_CURVE, p.x1, p.y1);
            }
            if (j + 1 < pieces.size() && p.r * pieces[j + 1].r < 0 && out.size() > e) {
                out.back().kind = TGF_POINT_CURVE;
            }
        }
        if (!smooth(end)) {
            out.back().kind = TGF_POINT_CORNER;
        } else if (!at_walk_end) {
            out.back().kind = TGF_POINT_TANGENT;
            const TGF_LC_Node* n = nodes[succ(end)];
            add(TGF_POINT_TANGENT, n->x, n->y);
            return true;
        }
        return false;
    }

    void arc_run(const std::vector<int32_t>& run, bool at_walk_end, float a, float b) {
        // A run that opens the contour starts it with its start point: nothing is kept
        // before it (a record kept there would be an empty one at the origin).
        const size_t base = out.size();
        const size_t e = std::max<size_t>(base, 1);
        std::vector<const TGF_LC_Node*> run_nodes;
        run_nodes.reserve(run.size());
        for (int32_t k : run) run_nodes.push_back(nodes[k]);
        std::vector<Piece> source = make_pieces(run_nodes);
        if (source.empty()) return;
        const int32_t end = run.back();
        std::vector<int32_t> best_counts;
        float best = -1;
        bool extra = false;
        thread_local Samples samples;
        samples.step = -1;
        for (int round = 0; round < TGF_To_Points_Max_Rounds; ++round) {
            extra = place(source, base, e, end, at_walk_end);
            int32_t n = 0;
            TGF_LC_Node* list = TGF_Point_Array_To_Nodes(group, out.data(), static_cast<int32_t>(out.size()),
                                                         static_cast<int32_t>(e), static_cast<int32_t>(out.size()), &n);
            std::vector<const TGF_LC_Node*> approx_nodes;
            approx_nodes.reserve(n > 0 ? static_cast<size_t>(n) : 0);
            for (const TGF_LC_Node* q = list; q != nullptr; q = q->next) approx_nodes.push_back(q);
            std::vector<Piece> approx = make_pieces(approx_nodes);
            TGF_Free_Node_List(&list, tgf_detail::Zone_Of(group));
            if (extra && !approx.empty()) approx.pop_back();
            float d = deviation(source, approx, a, b, samples);
            if (best < 0 || d < best) {
                best = d;
                best_counts.clear();
                for (const Piece& p : source) best_counts.push_back(p.count);
            }
            if (d <= b) break;
            for (size_t j = 0; j < source.size(); ++j) {
                if (source[j].deviation <= b) continue;
                if (source[j].count == 0 && j + 1 < source.size() && source[j + 1].deviation > b) {
                    --source[j + 1].count;
                }
                ++source[j].count;
            }
            if (round + 1 == TGF_To_Points_Max_Rounds) {
                // No placement met the tolerance: the best one found stays.
                for (size_t j = 0; j < source.size(); ++j) source[j].count = best_counts[j];
                extra = place(source, base, e, end, at_walk_end);
            }
        }
        if (extra) out.pop_back();
    }
};

}  // namespace

TGF_Contour* TGF_Contour_To_Points(const TGF_Signet* group, const TGF_Contour* contour, float step,
                                   float tolerance, char mode) {
    if (contour == nullptr || contour->kind != TGF_KIND_NODES) return nullptr;
    Converter cv;
    cv.group = group;
    cv.first = static_cast<const TGF_LC_Node*>(contour->elements);
    for (const TGF_LC_Node* n = cv.first; n != nullptr; n = n->next) cv.nodes.push_back(n);
    if (cv.nodes.size() < 2) return nullptr;
    cv.closed = contour->closed != 0;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, tgf_detail::Zone_Of(group));
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    if (mode == 'A') {
        cv.adaptive(step, tolerance);
    } else if (mode == 'B') {
        cv.fixed_steps(tolerance);
    } else {
        return c;
    }
    TGF_Signet holder{};
    holder.zone = tgf_detail::Zone_Of(group);
    TGF_Contour_Alloc_Points(&holder, c, static_cast<int32_t>(cv.out.size()));
    if (c->elements != nullptr) {
        std::copy(cv.out.begin(), cv.out.end(), static_cast<TGF_Point_Triple*>(c->elements));
    }
    return c;
}

TGF_Contour* TGF_Contour_Tree_Copy_Into(const TGF_Signet* group, const TGF_Contour* first, float step,
                                        float tolerance, char mode) {
    return tgf_detail::Convert_Tree(first, [&](const TGF_Contour* c) {
        return TGF_Contour_To_Points(group, c, step, tolerance, mode);
    });
}

TGF_Signet* TGF_Signet_Copy_To_Points(const TGF_Signet* group, float step, float tolerance, char mode) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    if (out == nullptr) return nullptr;
    TGF_Signet_Copy_Attributes(group, out);
    out->root = TGF_Contour_Tree_Copy_Into(out, group->root, step, tolerance, mode);
    return out;
}
