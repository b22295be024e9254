/*
 * Holds the process-wide engine data and point capacities, handed out by reference; each init
 * function sets one capacity.
 */
#include "engine_common.h"

namespace {
EngineCommonData g_common;
EnginePointCapacity g_points;
}  // namespace

EngineCommonData& engine_common_data() { return g_common; }
EnginePointCapacity& engine_point_capacity() { return g_points; }
void init_qk_point_capacity_() { g_points.qk = 30000; }
void init_be_point_capacity_() { g_points.be = 30000; }
