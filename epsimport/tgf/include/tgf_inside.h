// Point-in-contour and containment tests: a ray-crossing test with a random ray direction
// and a classification table for vertices on the ray and points on the outline.
// Point results: 4 inside or on the outline, 0 outside.
#pragma once

#include <cstdint>
#include <memory>

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LC_Node;
struct TGF_Point_Triple;
struct TGF_XY_Arrays;
struct TGF_LCx;
struct TGF_Ring_Tests;

bool TGF_Point_In_Bounds(float x, float y, const TGF_Contour* contour);
bool TGF_Point_In_Bounds_Double(double x, double y, const TGF_Contour* contour);
bool TGF_Bounds_Disjoint(const TGF_Contour* a, const TGF_Contour* b);
bool TGF_Bounds_Contain(const TGF_Contour* a, const TGF_Contour* b);
bool TGF_Contour_Bounds_Contain(const TGF_Contour* a, const TGF_Contour* b);

int TGF_Point_Inside(float x, float y, const TGF_Contour* contour);
int TGF_Point_Inside_Kind0(float x, float y, const TGF_Contour* contour);
int TGF_Point_Inside_Kind1(float x, float y, const TGF_Contour* contour);
int TGF_Point_Inside_Kind2(float x, float y, const TGF_Contour* contour);
int TGF_Point_Inside_LCx(double x, double y, const TGF_Contour* contour);

int TGF_Point_Inside_Node_List(float x, float y, float xmin, float xmax, float ymin, float ymax,
                               const TGF_LC_Node* first);
int TGF_Point_Inside_Point_Array(float x, float y, float xmin, float xmax, float ymin, float ymax,
                                 const TGF_Point_Triple* points, int32_t count);
int TGF_Point_Inside_XY_Arrays(float x, float y, float xmin, float xmax, float ymin, float ymax,
                               const TGF_XY_Arrays* arrays, int32_t count);
int TGF_Point_Inside_LCx_Ring(double x, double y, double xmin, double xmax, double ymin,
                              double ymax, const TGF_LCx* first);

bool TGF_Contour_Contains_Kind0(const TGF_Contour* a, const TGF_Contour* b);
bool TGF_Contour_Contains_Kind1(const TGF_Contour* a, const TGF_Contour* b);
bool TGF_Contour_Contains_Kind2(const TGF_Contour* a, const TGF_Contour* b);
bool TGF_Contour_Contains_Kind5(const TGF_Contour* a, const TGF_Contour* b);
bool TGF_Node_List_Inside(const TGF_Contour* container, const TGF_LC_Node* first);
bool TGF_Point_Array_Inside(const TGF_Contour* container, const TGF_Point_Triple* points,
                            int32_t count);
bool TGF_XY_Arrays_Inside(const TGF_Contour* container, const TGF_XY_Arrays* arrays,
                          int32_t count);
bool TGF_LCx_Ring_Inside(const TGF_Contour* container, const TGF_LCx* first);

void TGF_Random_Direction(float* u, float* w);
void TGF_Random_Direction_Double(double* u, double* w);
int TGF_CCW(float p0x, float p0y, float p1x, float p1y, float p2x, float p2y);
int TGF_CCW_Double(double p0x, double p0y, double p1x, double p1y, double p2x, double p2y);
int TGF_Segments_Cross(float px, float py, float ex, float ey, float ax, float ay, float bx,
                       float by);
int TGF_Segments_Cross_Double(double px, double py, double ex, double ey, double ax, double ay,
                              double bx, double by);
int TGF_Signum(double value);
int TGF_Ray_Class(float s, float b);
int TGF_Ray_Class_Double(double s, double b);
// The classification table: row = class of an edge's first vertex, column = of its second.
extern const int TGF_Ray_Table[9][9];

// While one lives (the outermost of nested ones owns the tables), the containment tests
// against a line/arc ring build the ring's vertex table once and keep it for the next
// test against the same ring: the scope's owner changes and frees no ring meanwhile.
class TGF_Ring_Test_Scope {
public:
    TGF_Ring_Test_Scope();
    // Lends tables kept by the caller (TGF_Ring_Tests_Create) when no scope lives: what the
    // tests and the nesting keep in them stays there for the caller's next scope.
    explicit TGF_Ring_Test_Scope(TGF_Ring_Tests* kept);
    ~TGF_Ring_Test_Scope();
    TGF_Ring_Test_Scope(const TGF_Ring_Test_Scope&) = delete;
    TGF_Ring_Test_Scope& operator=(const TGF_Ring_Test_Scope&) = delete;

private:
    TGF_Ring_Tests* owned_;
    TGF_Ring_Tests* lent_ = nullptr;
};

TGF_Ring_Tests* TGF_Ring_Tests_Create();
void TGF_Ring_Tests_Free(TGF_Ring_Tests* tests);

// The live ring-test scope's slot for the nesting's own tables (empty until the nesting
// fills it), or null when no scope lives.
std::shared_ptr<void>* TGF_Ring_Test_Nesting_Tables();

int TGF_Signet_Contour_Parity(const TGF_Signet* group, const TGF_Contour* contour);
