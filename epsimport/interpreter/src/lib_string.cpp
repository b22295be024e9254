/*
 * Implements a counted byte string kept in one block from a VM zone: a 16-bit length, the text,
 * then a closing NUL, so a block takes capacity plus 3 bytes. Constructors, assignment and
 * concatenation get room through Reserve, write bytes through Append and record the new size with
 * set_length_field. A string that has needed no room has no block and counts as empty. Positions
 * are 1-based, with 0 for not found. A failed growth returns false and leaves the earlier text in
 * place, and the free functions further down build on these methods.
 */
#include "lib_string.h"

#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <utility>

namespace {

// The closing NUL handed out by CharAt of a string without a block.
char empty_text[1] = {0};

uint32_t text_length(const char* text) {
    return text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text));
}

}  // namespace

LIB_String::LIB_String(const char* text, VM_Zone zone) : zone_(zone) {
    Append(text, text_length(text));
}

LIB_String::LIB_String(const char* bytes, uint32_t count, VM_Zone zone) : zone_(zone) {
    // Append would turn a null source into count zero bytes, so a null pointer is given the count
    // 0 here and yields an empty string.
    Append(bytes, bytes == nullptr ? 0 : count);
}

LIB_String::LIB_String(const LIB_String& other, VM_Zone zone) : zone_(zone) {
    AppendString(other);
}

LIB_String::LIB_String(LIB_Capacity capacity, VM_Zone zone) : zone_(zone) {
    Reserve(capacity.n);
}

// The zone moves along with the block, because the block must later be freed in the zone it came
// from. The source is left empty and can be used again.
LIB_String::LIB_String(LIB_String&& other) noexcept
    : zone_(other.zone_), capacity_(other.capacity_), block_(other.block_) {
    other.capacity_ = 0;
    other.block_ = nullptr;
}

