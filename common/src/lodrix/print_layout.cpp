// Character print layout over one or more QK fonts.
#include "print_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "heptal.h"
#include "lodrix.h"
#include "qi_access.h"
#include "qk_records.h"
#include "record_file.h"

namespace {

// One font of the layout: its record, the locked input/output buffer and its metrics.
struct Run {
  // Borrowed from the caller; a run never frees it.
  KorrinFileAccessParam* p = nullptr;
  // Stays null for a QI file or when no buffer could be locked, and is valid only as long as the
  // Session that holds the lock.
  std::int16_t* words = nullptr;  // locked input/output buffer (record files)
  float body = 15000;             // BodySize (0 counts as 15000)
  float distance = 0;
  // Metrics for the current layout size.
  float unit = 0;    // frame units a font unit
  int pitch = 0;     // line pitch
  float y0 = 0;      // first base line
  float startX = 0;  // where a line (or column) starts
};

// The temporary areas shared by all runs of one call: the work areas of the character
// reads (kept between calls, so that a layout allocates and clears nothing of their
// size), or areas of its own while those are in use.
struct Temp {
  // The busy flag marks the shared areas as taken, so a second Temp made during a layout gets its
  // own set instead of overwriting the first one's data.
  Temp() : w(&lodrix::work_areas) {
    if (w->busy) {
      owned = std::make_unique<lodrix::WorkAreas>();
      w = owned.get();
    }
    w->busy = true;
  }
  // Clears the flag of the set this object used; a Temp with its own areas leaves the shared flag
  // to its holder.
  ~Temp() { w->busy = false; }
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
  // Areas for contour areas of capacity words; the header and the area's length words
  // start cleared.
  void Fit(int capacity) {
    areaCapacity = capacity;
    w->fit(static_cast<std::size_t>(capacity), true);
    // The pointers are fetched after fit, which can reallocate the vectors behind them.
    header = w->header.data();
    area = w->area.data();
    pointWords = w->point_words.data();
    kinds = w->kinds.data();
    x = w->x.data();
    y = w->y.data();
    std::fill(w->header.begin(), w->header.end(), 0.0f);
    area[0] = area[1] = 0;
  }
  void ClearHeader() { std::fill(w->header.begin(), w->header.end(), 0.0f); }

