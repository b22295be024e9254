/*
 * Creates, resizes, links and frees the records that contours and groups are built from. Each
 * block belongs to a zone, and freeing needs the same zone and size as the allocation, so sizes
 * are worked out again from the stored counts, which must match the storage. A contour's kind
 * decides what its elements pointer refers to. Groups are counted by reference and are taken apart
 * with the last release, while contours have a single owner and are freed singly or as trees.
 * Creation reports failure through a null pointer, false or an unchanged count.
 */
#include "tgf_records.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

template <class T>
T* zalloc(VM_Zone zone) {
    return static_cast<T*>(VM_Alloc(static_cast<int32_t>(sizeof(T)), zone));
}

// The type supplies the size, so a record must be freed as the type it was allocated as. The
// pointer passed in is cleared, which is why list walks read next beforehand.
template <class T>
void zfree(T*& record, VM_Zone zone) {
    VM_Free(static_cast<int32_t>(sizeof(T)), record, zone);
    record = nullptr;
}

// Callers that test the result treat a negative value as a size that cannot be allocated.
int32_t floats(int64_t n) { return VM_Array_Bytes(n, sizeof(float)); }

// The box starts inside out, so the first point merged by minimum and maximum replaces all four
// limits.
void reset_box(TGF_Box& box) {
    box.xmin = box.ymin = 1e35f;
    box.xmax = box.ymax = -1e35f;
}

// Kind selects the cast and count gives the size of the array kinds, so neither may change while
// old storage is attached. For points and nodes the separate node_list is freed as well.
void free_elements(TGF_Contour* c, VM_Zone zone) {
    switch (c->kind) {
        case TGF_KIND_POINTS: {
            auto* points = static_cast<TGF_Point_Triple*>(c->elements);
            TGF_Point_Array_Free(&points, c->count, zone);
            TGF_Free_Node_List(&c->node_list, zone);
            break;
        }
        case TGF_KIND_NODES: {
            auto* nodes = static_cast<TGF_LC_Node*>(c->elements);
            TGF_Free_Node_List(&nodes, zone);
            TGF_Free_Node_List(&c->node_list, zone);
            break;
        }
        case TGF_KIND_XY: {
            auto* arrays = static_cast<TGF_XY_Arrays*>(c->elements);
            TGF_XY_Arrays_Free(&arrays, c->count, zone);
            break;
        }
        case TGF_KIND_POLY: {
            auto* segments = static_cast<TGF_Poly_Segment*>(c->elements);
            TGF_Poly_List_Free(&segments, zone);
            break;
        }
        case TGF_KIND_BSPLINE: {
            auto* segments = static_cast<TGF_BSpline_Segment*>(c->elements);
            TGF_BSpline_List_Free(&segments, zone);
            break;
        }
        case TGF_KIND_LCX: {
            auto* ring = static_cast<TGF_LCx*>(c->elements);
            TGF_LCx_Ring_Free(&ring, zone);
            break;
        }
        default:
            break;
    }
    c->elements = nullptr;
}

}  // namespace

void TGF_Signet_Create(TGF_Signet** out, const LIB_String& name) {
    if (out == nullptr) {
        return;
    }
    *out = nullptr;
    void* memory = VM_Alloc(static_cast<int32_t>(sizeof(TGF_Signet)), 0);
    if (memory == nullptr) {
        return;
    }
    // The group holds a LIB_String, so it is constructed in place, and TGF_Signet_Release has to
    // call the destructor itself. The creator receives the one reference.
    auto* group = new (memory) TGF_Signet{};
    group->zone = 0;
    group->name = LIB_String(VM_Zone{0});
    group->name.Assign(name);
    group->copy_on_ref = 1;
    group->ref_count = 1;
    reset_box(group->EE);
    reset_box(group->BB);
    group->colour_key = -1;
    group->LSB = 1e35f;
    group->RSB = -1e35f;
    *out = group;
}

