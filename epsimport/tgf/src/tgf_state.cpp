/*
 * Defines the shared state record, which a reset overwrites whole with a freshly initialised one.
 */
#include "tgf_state.h"

TGF_State_Record TGF_State;

void TGF_State_Reset() { TGF_State = TGF_State_Record{}; }
