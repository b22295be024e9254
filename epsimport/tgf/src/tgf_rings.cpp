/*
 * Converts contours between two representations: node lists, where a start point is followed by
 * one end point per segment, and doubly linked LCx elements that hold both end points, direction
 * or centre, sweep and box. A ring function handles the element list, a contour function wraps it
 * with header and count, and the tree and group functions apply that contour by contour. A closed
 * ring is recognised by its first element having a non-null previous link, while an open chain
 * leaves it null. Sources are only read, and results are allocated in the zone passed in or the
 * new group's own.
 */
#include "tgf_rings.h"

#include <algorithm>
#include <cmath>

#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_copies.h"
#include "tgf_records.h"
#include "tgf_tree_walk.h"

namespace {

// |a - b| within (|a| + 1) * 1e-6.
bool skip_close(double a, double b) { return std::fabs(a - b) <= (std::fabs(a) + 1) * 1e-6; }
// Strict form of the same test, used for closing a ring. The tolerance grows with the first
// argument: 1e-6 at 0, but 0.001 at 999.
bool close_close(double a, double b) { return std::fabs(a - b) < (std::fabs(a) + 1) * 1e-6; }

// tail addresses the link to fill next, starting at the caller's head pointer, so the first node
// needs no special case. On failure tail stays put and the nodes already linked remain valid.
TGF_LC_Node* append_node(TGF_LC_Node**& tail, VM_Zone zone, int32_t type, double x, double y,
                         double r) {
    TGF_LC_Node* n = TGF_LC_Node_Create(zone, type, static_cast<float>(x), static_cast<float>(y),
                                        static_cast<float>(r));
    if (n != nullptr) {
        *tail = n;
        tail = &n->next;
    }
    return n;
}

// Gives a group with the source's name and attributes; callers fill in root afterwards.
TGF_Signet* new_group_like(const TGF_Signet* group) {
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    if (out != nullptr) TGF_Signet_Copy_Attributes(group, out);
    return out;
}

}  // namespace

// Yields one node more than there are elements: three lines give a start node and three end nodes,
// the last repeating the start if the ring is closed. Coordinates narrow from double to float. An
// arc passes on its radius but not its centre, which the reverse conversion has to work out again.
TGF_LC_Node* TGF_LCx_Ring_To_Nodes(const TGF_LCx* first, VM_Zone zone) {
    if (first == nullptr) return nullptr;
    TGF_LC_Node* head = nullptr;
    TGF_LC_Node** tail = &head;
    if (append_node(tail, zone, 0, first->sx, first->sy, 0) == nullptr) return nullptr;
    const TGF_LCx* e = first;
    do {
        bool circle = e->L_C == TGF_CIRCLE;
        if (append_node(tail, zone, circle ? 1 : 0, e->ex, e->ey, circle ? e->radius : 0) == nullptr) {
            break;
        }
        // A null link ends an open chain and a return to first ends a closed ring.
        e = e->next;
    } while (e != nullptr && e != first);
    return head;
}

TGF_Contour* TGF_Contour_LCx_To_Node_Contour(const TGF_Contour* contour, VM_Zone zone) {
    if (contour == nullptr || contour->kind != TGF_KIND_LCX) return nullptr;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, zone);
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    // The extra one is the start node.
    c->count = contour->count + 1;
    c->elements = TGF_LCx_Ring_To_Nodes(static_cast<const TGF_LCx*>(contour->elements), zone);
    return c;
}

// Builds one element per node after the first, each starting where the last one ended. Returns
// null if there is no node or every node coincides with the start.
TGF_LCx* TGF_Nodes_To_LCx_Ring(const TGF_LC_Node* first, VM_Zone zone) {
    if (first == nullptr) return nullptr;
    double cx = first->x, cy = first->y;
    TGF_LCx* head = nullptr;
    TGF_LCx* last = nullptr;
    for (const TGF_LC_Node* n = first->next; n != nullptr; n = n->next) {
        // The current point does not move on a skip, so tiny steps add up instead of vanishing.
        // From 0, a node at 6e-7 is dropped, but the next at 1.2e-6 produces an element from 0 to
        // 1.2e-6.
        if (skip_close(cx, n->x) && skip_close(cy, n->y)) continue;
        TGF_LCx* e = TGF_LCx_Create(zone);
        if (e == nullptr) break;
        e->previous = last;
        if (last != nullptr) {
            last->next = e;
        } else {
            head = e;
        }
        last = e;
        e->sx = cx;
        e->sy = cy;
        e->ex = n->x;
        e->ey = n->y;
        e->colour = -1;
        bool circle = false;
        if (n->type == 1) {
            double ccx = 0, ccy = 0;
            // The node holds only a radius, so the centre comes from both end points. If none can
            // be found, circle stays false and the segment becomes a straight line.
            if (TGF_Circle_Centre_Double(e->sx, e->sy, e->ex, e->ey, n->radius, &ccx, &ccy)) {
                circle = true;
                e->L_C = TGF_CIRCLE;
                e->a = ccx;
                e->b = ccy;
                e->radius = n->radius;
                e->Te = TGF_Sweep_Angle(e->sx - ccx, e->sy - ccy, e->ex - ccx, e->ey - ccy, e->radius);
                TGF_Box_Double b{};
                TGF_Arc_Ordered(&b, e->sx, e->sy, e->ex, e->ey, ccx, ccy, e->radius);
                e->xmin = b.xmin;
                e->xmax = b.xmax;
                e->ymin = b.ymin;
                e->ymax = b.ymax;
            }
        }
        if (!circle) {
            e->L_C = TGF_LINE;
            // For a line, a and b hold the direction vector; for a circle they hold the centre.
            e->a = e->ex - e->sx;
            e->b = e->ey - e->sy;
            e->Te = 1.0;
            e->radius = 0;
            e->xmin = std::min(e->sx, e->ex);
            e->xmax = std::max(e->sx, e->ex);
            e->ymin = std::min(e->sy, e->ey);
            e->ymax = std::max(e->sy, e->ey);
        }
        cx = e->ex;
        cy = e->ey;
    }
    // A lone element never closes on itself, because its end has already failed the looser test
    // against its start.
    if (head != nullptr && close_close(head->sx, last->ex) && close_close(head->sy, last->ey)) {
        head->previous = last;
        last->next = head;
        // Snaps the end so that both sides of the closing joint hold identical coordinates.
        last->ex = head->sx;
        last->ey = head->sy;
    }
    return head;
}