void TGF_Contour_Create(TGF_Contour** out, int32_t kind, VM_Zone zone) {
    if (out == nullptr) {
        return;
    }
    *out = zalloc<TGF_Contour>(zone);
    if (*out == nullptr) {
        return;
    }
    reset_box((*out)->bounds);
    (*out)->colour_index = -1;
    (*out)->kind = kind;
}

void TGF_Contour_Alloc_Points(TGF_Signet* group, TGF_Contour* contour, int32_t n) {
    if (contour == nullptr) {
        return;
    }
    VM_Zone zone = group == nullptr ? 0 : group->zone;
    auto* old = static_cast<TGF_Point_Triple*>(contour->elements);
    // The old points are discarded, not carried over, and need the old count for their size. Count
    // rises again only when the new block exists, so a failure leaves an empty contour rather than
    // a count without storage.
    TGF_Point_Array_Free(&old, contour->count, zone);
    contour->elements = nullptr;
    contour->count = 0;
    if (n <= 0) {
        return;
    }
    int32_t bytes = VM_Array_Bytes(n, sizeof(TGF_Point_Triple));
    contour->elements = bytes < 0 ? nullptr : VM_Alloc(bytes, zone);
    if (contour->elements != nullptr) {
        contour->count = n;
    }
}

void TGF_Contour_Resize_Points(TGF_Signet* group, TGF_Contour* contour, int32_t n) {
    if (contour == nullptr) {
        return;
    }
    VM_Zone zone = group == nullptr ? 0 : group->zone;
    if (n < 0) {
        n = 0;
    }
    int32_t old_bytes = VM_Array_Bytes(contour->count, sizeof(TGF_Point_Triple));
    int32_t new_bytes = VM_Array_Bytes(n, sizeof(TGF_Point_Triple));
    if (new_bytes < 0) {
        return;
    }
    void* block = contour->elements;
    // A null result is a failure only if bytes were asked for; resizing to zero may rightly end
    // with no block.
    if (TGF_Resize_Block(old_bytes, new_bytes, &block, zone) == nullptr && new_bytes > 0) {
        return;  // memory short: the old records stay
    }
    contour->elements = block;
    contour->count = n;
}

void TGF_Font_Table_Create(TGF_Font_Table** out) {
    if (out == nullptr) {
        return;
    }
    *out = zalloc<TGF_Font_Table>(0);
    if (*out != nullptr) {
        reset_box((*out)->bounds);
    }
}

void TGF_Font_Table_Free(TGF_Font_Table** table) {
    if (table == nullptr || *table == nullptr) {
        return;
    }
    // Groups may have other holders, so each slot gives up its reference instead of destroying the
    // group.
    for (TGF_Signet*& group : (*table)->groups) {
        TGF_Signet_Release(&group);
    }
    TGF_Signet_Ref_List_Free(&(*table)->extra, 0);
    TGF_Signet_Ref_List_Free(&(*table)->second, 0);
    zfree(*table, 0);
}

namespace {
// Goes up whenever contours are freed, so a holder of contour pointers can compare two readings to
// learn whether any may have gone stale.
uint64_t contour_frees = 0;
}  // namespace

uint64_t TGF_Contour_Frees() { return contour_frees; }

// Frees this one contour with its elements. Siblings and inner contours are not followed, so their
// links have to be saved first.
void TGF_Contour_Free(TGF_Contour** contour, VM_Zone zone) {
    if (contour == nullptr || *contour == nullptr) {
        return;
    }
    ++contour_frees;
    free_elements(*contour, zone);
    zfree(*contour, zone);
}

