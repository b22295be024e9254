#include "vm_memory.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <unordered_map>

#if defined(__SANITIZE_ADDRESS__)
#define VM_SANITIZED_BLOCK_CACHE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_SANITIZED_BLOCK_CACHE 1
#endif
#endif

#ifdef VM_SANITIZED_BLOCK_CACHE
#include <sanitizer/asan_interface.h>
// The size of a block the sanitizer's heap handed out (both compilers' run-times have it;
// not every one ships the header that declares it).
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

VM_State_Record VM_State;

// The allocation routines run for every object the interpreter makes: their comparisons
// (sizes, classes, counters) say nothing about a fuzzer's input, and under the fuzzers'
// comparison tracing they took about a tenth of the interpreter's instructions. They are
// kept out of the coverage instrumentation; a refusal by the ceiling still shows as
// coverage of out_of_memory, and the callers' own handling of a refused block as theirs.
#if defined(__clang__)
#define VM_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define VM_NO_COVERAGE
#endif

namespace {

// A private zone: the blocks it handed out, so that a free can be checked and a
// destruction can give back everything at once.
struct Private_Zone {
    std::unordered_map<void*, int32_t> blocks;
    int64_t bytes = 0;
};

struct Zone_Table {
    std::map<VM_Zone, std::unique_ptr<Private_Zone>> zones;
    VM_Zone next_handle = 1;
};

// The private zones of the process (with the counters of VM_State, the layer's state).
Zone_Table vm_zone_table;

VM_NO_COVERAGE Zone_Table& zone_table() { return vm_zone_table; }

VM_NO_COVERAGE Private_Zone* find_zone(VM_Zone zone) {
    auto& zones = zone_table().zones;
    auto it = zones.find(zone);
    return it == zones.end() ? nullptr : it->second.get();
}

VM_NO_COVERAGE bool within_limit(int32_t size) {
    if (VM_State.VM_Limit_Suspended > 0) {
        return static_cast<int64_t>(VM_State.VM_Used) + size <= INT32_MAX;
    }
    return static_cast<int64_t>(VM_State.VM_Used) + size <= VM_State.VM_Limit;
}

// Small blocks of the general heap given back are kept for the next request of their
// size class (the interpreter makes and frees an object for every token).

#ifndef VM_SANITIZED_BLOCK_CACHE

struct Block_Cache {
    static constexpr int32_t classes = 8;  // 8, 16, ... 64 bytes
    static constexpr int32_t keep = 4096;  // blocks kept a class
    void* heads[classes + 1] = {};
    int32_t counts[classes + 1] = {};
};

Block_Cache vm_block_cache;

VM_NO_COVERAGE int32_t size_class(int32_t size) { return (size + 7) / 8; }

VM_NO_COVERAGE void* cached_calloc(int32_t size) {
    int32_t k = size_class(size);
    if (k <= Block_Cache::classes) {
        Block_Cache& cache = vm_block_cache;
        if (void* block = cache.heads[k]) {
            std::memcpy(&cache.heads[k], block, sizeof(void*));
            --cache.counts[k];
            std::memset(block, 0, static_cast<size_t>(k) * 8);
            return block;
        }
        return std::calloc(1, static_cast<size_t>(k) * 8);
    }
    return std::calloc(1, static_cast<size_t>(size));
}

VM_NO_COVERAGE void cached_free(int32_t size, void* block) {
    int32_t k = size_class(size);
    if (k <= Block_Cache::classes) {
        Block_Cache& cache = vm_block_cache;
        if (cache.counts[k] < Block_Cache::keep) {
            std::memcpy(block, &cache.heads[k], sizeof(void*));
            cache.heads[k] = block;
            ++cache.counts[k];
            return;
        }
    }
    std::free(block);
}

#else

// Under AddressSanitizer the sanitizer's own allocator (the stack of every allocation and
// free, the quarantine) took about a quarter of the time of the interpreter's runs. The
// blocks given back wait, poisoned, in a queue of their size class and are handed out
// again only after many later blocks of the class were given back (oldest first, as the
// sanitizer's quarantine does): a use after free is reported (as a use of poisoned
// memory) for as long as the block waits, a block given back twice is reported when it
// is given back the second time, and only the bytes asked for are addressable, so that
// a read or write past them is still found. A block taken from the queue leaves no
// reference there: the leak check still finds a block that is never given back.
//
// The queue of a class is filled when the class is first asked for. A run of a fuzz
// target then takes no more blocks from the C heap than it gives back (the fuzzer runs a
// leak check after every run that does).
struct Block_Queue {
    static constexpr int32_t slots = 1 << 15;   // blocks waiting at most
    static constexpr int32_t delay = 1 << 12;   // blocks given back after a block, at least, before it is reused
    static constexpr int32_t filled = 3 << 12;  // blocks waiting after the first request
    void* blocks[slots];
    int32_t head = 0;  // the oldest
    int32_t count = 0;
    bool started = false;
};

struct Block_Cache {
    static constexpr int32_t classes = 8;  // 8, 16, ... 64 bytes
    Block_Queue queues[classes + 1];
    // Set when the cache goes (the program ends, or the library holding it is unloaded):
    // the waiting blocks go back to the C heap, and later blocks go there directly.
    bool closed = false;
    ~Block_Cache();
};

Block_Cache vm_block_cache;

VM_NO_COVERAGE int32_t size_class(int32_t size) { return (size + 7) / 8; }

void* queue_pop(Block_Queue& q);

Block_Cache::~Block_Cache() {
    closed = true;
    for (int32_t k = 1; k <= classes; ++k) {
        Block_Queue& q = queues[k];
        while (q.count > 0) {
            void* block = queue_pop(q);
            ASAN_UNPOISON_MEMORY_REGION(block, static_cast<size_t>(k) * 8);
            std::free(block);
        }
    }
}

VM_NO_COVERAGE void queue_push(Block_Queue& q, void* block) {
    q.blocks[(q.head + q.count) & (Block_Queue::slots - 1)] = block;
    ++q.count;
}

VM_NO_COVERAGE void* queue_pop(Block_Queue& q) {
    void* block = q.blocks[q.head];
    q.blocks[q.head] = nullptr;
    q.head = (q.head + 1) & (Block_Queue::slots - 1);
    --q.count;
    return block;
}

void queue_fill(Block_Queue& q, int32_t k) {
    q.started = true;
    const size_t bytes = static_cast<size_t>(k) * 8;
    while (q.count < Block_Queue::filled) {
        void* block = std::calloc(1, bytes);
        if (block == nullptr) return;
        ASAN_POISON_MEMORY_REGION(block, bytes);
        queue_push(q, block);
    }
}

VM_NO_COVERAGE void* cached_calloc(int32_t size) {
    int32_t k = size_class(size);
    if (k > Block_Cache::classes || vm_block_cache.closed) return std::calloc(1, static_cast<size_t>(size));
    Block_Queue& q = vm_block_cache.queues[k];
    if (!q.started) queue_fill(q, k);
    void* block = nullptr;
    if (q.count > Block_Queue::delay) {
        block = queue_pop(q);
    } else {
        // A block of the whole class, so that any block of the class can be kept.
        block = std::calloc(1, static_cast<size_t>(k) * 8);
        if (block == nullptr) return nullptr;
        ASAN_POISON_MEMORY_REGION(block, static_cast<size_t>(k) * 8);
    }
    ASAN_UNPOISON_MEMORY_REGION(block, static_cast<size_t>(size));
    std::memset(block, 0, static_cast<size_t>(size));
    return block;
}

VM_NO_COVERAGE void cached_free(int32_t size, void* block) {
    int32_t k = size_class(size);
    if (k > Block_Cache::classes) {
        std::free(block);
        return;
    }
    // A block that is already poisoned is given back twice: the read below is reported.
    if (__asan_address_is_poisoned(block)) {
        volatile const char* p = static_cast<const char*>(block);
        (void)*p;
    }
    // A block of another size than its class's goes to the sanitizer's heap, which
    // checks it.
    if (__sanitizer_get_allocated_size(block) != static_cast<size_t>(k) * 8) {
        std::free(block);
        return;
    }
    if (vm_block_cache.closed) {
        ASAN_UNPOISON_MEMORY_REGION(block, static_cast<size_t>(k) * 8);
        std::free(block);
        return;
    }
    ASAN_POISON_MEMORY_REGION(block, static_cast<size_t>(k) * 8);
    Block_Queue& q = vm_block_cache.queues[k];
    if (q.count == Block_Queue::slots) {
        // The oldest goes back to the sanitizer's heap (and its quarantine).
        void* oldest = queue_pop(q);
        ASAN_UNPOISON_MEMORY_REGION(oldest, static_cast<size_t>(k) * 8);
        std::free(oldest);
    }
    queue_push(q, block);
}

#endif

void out_of_memory() {
    VM_Trace_Usage();
    VM_Trace_Signal(0);
}

}  // namespace

