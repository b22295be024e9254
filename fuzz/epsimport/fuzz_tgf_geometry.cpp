// Byte-made outlines through the contour kit's geometry: point contours of corner, curve
// and tangent points become biarcs, line/arc contours and rings, then go through overlap
// removal, combination, the point conversions and simplification. Every operation must
// end, keep its working lists empty, and give back all its memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tgf_biarcs.h"
#include "tgf_booleans.h"
#include "tgf_bounds.h"
#include "tgf_group_ops.h"
#include "tgf_records.h"
#include "tgf_state.h"
#include "tgf_to_points.h"
#include "vm_memory.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    float coordinate() { return static_cast<int16_t>(byte() | (byte() << 8)) / 16.0f; }
};

// Up to 4 contours of 3 to 40 records each, closed on their first point; `size` becomes
// the larger side of the box of all their points.
std::vector<TGF_Contour*> read_contours(Reader& in, float& size) {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    std::vector<TGF_Contour*> out;
    while (in.more() && out.size() < 4) {
        int n = 3 + in.byte() % 38;
        TGF_Contour* c = nullptr;
        TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
        TGF_Contour_Alloc_Points(nullptr, c, n + 1);
        auto* p = static_cast<TGF_Point_Triple*>(c->elements);
        for (int i = 0; i < n; ++i) {
            int kind = 2 + in.byte() % 3;
            p[i] = {kind, in.coordinate(), in.coordinate()};
            x0 = any ? std::min(x0, p[i].x) : p[i].x;
            x1 = any ? std::max(x1, p[i].x) : p[i].x;
            y0 = any ? std::min(y0, p[i].y) : p[i].y;
            y1 = any ? std::max(y1, p[i].y) : p[i].y;
            any = true;
        }
        p[0].kind = TGF_POINT_START;
        p[n] = {TGF_POINT_CORNER, p[0].x, p[0].y};
        c->closed = 1;
        TGF_Contour_Compute_Bounds(c);
        out.push_back(c);
    }
    size = std::max(x1 - x0, y1 - y0);
    return out;
}

void check_lists() {
    if (TGF_State.Cut_Head != nullptr || TGF_State.Work_List != nullptr || TGF_State.Removal_List != nullptr ||
        TGF_State.Tangent_X != nullptr) {
        std::fprintf(stderr, "working lists left behind\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int32_t used = VM_State.VM_Used;
    Reader in{data, size};
    const uint8_t mode = in.byte();
    float extent = 0;
    std::vector<TGF_Contour*> contours = read_contours(in, extent);
    if (contours.empty()) return 0;
    TGF_Signet* a = nullptr;
    TGF_Signet* b = nullptr;
    TGF_Signet_Create(&a, LIB_String("A"));
    TGF_Signet_Create(&b, LIB_String("B"));
    for (size_t i = 0; i < contours.size(); ++i) {
        TGF_Signet* g = i % 2 == 0 ? a : b;
        g->root = TGF_Contour_Insert(g->root, contours[i]);
    }
    TGF_Signet_Update_Bounds(a);
    TGF_Signet_Update_Bounds(b);
    TGF_Signet* out = nullptr;
    switch (mode % 4) {
        case 0: TGF_Signet_Remove_Overlaps(a, &out); break;
        case 1: TGF_Signet_Remove_Overlaps_All_CCW(a, &out); break;
        case 2: TGF_Signet_Combine(a, b, 2, &out); break;
        default: TGF_Signet_Merge(a, b, &out); break;
    }
    check_lists();
    if (out != nullptr) {
        // The adaptive conversion's sample step and tolerance go with the outline's size
        // (0.5 and 0.1 up to 256 units): the same shapes at any size take the same ways
        // through it, and an outline of thousands of units at the fixed ones ran 40
        // rounds of 4000 samples, most of the target's time.
        const float scale = std::max(1.0f, extent / 256);
        TGF_Signet* points = (mode & 4) ? TGF_Signet_Copy_To_Points(out, 0.5f, 0.1f, 'B')
                                        : TGF_Signet_Copy_To_Points(out, 0.5f * scale, 0.1f * scale, 'A');
        check_lists();
        TGF_Signet_Simplify(points, 1e-6f);
        check_lists();
        TGF_Signet_Release(&points);
    }
    TGF_Signet* nodes = TGF_Signet_To_Node_Contours(a);
    check_lists();
    TGF_Signet_Mirror_X(nodes);
    TGF_Signet_Release(&nodes);
    for (TGF_Signet** g : {&out, &a, &b}) TGF_Signet_Release(g);
    if (VM_State.VM_Used != used) {
        std::fprintf(stderr, "memory not given back: %d bytes\n", VM_State.VM_Used - used);
        std::abort();
    }
    return 0;
}
