// The memory library: movable memory handles, locked views, temporary buffers and
// the process-wide state of the glyph being worked on.
#pragma once
#include <cstdio>

#include "global_memory.h"
#include "wintypes.h"

class QKCharData;

// Allocates a movable, zero-filled block of the given size into the slot. A block the
// slot already holds is freed first. Allocation failure ends the program with a
// message: callers never test the result.
void GetMemory(HGLOBAL* slot, SIZE_T bytes);
// The same without the zero fill, for a block its caller fills whole before anyone reads it.
void GetMemoryUncleared(HGLOBAL* slot, SIZE_T bytes);
// Frees the block of the slot and empties it; an empty slot is left alone.
void FreeHandle(HGLOBAL* slot);
// Resizes the block of the slot (movable, zero-filling growth); an empty slot gets a
// new block. Failure ends the program with a message.
void ResizeMemory(HGLOBAL* slot, SIZE_T bytes);

// A locked view of one handle. Locks nest: one block may be locked through several
// views at once. The destructor releases the view's lock when it holds one.
class HandleClass {
 public:
  HandleClass() = default;
  // A non-zero flag locks the block at once (the view then holds its lock).
  HandleClass(HGLOBAL handle, int flag) : m_handle(handle) { if (flag) Lock(); }
  HandleClass(const HandleClass&) = delete;
  HandleClass& operator=(const HandleClass&) = delete;
  ~HandleClass() { if (m_flag) Unlock(); }

  // Locks the block (a view holds at most one lock) and returns its address.
  void* Lock();
  void Unlock();
  HGLOBAL Handle() const { return m_handle; }
  int Flag() const { return m_flag; }

 protected:
  HGLOBAL m_handle = nullptr;
  int m_flag = 0;  // non-zero while this view holds a lock
};

// A locked view of one handle as an array of T, unlocked when the view ends. room() is
// the number of elements the block holds (0 for an empty handle), so that no walk
// reads past it.
template <class T>
class LockedArray {
 public:
  explicit LockedArray(HGLOBAL handle)
      : m_view(handle, 1),
        m_p(static_cast<T*>(m_view.Lock())),
        m_room(handle && m_p ? static_cast<int>(GlobalSize(handle) / sizeof(T)) : 0) {}
  LockedArray(const LockedArray&) = delete;
  LockedArray& operator=(const LockedArray&) = delete;
  T* get() const { return m_p; }
  int room() const { return m_room; }
  T& operator[](int i) const { return m_p[i]; }

 private:
  HandleClass m_view;
  T* m_p;
  int m_room;
};

// A zero-filled temporary block that lives as long as the object.
class GetTempBuffer : public HandleClass {
 public:
  explicit GetTempBuffer(SIZE_T bytes);
  ~GetTempBuffer();
  SIZE_T Size() const { return m_size; }

 private:
  SIZE_T m_size;
};

// The per-point work arrays pc, pc0, ps, ps0, pg and pds for one glyph. While the
// object lives the pointer variables point at its arrays; an inner instance restores
// the outer instance's pointers when it ends.
class GetTempForQK {
 public:
  explicit GetTempForQK(const QKCharData* glyph);
  GetTempForQK(const GetTempForQK&) = delete;
  GetTempForQK& operator=(const GetTempForQK&) = delete;
  ~GetTempForQK();

  // Room for at least n points (contents kept).
  void ExpandTemp(int n);
  // Enlarges the room by the library's own step.
  void ExpandTemp();
  // Room in points of each work array.
  int Capacity() const { return m_capacity; }

  static constexpr int kGrowStep = 1000;

 private:
  void Resize(int n);
  void Point();
  int m_capacity = 0;
  float* m_arrays[6] = {};
  float* m_saved[6] = {};
};

// Colour table: the number of colours and the colours; entry n - 1 is colour index n.
struct ColorTable {
  int count;
  COLORREF* colors;
};
// Raster table: the number of extra records, 256 fixed 12-byte records (or null) and
// the extra 14-byte records (or null). The signed 16-bit value at byte 6 of fixed
// record n is the coverage of raster index n.
struct RasterTable {
  int extraCount;
  BYTE* fixedRecords;
  BYTE* extraRecords;
};

// Process-wide state (all on the one user-interface thread).
extern short* pk;          // point kinds of the current glyph
extern float* pfx;         // x of the current glyph
extern float* pfy;         // y of the current glyph
extern int* pbSelect;      // selection flags of the current glyph
extern short* pCharHeader; // 17-word header of the current glyph
extern float* pc;          // tangent work arrays, one float a point
extern float* pc0;
extern float* ps;
extern float* ps0;
extern float* pg;
extern float* pds;

extern int iCountOfPoints;  // points appended to the polyline of the current contour
extern int ixka;            // arc resolution of the display code

extern ColorTable* pColTable;
extern RasterTable* pRasterFile;
extern COLORREF colStartColor;
extern COLORREF colCornerColor;
extern COLORREF colCurveColor;
extern COLORREF colTangentColor;

// Open files by unit number 1 to 99 (entry 0 unused).
constexpr int kMaxUnit = 99;
extern std::FILE* fp_rwsrwb[kMaxUnit + 1];

namespace heptal {
// Ends the program with a message: the library's answer to exhausted memory.
[[noreturn]] void OutOfMemory(SIZE_T bytes);
}  // namespace heptal