void VM_Set_Limit(int32_t bytes) {
    VM_State.VM_Limit = bytes < 1 ? VM_Default_Limit : bytes;
}

VM_NO_COVERAGE void* VM_Alloc(int32_t size, VM_Zone zone) {
    if (size < 1) {
        return nullptr;
    }
    Private_Zone* pz = nullptr;
    if (zone != 0) {
        pz = find_zone(zone);
        if (pz == nullptr) {
            out_of_memory();
            return nullptr;
        }
    }
    if (!within_limit(size)) {
        out_of_memory();
        return nullptr;
    }
    void* block = zone == 0 ? cached_calloc(size) : std::calloc(1, static_cast<size_t>(size));
    if (block == nullptr) {
        out_of_memory();
        return nullptr;
    }
    if (pz != nullptr) {
        pz->blocks.emplace(block, size);
        pz->bytes += size;
    }
    VM_State.VM_Used += size;
    if (VM_State.VM_Used > VM_State.VM_Peak) {
        VM_State.VM_Peak = VM_State.VM_Used;
    }
    return block;
}

VM_NO_COVERAGE void VM_Free(int32_t size, void* block, VM_Zone zone) {
    if (size < 1 || block == nullptr) {
        return;
    }
    if (zone != 0) {
        Private_Zone* pz = find_zone(zone);
        auto it = pz == nullptr ? decltype(pz->blocks)::iterator{} : pz->blocks.find(block);
        if (pz == nullptr || it == pz->blocks.end()) {
            VM_Trace_Signal(0);  // the zone refuses a block it did not hand out
            return;
        }
        pz->bytes -= it->second;
        pz->blocks.erase(it);
        std::free(block);
    } else {
        cached_free(size, block);
    }
    VM_State.VM_Used -= size;
}

