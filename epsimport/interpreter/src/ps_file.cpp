/*
 * Loads a file whole into memory, strips its container (EPS with preview, PFB or length-prefixed
 * records) and hands out the content byte by byte, optionally through eexec decryption. Opening
 * builds a file item whose PS_File_Record owns the input stream; plain and eexec reads share that
 * stream's position, so one continues where the other stopped. The record also carries the
 * environment's previous Current_File_Path, which comes back when the item is freed, not when it
 * is closed. A closed file has a null input and reads as ended.
 */
#include "ps_file.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <new>

#include "ps_environment.h"
#include "ps_error.h"
#include "ps_file_services.h"

namespace {

// The casts come before the shifts because p[3] << 24 on a promoted int would reach the sign bit
// for bytes from 0x80 up.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint32_t be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[3]) | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[0]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Reads the whole file into a block of zone 0. False when it cannot be opened or read, or
// when the memory cannot be had.
bool read_whole_file(const LIB_String& path, uint8_t** data, int32_t* size) {
    *data = nullptr;
    *size = 0;
    std::string name(path.Text() == nullptr ? "" : path.Text(), path.Length());
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long end = ok ? std::ftell(f) : -1;
    ok = ok && end >= 0 && end < INT32_MAX - 16 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        // An empty file still gets a one-byte block, so null data means failure and an empty file
        // opens with size 0.
        int32_t n = static_cast<int32_t>(end);
        *data = static_cast<uint8_t*>(VM_Alloc(n > 0 ? n : 1, 0));
        ok = *data != nullptr;
        if (ok && n > 0) {
            // A file that shrank while it was read keeps what could be read.
            *size = static_cast<int32_t>(std::fread(*data, 1, static_cast<size_t>(n), f));
        }
        if (!ok) {
            *data = nullptr;
        }
    }
    std::fclose(f);
    return ok;
}

// Compacts the content forms in place: every content byte lies at or after the place it
// moves to.
int32_t extract_content(uint8_t* d, int32_t size) {
    if (size < 6) {
        return size;  // too short for the form test: plain text
    }
    // Bytes left from pos on, 0 when pos is past the end. In 64 bits the 32-bit lengths read from
    // the file can be added without wrapping.
    auto avail = [size](uint64_t pos) -> uint64_t {
        return pos >= static_cast<uint64_t>(size) ? 0 : static_cast<uint64_t>(size) - pos;
    };
    if (d[0] == 0xC5 && d[1] == 0xD0) {
        // EPS with preview: only the PostScript section, as far as the file holds it.
        uint64_t offset = size >= 8 ? le32(d + 4) : static_cast<uint64_t>(size);
        uint64_t length = size >= 12 ? le32(d + 8) : 0;
        uint64_t n = std::min(length, avail(offset));
        if (n > 0) {
            std::memmove(d, d + offset, static_cast<size_t>(n));
        }
        return static_cast<int32_t>(n);
    }
    int32_t used = 0;
    uint64_t pos = 0;
    if (d[0] == 0x80) {
        // PFB: every segment's data, whatever its kind.
        while (avail(pos) >= 6) {
            // Six header bytes precede the data, with the length little-endian at offset 2. For 80
            // 01 05 00 00 00 the length is 5: pos goes to 6, five bytes move to used, and pos ends
            // at 11.
            uint64_t length = le32(d + pos + 2);
            pos += 6;
            // A segment cut off by the end of the file is dropped whole; the segments before it
            // stay.
            if (length > avail(pos)) {
                break;
            }
            std::memmove(d + used, d + pos, static_cast<size_t>(length));
            used += static_cast<int32_t>(length);
            pos += length;
        }
        return used;
    }
    // Printable text cannot match: in "%!PS-A" bytes 4 and 5 are 0x2D and 0x41, which give 0x412D,
    // so the file is kept as it is.
    uint16_t kind0 = le16(d + 4);
    if (kind0 == 0 || kind0 == 1 || kind0 == 2 || kind0 == 5 || kind0 == 256) {
        // Length-prefixed records up to the first of kind 5.
        while (avail(pos) >= 6) {
            uint64_t length = be32(d + pos);
            uint16_t kind = le16(d + pos + 4);
            pos += 6;
            if (kind == 5) {
                break;
            }
            if (kind == 1 || kind == 2) {
                if (length < 2 || length - 2 > avail(pos)) {
                    break;
                }
                // The length counts the two kind bytes already passed: a length of 12 means 10
                // bytes of data.
                uint64_t n = length - 2;
                std::memmove(d + used, d + pos, static_cast<size_t>(n));
                used += static_cast<int32_t>(n);
                pos += n;
            } else if (kind == 0 || kind == 256) {
                if (length < 6) {
                    break;  // a backward move would read the same records for ever
                }
                pos += length - 6;
            }
        }
        return used;
    }
    return size;
}

