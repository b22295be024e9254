// Sizing and carving of the glyph outline record in a work buffer, and the reference
// edges added to every edge list.
#include <cstring>
#include <new>

#include "font_source.h"
#include "glyph_outline.h"
#include "sarnet_state.h"

namespace {
constexpr std::size_t align(std::size_t v, std::size_t a) { return (v + a - 1) / a * a; }

// Where each array of one axis block lies, relative to the block start.
struct AxisPlan {
  std::size_t words = 0, headers = 0, lists = 0, list_bytes = 0, m_array = 0, zones = 0, zones2 = 0, end = 0;
};

AxisPlan plan_axis(std::size_t base, int n, int m, int k, int e) {
  AxisPlan p;
  p.words = base;
  p.headers = align(base + 4 * static_cast<std::size_t>(m), alignof(EdgeGroup));
  p.lists = p.headers + sizeof(EdgeGroup) * static_cast<std::size_t>(n);
  p.list_bytes = 8 * static_cast<std::size_t>(m) + (4 * static_cast<std::size_t>(e)) / 4 * 4;
  std::size_t at = p.lists + p.list_bytes * static_cast<std::size_t>(n);
  p.m_array = at;
  at = align(at + 2 * static_cast<std::size_t>(m), 4);
  p.zones = at;
  at = align(at + 2 * static_cast<std::size_t>(k), 4);
  p.zones2 = at;
  at = align(at + 2 * static_cast<std::size_t>(k), 4);
  p.end = align(at, 8);
  return p;
}

struct RecordPlan {
  std::size_t words, ends, group_contours, xcoord, ycoord, header_end;
  AxisPlan x, y;
  std::size_t contour_hints, hints, kinds, aux, components, end;
};

RecordPlan plan_record(int P, int C, int K, int A, int B, int E, int F, int H, int X, int Y, int V) {
  RecordPlan r{};
  std::size_t at = kOutlineHeaderBytes;
  r.words = at;
  at += 4 * static_cast<std::size_t>(P);
  r.ends = at;
  at += 2 * static_cast<std::size_t>(C);
  r.group_contours = at;
  at += 2 * static_cast<std::size_t>(K);
  r.xcoord = at;
  at += 2 * static_cast<std::size_t>(P);
  r.ycoord = at;
  at += 2 * static_cast<std::size_t>(P);
  at = align(at, 8);
  r.header_end = at;
  r.x = plan_axis(at, K, A, F, X);
  r.y = plan_axis(r.x.end, K, B, E, Y);
  at = r.y.end;
  r.contour_hints = at;
  at = align(at + 2 * static_cast<std::size_t>(C), 8);
  r.hints = at;
  at += sizeof(HintRecord) * static_cast<std::size_t>(H);
  r.kinds = at;
  at = align(at + 2 * static_cast<std::size_t>(P), 4);
  r.aux = at;
  at = align(at + 2 * static_cast<std::size_t>(P), 16);
  r.components = at;
  at += kOutlineHeaderBytes * static_cast<std::size_t>(V);
  r.end = at;
  return r;
}

void carve_axis(OutlineAxis* axis, unsigned char* base, const AxisPlan& p, int n, int m, int k) {
  axis->groups = reinterpret_cast<EdgeGroup*>(base + p.headers);
  for (int i = 0; i < n; ++i) {
    new (&axis->groups[i]) EdgeGroup;
    axis->groups[i].edges = reinterpret_cast<Edge*>(base + p.lists + p.list_bytes * static_cast<std::size_t>(i));
  }
  axis->zones = reinterpret_cast<std::int16_t*>(base + p.zones);
  axis->zone_count = 0;
  axis->edge_capacity = m;
  axis->zone_capacity = k;
}
}  // namespace

void layout_axis_block(OutlineAxis* axis, unsigned char** cursor, int n, int m, int k, int e) {
  const AxisPlan p = plan_axis(0, n, m, k, e);
  carve_axis(axis, *cursor, p, n, m, k);
  *cursor += p.end;
}

int layout_outline_record(GlyphOutline* record, int kind, int components, std::size_t buffer_size,
                          std::size_t* header_end, std::size_t* total_size, OutlineSizing* s) {
  if (!record || !s) return 5000;
  int P = s->P;
  if (kind == kSourceQS || kind == kSourceQI) P = 2 * P - 1;
  if (P < 1) P = 1;
  const int V = (kind == kSourceBS || kind == kSourceQS) && components > 0 ? components : 0;
  s->E = static_cast<std::int16_t>(s->E + 4);
  const int B = s->B + 3;
  const int K = s->K < 1 ? 1 : s->K;
  const int C = s->C < 1 ? 1 : s->C;
  const RecordPlan r = plan_record(P, C, K, s->A, B, s->E, s->F, s->H, s->X, s->Y, V);
  if (r.end > buffer_size) {
    sarnet::last_layout_need = r.end;
    sarnet::last_layout_points = P;
    return 5000;
  }
  unsigned char* base = reinterpret_cast<unsigned char*>(record);
  const std::int16_t format = record->format;
  new (record) GlyphOutline;
  record->format = format;
  record->point_words = reinterpret_cast<std::uint32_t*>(base + r.words);
  record->contour_ends = reinterpret_cast<std::int16_t*>(base + r.ends);
  record->group_contours = reinterpret_cast<std::int16_t*>(base + r.group_contours);
  record->x.coord = reinterpret_cast<std::int16_t*>(base + r.xcoord);
  record->y.coord = reinterpret_cast<std::int16_t*>(base + r.ycoord);
  carve_axis(&record->x, base, r.x, K, s->A, s->F);
  carve_axis(&record->y, base, r.y, K, B, s->E);
  record->contour_hints = reinterpret_cast<std::int16_t*>(base + r.contour_hints);
  record->hints = reinterpret_cast<HintRecord*>(base + r.hints);
  for (int i = 0; i < s->H; ++i) new (&record->hints[i]) HintRecord;
  record->kinds = reinterpret_cast<std::int16_t*>(base + r.kinds);
  record->point_aux = reinterpret_cast<std::int16_t*>(base + r.aux);
  std::memset(record->contour_ends, 0, 2 * static_cast<std::size_t>(C));
  std::memset(record->group_contours, 0, 2 * static_cast<std::size_t>(K));
  std::memset(record->contour_hints, 0, 2 * static_cast<std::size_t>(C));
  record->point_capacity = P;
  record->contour_capacity = C;
  record->group_capacity = K;
  record->hint_capacity = s->H;
  record->components = V ? reinterpret_cast<GlyphOutline*>(base + r.components) : nullptr;
  record->component_capacity = V;
  if (header_end) *header_end = r.header_end;
  if (total_size) *total_size = r.end;
  return 0;
}

void add_reference_edges(GlyphOutline* record, const ReferenceEdges* e) {
  if (!record || !e || e->count < 4) return;
  OutlineAxis* axis = &record->y;
  for (int g = 0; g < record->group_count && g < record->group_capacity; ++g) {
    EdgeGroup& list = axis->groups[g];
    for (int k = 0; k < 3; ++k) {
      const std::int16_t r = e->values[k];
      bool present = false;
      for (int i = 0; i < list.count && !present; ++i) present = list.edges[i].value == r;
      if (present || list.count >= axis->edge_capacity) continue;
      Edge& added = list.edges[list.count++];
      added.value = r;
      added.reference = 0;
      added.stem_class = -1;
      added.flags = static_cast<std::uint16_t>((k == 0 ? 0 : 2) | 0x8000);
    }
  }
}
