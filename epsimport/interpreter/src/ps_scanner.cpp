/*
 * Turns PostScript source characters into one token item per call. The caller's current character
 * is a lookahead: scanning starts on it and leaves it on the first character not used, so the same
 * variable has to be passed to the next call. Token text collects in Token_Text, which must be
 * flushed into the environment's Scan_Buffer before an item is made from that buffer. The scanning
 * functions are templates over the reader, so that the file on top of the execution stack can be
 * read inline while other sources go through a function pointer. A token left null means a comment
 * run or the end of input.
 */
#include <cerrno>
#include <climits>
#include <cstdint>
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
// END is kept out so that the loop skipping blanks stops at the end of input.
inline bool is_white(int c) { return c != END && sc(c) <= 32; }
inline bool is_delimiter(int c) {
    // Bytes from 128 up end a token just as a blank does: 200 becomes -56, which is below 32.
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

// The token text, collected in a local block and handed to Scan_Buffer in pieces; the
// buffer grows by doubling and keeps at most 65535 bytes.
struct Token_Text {
    explicit Token_Text(LIB_String& buffer) : out(buffer) {}
    // Borrowed, and expected to be empty at the start: c_str takes an empty buffer to mean that
    // nothing has been flushed yet.
    LIB_String& out;
    char local[1024];
    // n counts the bytes waiting in local, total all the bytes accepted so far, flushed or not.
    uint32_t n = 0;
    uint32_t total = 0;

    void put(int c) {
        // Bytes beyond the limit are dropped without a sign to the caller, so scanning still runs
        // to the end of the token.
        if (total >= LIB_String_Max_Length) return;
        // Flushing at 1023 bytes keeps the last cell of local free for the NUL that c_str writes.
        if (n == sizeof local - 1) flush();
        local[n++] = static_cast<char>(c);
        ++total;
    }
    void flush() {
        if (n == 0) return;
        uint32_t wanted = out.Length() + n;
        if (wanted > out.Capacity()) {
            // With a capacity of 0 and 1023 bytes waiting, 64 is too small, so 1023 is asked for.
            // As put limits the total, the clamp below does not cut under what is wanted.
            uint32_t grown = out.Capacity() < 32 ? 64 : 2u * out.Capacity();
            if (grown < wanted) grown = wanted;
            if (grown > LIB_String_Max_Length) grown = LIB_String_Max_Length;
            out.Reserve(grown);
        }
        out.Append(local, n);
        n = 0;
    }
    // The whole text with a closing NUL (in the local block while it fits there).
    const char* c_str(std::string& spill) {
        // Nothing was flushed, so local holds the whole text. It still has to be flushed before
        // the buffer is used for an item.
        if (out.IsEmpty()) {
            local[n] = '\0';
            return local;
        }
        flush();
        // A long text is copied into the caller's string, so the pointer lives only as long as
        // spill stays unchanged.
        spill.assign(out.Text(), out.Length());
        return spill.c_str();
    }
};

// The value of a plain decimal ([sign] digits [. digits], 15 significant digits or fewer),
// exactly as strtod gives it: the digits make an integer below 2^53 and a power of ten up to
// 10^22 is exact, so one correctly rounded division gives the correctly rounded value.
// False for any other text (strtod then reads it).
bool plain_decimal(const char* text, double* value) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint64_t m = 0;
    // A fraction of -1 means that no point has been seen; from 0 on it counts the digits after the
    // point.
    int digits = 0, significant = 0, fraction = -1;
    for (;; ++p) {
        if (is_digit(*p)) {
            ++digits;
            if (fraction >= 0) ++fraction;
            // Leading zeros do not count as significant: "0.00125" gives m = 125, 3 significant
            // digits and 5 fraction digits, hence 125 / 100000.
            if (m != 0 || *p != '0') ++significant;
            if (significant > 15) return false;
            m = m * 10 + static_cast<uint64_t>(*p - '0');
        } else if (*p == '.' && fraction < 0) {
            fraction = 0;
        } else {
            break;
        }
    }
    // The power table ends at 10^22, and a text without digits or with anything after the number,
    // such as an exponent, is left to atof.
    if (*p != '\0' || digits == 0 || fraction > 22) return false;
    const double v = static_cast<double>(m) / powers[fraction < 0 ? 0 : fraction];
    *value = negative ? -v : v;
    return true;
}

