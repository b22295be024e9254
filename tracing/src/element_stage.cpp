// The element stage: its driver over the contours of a character, the element chain and
// the routines that keep the chain and the vertex list consistent, the run parameters
// and the polygon fallback.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tracer_state.h"
#include "zio.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
// Returns the number it reports, so that callers can log and leave in one statement.
short report(short position, const char* routine, short number) {
  erro_io(position, routine, 0, 0, number, 0, 0, "");
  return number;
}

void free_stage() {
  clvemem();
  clelmem();
  fin_coknot();
  fin_rotbuf();
  fin_cusetp();
}
}  // namespace

ElementStageView element_stage() {
  auto& el = ts::el;
  // inelmem caps this mark at 128 and therefore resets the full array next time.
  el.elements_written = 1 << 30;  // the caller may write any record
  return {el.tolerance, el.corner_size, el.min_line, el.corner_angle, el.element_switch,
          el.polygon_only, el.vertices, el.first, el.last, el.repeat, el.closed, el.elements,
          el.head, el.tail};
}

// With the element stage on, a fifth of the vectors is rounded up to a multiple of 256 and capped:
// 3000 vectors give 600, then 768, and 3 vectors give 256. Without it each vector needs its own
// point plus one start point per contour, so exceeding the cap returns -1, which vetoqk turns into
// kFull.
int traced_point_capacity(long vectors, int contours, bool element_stage_on) {
  long p;
  if (element_stage_on) {
    p = vectors / 5;
    if (p % 256 != 0 || p < 1) p = (p / 256 + 1) * 256;
    if (p > kMaxListPoints) p = kMaxListPoints;
  } else {
    p = vectors + contours;
    if (p > kMaxListPoints) return -1;
  }
  return static_cast<int>(p);
}

// ----------------------------------------------------------------------------------------
short initpara(const TraceParams* params) {
  auto& el = ts::el;
  el.element_switch = kElementStageBuilt ? 1 : 0;
  // In mode 2 the three lengths are multiplied by 4 and the angle goes from degrees to radians
  // less 1e-5, so 30 becomes about 0.523589. Other modes leave the four values untouched here.
  if (params && params->tolerance_mode == 2) {
    el.tolerance = 4 * params->fixed[0];
    el.corner_size = 4 * params->fixed[1];
    el.min_line = 4 * params->fixed[2];
    el.corner_angle = params->fixed[3] * 0.017453293 - 1e-5;
    // A tolerance of practically zero turns the element stage off, and vetoqk then copies the
    // contours one to one.
    if (el.tolerance < 1e-7) el.element_switch = 0;
  }
  return 0;
}

short inelmem(int& capacity) {
  auto& el = ts::el;
  bool fresh = false;
  if (!el.elements) {
    el.elements = static_cast<Element*>(zmemhalloc(128, sizeof(Element)));
    fresh = true;
  } else if (el.element_capacity != 128) {
    // moreel may have enlarged the array for the previous contour; it goes back to 128 here, and
    // every record is then reset.
    el.elements = static_cast<Element*>(zmemrehalloc(el.elements, 0, 128, sizeof(Element)));
    fresh = true;
  }
  if (!el.elements) {
    capacity = el.element_capacity = 0;
    el.elements_written = 0;
    return report(1, "inelmem", kNoMemory);
  }
  capacity = el.element_capacity = 128;
  // Every record as a fresh one: those of a kept array beyond the ones the last contour
  // wrote are so already (clearing all 128 of them for every contour took nearly a third
  // of the time of a character of a few hundred small contours).
  const int written = fresh ? 128 : std::min(el.elements_written, 128);
  for (int i = 0; i < written; ++i) el.elements[i] = Element();
  el.elements_written = 0;
  el.head = el.tail = nullptr;
  return 0;
}

short clelmem() {
  auto& el = ts::el;
  zmemfree(el.elements);
  el.elements = nullptr;
  el.element_capacity = 0;
  el.elements_written = 0;
  el.head = el.tail = nullptr;
  return 0;
}

short fin_rotbuf() {
  auto& el = ts::el;
  zmemfree(el.scratch);
  el.scratch = nullptr;
  el.scratch_size = 0;
  return 0;
}

