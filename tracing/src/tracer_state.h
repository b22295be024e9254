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
  Element* head = nullptr;
  Element* tail = nullptr;
  void* scratch = nullptr;
  long scratch_size = 0;
};
extern ElementStage el;
}  // namespace tracer_state