void* VM_Alloc_Into(int32_t size, void** variable, VM_Zone zone) {
    void* block = VM_Alloc(size, zone);
    if (variable != nullptr) {
        *variable = block;
    }
    return block;
}

void* VM_Alloc_Block(int32_t size, VM_Zone zone) { return VM_Alloc(size, zone); }

void VM_Free_Into(int32_t size, void** variable, VM_Zone zone) {
    if (variable == nullptr) {
        return;
    }
    VM_Free(size, *variable, zone);
    *variable = nullptr;
}

void* VM_Realloc(int32_t old_size, int32_t new_size, void* block, VM_Zone zone) {
    void* fresh = nullptr;
    if (new_size >= 1) {
        fresh = VM_Alloc(new_size, zone);
        if (fresh == nullptr) {
            return nullptr;  // the old block is kept
        }
        int32_t keep = old_size < new_size ? old_size : new_size;
        if (block != nullptr && keep > 0) {
            std::memcpy(fresh, block, static_cast<size_t>(keep));
        }
    }
    if (old_size >= 1) {
        VM_Free(old_size, block, zone);
    }
    return fresh;
}

void* VM_Realloc_Into(int32_t old_size, int32_t new_size, void** variable, VM_Zone zone) {
    if (variable == nullptr) {
        return nullptr;
    }
    void* fresh = VM_Realloc(old_size, new_size, *variable, zone);
    if (fresh != nullptr || new_size < 1) {
        *variable = fresh;
    }
    return fresh;
}

