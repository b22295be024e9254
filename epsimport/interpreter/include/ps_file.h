// File objects: a file read into memory in one piece when its object is created (plain
// text, the PostScript section of an EPS file with preview, the segments of a PFB file or
// length-prefixed records), read character by character, with the eexec decryption layer.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

// The content of an open file object and the position of the next byte.
struct PS_Input_Stream {
    uint8_t* data;
    int32_t size;      // content bytes
    int32_t capacity;  // bytes of the data block
    int32_t position;
    bool good;  // false once a read found the content exhausted
};

struct PS_File_Record {
    LIB_String name;        // as the caller gave it
    LIB_String mode;        // access string, kept for the write operators
    LIB_String saved_path;  // Current_File_Path when the object was created
    int32_t length;         // content bytes; 0 when not open
    uint8_t eexec_active;
    uint8_t eexec_binary;
    uint16_t eexec_key;
    PS_Input_Stream* input;  // null when closed
    void* output;            // always null
};

// The character that tells that no more input is there.
constexpr int PS_END_OF_INPUT = 4;

PS_Item* PS_Create_File_Item(PS_Environment* env, PS_Item* name, PS_Item* mode, PS_Item** file);
PS_Input_Stream* PS_Open_File_Item(const LIB_String& path, PS_Item* file);
int PS_Read_File_Char(PS_Environment* env, PS_Item* file);
PS_Item* PS_Close_File_Item(PS_Environment* env, PS_Item* file);
void PS_Eexec_Begin(PS_Item* file);
bool PS_Eexec_Read_Byte(PS_Item* file, uint8_t* byte);
uint8_t PS_Eexec_Decrypt_Byte(uint8_t cipher, uint16_t* key);
uint8_t PS_Hex_Pair_To_Byte(int high, int low);
// 1 for 0-9, A-F and a-f.
inline bool PS_Is_Hex_Digit(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The character a plain content byte (or a byte of an executed string) stands for: a tab
// is a blank; the other control bytes, 127 and 128 are carriage returns.
inline int PS_Map_Plain_Byte(uint8_t b) {
    if (b == 9) return 32;
    if (b < 32 || b == 127 || b == 128) return 13;
    return b;
}
