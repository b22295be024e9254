/*
 * Fills the caller's arrays with a closed circle or ellipse by scaling fixed unit tables about a
 * centre. Both functions write every point and the count and check neither the pointers nor the
 * array sizes, so the caller provides room for 13 or 25 points.
 */
#include "quintra_contour_templates.h"

namespace quintra {
namespace {
constexpr std::int16_t kStart = 12, kControl = 14, kAnchor = 15;
// The usual control point distance with which four cubic Bezier segments come close to a unit
// circle.
constexpr float kC = 0.5522f;
struct TablePoint {
  float x, y;
  std::int16_t kind;
};
constexpr TablePoint kCircle[12] = {
    {0.0f, 1.0f, kStart},    {kC, 1.0f, kControl},   {1.0f, kC, kControl},   {1.0f, 0.0f, kAnchor},
    {1.0f, -kC, kControl},   {kC, -1.0f, kControl},  {0.0f, -1.0f, kAnchor}, {-kC, -1.0f, kControl},
    {-1.0f, -kC, kControl},  {-1.0f, 0.0f, kAnchor}, {-1.0f, kC, kControl},  {-kC, 1.0f, kControl}};
// The ellipse's two columns; point 11 has 0.3785 where point 1 has 0.3839.
constexpr float kEllipseA[25] = {0.0f,    0.3839f,  0.7173f,  0.8849f,  0.9584f, 1.0f,    1.0f,
                                 1.0f,    0.9584f,  0.8849f,  0.7173f,  0.3785f, 0.0f,    -0.3839f,
                                 -0.7173f, -0.8849f, -0.9584f, -1.0f,   -1.0f,   -1.0f,   -0.9584f,
                                 -0.8849f, -0.7173f, -0.3839f, 0.0f};
constexpr float kEllipseB[25] = {1.0f,    1.0f,    0.7836f,  0.4662f,  0.327f,   0.1683f,  0.0f,
                                 -0.1683f, -0.327f, -0.4662f, -0.7836f, -1.0f,    -1.0f,    -1.0f,
                                 -0.7836f, -0.4662f, -0.327f, -0.1683f, 0.0f,     0.1683f,  0.327f,
                                 0.4662f,  0.7836f,  1.0f,    1.0f};
}  // namespace

void MakeCircleContour(const float* cx, const float* cy, const float* r, std::int16_t* kinds, float* x, float* y,
                       int* count) {
  for (int i = 0; i < 12; ++i) {
    x[i] = *cx + kCircle[i].x * *r;
    y[i] = *cy + kCircle[i].y * *r;
    kinds[i] = kCircle[i].kind;
  }
  x[12] = x[0];
  y[12] = y[0];
  // The closing point is an anchor, not a second start, and so records that the contour is smooth
  // there.
  kinds[12] = kAnchor;
  *count = kCirclePoints;
}

void MakeEllipseContour(const float* cx, const float* cy, const float* r, const float* s, std::int16_t* kinds,
                        float* x, float* y, int* count) {
  // Equal half axes count as not wide and take the swapped columns.
  const bool wide = *s < *r;
  for (int i = 0; i < kEllipsePoints; ++i) {
    const float a = wide ? kEllipseA[i] : kEllipseB[i], b = wide ? kEllipseB[i] : kEllipseA[i];
    x[i] = *cx + a * *r;
    y[i] = *cy + b * *s;
    // Each segment is two control points and an anchor: 1 and 2 are controls, 3 an anchor, and so
    // on to the closing anchor 24.
    kinds[i] = i == 0 ? kStart : (i % 3 == 0 ? kAnchor : kControl);
  }
  *count = kEllipsePoints;
}

}  // namespace quintra
