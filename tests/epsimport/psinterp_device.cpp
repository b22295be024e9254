// The drawing device on the recording and the raster device contexts.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "afx_gdi.h"
#include "ps_device.h"
#include "raster_dc.h"
#include "vm_memory.h"

namespace {

// Runs the global PS_Device on a context that logs its calls as text, so a test can compare
// exactly what was drawn and selected, and in which order. The tests share that one device, so the
// fixture initialises it before and releases it after each of them.
class PsDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The level is read before the init, because the init allocates the point buffer from the
        // same memory count. TearDown compares against it after the release.
        start_ = VM_State.VM_Used;
        PS_Device_Init(&dc);
        // What the init itself logs is dropped, so the tests see their own calls alone.
        dc.ClearCalls();
    }
    void TearDown() override {
        PS_Device_Release();
        EXPECT_EQ(VM_State.VM_Used, start_) << "the point buffer was not given back";
    }
    std::vector<std::string> calls() const { return dc.Calls(); }
    CRecordDC dc{400, 300};

private:
    int32_t start_ = 0;
};

// This test does without the fixture because it needs the device as it is before an init.
TEST(PsDeviceLifecycle, ReleaseWithoutInitChangesNothingAndReleaseGivesEverythingBack) {
    const int32_t used = VM_State.VM_Used;
    PS_Device_Release();
    EXPECT_EQ(PS_Device.points, nullptr);
    EXPECT_EQ(VM_State.VM_Used, used);
    // Drawing calls on a device that holds nothing draw nothing and do not fail.
    PS_Device_Add_Point(1, 2);
    PS_Device_Close_Figure();
    PS_Device_Flush();
    PS_Device_Set_Pen(0x0000FF, 0, 0);
    EXPECT_EQ(PS_Device.pen, nullptr);

    CRecordDC dc;
    PS_Device_Init(&dc);
    EXPECT_EQ(PS_Device.capacity, PS_Device_Capacity);
    EXPECT_GT(VM_State.VM_Used, used);
    PS_Device_Begin_Fill();
    PS_Device_Set_Pen(0x00FF00, 1, 0);
    // Cleared after the pen and brush were selected, so the log below holds nothing but what the
    // release does: pen first, then brush.
    dc.ClearCalls();
    PS_Device_Release();
    // The pen and brush that were there before are selected back.
    EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"SelectObject(pen 0 0 rgb(0,0,0))",
                                                   "SelectObject(brush rgb(255,255,255))"}));
    EXPECT_EQ(VM_State.VM_Used, used);
    EXPECT_EQ(PS_Device.pen, nullptr);
    EXPECT_EQ(PS_Device.brush, nullptr);
    // A second release finds nothing left.
    dc.ClearCalls();
    PS_Device_Release();
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(PsDevice, FiguresKeepRepeatedPointsOnceAndDropSinglePoints) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> points;
        bool close;
        std::vector<std::string> want;
    } cases[] = {
        {"a repeated point is kept once", {{10, 10}, {10.9f, 10.2f}, {20, 10}, {20, 10}, {20, 30}},
         false, {"Polyline(10,10 20,10 20,30)"}},
        {"a one-point figure is dropped", {{5, 5}}, false, {}},
        {"the same point twice is one point", {{5, 5}, {5.5f, 5.5f}}, false, {}},
        {"coordinates are cut toward zero", {{-1.5f, 2.9f}, {3.9f, -0.5f}}, false,
         {"Polyline(-1,2 3,0)"}},
        {"closing repeats the first point", {{0, 0}, {10, 0}, {10, 10}}, true,
         {"Polyline(0,0 10,0 10,10 0,0)"}},
    };
    for (const Case& c : cases) {
        dc.ClearCalls();
        // The first point goes through Start_Figure and the rest through Add_Point. Repeats are
        // judged after the cut to integers: (10.9, 10.2) becomes (10, 10), equals the point before
        // it and is left out, so five points give a polyline of three.
        PS_Device_Start_Figure(c.points[0].first, c.points[0].second);
        for (size_t i = 1; i < c.points.size(); ++i) {
            PS_Device_Add_Point(c.points[i].first, c.points[i].second);
        }
        if (c.close) PS_Device_Close_Figure();
        PS_Device_Flush();
        EXPECT_EQ(calls(), c.want) << c.what;
        // The buffer is empty after a flush even when the figure was too short to be drawn;
        // otherwise its point would leak into the next case.
        EXPECT_EQ(PS_Device.count, 0) << c.what;
    }
}