void TGF_Contour_Free_Tree(TGF_Contour** head, VM_Zone zone) {
    if (head == nullptr) {
        return;
    }
    // Without recursion: trees may nest thousands of levels deep.
    std::vector<TGF_Contour*> pending;
    if (*head != nullptr) {
        pending.push_back(*head);
    }
    *head = nullptr;
    while (!pending.empty()) {
        TGF_Contour* c = pending.back();
        pending.pop_back();
        // Both links are read while c still exists, as the call below frees it.
        if (c->next != nullptr) pending.push_back(c->next);
        if (c->first_inner != nullptr) pending.push_back(c->first_inner);
        TGF_Contour_Free(&c, zone);
    }
}

// Frees the contour and all inside it, but not its siblings. The pointer comes by value, so the
// caller must unlink the contour and drop its own copy.
void TGF_Contour_Free_Tree_Root(TGF_Contour* contour, VM_Zone zone) {
    if (contour == nullptr) {
        return;
    }
    TGF_Contour_Free_Tree(&contour->first_inner, zone);
    TGF_Contour_Free(&contour, zone);
}

// Gives up one reference. Going from 2 to 1 leaves the caller's pointer as it was, although the
// reference is spent; going from 1 to 0 clears it, and a group in the default zone is destroyed
// along with its contours.
void TGF_Signet_Release(TGF_Signet** group) {
    if (group == nullptr || *group == nullptr) {
        return;
    }
    TGF_Signet* g = *group;
    if (--g->ref_count < 1) {
        // The contours of a group with its own zone go with the zone.
        if (g->root != nullptr) ++contour_frees;
        TGF_Signet_Forget_Filing(g);
        if (VM_Zone_Is_Default(g)) {
            // The tree hangs on the group record, so it goes first, then the members through the
            // destructor, and the memory last.
            TGF_Contour_Free_Tree(&g->root, 0);
            g->~TGF_Signet();
            VM_Free(static_cast<int32_t>(sizeof(TGF_Signet)), g, 0);
        }
        *group = nullptr;
    }
}

void TGF_Signet_Ref_List_Free(TGF_Colour_Group_Node** list, VM_Zone zone) {
    if (list == nullptr) {
        return;
    }
    // Done while the nodes still exist, so the index is not left referring to freed ones.
    TGF_Colour_Group_Index_Forget(list);
    TGF_Colour_Group_Node* node = *list;
    while (node != nullptr) {
        TGF_Colour_Group_Node* next = node->next;
        TGF_Signet_Release(&node->group);
        zfree(node, zone);
        node = next;
    }
    *list = nullptr;
}

TGF_LC_Node* TGF_LC_Node_Create(VM_Zone zone, int32_t type, float x, float y, float radius) {
    auto* node = zalloc<TGF_LC_Node>(zone);
    if (node != nullptr) {
        node->type = type;
        node->x = x;
        node->y = y;
        node->radius = radius;
    }
    return node;
}

// A contour of kind nodes takes the node into its elements and counts it; other kinds take it into
// node_list, which count does not cover.
bool TGF_Contour_Append_Node(TGF_Contour* contour, VM_Zone zone, int32_t type, float x, float y,
                             float radius) {
    if (contour == nullptr) {
        return false;
    }
    TGF_LC_Node* node = TGF_LC_Node_Create(zone, type, x, y, radius);
    if (node == nullptr) {
        return false;
    }
    // link points at the pointer to be filled, so an empty list needs no special case. Each append
    // walks the whole list, which adds up for long ones.
    TGF_LC_Node** link = contour->kind == TGF_KIND_NODES
                             ? reinterpret_cast<TGF_LC_Node**>(&contour->elements)
                             : &contour->node_list;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = node;
    if (contour->kind == TGF_KIND_NODES) {
        ++contour->count;
    }
    return true;
}

TGF_LCx* TGF_LCx_Create(VM_Zone zone) {
    auto* element = zalloc<TGF_LCx>(zone);
    if (element != nullptr) {
        element->colour = -1;
        // circle_param divides by Te and rejects values that are not positive, so a new element
        // starts with a usable one.
        element->Te = 1.0;
    }
    return element;
}

