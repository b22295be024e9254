// Console dumps of groups and contours, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tgf_dump.h"
#include "tgf_test_util.h"

namespace {

class TgfDump : public Tgf_Balance_Test {};

std::string dump_group(const TGF_Signet* g, bool full) {
    Tgf_Cout_Capture capture;
    TGF_Signet_Dump(g, full);
    return capture.Text();
}

TEST_F(TgfDump, FreshGroup) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("Color"));
    EXPECT_EQ(dump_group(g, true),
              "Signet : Color\n"
              " EE XMin,XMax : *** nicht gesetzt ***\n"
              " EE YMin,YMax : *** nicht gesetzt ***\n"
              " BB XMin,XMax : *** nicht gesetzt ***\n"
              " BB YMin,YMax : *** nicht gesetzt ***\n"
              " LSB, RSB     : *** nicht gesetzt ***\n"
              " LMin,RMax    : 0 0\n"
              " REF Count    : 1\n"
              " Copy on REF  :  TRUE\n"
              "        --<< Ende >>--\n");
    EXPECT_EQ(dump_group(nullptr, true), "!? Signet is nich !?\n");
    TGF_Signet_Release(&g);
}

TEST_F(TgfDump, OneRecordContourAndNodesPrintedTwice) {
    TGF_Contour* one = Tgf_Point_Contour({{1.5f, 2}}, false, TGF_POINT_CORNER);
    {
        Tgf_Cout_Capture capture;
        TGF_Contour_Dump(one, true, 2, false);
        EXPECT_EQ(capture.Text(),
                  "\n"
                  "Outer Contour\n"
                  "Color_Index  : -1\n"
                  "XMin,XMax    : 1.5 1.5\n"
                  "YMin,YMax    : 2 2\n"
                  "Orientierung : TGF_UNKNOWN_ORIENTED\n"
                  "Closed       : FALSE\n"
                  "N            : 1\n"
                  "LC_Rpec == NIL !\n"
                  "Corner    1.5 2\n");
    }
    TGF_Contour* node = Tgf_Node_Contour({{3, 4}}, false);
    {
        Tgf_Cout_Capture capture;
        TGF_Contour_Dump(node, false, 0, false);
        EXPECT_EQ(capture.Text(),
                  "\n"
                  "Inner Contour\n"
                  "Color_Index  : -1\n"
                  "XMin,XMax    : 3 3\n"
                  "YMin,YMax    : 4 4\n"
                  "Orientierung : TGF_UNKNOWN_ORIENTED\n"
                  "Closed       : FALSE\n"
                  "N            : 1\n"
                  " Line   3 4\n"
                  " Line   3 4\n");
    }
    // Full point dumps give the distance to the previous record.
    TGF_Contour* two = Tgf_Point_Contour({{0, 0}, {3, 4}}, false, TGF_POINT_CURVE);
    {
        Tgf_Cout_Capture capture;
        TGF_Dump_Points(two, 0, true);
        EXPECT_EQ(capture.Text(), "LC_Rpec == NIL !\nCurve     0 0\nCurve     3 4 5\n");
    }
    {
        Tgf_Cout_Capture capture;
        TGF_Contour_Dump(nullptr, true, 0, true);
        EXPECT_EQ(capture.Text(), "!! Ptr_to_TGF_Contour = Nil !!\n");
    }
    TGF_Contour_Free(&one, 0);
    TGF_Contour_Free(&node, 0);
    TGF_Contour_Free(&two, 0);
}

