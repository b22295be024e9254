// Linked into every program that loads the EPS import plug-ins: the plug-ins take the
// memory handles, the current-glyph pointers and the glyph routines from the program (one
// copy in the process), so the program must carry and export them. The table below makes
// the linker keep every routine a plug-in calls.
#include "afx_gdi.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "heptal.h"

namespace {

void keep(QKCharData* ch) {
    QKExpandUpdate guard(ch);
    guard.ExpandSize(0);
    GetTempBuffer buffer(4);
    HandleClass view(nullptr, 0);
    view.Lock();
    view.Unlock();
}

// The device-context calls of the interpreter's drawing device.
void keep_dc(CDC* dc, CPen* pen, CBrush* brush) {
    dc->SelectObject(pen);
    dc->SelectObject(brush);
    dc->Polygon(nullptr, 0);
    dc->Polyline(nullptr, 0);
    dc->Arc(0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

// Addresses of the routines the plug-ins import; never called through.
extern "C" __attribute__((used, visibility("default"))) void* const Korrin_Eps_Plugin_Imports[] = {
    reinterpret_cast<void*>(&GetMemory),
    reinterpret_cast<void*>(&FreeHandle),
    reinterpret_cast<void*>(&ResizeMemory),
    reinterpret_cast<void*>(&GlobalSize),
    reinterpret_cast<void*>(&Jorrel_UpdateCharHeader),
    reinterpret_cast<void*>(&Jorrel_UpdateContourHeader),
    reinterpret_cast<void*>(&fkhqk_),
    reinterpret_cast<void*>(&weite_),
    reinterpret_cast<void*>(&betoqk_),
    reinterpret_cast<void*>(&keep),
    reinterpret_cast<void*>(&keep_dc),
    reinterpret_cast<void*>(&pfx),
    reinterpret_cast<void*>(&pfy),
    reinterpret_cast<void*>(&pk),
};
