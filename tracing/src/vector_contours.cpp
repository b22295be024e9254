// Vector contour memory: the kept contours of the current character as 16-bit steps on
// the quarter-pixel grid, and the loader of one contour into the element stage's vertex
// list.
#include <cmath>

#include "tracer_state.h"
#include "zio.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
short report(short position, const char* routine, short number) {
  erro_io(position, routine, 0, 0, number, 0, 0, "");
  return number;
}
}  // namespace

VfMem* current_vf_mem() { return ts::vf; }

// Replaces the present contour memory with a new one of the given capacities. The position in an
// error report tells which allocation failed.
short getVfMem(int vector_capacity, int record_capacity) {
  if (vector_capacity <= 0 || record_capacity <= 0) return report(1, "getVfMem", kBadCapacity);
  clrVfMem();
  auto* vf = static_cast<VfMem*>(zmemhalloc(1, sizeof(VfMem)));
  if (!vf) return report(1, "getVfMem", kNoMemory);
  *vf = VfMem();
  // Published before the arrays are allocated, so that after a failure below clrVfMem can still
  // find and release the part already obtained.
  ts::vf = vf;
  vf->header = static_cast<double*>(zmemhalloc(8, sizeof(double)));
  if (!vf->header) return report(2, "getVfMem", kNoMemory);
  for (int i = 0; i < 8; ++i) vf->header[i] = 0;
  vf->records = static_cast<VeContourRecord*>(zmemhalloc(record_capacity, sizeof(VeContourRecord)));
  if (!vf->records) return report(3, "getVfMem", kNoMemory);
  vf->dx = static_cast<std::int16_t*>(zmemhalloc(vector_capacity, sizeof(std::int16_t)));
  if (!vf->dx) return report(4, "getVfMem", kNoMemory);
  vf->dy = static_cast<std::int16_t*>(zmemhalloc(vector_capacity, sizeof(std::int16_t)));
  if (!vf->dy) return report(5, "getVfMem", kNoMemory);
  return 0;
}

// Resizes the step arrays, the records or both; a new size of 0 or less leaves that part alone.
// The old counts say how many entries to carry over.
short updVfMem(int old_vectors, int new_vectors, int old_records, int new_records) {
  if (new_vectors <= 0 && new_records <= 0) return report(1, "updVfMem", kBadCapacity);
  VfMem* vf = ts::vf;
  if (new_vectors > 0) {
    if (!vf || !vf->dx || !vf->dy) return report(2, "updVfMem", kNoArray);
    const long keep = old_vectors < 0 ? 0 : old_vectors;
    // zmemrehalloc frees the old array in every case, so the result is stored even when null.
    vf->dx = static_cast<std::int16_t*>(zmemrehalloc(vf->dx, keep, new_vectors, sizeof(std::int16_t)));
    vf->dy = static_cast<std::int16_t*>(zmemrehalloc(vf->dy, keep, new_vectors, sizeof(std::int16_t)));
    if (!vf->dx || !vf->dy) return report(3, "updVfMem", kNoMemory);
  }
  if (new_records > 0) {
    if (!vf || !vf->records) return report(4, "updVfMem", kNoArray);
    const long keep = old_records < 0 ? 0 : old_records;
    vf->records = static_cast<VeContourRecord*>(
        zmemrehalloc(vf->records, keep, new_records, sizeof(VeContourRecord)));
    if (!vf->records) return report(5, "updVfMem", kNoMemory);
  }
  return 0;
}

short clrVfMem() {
  VfMem* vf = ts::vf;
  if (vf) {
    // The arrays go first, as their pointers live in the block freed last.
    zmemfree(vf->dx);
    zmemfree(vf->dy);
    zmemfree(vf->records);
    zmemfree(vf->header);
    zmemfree(vf);
  }
  ts::vf = nullptr;
  return 0;
}

short filhve() {
  VfMem* vf = ts::vf;
  if (!vf || !vf->header) return 0;
  // The first four metrics go to the quarter-pixel grid, the other four are copied unscaled.
  for (int i = 0; i < 4; ++i) vf->header[i] = 4.0 * ts::sc.metrics[i];
  for (int i = 4; i < 8; ++i) vf->header[i] = ts::sc.metrics[i];
  return 0;
}

short vector_length(double dx, double dy, double& length) {
  length = std::sqrt(dx * dx + dy * dy);
  return 0;
}

// Loads contour k, counted from 0, as absolute vertices: 0 is the start point and vertex i ends
// step i. An index out of range leaves the lengths 0 and the old vertices in place. The vertex
// array must hold 2n + 1 records for a closed contour of n steps.
short velist(int k, double& length, double& height, double& width) {
  length = height = width = 0;
  VfMem* vf = ts::vf;
  auto& el = ts::el;
  if (!vf || !el.vertices || k < 0 || k >= vf->kveanz) return 0;
  // Records carry no offset into the step arrays, so the counts of the earlier contours are added
  // up.
  long first = 0;
  for (int i = 0; i < k; ++i) first += vf->records[i].count;
  const VeContourRecord& r = vf->records[k];
  const int n = r.count;
  VertexRecord* v = el.vertices;
  v[0] = VertexRecord();
  v[0].x = r.start_x;
  v[0].y = r.start_y;
  el.first = 1;
  double total = 0;
  for (int i = 1; i <= n; ++i) {
    const int dx = vf->dx[first + i - 1], dy = vf->dy[first + i - 1];
    v[i] = VertexRecord();
    v[i].x = v[i - 1].x + dx;
    v[i].y = v[i - 1].y + dy;
    vector_length(dx, dy, v[i].length);
    Wtab(dx, dy, v[i].direction);
    total += v[i].length;
  }
  // Steps are whole numbers, so a closed contour returns to its start exactly and equality is
  // enough.
  if (n > 0 && v[n].x == v[0].x && v[n].y == v[0].y) {
    el.closed = true;
    el.last = n;
    el.repeat = n;
    // A second round lets a walk run past vertex n without wrapping: with n = 4, vertices 5 to 8
    // repeat 1 to 4.
    for (int i = 1; i <= n; ++i) v[n + i] = v[i];
  } else {
    el.closed = false;
    el.last = n;
    el.repeat = 0;
  }
  // Back from quarter pixels to pixels: a sum of 10 gives 2.5.
  length = total / 4.0;
  height = r.height / 4.0;
  width = r.width / 4.0;
  return 0;
}