// The ring is circular in both directions, so first->previous is the last element and no walk is
// needed. A single element points to itself. The contour owns the element afterwards, but only if
// true is returned.
bool TGF_Contour_Append_LCx(TGF_Contour* contour, TGF_LCx* element) {
    if (contour == nullptr || element == nullptr || contour->kind != TGF_KIND_LCX) {
        return false;
    }
    auto* first = static_cast<TGF_LCx*>(contour->elements);
    if (first == nullptr) {
        element->next = element->previous = element;
        contour->elements = element;
    } else {
        TGF_LCx* last = first->previous;
        last->next = element;
        element->previous = last;
        element->next = first;
        first->previous = element;
    }
    ++contour->count;
    return true;
}

void TGF_BSpline_Segment_Create(VM_Zone zone, TGF_BSpline_Segment** out, int32_t count,
                                int32_t order) {
    if (out == nullptr) {
        return;
    }
    *out = nullptr;
    auto* s = zalloc<TGF_BSpline_Segment>(zone);
    if (s == nullptr) {
        return;
    }
    // Stored before the arrays are allocated, because TGF_BSpline_Segment_Free works out the sizes
    // from them if an allocation fails halfway. Order 4 with count 7 gives 11 knots and 7 values
    // in each of x, y, z and w. A count below 1 gives a record without arrays.
    s->order = order;
    s->n = count;
    if (count >= 1) {
        int32_t knot_bytes = floats(static_cast<int64_t>(order) + count);
        int32_t bytes = floats(count);
        s->knots = knot_bytes > 0 ? static_cast<float*>(VM_Alloc(knot_bytes, zone)) : nullptr;
        s->x = static_cast<float*>(VM_Alloc(bytes, zone));
        s->y = static_cast<float*>(VM_Alloc(bytes, zone));
        s->z = static_cast<float*>(VM_Alloc(bytes, zone));
        s->w = static_cast<float*>(VM_Alloc(bytes, zone));
        if ((knot_bytes > 0 && s->knots == nullptr) || s->x == nullptr || s->y == nullptr ||
            s->z == nullptr || s->w == nullptr) {
            TGF_BSpline_Segment_Free(&s, zone);
            return;
        }
    }
    *out = s;
}

// Adds the segment at the end of the list. The contour must already be of the B-spline kind, as
// the cast is not checked, and its count is left alone. On failure the list stays unchanged.
void TGF_Contour_Create_BSpline_Segment(VM_Zone zone, TGF_Contour* contour, int32_t count,
                                        int32_t order) {
    if (contour == nullptr) {
        return;
    }
    TGF_BSpline_Segment* segment = nullptr;
    TGF_BSpline_Segment_Create(zone, &segment, count, order);
    if (segment == nullptr) {
        return;
    }
    auto** link = reinterpret_cast<TGF_BSpline_Segment**>(&contour->elements);
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = segment;
}

void TGF_Poly_Segment_Create(VM_Zone zone, TGF_Poly_Segment** out, int32_t nx, int32_t ny,
                             int32_t nz, int32_t nw) {
    if (out == nullptr) {
        return;
    }
    *out = nullptr;
    auto* s = zalloc<TGF_Poly_Segment>(zone);
    if (s == nullptr) {
        return;
    }
    // These are highest indices, not lengths: 3 means 4 values, 0 means one, and any negative
    // number becomes -1 for an absent array. That value makes the size in TGF_Poly_Segment_Free
    // come out as -1 + 1 = 0.
    s->nx = nx < 0 ? -1 : nx;
    s->ny = ny < 0 ? -1 : ny;
    s->nz = nz < 0 ? -1 : nz;
    s->nw = nw < 0 ? -1 : nw;
    bool ok = true;
    auto make = [&](int32_t n, float*& array) {
        if (n >= 0) {
            int32_t bytes = floats(static_cast<int64_t>(n) + 1);
            array = bytes > 0 ? static_cast<float*>(VM_Alloc(bytes, zone)) : nullptr;
            ok = ok && array != nullptr;
        }
    };
    make(s->nx, s->X);
    make(s->ny, s->Y);
    make(s->nz, s->Z);
    make(s->nw, s->W);
    // An absent array does not count as a failure; one that was wanted and not obtained discards
    // the whole segment.
    if (!ok) {
        TGF_Poly_Segment_Free(&s, zone);
        return;
    }
    *out = s;
}