TEST_F(PsDevice, HugeCoordinatesArePinnedNotOverflowed) {
    // 2147483520 is 2^31 - 128, the largest float that still fits a signed 32-bit integer. 1e30
    // and -1e30 end at that value with their sign, and the NaN below becomes 0.
    PS_Device_Start_Figure(1e30f, -1e30f);
    PS_Device_Add_Point(0.0f / 0.0f, 3);
    PS_Device_Flush();
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0], "Polyline(2147483520,-2147483520 0,3)");
}

TEST_F(PsDevice, TheFullBufferIsDrawnAndAPolylineGoesOnWithoutAGap) {
    PS_Device_Start_Figure(0, 0);
    // x rises with each point because a repeated point would not be stored. The buffer then holds
    // exactly its capacity, and filling it does not draw yet; it takes one more point to do that.
    for (int i = 1; i < PS_Device_Capacity; ++i) PS_Device_Add_Point(static_cast<float>(i), 0);
    EXPECT_EQ(PS_Device.count, PS_Device_Capacity);
    EXPECT_TRUE(calls().empty());
    PS_Device_Add_Point(4096, 7);  // the 4097th point
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].rfind("Polyline(0,0 1,0 2,0 ", 0), 0u);
    EXPECT_NE(calls()[0].find(" 4095,0)"), std::string::npos);
    // The drawn part's last point begins the next piece, then the new point.
    ASSERT_EQ(PS_Device.count, 2);
    EXPECT_EQ(PS_Device.points[0].x, 4095);
    EXPECT_EQ(PS_Device.points[1].x, 4096);
    EXPECT_EQ(PS_Device.points[1].y, 7);

    // A filled figure starts anew with the point alone.
    PS_Device_Begin_Fill();
    // Two points of the polyline were still held when fill mode began. Clearing the log after the
    // switch keeps them out of the count below.
    dc.ClearCalls();
    PS_Device_Start_Figure(0, 0);
    for (int i = 1; i < PS_Device_Capacity; ++i) PS_Device_Add_Point(static_cast<float>(i), i % 2);
    PS_Device_Add_Point(9999, 9);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].rfind("Polygon(0,0 1,1 ", 0), 0u);
    // A polygon carries no point over, unlike the polyline above, which kept 4095 to join its
    // pieces.
    ASSERT_EQ(PS_Device.count, 1);
    EXPECT_EQ(PS_Device.points[0].x, 9999);
}

TEST_F(PsDevice, AClosingPointOnAFullBufferDrawsTheFigureAndStartsTheNext) {
    PS_Device_Start_Figure(0, 0);
    for (int i = 1; i < PS_Device_Capacity; ++i) PS_Device_Add_Point(static_cast<float>(i), 5);
    // Closing adds the first point again, here as the 4097th. The full buffer is drawn, its last
    // point (4095, 5) is carried over and (0, 0) follows it, so the first point must still be
    // known after the draw.
    PS_Device_Close_Figure();
    ASSERT_EQ(calls().size(), 1u);
    // The closing segment is the next figure: from the last point back to the first.
    PS_Device_Flush();
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1], "Polyline(4095,5 0,0)");
}

