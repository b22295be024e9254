// A uniform grid of a closed vertex chain's edges, for telling many points inside or outside
// the chain by reading only the edges near each point and along a short axis-parallel ray.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tgf_detail {

class Edge_Grid {
public:
    using Vertices = std::vector<std::pair<double, double>>;

    // The grid of the edges v[i-1] -> v[i], or null when the chain does not close exactly
    // (v.back() != v.front()), has a coordinate that is not finite, or spans no area in
    // either direction. The vertices are read, not kept: they must outlive the grid.
    static std::unique_ptr<Edge_Grid> Build(const Vertices& v);

    // 4 when (x, y) lies inside the chain (odd crossing parity), 0 when outside, -1 when it
    // lies so near an edge that rounding might sway a crossing test (the caller decides such
    // points by its own means).
    int Classify(double x, double y) const;

private:
    explicit Edge_Grid(const Vertices& v) : v_(v) {}

    int column(double x) const;
    int row(double y) const;
    template <class F>
    void each_edge_in(int i0, int i1, int j0, int j1, F&& f) const;

    const Vertices& v_;
    double x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0, cw_ = 1, ch_ = 1;
    double reach_ = 0;  // the widest distance still counted as near an edge
    int nx_ = 1, ny_ = 1;
    std::vector<uint32_t> start_;  // per cell, into edges_; one more than the cells
    std::vector<uint32_t> edges_;  // edge i stands for v[i-1] -> v[i]
    mutable std::vector<uint32_t> seen_;
    mutable uint32_t query_ = 0;
};

}  // namespace tgf_detail
