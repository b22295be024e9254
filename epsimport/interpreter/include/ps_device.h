// The drawing device: figures (polylines, filled polygons, point marks) drawn into a
// device context from points of the interpreter's user space, mapped by a 4x4 device
// matrix that fits a window of user space into the device area. One process-wide device.
#pragma once

#include <cstdint>

#include "afx_gdi.h"

struct PS_Device_State {
    CDC* dc = nullptr;                 // where everything is drawn (the caller's)
    uint8_t fill_mode = 0;             // 1: figures are filled polygons; 0: polylines
    POINT* points = nullptr;           // the pending figure, device coordinates
    int32_t count = 0;                 // points in the pending figure
    int32_t capacity = 0;              // room of the point buffer
    float matrix[16] = {};             // user space to device space
    float inverse[16] = {};            // its inverse
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // the part of user space shown
    CPen* previous_pen = nullptr;      // selected before the device's own pen
    CBrush* previous_brush = nullptr;  // selected before the device's own brush
    CPen* pen = nullptr;               // the device's own pen and brush, when selected
    CBrush* brush = nullptr;
};

// The device (process-wide; one thread draws at a time).
extern PS_Device_State PS_Device;

constexpr int32_t PS_Device_Capacity = 4096;

// Mark kinds of PS_Device_Draw_Mark (any other kind draws a cross).
enum : int32_t { PS_MARK_CIRCLE = 4, PS_MARK_SQUARE = 11, PS_MARK_TRIANGLE = 12 };

void PS_Device_Init(CDC* dc);
void PS_Device_Set_Window(int32_t width, int32_t height, double x0, double x1, double y0,
                          double y1);
void PS_Device_MoveTo(float x, float y, float z);
void PS_Device_LineTo(float x, float y, float z);
void PS_Device_Start_Figure(float x, float y);
void PS_Device_Add_Point(float x, float y);
void PS_Device_Flush();
void PS_Device_Close_Figure();
void PS_Device_Begin_Fill();
void PS_Device_End_Fill();
// colour 0x00BBGGRR (below 0: no pen); dotted and background fill are 0 or 1.
void PS_Device_Set_Pen(int32_t colour, uint8_t dotted, uint8_t background_fill);
void PS_Device_Draw_Mark(int32_t kind, float x, float y, float z, float size, int32_t colour);
bool PS_Device_Box_Visible(float xmin, float xmax, float ymin, float ymax);
void PS_Device_Get_Inverse(float* destination);
// Gives back the pen, the brush and the point buffer; nothing when never initialised.
void PS_Device_Release();
