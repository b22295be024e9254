#include "tgf_bounds.h"

int TGF_Quadrant(float x, float y, float cx, float cy) {
    if (y > cy) {
        return x > cx ? 1 : 2;
    }
    return x > cx ? 4 : 3;
}
