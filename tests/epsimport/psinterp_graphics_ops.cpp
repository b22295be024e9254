// The graphics operators run as PostScript: paths with their exact segment fields, arcs
// and arcto, path queries, the CTM and matrix operators, the graphics-state stack, the
// line parameters, dashes and colours; every operator's errors leave the operand stack as
// it was.
#include <cmath>

#include "ps_copy.h"
#include "ps_graphics_test_util.h"
#include "ps_matrix.h"

namespace {

// Runs small PostScript programs in an interpreter environment and compares the path, the operand
// stack and the graphics state with expected values. Tables of programs go through run_cases,
// which starts a new environment for each row, while the remaining tests run a setup and then call
// one operator directly or read the PS_GState structure. Paths are stored in device space, so
// expected paths show transformed coordinates while operators such as currentpoint give user space
// ones. In the path text a line, curve or closepath lists its start point first, and a bar
// separates subpaths.
class PsGraphics : public Ps_Graphics_Test {};

// One table row for run_cases. A null field is skipped, whereas an empty string demands an empty
// path or an empty stack.
struct Program_Case {
    const char* program;
    const char* path;   // Path_Text afterwards (null: not looked at)
    const char* stack;  // Stack_Text afterwards, bottom first
};

// The environment pointer is taken by reference because it is replaced for each case. After the
// call the caller's pointer refers to the environment of the last case, with that case's path and
// operands still in it.
void run_cases(PS_Environment*& env, const Temp_Folder& folder, const Program_Case* cases,
               size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Program_Case& c = cases[i];
        PS_Free_Environment(&env);
        env = Start_Environment(folder.Path());
        Install_Paint_Recorder(env);
        std::string out = Run_Text_Output(env, c.program);
        // Error text in the output fails the case even where both expectations are null, so a
        // program that stops halfway is noticed.
        EXPECT_EQ(out.find("Error-Dict"), std::string::npos) << c.program << "\n" << out;
        if (c.path != nullptr) { EXPECT_EQ(Path_Text(env), c.path) << c.program; }
        if (c.stack != nullptr) { EXPECT_EQ(Stack_Text(env), c.stack) << c.program; }
    }
}

TEST_F(PsGraphics, PathConstruction) {
    // A closepath adds a Z segment back to the start and then opens a new subpath there, which is
    // why closed paths end in an extra M. It does so even when the last line already reached the
    // start. The offsets of rcurveto all count from the same current point: from 5 5 the operands
    // 1 2 3 4 5 6 give 6 7, 8 9 and 10 11. A change of the CTM leaves the stored points alone, so
    // after 2 2 scale the device point 100 100 reads back as 50 50.
    const Program_Case cases[] = {
        {"newpath 10 20 moveto 30 40 moveto", "M 10 20 | M 30 40", ""},
        {"0 0 moveto 10 0 lineto 10 10 lineto closepath currentpoint",
         "M 0 0, L 0 0 10 0, L 10 0 10 10, Z 10 10 0 0 | M 0 0", "0 0"},
        {"0 0 moveto 10 0 lineto 0 0 lineto closepath",
         "M 0 0, L 0 0 10 0, L 10 0 0 0, Z 0 0 0 0 | M 0 0", ""},
        {"newpath closepath", "", ""},
        {"0 0 moveto 1 1 2 2 3 3 rcurveto currentpoint", "M 0 0, C 0 0 1 1 2 2 3 3", "3 3"},
        {"5 5 moveto 1 2 3 4 5 6 rcurveto", "M 5 5, C 5 5 6 7 8 9 10 11", ""},
        {"5 5 moveto 1 2 rlineto 3 0 rmoveto currentpoint", "M 5 5, L 5 5 6 7 | M 9 7", "9 7"},
        {"2 2 scale 1 1 moveto currentpoint", "M 2 2", "1 1"},
        {"100 100 moveto 2 2 scale currentpoint", "M 100 100", "50 50"},
        {"10 20 translate 0 0 moveto 90 rotate 10 0 lineto currentpoint",
         "M 10 20, L 10 20 10 30", "10 0"},
        {"0 0 moveto 5 5 lineto newpath 7 7 moveto", "M 7 7", ""},
        {"3 setlinewidth 1 1 moveto", "M 1 1", ""},
    };
    run_cases(env, folder, cases, std::size(cases));
    // newpath keeps the old current point's values while the state has none.
    Run("4 5 moveto newpath");
    // The flag decides whether there is a current point; the coordinates left in Device_Point must
    // not be taken for one, as the currentpoint call below confirms.
    EXPECT_EQ(PS_Get_GState(env)->Has_Current_Point, 0);
    EXPECT_EQ(PS_Get_GState(env)->Device_Point[0], 4.0f);
    EXPECT_EQ(Call_Operator(env, "currentpoint"), "nocurrentpoint");
}

TEST_F(PsGraphics, SegmentFieldsAreExact) {
    Run("3 setlinewidth 1 2 moveto 4 6 lineto 10 10 20 -5 30 0 curveto");
    PS_GState* g = PS_Get_GState(env);
    ASSERT_NE(g->Path, nullptr);
    // The subpath records the line width in force when its moveto ran.
    EXPECT_EQ(g->Path->line_width, 3.0f);
    const PS_Segment* m = g->Path->segments;
    ASSERT_EQ(m->kind, PS_SEG_MOVETO);
    const PS_Segment* l = m->next;
    ASSERT_EQ(l->kind, PS_SEG_LINETO);
    // A line is kept as its start point plus a difference, not as two end points: from (1, 2) to
    // (4, 6) the differences are 3 and 4.
    EXPECT_EQ(l->line.px, 1.0);
    EXPECT_EQ(l->line.dx, 3.0);
    EXPECT_EQ(l->line.py, 2.0);
    EXPECT_EQ(l->line.dy, 4.0);
    const PS_Segment* c = l->next;
    ASSERT_EQ(c->kind, PS_SEG_CURVETO);
    const double bez_x[4] = {4, 10, 20, 30}, bez_y[4] = {6, 10, -5, 0};
    // Coefficients of 1, t, t squared and t cubed, derived from the control points. For x they are
    // 4, 3*(10-4) = 18, 3*(20-2*10+4) = 12 and 30-3*20+3*10-4 = -4.
    const double poly_x[4] = {4, 18, 12, -4}, poly_y[4] = {6, 12, -57, 39};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c->curve.bez_x[i], bez_x[i]) << i;
        EXPECT_EQ(c->curve.bez_y[i], bez_y[i]) << i;
        EXPECT_EQ(c->curve.poly_x[i], poly_x[i]) << i;
        EXPECT_EQ(c->curve.poly_y[i], poly_y[i]) << i;
    }
    // Both pointers must name the tail of the lists, since the next path operator appends there.
    EXPECT_EQ(g->Current_Segment, c);
    EXPECT_EQ(g->Current_Subpath, g->Path);
    // The power basis gives the end point at t = 1.
    EXPECT_EQ(c->curve.poly_x[0] + c->curve.poly_x[1] + c->curve.poly_x[2] + c->curve.poly_x[3], 30.0);
    // A closepath segment has the line layout.
    Run("closepath");
    // The closepath is linked behind the curve already held in c, so the pointer from before the
    // second run can be followed. It leads from (30, 0) back to (1, 2), hence the differences -29
    // and 2.
    const PS_Segment* z = c->next;
    ASSERT_EQ(z->kind, PS_SEG_CLOSEPATH);
    EXPECT_EQ(z->line.px, 30.0);
    EXPECT_EQ(z->line.dx, -29.0);
    EXPECT_EQ(z->line.dy, 2.0);
    EXPECT_EQ(g->Current_Subpath->line_width, 1.0f);  // the closepath moveto's subpath
}

