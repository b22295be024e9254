// Console dumps of contour groups and their contour trees, for diagnosis.
#pragma once

// Declares read-only console printers that range from a whole group through its contour tree down
// to the elements of one contour, with indent and full as common settings.
struct TGF_Contour;
struct TGF_Signet;

void TGF_Signet_Dump(const TGF_Signet* group, bool full);
void TGF_Contour_Tree_Dump(const TGF_Contour* first, bool outer, int indent, bool full);
void TGF_Contour_Subtree_Dump(const TGF_Contour* contour, bool outer, int indent, bool full);
void TGF_Contour_Dump(const TGF_Contour* contour, bool outer, int indent, bool full);
// From here on, the printer must match the contour's kind, because elements is an untyped pointer.
void TGF_Dump_Points(const TGF_Contour* contour, int indent, bool full);
void TGF_Dump_Nodes(const TGF_Contour* contour, int indent, bool full);
void TGF_Dump_XY_Arrays(const TGF_Contour* contour, int indent, bool full);
void TGF_Dump_Poly_Segments(const TGF_Contour* contour, int indent, bool full);
void TGF_Dump_BSpline_Segments(const TGF_Contour* contour, int indent, bool full);
void TGF_Dump_LCx_Ring(const TGF_Contour* contour, int indent, bool full);
