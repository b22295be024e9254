#include "tgf_edge_grid.h"

#include <algorithm>
#include <cmath>

namespace tgf_detail {

namespace {

constexpr int kMaxSide = 4096;
// About 4500 times the rounding unit.
constexpr double kRelativeNear = 1e-12;

int clamp_cell(double v, int n) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= n - 1) return n - 1;
    return static_cast<int>(v);
}

}  // namespace

int Edge_Grid::column(double x) const { return clamp_cell(std::floor((x - x0_) / cw_), nx_); }
int Edge_Grid::row(double y) const { return clamp_cell(std::floor((y - y0_) / ch_), ny_); }

std::unique_ptr<Edge_Grid> Edge_Grid::Build(const Vertices& v) {
    const size_t n = v.size();
    if (n < 4 || n > UINT32_MAX / 2 || v.front() != v.back()) return nullptr;
    std::unique_ptr<Edge_Grid> g(new Edge_Grid(v));
    g->x0_ = g->x1_ = v[0].first;
    g->y0_ = g->y1_ = v[0].second;
    for (const auto& [x, y] : v) {
        if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
        g->x0_ = std::min(g->x0_, x);
        g->x1_ = std::max(g->x1_, x);
        g->y0_ = std::min(g->y0_, y);
        g->y1_ = std::max(g->y1_, y);
    }
    const double w = g->x1_ - g->x0_, h = g->y1_ - g->y0_;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return nullptr;
    const double scale = std::max({w, h, std::fabs(g->x0_), std::fabs(g->x1_), std::fabs(g->y0_), std::fabs(g->y1_)});
    // Far above the rounding of any difference or product of the chain's coordinates.
    g->reach_ = 1e-9 * scale;
    // About one cell per edge, square cells as far as the sides allow.
    const double m = static_cast<double>(n - 1);
    const double side = std::sqrt(w * h / m);
    g->nx_ = static_cast<int>(std::clamp(std::ceil(w / side), 1.0, static_cast<double>(kMaxSide)));
    g->ny_ = static_cast<int>(std::clamp(std::ceil(h / side), 1.0, static_cast<double>(kMaxSide)));
    g->cw_ = w / g->nx_;
    g->ch_ = h / g->ny_;
    // Each edge into every cell that its points, widened by twice the reach, meet: column by
    // column, the stretch of the edge over the column's width.
    const double pad = 2 * g->reach_;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    pairs.reserve(3 * n);
    for (size_t k = 1; k < n; ++k) {
        const auto [ax, ay] = v[k - 1];
        const auto [bx, by] = v[k];
        if (ax == bx && ay == by) continue;
        const double lx = std::min(ax, bx), hx = std::max(ax, bx);
        const int i0 = g->column(lx - pad), i1 = g->column(hx + pad);
        for (int i = i0; i <= i1; ++i) {
            double ylo = std::min(ay, by), yhi = std::max(ay, by);
            if (ax != bx && i0 != i1) {
                const double xa = std::max(lx, g->x0_ + i * g->cw_ - pad);
                const double xb = std::min(hx, g->x0_ + (i + 1) * g->cw_ + pad);
                const double ya = ay + (by - ay) * ((xa - ax) / (bx - ax));
                const double yb = ay + (by - ay) * ((xb - ax) / (bx - ax));
                ylo = std::max(ylo, std::min(ya, yb));
                yhi = std::min(yhi, std::max(ya, yb));
                if (ylo > yhi) std::swap(ylo, yhi);
            }
            const int j0 = g->row(ylo - pad), j1 = g->row(yhi + pad);
            for (int j = j0; j <= j1; ++j) {
                pairs.push_back({static_cast<uint32_t>(j * g->nx_ + i), static_cast<uint32_t>(k)});
            }
        }
        // Many long edges crossing many cells: the grid would save little.
        if (pairs.size() > 32 * n) return nullptr;
    }
    const size_t cells = static_cast<size_t>(g->nx_) * g->ny_;
    g->start_.assign(cells + 1, 0);
    for (const auto& p : pairs) ++g->start_[p.first + 1];
    for (size_t c = 0; c < cells; ++c) g->start_[c + 1] += g->start_[c];
    g->edges_.resize(pairs.size());
    std::vector<uint32_t> fill(g->start_.begin(), g->start_.end() - 1);
    for (const auto& p : pairs) g->edges_[fill[p.first]++] = p.second;
    g->seen_.assign(n, 0);
    return g;
}