TEST_F(PsGraphics, Arcs) {
    // After A come the start point, the centre, a 2x2 matrix in row order that takes the unit
    // circle to device space, the two angles as given, and 1 for counterclockwise or 0 for
    // clockwise. With 5 5 translate 90 rotate the matrix is 0 -10 10 0, and angle 0 lands on (5+0,
    // 5+10) = (5, 15). An arc starts with a moveto when there is no current point, with a line
    // when the current point lies elsewhere, and with neither when it is already the start of the
    // arc.
    const Program_Case cases[] = {
        {"0 0 10 0 90 arc currentpoint", "M 10 0, A 10 0 0 0 10 0 0 10 0 90 1", "0 10"},
        {"0 0 moveto 0 0 10 0 90 arc", "M 0 0, L 0 0 10 0, A 10 0 0 0 10 0 0 10 0 90 1", ""},
        {"10 0 moveto 0 0 10 0 90 arc", "M 10 0, A 10 0 0 0 10 0 0 10 0 90 1", ""},
        {"0 0 10 90 0 arcn currentpoint", "M 0 10, A 0 10 0 0 10 0 0 10 90 0 0", "10 0"},
        {"0 0 0 0 90 arc", "M 0 0, A 0 0 0 0 0 0 0 0 0 90 1", ""},
        {"5 5 translate 90 rotate 0 0 10 0 90 arc", "M 5 15, A 5 15 5 5 0 -10 10 0 0 90 1", ""},
        {"2 1 scale 1 1 3 450 -90 arc", "M 2 4, A 2 4 2 1 6 0 0 3 450 -90 1", ""},
        {"0 0 moveto 10 0 10 10 2 arcto",
         "M 0 0, L 0 0 8 0, A 8 0 8 2 2 0 0 2 270 0 1", "8 0 10 2"},
        {"0 0 moveto 10 0 10 -10 2 arcto currentpoint",
         "M 0 0, L 0 0 8 0, A 8 0 8 -2 2 0 0 2 90 0 0", "8 0 10 -2 10 -2"},
        {"0 0 moveto 10 0 20 0 5 arcto currentpoint", "M 0 0, L 0 0 10 0", "10 0 10 0 10 0"},
        {"0 0 moveto 10 0 10 10 0 arcto", "M 0 0, L 0 0 10 0, A 10 0 10 0 0 0 0 0 270 0 1",
         "10 0 10 0"},
        {"2 2 scale 0 0 moveto 10 0 10 10 2 arcto currentpoint",
         "M 0 0, L 0 0 16 0, A 16 0 16 4 4 0 0 4 270 0 1", "8 0 10 2 10 2"},
    };
    // For arcto the stack shows the two tangent points in user space, even under a scale. Legs in
    // one straight line give just a line to the corner, which then counts as both tangent points.
    // Radius 0 also reaches the corner but still adds an arc, one of no size.
    run_cases(env, folder, cases, std::size(cases));
}

TEST_F(PsGraphics, ArctoGeometry) {
    float cx, cy, xt1, yt1, xt2, yt2, a1, a2;
    // Both flags start at 9, a value the function does not produce here, so the checks below prove
    // that it wrote them.
    uint8_t degenerate = 9, orientation = 9;
    // A null result means no error. The path turns left at (10, 0), so the centre of radius 2 is
    // (8, 2) and the arc begins straight below it, at 270 degrees.
    EXPECT_EQ(PS_Arcto_Geometry(env, 0, 0, 10, 0, 10, 10, 2, &cx, &cy, &xt1, &yt1, &xt2, &yt2,
                                &a1, &a2, &degenerate, &orientation),
              nullptr);
    EXPECT_EQ(degenerate, 0);
    EXPECT_EQ(orientation, 1);
    EXPECT_FLOAT_EQ(cx, 8);
    EXPECT_FLOAT_EQ(cy, 2);
    EXPECT_FLOAT_EQ(a1, 270);
    // A right turn at an obtuse corner.
    EXPECT_EQ(PS_Arcto_Geometry(env, 0, 0, 10, 0, 20, -10, 1, &cx, &cy, &xt1, &yt1, &xt2, &yt2,
                                &a1, &a2, &degenerate, &orientation),
              nullptr);
    // The path bends right by 45 degrees, so the centre lies below the first leg. The first
    // tangent point is then straight above the centre, at 90 degrees, and the clockwise arc ends
    // at 45. The two distances confirm that both tangent points lie on the circle.
    EXPECT_EQ(orientation, 0);
    EXPECT_NEAR(std::hypot(xt1 - cx, yt1 - cy), 1.0, 1e-5);
    EXPECT_NEAR(std::hypot(xt2 - cx, yt2 - cy), 1.0, 1e-5);
    EXPECT_NEAR(a1, 90, 1e-4);
    EXPECT_NEAR(a2, 45, 1e-4);
    // Parallel legs.
    EXPECT_EQ(PS_Arcto_Geometry(env, 0, 0, 10, 0, 20, 0, 1, &cx, &cy, &xt1, &yt1, &xt2, &yt2, &a1,
                                &a2, &degenerate, &orientation),
              nullptr);
    EXPECT_EQ(degenerate, 1);
    // Without a usable circle both tangent points fall on the corner, which lets the caller draw a
    // plain line.
    EXPECT_EQ(xt1, 10.0f);
    EXPECT_EQ(xt2, 10.0f);
}

