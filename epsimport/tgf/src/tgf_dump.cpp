/*
 * Writes contours and their geometry as readable text to standard output. A signet dump prints the
 * header values and then walks the contour tree; every contour prints the same block of general
 * data and hands its element storage to the dumper for its kind. The dumpers cast that storage
 * without checking the kind themselves, so they depend on the dispatch in TGF_Contour_Dump. With
 * full set, points, nodes, coordinate arrays and line/circle rings are listed completely,
 * otherwise just their first and last entries. Nothing in the dumped structures is changed.
 */
#include "tgf_dump.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <vector>

#include "tgf_circles.h"
#include "tgf_orientation.h"
#include "tgf_records.h"

namespace {

std::ostream& out() { return std::cout; }

// Indexed by point kind 0 to 8. The names are padded to nine characters so that the coordinates
// after them line up.
const char* const point_kind_names[9] = {"???????  ", "Start    ", "Corner   ", "Curve    ", "Tangent  ",
                                         "S-Start  ", "S-Corner ", "S-Curve  ", "S-Tangent"};
// Indexed directly with the result of TGF_Contour_Orientation, so the order here has to follow the
// numeric values of the orientation constants.
const char* const orientation_names[3] = {"TGF_UNKNOWN_ORIENTED", "TGF_CW_ORIENTED", "TGF_CCW_ORIENTED"};

// A kind outside 0 to 8 gets nine question marks instead of reading past the table.
const char* kind_name(int32_t kind) {
    return kind >= 0 && kind <= 8 ? point_kind_names[kind] : "?????????";
}

// Writes the label right-aligned in a field of w characters.
std::ostream& label(int w, const char* text) { return out() << std::setw(w) << text; }

// The caller decides whether the pair counts as set; an unset pair prints a notice in place of its
// numbers.
void pair_line(const char* text, float low, float high, bool set) {
    out() << text;
    if (set) {
        out() << low << " " << high << "\n";
    } else {
        out() << "*** nicht gesetzt ***\n";
    }
}

void point_line(int w, const TGF_Point_Triple& p) {
    label(w, kind_name(p.kind)) << " " << p.x << " " << p.y;
}

// Streaming an empty string with a width writes w blanks, as the width holds for the next output
// alone. A type other than 0 or 1 leaves just the indentation. The line is not ended here because
// the full listing appends the turn angle.
void node_line(int w, const TGF_LC_Node* n) {
    out() << std::setw(w) << "";
    if (n->type == 0) {
        out() << "Line   " << n->x << " " << n->y;
    } else if (n->type == 1) {
        out() << "Circle " << n->x << " " << n->y << " " << n->radius;
    }
}

// For a circle, a and b are the centre, printed after the start point; a line shows its start and
// end. The width is a minimum, so at a small indentation the label is still printed whole.
void brief_lcx(int w, const TGF_LCx* e) {
    if (e->L_C == TGF_CIRCLE) {
        label(w, " - Circle ") << e->sx << " " << e->sy << " " << e->a << " " << e->b << " " << e->radius
                               << "\n";
    } else {
        label(w, " - Line   ") << e->sx << " " << e->sy << " " << e->ex << " " << e->ey << "\n";
    }
}

}  // namespace

void TGF_Signet_Dump(const TGF_Signet* g, bool full) {
    if (g == nullptr) {
        out() << "!? Signet is nich !?" << std::endl;
        return;
    }
    out() << "Signet : ";
    LIB_String_Write(out(), g->name) << "\n";
    // The comparisons are strict: a box with xmin = xmax = 5 is reported as not set, and so is one
    // holding a NaN.
    pair_line(" EE XMin,XMax : ", g->EE.xmin, g->EE.xmax, g->EE.xmax > g->EE.xmin);
    pair_line(" EE YMin,YMax : ", g->EE.ymin, g->EE.ymax, g->EE.ymin < g->EE.ymax);
    pair_line(" BB XMin,XMax : ", g->BB.xmin, g->BB.xmax, g->BB.xmax > g->BB.xmin);
    pair_line(" BB YMin,YMax : ", g->BB.ymin, g->BB.ymax, g->BB.ymin < g->BB.ymax);
    pair_line(" LSB, RSB     : ", g->LSB, g->RSB, g->LSB < g->RSB);
    out() << " LMin,RMax    : " << g->LMin << " " << g->RMax << "\n";
    out() << " REF Count    : " << g->ref_count << "\n";
    out() << " Copy on REF  : " << (g->copy_on_ref ? " TRUE" : "FALSE") << "\n";
    // The root's siblings are all outer contours at indentation 2; deeper levels follow from
    // there.
    TGF_Contour_Tree_Dump(g->root, true, 2, full);
    out() << "        --<< Ende >>--" << std::endl;
}

