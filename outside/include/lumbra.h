// Lumbra, the scanner library, over SANE: SelectScanner chooses the scanner, ScanPicture
// scans one page, turns it into black and white and writes it as one character of an
// SC file. The library shows its own messages.
#pragma once
#include <string>

struct HWND__;
using HWND = HWND__*;

// Lets the user choose the scanner among the devices SANE finds (a menu of their names
// when there is more than one): 1 when a scanner is chosen, 0 otherwise.
int SelectScanner(HWND owner);

// Scans one page with the chosen scanner (the first one found when none was chosen) and
// writes it as character characterNumber of the SC file at path (created when
// missing). The four work buffers: 2,000,000 bytes, 2,000,000 bytes, 15,002 ints and
// 1,000,000 shorts. Result 0 when the character was written; 1 no scanner, 2 the scan
// failed or was cancelled, 3 the page could not be written; status receives the
// scanner's or the writer's own code. text is not used.
int ScanPicture(const std::string& path, int* status, HWND owner, int characterNumber, const std::string& text,
                void* buffer1, void* buffer2, void* buffer3, void* buffer4);

namespace lumbra {
// ScanPicture into character `number` of the SC font at scPath with the caller's two
// record-file areas (2,000,000 bytes each), the scan-line index and the transition array
// zero-filled for the call: ScanPicture's result, -1 when the arrays cannot be had.
int ScanToSC(const std::string& scPath, int number, HWND owner, void* io, void* points);

// The scanner chosen (a SANE device name); empty: the first one found.
const std::string& ChosenScanner();
void ChooseScanner(const std::string& device);
// The resolution scanned with (the nearest the scanner offers; 300 dpi unless set).
void SetResolution(int dpi);
// Grey levels below this are black (0 .. 255; 128 unless set).
void SetThreshold(int level);
}  // namespace lumbra
