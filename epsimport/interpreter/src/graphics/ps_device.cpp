/*
 * Draws lines, filled figures and marks on a device context through one shared state, PS_Device.
 * Points are mapped by the window matrix, truncated to whole coordinates and gathered in a fixed
 * buffer, which a flush hands over as one polyline or polygon. PS_Device_Init must come first, as
 * it attaches the context and allocates the buffer; PS_Device_Set_Window then sets the mapping.
 * Changes of pen or fill mode flush beforehand, so gathered points are drawn under the settings
 * they were made for.
 */
#include "ps_device.h"

#include <cmath>

#include "mth_matrix.h"
#include "ps_item.h"

PS_Device_State PS_Device;

namespace {

// Device coordinates are truncated toward zero; values beyond 32 bits (and NaN) are
// pinned, as no device can hold them anyway.
LONG device_coordinate(float v) {
    if (!(v == v)) return 0;
    // 2147483520 is the largest float below 2^31, so the limits are exact in both types and the
    // cast below cannot overflow.
    if (v >= 2147483520.0f) return INT32_MAX - 127;
    if (v <= -2147483520.0f) return INT32_MIN + 128;
    return static_cast<LONG>(v);
}

void map_point(float x, float y, float z, float* dx, float* dy) {
    float dz = 0, dw = 0;
    MTH_Mat4_Mul_Vec4(PS_Device.matrix, x, y, z, 1.0f, dx, dy, &dz, &dw);
}

void append(const POINT& p) {
    PS_Device_State& d = PS_Device;
    if (d.points == nullptr || d.count >= d.capacity) return;
    d.points[d.count++] = p;
}

// Puts the pen and brush back that were selected before the device's own.
void put_back_objects() {
    PS_Device_State& d = PS_Device;
    if (d.pen != nullptr) {
        // A GDI object must not be deleted while it is selected into a context, so the former pen
        // goes back first.
        if (d.dc != nullptr && d.previous_pen != nullptr) d.dc->SelectObject(d.previous_pen);
        delete d.pen;
        d.pen = nullptr;
        d.previous_pen = nullptr;
    }
    if (d.brush != nullptr) {
        if (d.dc != nullptr && d.previous_brush != nullptr) d.dc->SelectObject(d.previous_brush);
        delete d.brush;
        d.brush = nullptr;
        d.previous_brush = nullptr;
    }
}

}  // namespace

void PS_Device_Init(CDC* dc) {
    // A device taken anew gives back what it held before.
    PS_Device_Release();
    PS_Device_State& d = PS_Device;
    d.dc = dc;
    void* buffer = nullptr;
    // If the allocation fails, points stays null with capacity 0, and adding points then does
    // nothing.
    PS_Alloc_Block(PS_Device_Capacity * static_cast<int32_t>(sizeof(POINT)), &buffer);
    d.points = static_cast<POINT*>(buffer);
    d.capacity = d.points != nullptr ? PS_Device_Capacity : 0;
    d.fill_mode = 0;
    d.count = 0;
    d.pen = nullptr;
    d.brush = nullptr;
    d.previous_pen = nullptr;
    d.previous_brush = nullptr;
    // The bounds start inverted, so PS_Device_Box_Visible turns down every finite box until a
    // window is set.
    d.xmin = d.ymin = 1.797693e308;
    d.xmax = d.ymax = 2.225074e-308;
    MTH_Mat4_Identity(d.matrix);
    MTH_Mat4_Invert(d.matrix, d.inverse);
}