TEST_F(PsGraphics, PathQueries) {
    // An arc reaches pathforall as Bezier curves, one per quarter turn, so 180 degrees give two.
    // The count stops at 4096: 1e6 degrees would need over 11000 quarters. A procedure may clear
    // the path while it is being walked, and the next segment is still delivered. Reversing an
    // open path moves the current point to the old start, and reversing an arc swaps its angles
    // and its direction. Once initclip has run, clippath leaves the present path as it is.
    const Program_Case cases[] = {
        {"newpath 0 0 moveto 10 0 lineto 10 10 lineto pathbbox", nullptr, "0 0 10 10"},
        {"newpath 5 5 moveto pathbbox", nullptr, "0 0 0 0"},
        {"newpath 0 0 moveto 10 10 20 -5 30 0 curveto pathbbox", nullptr, "0 -5 30 10"},
        // an arc: its end points and the extremes it passes, not its centre
        {"newpath 0 0 10 0 90 arc pathbbox", nullptr, "0 0 10 10"},
        {"newpath 0 0 10 45 135 arc pathbbox", nullptr, "-7.071 7.071 7.071 10"},
        {"newpath 0 0 10 135 45 arcn pathbbox", nullptr, "-7.071 7.071 7.071 10"},
        {"newpath 0 0 10 45 135 arcn pathbbox", nullptr, "-10 -10 10 7.071"},
        {"newpath 2 1 scale 0 0 10 0 360 arc pathbbox", nullptr, "-10 -10 10 10"},
        // under rotation all four corners of the device box are mapped back
        {"45 rotate newpath 0 0 moveto 10 0 lineto 10 10 lineto 0 10 lineto closepath pathbbox",
         nullptr, "-5 -5 15 15"},
        {"0 0 moveto 10 0 lineto {} {} {} {} pathforall", nullptr, "0 0 10 0"},
        {"0 0 moveto 10 0 lineto closepath 20 20 moveto 30 30 lineto "
         "{(m)} {(l)} {(c)} {(z)} pathforall",
         nullptr, "0 0 (m) 10 0 (l) (z) 20 20 (m) 30 30 (l)"},
        {"0 0 moveto 1 2 3 4 5 6 curveto 2 2 scale {(m)} {(l)} {(c)} {(z)} pathforall", nullptr,
         "0 0 (m) 0.5 1 1.5 2 2.5 3 (c)"},
        {"newpath 0 0 10 0 180 arc {(m)} {(l)} {(c)} {(z)} pathforall", nullptr,
         "10 0 (m) 10 5.523 5.523 10 0 10 (c) -5.523 10 -10 5.523 -10 0 (c)"},
        // an arc of more turns than an int counts: its curves are bounded as for any long arc
        {"newpath 0 0 10 0 1e30 arc 0 {pop pop} {pop pop} {6 {pop} repeat 1 add} {} pathforall",
         nullptr, "4096"},
        {"newpath 0 0 10 0 1e6 arc 0 {pop pop} {pop pop} {6 {pop} repeat 1 add} {} pathforall",
         nullptr, "4096"},
        {"0 0 moveto 1 1 lineto 2 2 lineto {} {exit} {} {} pathforall (after)", nullptr,
         "0 0 1 1 (after)"},
        {"0 0 moveto 1 1 lineto {newpath} {newpath} {} {} pathforall", "", "0 0 1 1"},
        {"0 0 moveto 10 0 lineto 10 10 lineto reversepath currentpoint",
         "M 10 10, L 10 10 10 0, L 10 0 0 0", "0 0"},
        {"0 0 moveto 10 0 lineto 10 10 lineto closepath reversepath currentpoint",
         "M 10 10, L 10 10 10 0, L 10 0 0 0, Z 0 0 10 10 | M 10 10", "10 10"},
        {"0 0 moveto 1 2 3 4 5 6 curveto reversepath", "M 5 6, C 5 6 3 4 1 2 0 0", ""},
        {"0 0 10 0 90 arc reversepath currentpoint", "M 0 10, A 0 10 0 0 10 0 0 10 90 0 0",
         "10 0"},
        {"0 0 moveto 1 0 lineto 5 5 moveto 6 5 lineto reversepath",
         "M 1 0, L 1 0 0 0 | M 6 5, L 6 5 5 5", ""},
        {"reversepath flattenpath strokepath", "", ""},
        {"clippath", "M 0 0, L 0 0 612 0, L 612 0 612 792, L 612 792 0 792, Z 0 792 0 0 | M 0 0",
         ""},
        {"3 4 moveto initclip clippath currentpoint", "M 3 4", "3 4"},
    };
    run_cases(env, folder, cases, std::size(cases));
}

// Counts list nodes, so the subpath that a closepath opens counts too, and a null path gives 0.
int subpath_count(const PS_Subpath* path) {
    int n = 0;
    for (; path != nullptr; path = path->next) ++n;
    return n;
}

TEST_F(PsGraphics, ClipCollectsCopiesOfThePath) {
    PS_GState* g = PS_Get_GState(env);
    EXPECT_EQ(subpath_count(g->Clip_Path), 1);
    // The width of 0 sets the initial clip outline apart from subpaths started by moveto, which
    // take the current line width.
    EXPECT_EQ(g->Clip_Path->line_width, 0.0f);
    Run("newpath clip eoclip");
    EXPECT_EQ(subpath_count(g->Clip_Path), 1);
    Run("0 0 moveto 1 1 lineto clip eoclip");
    // The initial outline stays and clip and eoclip each append one copy, which makes 1 + 2 = 3.
    // With the empty path above nothing was added.
    EXPECT_EQ(subpath_count(g->Clip_Path), 3);
    EXPECT_NE(g->Clip_Path->segments, g->Path->segments);  // copies, not the path itself
    EXPECT_EQ(Path_Text(env), "M 0 0, L 0 0 1 1");
    Run("initclip");
    // After initclip there is no clip path at all, unlike the page rectangle that a new
    // environment or initgraphics provides. Code that walks the clip path must accept null.
    EXPECT_EQ(g->Clip_Path, nullptr);
}

TEST_F(PsGraphics, ReversingTwiceGivesThePathBack) {
    // The program mixes lines, a curve, arcs in both directions and a closed subpath, because each
    // kind has its own data to turn round.
    Run("0 0 moveto 10 0 lineto 10 10 20 10 20 0 curveto 30 0 5 0 90 arc closepath "
        "40 40 moveto 50 40 lineto 45 50 5 0 180 arcn");
    std::string before = Path_Text(env);
    Run("reversepath");
    // Without this check a reversepath that did nothing would pass the test.
    EXPECT_NE(Path_Text(env), before);
    Run("reversepath");
    EXPECT_EQ(Path_Text(env), before);
}

