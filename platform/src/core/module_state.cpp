/*
 * Holds the process's current module state; a guard object switches it for its scope and then
 * restores the previous one, so guards must nest.
 */
#include "module_state.h"

namespace platform_state {
AFX_MODULE_STATE* current_module = nullptr;  // the one module-state switch of the process
}

AFX_MODULE_STATE* AfxGetModuleState() { return platform_state::current_module; }

AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state)
    : m_previous(platform_state::current_module) {
  platform_state::current_module = state;
}

AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() { platform_state::current_module = m_previous; }