// [sign] digits of 18 or fewer, as strtoll gives them; false for any other text.
bool plain_integer(const char* text, long long* value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long v = 0;
    int digits = 0;
    for (; is_digit(*p); ++p) {
        // Eighteen digits stay below 10^18, which fits in 63 bits, so the sum cannot overflow.
        if (++digits > 18) return false;
        v = v * 10 + (*p - '0');
    }
    if (*p != '\0' || digits == 0) return false;
    *value = negative ? -v : v;
    return true;
}

// Reads the file on top of the execution stack as PS_File_Read_Char_Top does: straight from
// the content of the stream it took when made, while that file is read plain (not through
// eexec) and has bytes left; anything else goes to PS_File_Read_Char_Top, after which (the
// file may have been closed) it takes the stream again. Code that may run other PostScript
// meanwhile (the structuring comments) calls Resync afterwards.
class Top_File_Reader {
public:
    explicit Top_File_Reader(PS_Environment* env) { Resync(env); }

    int operator()(PS_Environment* env) {
        // The position advances in the stream itself, not in a copy, so a later read through the
        // function continues where the inline reads stopped.
        if (in_ != nullptr && in_->position < in_->size) return PS_Map_Plain_Byte(in_->data[in_->position++]);
        const int c = PS_File_Read_Char_Top(env);
        Resync(env);
        return c;
    }

    void Resync(PS_Environment* env) {
        // Cleared first, so every case that fails the test below takes the slow path on the next
        // read.
        in_ = nullptr;
        const PS_Item* top = PS_Stack_Peek(env->Exec_Stack, 1);
        if (top != nullptr && top->type == PS_TYPE_FILE && top->value.file != nullptr &&
            !top->value.file->eexec_active) {
            in_ = top->value.file->input;
        }
    }

private:
    // Borrowed from the file item; null means that the next character comes through
    // PS_File_Read_Char_Top.
    PS_Input_Stream* in_ = nullptr;
};

// These overloads let the templates treat both kinds of reader alike: a handler that needs a plain
// function pointer gets one, and resync does nothing where no stream pointer is cached.
PS_Reader as_function(PS_Reader reader) { return reader; }
PS_Reader as_function(const Top_File_Reader&) { return PS_File_Read_Char_Top; }
void resync(PS_Reader, PS_Environment*) {}
void resync(Top_File_Reader& reader, PS_Environment* env) { reader.Resync(env); }

std::string text_of(const LIB_String& s) {
    return std::string(s.Text() == nullptr ? "" : s.Text(), s.Length());
}

template <class Reader>
void read_to_delimiter(PS_Environment* env, Token_Text& text, int* c, Reader& reader) {
    while (!is_delimiter(*c)) {
        text.put(*c);
        *c = reader(env);
    }
}