PS_File_Record* record_of(PS_Item* file) {
    if (file == nullptr || file->type != PS_TYPE_FILE) {
        return nullptr;
    }
    return file->value.file;
}

// The next content byte; false at the end (the stream is then no longer good).
bool next_byte(PS_Input_Stream* in, uint8_t* b) {
    if (in->position >= in->size) {
        in->good = false;
        return false;
    }
    *b = in->data[in->position++];
    return true;
}

// One byte through the eexec layer; false when the input failed.
bool layer_byte(PS_File_Record* r, uint8_t* out) {
    PS_Input_Stream* in = r->input;
    uint8_t cipher = 0;
    if (r->eexec_binary) {
        if (!next_byte(in, &cipher)) return false;
    } else {
        // Everything that is not a hex digit is skipped, also between the two digits of a pair, so
        // a line break may split them. A lone last digit yields no byte.
        uint8_t hi = 0, lo = 0;
        do {
            if (!next_byte(in, &hi)) return false;
        } while (!PS_Is_Hex_Digit(hi));
        do {
            if (!next_byte(in, &lo)) return false;
        } while (!PS_Is_Hex_Digit(lo));
        cipher = PS_Hex_Pair_To_Byte(hi, lo);
    }
    *out = PS_Eexec_Decrypt_Byte(cipher, &r->eexec_key);
    return true;
}

// The data is freed by capacity, not size, because extract_content may have made size smaller than
// the block.
void free_stream(PS_Input_Stream*& in) {
    if (in != nullptr) {
        VM_Free(in->capacity, in->data, 0);
        VM_Free(sizeof(PS_Input_Stream), in, 0);
        in = nullptr;
    }
}

}  // namespace

uint8_t PS_Hex_Pair_To_Byte(int high, int low) {
    auto value = [](int c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return 0;
    };
    return static_cast<uint8_t>(16 * value(high) + value(low));
}

// The high byte of the key masks the cipher byte, then the cipher byte itself feeds the next key.
// Every cipher byte must therefore pass here once and in order, even one whose plain text is
// dropped. With key 55665 (0xD971) and cipher 0 the plain byte is 0xD9 and the key becomes 56284.
uint8_t PS_Eexec_Decrypt_Byte(uint8_t cipher, uint16_t* key) {
    uint8_t plain = static_cast<uint8_t>(cipher ^ (*key >> 8));
    *key = static_cast<uint16_t>((cipher + *key) * 52845u + 22719u);
    return plain;
}

// Does not store the stream in the record: the returned stream belongs to the caller. The record's
// length is cleared first, so it stays 0 after a failure.
PS_Input_Stream* PS_Open_File_Item(const LIB_String& path, PS_Item* file) {
    PS_File_Record* r = record_of(file);
    if (r != nullptr) {
        r->length = 0;
    }
    uint8_t* data = nullptr;
    int32_t size = 0;
    if (r == nullptr || !read_whole_file(path, &data, &size)) {
        return nullptr;
    }
    int32_t capacity = size > 0 ? size : 1;
    auto* in = static_cast<PS_Input_Stream*>(VM_Alloc(sizeof(PS_Input_Stream), 0));
    if (in == nullptr) {
        VM_Free(capacity, data, 0);
        return nullptr;
    }
    in->data = data;
    in->capacity = capacity;
    in->size = extract_content(data, size);
    in->position = 0;
    in->good = true;
    r->length = in->size;
    return in;
}

bool PS_File_Allowed(PS_Environment* env, const LIB_String& path);

PS_Item* PS_Create_File_Item(PS_Environment* env, PS_Item* name, PS_Item* mode, PS_Item** file) {
    if (file != nullptr) {
        *file = nullptr;
    }
    PS_Item* item = static_cast<PS_Item*>(VM_Alloc(sizeof(PS_Item), PS_Zone(env)));
    auto* r = static_cast<PS_File_Record*>(VM_Alloc(sizeof(PS_File_Record), PS_Zone(env)));
    if (item == nullptr || r == nullptr || env == nullptr) {
        VM_Free(sizeof(PS_Item), item, PS_Zone(env));
        VM_Free(sizeof(PS_File_Record), r, PS_Zone(env));
        return PS_Raise_Error(env, "ioerror");
    }
    // VM_Alloc gives raw memory, and the record has string members that need construction;
    // PS_Free_File_Value runs the matching destructor.
    new (r) PS_File_Record{};
    r->name = PS_String_Text(name);
    r->mode = PS_String_Text(mode);
    r->saved_path = env->Current_File_Path;
    item->type = PS_TYPE_FILE;
    item->value.file = r;
    LIB_String completed;
    bool resolved = PS_Resolve_File_Path(completed, r->name, env->Current_File_Path);
    if (resolved) {
        // Paths resolved from now on start from this file, so saved_path had to be taken before
        // this line.
        env->Current_File_Path = completed;
        // A path that is not allowed leaves input null and ends in the same ioerror as a file that
        // cannot be opened.
        if (PS_File_Allowed(env, completed)) {
            r->input = PS_Open_File_Item(completed, item);
        }
    }
    if (!resolved || r->input == nullptr) {
        PS_Free_Item(env, &item);  // count 0: freed at once, the saved path goes back
        return PS_Raise_Error(env, "ioerror");
    }
    if (file != nullptr) {
        *file = item;
    }
    return nullptr;
}

