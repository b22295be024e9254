/*
 * Stores the addresses of the engine functions in the table that engine_entries() returns by
 * reference, so code calling through its pointers reaches these functions once this has run.
 */
#include "installed_engines.h"

#include "engine_commands.h"
#include "engine_entries.h"
#include "engine_runs.h"
#include "tt_run.h"
#include "type1_run.h"

void install_qi_truetype_engines() {
  EngineEntries& e = engine_entries();
  e.init_engine_units = &init_engine_units_;
  e.init_command_table = &init_command_table_;
  e.init_engine_list_limit = &init_engine_list_limit_;
  e.qi1 = &qi1;
  e.run_qi_to_truetype = &run_qi_to_truetype;
  e.beqb = &beqb;
  e.run_qb_to_truetype = &run_qb_to_truetype;
  e.convert_qi_to_type1 = &convert_qi_to_type1;
}
