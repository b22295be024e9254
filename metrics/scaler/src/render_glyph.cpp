// The glyph scaler's entry: the request turned into a matrix and per-axis precision, the
// glyph loaded into the work buffer, scaled, placed, flattened and scan-converted, the
// image measured and, with a cache, kept for the next identical request.
#include <algorithm>
#include <cstring>

#include "font_source.h"
#include "glyph_loaders.h"
#include "glyph_scaler.h"
#include "parse_helpers.h"
#include "sarnet_state.h"
#include "scaler_internal.h"
#include "type1_font.h"

std::uint32_t cached_image_size(const GlyphImage* im);

int load_glyph_outline(FontSource* src, int glyph, GlyphOutline* o, const ScaleState* s, std::size_t size,
                       std::size_t* header_end, std::size_t* total) {
  GlyphLoad g;
  g.glyph = glyph;
  g.y_size = s ? s->y_size : 0;
  g.by_index = src && src->by_charstring_index;
  ++glyph_loads;
  const int st = load_outline_of_kind(src, g, o, size, header_end, total);
  if (st == 0 || st == 5000 || st == 1234) return st;
  if (st == 101 || st == 5013) return 5013;
  return 5003;
}

namespace {
// What the steps after loading can take at most: the flattened outline (64 chords a curve)
// in the thirds of the free space, the row table and the run lists of a raster that is at
// most four ems high, and the image header.
std::size_t after_load(long points, long contours, const ScaleState& s) {
  const std::size_t poly = static_cast<std::size_t>(points) * 64 + static_cast<std::size_t>(contours) + 16;
  const std::size_t rows = static_cast<std::size_t>(std::max(s.y_size, s.x_size)) * 4 * 1 + 64;
  return 6 * poly + 64 + rows * (30 * 3 + 4 + 32 * 2 + 4 + 8) + 4096 + sizeof(GlyphImage);
}

// The curve model of a loaded outline.
int outline_kind(const GlyphOutline* o) {
  switch (o->format) {
    case kSourceBS:
    case kSourceType1: return 1;
    case kSourceTrueType: return 3;
    case 1: return 2;  // an arc outline
    default: return 4;
  }
}

void export_outline(GlyphRequest* r, GlyphOutline* o, bool flags) {
  r->out_points = o->point_count;
  r->out_contours = o->contour_count;
  r->out_contour_ends = o->contour_ends;
  r->out_point_flags = flags ? o->kinds : nullptr;
  r->out_x = o->x.coord;
  r->out_y = o->y.coord;
}

// Each hint record keeps its point's coordinates; a reference to a point becomes the index
// of that point's record (65535 when it has none), other records get -333; the axis of a
// record with a run break is the other one.
void link_hint_records(GlyphOutline* o) {
  const int n = std::min<int>(o->hint_total, o->hint_capacity);
  if (n <= 0 || !o->point_aux) return;
  // The first record of each point (the fitter reuses these words).
  std::int16_t* first = o->point_aux;
  for (int i = 0; i < o->point_count; ++i) first[i] = -1;
  for (int r = n - 1; r >= 0; --r)
    if (o->hints[r].point >= 0 && o->hints[r].point < o->point_count) first[o->hints[r].point] = static_cast<std::int16_t>(r);
  for (int r = 0; r < n; ++r) {
    HintRecord& h = o->hints[r];
    if (h.point >= 0 && h.point < o->point_count) {
      h.fit[0] = o->x.coord[h.point];
      h.fit[2] = o->y.coord[h.point];
    }
    if ((h.hint & kHintReference) && !(h.flags & kRecordZone)) {
      const int q = h.reference;
      h.reference = q < o->point_count && first[q] >= 0 ? static_cast<std::uint16_t>(first[q]) : 65535;
    } else if (!(h.hint & kHintReference)) {
      h.reference = static_cast<std::uint16_t>(-333);
    }
    if (h.hint & kHintRunBreak) h.hint ^= kHintXAxis;
  }
}

// The edge preparation: centres, and each axis moved into positive coordinates by a whole
// number of pixels (returned in font units).
void prepare_axes(GlyphOutline* o, PrecisionBlock* p, std::int32_t move[2], bool fitting, const std::int16_t hint_param[2]) {
  std::int16_t xmin, xmax, ymin, ymax;
  coordinate_extent(o->x.coord, o->point_count, &xmin, &xmax);
  coordinate_extent(o->y.coord, o->point_count, &ymin, &ymax);
  p->x.centre = static_cast<std::int16_t>((xmin + xmax) / 2);
  p->y.centre = o->class_word == 11 ? p->reference[0] : o->class_word == 12 ? p->reference[1]
                                                                            : static_cast<std::int16_t>((ymin + ymax) / 2);
  for (int axis = 0; axis < 2; ++axis) {
    AxisScale& a = axis == 0 ? p->x : p->y;
    const std::int32_t minimum = axis == 0 ? xmin : ymin;
    const std::int64_t k = minimum >= 0 ? 1 : (static_cast<std::int64_t>(a.scale) * -minimum + 65535) / 32768;
    const std::int32_t d = a.scale ? static_cast<std::int32_t>(((k << 15) + a.half_scale) / a.scale) : 0;
    a.centre = static_cast<std::int16_t>(a.centre + d);
    OutlineAxis& oa = axis == 0 ? o->x : o->y;
    add_to_all(oa.coord, o->point_count, d);
    move[axis] = d;
    // The fitter's absolute edges and first zone value move with the points.
    if (!fitting) continue;
    // A hint parameter widens the stems: the zones then get edges of their own in every
    // group (the y zones; the positions before the move).
    if (axis == 1 && oa.zone_count > 0 && hint_param[axis] != 0) {
      ReferenceEdges r;
      r.count = static_cast<std::int16_t>(oa.zone_count);
      for (int k = 0; k < 3 && k < oa.zone_count && k < oa.zone_capacity; ++k) r.values[k] = oa.zones[k];
      add_reference_edges(o, &r);
      if (o->zone_marker == 0 && (o->format == kSourceBS || o->format == kSourceType1)) o->zone_marker = 1;
    }
    for (int g = 0; g < o->group_count && g < o->group_capacity; ++g) {
      EdgeGroup& eg = oa.groups[g];
      for (int i = 0; i < eg.count && i < oa.edge_capacity; ++i)
        if (eg.edges[i].flags & kEdgeAbsolute) eg.edges[i].value = static_cast<std::int16_t>(eg.edges[i].value + d);
    }
    if (oa.zone_count > 0 && oa.zone_capacity > 0) oa.zones[0] = static_cast<std::int16_t>(oa.zones[0] + d);
  }
  link_hint_records(o);
}
}  // namespace