short wegqkf(short contour) {
  VfMem* vf = ts::vf;
  if (!vf || contour < 0 || contour >= vf->kveanz) return 0;
  // dx and dy hold the vectors of all contours one after another, so the counts of the earlier
  // contours give the offset: after contours of 4 and 6 vectors the third begins at 10.
  long first = 0;
  for (int i = 0; i < contour; ++i) first += vf->records[i].count;
  const VeContourRecord& r = vf->records[contour];
  double x = r.start_x, y = r.start_y;
  ins_coknot(12, x, y, ContourPos(), 0);
  for (int i = 0; i < r.count; ++i) {
    x += vf->dx[first + i];
    y += vf->dy[first + i];
    ins_coknot(13, x, y, ContourPos(), 0);
  }
  return 0;
}

// ----------------------------------------------------------------------------------------
double Elen(int first, int last) {
  double sum = 0;
  // Both bounds are included, and an empty range gives 0. Bounds beyond el.last run into the
  // repeated vertices, which elfind uses for pieces across the closing point.
  for (int v = first; v <= last; ++v) sum += ts::el.vertices[v].length;
  return sum;
}

// Links the record before the reference for side 0, otherwise after it, and keeps head and tail
// right. The caller sets last and arc and shortens the reference.
short elinse(Element* fresh, Element* reference, int side) {
  auto& el = ts::el;
  if (side == 0) {
    fresh->next = reference;
    fresh->previous = reference->previous;
    if (reference->previous) reference->previous->next = fresh;
    reference->previous = fresh;
    if (el.head == reference) el.head = fresh;
  } else {
    fresh->previous = reference;
    fresh->next = reference->next;
    if (reference->next) reference->next->previous = fresh;
    reference->next = fresh;
    if (el.tail == reference) el.tail = fresh;
  }
  return 0;
}

// The chain is linked by pointers into the array, so a new array means translating each link
// through its index in the old one. Head, tail and current are translated as well; other pointers
// into the old array are invalid afterwards. On failure both arrays are released and the chain is
// empty.
short moreel(int used, int capacity, Element*& current) {
  auto& el = ts::el;
  Element* old = el.elements;
  auto* fresh = static_cast<Element*>(zmemhalloc(capacity, sizeof(Element)));
  if (!fresh || !old) {
    zmemfree(fresh);
    zmemfree(old);
    el.elements = nullptr;
    el.element_capacity = 0;
    el.head = el.tail = nullptr;
    current = nullptr;
    return report(1, "moreel", kNoMemory);
  }
  const int keep = used < capacity ? used : capacity;
  for (int i = 0; i < capacity; ++i) fresh[i] = i < keep ? old[i] : Element();
  auto rebase = [&](Element* p) -> Element* { return p ? fresh + (p - old) : nullptr; };
  for (int i = 0; i < keep; ++i) {
    fresh[i].previous = rebase(old[i].previous);
    fresh[i].next = rebase(old[i].next);
  }
  el.head = rebase(el.head);
  el.tail = rebase(el.tail);
  current = rebase(current);
  zmemfree(old);
  el.elements = fresh;
  el.element_capacity = capacity;
  return 0;
}

// Rotates the records to the left: A B C D E with k = 2 becomes C D E A B. Records are moved as
// raw bytes. A k outside 1 to count - 1 changes nothing, and the scratch buffer is kept for later
// calls.
short rotbuf(void* start, int count, int size, int k) {
  auto& el = ts::el;
  if (k <= 0 || k >= count || size <= 0) return 0;
  long need = static_cast<long>(k) * size;
  if (need < 4096) need = 4096;
  if (!el.scratch) {
    el.scratch = zmemhalloc(need, 1);
    el.scratch_size = el.scratch ? need : 0;
  } else if (el.scratch_size < need) {
    el.scratch = zmemrehalloc(el.scratch, 0, need, 1);
    el.scratch_size = el.scratch ? need : 0;
  }
  if (!el.scratch) return report(1, "rotbuf", kNoMemory);
  auto* base = static_cast<unsigned char*>(start);
  const long head = static_cast<long>(k) * size, rest = static_cast<long>(count - k) * size;
  std::memcpy(el.scratch, base, static_cast<std::size_t>(head));
  // The two ranges can overlap, hence memmove; the front part must already be in the scratch
  // buffer, as it is overwritten here.
  std::memmove(base, base + head, static_cast<std::size_t>(rest));
  std::memcpy(base + rest, el.scratch, static_cast<std::size_t>(head));
  return 0;
}

