/*
 * Converts colours between RGB and hue, lightness and saturation, and finds the index of a colour
 * in a colour cube. Both directions meet in a sector value u, where each whole step is one sixth
 * of the hue circle. The plain functions scale u by 60 to get degrees, while the wheel functions
 * stretch and squeeze the sectors through wheel_of and its inverse plain_of_wheel. RGB components
 * are integers from 0 to a maximum m chosen by the caller.
 */
#include "ps_hls_colour.h"

#include <algorithm>

namespace {

// The sector value u (0 <= u < 6) of an RGB colour; false for a grey.
void rgb_to_hls(uint32_t r, uint32_t g, uint32_t b, uint32_t m, double* u, float* l, float* s) {
    // A maximum of 0 is read as 1 to avoid dividing by zero.
    const double M = m == 0 ? 1.0 : static_cast<double>(m);
    const double R = r / M, G = g / M, B = b / M;
    const double mx = std::max({r, g, b}) / M;
    const double mn = std::min({r, g, b}) / M;
    const double light = (mx + mn) * 0.5;
    *l = static_cast<float>(light);
    *u = 0;
    // A grey has no hue, and d would be 0 in the divisions below.
    if (mx == mn) {
        *s = 0;
        return;
    }
    // The divisor for s depends on the lightness so that s reaches 1 at the strongest colour of
    // either half. Neither divisor can be 0 here, given components no larger than m.
    const double d = mx - mn;
    *s = static_cast<float>(light <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn));
    // Rescales the components so that the largest becomes 1 and the smallest 0.
    const double Rp = (R - mn) / d, Gp = (G - mn) / d, Bp = (B - mn) / d;
    double v = R == mx ? Gp - Bp : G == mx ? 2 + Bp - Rp : 4 + Rp - Gp;
    // Reds leaning to blue come out negative: R 1, G 0, B 0.5 gives -0.5, which wraps to 5.5, or
    // 330 degrees.
    if (v < 0) v += 6;
    *u = v;
}

// Places red at 0, yellow at 120, green at 180 and blue at 240. The pieces meet at their borders:
// u = 2 gives 180 from either side.
double wheel_of(double u) {
    if (u < 1) return u * 120;
    if (u < 2) return u * 60 + 60;
    if (u < 4) return u * 30 + 120;
    return u * 60;
}

// Must stay the exact inverse of wheel_of, piece by piece: 150 gives 1.5 here, and wheel_of(1.5)
// gives 150.
double plain_of_wheel(double h) {
    if (h < 120) return h / 120;
    if (h < 180) return h / 60 - 1;
    if (h < 240) return h / 30 - 4;
    return h / 60;
}

// Zero saturation skips the hue entirely. Otherwise u must be below 6, since a sector beyond 5
// ends in the default case as black.
void hls_to_rgb(double u, double l, double s, uint32_t m, uint32_t* r, uint32_t* g,
                uint32_t* b) {
    double R = l, G = l, B = l;
    if (s != 0) {
        const double k = static_cast<double>(static_cast<long long>(u));
        const double f = u - k;
        // m2 is the largest component and m1 the smallest, undoing the two saturation formulas of
        // rgb_to_hls.
        const double m2 = l > 0.5 ? l + s - l * s : l * (1 + s);
        const double m1 = 2 * l - m2;
        const double d = m2 - m1;
        // In each sector one component stays high, one low, and the third rises with f or falls
        // with 1 - f. For u = 1.5, l = 0.5, s = 1 this gives R 0.5, G 1, B 0.
        switch (static_cast<long long>(k)) {
            case 0: R = m2; G = m1 + f * d; B = m1; break;
            case 1: R = m1 + (1 - f) * d; G = m2; B = m1; break;
            case 2: R = m1; G = m2; B = m1 + f * d; break;
            case 3: R = m1; G = m1 + (1 - f) * d; B = m2; break;
            case 4: R = m1 + f * d; G = m1; B = m2; break;
            case 5: R = m2; G = m1; B = m1 + (1 - f) * d; break;
            default: R = G = B = 0; break;
        }
    }
    // Cuts the fraction off instead of rounding: 0.5 of 255 is 127.5 and becomes 127. Negative
    // results become 0.
    auto out = [m](double v) {
        const double t = m * v;
        return t <= 0 ? 0u : static_cast<uint32_t>(t);
    };
    *r = out(R);
    *g = out(G);
    *b = out(B);
}

}  // namespace

void PS_Convert_RGB_To_HLS(uint32_t r, uint32_t g, uint32_t b, uint32_t m, float* h, float* l,
                           float* s) {
    double u = 0;
    rgb_to_hls(r, g, b, m, &u, l, s);
    *h = static_cast<float>(u * 60);
}

void PS_Convert_RGB_To_HLS_Wheel(uint32_t r, uint32_t g, uint32_t b, uint32_t m, float* h,
                                 float* l, float* s) {
    double u = 0;
    rgb_to_hls(r, g, b, m, &u, l, s);
    *h = *s == 0 ? 0.0f : static_cast<float>(wheel_of(u));
}

void PS_Convert_HLS_To_RGB(float h, float l, float s, uint32_t m, uint32_t* r, uint32_t* g,
                           uint32_t* b) {
    hls_to_rgb(h / 60.0, l, s, m, r, g, b);
}

void PS_Convert_HLS_Wheel_To_RGB(float h, float l, float s, uint32_t m, uint32_t* r,
                                 uint32_t* g, uint32_t* b) {
    hls_to_rgb(plain_of_wheel(h), l, s, m, r, g, b);
}

// Scales each byte to a level from 0 to count - 1, with the first component in the lowest byte and
// varying fastest. With 6 levels each, 0xFF00FF gives levels 5, 0, 5 and the index 5 + 6 * (0 + 6
// * 5) = 185.
uint32_t PS_Colour_Cube_Index_8(uint32_t colour, uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t qa = ((colour & 0xFF) * a) >> 8;
    const uint32_t qb = (((colour >> 8) & 0xFF) * b) >> 8;
    const uint32_t qc = (((colour >> 16) & 0xFF) * c) >> 8;
    return qa + a * (qb + b * qc);
}

// The same index for 16-bit components: the first in the low half of first_second, the second in
// the high half. Level counts up to 65536 keep the products before the shift within 32 bits.
uint32_t PS_Colour_Cube_Index_16(uint32_t first_second, uint16_t third, uint32_t a, uint32_t b,
                                 uint32_t c) {
    const uint32_t qa = ((first_second & 0xFFFF) * a) >> 16;
    const uint32_t qb = ((first_second >> 16) * b) >> 16;
    const uint32_t qc = (static_cast<uint32_t>(third) * c) >> 16;
    return qa + a * qb + a * b * qc;
}
