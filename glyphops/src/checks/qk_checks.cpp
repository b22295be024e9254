// The QK outline checks: entry points and dispatchers.
#include "qk_checks.h"

#include "qk_check_session.h"

using corvex::Locked;

void add_error_mark_(float* mark_x, float* mark_y, int* mark_code, const int& capacity,
                     int& count, const float& x, const float& y, const int& code) {
  if (count < 0) count = 0;
  if (count >= capacity) return;
  for (int i = 0; i < count; ++i)
    if (mark_x[i] == x && mark_y[i] == y && mark_code[i] == code) return;
  mark_x[count] = x;
  mark_y[count] = y;
  mark_code[count] = code;
  ++count;
}

void compact_points_with_labels_(int& n, short* kinds, float* x, float* y,
                                 std::int16_t* labels) {
  int w = 0;
  for (int i = 0; i < n; ++i) {
    if (kinds[i] == 0) continue;
    kinds[w] = kinds[i];
    x[w] = x[i];
    y[w] = y[i];
    labels[w] = labels[i];
    ++w;
  }
  n = w;
}

using namespace qk_check;

namespace qk_check {

// The session of a call: the thread's kept one where no call holds it, with nothing known.
class SessionLease {
 public:
  SessionLease() {
    thread_local CheckSession kept;
    thread_local bool held = false;
    if (!held) {
      kept.forget();
      held = true;
      held_ = &held;
      session_ = &kept;
    } else {
      own_ = std::make_unique<CheckSession>();
      session_ = own_.get();
    }
  }
  ~SessionLease() {
    if (held_) *held_ = false;
  }
  SessionLease(const SessionLease&) = delete;
  SessionLease& operator=(const SessionLease&) = delete;
  CheckSession& get() { return *session_; }

 private:
  CheckSession* session_ = nullptr;
  bool* held_ = nullptr;
  std::unique_ptr<CheckSession> own_;
};

// --- dispatch ---------------------------------------------------------------------

struct Check {
  int group, code;
  void (*run)(Run&);
};

const Check kFirst[] = {
    {1, 12, flat_curves},           {1, 13, single_tangent_points},
    {1, 14, extreme_points},               {1, 8, aligned_straight_lines},
    {1, 15, narrow_same},           {1, 6, narrow_different},
    {1, 20, curve_point_distribution},               {1, 2, single_start_points},
    {1, 5, open_contours},          {1, 4, identical_contours},
    {3, 1, sequence_of_contours},                {3, 2, sense_of_rotation},
    {2, 2, intersecting_contours},  {2, 3, self_overlapping_contours},
};
const Check kSecond[] = {
    {2, 8, tiny_contours}, {2, 9, start_points}, {2, 7, peaks},
    {2, 10, empty_contours}, {1, 7, zigzags},     {1, 3, unclosed_contours},
};

// Whether the table holds a check of the group (and code, 0 for every code).
template <std::size_t N>
bool has_check(const Check (&table)[N], int group, int code) {
  for (const Check& c : table)
    if (c.group == group && (code == 0 || c.code == code) && c.run) return true;
  return false;
}

template <std::size_t N>
void dispatch(const Check (&table)[N], Run& r, int group, int code) {
  // The arrays must hold every point the contour area names.
  if (r.n < 0 || r.n > r.capacity || corvex::area_points(r.area) > r.n) return;
  for (const Check& c : table) {
    if (r.broken) return;
    if (c.group != group || (code != 0 && c.code != code) || !c.run) continue;
    c.run(r);
  }
}

}  // namespace qk_check

namespace {

// The two dispatchers, with the session of the call (or none).
void run_first(int& n, short* kinds, float* x, float* y, int capacity, std::int16_t* area,
               int area_capacity, std::int16_t* labels, float t1, float t2, float t3,
               float* mark_x, float* mark_y, int* mark_code, int mark_capacity, int& mark_count,
               int group, int code, int report_only, CheckSession* session) {
  if (!has_check(kFirst, group, code)) return;  // (a call for the other dispatcher)
  Run r{n,      kinds,  x,     y,      capacity,  area,      area_capacity, labels,
        t1,     t2,     t3,    0,      0,         mark_x,    mark_y,        mark_code,
        mark_capacity, mark_count, report_only != 1};
  r.session = session;
  dispatch(kFirst, r, group, code);
}

void run_second(int& n, short* kinds, float* x, float* y, int capacity, std::int16_t* area,
                int area_capacity, std::int16_t* labels, float t1, float t2, float t3, float t4,
                float t5, float* mark_x, float* mark_y, int* mark_code, int mark_capacity,
                int& mark_count, int group, int code, int report_only, CheckSession* session) {
  if (!has_check(kSecond, group, code)) return;  // (a call for the other dispatcher)
  Run r{n,      kinds,  x,     y,      capacity,  area,      area_capacity, labels,
        t1,     t2,     t3,    t4,     t5,        mark_x,    mark_y,        mark_code,
        mark_capacity, mark_count, report_only != 1};
  r.session = session;
  dispatch(kSecond, r, group, code);
}

}  // namespace