TGF_Contour* TGF_Contour_Node_To_LCx_Contour(const TGF_Contour* contour, VM_Zone zone) {
    if (contour == nullptr || contour->kind != TGF_KIND_NODES) return nullptr;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_LCX, zone);
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    TGF_LCx* ring = TGF_Nodes_To_LCx_Ring(static_cast<const TGF_LC_Node*>(contour->elements), zone);
    c->elements = ring;
    c->count = contour->count - 1;
    TGF_Element_List_Bounds(&c->bounds, ring);
    // Needs both the source's closed flag and ends that really met, as shown by the previous link.
    c->closed = (ring != nullptr && contour->closed && ring->previous != nullptr) ? 1 : 0;
    return c;
}

TGF_LCx* TGF_LCx_Ring_Copy(const TGF_LCx* first, VM_Zone zone) {
    if (first == nullptr) return nullptr;
    TGF_LCx* head = nullptr;
    TGF_LCx* last = nullptr;
    const TGF_LCx* e = first;
    do {
        TGF_LCx* c = TGF_LCx_Create(zone);
        if (c == nullptr) break;
        *c = *e;
        // The struct assignment also copied links that point into the source, so both are replaced
        // before the copy is chained.
        c->next = nullptr;
        c->previous = last;
        if (last != nullptr) {
            last->next = c;
        } else {
            head = c;
        }
        last = c;
        e = e->next;
    } while (e != nullptr && e != first);
    // Closes the copy only if the source was closed.
    if (head != nullptr && first->previous != nullptr) {
        head->previous = last;
        last->next = head;
    }
    return head;
}

TGF_Contour* TGF_Contour_Copy_LCx(const TGF_Contour* contour, VM_Zone zone) {
    if (contour == nullptr || contour->kind != TGF_KIND_LCX) return nullptr;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_LCX, zone);
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    c->count = contour->count;
    c->elements = TGF_LCx_Ring_Copy(static_cast<const TGF_LCx*>(contour->elements), zone);
    return c;
}

TGF_Contour* TGF_Contour_Tree_LCx_To_Nodes(const TGF_Contour* first, VM_Zone zone) {
    // The callback receives just the contour, so the zone travels in the capture.
    return tgf_detail::Convert_Tree(first, [zone](const TGF_Contour* c) {
        return TGF_Contour_LCx_To_Node_Contour(c, zone);
    });
}

TGF_Contour* TGF_Contour_Tree_Nodes_To_LCx(const TGF_Contour* first, VM_Zone zone) {
    return tgf_detail::Convert_Tree(first, [zone](const TGF_Contour* c) {
        return TGF_Contour_Node_To_LCx_Contour(c, zone);
    });
}

TGF_Contour* TGF_Contour_Tree_Copy_LCx(const TGF_Contour* first, VM_Zone zone) {
    return tgf_detail::Convert_Tree(first, [zone](const TGF_Contour* c) { return TGF_Contour_Copy_LCx(c, zone); });
}

TGF_Contour* TGF_Contour_Subtree_Copy_LCx(const TGF_Contour* contour, VM_Zone zone) {
    return tgf_detail::Convert_Subtree(contour,
                                       [zone](const TGF_Contour* c) { return TGF_Contour_Copy_LCx(c, zone); });
}

TGF_Signet* TGF_Signet_LCx_To_Nodes(const TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = new_group_like(group);
    // The new group must exist first, since its zone holds the converted contours. The group is
    // returned even if its root ends up null.
    if (out != nullptr) out->root = TGF_Contour_Tree_LCx_To_Nodes(group->root, out->zone);
    return out;
}

TGF_Signet* TGF_Signet_Nodes_To_LCx(const TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = new_group_like(group);
    if (out != nullptr) out->root = TGF_Contour_Tree_Nodes_To_LCx(group->root, out->zone);
    return out;
}

TGF_Signet* TGF_Signet_Copy_LCx(const TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = new_group_like(group);
    if (out != nullptr) out->root = TGF_Contour_Tree_Copy_LCx(group->root, out->zone);
    return out;
}