// Makes vertex k the new closing point by rotating the doubled vertex list and lowering the stored
// indices by k. There is no wrap for small values, so callers first relink the elements or raise
// last until the tail ends at el.last + k.
short vshift(int k) {
  auto& el = ts::el;
  if (k < 1) return 0;
  VertexRecord* v = el.vertices;
  // Vertex 0 carries the coordinates of the start point and lies outside the rotation. It has to
  // be set first, since v[k] holds another vertex afterwards.
  v[0].x = v[k].x;
  v[0].y = v[k].y;
  if (const short e = rotbuf(v + el.first, el.last + el.repeat, sizeof(VertexRecord), k)) return e;
  for (Element* e = el.head; e; e = e->next) {
    e->last -= k;
    if (e->start.vertex >= 0) e->start.vertex -= k;
    if (e->end.vertex >= 0) e->end.vertex -= k;
  }
  return 0;
}

// Moves the start of a closed chain so that it ends with an element whose end_kind is not 15. If
// they all have 15, the cut is made behind the head, provided that it is of kind 3. The chain is
// closed to a ring and opened again behind e.
short elshift() {
  auto& el = ts::el;
  if (!el.closed || !el.head || el.head == el.tail || el.tail->end_kind != 15) return 0;
  Element* e = el.head;
  while (e != el.tail && e->end_kind == 15) e = e->next;
  if (e->end_kind == 15) {
    if (el.head->kind != 3) return 0;
    e = el.head;
  }
  const int j = e->last;
  const int m = el.last;
  VertexRecord* v = el.vertices;
  v[0].x = v[j].x;
  v[0].y = v[j].y;
  if (const short r = rotbuf(v + el.first, m + el.repeat, sizeof(VertexRecord), j)) return r;
  el.tail->next = el.head;
  el.head->previous = el.tail;
  el.head = e->next;
  el.tail = e;
  el.head->previous = nullptr;
  el.tail->next = nullptr;
  for (Element* p = el.head; p; p = p->next) {
    p->last -= j;
    // Unlike in vshift, indices wrap here. With m = 40 and j = 6 the element ending at 6 comes to
    // 0 and then 40, while one ending at 20 comes to 14.
    if (p->last < 1) p->last += m;
    if (p->start.vertex >= 0) {
      p->start.vertex -= j;
      if (p->start.vertex < 0) p->start.vertex += m;
    }
    if (p->end.vertex >= 0) {
      p->end.vertex -= j;
      if (p->end.vertex < 1) p->end.vertex += m;
    }
  }
  // A start of 0 is valid at the head, where it means the start point; in the tail the same point
  // has index m.
  if (el.tail->start.vertex >= 0 && el.tail->start.vertex < 1) el.tail->start.vertex += m;
  return 0;
}

short invemem(int& capacity, int contour) {
  auto& el = ts::el;
  VfMem* vf = ts::vf;
  const int n = vf && contour >= 0 && contour < vf->kveanz ? vf->records[contour].count : 0;
  // Room for vertex 0 and the contour twice, rounded up to a multiple of 512: 300 vectors need 601
  // records and get 1024.
  const int wanted = ((2 * n + 1) + 511) / 512 * 512;
  if (!el.vertices) {
    el.vertices = static_cast<VertexRecord*>(zmemhalloc(wanted, sizeof(VertexRecord)));
  } else if (capacity != wanted) {
    el.vertices = static_cast<VertexRecord*>(zmemrehalloc(el.vertices, 0, wanted, sizeof(VertexRecord)));
  }
  if (!el.vertices) {
    capacity = el.vertex_capacity = 0;
    return report(1, "invemem", kNoMemory);
  }
  capacity = el.vertex_capacity = wanted;
  el.first = 1;
  el.last = n;
  el.repeat = n;
  return 0;
}

short clvemem() {
  auto& el = ts::el;
  zmemfree(el.vertices);
  el.vertices = nullptr;
  el.vertex_capacity = 0;
  return 0;
}

// ----------------------------------------------------------------------------------------
namespace {
ElementStepHook step_hook = nullptr;
void* step_hook_user = nullptr;
}  // namespace

// The hook runs after each calcqk step that returned 0; a null hook switches this off.
void set_element_step_hook(ElementStepHook hook, void* user) {
  step_hook = hook;
  step_hook_user = user;
}

std::vector<ElementDump> element_chain_dump() {
  std::vector<ElementDump> out;
  auto& el = ts::el;
  int guard = 0;
  for (Element* e = el.head; e && guard < 1000000; e = e->next, ++guard) {
    ElementDump d;
    d.kind = e->kind;
    d.first = e->previous ? e->previous->last + 1 : el.first;
    d.last = e->last;
    d.end_kind = e->end_kind;
    d.end_x = e->end_x;
    d.end_y = e->end_y;
    d.start = e->start;
    d.end = e->end;
    out.push_back(d);
  }
  return out;
}