// Closes the file itself when the input runs out, so later calls find input null and return
// PS_END_OF_INPUT again. Decrypted bytes are returned unchanged, while plain ones go through
// PS_Map_Plain_Byte.
int PS_Read_File_Char(PS_Environment* env, PS_Item* file) {
    PS_File_Record* r = record_of(file);
    if (r == nullptr || r->input == nullptr) {
        return PS_END_OF_INPUT;
    }
    if (r->eexec_active) {
        uint8_t b = 0;
        if (layer_byte(r, &b)) {
            return b;
        }
        PS_Item* error = PS_Close_File_Item(env, file);
        PS_Release_Item(env, &error);
        return PS_END_OF_INPUT;
    }
    PS_Input_Stream* in = r->input;
    if (in->position >= in->size) {
        PS_Item* error = PS_Close_File_Item(env, file);
        PS_Release_Item(env, &error);
        return PS_END_OF_INPUT;
    }
    return PS_Map_Plain_Byte(in->data[in->position++]);
}

// Unlike PS_Read_File_Char it neither maps the byte nor closes the file at the end. On failure
// *byte keeps its value; a null pointer consumes one byte and drops it.
bool PS_Eexec_Read_Byte(PS_Item* file, uint8_t* byte) {
    PS_File_Record* r = record_of(file);
    if (r == nullptr || r->input == nullptr) {
        return false;
    }
    uint8_t b = 0;
    bool ok = r->eexec_active ? layer_byte(r, &b) : next_byte(r->input, &b);
    if (ok && byte != nullptr) {
        *byte = b;
    }
    return ok;
}

// Consumes four lead bytes of cipher text, whose plain text is discarded, and leaves the key ready
// for the fifth. If the input ends within the first four characters, the layer is not switched on.
void PS_Eexec_Begin(PS_Item* file) {
    PS_File_Record* r = record_of(file);
    if (r == nullptr) {
        return;
    }
    uint8_t c[4] = {};
    do {
        if (!PS_Eexec_Read_Byte(file, &c[0])) return;
    } while (c[0] == 9 || c[0] == 10 || c[0] == 13);
    for (int i = 1; i < 4; ++i) {
        if (!PS_Eexec_Read_Byte(file, &c[i])) return;
    }
    r->eexec_key = 55665;
    if (PS_Is_Hex_Digit(c[0]) && PS_Is_Hex_Digit(c[1]) && PS_Is_Hex_Digit(c[2]) &&
        PS_Is_Hex_Digit(c[3])) {
        PS_Eexec_Decrypt_Byte(PS_Hex_Pair_To_Byte(c[0], c[1]), &r->eexec_key);
        PS_Eexec_Decrypt_Byte(PS_Hex_Pair_To_Byte(c[2], c[3]), &r->eexec_key);
        r->eexec_binary = 0;
        r->eexec_active = 1;
        // Four hex digits make only two cipher bytes, so two more are read through the layer;
        // eexec_binary and eexec_active must be set before that.
        PS_Eexec_Read_Byte(file, nullptr);
        PS_Eexec_Read_Byte(file, nullptr);
    } else {
        r->eexec_active = 1;
        r->eexec_binary = 1;
        for (uint8_t b : c) {
            PS_Eexec_Decrypt_Byte(b, &r->eexec_key);
        }
    }
}

// Only the stream goes; the record and its name stay until the item is freed. Closing twice is no
// error, because free_stream accepts null.
PS_Item* PS_Close_File_Item(PS_Environment* env, PS_Item* file) {
    PS_File_Record* r = record_of(file);
    if (r == nullptr) {
        return PS_Raise_Error(env, "ioerror");
    }
    free_stream(r->input);
    r->length = 0;
    return nullptr;
}

void PS_Free_File_Value(PS_Environment* env, PS_Item* item) {
    PS_File_Record* r = record_of(item);
    if (r == nullptr) {
        return;
    }
    // Files need to be freed in the reverse order of opening, since each puts back the path that
    // was current when it was opened.
    if (env != nullptr) {
        env->Current_File_Path = r->saved_path;
    }
    free_stream(r->input);
    r->~PS_File_Record();
    VM_Free(sizeof(PS_File_Record), r, PS_Zone(env));
    item->value.file = nullptr;
}