// Starts on a sign, point or digit and settles the type as it reads: "12" stays an integer, "1.5"
// and "1e3" become reals, "16#FF" is a radix number and "12ab" ends up as a name.
template <class Reader>
PS_Item* scan_number(PS_Environment* env, Token_Text& buffer, int* c, Reader& reader) {
    int16_t type = PS_TYPE_INTEGER;
    bool radix = false;
    do {
        if (*c == '.') type = PS_TYPE_REAL;
        buffer.put(*c);
        *c = reader(env);
    } while (is_digit(*c));
    if (*c == '.' || *c == 'E' || *c == 'e' || *c == '-' || *c == '+') {
        type = PS_TYPE_REAL;
        while (is_digit(*c) || *c == '+' || *c == '-' || *c == 'e' || *c == 'E' || *c == '.') {
            buffer.put(*c);
            *c = reader(env);
        }
    }
    // Only digits seen as an integer may be a radix; "1.5#2" fails this test and becomes a name
    // below.
    if (*c == '#' && type == PS_TYPE_INTEGER) {
        radix = true;
        read_to_delimiter(env, buffer, c, reader);
    }
    // Characters left before the delimiter turn everything read so far into the start of a name.
    if (!is_delimiter(*c)) {
        type = PS_TYPE_NAME;
        read_to_delimiter(env, buffer, c, reader);
    }
    std::string spill;
    const char* text = buffer.c_str(spill);
    if (type == PS_TYPE_INTEGER) {
        int32_t value = 0;
        if (radix) {
            // The radix routine reads the buffer, not text, so the local bytes have to be moved
            // there first.
            buffer.flush();
            value = PS_Scan_Radix_Number(buffer.out, &type);
        } else {
            // errno must be cleared because plain_integer leaves it alone, and an old ERANGE would
            // otherwise turn a small integer into a real.
            errno = 0;
            long long wide = 0;
            if (!plain_integer(text, &wide)) wide = std::strtoll(text, nullptr, 10);
            if (errno == ERANGE || wide > INT32_MAX || wide < INT32_MIN) {
                // Beyond 32 bits the value is kept as a real.
                buffer.flush();
                // text is still readable after the flush, which resets only the count and leaves
                // the local bytes and their NUL in place. For example, 3000000000 becomes the real
                // 3e9.
                return PS_Create_Real_Item(env, static_cast<float>(std::atof(text)));
            }
            value = static_cast<int32_t>(wide);
        }
        buffer.flush();
        if (type == PS_TYPE_INTEGER) return PS_Create_Integer_Item(env, value);
        // Reached when the radix routine refused the text: "99#1" has a base above 36 and is
        // therefore a name.
        return PS_Create_Name_Item(env, buffer.out);
    }
    if (type == PS_TYPE_REAL) {
        double wide = 0;
        if (!plain_decimal(text, &wide)) wide = std::atof(text);
        const float value = static_cast<float>(wide);
        buffer.flush();
        return PS_Create_Real_Item(env, value);
    }
    buffer.flush();
    return PS_Create_Name_Item(env, buffer.out);
}

template <class Reader>
PS_Item* scan_string(PS_Environment* env, Token_Text& buffer, int* c, Reader& reader) {
    // Counts open parentheses. The outer pair is not stored but inner ones are, so "(a(b)c)" gives
    // a(b)c. If input ends first, the text read so far becomes the string.
    int depth = 0;
    do {
        if (*c == '(') {
            if (depth > 0) buffer.put(*c);
            ++depth;
            *c = reader(env);
        } else if (*c == ')') {
            --depth;
            if (depth > 0) buffer.put(*c);
            *c = reader(env);
        } else if (*c == '\\') {
            *c = reader(env);
            switch (*c) {
                // Stored and stepped over here, because the next pass would count a parenthesis
                // towards the depth or start another escape.
                case '(': case ')': case '\\':
                    buffer.put(*c);
                    *c = reader(env);
                    break;
                case 'b': buffer.put(8); *c = reader(env); break;
                case 'f': buffer.put(12); *c = reader(env); break;
                case 'n': buffer.put(10); *c = reader(env); break;
                case 'r': buffer.put(13); *c = reader(env); break;
                case 't': buffer.put(9); *c = reader(env); break;
                default:
                    if (*c >= '0' && *c <= '7') {
                        int value = 0;
                        // At most three octal digits are taken: \0053 gives byte 5 followed by the
                        // character 3. The mask below reduces \777, which is 511, to 255.
                        for (int n = 0; n < 3 && *c >= '0' && *c <= '7'; ++n) {
                            value = value * 8 + (*c - '0');
                            *c = reader(env);
                        }
                        buffer.put(value & 0xFF);
                    }
                    // Any other character: the backslash is dropped and the character is
                    // taken as it is by the next pass.
                    break;
            }
        } else {
            buffer.put(*c);
            *c = reader(env);
        }
    } while (depth != 0 && *c != END);
    buffer.flush();
    if (buffer.out.IsEmpty()) return PS_Create_Sized_String_Item(env, 0);
    return PS_Create_String_Item(env, buffer.out);
}