TEST_F(PsDevice, TheWindowFitsTheUserWindowAndKeepsTheAspect) {
    struct Case {
        int w, h;
        double x0, x1, y0, y1;
        double xmin, xmax, ymin, ymax;
    } cases[] = {
        {200, 100, 0, 100, 0, 100, -50, 150, 0, 100},
        {100, 200, 0, 100, 0, 100, 0, 100, -50, 150},
        {300, 300, 10, 40, 0, 30, 10, 40, 0, 30},
    };
    // In the first case the height sets the scale: 100 pixels for 100 units, so 200 pixels show
    // 200 units, centred on 50, which gives -50 to 150. The second case is the same with the axes
    // swapped, and in the third the shapes match and nothing is widened.
    for (const Case& c : cases) {
        PS_Device_Set_Window(c.w, c.h, c.x0, c.x1, c.y0, c.y1);
        EXPECT_DOUBLE_EQ(PS_Device.xmin, c.xmin);
        EXPECT_DOUBLE_EQ(PS_Device.xmax, c.xmax);
        EXPECT_DOUBLE_EQ(PS_Device.ymin, c.ymin);
        EXPECT_DOUBLE_EQ(PS_Device.ymax, c.ymax);
    }
    // W 200 x H 100 on 0..100: x = -50 is the left edge, y grows downward.
    PS_Device_Set_Window(200, 100, 0, 100, 0, 100);
    dc.ClearCalls();
    PS_Device_MoveTo(-50, 100, 0);
    PS_Device_LineTo(150, 0, 0);
    // At one pixel per unit device x is x + 50 and device y is 100 - y, so (50, 50) lands on (100,
    // 50).
    PS_Device_LineTo(50, 50, 0);
    PS_Device_Flush();
    EXPECT_EQ(calls(), std::vector<std::string>{"Polyline(0,0 200,100 100,50)"});
    float inverse[16];
    PS_Device_Get_Inverse(inverse);
    // The matrix lies row by row, with the shift of x at index 3 and that of y at index 7.
    EXPECT_FLOAT_EQ(inverse[0] * 200 + inverse[3], 150);  // device x 200 is user x 150
    EXPECT_FLOAT_EQ(inverse[5] * 100 + inverse[7], 0);    // device y 100 is user y 0
    // The box ends at x = -50, exactly on the window's left edge, and touching counts as visible.
    // The next two lie wholly beyond 150 and 100.
    EXPECT_TRUE(PS_Device_Box_Visible(-60, -50, 10, 20));
    EXPECT_FALSE(PS_Device_Box_Visible(151, 160, 10, 20));
    EXPECT_FALSE(PS_Device_Box_Visible(0, 10, 100.5f, 120));
    // Sizes of 0 and user extents that are not positive change nothing.
    for (auto [w, h, x1, y1] : {std::tuple{0, 100, 100.0, 100.0}, std::tuple{100, -1, 100.0, 100.0},
                                std::tuple{100, 100, 0.0, 100.0}, std::tuple{100, 100, 100.0, -5.0}}) {
        // Both lower bounds are 0, so an upper bound of 0 is an empty extent. The expected -50 and
        // 150 are left from the 200 by 100 window set above.
        PS_Device_Set_Window(w, h, 0, x1, 0, y1);
        EXPECT_DOUBLE_EQ(PS_Device.xmin, -50);
        EXPECT_DOUBLE_EQ(PS_Device.xmax, 150);
    }
}

TEST_F(PsDevice, PensAndBrushesFollowTheFillMode) {
    // Set before the pens, since the background fill below reads this colour from the context.
    dc.SetBkColor(RGB(1, 2, 3));
    dc.ClearCalls();
    PS_Device_Start_Figure(0, 0);
    PS_Device_Add_Point(5, 0);
    // The low byte of the colour is red, so 0x0000FF is logged as rgb(255,0,0). No brush is
    // selected here because fill mode is off.
    PS_Device_Set_Pen(0x0000FF, 1, 0);  // draws the pending figure first
    PS_Device_Begin_Fill();
    PS_Device_Set_Pen(0x00FF00, 0, 1);  // background fill: the context's background colour
    PS_Device_Start_Figure(0, 0);
    PS_Device_Add_Point(10, 0);
    PS_Device_Add_Point(10, 10);
    // Ending the fill draws the figure and closes it: (0, 0) comes back as the fourth point though
    // no one closed it.
    PS_Device_End_Fill();
    PS_Device_Set_Pen(-1, 0, 0);  // no pen: the previous objects come back
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "Polyline(0,0 5,0)",
                           "SelectObject(pen 2 1 rgb(255,0,0))",
                           "SelectObject(pen 0 0 rgb(0,0,0))",
                           "SelectObject(pen 0 1 rgb(0,255,0))",
                           "SelectObject(brush rgb(1,2,3))",
                           "Polygon(0,0 10,0 10,10 0,0)",
                           "SelectObject(pen 0 0 rgb(0,0,0))",
                           "SelectObject(brush rgb(255,255,255))",
                       }));
    EXPECT_EQ(PS_Device.fill_mode, 0);
}

