// The tracer's process-wide state, declared in one place: the current character, its
// vector contours, the point list, the traced character and the element stage.
#pragma once
#include "error_structure.h"
#include "tracer.h"

namespace tracer_state {
// Library-wide.
extern ErrorStructure errors;       // Brannoc's own error structure

// Current character.
extern SCScanBlock sc;              // working copy of the SC input block
extern VfMem* vf;                   // vector contour memory, null when none

// Scan-line tracing run.
struct ScanRun {
  int next_index = 1;               // next free vector index, from 1
  int contours = 0;                 // contour counter
  int record_capacity = 0;
  int vector_capacity = 0;
  int increment = 0;
  int search_line = 0;              // line (from 0) and word of the next start search
  int search_word = 0;
};
extern ScanRun scan;

// QK point list.
struct PointList {
  short* kinds = nullptr;
  double* points = nullptr;         // x, y a point
  ContourPos* positions = nullptr;
  int count = 0;
  int capacity = 0;
};
extern PointList list;

// Traced QK character.
struct TracedChar {
  QKIntChar block;
  int capacity = 0;
  int used_points = 0;
  int used_contours = 0;
  int contour_room = 0;
  double x_factor = 0, y_factor = 0;
};
extern TracedChar qk;

// Element stage.
struct ElementStage {
  double tolerance = 0, corner_size = 0, min_line = 0, corner_angle = 0;
  int element_switch = 0;
  bool polygon_only = false;        // tolerances undefined for this contour: copy it as a polygon
  VertexRecord* vertices = nullptr;
  int vertex_capacity = 0;          // records
  int first = 1;                    // vertex 1
  int last = 0;                     // vertex n
  int repeat = 0;                   // n when closed, else 0
  bool closed = false;
  double open_start_x = 0, open_start_y = 0;
  Element* elements = nullptr;
  int element_capacity = 0;
  int elements_written = 0;         // records from the first that may differ from fresh ones
  Element* head = nullptr;
  Element* tail = nullptr;
  void* scratch = nullptr;
  long scratch_size = 0;
};
extern ElementStage el;

// Curve routines.
struct Knot {
  double tx = 1, ty = 0;            // unit tangent
  double ux = 1, uy = 0;            // unit chord to the next point
  double length = 0;                // chord length (0 below 0.1)
  double c = 0, rx = 0, ry = 0;     // elimination coefficient and right side
};
struct ImproveState {               // one pass of the curve improvement over a section
  bool first_span = true, second_span = false;
  bool closed = false, mismatch = false;
  short end_mode = 2;
  double carry = 0;
  bool has_a = false;               // the last span without crossings
  CurveSpan a;
  double a_carry = 0;
  bool has_b = false;               // the first span, when it has no crossings
  CurveSpan b;
  bool pending = false;             // closing move of a closed section
  double pending_x = 0, pending_y = 0, closing_carry = 0;
  bool end_moved = false;
  double small = 0, long_stretch = 0;
};
struct CurveState {
  double angles[19] = {};           // -pi .. 2 pi in steps of 30 degrees
  CurveSample* samples = nullptr;   // sample table of the curve set-up
  int sample_capacity = 0;
  std::vector<CurveCandidate> candidates;
  std::vector<Knot> knots;          // working fields of the section, from index -1
  int knot_first = -1;              // section index of knots[0]
  bool has_end_tangent = false;
  double end_tx = 1, end_ty = 0;
  ImproveState improve;
  ImprovementMove moves[50];
  int move_count = 0;
  ImprovementPoint fresh[50];
  int fresh_count = 0;
  int improve_passes = 0;
  int check_splits = 0;
};
extern CurveState cu;
}  // namespace tracer_state

// vestep whose walk begins at the segment ending at vertex `from` (forward) or starting
// there (backward), for when the segments before it all end nearer to (sx, sy) than |d|:
// a farther step from the same place resumes where a nearer one crossed. -1: from the
// start, as vestep.
short vestep_from(short mode, ContourPos limit, ContourPos start, double sx, double sy, double d, int from,
                  ContourPos& out, double& ox, double& oy, double& ratio);