TEST_F(PsGraphics, MatrixOperators) {
    // The delta forms ignore the translation: through [2 0 0 2 10 10] the point 1 1 transforms to
    // 12 12 but dtransforms to 2 2, and itransform gives (1-10)/2 = -4.5. In concatmatrix the
    // first operand is applied first, so scaling by 2 and then moving by 5 keeps the offset 5; the
    // other order would give 10. When translate, scale or rotate gets a matrix operand, it fills
    // that matrix and leaves the CTM untouched.
    const Program_Case cases[] = {
        {"matrix currentmatrix", nullptr, "[1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"matrix defaultmatrix", nullptr, "[1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"[1 2 3 4 5 6] identmatrix", nullptr, "[1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"90 rotate 1 0 transform", nullptr, "0 1"},
        {"2 3 scale 1 1 transform", nullptr, "2 3"},
        {"10 20 translate 0 0 transform", nullptr, "10 20"},
        {"10 20 translate 1 1 dtransform", nullptr, "1 1"},
        {"2 2 scale 4 6 itransform", nullptr, "2 3"},
        {"2 2 scale 10 10 translate 4 6 idtransform", nullptr, "2 3"},
        {"1 1 [2 0 0 2 10 10] transform", nullptr, "12 12"},
        {"1 1 [2 0 0 2 10 10] dtransform", nullptr, "2 2"},
        {"1 1 [2 0 0 2 10 10] itransform", nullptr, "-4.5 -4.5"},
        {"1 1 [2 0 0 2 10 10] idtransform", nullptr, "0.5 0.5"},
        // the matrix forms replace the matrix by T, S or R
        {"2 3 [2 0 0 2 0 0] translate", nullptr, "[1.0 0.0 0.0 1.0 2.0 3.0]"},
        {"2 3 [9 9 9 9 9 9] scale", nullptr, "[2.0 0.0 0.0 3.0 0.0 0.0]"},
        {"2 3 [9 9 9 9 9 9] translate matrix currentmatrix", nullptr,
         "[1.0 0.0 0.0 1.0 2.0 3.0] [1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"[2 0 0 2 0 0] concat 1 1 transform", nullptr, "2 2"},
        {"[2 0 0 2 0 0] [1 0 0 1 5 5] matrix concatmatrix", nullptr, "[2.0 0.0 0.0 2.0 5.0 5.0]"},
        {"[2 0 0 4 1 1] matrix invertmatrix", nullptr, "[0.5 0.0 0.0 0.25 -0.5 -0.25]"},
        {"[0 1 -1 0 0 0] setmatrix 1 0 transform", nullptr, "0 1"},
        {"2 2 scale initmatrix 1 1 transform", nullptr, "1 1"},
        {"30 rotate -30 rotate 3 4 transform", nullptr, "3 4"},
    };
    run_cases(env, folder, cases, std::size(cases));
    PS_Free_Environment(&env);
    // The last table row left its operands behind, so the check of the internal layout starts from
    // a new environment.
    env = Start_Environment(folder.Path());
    Run("90 [9 9 9 9 9 9] rotate");
    PS_Item* m = PS_Peek_Oper_Stack(env, 1);
    float internal[9];
    PS_MTH_Matrix_Item_To_Matrix(m, internal);
    // PostScript lists a matrix by columns, the internal form by rows with the translation in the
    // third column. Thus [a b c d tx ty] becomes a c tx, b d ty, 0 0 1, and the -1 moves from
    // third to second place.
    const float expected[6] = {0, -1, 0, 1, 0, 0};  // m0 m1 m2 m3 m4 m5 of [0 1 -1 0 0 0]
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(internal[i], expected[i], 1e-6) << i;
}

TEST_F(PsGraphics, MatrixCheckConvertsIntegersAndReadsSlices) {
    Run("[1 0 0 1 0 0]");
    PS_Item* array = PS_Peek_Oper_Stack(env, 1);
    // setmatrix pops and releases its operand; the extra reference keeps the array alive for the
    // check of its elements.
    PS_Retain_Item(array);
    EXPECT_EQ(Call_Operator(env, "setmatrix"), "");
    const auto* body = static_cast<const PS_Array_Body*>(array->value.view->body);
    // The integers are replaced by reals inside the operand's own array, so a program that still
    // holds the array sees the change.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(body->elements[i]->type, PS_TYPE_REAL) << i;
    PS_Release_Item(env, &array);

    // A matrix that is the slice 2..7 of an eight-element array.
    Run("[99 2 0 0 2 5 6 99]");
    PS_Item* whole = PS_Pop_Oper_Stack(env);
    // The start counts from 1: position 2 with length 6 covers 2 0 0 2 5 6 and leaves out both
    // 99s.
    PS_Item* slice = PS_Create_Subarray_Item(env, whole, 2, 6);
    // One reference is held by the test because the slice is pushed three times and each operator
    // releases the one on the stack.
    PS_Retain_Item(slice);
    PS_Push_Oper_Stack(env, slice);
    EXPECT_EQ(Call_Operator(env, "concat"), "");
    Run("1 1 transform");
    // The concatenated slice scales by 2 and moves by (5, 6), so 1 1 goes to 7 8. Reading from the
    // start of the underlying array instead would have used the first 99.
    EXPECT_EQ(Stack_Text(env), "7 8");
    PS_Clear_Oper_Stack(env);
    PS_Push_Oper_Stack(env, slice);
    EXPECT_EQ(Call_Operator(env, "currentmatrix"), "");
    PS_Push_Oper_Stack(env, PS_Create_Real_Item(env, 1));
    PS_Push_Oper_Stack(env, PS_Create_Real_Item(env, 1));
    // The matrix goes on last, above the two offsets, which is how translate recognises its matrix
    // form.
    PS_Push_Oper_Stack(env, slice);
    EXPECT_EQ(Call_Operator(env, "translate"), "");
    const auto* wb = static_cast<const PS_Array_Body*>(whole->value.view->body);
    // Both writes went through the slice into the shared elements. The outer 99s are still
    // integers, so neither conversion nor writing went past the ends of the slice.
    EXPECT_EQ(Equal_Equal_Form(whole), "[99 1.0 0.0 0.0 1.0 1.0 1.0 99]");
    EXPECT_EQ(wb->elements[0]->value.integer, 99);
    PS_Release_Item(env, &slice);
    PS_Release_Item(env, &whole);
}

TEST_F(PsGraphics, NumbersSharedWithAnotherArrayAreNotOverwritten) {
    Run("[1 0 0 1 0 0]");
    PS_Item* a = PS_Pop_Oper_Stack(env);
    // The check turns the integers into reals first, so that the number objects shared below are
    // of the kind a matrix write could reuse.
    ASSERT_EQ(PS_Check_Matrix_Operand(env, &a), nullptr);
    // A second array holding the same number objects.
    PS_Item* b = PS_Create_Array_Item(env, 6);
    auto* ab = static_cast<PS_Array_Body*>(a->value.view->body);
    auto* bb = static_cast<PS_Array_Body*>(b->value.view->body);
    for (int i = 0; i < 6; ++i) {
        // The element that b was created with is released before its slot is overwritten, and the
        // shared one is retained, so both arrays hold a proper reference to the same number.
        PS_Release_Item(env, &bb->elements[i]);
        bb->elements[i] = ab->elements[i];
        PS_Retain_Item(bb->elements[i]);
    }
    const float m[9] = {2, 0, 7, 0, 2, 8, 0, 0, 1};
    // Writing into a must give it new number objects where the old ones have a second owner.
    // Changing them in place would alter b as well.
    PS_MTH_Matrix_To_Matrix_Item(env, m, &a);
    EXPECT_EQ(Equal_Equal_Form(a), "[2.0 0.0 0.0 2.0 7.0 8.0]");
    EXPECT_EQ(Equal_Equal_Form(b), "[1.0 0.0 0.0 1.0 0.0 0.0]");
    PS_Release_Item(env, &a);
    // No reference to b was ever taken, so it is freed outright, while a came off the stack with a
    // reference to release.
    PS_Free_Item(env, &b);
}

TEST_F(PsGraphics, GraphicsStateStack) {
    // A grestore with nothing saved changes nothing, and grestoreall goes back to the oldest saved
    // state. The restored path has to be appendable: after grestore, 1 1 lineto continues from the
    // restored point 0 0 and not from the discarded 10 10. The case with a closepath before gsave
    // checks the same for the subpath which that closepath opened. The current point is restored
    // together with the CTM, so 1 1 reads back as 1 1 in spite of the inner scale.
    const Program_Case cases[] = {
        {"grestore grestoreall currentlinewidth", nullptr, "1"},
        {"2 setlinewidth gsave 3 setlinewidth grestore currentlinewidth", nullptr, "2"},
        {"0 0 moveto 5 5 lineto gsave newpath grestore", "M 0 0, L 0 0 5 5", ""},
        {"gsave 0 0 moveto 5 5 lineto grestore", "", ""},
        {"0 0 moveto gsave 10 10 lineto gsave 20 0 lineto grestoreall", "M 0 0", ""},
        {"0 0 moveto gsave 10 10 lineto closepath grestore 1 1 lineto",
         "M 0 0, L 0 0 1 1", ""},
        {"0 0 moveto 1 1 lineto closepath gsave 2 2 lineto grestore 3 3 lineto",
         "M 0 0, L 0 0 1 1, Z 1 1 0 0 | M 0 0, L 0 0 3 3", ""},
        {"2 2 scale 1 1 moveto gsave 3 3 scale grestore currentpoint", nullptr, "1 1"},
        {"0.5 setgray gsave 1 0 0 setrgbcolor grestore currentrgbcolor", nullptr, "0.5 0.5 0.5"},
        {"5 setlinewidth 1 setlinecap 2 setlinejoin [2] 1 setdash 0.5 setgray 2 setflat "
         "3 setmiterlimit 2 2 scale 0 0 moveto initclip initgraphics "
         "currentlinewidth currentlinecap currentlinejoin currentflat currentmiterlimit "
         "currentdash currentgray matrix currentmatrix",
         "", "1 0 0 1 10 [] 0 0 [1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"initgraphics clippath",
         "M 0 0, L 0 0 612 0, L 612 0 612 792, L 612 792 0 792, Z 0 792 0 0 | M 0 0", ""},
    };
    run_cases(env, folder, cases, std::size(cases));
}

TEST_F(PsGraphics, TheTwentyFirstGsaveIsRefused) {
    // Each level gets its own line width, so the width read after a grestore tells which saved
    // state came back.
    for (int i = 1; i <= 20; ++i) {
        Run("[] " + std::to_string(i) + " setlinewidth");
        PS_Clear_Oper_Stack(env);
        EXPECT_EQ(Call_Operator(env, "gsave"), "") << i;
    }
    Run("21 setlinewidth");
    EXPECT_EQ(Call_Operator(env, "gsave"), "limitcheck");
    // The refused gsave must not leave a partly saved state behind, so the depth stays at 20.
    EXPECT_EQ(PS_Stack_Count(env->Graphic_Stack), 20);
    Run("grestore currentlinewidth");
    // The state saved last had width 20; the 21 set after it is dropped by grestore.
    EXPECT_EQ(Stack_Text(env), "20");
    PS_Clear_Oper_Stack(env);
    Run("initgraphics grestoreall currentlinewidth");
    // Width 1 is the one saved by the first gsave, and the depth of 0 shows that grestoreall used
    // up the whole stack.
    EXPECT_EQ(Stack_Text(env), "1");  // initgraphics left the saved states alone
    EXPECT_EQ(PS_Stack_Count(env->Graphic_Stack), 0);
}

TEST_F(PsGraphics, LineParametersAndDashes) {
    // Only some parameters are limited: a negative line width and a flatness of 1000 are stored as
    // given, and 1 is accepted as a miter limit while the error table refuses 0.5. An empty dash
    // array is valid. Integers in a dash array stay integers.
    const Program_Case cases[] = {
        {"2.5 setlinewidth currentlinewidth", nullptr, "2.5"},
        {"-1 setlinewidth currentlinewidth", nullptr, "-1"},
        {"2 setlinecap 1 setlinejoin currentlinecap currentlinejoin", nullptr, "2 1"},
        {"1 setmiterlimit currentmiterlimit", nullptr, "1"},
        {"1000 setflat currentflat", nullptr, "1000"},
        {"[3 2] 1 setdash currentdash", nullptr, "[3 2] 1"},
        {"[3.5 2] 0 setdash currentdash", nullptr, "[3.5 2] 0"},
        {"[] 0 setdash currentdash", nullptr, "[] 0"},
    };
    run_cases(env, folder, cases, std::size(cases));
    // currentdash shares the stored array's elements.
    PS_Clear_Oper_Stack(env);
    Run("[7 8] 2 setdash currentdash");
    // currentdash pushes the array and then the offset, so the array is second from the top.
    const PS_Item* shown = PS_Peek_Oper_Stack(env, 2);
    EXPECT_EQ(shown->value.view->body, PS_Get_GState(env)->Dash_Array->value.view->body);
}

// Colour components are stored without clamping, so 1.5 reads back as 1.5. The gray value is the
// mean of red, green and blue, and a mean below 0.01 becomes 0: after 0.005 setgray the gray reads
// 0 while the components still read 0.005. For the HSB colour 0.75 0.5 0.8 the hue times 6 is 4.5,
// halfway through sector 4, which gives 0.8*(1-0.5*0.5) = 0.6 for red, 0.8*0.5 = 0.4 for green and
// 0.8 for blue.
TEST_F(PsGraphics, Colours) {
    // CMYK is turned into RGB at once as (1-c)*(1-k): 0.2 with black 0.5 gives 0.8*0.5 = 0.4. The
    // original four numbers are not kept, so currentcmykcolor derives black anew as the mean of
    // the other three, and 0.2 0.4 0.6 0 reads back with black 0.4. A negative black counts as 0.
    const Program_Case cases[] = {
        {"0.5 setgray currentrgbcolor", nullptr, "0.5 0.5 0.5"},
        {"0.005 setgray currentgray currentrgbcolor", nullptr, "0 0.005 0.005 0.005"},
        {"1 0 0 setrgbcolor currentgray", nullptr, "0.3333"},
        {"-1 -1 -1 setrgbcolor currentgray", nullptr, "0"},
        {"1.5 0 0 setrgbcolor currentrgbcolor", nullptr, "1.5 0 0"},
        {"0 1 1 sethsbcolor currentrgbcolor", nullptr, "1 0 0"},
        {"0.5 0 0.3 sethsbcolor currentrgbcolor", nullptr, "0.3 0.3 0.3"},
        {"1 1 1 sethsbcolor currentrgbcolor", nullptr, "1 0 0"},
        {"0.5 1 1 sethsbcolor currentrgbcolor", nullptr, "0 1 1"},
        {"0.75 0.5 0.8 sethsbcolor currentrgbcolor", nullptr, "0.6 0.4 0.8"},
        // Hues whose sector lies outside 1 to 5, within the int range and beyond it.
        {"1.5 1 1 sethsbcolor currentrgbcolor", nullptr, "1 0 0"},
        {"1e10 1 1 sethsbcolor currentrgbcolor", nullptr, "1 0 0"},
        {"-1e10 1 1 sethsbcolor currentrgbcolor", nullptr, "1 0 0"},
        {"0 1 0 setrgbcolor currenthsbcolor", nullptr, "0.3333 1 1"},
        {"0.2 0.2 0.2 setrgbcolor currenthsbcolor", nullptr, "0 0 0.2"},
        {"1 0 0.5 setrgbcolor currenthsbcolor", nullptr, "0.9167 1 1"},
        {"0 0 0 1 setcmykcolor currentcmykcolor", nullptr, "1 1 1 1"},
        {"1 0 0 0 setcmykcolor currentrgbcolor", nullptr, "0 1 1"},
        {"0.2 0.4 0.6 0.5 setcmykcolor currentrgbcolor", nullptr, "0.4 0.3 0.2"},
        {"0.2 0.4 0.6 0 setcmykcolor currentcmykcolor", nullptr, "0.2 0.4 0.6 0.4"},
        {"0.1 0.2 0.3 -1 setcmykcolor currentrgbcolor", nullptr, "0.9 0.8 0.7"},
        {"60 45 {} setscreen currentscreen", nullptr, "60 45 {}"},
        {"{1} {2} {3} {4} setcolortransfer currenttransfer currentscreen", nullptr,
         "{4} 60 45 {4}"},
        {"{1} {2} {3} {4} setcolortransfer currentcolortransfer", nullptr, "{1} {2} {3} {4}"},
        {"1 2 {1} 3 4 {2} 5 6 {3} 7 8 {4} setcolorscreen currentcolorscreen", nullptr,
         "1 2 {1} 3 4 {2} 5 6 {3} 7 8 {4}"},
        {"{9} settransfer currentcolortransfer", nullptr, "{9} {9} {9} {9}"},
        {"currentblackgeneration", nullptr, "{--dup-- 0.5 --le-- {--pop-- 0} --if--}"},
        {"{} setblackgeneration currentblackgeneration", nullptr, "{}"},
        {"currentundercolorremoval", nullptr, "{}"},
        {"{1} setundercolorremoval currentundercolorremoval", nullptr, "{1}"},
    };
    // The fourth procedure of setcolortransfer is the one for gray, and currenttransfer and
    // currentscreen both read that slot. So a transfer function set later shows up as the screen's
    // procedure, while frequency 60 and angle 45 stay. settransfer puts one procedure in all four
    // slots.
    run_cases(env, folder, cases, std::size(cases));
}

TEST_F(PsGraphics, ProceduresAreTheObjectsThemselves) {
    Run("60 45 {} setscreen currenttransfer");
    PS_GState* g = PS_Get_GState(env);
    // These compare pointers and not contents: the operators hand out the stored procedure object
    // itself, and setscreen puts the same object into the red slot as into the gray one.
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 1), g->Procedure[PS_SLOT_GRAY]);
    EXPECT_EQ(g->Procedure[PS_SLOT_RED], g->Procedure[PS_SLOT_GRAY]);
    Run("currentblackgeneration currentblackgeneration");
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 1), PS_Peek_Oper_Stack(env, 2));
    // The black generation procedure belongs to the environment and not to the graphics state.
    // That is why the operators that save, restore or reset the state below do not touch it.
    EXPECT_EQ(PS_Peek_Oper_Stack(env, 1), env->Black_Generation);
    // The black generation survives gsave, grestore and initgraphics.
    PS_Clear_Oper_Stack(env);
    Run("gsave {7} setblackgeneration grestore initgraphics currentblackgeneration");
    EXPECT_EQ(Stack_Text(env), "{7}");
}

