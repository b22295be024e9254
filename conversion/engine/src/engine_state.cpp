// The engine state of this library and the selection of the state the routines use.
#include "engine_state.h"

#include "engine_commands.h"

EngineState engine_state;

namespace {
EngineState* g_current = &engine_state;
}

EngineState& engine() { return *g_current; }

void select_engine(EngineState* e) { g_current = e ? e : &engine_state; }

void bind_engine_terminal(EngineState& e, std::FILE* in, std::FILE* out) {
  e.terminal_in = in;
  e.terminal_out = out;
  e.protocol.bind_unit(5, in);
  e.protocol.bind_unit(6, out);
  if (e.units.terminal_input != 0 && e.units.terminal_input != 5)
    e.protocol.bind_unit(e.units.terminal_input, in);
  if (e.units.terminal_output != 0 && e.units.terminal_output != 6)
    e.protocol.bind_unit(e.units.terminal_output, out);
}
