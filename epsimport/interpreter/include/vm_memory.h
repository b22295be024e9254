// Memory zones of the interpreter: zero-filled blocks with process-wide accounting.
#pragma once

#include <cstdint>

// A zone is a 32-bit handle: 0 is the general (C) heap, any other value a private heap
// made by VM_Create_Zone. Destroying a private zone frees every block still in it.
using VM_Zone = uint32_t;

// The memory layer's process-wide state, kept in one place.
struct VM_State_Record {
    int32_t VM_Used = 0;           // bytes handed out and not yet given back
    int32_t VM_Peak = 0;           // largest VM_Used so far
    int32_t VM_Last_Reported = 0;  // VM_Used at the last usage report
    // Ceiling on VM_Used: an allocation that would pass it fails as an exhausted heap
    // does. Programs read from outside can ask for huge dictionaries and strings.
    int32_t VM_Limit = 256 * 1024 * 1024;
    // While above 0, the ceiling is not applied (the few bytes of an error report must
    // still be available when a program has used up its memory).
    int32_t VM_Limit_Suspended = 0;
    // The debug switch of the trace lines (a refused allocation's usage line and signal,
    // the note of every save and restore): off, the shipped programs write none of them.
    int32_t VM_Trace = 0;
};
extern VM_State_Record VM_State;

// The default ceiling of VM_Used (256 MiB).
constexpr int32_t VM_Default_Limit = 256 * 1024 * 1024;
// The host sets the ceiling; values below 1 restore the default.
void VM_Set_Limit(int32_t bytes);

// Lifts the ceiling for the lifetime of the object (nests).
class VM_Limit_Exemption {
public:
    VM_Limit_Exemption() { ++VM_State.VM_Limit_Suspended; }
    ~VM_Limit_Exemption() { --VM_State.VM_Limit_Suspended; }
    VM_Limit_Exemption(const VM_Limit_Exemption&) = delete;
    VM_Limit_Exemption& operator=(const VM_Limit_Exemption&) = delete;
};

void* VM_Alloc(int32_t size, VM_Zone zone);
void VM_Free(int32_t size, void* block, VM_Zone zone);
void* VM_Alloc_Into(int32_t size, void** variable, VM_Zone zone);
void* VM_Alloc_Block(int32_t size, VM_Zone zone);
void VM_Free_Into(int32_t size, void** variable, VM_Zone zone);
// A new zero-filled block holding the first min(old, new) bytes; the old block is freed.
// When the new block cannot be had the result is null and the old block stays as it was
// (a new size below 1 frees the old block and gives null).
void* VM_Realloc(int32_t old_size, int32_t new_size, void* block, VM_Zone zone);
// The variable receives the new block; on a failed allocation it keeps the old one.
void* VM_Realloc_Into(int32_t old_size, int32_t new_size, void** variable, VM_Zone zone);
// Appends n source bytes at offset *used of the buffer (allocating it when null). The used
// count is read, not advanced. Result: the buffer, or null when it could not grow (the
// buffer is then unchanged).
void* VM_Append_Block(const void* source, int32_t n, void** buffer, const int32_t* used,
                      VM_Zone zone);
void VM_Zero_Block(int32_t n, void* block);
void VM_Fill_Block(int32_t n, void* block, uint8_t byte);
void VM_Copy_Block(int32_t n, const void* source, void* destination);
void VM_Copy_Bytes(int32_t n, const void* source, uint8_t fill, int32_t length,
                   void* destination);

int VM_Create_Zone(VM_Zone* zone, int32_t initial_size);
int VM_Destroy_Zone(VM_Zone* zone);
int VM_Check_Zone(VM_Zone zone);
// 1 when the group-like record's zone field (its first member) is the default zone.
template <class Record>
int VM_Zone_Is_Default(const Record* record) {
    return record != nullptr && record->zone == 0 ? 1 : 0;
}

void VM_Print_Usage();
void LIB_Signal(uint32_t code);
// The same, written only while the trace switch is on.
void VM_Trace_Usage();
void VM_Trace_Signal(uint32_t code);

// Bytes of count elements of the given size as a block size; -1 when that does not fit a
// block (negative count or more than 2 GiB).
int32_t VM_Array_Bytes(int64_t count, int64_t element_size);