  lodrix::WorkAreas* w;
  std::unique_ptr<lodrix::WorkAreas> owned;
  float* header = nullptr;
  std::int16_t* area = nullptr;
  std::int16_t* pointWords = nullptr;
  short* kinds = nullptr;
  float *x = nullptr, *y = nullptr;
  int areaCapacity = 12;
};

struct Metrics {
  float lsb = 0, width = 0, rsb = 0;
};

// Converts to thousandths, halves away from zero: 12.5 becomes 12500. Results are clamped to 32
// bits, as 3000000 would give 3000000000, beyond what the cast in Output::Add can hold.
long Round1000(float v) {
  const double d = double(v) * 1000.0;
  const double r = d >= 0 ? std::floor(d + 0.5) : -std::floor(-d + 0.5);
  if (r > 2147483647.0) return 2147483647L;
  if (r < -2147483648.0) return -2147483647L - 1;
  return static_cast<long>(r);
}

// Reads character c from the run's font: 0 read (or the placeholder for a missing
// character), 1 failed.
int ReadChar(Run& run, Temp& t, int c, Metrics& m) {
  int st = 0, points = lodrix::kTempPoints;
  // The header is shared by all reads, so values of the previous character must not remain in it.
  t.ClearHeader();
  KorrinFileAccessParam* p = run.p;
  if (p->m_nContainerKind == KorrinFileAccessParam::kQIFile) {
    if (!p->m_pQIFile) return 1;
    qi_current_file = p->m_pQIFile;
    long n = c;
    // The trailing 5 is the length of "read ", passed by value after the other arguments.
    rwbqi_("read ", qi_current_file, n, t.header, t.area, t.areaCapacity, t.kinds,
           t.x, t.y, points, st, 5);
  } else {
    if (!run.words) return 1;
    int unit = p->m_nUnit, words = lodrix::kTempPointWords, num = c;
    // The last three arguments are the string lengths: 5 for "read ", 1 for the mode character and
    // 2 for "QK".
    rwbqk_("read ", unit, num, &p->m_cMode, "QK", run.words, p->m_nBufferLength, t.header, t.area,
           t.areaCapacity, t.pointWords, words, t.kinds, t.x, t.y, points, st, 5, 1, 2);
  }
  // Only a missing character gets the drawing; other errors fail the read. The call replaces st,
  // so the test below judges the placeholder's own result.
  if (st == record_file::kNotFound) {
    lodrix::PlaceholderGlyph(static_cast<int>(run.body), c, t.header, t.kinds, t.x, t.y,
                             t.area, t.areaCapacity, st);
  }
  if (st != 0) return 1;
  // Header entries 9 to 11 are in font units, and the run's unit turns them into frame units.
  // SetSize must therefore have run before the first read.
  m.lsb = t.header[9] * run.unit;
  m.width = t.header[10] * run.unit;
  m.rsb = t.header[11] * run.unit;
  return 0;
}

// The result lists, grown with the C allocator.
class Output {
 public:
  // Appends to whatever the layout already holds, so its counts, capacities and pointers must be
  // valid on entry, for instance all zero.
  explicit Output(PrintLayout* l) : m_l(l) {}
  // Appends an entry to page p, line l (both from 1); false when the lists cannot grow.
  bool Add(int page, int line, int c, float x, float y, int run) {
    if (!m_l || page < 1 || line < 1) return false;
    // Skipped pages are filled in as empty ones: adding to page 3 when one page exists creates
    // pages 2 and 3. Lines work the same way.
    while (m_l->nCount < page) {
      if (!Grow(m_l->pPages, m_l->nCount, m_l->nCapacity, 5)) return false;
      m_l->pPages[m_l->nCount++] = PrintPage{0, 0, nullptr};
    }
    // The reference is taken only after the list has grown, since realloc may move the pages.
    PrintPage& pg = m_l->pPages[page - 1];
    while (pg.nCount < line) {
      if (!Grow(pg.pLines, pg.nCount, pg.nCapacity, 20)) return false;
      pg.pLines[pg.nCount++] = PrintLine{0, 0, nullptr};
    }
    PrintLine& ln = pg.pLines[line - 1];
    if (!Grow(ln.pChars, ln.nCount, ln.nCapacity, 40)) return false;
    ln.pChars[ln.nCount++] = PrintedChar{c, static_cast<std::int32_t>(Round1000(x)),
                                         static_cast<std::int32_t>(Round1000(y)), run};
    return true;
  }