TEST_F(TgfDump, RingsSplinesAndPolynomials) {
    TGF_Contour* ring = nullptr;
    TGF_Contour_Create(&ring, TGF_KIND_LCX, 0);
    TGF_LCx* line = TGF_LCx_Create(0);
    line->sx = 0;
    line->sy = 0;
    line->ex = 2;
    line->ey = 0;
    line->a = 2;
    TGF_LCx* arc = TGF_LCx_Create(0);
    arc->L_C = TGF_CIRCLE;
    arc->sx = 2;
    arc->ex = 0;
    arc->a = 1;
    arc->b = 0;
    arc->radius = 1;
    arc->Te = 180;
    arc->cusps = 1;
    TGF_Contour_Append_LCx(ring, line);
    TGF_Contour_Append_LCx(ring, arc);
    TGF_Contour_Compute_Bounds(ring);
    {
        Tgf_Cout_Capture capture;
        TGF_Dump_LCx_Ring(ring, 0, false);
        EXPECT_EQ(capture.Text(), " - Line   0 0 2 0\n - Circle 2 0 1 0 1\n");
    }
    {
        Tgf_Cout_Capture capture;
        TGF_Dump_LCx_Ring(ring, 0, true);
        EXPECT_EQ(capture.Text(),
                  "- Line    0 0 2 0Farbe  -1\nCusps  FALSE\nBounds 0 0 2 0Te     1\n"
                  "- Circle  2 0 0 01 0 1Farbe  -1\nCusps   TRUE\nBounds 0 0 2 1Te     180\n");
    }
    TGF_Contour_Free(&ring, 0);

    TGF_Contour* spline = nullptr;
    TGF_Contour_Create(&spline, TGF_KIND_BSPLINE, 0);
    TGF_Contour_Create_BSpline_Segment(0, spline, 2, 2);
    auto* b = static_cast<TGF_BSpline_Segment*>(spline->elements);
    const float knots[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) b->knots[i] = knots[i];
    b->x[1] = 3;
    b->Te = 1;
    {
        Tgf_Cout_Capture capture;
        TGF_Dump_BSpline_Segments(spline, 0, false);
        EXPECT_EQ(capture.Text(),
                  "Segment 1\n=======\nDimension 2\nOrder     2\n[Ta,Te]   0 1\nPeriodic  FALSE\n\n"
                  "1 0\n2 0\n3 1\n4 1\nde Boor points\n1 0 0 0 0\n2 3 0 0 0\n");
    }
    TGF_Contour_Free(&spline, 0);

    TGF_Contour* poly = nullptr;
    TGF_Contour_Create(&poly, TGF_KIND_POLY, 0);
    TGF_Poly_Segment* s = nullptr;
    TGF_Poly_Segment_Create(0, &s, 1, 0, -1, -1);
    s->X[1] = 2;
    s->Y[0] = 5;
    s->PE = 1;
    poly->elements = s;
    {
        Tgf_Cout_Capture capture;
        TGF_Dump_Poly_Segments(poly, 0, true);
        EXPECT_EQ(capture.Text(), "   PA,PE,x,y,z,w 0 1 1 0 -1 -1\n  X[0] = 0  X[1] = 2\n  Y[0] = 5\n\n\n");
    }
    TGF_Contour_Free(&poly, 0);
}

TEST_F(TgfDump, ThreeDeepNesting) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("N"));
    g->root = Tgf_Square(0, 0, 10);
    g->root->first_inner = Tgf_Square(1, 1, 8);
    g->root->first_inner->first_inner = Tgf_Square(2, 2, 6);
    // The indents are 2, 6 and 10: field widths below the labels' lengths, so the labels
    // stand unchanged; the point records get widths 3, 7 and 11.
    const std::string header =
        "Signet : N\n"
        " EE XMin,XMax : *** nicht gesetzt ***\n"
        " EE YMin,YMax : *** nicht gesetzt ***\n"
        " BB XMin,XMax : *** nicht gesetzt ***\n"
        " BB YMin,YMax : *** nicht gesetzt ***\n"
        " LSB, RSB     : *** nicht gesetzt ***\n"
        " LMin,RMax    : 0 0\n"
        " REF Count    : 1\n"
        " Copy on REF  :  TRUE\n";
    auto contour = [](const char* which, int xy, int size, const char* pad) {
        std::string lo = std::to_string(xy), hi = std::to_string(xy + size);
        return std::string("\n") + which + "\nColor_Index  : -1\nXMin,XMax    : " + lo + " " + hi +
               "\nYMin,YMax    : " + lo + " " + hi +
               "\nOrientierung : TGF_UNKNOWN_ORIENTED\nClosed       : TRUE\nN            : 5\n"
               "LC_Rpec == NIL !\n" + pad + "Corner    " + lo + " " + lo + "\n" + pad + "Corner    " + lo +
               " " + lo + "\n";
    };
    EXPECT_EQ(dump_group(g, false), header + contour("Outer Contour", 0, 10, "") +
                                        contour("Inner Contour", 1, 8, "") +
                                        contour("Outer Contour", 2, 6, "  ") + "        --<< Ende >>--\n");
    // Two levels further the indent (18) passes the labels' lengths.
    g->root->first_inner->first_inner->first_inner = Tgf_Square(3, 3, 4);
    g->root->first_inner->first_inner->first_inner->first_inner = Tgf_Square(4, 4, 2);
    std::string out = dump_group(g, false);
    EXPECT_NE(out.find("\n     Outer Contour\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n   Color_Index  : -1\n"), std::string::npos);
    EXPECT_NE(out.find("\n          Corner    4 4\n"), std::string::npos);
    // An indent above 80 counts as 0.
    {
        Tgf_Cout_Capture capture;
        TGF_Contour_Dump(g->root, true, 81, false);
        EXPECT_EQ(capture.Text().substr(0, 15), "\nOuter Contour\n");
    }
    TGF_Signet_Release(&g);
}

}  // namespace
