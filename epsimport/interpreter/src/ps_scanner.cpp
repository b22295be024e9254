#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_stack_dict.h"

namespace {

constexpr int END = PS_END_OF_INPUT;

// Characters compare as signed bytes: 128 to 255 lie below 0.
inline int sc(int c) { return static_cast<signed char>(static_cast<uint8_t>(c)); }
inline bool is_white(int c) { return c != END && sc(c) <= 32; }
inline bool is_delimiter(int c) {
    if (sc(c) <= 32) return true;
    switch (c) {
        case '(': case ')': case '<': case '>': case '{': case '}': case '[': case ']':
        case '/': case '%':
            return true;
        default:
            return false;
    }
}
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Appends to the token text; the buffer grows by doubling and keeps at most 65535 bytes.
inline void put(LIB_String& buffer, int c) {
    uint32_t length = buffer.Length();
    if (length >= LIB_String_Max_Length) return;
    if (length >= buffer.Capacity()) {
        uint32_t grown = buffer.Capacity() < 32 ? 64 : 2u * buffer.Capacity();
        if (grown > LIB_String_Max_Length) grown = LIB_String_Max_Length;
        if (!buffer.Reserve(grown)) return;
    }
    buffer.AppendChar(static_cast<char>(c));
}

std::string text_of(const LIB_String& s) {
    return std::string(s.Text() == nullptr ? "" : s.Text(), s.Length());
}

void read_to_delimiter(PS_Environment* env, int* c, PS_Reader reader) {
    while (!is_delimiter(*c)) {
        put(env->Scan_Buffer, *c);
        *c = reader(env);
    }
}

PS_Item* scan_number(PS_Environment* env, int* c, PS_Reader reader) {
    LIB_String& buffer = env->Scan_Buffer;
    int16_t type = PS_TYPE_INTEGER;
    bool radix = false;
    do {
        if (*c == '.') type = PS_TYPE_REAL;
        put(buffer, *c);
        *c = reader(env);
    } while (is_digit(*c));
    if (*c == '.' || *c == 'E' || *c == 'e' || *c == '-' || *c == '+') {
        type = PS_TYPE_REAL;
        while (is_digit(*c) || *c == '+' || *c == '-' || *c == 'e' || *c == 'E' || *c == '.') {
            put(buffer, *c);
            *c = reader(env);
        }
    }
    if (*c == '#' && type == PS_TYPE_INTEGER) {
        radix = true;
        read_to_delimiter(env, c, reader);
    }
    if (!is_delimiter(*c)) {
        type = PS_TYPE_NAME;
        read_to_delimiter(env, c, reader);
    }
    std::string text = text_of(buffer);
    if (type == PS_TYPE_INTEGER) {
        int32_t value = 0;
        if (radix) {
            value = PS_Scan_Radix_Number(buffer, &type);
        } else {
            errno = 0;
            long long wide = std::strtoll(text.c_str(), nullptr, 10);
            if (errno == ERANGE || wide > INT32_MAX || wide < INT32_MIN) {
                // Beyond 32 bits the value is kept as a real.
                return PS_Create_Real_Item(env, static_cast<float>(std::atof(text.c_str())));
            }
            value = static_cast<int32_t>(wide);
        }
        if (type == PS_TYPE_INTEGER) return PS_Create_Integer_Item(env, value);
        return PS_Create_Name_Item(env, buffer);
    }
    if (type == PS_TYPE_REAL) {
        return PS_Create_Real_Item(env, static_cast<float>(std::atof(text.c_str())));
    }
    return PS_Create_Name_Item(env, buffer);
}

PS_Item* scan_string(PS_Environment* env, int* c, PS_Reader reader) {
    LIB_String& buffer = env->Scan_Buffer;
    int depth = 0;
    do {
        if (*c == '(') {
            if (depth > 0) put(buffer, *c);
            ++depth;
            *c = reader(env);
        } else if (*c == ')') {
            --depth;
            if (depth > 0) put(buffer, *c);
            *c = reader(env);
        } else if (*c == '\\') {
            *c = reader(env);
            switch (*c) {
                case '(': case ')': case '\\':
                    put(buffer, *c);
                    *c = reader(env);
                    break;
                case 'b': put(buffer, 8); *c = reader(env); break;
                case 'f': put(buffer, 12); *c = reader(env); break;
                case 'n': put(buffer, 10); *c = reader(env); break;
                case 'r': put(buffer, 13); *c = reader(env); break;
                case 't': put(buffer, 9); *c = reader(env); break;
                default:
                    if (*c >= '0' && *c <= '7') {
                        int value = 0;
                        for (int n = 0; n < 3 && *c >= '0' && *c <= '7'; ++n) {
                            value = value * 8 + (*c - '0');
                            *c = reader(env);
                        }
                        put(buffer, value & 0xFF);
                    }
                    // Any other character: the backslash is dropped and the character is
                    // taken as it is by the next pass.
                    break;
            }
        } else {
            put(buffer, *c);
            *c = reader(env);
        }
    } while (depth != 0 && *c != END);
    if (buffer.IsEmpty()) return PS_Create_Sized_String_Item(env, 0);
    return PS_Create_String_Item(env, buffer);
}

PS_Item* scan_hex_string(PS_Environment* env, int* c, PS_Reader reader) {
    LIB_String& buffer = env->Scan_Buffer;
    auto next_digit = [&]() {
        do {
            *c = reader(env);
        } while (!PS_Is_Hex_Digit(*c) && *c != '>' && *c != END);
    };
    for (;;) {
        next_digit();
        if (*c == '>' || *c == END) break;
        int high = *c;
        next_digit();
        if (*c == '>' || *c == END) break;  // an odd last digit is dropped
        put(buffer, PS_Hex_Pair_To_Byte(high, *c));
    }
    bool ended = *c == END;
    PS_Item* token = buffer.IsEmpty() ? PS_Create_Sized_String_Item(env, 0)
                                      : PS_Create_String_Item(env, buffer);
    if (!ended) *c = reader(env);
    return token;
}

PS_Item* scan_literal_name(PS_Environment* env, int* c, PS_Reader reader) {
    *c = reader(env);
    bool immediate = false;
    if (*c == '/') {
        immediate = true;
        *c = reader(env);
    }
    read_to_delimiter(env, c, reader);
    if (immediate) {
        PS_Item* value = nullptr;
        PS_Item* error = PS_Lookup_Text(env, env->Scan_Buffer, &value);
        if (error == nullptr && value != nullptr) {
            --value->ref_count;  // the lookup's reference: the token has its old count
            return value;
        }
        PS_Release_Item(env, &error);
    }
    return PS_Create_Literal_Name_Item(env, env->Scan_Buffer);
}

void scan_comments(PS_Environment* env, int* c, PS_Reader reader) {
    do {
        *c = reader(env);
        if (env->DSC_Enabled == 1 && *c == '%') {
            PS_Handle_DSC_Comment(env, c, reader);
        } else {
            while (*c != END && *c != 10 && *c != 13) *c = reader(env);
        }
        while (*c == 10 || *c == 13) *c = reader(env);
    } while (*c == '%');
}

}  // namespace