void PS_Device_Set_Window(int32_t width, int32_t height, double x0, double x1, double y0,
                          double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    // Written as !(d > 0) so that NaN extents are refused too; the earlier mapping then stays in
    // force.
    if (width <= 0 || height <= 0 || !(dx > 0) || !(dy > 0)) return;
    PS_Device_State& d = PS_Device;
    const double W = width, H = height;
    double r;
    // The smaller of the two scales serves both axes, and the spare room is split evenly. A 200 by
    // 100 device with 0 to 10 on both axes gets r = 10 and x bounds of -5 to 15.
    if (H / dy > W / dx) {
        r = W / dx;
        d.xmin = x0;
        d.xmax = x1;
        const double h = H / r;
        d.ymin = (y0 + y1 - h) / 2;
        d.ymax = (y0 + y1 + h) / 2;
    } else {
        r = H / dy;
        d.ymin = y0;
        d.ymax = y1;
        const double w = W / r;
        d.xmin = (x0 + x1 - w) / 2;
        d.xmax = (x0 + x1 + w) / 2;
    }
    MTH_Mat4_Identity(d.matrix);
    d.matrix[0] = static_cast<float>(r);
    d.matrix[3] = static_cast<float>(-r * d.xmin);
    // Negative because device y grows downward: in a device 100 high showing 0 to 10, y = 10 maps
    // to 0 and y = 0 to 100.
    d.matrix[5] = static_cast<float>(-r);
    d.matrix[7] = static_cast<float>(r * d.ymax);
    MTH_Mat4_Invert(d.matrix, d.inverse);
}

void PS_Device_MoveTo(float x, float y, float z) {
    float dx = 0, dy = 0;
    map_point(x, y, z, &dx, &dy);
    PS_Device_Start_Figure(dx, dy);
}

void PS_Device_LineTo(float x, float y, float z) {
    float dx = 0, dy = 0;
    map_point(x, y, z, &dx, &dy);
    PS_Device_Add_Point(dx, dy);
}

void PS_Device_Start_Figure(float x, float y) {
    PS_Device_Flush();
    PS_Device_Add_Point(x, y);
}

void PS_Device_Add_Point(float x, float y) {
    PS_Device_State& d = PS_Device;
    if (d.points == nullptr) return;
    const POINT p{device_coordinate(x), device_coordinate(y)};
    if (d.count >= d.capacity) {
        // A polyline goes on from where the drawn part ended, so that no piece is lost.
        const POINT last = d.points[d.count - 1];
        PS_Device_Flush();
        if (d.fill_mode == 0) append(last);
    }
    if (d.count > 0 && d.points[d.count - 1].x == p.x && d.points[d.count - 1].y == p.y) return;
    append(p);
}

void PS_Device_Flush() {
    PS_Device_State& d = PS_Device;
    // Fewer than two points draw nothing, yet the buffer is emptied either way, so the next point
    // starts a new figure.
    if (d.count >= 2 && d.dc != nullptr && d.points != nullptr) {
        if (d.fill_mode == 1) {
            d.dc->Polygon(d.points, d.count);
        } else {
            d.dc->Polyline(d.points, d.count);
        }
    }
    d.count = 0;
}

void PS_Device_Close_Figure() {
    PS_Device_State& d = PS_Device;
    if (d.points == nullptr || d.count < 1) return;
    const POINT first = d.points[0];
    if (d.count < d.capacity) {
        // Stored directly, because the duplicate test in PS_Device_Add_Point would drop the
        // closing point of a one-point figure and leave it short of the two points a flush needs.
        d.points[d.count++] = first;
        return;
    }
    // Full: the figure is drawn and the next starts with the closing point (a polyline
    // with the segment that closes it).
    const POINT last = d.points[d.count - 1];
    PS_Device_Flush();
    if (d.fill_mode == 0) append(last);
    append(first);
}

void PS_Device_Begin_Fill() {
    PS_Device_Flush();
    PS_Device.fill_mode = 1;
}

void PS_Device_End_Fill() {
    // Closing and flushing must run while fill_mode is still 1, or the figure would be drawn as an
    // outline.
    PS_Device_Close_Figure();
    PS_Device_Flush();
    PS_Device.fill_mode = 0;
}