template <class Reader>
PS_Item* scan_hex_string(PS_Environment* env, Token_Text& buffer, int* c, Reader& reader) {
    // Moves to the next hex digit, skipping blanks and other characters, so "<4 8>" gives the
    // single byte 0x48. It stops on '>' and at the end of input as well.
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
        buffer.put(PS_Hex_Pair_To_Byte(high, *c));
    }
    bool ended = *c == END;
    buffer.flush();
    PS_Item* token = buffer.out.IsEmpty() ? PS_Create_Sized_String_Item(env, 0)
                                          : PS_Create_String_Item(env, buffer.out);
    // Steps over the closing '>'; at the end of input there is nothing to step over.
    if (!ended) *c = reader(env);
    return token;
}

template <class Reader>
PS_Item* scan_literal_name(PS_Environment* env, Token_Text& buffer, int* c, Reader& reader) {
    *c = reader(env);
    bool immediate = false;
    if (*c == '/') {
        immediate = true;
        *c = reader(env);
    }
    read_to_delimiter(env, buffer, c, reader);
    // The lookup and the name item below read Scan_Buffer, the same object that buffer fills.
    buffer.flush();
    if (immediate) {
        PS_Item* value = nullptr;
        PS_Item* error = PS_Lookup_Text(env, env->Scan_Buffer, &value);
        if (error == nullptr && value != nullptr) {
            --value->ref_count;  // the lookup's reference: the token has its old count
            return value;
        }
        // A doubled slash before an undefined name raises nothing here: the error item is released
        // and the text becomes a literal name.
        PS_Release_Item(env, &error);
    }
    return PS_Create_Literal_Name_Item(env, env->Scan_Buffer);
}

template <class Reader>
void scan_comments(PS_Environment* env, int* c, Reader& reader) {
    // Takes a run of comment lines together with the line ends between them. A blank before the
    // next '%' ends the run, and that comment is left to the next call.
    do {
        *c = reader(env);
        if (env->DSC_Enabled == 1 && *c == '%') {
            PS_Handle_DSC_Comment(env, c, as_function(reader));
            resync(reader, env);
        } else {
            while (*c != END && *c != 10 && *c != 13) *c = reader(env);
        }
        while (*c == 10 || *c == 13) *c = reader(env);
    } while (*c == '%');
}

}  // namespace

// Failure is reported through type, which is then PS_TYPE_STRING, and not through the result,
// since 0 is also a proper value.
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
    // A digit outside the base stops the conversion early: in "2#12" the 2 is left over, so the
    // text is refused.
    if (rest == digits || *rest != '\0' || errno == ERANGE) {
        return 0;
    }
    *type = PS_TYPE_INTEGER;
    // The low 32 bits are taken as a signed number, so 16#FFFFFFFF gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

namespace {

template <class Reader>
void scan_token(PS_Environment* env, int* current, PS_Item** token, Reader& reader) {
    *token = nullptr;
    env->Scan_Buffer.SetLength(0);
    int& c = *current;
    Token_Text text(env->Scan_Buffer);
    while (is_white(c)) c = reader(env);
    switch (c) {
        case END: break;
        case '%': scan_comments(env, current, reader); break;
        case '(': *token = scan_string(env, text, current, reader); break;
        case '+': case '-': case '.': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            *token = scan_number(env, text, current, reader);
            break;
        case '/': *token = scan_literal_name(env, text, current, reader); break;
        case '<': *token = scan_hex_string(env, text, current, reader); break;
        case '[': *token = PS_Create_Mark_Item(env); c = reader(env); break;
        case ']': *token = PS_Create_Operator_Item(env, 130); c = reader(env); break;
        case '{': *token = PS_Create_Proc_Mark_Item(env); c = reader(env); break;
        case '}': *token = PS_Create_Operator_Item(env, 129); c = reader(env); break;
        default:
            // The first character is stored without a test because a stray ')' or '>' lands here;
            // both are delimiters, and without this step the scan would not advance.
            text.put(c);
            c = reader(env);
            read_to_delimiter(env, text, current, reader);
            text.flush();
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

}  // namespace

void PS_Scan_Token(PS_Environment* env, int* current, PS_Item** token, PS_Reader reader) {
    if (reader == PS_File_Read_Char_Top && env != nullptr) {
        // Built anew for each token, so a file pushed or closed since the last call is noticed.
        Top_File_Reader top(env);
        scan_token(env, current, token, top);
    } else {
        scan_token(env, current, token, reader);
    }
}