TEST_F(PsGraphics, ColourConversions) {
    struct Hsb {
        float h, s, b, r, g, bl;
    };
    // One row for each of the six hue sectors, plus a colour without saturation and the hue 1,
    // which wraps round to red.
    const Hsb cases[] = {{0, 0, 0.4f, 0.4f, 0.4f, 0.4f}, {0, 1, 1, 1, 0, 0},
                         {1.0f / 6, 1, 1, 1, 1, 0},    {2.0f / 6, 1, 1, 0, 1, 0},
                         {3.0f / 6, 1, 1, 0, 1, 1},    {4.0f / 6, 1, 1, 0, 0, 1},
                         {5.0f / 6, 1, 1, 1, 0, 1},    {1, 1, 1, 1, 0, 0}};
    for (const Hsb& c : cases) {
        float r, g, b;
        PS_Convert_HSB_To_RGB(c.h, c.s, c.b, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5) << c.h;
        EXPECT_NEAR(g, c.g, 1e-5) << c.h;
        EXPECT_NEAR(b, c.bl, 1e-5) << c.h;
        // The way back is checked only where it is unique: a gray has no hue, and the hue 1 is the
        // same red as hue 0 and could not be told from it.
        if (c.s != 0 && c.h < 1) {
            float h, s, v;
            PS_Convert_RGB_To_HSB(r, g, b, &h, &s, &v);
            EXPECT_NEAR(h, c.h, 1e-5);
            EXPECT_NEAR(s, c.s, 1e-5);
            EXPECT_NEAR(v, c.b, 1e-5);
        }
    }
    // The mean 0.02 is kept, while (0.009 + 0.01 + 0.01) / 3 is about 0.0097, below the limit of
    // 0.01, and becomes 0.
    EXPECT_EQ(PS_Gray_Of(0.02f, 0.02f, 0.02f), 0.02f);
    EXPECT_EQ(PS_Gray_Of(0.009f, 0.01f, 0.01f), 0.0f);
}