// Starts with one element over the doubled vertex list, so that lines and runs across the closing
// point can be found. The order matters: elfind sets the kinds that elcorg and elcorr work on, and
// elshift settles the start before eltoqk takes over. The first failing step ends the contour.
short calcqk(int& element_capacity, double merge_distance) {
  auto& el = ts::el;
  if (!el.elements) return report(1, "calcqk", kNoMemory);
  Element& first = el.elements[0];
  first = Element();
  if (el.elements_written < 1) el.elements_written = 1;
  first.last = el.last + el.repeat;
  first.arc = Elen(el.first, first.last);
  first.kind = 0;
  el.head = el.tail = &first;
  auto step = [&](const char* name, short result) {
    if (result == 0 && step_hook) step_hook(name, step_hook_user);
    return result;
  };
  if (const short r = step("elfind", elfind(1, element_capacity))) return r;
  if (const short r = step("elcorg", elcorg())) return r;
  if (const short r = step("elcorr", elcorr())) return r;
  if (const short r = step("elcheck", elcheck())) return r;
  if (const short r = step("elshift", elshift())) return r;
  return step("eltoqk", eltoqk(merge_distance));
}

// Takes each contour either one to one through wegqkf or through the element stage. Every failure
// after the local helper is set up goes through fail, which releases the stage's buffers and
// reports the position of the failing step.
short vetoqk(const TraceParams* params, double x_scale, double y_scale) {
  auto fail = [](short position, short e) {
    free_stage();
    erro_io(position, "vetoqk", 0, 0, e, 0, 0, "");
    return e;
  };
  if (const short e = initpara(params)) return fail(2, e);
  VfMem* vf = ts::vf;
  if (!vf) return fail(3, kNothingTraced);
  const SCScanBlock& sc = ts::sc;
  // Merge distance of close points.
  double big = sc.metrics[0] * x_scale;
  auto widen = [&](double v) {
    if (v > big) big = v;
  };
  widen(std::fabs(sc.metrics[4]) * x_scale);
  widen(std::fabs(sc.metrics[5]) * x_scale);
  widen(std::fabs(sc.metrics[6]) * y_scale);
  widen(std::fabs(sc.metrics[7]) * y_scale);
  widen(std::fabs(sc.metrics[7] - sc.metrics[6]) * y_scale);
  big /= 10;
  // From 32767 up the size is divided down in whole steps: 40000 gives floor(2.22) = 2. With a
  // smaller scale of 1 the merge distance is then 80 instead of 40.
  const double reduction = big > 32767 ? std::floor(big / 32767 + 1) : 1;
  const double merge_distance = 40 / (x_scale < y_scale ? x_scale : y_scale) * reduction;
  // Point capacity of the traced character.
  const bool stage = ts::el.element_switch != 0;
  const int p = traced_point_capacity(vf->ivetot, vf->kveanz, stage);
  if (p < 0) return fail(3, kFull);
  if (const short e = ini_qkchar(vf->kveanz, p, x_scale, y_scale)) return fail(4, e);
  ini_cuangl();
  // The capacities live across the loop so that invemem can keep a vertex array that already has
  // the wanted size.
  int vertex_capacity = 0, element_capacity = 0;
  for (int k = 0; k < vf->kveanz; ++k) {
    trace_progress(k + 1, vf->kveanz, 3);
    const int a = vf->records[k].area / 16;
    if (const short e = ini_coknot()) return fail(5, e);
    // Contours below the area limit are not worth cutting into elements and keep their traced
    // points. Without parameters the limit is 0.
    if (!stage || a < (params ? params->one_to_one_limit : 0)) {
      if (const short e = wegqkf(static_cast<short>(k))) return fail(6, e);
    } else {
      double length, height, width;
      if (const short e = invemem(vertex_capacity, k)) return fail(7, e);
      // velist supplies the length, height and width that updtpara needs, and it needs the array
      // from invemem, so these calls cannot change places.
      velist(k, length, height, width);
      if (const short e = inelmem(element_capacity)) return fail(8, e);
      if (const short e = updtpara(params, a, length, height, width)) return fail(9, e);
      if (ts::el.polygon_only) {
        if (const short e = wegqkf(static_cast<short>(k))) return fail(6, e);
      } else if (const short e = calcqk(element_capacity, merge_distance)) {
        return fail(10, e);
      }
    }
    if (const short e = add_qkchar(k)) return fail(11, e);
  }
  fin_qkchar();
  free_stage();
  return 0;
}