void TGF_Contour_Tree_Dump(const TGF_Contour* first, bool outer, int indent, bool full) {
    // Depth first without recursion: each contour, then its inner contours, then its siblings.
    struct Step {
        const TGF_Contour* c;
        bool outer;
        int indent;
    };
    // An explicit stack keeps long sibling chains and deep nesting off the call stack.
    std::vector<Step> pending;
    if (first != nullptr) pending.push_back({first, outer, indent});
    while (!pending.empty()) {
        Step s = pending.back();
        pending.pop_back();
        TGF_Contour_Dump(s.c, s.outer, s.indent, full);
        // The sibling is pushed before the inner contour, so the inner one is popped first. For A
        // with inner contour B and sibling C, the stack holds C then B, and the output order is A,
        // B with all it contains, C. Each level down flips outer to inner and back.
        if (s.c->next != nullptr) pending.push_back({s.c->next, s.outer, s.indent});
        if (s.c->first_inner != nullptr) pending.push_back({s.c->first_inner, !s.outer, s.indent + 4});
    }
}

// Unlike TGF_Contour_Tree_Dump, this leaves out the siblings of c itself and shows just c and what
// lies inside it.
void TGF_Contour_Subtree_Dump(const TGF_Contour* c, bool outer, int indent, bool full) {
    if (c == nullptr) return;
    TGF_Contour_Dump(c, outer, indent, full);
    TGF_Contour_Tree_Dump(c->first_inner, !outer, indent + 4, full);
}

void TGF_Contour_Dump(const TGF_Contour* c, bool outer, int indent, bool full) {
    if (c == nullptr) {
        out() << "!! Ptr_to_TGF_Contour = Nil !!" << std::endl;
        return;
    }
    out() << '\n';
    // Starting at 2 and growing by 4, the indentation reaches 82 at the twentieth nested level;
    // from there on contours are printed at the left margin. The tree walk keeps counting upwards,
    // so deeper levels stay there too.
    if (indent > 80) indent = 0;
    label(indent, outer ? "Outer Contour" : "Inner Contour") << "\n";
    label(indent, "Color_Index  : ") << c->colour_index << "\n";
    label(indent, "XMin,XMax    : ") << c->bounds.xmin << " " << c->bounds.xmax << "\n";
    label(indent, "YMin,YMax    : ") << c->bounds.ymin << " " << c->bounds.ymax << "\n";
    label(indent, "Orientierung : ") << orientation_names[TGF_Contour_Orientation(c)] << "\n";
    label(indent, "Closed       : ") << (c->closed ? "TRUE" : "FALSE") << "\n";
    label(indent, "N            : ") << c->count << "\n";
    // The kind tells what c->elements points to. An unlisted kind prints the general data and no
    // elements.
    switch (c->kind) {
        case TGF_KIND_POINTS: TGF_Dump_Points(c, indent, full); break;
        case TGF_KIND_NODES: TGF_Dump_Nodes(c, indent, full); break;
        case TGF_KIND_XY: TGF_Dump_XY_Arrays(c, indent, full); break;
        case TGF_KIND_POLY: TGF_Dump_Poly_Segments(c, indent, full); break;
        case TGF_KIND_BSPLINE: TGF_Dump_BSpline_Segments(c, indent, full); break;
        case TGF_KIND_LCX: TGF_Dump_LCx_Ring(c, indent, full); break;
        default: break;
    }
    // The element dumpers end lines without flushing, so the whole contour is flushed once here.
    out().flush();
}

// The full listing adds to each point its distance from the one before: (3, 4) after (0, 0) shows
// 5. The first point has no predecessor and shows no distance.
void TGF_Dump_Points(const TGF_Contour* c, int indent, bool full) {
    const int w = (indent <= 80 ? indent : 0) + 1;
    out() << (c->node_list != nullptr ? "LC_Rpec <> NIL !" : "LC_Rpec == NIL !") << "\n";
    auto* p = static_cast<const TGF_Point_Triple*>(c->elements);
    // A missing array counts as zero points, whatever the contour's count says.
    const int32_t n = p == nullptr ? 0 : c->count;
    if (n < 1) return;
    if (full) {
        point_line(w, p[0]);
        out() << "\n";
        for (int32_t i = 1; i < n; ++i) {
            float dx = p[i].x - p[i - 1].x, dy = p[i].y - p[i - 1].y;
            point_line(w, p[i]);
            out() << " " << std::sqrt(dx * dx + dy * dy) << "\n";
        }
    } else {
        // A single point is both first and last, and this test keeps it from being printed twice.
        if (n != 1) {
            point_line(w, p[0]);
            out() << "\n";
        }
        point_line(w, p[n - 1]);
        out() << "\n";
    }
}

// Follows the next links and ignores the contour's count, so the list has to end in null. In the
// short form a list of one node prints that node twice.
void TGF_Dump_Nodes(const TGF_Contour* c, int indent, bool full) {
    const int w = indent + 1;
    auto* first = static_cast<const TGF_LC_Node*>(c->elements);
    if (first == nullptr) return;
    if (full) {
        for (const TGF_LC_Node* n = first; n != nullptr; n = n->next) {
            node_line(w, n);
            out() << "     " << TGF_Node_Turn_Angle(first, n) << "\n";
        }
    } else {
        const TGF_LC_Node* last = first;
        while (last->next != nullptr) last = last->next;
        node_line(w, first);
        out() << "\n";
        node_line(w, last);
        out() << "\n";
    }
}