// Replaces elements without freeing them, so they must be null or already released. If the arrays
// cannot be allocated, the empty record stays attached with count 0, and a later resize can fill
// it.
void TGF_Contour_Create_XY_Arrays(TGF_Contour* contour, int32_t count, VM_Zone zone) {
    if (contour == nullptr) {
        return;
    }
    auto* arrays = zalloc<TGF_XY_Arrays>(zone);
    if (arrays == nullptr) {
        return;
    }
    contour->elements = arrays;
    contour->count = 0;
    if (count > 0) {
        int32_t bytes = floats(count);
        arrays->x = bytes > 0 ? static_cast<float*>(VM_Alloc(bytes, zone)) : nullptr;
        arrays->y = bytes > 0 ? static_cast<float*>(VM_Alloc(bytes, zone)) : nullptr;
        if (arrays->x == nullptr || arrays->y == nullptr) {
            VM_Free(bytes, arrays->x, zone);
            VM_Free(bytes, arrays->y, zone);
            arrays->x = arrays->y = nullptr;
            return;
        }
        contour->count = count;
    }
}

void TGF_Contour_Resize_XY_Arrays(TGF_Contour* contour, int32_t count, VM_Zone zone) {
    if (contour == nullptr) {
        return;
    }
    if (contour->elements == nullptr) {
        TGF_Contour_Create_XY_Arrays(contour, count, zone);
        return;
    }
    if (count < 0) {
        count = 0;
    }
    auto* arrays = static_cast<TGF_XY_Arrays*>(contour->elements);
    int32_t old_bytes = floats(contour->count);
    int32_t new_bytes = floats(count);
    if (new_bytes < 0) {
        return;
    }
    void* x = arrays->x;
    void* y = arrays->y;
    if (new_bytes > 0) {
        // Both new arrays are obtained before either old one is freed, so x and y stay the same
        // length even if memory runs out.
        void* nx = VM_Alloc(new_bytes, zone);
        void* ny = VM_Alloc(new_bytes, zone);
        if (nx == nullptr || ny == nullptr) {
            VM_Free(new_bytes, nx, zone);
            VM_Free(new_bytes, ny, zone);
            return;  // the old arrays stay
        }
        // Copies the shorter of the two sizes: going from 10 points to 4 keeps 16 bytes of each
        // array, and going from 4 to 10 also copies 16.
        int32_t keep = old_bytes < new_bytes ? old_bytes : new_bytes;
        VM_Copy_Block(keep, x, nx);
        VM_Copy_Block(keep, y, ny);
        VM_Free(old_bytes, x, zone);
        VM_Free(old_bytes, y, zone);
        arrays->x = static_cast<float*>(nx);
        arrays->y = static_cast<float*>(ny);
    } else {
        // Resizing to zero drops the arrays but keeps the record, so elements does not become
        // null.
        VM_Free(old_bytes, x, zone);
        VM_Free(old_bytes, y, zone);
        arrays->x = arrays->y = nullptr;
    }
    contour->count = count;
}

void* TGF_Resize_Block(int32_t old_size, int32_t new_size, void** pointer, VM_Zone zone) {
    return VM_Realloc_Into(old_size, new_size, pointer, zone);
}

// n must be the count the array was allocated with, since the size is computed from it.
void TGF_Point_Array_Free(TGF_Point_Triple** array, int32_t n, VM_Zone zone) {
    if (array == nullptr) {
        return;
    }
    VM_Free(VM_Array_Bytes(n, sizeof(TGF_Point_Triple)), *array, zone);
    *array = nullptr;
}

