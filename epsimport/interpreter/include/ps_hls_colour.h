// Conversions between integer RGB components (0 .. m) and the HLS model, on the plain hue
// scale (60 degrees a sector) and on the colour-wheel scale (red to yellow over 120
// degrees), and the index of an RGB colour's cell in a colour cube.
#pragma once

#include <cstdint>

void PS_Convert_RGB_To_HLS(uint32_t r, uint32_t g, uint32_t b, uint32_t m, float* h, float* l,
                           float* s);
void PS_Convert_RGB_To_HLS_Wheel(uint32_t r, uint32_t g, uint32_t b, uint32_t m, float* h,
                                 float* l, float* s);
void PS_Convert_HLS_To_RGB(float h, float l, float s, uint32_t m, uint32_t* r, uint32_t* g,
                           uint32_t* b);
void PS_Convert_HLS_Wheel_To_RGB(float h, float l, float s, uint32_t m, uint32_t* r,
                                 uint32_t* g, uint32_t* b);

// colour: first component in the low byte, the second above it, the third above that;
// a, b, c: the cube's level counts of the three components.
uint32_t PS_Colour_Cube_Index_8(uint32_t colour, uint32_t a, uint32_t b, uint32_t c);
// first_second: the first component in the low, the second in the high 16 bits.
uint32_t PS_Colour_Cube_Index_16(uint32_t first_second, uint16_t third, uint32_t a, uint32_t b,
                                 uint32_t c);