 private:
  // Moves items with realloc, so the element types must stay trivially copyable. On failure the
  // old block and capacity remain valid and can still be freed.
  template <typename T>
  static bool Grow(T*& items, std::int32_t count, std::int32_t& capacity, int by) {
    if (count < capacity) return true;
    if (capacity > (1 << 28)) return false;
    void* n = std::realloc(items, sizeof(T) * static_cast<std::size_t>(capacity + by));
    if (!n) return false;
    items = static_cast<T*>(n);
    capacity += by;
    return true;
  }
  PrintLayout* m_l;
};

// Builds the runs (locking every record file's buffer for the call) and the temp areas.
class Session {
 public:
  // Null entries in fonts are skipped and take no run number: with a, null, b the runs are font0 =
  // 0, a = 1 and b = 2. These numbers end up in the printed characters.
  Session(KorrinFileAccessParam* font0, KorrinFileAccessParam** fonts, int further) {
    if (font0) Add(font0);
    for (int k = 0; k < further && fonts; ++k)
      if (fonts[k]) Add(fonts[k]);
    // One area serves all runs, so it is sized for the font with the most contour room, at 12
    // words each.
    int room = 1;
    for (const Run& r : runs) room = std::max(room, r.p->m_nContourRoom);
    temp.Fit(12 * room);
  }
  // Every lock taken in Add is released once, so a font listed twice is locked and unlocked twice.
  // The buffers themselves stay allocated.
  ~Session() {
    for (HGLOBAL h : m_locked) GlobalUnlock(h);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void SetSize(float size, const int* frame) {
    for (Run& r : runs) {
      const float scale = size * 100.0f / r.body;
      r.unit = 0.1f * scale;
      // With size 10 and body 1000 the unit is 0.1 and the body 100 frame units; frame[6] = 10
      // makes the pitch 110.
      r.pitch = static_cast<int>(r.unit * r.body) + frame[6];
      // With that pitch, frame[4] = 2970 and a distance of 200 the base line is 2970 - 110 + 20 =
      // 2880. It is never placed below the bottom edge.
      r.y0 = float(frame[4] - r.pitch + static_cast<int>(r.unit * r.distance));
      if (r.y0 < float(frame[2])) r.y0 = float(frame[2]);
      if (frame[5] == 1) {
        r.startX = float(frame[1]);
      } else {
        // Columns run from right to left, so the first one starts a body width inside the right
        // edge, but not left of the frame.
        r.startX = float(frame[3] - static_cast<int>(r.unit * r.body));
        if (r.startX < float(frame[1])) r.startX = float(frame[1]);
      }
    }
  }

  std::vector<Run> runs;
  Temp temp;

 private:
  void Add(KorrinFileAccessParam* p) {
    Run r;
    r.p = p;
    int body = 0, distance = 0;
    if (p->m_nContainerKind != KorrinFileAccessParam::kQIFile) {
      if (!p->m_hIOBuffer) p->AllocIOBuffer();
      if (p->m_hIOBuffer) {
        r.words = static_cast<std::int16_t*>(GlobalLock(p->m_hIOBuffer));
        m_locked.push_back(p->m_hIOBuffer);
      }
      // Word 62 is the last one read, hence at least 63 words. A smaller or missing buffer leaves
      // both values at 0, and the body then counts as 15000.
      if (r.words && GlobalSize(p->m_hIOBuffer) >= 63 * sizeof(std::int16_t)) {
        // Read as unsigned so that bodies above 32767 do not turn negative; the distance keeps its
        // sign.
        body = static_cast<std::uint16_t>(r.words[60]);
        distance = r.words[62];
      }
    } else {
      body = static_cast<std::uint16_t>(p->m_FontHeader.Word(60));
      distance = p->m_FontHeader.Word(62);
    }
    r.body = body == 0 ? 15000.0f : float(body);
    r.distance = float(distance);
    runs.push_back(r);
  }
  std::vector<HGLOBAL> m_locked;
};

}  // namespace

// Frees from the characters outwards, as each level holds the pointers to the next. The structure
// itself belongs to the caller and is reset, so a second call does nothing.
void Lodrix_FreePrintLayout(PrintLayout* layout) {
  if (!layout) return;
  for (int p = 0; p < layout->nCount; ++p) {
    PrintPage& pg = layout->pPages[p];
    for (int l = 0; l < pg.nCount; ++l) std::free(pg.pLines[l].pChars);
    std::free(pg.pLines);
  }
  std::free(layout->pPages);
  *layout = PrintLayout{0, 0, nullptr};
}

// In mode 1 the runs alternate line by line: if run 0 sets characters 1 to 20, the next run starts
// again at 1 on the following line, and run 0 later resumes at 21. In other modes each run sets
// the whole list before the next begins.
void Lodrix_PrintPos_mfm(KorrinFileAccessParam* font0, KorrinFileAccessParam** fonts, int further, int mode,
                         int* characters, float* size, int* frame, PrintLayout* layout, int* status) {
  int dummy = 0;
  int& st = status ? *status : dummy;
  // Failure is the default, so each early return reports 1. Characters added before a failed read
  // stay in the layout.
  st = 1;
  if (!font0 || !characters || !size || !frame || !layout) return;
  const int n = frame[0];
  const int dir = frame[5];
  if (n <= 0 || (dir != 1 && dir != 2)) return;
  Session s(font0, fonts, further < 0 ? 0 : further);
  const int runs = static_cast<int>(s.runs.size());
  s.SetSize(*size, frame);
  Output out(layout);
  const float left = float(frame[1]), bottom = float(frame[2]), right = float(frame[3]);
  const float extraChar = float(frame[7]);
  enum Pending { kNone, kLine, kPage };

  int i = 1, r = 0, p = 1, l = 1;
  int groupStart = 1;     // first character of the current line group
  int remembered = 1;     // where run 0 stands while the other runs set the group
  Pending pending = kNone;
  const Run* run = &s.runs[0];
  float x = run->startX, y = run->y0;
  bool ended = false;

  // Moves to the next run; false when the layout has ended.
  auto nextRun = [&]() {
    // Only run 0 decides where the next group starts, however far the other runs get.
    if (r == 0) remembered = i;
    ++r;
    if (r < runs) {
      i = groupStart;
    } else {
      r = 0;
      i = remembered;
      groupStart = i;
      if (i > n) return false;
      // Before a new group, checks that one line for each run still fits. With two runs, pitch
      // 110, a scaled distance of 20, bottom 100 and y 330, the result is 330 - 220 - 20 = 90, so
      // a new page begins.
      if (mode == 1) {
        const Run& r0 = s.runs[0];
        if (dir == 1 && y != r0.y0 && y - float(r0.pitch) * runs - r0.unit * r0.distance < bottom) pending = kPage;
        if (dir == 2 && x != r0.startX && x - float(r0.pitch) * runs < left) pending = kPage;
      }
    }
    // Must follow every change of r, since the line and page steps take their start position and
    // pitch from run.
    run = &s.runs[static_cast<std::size_t>(r)];
    return true;
  };

  int guard = 0;
  const long long limit = 64LL * (n + 1) * (runs + 1) + 1000;
  while (!ended) {
    if (++guard > limit) return;  // cannot happen; a safety net against a runaway layout
    if (pending == kNone) {
      const int c = i <= n ? characters[i - 1] : 0;
      bool advance = false;
      if (i <= n && c > 0) {
        Metrics m;
        if (ReadChar(s.runs[static_cast<std::size_t>(r)], s.temp, c, m)) return;
        bool placed = false;
        if (dir == 1) {
          // A negative right bearing does not reduce the room needed, though it does shorten the
          // advance: 10, 100 and -20 need 110 but move x by 90.
          const float w = m.lsb + m.width + (m.rsb > 0 ? m.rsb : 0);
          // The first character of a line is placed even if too wide; otherwise it would be
          // carried from line to line without end.
          if (x == run->startX || x + w <= right) {
            if (!out.Add(p, l, c, x, y, r)) return;
            x += m.lsb + m.width + m.rsb + extraChar;
            placed = true;
          }
        } else {
          const float h = run->unit * run->body;
          if (y == run->y0 || y >= bottom) {
            const float total = m.lsb + m.width + m.rsb;
            // Centres the character in the column: with h 100, total 60 and a left bearing of 5 it
            // goes at x + 25.
            if (!out.Add(p, l, c, x + (h - total) / 2 + m.lsb, y, r)) return;
            y -= h + extraChar;
            placed = true;
          }
        }
        if (placed) {
          advance = true;
        } else {
          // i stays put, so the character that did not fit is not lost. pending is set before
          // nextRun because that call may raise it to kPage.
          pending = kLine;
          if (mode == 1 && !nextRun()) { ended = true; break; }
        }
      } else if (i <= n && c == -1) {
        // Steps past the break first, so that a group starting here begins with the character
        // after it.
        ++i;
        if (i <= n) {
          pending = kLine;
          if (mode == 1 && !nextRun()) { ended = true; break; }
        } else {
          pending = kLine;
          if (!nextRun()) { ended = true; break; }
        }
      } else {
        // Zero and negative codes other than -1 are passed over without taking up space.
        advance = true;
      }
      if (advance) {
        ++i;
        if (i > n) {
          pending = kLine;
          if (!nextRun()) { ended = true; break; }
        }
      }
    }
    if (pending == kLine) {
      if (dir == 1) {
        // Computed from the line number rather than the previous y, using the values of the run
        // about to be set: y0 2880, pitch 110 and l = 1 give 2770.
        y = run->y0 - float(run->pitch) * l;
        if (y - run->unit * run->distance >= bottom) {
          ++l;
          x = run->startX;
          pending = kNone;
        } else {
          pending = kPage;
        }
      } else {
        x -= float(run->pitch);
        if (x >= left) {
          ++l;
          y = run->y0;
          pending = kNone;
        } else {
          pending = kPage;
        }
      }
    }
    // Tested after the line step, so a line that does not fit opens its page in the same pass.
    if (pending == kPage) {
      ++p;
      l = 1;
      x = run->startX;
      y = run->y0;
      pending = kNone;
    }
  }
  st = 0;
}

namespace {

// The earlier form: every run over the whole list, one after another.
void EarlierLayout(KorrinFileAccessParam* font0, KorrinFileAccessParam** fonts, int further, int* characters,
                   float* size, int* frame, PrintLayout* layout, int& st) {
  st = 1;
  if (!font0 || !characters || !size || !frame || !layout) return;
  const int n = frame[0];
  const int dir = frame[5];
  if (n <= 0 || (dir != 1 && dir != 2)) return;
  Session s(font0, fonts, further < 0 ? 0 : further);
  s.SetSize(*size, frame);
  Output out(layout);
  const int left = frame[1], bottom = frame[2], right = frame[3];
  const int extraLine = frame[6], extraChar = frame[7];
  int p = 1, l = 1;
  bool anyPlaced = false;
  bool lineHasChars = false;
  const Run& first = s.runs[0];
  // Positions are whole frame units here, with fractions cut off, and carry over from one run to
  // the next.
  long x = static_cast<long>(first.startX), y = static_cast<long>(first.y0);
  for (std::size_t r = 0; r < s.runs.size(); ++r) {
    const Run& run = s.runs[r];
    const long startX = static_cast<long>(run.startX), y0 = static_cast<long>(run.y0);
    const long bodyH = static_cast<long>(run.unit * run.body);
    auto newPage = [&](long lsb) {
      ++p;
      l = 1;
      y = y0;
      x = dir == 1 ? startX + (lsb > 0 ? lsb : 0) : startX;
    };
    // A new line (direction 1) or column (direction 2); lsb is the bearing of the
    // character that will start it.
    auto newLine = [&](long lsb) {
      lineHasChars = false;
      if (dir == 1) {
        y -= run.pitch;
        x = startX + lsb;
        // Nothing can have been placed yet only when the earlier runs had no characters to set;
        // the other callers require a line with characters.
        if (!anyPlaced && y < bottom) y = bottom;
        if (double(y) - run.unit * run.distance < bottom) newPage(lsb);
        else ++l;
      } else {
        x -= run.pitch;
        y = y0;
        if (!anyPlaced && x < left) { x = left; y = bottom; }
        if (x + extraLine < left) newPage(0);
        else ++l;
      }
    };
    // Each further run continues below or beside the previous one, on a line of its own.
    if (r > 0) newLine(0);
    for (int i = 1; i <= n; ++i) {
      const int c = characters[i - 1];
      if (c == -1) {
        // A break on an empty line does nothing, so repeated breaks leave no blank lines, unlike
        // in Lodrix_PrintPos_mfm.
        if (lineHasChars) newLine(0);
        continue;
      }
      if (c <= 0) continue;
      Metrics m;
      if (ReadChar(s.runs[r], s.temp, c, m)) return;
      const long lsb = static_cast<long>(m.lsb), wid = static_cast<long>(m.width), rsb = static_cast<long>(m.rsb);
      if (dir == 1) {
        long cx = x + lsb;
        if (lineHasChars && cx + wid + rsb > right) {
          newLine(lsb);
          // newLine has already added the bearing to x; adding it again would shift the character
          // twice.
          cx = x;
        } else if (!lineHasChars) {
          cx = x + lsb;
        }
        if (!out.Add(p, l, c, float(cx), float(y), static_cast<int>(r))) return;
        x = cx + wid + rsb + extraChar;
      } else {
        // Checked before placing, as y was already moved down after the previous character.
        if (lineHasChars && y < bottom) newLine(0);
        const long total = lsb + wid + rsb;
        const long cx = x + (bodyH - total) / 2 + lsb;
        if (!out.Add(p, l, c, float(cx), float(y), static_cast<int>(r))) return;
        y = y - bodyH - extraChar;
      }
      lineHasChars = true;
      anyPlaced = true;
    }
  }
  st = 0;
}

}  // namespace

void Lodrix_PrintPos_mf(KorrinFileAccessParam* font0, KorrinFileAccessParam** fonts, int further, int* characters,
                        float* size, int* frame, PrintLayout* layout, int* status) {
  // Stands in for a null status, so callers may leave it out.
  int dummy = 0;
  EarlierLayout(font0, fonts, further, characters, size, frame, layout, status ? *status : dummy);
}

void Lodrix_PrintPosition(KorrinFileAccessParam* font0, int* characters, float* size, int* frame,
                          PrintLayout* layout, int* status) {
  int dummy = 0;
  // Without further fonts the session has a single run, so every character is entered with run 0.
  EarlierLayout(font0, nullptr, 0, characters, size, frame, layout, status ? *status : dummy);
}