void TGF_Free_Node_List(TGF_LC_Node** head, VM_Zone zone) {
    if (head == nullptr) {
        return;
    }
    TGF_LC_Node* node = *head;
    while (node != nullptr) {
        TGF_LC_Node* next = node->next;
        zfree(node, zone);
        node = next;
    }
    *head = nullptr;
}

// The record does not know its own length, so n has to be the contour's count from before any
// change.
void TGF_XY_Arrays_Free(TGF_XY_Arrays** arrays, int32_t n, VM_Zone zone) {
    if (arrays == nullptr || *arrays == nullptr) {
        return;
    }
    VM_Free(floats(n), (*arrays)->x, zone);
    VM_Free(floats(n), (*arrays)->y, zone);
    zfree(*arrays, zone);
}

void TGF_Poly_Segment_Free(TGF_Poly_Segment** segment, VM_Zone zone) {
    if (segment == nullptr || *segment == nullptr) {
        return;
    }
    TGF_Poly_Segment* s = *segment;
    VM_Free(floats(static_cast<int64_t>(s->nx) + 1), s->X, zone);
    VM_Free(floats(static_cast<int64_t>(s->ny) + 1), s->Y, zone);
    VM_Free(floats(static_cast<int64_t>(s->nz) + 1), s->Z, zone);
    VM_Free(floats(static_cast<int64_t>(s->nw) + 1), s->W, zone);
    zfree(*segment, zone);
}

void TGF_Poly_List_Free(TGF_Poly_Segment** head, VM_Zone zone) {
    if (head == nullptr) {
        return;
    }
    TGF_Poly_Segment* s = *head;
    while (s != nullptr) {
        TGF_Poly_Segment* next = s->next;
        TGF_Poly_Segment_Free(&s, zone);
        s = next;
    }
    *head = nullptr;
}

void TGF_BSpline_Segment_Free(TGF_BSpline_Segment** segment, VM_Zone zone) {
    if (segment == nullptr || *segment == nullptr) {
        return;
    }
    TGF_BSpline_Segment* s = *segment;
    VM_Free(floats(static_cast<int64_t>(s->order) + s->n), s->knots, zone);
    for (float* array : {s->x, s->y, s->z, s->w}) {
        VM_Free(floats(s->n), array, zone);
    }
    zfree(*segment, zone);
}

void TGF_BSpline_List_Free(TGF_BSpline_Segment** head, VM_Zone zone) {
    if (head == nullptr) {
        return;
    }
    TGF_BSpline_Segment* s = *head;
    while (s != nullptr) {
        TGF_BSpline_Segment* next = s->next;
        TGF_BSpline_Segment_Free(&s, zone);
        s = next;
    }
    *head = nullptr;
}

// Stops at null or on return to the first element, so open chains and closed rings are both freed
// once through. Next is read before e is released.
void TGF_LCx_Ring_Free(TGF_LCx** head, VM_Zone zone) {
    if (head == nullptr || *head == nullptr) {
        return;
    }
    TGF_LCx* first = *head;
    TGF_LCx* e = first;
    do {
        TGF_LCx* next = e->next;
        zfree(e, zone);
        e = next;
    } while (e != nullptr && e != first);
    *head = nullptr;
}

double TGF_Abs(float x) { return std::fabs(static_cast<double>(x)); }
double TGF_Sqrt(float x) { return std::sqrt(static_cast<double>(x)); }
double TGF_Atan2(float y, float x) {
    return std::atan2(static_cast<double>(y), static_cast<double>(x));
}
double TGF_Cos(float x) { return std::cos(static_cast<double>(x)); }
double TGF_Sin(float x) { return std::sin(static_cast<double>(x)); }
// Zero and NaN both give -1, so the result is never 0.
double TGF_Sign(float x) { return x > 0.0f ? 1.0 : -1.0; }