void TGF_Dump_XY_Arrays(const TGF_Contour* c, int indent, bool full) {
    auto* a = static_cast<const TGF_XY_Arrays*>(c->elements);
    // The short form reads entries 0 and n - 1 without further tests, so empty or missing arrays
    // have to be turned away here.
    if (a == nullptr || a->x == nullptr || a->y == nullptr || c->count < 1) return;
    const int w = indent;
    const int32_t n = c->count;
    if (full) {
        // Rows are numbered from 1 while the arrays start at 0.
        for (int32_t i = 1; i <= n; ++i) {
            out() << std::setw(w) << i << " " << a->x[i - 1] << " " << a->y[i - 1] << "\n";
        }
        out() << "\n";
    } else {
        out() << std::setw(w) << 1 << " " << a->x[0] << " " << a->y[0] << "\n";
        out() << std::setw(w) << n << " " << a->x[n - 1] << " " << a->y[n - 1] << "\n";
    }
}

void TGF_Dump_Poly_Segments(const TGF_Contour* c, int indent, bool /*full*/) {
    const int w = indent;
    for (auto* s = static_cast<const TGF_Poly_Segment*>(c->elements); s != nullptr; s = s->next) {
        label(w, "   PA,PE,x,y,z,w ") << s->PA << " " << s->PE << " " << s->nx << " " << s->ny << " " << s->nz
                                      << " " << s->nw << "\n";
        // nx, ny, nz and nw are highest indices, not counts: nx = 3 prints X[0] to X[3]. A null
        // array, or a negative highest index, leaves an empty row.
        const struct {
            const char* name;
            int32_t high;
            const float* values;
        } rows[4] = {{"  X[", s->nx, s->X}, {"  Y[", s->ny, s->Y}, {"  Z[", s->nz, s->Z}, {"  W[", s->nw, s->W}};
        for (const auto& r : rows) {
            out() << std::setw(w) << "";
            for (int32_t i = 0; r.values != nullptr && i <= r.high; ++i) {
                out() << r.name << i << "] = " << r.values[i];
            }
            out() << "\n";
        }
    }
}

void TGF_Dump_BSpline_Segments(const TGF_Contour* c, int indent, bool full) {
    const int w = indent + 1;
    if (full) out() << "\n";
    int k = 1;
    for (auto* s = static_cast<const TGF_BSpline_Segment*>(c->elements); s != nullptr; s = s->next, ++k) {
        label(w, "Segment") << " " << k << "\n";
        label(w, "=======") << "\n";
        label(w, "Dimension ") << s->n << "\n";
        label(w, "Order     ") << s->order << "\n";
        label(w, "[Ta,Te]   ") << s->Ta << " " << s->Te << "\n";
        label(w, "Periodic  ") << (s->periodic ? " TRUE" : "FALSE") << "\n\n";
        // A segment with n control points has order + n knots, so n = 5 with order 4 lists 9.
        for (int32_t i = 1; s->knots != nullptr && i <= s->order + s->n; ++i) {
            out() << std::setw(w) << i << " " << s->knots[i - 1] << "\n";
        }
        label(w, "de Boor points") << "\n";
        for (int32_t i = 1; i <= s->n; ++i) {
            out() << std::setw(w) << i;
            // A coordinate array that is null is skipped, so the number of columns follows the
            // arrays present.
            for (const float* a : {s->x, s->y, s->z, s->w}) {
                if (a != nullptr) out() << " " << a[i - 1];
            }
            out() << "\n";
        }
    }
}

// Accepts a closed ring, which leads back to its first element, as well as an open chain ending in
// null; both loops test for either end. In the short form a single element appears twice.
void TGF_Dump_LCx_Ring(const TGF_Contour* c, int indent, bool full) {
    auto* first = static_cast<const TGF_LCx*>(c->elements);
    if (first == nullptr) return;
    const int w = indent;
    if (!full) {
        brief_lcx(w, first);
        const TGF_LCx* last = first;
        while (last->next != nullptr && last->next != first) last = last->next;
        brief_lcx(w, last);
        return;
    }
    const TGF_LCx* e = first;
    // The test comes after the body because in a ring the first element is also the end mark.
    do {
        if (e->L_C == TGF_CIRCLE) {
            label(w, "- Circle  ") << e->sx << " " << e->sy << " " << e->ex << " " << e->ey << e->a << " " << e->b
                                   << " " << e->radius;
        } else {
            label(w, "- Line    ") << e->sx << " " << e->sy << " " << e->ex << " " << e->ey;
        }
        label(w, "Farbe  ") << e->colour << "\n";
        label(w, "Cusps  ") << (e->cusps ? " TRUE" : "FALSE") << "\n";
        label(w, "Bounds ") << e->xmin << " " << e->ymin << " " << e->xmax << " " << e->ymax;
        label(w, "Te     ") << e->Te << "\n";
        e = e->next;
    } while (e != nullptr && e != first);
}