int32_t PS_Scan_Radix_Number(const LIB_String& text, int16_t* type) {
    std::string s = text_of(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    long base = std::strtol(begin, &end, 0);
    *type = PS_TYPE_STRING;
    if (end == begin || *end != '#' || (base != 0 && (base < 2 || base > 36))) {
        return 0;
    }
    const char* digits = end + 1;
    // A sign or blanks would be taken by strtol; radix digits have none.
    if (*digits == '\0' || *digits == '+' || *digits == '-' || sc(*digits) <= 32) {
        return 0;
    }
    char* rest = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(digits, &rest, static_cast<int>(base));
    if (rest == digits || *rest != '\0' || errno == ERANGE) {
        return 0;
    }
    *type = PS_TYPE_INTEGER;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

void PS_Scan_Token(PS_Environment* env, int* current, PS_Item** token, PS_Reader reader) {
    *token = nullptr;
    env->Scan_Buffer.SetLength(0);
    int& c = *current;
    while (is_white(c)) c = reader(env);
    switch (c) {
        case END: break;
        case '%': scan_comments(env, current, reader); break;
        case '(': *token = scan_string(env, current, reader); break;
        case '+': case '-': case '.': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            *token = scan_number(env, current, reader);
            break;
        case '/': *token = scan_literal_name(env, current, reader); break;
        case '<': *token = scan_hex_string(env, current, reader); break;
        case '[': *token = PS_Create_Mark_Item(env); c = reader(env); break;
        case ']': *token = PS_Create_Operator_Item(env, 130); c = reader(env); break;
        case '{': *token = PS_Create_Proc_Mark_Item(env); c = reader(env); break;
        case '}': *token = PS_Create_Operator_Item(env, 129); c = reader(env); break;
        default:
            put(env->Scan_Buffer, c);
            c = reader(env);
            read_to_delimiter(env, current, reader);
            *token = PS_Create_Name_Item(env, env->Scan_Buffer);
            break;
    }
    if (env->Test_Mode) {
        const LIB_String& b = env->Scan_Buffer;
        std::cout << " Scan Buffer : >";
        LIB_String_Write(std::cout, b) << "< (" << b.Length() << ") : ";
        for (uint32_t i = 0; i < b.Length(); ++i) {
            std::cout << " " << static_cast<int>(static_cast<signed char>(b.Text()[i]));
        }
        std::cout << std::endl;
    }
}
