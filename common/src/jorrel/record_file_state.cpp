// The record engine's process-wide state, declared in this one place: one entry a unit
// beside the open streams of the memory library's unit table fp_rwsrwb (mode, byte
// order, the records changed since the last flush, the header as it stands on the disk).
#include "record_file_internal.h"

namespace record_file::detail {

UnitState record_units[kMaxUnit + 1];
IoCounters record_io;
bool record_flush_all = false;
long record_writes_left = -1;
std::map<std::string, std::shared_ptr<MemoryBytes>> memory_files;

}  // namespace record_file::detail