int imqk1xx_(const int& /*unit*/, int& n, short* kinds, float* x, float* y, const int& capacity,
             std::int16_t* area, const int& area_capacity, std::int16_t* labels,
             const float& t1, const float& /*t0*/, const float& t2, const float& t3,
             float* mark_x, float* mark_y, int* mark_code, const int& mark_capacity,
             int& mark_count, const int& group, const int& code, const int& report_only) {
  run_first(n, kinds, x, y, capacity, area, area_capacity, labels, t1, t2, t3, mark_x, mark_y,
            mark_code, mark_capacity, mark_count, group, code, report_only, nullptr);
  return 0;
}

int imqk2xx_(const int& /*unit*/, int& n, short* kinds, float* x, float* y, const int& capacity,
             std::int16_t* area, const int& area_capacity, std::int16_t* labels,
             const float& t1, const float& /*t0*/, const float& t2, const float& t3,
             const float& t4, const float& t5, float* mark_x, float* mark_y, int* mark_code,
             const int& mark_capacity, int& mark_count, const int& group, const int& code,
             const int& report_only) {
  run_second(n, kinds, x, y, capacity, area, area_capacity, labels, t1, t2, t3, t4, t5, mark_x,
             mark_y, mark_code, mark_capacity, mark_count, group, code, report_only, nullptr);
  return 0;
}

namespace {
constexpr int kFlagGroup[20] = {1, 2, 2, 1, 2, 2, 2, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 2, 1, 3};
constexpr int kFlagCode[20] = {12, 10, 8, 4, 2, 3, 7, 7, 3, 20, 1, 5, 14, 2, 8, 15, 6, 9, 13, 2};
}  // namespace