// Keeps this string's own zone and copies only the text. If room cannot be had, the old text stays
// and the caller gets no sign of it; Assign reports the failure.
LIB_String& LIB_String::operator=(const LIB_String& other) {
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

// Frees the own block first, while zone_ and capacity_ still describe it, then takes over the
// other's block together with its zone.
LIB_String& LIB_String::operator=(LIB_String&& other) noexcept {
    if (this != &other) {
        Clear();
        zone_ = other.zone_;
        capacity_ = other.capacity_;
        block_ = other.block_;
        other.capacity_ = 0;
        other.block_ = nullptr;
    }
    return *this;
}

LIB_String::~LIB_String() { Clear(); }

void LIB_String::Clear() {
    if (block_ != nullptr) {
        void* block = block_;
        // The size must match the one asked for in Reserve, which is why capacity_ is reset only
        // after this call.
        VM_Free_Into(static_cast<int32_t>(capacity_) + 3, &block, zone_);
        block_ = nullptr;
    }
    capacity_ = 0;
}

// Needs a block with a capacity of at least length. It writes the closing NUL as well, so a change
// of length that goes through here keeps the text terminated.
void LIB_String::set_length_field(uint32_t length) {
    uint16_t l = static_cast<uint16_t>(length);
    std::memcpy(block_, &l, 2);
    block_[2 + length] = 0;
}

// Grows to exactly the capacity asked for, with no spare room, so appending single characters to a
// full string moves the block each time; reserve first when the final size is known. A request for
// 0 or for no more than the present capacity succeeds without touching the block.
bool LIB_String::Reserve(uint32_t capacity) {
    if (capacity > LIB_String_Max_Length) {
        return false;
    }
    if (capacity == 0 || capacity <= capacity_) {
        return true;
    }
    auto* fresh = static_cast<uint8_t*>(VM_Alloc(static_cast<int32_t>(capacity) + 3, zone_));
    if (fresh == nullptr) {
        return false;  // the old block and capacity stay
    }
    if (block_ != nullptr) {
        // Copies the whole old block, length field and NUL included, so the text needs no further
        // fixing. The old block is freed only afterwards.
        VM_Copy_Block(static_cast<int32_t>(capacity_) + 3, block_, fresh);
        void* old = block_;
        VM_Free_Into(static_cast<int32_t>(capacity_) + 3, &old, zone_);
    }
    block_ = fresh;
    capacity_ = static_cast<uint16_t>(capacity);
    return true;
}

// Appends count bytes, or count zero bytes when the source is null. With "abc" at capacity 3,
// appending 2 bytes from its own 'b' notes offset 3, grows the block to capacity 5 and reads from
// offset 3 of the new block, which gives "abcbc".
bool LIB_String::Append(const void* bytes, uint32_t count) {
    if (count == 0) {
        return true;
    }
    uint32_t length = Length();
    // Summed in 64 bits, so a huge count cannot wrap around to a small length and pass the limit
    // test.
    uint64_t wanted = static_cast<uint64_t>(length) + count;
    // Bytes taken from this string's own block must survive its growth.
    const auto* src = static_cast<const uint8_t*>(bytes);
    bool own = block_ != nullptr && src >= block_ && src < block_ + capacity_ + 3;
    size_t offset = own ? static_cast<size_t>(src - block_) : 0;
    if (wanted > LIB_String_Max_Length || !Reserve(static_cast<uint32_t>(wanted))) {
        return false;
    }
    if (block_ == nullptr) {
        return false;
    }
    if (own) {
        bytes = block_ + offset;
    }
    if (bytes != nullptr) {
        std::memmove(block_ + 2 + length, bytes, count);
    } else {
        std::memset(block_ + 2 + length, 0, count);
    }
    set_length_field(static_cast<uint32_t>(wanted));
    return true;
}

// Shrinking keeps the block and its capacity for reuse, and growing fills the added part with zero
// bytes. Length 0 on a string without a block succeeds and allocates nothing.
bool LIB_String::SetLength(uint32_t length) {
    if (length > LIB_String_Max_Length) {
        return false;
    }
    if (capacity_ < length && !Reserve(length)) {
        return false;
    }
    if (block_ != nullptr) {
        uint32_t old = Length();
        if (length > old) {
            // Bytes beyond the text are zero in a fresh block; keep it so after shrinking.
            std::memset(block_ + 2 + old, 0, length - old);
        }
        set_length_field(length);
    }
    return true;
}

bool LIB_String::Assign(const LIB_String& other) {
    if (this == &other) {
        return true;
    }
    // Room is made before the old text is dropped, so a refused allocation leaves this string as
    // it was, and the append below no longer has to grow.
    if (other.Length() > capacity_ && !Reserve(other.Length())) {
        return false;
    }
    SetLength(0);
    return AppendString(other);
}

bool LIB_String::AssignText(const char* text) {
    uint32_t n = text_length(text);
    if (n > LIB_String_Max_Length || (n > capacity_ && !Reserve(n))) {
        return false;
    }
    SetLength(0);
    return Append(text, n);
}

bool LIB_String::AppendChar(char c) { return Append(&c, 1); }

bool LIB_String::AppendString(const LIB_String& other) {
    if (&other == this) {
        // Doubling a string goes through a temporary copy in zone 0, so the source stays put while
        // this block is replaced.
        LIB_String copy(other, 0);
        return Append(copy.Text(), copy.Length());
    }
    return Append(other.Text(), other.Length());
}


// Position 1 is the first character; 0, negative positions and those past the end give the closing
// NUL. For "ab", 2 gives 'b' and 3 gives the NUL. The pointer leads into the block, so it goes
// stale once the string grows or is cleared.
char* LIB_String::CharAt(int64_t position) const {
    if (block_ == nullptr) {
        return empty_text;
    }
    uint32_t length = Length();
    if (position >= 1 && position <= length) {
        return Text() + (position - 1);
    }
    return Text() + length;
}

// Gives the 1-based position of the first match: "an" in "banana" is found at 2. An empty pattern
// is never found, which ReplaceAll has to handle for itself.
uint32_t LIB_String::Find(const char* bytes, uint32_t count) const {
    uint32_t length = Length();
    if (length == 0 || count == 0 || bytes == nullptr || count > length) {
        return 0;
    }
    const char* text = Text();
    for (uint32_t i = 0; i + count <= length; ++i) {
        if (text[i] == bytes[0] && std::memcmp(text + i, bytes, count) == 0) {
            return i + 1;
        }
    }
    return 0;
}

uint32_t LIB_String::Find(const LIB_String& pattern) const {
    return Find(pattern.Text(), pattern.Length());
}

// Compares bytes as unsigned values, so codes from 128 up sort after ASCII. The first difference
// decides; if there is none, the shorter run sorts first, as "ab" before "abc". Callers should
// rely on the sign alone, since the amount varies. Null pointers are fine with length 0, as
// nothing is read then.
int LIB_Compare_Bytes(const void* a, uint32_t la, const void* b, uint32_t lb) {
    uint32_t n = la < lb ? la : lb;
    const auto* pa = static_cast<const uint8_t*>(a);
    const auto* pb = static_cast<const uint8_t*>(b);
    for (uint32_t i = 0; i < n; ++i) {
        if (pa[i] != pb[i]) {
            return static_cast<int>(pa[i]) - static_cast<int>(pb[i]);
        }
    }
    if (la == lb) {
        return 0;
    }
    return la < lb ? -1 : 1;
}

int LIB_String::Compare(const LIB_String& a, const LIB_String& b) {
    return LIB_Compare_Bytes(a.Text(), a.Length(), b.Text(), b.Length());
}

int LIB_String::Compare(const LIB_String& a, const char* text) {
    return LIB_Compare_Bytes(a.Text(), a.Length(), text, text_length(text));
}

int LIB_String::Compare(const char* text, const LIB_String& b) {
    return LIB_Compare_Bytes(text, text_length(text), b.Text(), b.Length());
}

int LIB_String::Compare(const LIB_String& a, char c) {
    return LIB_Compare_Bytes(a.Text(), a.Length(), &c, 1);
}

int LIB_String::Compare(char c, const LIB_String& b) {
    return LIB_Compare_Bytes(&c, 1, b.Text(), b.Length());
}

void LIB_String_Delete(LIB_String* record) {
    if (record == nullptr) {
        return;
    }
    // The zone is read before the destructor ends the object. It must still be the zone the record
    // itself was allocated in, so a record must not be move-assigned from a string of another
    // zone.
    VM_Zone zone = record->Zone();
    record->~LIB_String();
    VM_Free(static_cast<int32_t>(sizeof(LIB_String)), record, zone);
}

LIB_String* LIB_String_New(const LIB_String& text, VM_Zone zone) {
    return LIB_String_New(text.Text(), text.Length(), zone);
}

LIB_String* LIB_String_New(const char* bytes, uint32_t count, VM_Zone zone) {
    void* memory = VM_Alloc(static_cast<int32_t>(sizeof(LIB_String)), zone);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* record = new (memory) LIB_String(zone);
    // If the text cannot be stored, the empty record is deleted too, so the caller gets either a
    // complete record or null.
    if (!record->Append(bytes, bytes == nullptr ? 0 : count)) {
        LIB_String_Delete(record);
        return nullptr;
    }
    return record;
}

// A start below 1 is moved to 1 without shortening count, so start -2 and count 3 on "abcdef" give
// "abc". A count running past the end is cut: start 5 and count 10 give "ef".
LIB_String LIB_String_Mid(const LIB_String& s, int64_t start, int64_t count) {
    LIB_String result;
    int64_t length = s.Length();
    if (start < 1) {
        start = 1;
    }
    if (start > length || count <= 0) {
        return result;
    }
    // Compared against what is left rather than by adding start and count, which could overflow
    // for a very large count.
    if (count > length - start + 1) {
        count = length - start + 1;
    }
    result.Append(s.Text() + (start - 1), static_cast<uint32_t>(count));
    return result;
}

LIB_String LIB_String_TrimRight(const LIB_String& s) {
    int64_t last = s.Length();
    // Only spaces are trimmed, not tabs. For an all-blank string last reaches 0, and a count of 0
    // makes the result empty.
    while (last >= 1 && s.Text()[last - 1] == ' ') {
        --last;
    }
    return LIB_String_Mid(s, 1, last);
}

LIB_String LIB_String_Trim(const LIB_String& s) {
    uint32_t length = s.Length();
    uint32_t first = 1;
    while (first <= length && s.Text()[first - 1] == ' ') {
        ++first;
    }
    if (first > length) {
        return LIB_String();
    }
    return LIB_String_TrimRight(LIB_String_Mid(s, first, length - first + 1));
}

LIB_String LIB_String_ReplaceAll(const LIB_String& source, const LIB_String& pattern,
                                 const LIB_String& replacement) {
    LIB_String result;
    uint32_t length = source.Length();
    uint32_t plen = pattern.Length();
    if (plen == 0) {
        result.AppendString(source);
        return result;
    }
    uint32_t r = 0;  // 0-based start of the rest
    const char* text = source.Text();
    // r moves through the source only, so inserted text is not searched again: replacing "X" by
    // "XX" in "aXbX" finds a match at 2, sets r to 2, finds the next at 2 of "bX" and ends with
    // "aXXbXX".
    while (r + plen <= length) {
        LIB_String rest(text + r, length - r, 0);
        uint32_t k = rest.Find(pattern);
        if (k == 0) {
            break;
        }
        result.Append(text + r, k - 1);
        result.AppendString(replacement);
        r += k - 1 + plen;
    }
    if (r < length) {
        result.Append(text + r, length - r);
    }
    return result;
}

int LIB_String_Equal(const LIB_String& a, const LIB_String& b) {
    return LIB_String::Compare(a, b) == 0 ? 1 : 0;
}

int LIB_String_Differs(const LIB_String& a, const char* text) {
    return LIB_String::Compare(a, text) != 0 ? 1 : 0;
}

namespace {

LIB_String concat(const char* a, uint32_t la, const char* b, uint32_t lb) {
    LIB_String result;
    if (result.Reserve(la + lb)) {
        result.Append(a, la);
        result.Append(b, lb);
    }
    return result;
}

// Builds the text aside in the result's zone, so either operand may be the result itself and a
// failure leaves the result unchanged. The final move then only replaces the block.
bool concat_into(LIB_String& result, const char* a, uint32_t la, const char* b, uint32_t lb) {
    LIB_String built(result.Zone());
    if (!built.Reserve(la + lb) || !built.Append(a, la) || !built.Append(b, lb)) {
        return false;
    }
    result = std::move(built);
    return true;
}

}  // namespace

LIB_String LIB_String_Concat(const LIB_String& a, const LIB_String& b) {
    return concat(a.Text(), a.Length(), b.Text(), b.Length());
}
LIB_String LIB_String_Concat(const LIB_String& a, const char* b) {
    return concat(a.Text(), a.Length(), b, text_length(b));
}
// The length is given as 1, so even a NUL character is appended, whereas the text overloads stop
// at the first NUL.
LIB_String LIB_String_Concat(const LIB_String& a, char b) {
    return concat(a.Text(), a.Length(), &b, 1);
}
LIB_String LIB_String_Concat(const char* a, const LIB_String& b) {
    return concat(a, text_length(a), b.Text(), b.Length());
}
LIB_String LIB_String_Concat(char a, const LIB_String& b) {
    return concat(&a, 1, b.Text(), b.Length());
}

bool LIB_String_Concat_Into(LIB_String& result, const LIB_String& a, const LIB_String& b) {
    return concat_into(result, a.Text(), a.Length(), b.Text(), b.Length());
}
bool LIB_String_Concat_Into(LIB_String& result, const LIB_String& a, const char* b) {
    return concat_into(result, a.Text(), a.Length(), b, text_length(b));
}
bool LIB_String_Concat_Into(LIB_String& result, const LIB_String& a, char b) {
    return concat_into(result, a.Text(), a.Length(), &b, 1);
}
bool LIB_String_Concat_Into(LIB_String& result, const char* a, const LIB_String& b) {
    return concat_into(result, a, text_length(a), b.Text(), b.Length());
}
bool LIB_String_Concat_Into(LIB_String& result, char a, const LIB_String& b) {
    return concat_into(result, &a, 1, b.Text(), b.Length());
}

std::ostream& LIB_String_Write(std::ostream& out, const LIB_String& s) {
    if (s.Text() != nullptr) {
        out.write(s.Text(), s.Length());
    }
    return out;
}

// The newline is consumed but not stored; a carriage return stays in the text. If input ends
// without a newline, the stream reports failure although s holds the last characters.
std::istream& LIB_String_ReadLine(std::istream& in, LIB_String& s) {
    s.SetLength(0);
    char c;
    while (in.get(c)) {
        if (c == '\n') {
            break;
        }
        if (!s.AppendChar(c)) {
            break;  // a line longer than a string can hold ends the read here
        }
    }
    return in;
}
