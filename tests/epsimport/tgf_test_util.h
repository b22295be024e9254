// Builders of contour-kit records for the tests.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_records.h"
#include "vm_memory.h"

using Tgf_Points = std::vector<std::pair<float, float>>;

// A kind-0 contour of the points (each record of the given kind), its box computed.
inline TGF_Contour* Tgf_Point_Contour(const Tgf_Points& points, bool closed = true,
                                      int32_t kind = TGF_POINT_CORNER, VM_Zone zone = 0) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, zone);
    TGF_Signet holder{};
    holder.zone = zone;
    TGF_Contour_Alloc_Points(&holder, c, static_cast<int32_t>(points.size()));
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    for (size_t i = 0; i < points.size(); ++i) {
        p[i] = {kind, points[i].first, points[i].second};
    }
    c->closed = closed ? 1 : 0;
    TGF_Contour_Compute_Bounds(c);
    return c;
}

// A closed square of side s at (x, y), repeating its first point at the end.
inline TGF_Contour* Tgf_Square(float x, float y, float s) {
    return Tgf_Point_Contour({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
}

// A kind-1 contour of line nodes through the points.
inline TGF_Contour* Tgf_Node_Contour(const Tgf_Points& points, bool closed = true) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, 0);
    for (auto& [x, y] : points) {
        TGF_Contour_Append_Node(c, 0, 0, x, y, 0);
    }
    c->closed = closed ? 1 : 0;
    TGF_Contour_Compute_Bounds(c);
    return c;
}

class Tgf_Cout_Capture {
public:
    Tgf_Cout_Capture() : old_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~Tgf_Cout_Capture() { std::cout.rdbuf(old_); }
    std::string Text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* old_;
};

class Tgf_Balance_Test : public ::testing::Test {
protected:
    void SetUp() override { start_ = VM_State.VM_Used; }
    void TearDown() override { EXPECT_EQ(VM_State.VM_Used, start_) << "memory not given back"; }

private:
    int32_t start_ = 0;
};