void Corvex_ImproveBEPoints1(QKCharData* glyph, float* tolerances, int* flags, float* mark_x,
                             float* mark_y, int* mark_code, int* mark_count, int correct,
                             CorvexMessageProcedure callback) {
  p_msg_procedure = callback;
  if (!glyph || !tolerances || !flags || !mark_x || !mark_y || !mark_code || !mark_count) return;
  const int n0 = glyph->PointCount();
  if (n0 > kQKCheckPointLimit) {
    message("too many points for the checks: %d (at most %d), character not checked", n0,
            kQKCheckPointLimit);
    return;
  }
  QKExpandUpdate guard(glyph);
  if (correct == 0) guard.m_round = 0;  // report only: the glyph stays byte for byte
  corvex::AreaCopy area(glyph, 6 * std::max(glyph->m_nContours, 0) + 2);
  Locked<short> k(glyph->m_hKinds);
  Locked<float> x(glyph->m_hX), y(glyph->m_hY);
  pk = k.get();
  pfx = x.get();
  pfy = y.get();
  // The real room of the arrays: no check inserts past it.
  const int capacity = std::min({guard.Room(), k.room(), x.room(), y.room()});
  int n = std::min(n0, capacity);
  if (n <= 0 || corvex::area_points(area.get()) > n) return;
  std::vector<std::int16_t> labels(static_cast<std::size_t>(capacity));
  for (int i = 0; i < capacity; ++i) labels[i] = static_cast<std::int16_t>(i + 1);
  const int report_only = correct == 0 ? 1 : 0;
  constexpr int kMarkCapacity = 1000;
  // flat curves, crossings, peaks, zigzags and unclosed contours only report
  constexpr bool kReportsOnly[20] = {true,  false, false, false, true,  true,  true,
                                     true,  true,  false, false, false, false, false,
                                     false, false, false, false, false, false};
  SessionLease lease;
  CheckSession& session = lease.get();
  auto checks = [&](float* mx, float* my, int* mc, int& count, bool correcting_only,
                    int mark_capacity) {
    for (int f = 0; f < 20; ++f) {
      if (!flags[f] || (correcting_only && kReportsOnly[f])) continue;
      const int group = kFlagGroup[f], code = kFlagCode[f];
      run_first(n, pk, pfx, pfy, capacity, area.get(), area.words(), labels.data(),
                tolerances[1], tolerances[2], tolerances[3], mx, my, mc, mark_capacity, count,
                group, code, report_only, &session);
      run_second(n, pk, pfx, pfy, capacity, area.get(), area.words(), labels.data(),
                 tolerances[1], tolerances[2], tolerances[3], tolerances[4], tolerances[5], mx,
                 my, mc, mark_capacity, count, group, code, report_only, &session);
      if (char_geometry::get_pair(area.get()) < 2) return;  // the area could not be rebuilt
    }
  };
  // The glyph's state between runs: points and contour area.
  struct State {
    std::vector<short> k;
    std::vector<float> x, y;
    std::vector<std::int16_t> a;
    bool operator==(const State& o) const { return k == o.k && x == o.x && y == o.y; }
  };
  auto take = [&] {
    State s{std::vector<short>(pk, pk + n), std::vector<float>(pfx, pfx + n),
            std::vector<float>(pfy, pfy + n),
            std::vector<std::int16_t>(area.get(), area.get() + area.words())};
    return s;
  };
  // whether the glyph stands as in s (what take() == s tells, without the copy)
  auto stands_as = [&](const State& s) {
    return s.k.size() == static_cast<std::size_t>(std::max(n, 0)) &&
           std::equal(s.k.begin(), s.k.end(), pk) && std::equal(s.x.begin(), s.x.end(), pfx) &&
           std::equal(s.y.begin(), s.y.end(), pfy);
  };
  auto put = [&](const State& s) {
    n = static_cast<int>(s.k.size());
    std::copy(s.k.begin(), s.k.end(), pk);
    std::copy(s.x.begin(), s.x.end(), pfx);
    std::copy(s.y.begin(), s.y.end(), pfy);
    std::copy(s.a.begin(), s.a.end(), area.get());
  };
  std::vector<State> seen;  // the input, then the rounded state before each further run
  if (correct != 0) seen.push_back(take());
  checks(mark_x, mark_y, mark_code, *mark_count, false, kMarkCapacity);
  if (correct == 0) return;  // report only: the glyph stays as it was
  // What one check corrects can give a check before it new work (a merge, a moved start
  // point, an inserted extreme point). The checks run again, silently and without
  // marks, until a run changes nothing, so that a second call finds nothing to correct.
  // The glyph keeps whole units when the guard ends: each run starts from the rounded
  // points, as the next call would (a correction that lands between units can give new
  // work once rounded). Runs that come back to an earlier state go round a cycle: the
  // glyph takes the first state of the cycle, or stays as it came when it lies on the
  // cycle itself, so that a second call leaves it as the first left it.
  auto round_points = [&] {
    for (int i = 0; i < n; ++i) {
      pfx[i] = round_half_away(pfx[i]);
      pfy[i] = round_half_away(pfy[i]);
    }
  };
  if (!stands_as(seen.front())) {
    // The marks of these runs are not kept: room for none (they only feed messages).
    float mx[1];
    float my[1];
    int mc[1];
    p_msg_procedure = nullptr;
    for (int again = 0; again < 16; ++again) {
      round_points();
      State now = take();
      const auto earlier = std::find(seen.begin(), seen.end(), now);
      if (earlier != seen.end()) {
        if (earlier != seen.end() - 1) put(*earlier);  // a cycle: its first state
        break;
      }
      seen.push_back(std::move(now));
      int count = 0;
      checks(mx, my, mc, count, true, 0);
      if (char_geometry::get_pair(area.get()) < 2) break;
      if (stands_as(seen.back())) break;  // a run that changed nothing
    }
    p_msg_procedure = callback;
  }
  if (char_geometry::get_pair(area.get()) < 2) return;
  Jorrel_UpdateContourHeader(glyph, area.get());
  glyph->m_header[7] = static_cast<std::int16_t>(n);
}

int Corvex_CheckContourRotation(QKCharData* glyph, float* x, float* y, short* kinds,
                                std::int16_t* area, int area_capacity) {
  if (!glyph || !x || !y || !kinds || !area) return 0;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  const int n = glyph->PointCount();
  bool reversed = false;
  for (int j = 1; j <= contours; ++j) {
    int s, v, f, l, status;
    qk4poi_(area, j, s, v, f, l, status);
    if (status != 0 || f < 1 || l > n) break;
    const int wanted = v % 2 == 0 ? 1 : -1;
    if (s * wanted == -1) {
      reverse_point_range_(f, l, kinds, x, y);
      reversed = true;
    }
  }
  int status = 0;
  if (reversed) fkhqk_(kinds, x, y, n, area, area_capacity, status);
  return 0;
}