TEST_F(PsDevice, TheFourMarksAreLoggedCalls) {
    // One pixel per unit, so the centre (50, 30) lies at device (50, 70), and a size of 10 reaches
    // 5 to either side: 45 to 55 and 65 to 75. The arc starts and ends at the same point, which
    // GDI draws as a full ellipse. A kind that is not known, here 99, gives the cross.
    PS_Device_Set_Window(100, 100, 0, 100, 0, 100);
    struct Case {
        int32_t kind;
        std::vector<std::string> want;
    } cases[] = {
        {PS_MARK_CIRCLE, {"Arc(45,65,55,75,55,70,55,70)"}},
        {PS_MARK_SQUARE, {"Polyline(45,65 55,65 55,75 45,75 45,65)"}},
        {PS_MARK_TRIANGLE, {"Polyline(50,65 55,73 45,73 50,65)"}},
        {99, {"Polyline(45,65 55,75)", "Polyline(55,65 45,75)"}},
    };
    for (const Case& c : cases) {
        // This comes before the clearing so that the return of the old pen is not logged with the
        // next mark.
        PS_Device_Set_Pen(-1, 0, 0);  // the previous mark's pen goes
        dc.ClearCalls();
        PS_Device_Draw_Mark(c.kind, 50, 30, 0, 10, 0x00FF0000);
        std::vector<std::string> want = {"SelectObject(pen 0 1 rgb(0,0,255))"};
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(calls(), want) << "kind " << c.kind;
    }
}

TEST(PsDeviceRaster, MarksOnAFilledFigure) {
    const int32_t used = VM_State.VM_Used;
    CRasterDC dc(120, 120);
    PS_Device_Init(&dc);
    PS_Device_Set_Window(120, 120, 0, 120, 0, 120);
    // A blue square from 20 to 100, filled with the pen colour.
    PS_Device_Begin_Fill();
    // The fill mode has to be on already, because a brush is made only for a pen that is set while
    // filling.
    PS_Device_Set_Pen(0xFF0000, 0, 0);
    PS_Device_MoveTo(20, 20, 0);
    PS_Device_LineTo(100, 20, 0);
    PS_Device_LineTo(100, 100, 0);
    PS_Device_LineTo(20, 100, 0);
    PS_Device_End_Fill();
    // Red marks on it: a circle round (60, 60), a cross at (40, 80) and a square outside.
    PS_Device_Draw_Mark(PS_MARK_CIRCLE, 60, 60, 0, 20, 0x0000FF);
    PS_Device_Draw_Mark(0, 40, 80, 0, 10, 0x0000FF);
    PS_Device_Draw_Mark(PS_MARK_SQUARE, 110, 10, 0, 8, 0x00FF00);
    PS_Device_Release();
    EXPECT_EQ(VM_State.VM_Used, used);
    const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0), green = RGB(0, 255, 0),
                   white = RGB(255, 255, 255);
    // Device y is 120 - y. The circle of size 20 has radius 10 and so passes x = 50 and 70; the
    // square of size 8 round (110, 10) has its left edge at 106 and its centre at device (110,
    // 110).
    struct Pixel {
        int x, y;
        COLORREF want;
        const char* what;
    } pixels[] = {
        {60, 60, blue, "inside the circle the figure shows"},
        {25, 95, blue, "the square's fill"},
        {10, 10, white, "outside everything"},
        {70, 60, red, "the circle's rightmost point"},
        {50, 60, red, "the circle's leftmost point"},
        {60, 50, red, "the circle's top"},
        {40, 40, red, "the cross's centre (device y down)"},
        {36, 36, red, "a cross arm"},
        {106, 110, green, "the square mark's edge"},
        {110, 110, white, "the square mark's inside (a polyline)"},
    };
    for (const Pixel& p : pixels) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.want) << p.what;
    // The picture for whoever looks at a failure.
    const char* out = std::getenv("KORRIN_TEST_OUTPUT");
    // The result of the save is not checked, so a folder that cannot be written to does not fail
    // the test.
    if (out != nullptr) dc.Image().save((std::string(out) + "/ps_device_marks.png").c_str());
}

}  // namespace
