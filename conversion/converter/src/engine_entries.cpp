/*
 * Keeps the process-wide engine table; installing replaces it whole and returns the previous one
 * for restoring.
 */
#include "engine_entries.h"

namespace {
EngineEntries g_entries;
}  // namespace

EngineEntries& engine_entries() { return g_entries; }

EngineEntries install_engine_entries(const EngineEntries& entries) {
  const EngineEntries previous = g_entries;
  g_entries = entries;
  return previous;
}