namespace {

// One pass of Corvex_ImproveQKPoints over the locked glyph; false when a step failed (the
// glyph's header and contour headers are then left as they were).
bool improve_qk_points_once(QKCharData* glyph, QKExpandUpdate& guard) {
  corvex::AreaCopy area(glyph, glyph->AreaLength());
  Locked<short> k(glyph->m_hKinds);
  Locked<float> x(glyph->m_hX), y(glyph->m_hY);
  pk = k.get();
  pfx = x.get();
  pfy = y.get();
  const int room = std::min({guard.Room(), k.room(), x.room(), y.room()});
  const int contours = (char_geometry::get_pair(area.get()) - 2) / 6;
  int n = corvex::area_points(area.get());
  if (n <= 0 || n > room || n > glyph->PointCount()) return false;
  for (int j = 1; j <= contours; ++j) {
    int s, v, f, l, status;
    qk4poi_(area.get(), j, s, v, f, l, status);
    if (status != 0 || f < 1 || l > n) return false;
    if (pfx[l - 1] != pfx[f - 1] || pfy[l - 1] != pfy[f - 1]) {
      pfx[l - 1] = pfx[f - 1];
      pfy[l - 1] = pfy[f - 1];
    }
    if (f == l) pk[f - 1] = 0;
  }
  compact_points_(n, pk, pfx, pfy);
  int status = 0;
  fkhqk_(pk, pfx, pfy, n, area.get(), area.words(), status);
  if (status != 0) return false;
  const int after = (char_geometry::get_pair(area.get()) - 2) / 6;
  for (int j = 1; j <= after; ++j) {
    int s, v, f, l;
    qk4poi_(area.get(), j, s, v, f, l, status);
    if (status != 0) return false;
    move_start_point_(f, l, pk, pfx, pfy);
  }
  fkhqk_(pk, pfx, pfy, n, area.get(), area.words(), status);
  if (status != 0) return false;
  // Extreme points with tolerance 30 percent; insertions stop at the room of the arrays.
  {
    std::vector<std::int16_t> labels(static_cast<std::size_t>(room));
    float mx[1], my[1];
    int mc[1], marks = 0;
    Run r{n,  pk, pfx, pfy, room, area.get(), area.words(), labels.data(), 30, 0, 0, 0, 0,
          mx, my, mc, 1, marks, true};
    improve_extrema(r, 30);
    if (r.broken) return false;
  }
  float header[17];
  Jorrel_CopyCharHeader(glyph, header);
  header[7] = static_cast<float>(n);
  Jorrel_UpdateCharHeader(glyph, header);
  Jorrel_UpdateContourHeader(glyph, area.get());
  glyph->m_header[7] = static_cast<std::int16_t>(n);
  return true;
}

}  // namespace

void Corvex_ImproveQKPoints(QKCharData* glyph) {
  if (!glyph || glyph->PointCount() > kQKCheckPointLimit) return;
  QKExpandUpdate guard(glyph);
  // A placed extreme point or a moved start point can give the next pass work (a new
  // start point, an extreme point of the rounded outline): the pass runs again on the
  // rounded points until nothing changes, at most 8 times, so that a second call
  // changes nothing.
  std::vector<short> k0;
  std::vector<float> x0, y0;
  for (int pass = 0; pass < 8; ++pass) {
    const int n = glyph->PointCount();
    {
      Locked<short> k(glyph->m_hKinds);
      Locked<float> x(glyph->m_hX), y(glyph->m_hY);
      if (pass > 0) {
        for (int i = 0; i < n; ++i) {
          x.get()[i] = round_half_away(x.get()[i]);
          y.get()[i] = round_half_away(y.get()[i]);
        }
      }
      k0.assign(k.get(), k.get() + n);
      x0.assign(x.get(), x.get() + n);
      y0.assign(y.get(), y.get() + n);
    }
    if (!improve_qk_points_once(glyph, guard)) return;
    const int m = glyph->PointCount();
    Locked<short> k(glyph->m_hKinds);
    Locked<float> x(glyph->m_hX), y(glyph->m_hY);
    pk = k.get();
    pfx = x.get();
    pfy = y.get();
    auto rounded_equal = [](const std::vector<float>& a, const float* b) {
      for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != round_half_away(b[i])) return false;
      return true;
    };
    if (m == n && std::equal(k0.begin(), k0.end(), pk) && rounded_equal(x0, pfx) &&
        rounded_equal(y0, pfy))
      return;
  }
}