// Calls f(k) once for each edge listed in the cells of columns i0..i1 and rows j0..j1.
template <class F>
void Edge_Grid::each_edge_in(int i0, int i1, int j0, int j1, F&& f) const {
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const size_t c = static_cast<size_t>(j) * nx_ + i;
            for (uint32_t q = start_[c]; q < start_[c + 1]; ++q) {
                const uint32_t k = edges_[q];
                if (seen_[k] == query_) continue;
                seen_[k] = query_;
                f(k);
            }
        }
    }
}

int Edge_Grid::Classify(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;
    const double d = reach_;
    // A point beyond the chain's box is outside it (unless it is near the box's border).
    if (x < x0_ - d || x > x1_ + d || y < y0_ - d || y > y1_ + d) return 0;
    // Near an edge: within a bound far above the rounding of the differences and products
    // of the edge's and the point's coordinates that a crossing test computes (the grid lists
    // every edge within the wider near distance in the cells around the point).
    bool near = false;
    each_edge_in(column(x - d), column(x + d), row(y - d), row(y + d), [&](uint32_t k) {
        if (near) return;
        const auto [ax, ay] = v_[k - 1];
        const auto [bx, by] = v_[k];
        const double ex = bx - ax, ey = by - ay, px = x - ax, py = y - ay;
        const double t = std::clamp((ex * px + ey * py) / (ex * ex + ey * ey), 0.0, 1.0);
        const double qx = t * ex - px, qy = t * ey - py;
        const double bound = std::min(d, kRelativeNear * (std::fabs(ex) + std::fabs(ey) + std::fabs(px) + std::fabs(py)));
        if (qx * qx + qy * qy <= bound * bound) near = true;
    });
    if (near) return -1;
    // A ray parallel to an axis, towards the nearest side of the grid in cells, and the
    // edges that cross it (half-open in the other coordinate, so that each vertex on the
    // ray's line counts on one side only).
    const int i = column(x), j = row(y);
    const int up = ny_ - j, down = j + 1, right = nx_ - i, left = i + 1;
    const int fewest = std::min({up, down, right, left});
    int count = 0;
    if (fewest == up || fewest == down) {
        const bool upward = fewest == up;
        each_edge_in(i, i, upward ? j : 0, upward ? ny_ - 1 : j, [&](uint32_t k) {
            const auto [ax, ay] = v_[k - 1];
            const auto [bx, by] = v_[k];
            if ((ax <= x) == (bx <= x)) return;
            const double ex = bx - ax;
            // ex (y - the edge's height at x)
            const double s = ex * (y - ay) - (by - ay) * (x - ax);
            const bool above = (s < 0) == (ex > 0);
            if (above == upward) ++count;
        });
    } else {
        const bool rightward = fewest == right;
        each_edge_in(rightward ? i : 0, rightward ? nx_ - 1 : i, j, j, [&](uint32_t k) {
            const auto [ax, ay] = v_[k - 1];
            const auto [bx, by] = v_[k];
            if ((ay <= y) == (by <= y)) return;
            const double ey = by - ay;
            // ey (x - the edge's abscissa at y)
            const double s = ey * (x - ax) - (bx - ax) * (y - ay);
            const bool beyond = (s < 0) == (ey > 0);
            if (beyond == rightward) ++count;
        });
    }
    return count % 2 == 1 ? 4 : 0;
}

}  // namespace tgf_detail