int render_glyph(FontSource* src, int glyph, GlyphRequest* req, unsigned char* buffer, std::size_t size,
                 std::uint32_t* needed, GlyphImageCache* cache, std::int32_t cache_size, GlyphImage** image) {
  if (needed) *needed = 0;
  if (image) *image = nullptr;
  if (!src || !req || !buffer) return 5003;
  const std::int16_t caller_x = req->x_size, caller_y = req->y_size;
  ScaleState s;
  s.x_size = req->x_size, s.y_size = req->y_size;
  s.rotation_sin = req->rotation_sin, s.rotation_cos = req->rotation_cos, s.skew = req->skew;
  s.flags = req->flags, s.dropout = req->dropout;
  s.hint_param_x = req->hint_param_x, s.hint_param_y = req->hint_param_y;
  s.mode_x = req->mode_x, s.mode_y = req->mode_y;
  std::int32_t m[6];
  if (s.x_size || s.y_size) {
    build_matrix(&s);
  } else {
    if (!req->matrix) return 5003;
    std::memcpy(s.matrix, req->matrix, sizeof m);
  }
  std::memcpy(m, s.matrix, sizeof m);
  if (src->kind == kSourceType1) apply_font_matrix(&s, src, m);
  PrecisionBlock p;
  decompose_matrix(&s, &p);
  req->x_size = s.x_size, req->y_size = s.y_size;
  auto finish = [&](int result) {
    req->x_size = caller_x, req->y_size = caller_y;
    return result;
  };
  if (cache && s.x_size && s.y_size) {
    cache_select(cache, src, req);
    if (cache_lookup(cache, buffer, glyph)) {
      if (image) *image = reinterpret_cast<GlyphImage*>(buffer);
      return finish(0);
    }
  }
  if (std::max(s.x_size, s.y_size) > 4000) s.flags &= static_cast<std::uint16_t>(~(kFitX | kFitY)), s.dropout = 0;
  if (src->kind == kSourceTrueType) s.flags &= static_cast<std::uint16_t>(~(kFitX | kFitY));
  if (src->kind == kSourceType1 && src->type1 && (s.x_size < 512 || s.y_size < 512) && src->type1->StdVW == 0 &&
      src->type1->stem_snap_v_count == 0)
    build_reference_stems(src, buffer, size);
  if (setup_precision(&s, 128, src, m, &p)) return finish(5003);
  auto* o = reinterpret_cast<GlyphOutline*>(buffer);
  std::size_t header_end = 0, total = 0;
  o->format = 0;
  int st = load_glyph_outline(src, glyph, o, &s, size, &header_end, &total);
  if (st) {
    if (st == 5000 && needed)
      *needed = static_cast<std::uint32_t>(sarnet::last_layout_need + 16 + after_load(sarnet::last_layout_points, 64, s));
    return finish(st);
  }
  o->small_size = s.y_size <= 32 ? 1 : 0;
  Work w{buffer, size, (total + 15) / 16 * 16, total + 12};
  const std::size_t bound = w.used + after_load(o->point_count, o->contour_count, s);
  if (w.used + sizeof(GlyphImage) + 64 > size) {
    if (needed) *needed = static_cast<std::uint32_t>(bound);
    return finish(5000);
  }
  auto* im = new (buffer + w.used) GlyphImage;
  w.used += (sizeof(GlyphImage) + 15) / 16 * 16;
  im->units_per_em[0] = im->units_per_em[1] = static_cast<std::int16_t>(src->metric[0]);
  int kind = outline_kind(o);
  if (o->point_count >= 2) {
    if (p.general) {
      transform_general(o, &p, &s);
    } else {
      std::int32_t move[2] = {0, 0};
      const std::int16_t hint_param[2] = {s.hint_param_x, s.hint_param_y};
      prepare_axes(o, &p, move, (s.flags & (kFitX | kFitY)) != 0, hint_param);
      if ((st = hint_step(o, &p, s.hint_param_x, s.hint_param_y, s.flags & kFitX, s.flags & kFitY, s.flags & kNoCentre)))
        return finish(st);
      if (kind == 4) {
        if ((st = convert_qk_to_arcs(o))) return finish(st);
        kind = outline_kind(o);
        if (kind == 4) return finish(5210);
      }
      add_to_all(o->x.coord, o->point_count, -(scale_offset(move[0], p.x) << p.x.shift));
      add_to_all(o->y.coord, o->point_count, -(scale_offset(move[1], p.y) << p.y.shift));
      place_outline(o, &p, &s);
    }
    export_outline(req, o, true);
    std::int16_t* out_x = o->x.coord;
    std::int16_t* out_y = o->y.coord;
    const int out_n = o->point_count;
    if ((st = flatten_outline(o, kind, w))) {
      if (needed) *needed = static_cast<std::uint32_t>(std::max({w.needed, total + 12, bound}));
      return finish(st);
    }
    kind = 6;
    if (p.general || s.skewed) place_flattened(o, &p, &s);
    if (s.flags & kReturnFlattened) {
      export_outline(req, o, false);
      out_x = o->x.coord, out_y = o->y.coord;
    }
    if (o->format == kSourceType1) o->format = 0;
    if ((st = scan_glyph(o, &s, &p, im, w))) {
      if (needed) *needed = static_cast<std::uint32_t>(std::max({w.needed, total + 12, st == 5000 ? bound : 0}));
      return finish(st);
    }
    if (!(s.flags & kPlacementCoordinates)) {
      const int n = (s.flags & kReturnFlattened) ? o->point_count : out_n;
      add_to_all(out_x, n, -s.x_offset);
      reflect_all(out_y, n, s.y_offset);
    }
  } else {
    export_outline(req, o, true);
  }
  req->out_one_x = p.x.one;
  req->out_one_y = p.y.one;
  measure_image(&s, &p, o, im);
  im->units_per_em[0] = im->units_per_em[1] = static_cast<std::int16_t>(src->metric[0]);
  im->fu[0] = o->advance;
  if (cache && cache_size >= 1 && s.x_size && s.y_size) {
    const std::uint32_t bytes = cached_image_size(im);
    if (bytes < 16384 && !cache_store(cache, reinterpret_cast<unsigned char*>(im), bytes, glyph)) {
      cache_reset(cache, static_cast<std::uint32_t>(cache_size));
      cache_select(cache, src, req);
      cache_store(cache, reinterpret_cast<unsigned char*>(im), bytes, glyph);
    }
  }
  if (needed) *needed = static_cast<std::uint32_t>(std::max(w.needed, total + 12));
  if (image) *image = im;
  return finish(0);
}