void* VM_Append_Block(const void* source, int32_t n, void** buffer, const int32_t* used,
                      VM_Zone zone) {
    if (buffer == nullptr || n < 1) {
        return buffer == nullptr ? nullptr : *buffer;
    }
    if (*buffer == nullptr) {
        void* block = VM_Alloc(n, zone);
        if (block == nullptr) {
            return nullptr;
        }
        VM_Copy_Block(n, source, block);
        *buffer = block;
        return block;
    }
    int32_t have = used == nullptr ? 0 : *used;
    if (have < 0 || static_cast<int64_t>(have) + n > INT32_MAX) {
        return nullptr;
    }
    void* grown = VM_Realloc(have, have + n, *buffer, zone);
    if (grown == nullptr) {
        return nullptr;
    }
    VM_Copy_Block(n, source, static_cast<uint8_t*>(grown) + have);
    *buffer = grown;
    return grown;
}

void VM_Copy_Bytes(int32_t n, const void* source, uint8_t fill, int32_t length,
                   void* destination) {
    if (destination == nullptr || length < 1) {
        return;
    }
    std::memset(destination, fill, static_cast<size_t>(length));
    int32_t count = n < length ? n : length;
    if (count > 0 && source != nullptr) {
        std::memmove(destination, source, static_cast<size_t>(count));
    }
}

void VM_Zero_Block(int32_t n, void* block) {
    if (n < 1 || block == nullptr) {
        return;
    }
    VM_Copy_Bytes(0, nullptr, 0, n, block);
}

void VM_Fill_Block(int32_t n, void* block, uint8_t byte) {
    if (n < 1 || block == nullptr) {
        return;
    }
    VM_Copy_Bytes(0, nullptr, byte, n, block);
}

void VM_Copy_Block(int32_t n, const void* source, void* destination) {
    if (source == nullptr || destination == nullptr || n < 1) {
        return;
    }
    VM_Copy_Bytes(n, source, 0, n, destination);
}

int VM_Create_Zone(VM_Zone* zone, int32_t initial_size) {
    if (zone == nullptr || initial_size < 0) {
        return 0;
    }
    Zone_Table& table = zone_table();
    if (table.next_handle == 0) {
        return 0;  // handles used up
    }
    VM_Zone handle = table.next_handle++;
    table.zones.emplace(handle, std::make_unique<Private_Zone>());
    *zone = handle;
    return 1;
}

int VM_Destroy_Zone(VM_Zone* zone) {
    if (zone == nullptr) {
        return 0;
    }
    if (*zone == 0) {
        return 1;
    }
    auto& zones = zone_table().zones;
    auto it = zones.find(*zone);
    if (it == zones.end()) {
        return 0;
    }
    // Every block still in the zone goes with it, and out of the accounting.
    for (auto& [block, size] : it->second->blocks) {
        std::free(block);
        VM_State.VM_Used -= size;
    }
    zones.erase(it);
    *zone = 0;
    return 1;
}

int VM_Check_Zone(VM_Zone zone) {
    if (zone == 0 || find_zone(zone) != nullptr) {
        return 1;
    }
    std::cout << " Heap kaputt " << std::endl;
    std::cout << " Zone " << zone << std::endl;
    return 0;
}

void VM_Print_Usage() {
    std::cout << "Used memory by VM_UTIL : " << VM_State.VM_Used << " "
              << VM_State.VM_Used - VM_State.VM_Last_Reported << " (max: " << VM_State.VM_Peak
              << ")" << std::endl;
    VM_State.VM_Last_Reported = VM_State.VM_Used;
}

void LIB_Signal(uint32_t code) { std::cout << "LIB_Signal -> " << code << std::endl; }

void VM_Trace_Usage() {
    if (VM_State.VM_Trace != 0) VM_Print_Usage();
}

void VM_Trace_Signal(uint32_t code) {
    if (VM_State.VM_Trace != 0) LIB_Signal(code);
}

int32_t VM_Array_Bytes(int64_t count, int64_t element_size) {
    if (count < 0 || element_size < 0) {
        return -1;
    }
    int64_t bytes = count * element_size;
    if (element_size != 0 && bytes / element_size != count) {
        return -1;
    }
    return bytes > INT32_MAX ? -1 : static_cast<int32_t>(bytes);
}
