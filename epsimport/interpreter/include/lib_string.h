// LIB_String: the interpreter's counted byte string.
//
// The block of a string holds a 16-bit length, capacity text bytes and a closing NUL
// (capacity + 3 bytes from the string's zone). Text positions count from 1. The text may
// hold any byte, NUL included: lengths, not terminators, delimit it.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>

#include "vm_memory.h"

// Largest length and capacity of a LIB_String.
constexpr uint32_t LIB_String_Max_Length = 65535;

// Tag of the constructor that reserves a capacity.
struct LIB_Capacity {
    uint32_t n;
};

class LIB_String {
public:
    // Zone 0, capacity 0, no block.
    LIB_String() = default;
    // An empty string bound to a zone.
    explicit LIB_String(VM_Zone zone) : zone_(zone) {}
    // From zero-terminated text (null gives the empty string).
    LIB_String(const char* text, VM_Zone zone = 0);
    // From bytes and a count.
    LIB_String(const char* bytes, uint32_t count, VM_Zone zone);
    // A copy of another string's text on the given zone.
    LIB_String(const LIB_String& other, VM_Zone zone);
    LIB_String(const LIB_String& other) : LIB_String(other, 0) {}
    // An empty string with the capacity reserved.
    LIB_String(LIB_Capacity capacity, VM_Zone zone);
    LIB_String(LIB_String&& other) noexcept;
    LIB_String& operator=(const LIB_String& other);
    LIB_String& operator=(LIB_String&& other) noexcept;
    ~LIB_String();

    // Back to the state of a new string (the block is given back); the zone stays.
    void Clear();

    // Each of the following returns false, and leaves the string unchanged, when the
    // result would pass 65535 bytes or the larger block cannot be had.
    bool Reserve(uint32_t capacity);
    bool Append(const void* bytes, uint32_t count);
    bool SetLength(uint32_t length);
    bool Assign(const LIB_String& other);
    bool AssignText(const char* text);
    bool AppendChar(char c);
    bool AppendString(const LIB_String& other);

    // Inline: dictionary probes and the execution driver ask for them all the time.
    uint32_t Length() const {
        if (block_ == nullptr) return 0;
        uint16_t l;
        std::memcpy(&l, block_, 2);
        return l;
    }
    uint32_t Capacity() const { return capacity_; }
    VM_Zone Zone() const { return zone_; }
    char* Text() const { return block_ == nullptr ? nullptr : reinterpret_cast<char*>(block_ + 2); }
    bool IsEmpty() const { return Length() == 0; }
    // The byte at 1-based position p; the closing NUL outside 1..length.
    char* CharAt(int64_t position) const;
    // 1-based position of the first occurrence of the pattern; 0 when absent or when
    // either string is empty.
    uint32_t Find(const LIB_String& pattern) const;
    uint32_t Find(const char* bytes, uint32_t count) const;

    // Three-way comparison by every byte and then by the lengths.
    static int Compare(const LIB_String& a, const LIB_String& b);
    static int Compare(const LIB_String& a, const char* text);
    static int Compare(const char* text, const LIB_String& b);
    static int Compare(const LIB_String& a, char c);
    static int Compare(char c, const LIB_String& b);

private:
    VM_Zone zone_ = 0;
    uint16_t capacity_ = 0;
    uint8_t* block_ = nullptr;

    void set_length_field(uint32_t length);
};

// Compares two byte ranges as LIB_String::Compare does.
int LIB_Compare_Bytes(const void* a, uint32_t la, const void* b, uint32_t lb);

// Destroys a LIB_String record that was itself allocated from the zone it names, and gives
// the record back.
void LIB_String_Delete(LIB_String* record);
// A new LIB_String record from the zone (null when the zone has no room).
LIB_String* LIB_String_New(const LIB_String& text, VM_Zone zone);
LIB_String* LIB_String_New(const char* bytes, uint32_t count, VM_Zone zone);

LIB_String LIB_String_Mid(const LIB_String& s, int64_t start, int64_t count);
LIB_String LIB_String_TrimRight(const LIB_String& s);
LIB_String LIB_String_Trim(const LIB_String& s);
LIB_String LIB_String_ReplaceAll(const LIB_String& source, const LIB_String& pattern,
                                 const LIB_String& replacement);
int LIB_String_Equal(const LIB_String& a, const LIB_String& b);
int LIB_String_Differs(const LIB_String& a, const char* text);

LIB_String LIB_String_Concat(const LIB_String& a, const LIB_String& b);
LIB_String LIB_String_Concat(const LIB_String& a, const char* b);
LIB_String LIB_String_Concat(const LIB_String& a, char b);
LIB_String LIB_String_Concat(const char* a, const LIB_String& b);
LIB_String LIB_String_Concat(char a, const LIB_String& b);
bool LIB_String_Concat_Into(LIB_String& result, const LIB_String& a, const LIB_String& b);
bool LIB_String_Concat_Into(LIB_String& result, const LIB_String& a, const char* b);
bool LIB_String_Concat_Into(LIB_String& result, const LIB_String& a, char b);
bool LIB_String_Concat_Into(LIB_String& result, const char* a, const LIB_String& b);
bool LIB_String_Concat_Into(LIB_String& result, char a, const LIB_String& b);

std::ostream& LIB_String_Write(std::ostream& out, const LIB_String& s);
// Reads one line (up to a line feed, which is consumed and not stored, or to the end of
// the stream) into the string.
std::istream& LIB_String_ReadLine(std::istream& in, LIB_String& s);