void PS_Device_Set_Pen(int32_t colour, uint8_t dotted, uint8_t background_fill) {
    PS_Device_Flush();
    put_back_objects();
    PS_Device_State& d = PS_Device;
    // A negative colour creates nothing and leaves the context with the pen and brush it had
    // before.
    if (colour < 0 || d.dc == nullptr) return;
    const COLORREF rgb = static_cast<COLORREF>(colour) & 0xFFFFFF;
    d.pen = new CPen(dotted != 0 ? PS_DOT : PS_SOLID, 1, rgb);
    d.previous_pen = d.dc->SelectObject(d.pen);
    // The brush is made in fill mode alone, so PS_Device_Begin_Fill has to precede this call for a
    // figure to get its fill colour.
    if (d.fill_mode == 1) {
        d.brush = new CBrush(background_fill != 0 ? d.dc->GetBkColor() : rgb);
        d.previous_brush = d.dc->SelectObject(d.brush);
    }
}

// The size is in device units, because h is added after the mapping, so marks do not grow with the
// window scale. The pen chosen here stays selected after the mark is drawn.
void PS_Device_Draw_Mark(int32_t kind, float x, float y, float z, float size, int32_t colour) {
    const float h = size / 2;
    PS_Device_Set_Pen(colour, 0, 1);
    float X = 0, Y = 0;
    map_point(x, y, z, &X, &Y);
    switch (kind) {
        case PS_MARK_CIRCLE:
            if (PS_Device.dc != nullptr) {
                const LONG l = device_coordinate(X - h), t = device_coordinate(Y - h);
                const LONG r = device_coordinate(X + h), b = device_coordinate(Y + h);
                const LONG sx = device_coordinate(X + h), sy = device_coordinate(Y);
                // Start and end of the arc coincide, which makes GDI draw the whole ellipse.
                PS_Device.dc->Arc(l, t, r, b, sx, sy, sx, sy);
            }
            break;
        case PS_MARK_SQUARE:
            PS_Device_Start_Figure(X - h, Y - h);
            PS_Device_Add_Point(X + h, Y - h);
            PS_Device_Add_Point(X + h, Y + h);
            PS_Device_Add_Point(X - h, Y + h);
            PS_Device_Add_Point(X - h, Y - h);
            break;
        case PS_MARK_TRIANGLE: {
            const float k = h * std::sqrt(2.0f) / 2;
            PS_Device_Start_Figure(X, Y - h);
            PS_Device_Add_Point(X + h, Y + k);
            PS_Device_Add_Point(X - h, Y + k);
            PS_Device_Add_Point(X, Y - h);
            break;
        }
        default:
            PS_Device_Start_Figure(X - h, Y - h);
            PS_Device_Add_Point(X + h, Y + h);
            PS_Device_Flush();
            PS_Device_Start_Figure(X + h, Y - h);
            PS_Device_Add_Point(X - h, Y + h);
            break;
    }
    PS_Device_Flush();
}

bool PS_Device_Box_Visible(float xmin, float xmax, float ymin, float ymax) {
    const PS_Device_State& d = PS_Device;
    // The bounds are in window coordinates, not device ones, and a box that just touches an edge
    // counts as visible.
    return xmin <= d.xmax && xmax >= d.xmin && ymin <= d.ymax && ymax >= d.ymin;
}

void PS_Device_Get_Inverse(float* destination) {
    if (destination == nullptr) return;
    for (int i = 0; i < 16; ++i) destination[i] = PS_Device.inverse[i];
}

void PS_Device_Release() {
    PS_Device_State& d = PS_Device;
    // Needs dc, so it runs before dc is cleared. Points still gathered are dropped without being
    // drawn.
    put_back_objects();
    if (d.points != nullptr) {
        void* buffer = d.points;
        PS_Free_Block(d.capacity * static_cast<int32_t>(sizeof(POINT)), &buffer);
        d.points = nullptr;
        d.capacity = 0;
        d.count = 0;
        d.dc = nullptr;
    }
}