// The setup runs as a program first; the operator is then called on its own, so its error name can
// be compared directly.
struct Error_Case {
    const char* setup;
    const char* op;
    const char* error;
    const char* stack;  // the operand stack after the failed operator, bottom first
};

TEST_F(PsGraphics, ErrorsLeaveTheOperandsInPlace) {
    // A failed operator pops nothing, but matrices it has already checked stay converted to reals,
    // up to the first bad element. In concatmatrix the wrong type of the last operand is found
    // before any conversion, whereas a middle matrix that is too short is found after the first
    // one was converted. For arcto a leg of length zero has no direction and gives
    // undefinedresult. A singular CTM is accepted by scale and fails only when an inverse is
    // needed.
    const Error_Case cases[] = {
        {"10 20", "lineto", "nocurrentpoint", "10 20"},
        {"0 0 moveto 1", "lineto", "stackunderflow", "1"},
        {"0 0 moveto (a) 1", "lineto", "typecheck", "(a) 1"},
        {"1 /x", "moveto", "typecheck", "1 /x"},
        {"", "currentpoint", "nocurrentpoint", ""},
        {"1 2", "rmoveto", "nocurrentpoint", "1 2"},
        {"1 2", "rlineto", "nocurrentpoint", "1 2"},
        {"0 0 moveto 1 2 3 4 5", "curveto", "stackunderflow", "1 2 3 4 5"},
        {"0 0 moveto 1 2 3 4 5 (6)", "rcurveto", "typecheck", "1 2 3 4 5 (6)"},
        {"1 2 3 4 5 6", "rcurveto", "nocurrentpoint", "1 2 3 4 5 6"},
        {"0 0 -1 0 90", "arc", "rangecheck", "0 0 -1 0 90"},
        {"0 0 -1 0 90", "arcn", "rangecheck", "0 0 -1 0 90"},
        {"0 0 1 0 /a", "arcn", "typecheck", "0 0 1 0 /a"},
        {"0 1 0 90", "arc", "stackunderflow", "0 1 0 90"},
        {"1 2 3 4 5", "arcto", "nocurrentpoint", "1 2 3 4 5"},
        {"10 0 moveto 10 0 20 5 3", "arcto", "undefinedresult", "10 0 20 5 3"},
        {"0 0 moveto 5 0 5 0 3", "arcto", "undefinedresult", "5 0 5 0 3"},
        {"0 0 moveto 1 0 1 1 -1", "arcto", "rangecheck", "1 0 1 1 -1"},
        {"0 0 moveto 1 0 1 1", "arcto", "stackunderflow", "1 0 1 1"},
        {"0 0 moveto [] [] [] {}", "pathforall", "typecheck", "[] [] [] {}"},
        {"0 0 moveto {} {} {}", "pathforall", "stackunderflow", "{} {} {}"},
        {"0 0 moveto {} {} {} 1", "pathforall", "typecheck", "{} {} {} 1"},
        {"{} {} {} {}", "pathforall", "nocurrentpoint", "{} {} {} {}"},
        {"", "pathbbox", "nocurrentpoint", ""},
        {"(s) true", "charpath", "nocurrentpoint", "(s) true"},
        {"0 0 moveto (s) 1", "charpath", "typecheck", "(s) 1"},
        {"[1 0 0 1 0]", "setmatrix", "rangecheck", "[1 0 0 1 0]"},
        {"(abc)", "setmatrix", "typecheck", "(abc)"},
        {"[1 0 0 1 0 (a)]", "setmatrix", "typecheck", "[1.0 0.0 0.0 1.0 0.0 (a)]"},
        {"", "setmatrix", "stackunderflow", ""},
        {"5", "concat", "typecheck", "5"},
        {"[0 0 0 0 0 0] [1 0 0 1 0 0]", "invertmatrix", "undefinedresult",
         "[0.0 0.0 0.0 0.0 0.0 0.0] [1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"[1 2 2 4 0 0] [1 0 0 1 0 0]", "invertmatrix", "undefinedresult",
         "[1.0 2.0 2.0 4.0 0.0 0.0] [1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"[1 0 0 1 0 0] 5", "invertmatrix", "typecheck", "[1 0 0 1 0 0] 5"},
        {"1", "transform", "stackunderflow", "1"},
        {"1 (a)", "transform", "typecheck", "1 (a)"},
        {"1 [1 0 0 1 0 0]", "transform", "stackunderflow", "1 [1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"1 1 [0 0 0 0 0 0]", "itransform", "undefinedresult", "1 1 [0.0 0.0 0.0 0.0 0.0 0.0]"},
        {"1 1 [0 0 0 0 0 0]", "idtransform", "undefinedresult", "1 1 [0.0 0.0 0.0 0.0 0.0 0.0]"},
        {"0 0 scale 1 1", "itransform", "undefinedresult", "1 1"},
        {"0 0 scale 1 1", "idtransform", "undefinedresult", "1 1"},
        {"[1 0 0 1 0 0] [1 0 0 1 0 0] 5", "concatmatrix", "typecheck",
         "[1 0 0 1 0 0] [1 0 0 1 0 0] 5"},
        {"[1 0 0 1 0 0] [1 0] [1 0 0 1 0 0]", "concatmatrix", "rangecheck",
         "[1.0 0.0 0.0 1.0 0.0 0.0] [1 0] [1 0 0 1 0 0]"},
        {"[1 0 0 1 0 0] [1 0 0 1 0 0]", "concatmatrix", "stackunderflow",
         "[1 0 0 1 0 0] [1 0 0 1 0 0]"},
        {"1 [1 0 0 1 0 0]", "translate", "stackunderflow", "1 [1.0 0.0 0.0 1.0 0.0 0.0]"},
        {"(a) 1", "scale", "typecheck", "(a) 1"},
        {"(a)", "rotate", "typecheck", "(a)"},
        {"1 [1 0 0]", "scale", "rangecheck", "1 [1 0 0]"},
        {"", "identmatrix", "stackunderflow", ""},
        {"(x)", "identmatrix", "typecheck", "(x)"},
        {"[1]", "defaultmatrix", "rangecheck", "[1]"},
        {"3", "setlinecap", "rangecheck", "3"},
        {"-1", "setlinecap", "rangecheck", "-1"},
        {"1.0", "setlinecap", "typecheck", "1"},
        {"7", "setlinejoin", "rangecheck", "7"},
        {"0.5", "setmiterlimit", "rangecheck", "0.5"},
        {"0", "setflat", "rangecheck", "0"},
        {"-2.5", "setflat", "rangecheck", "-2.5"},
        {"(w)", "setlinewidth", "typecheck", "(w)"},
        {"[(x)] 0", "setdash", "typecheck", "[(x)] 0"},
        {"[0 2] 0", "setdash", "rangecheck", "[0 2] 0"},
        {"[2 -0.5] 0", "setdash", "rangecheck", "[2 -0.5] 0"},
        {"[2] (o)", "setdash", "typecheck", "[2] (o)"},
        {"0", "setdash", "stackunderflow", "0"},
        {"1 2", "setrgbcolor", "stackunderflow", "1 2"},
        {"1 2 (a)", "sethsbcolor", "typecheck", "1 2 (a)"},
        {"1 2 3 /k", "setcmykcolor", "typecheck", "1 2 3 /k"},
        {"(g)", "setgray", "typecheck", "(g)"},
        {"[1 2]", "settransfer", "typecheck", "[1 2]"},
        {"{} {} [] {}", "setcolortransfer", "typecheck", "{} {} [] {}"},
        {"60 45 [1]", "setscreen", "typecheck", "60 45 [1]"},
        {"60 (a) {}", "setscreen", "typecheck", "60 (a) {}"},
        {"1 2 {} 3 4 {} 5 6 [] 7 8 {}", "setcolorscreen", "typecheck",
         "1 2 {} 3 4 {} 5 6 [] 7 8 {}"},
        {"[]", "setblackgeneration", "typecheck", "[]"},
        {"5", "setundercolorremoval", "typecheck", "5"},
    };
    for (const Error_Case& c : cases) {
        PS_Free_Environment(&env);
        // A new environment per row keeps one row's current point, CTM or operands from hiding an
        // error that the next row expects.
        env = Start_Environment(folder.Path());
        Run(c.setup);
        // Taken after the setup, so the comparison at the end shows whether the failed operator
        // itself added or removed segments.
        std::string path_before = Path_Text(env);
        EXPECT_EQ(Call_Operator(env, c.op), c.error) << c.setup << " " << c.op;
        EXPECT_EQ(Stack_Text(env), c.stack) << c.setup << " " << c.op;
        EXPECT_EQ(Path_Text(env), path_before) << c.setup << " " << c.op;
    }
}

TEST_F(PsGraphics, PaintHookRecordsDevicePathsAndClears) {
    // There is no newpath between the three figures: each painting operator has to clear the path,
    // otherwise later recordings would contain the earlier figures.
    Run("0 0 1 setrgbcolor 10 10 translate 0 0 moveto 5 0 lineto 0 5 lineto closepath fill "
        "2 2 scale 1 1 moveto 2 2 lineto stroke 0 0 1 0 90 arc eofill");
    const auto& p = Recorded_Paintings();
    // The assertion stops the test here if a painting is absent, before the list is indexed.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].painter, "fill");
    EXPECT_EQ(p[0].blue, 1.0f);
    // The second subpath is the lone moveto that closepath leaves behind. Index 1 in the first
    // subpath is the line after its moveto.
    ASSERT_EQ(p[0].subpaths.size(), 2u);
    EXPECT_EQ(p[0].subpaths[0][1].values, (std::vector<double>{10, 10, 15, 10}));
    EXPECT_EQ(p[1].painter, "stroke");
    // The translation by 10 applies before the scale by 2 was added, so 1 1 goes to 10 + 2*1 = 12
    // and 2 2 to 14.
    EXPECT_EQ(p[1].subpaths[0][1].values, (std::vector<double>{12, 12, 14, 14}));
    EXPECT_EQ(p[2].painter, "eofill");
    EXPECT_EQ(p[2].subpaths[0][1].kind, PS_SEG_ARC);
    EXPECT_EQ(Path_Text(env), "");
}

TEST_F(PsGraphics, CopiesOfAGraphicsStateAreIndependent) {
    Run("0 0 moveto 1 1 lineto 5 5 moveto 6 6 lineto [2 3] 0 setdash");
    PS_Item* copy = PS_Copy_Item(env, env->PS_GState);
    ASSERT_NE(copy, nullptr);
    // A new copy carries no reference yet; taking one here makes the release further down destroy
    // it.
    PS_Retain_Item(copy);
    PS_GState* g = copy->value.gstate;
    PS_GState* s = PS_Get_GState(env);
    EXPECT_NE(g->Path, s->Path);
    EXPECT_EQ(subpath_count(g->Path), 2);
    // The current pointers of the copy must lead into its own lists. If they still named the
    // source's nodes, drawing in the copy would extend the other path.
    EXPECT_EQ(g->Current_Subpath, g->Path->next);
    EXPECT_EQ(g->Current_Segment, g->Path->next->segments->next);
    EXPECT_EQ(g->Dash_Array, s->Dash_Array);
    // The dash array is shared and not duplicated, so the copy adds one reference, which its
    // release gives back.
    EXPECT_EQ(s->Dash_Array->ref_count, 2);
    EXPECT_EQ(copy->executable, env->PS_GState->executable);
    PS_Release_Item(env, &copy);
    EXPECT_EQ(s->Dash_Array->ref_count, 1);
    // An unknown segment kind is not copied.
    s->Path->segments->next->kind = 9;
    Cout_Capture capture;
    PS_Subpath* path = PS_Copy_Path(env, s->Path);
    EXPECT_EQ(capture.Text(), " Fehler PS_Segment Copy \n");
    // The copy ends after the moveto: the unknown segment is reported and left out, but the
    // copying still returns a path.
    EXPECT_EQ(path->segments->next, nullptr);
    // The original kind is put back so that the live path is well formed again for later use.
    s->Path->segments->next->kind = PS_SEG_LINETO;
    PS_Free_Path(env, &path);
    EXPECT_EQ(PS_Copy_Path(env, nullptr), nullptr);
}

TEST_F(PsGraphics, CharpathSilencesFillForShow) {
    // With no show routine the string stays; fill is put back afterwards.
    Run("0 0 moveto (ab) true charpath");
    // The boolean operand is gone while the string is left over, because show is what would take
    // it.
    EXPECT_EQ(Stack_Text(env), "(ab)");
    PS_Item* fill = PS_Dict_Get(env->System_Dict, LIB_String("fill"));
    // The recorder's own callback must be back in place. If charpath left its substitute bound,
    // later fills would go unrecorded.
    EXPECT_EQ(fill->callback, Record_Fill);
    // The lookup hands out a reference, which has to be released here.
    PS_Release_Item(env, &fill);
}

}  // namespace
