// The memory library's process-wide state, declared in this one place.
#include "heptal.h"

short* pk = nullptr;
float* pfx = nullptr;
float* pfy = nullptr;
int* pbSelect = nullptr;
short* pCharHeader = nullptr;
// A live GetTempForQK aims these six at its own arrays and puts their previous values back when
// destroyed.
float* pc = nullptr;
float* pc0 = nullptr;
float* ps = nullptr;
float* ps0 = nullptr;
float* pg = nullptr;
float* pds = nullptr;

int iCountOfPoints = 0;
int ixka = 4;

ColorTable* pColTable = nullptr;
RasterTable* pRasterFile = nullptr;
COLORREF colStartColor = RGB(255, 0, 0);
COLORREF colCornerColor = RGB(0, 0, 255);
COLORREF colCurveColor = RGB(0, 128, 0);
COLORREF colTangentColor = RGB(255, 0, 255);

// The extra element makes kMaxUnit itself a valid index; every entry starts out null.
std::FILE* fp_rwsrwb[kMaxUnit + 1] = {};
