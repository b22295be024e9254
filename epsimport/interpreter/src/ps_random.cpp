/*
 * Steps a 32-bit linear congruential generator and scales its state into [0, 1).
 */
#include "ps_random.h"

uint32_t PS_Random_Word = 0;

double PS_Random_Next(uint32_t* state) {
    *state = *state * 69069u + 1u;
    return static_cast<double>(*state) / 4294967296.0;
}
