// The interpreter's reading and running speed. Aims: scanning 10 MB of PostScript text
// under 200 ms; running 10 MB of lines "false { 1 2.5 (abc) /n 16#FF <41> } if" under
// 500 ms; "1000000 {} repeat" under 200 ms; a 64 KB hexadecimal string under 5 ms; the
// eexec decryption of a 1 MB PFB under 20 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_stack_dict.h"

namespace {

// Times the scanner, the running of a file, an empty loop, a long hexadecimal string and eexec
// decryption, each on an environment of its own that is freed after the loop. The two scanner
// benchmarks feed characters from a string in memory through a callback and two shared variables,
// which they reset for each iteration. The others go through a scratch file or a program pushed on
// the execution stack.
struct Null_Buffer : std::streambuf {
    // Returning the character reports it as written, so the stream stays good while the text is
    // dropped.
    int overflow(int c) override { return c; }
};

// The order of the members matters: the buffer must exist before the initializer of old installs
// it. The destructor puts the old buffer back before this one is destroyed.
struct Quiet {
    Null_Buffer buffer;
    std::streambuf* old = std::cout.rdbuf(&buffer);
    ~Quiet() { std::cout.rdbuf(old); }
};

PS_Environment* start() {
    Quiet quiet;
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String("/nonexistent-korrin-folder/"));
    return env;
}

// The procedure holds several kinds of token, and false makes "if" drop it, so it is scanned and
// built but not run.
const std::string line = "false { 1 2.5 (abc) /n 16#FF <41> } if\n";

// Adds whole lines only, so the text does not break off inside a token: 268,866 lines of 39 bytes
// give 10,485,774 bytes, 14 more than 10 MiB.
std::string ten_megabytes() {
    std::string text;
    text.reserve(10u << 20);
    while (text.size() < (10u << 20)) text += line;
    return text;
}

struct Scratch {
    std::string path;
    explicit Scratch(const std::string& bytes) {
        char name[] = "/tmp/korrin-bench-psrun-XXXXXX";
        int fd = ::mkstemp(name);
        // mkstemp has already created the file; only its name is needed from here on.
        if (fd >= 0) ::close(fd);
        path = name;
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before anyone opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~Scratch() { std::remove(path.c_str()); }
};

// The callback is given only the environment, so the text and the position in it are kept here.
const std::string* text_source = nullptr;
size_t text_at = 0;
int read_text(PS_Environment*) {
    if (text_at >= text_source->size()) return PS_END_OF_INPUT;
    // The cast keeps bytes of 128 and above from turning negative where char is signed.
    return PS_Map_Plain_Byte(static_cast<uint8_t>((*text_source)[text_at++]));
}

void BM_Scan10MB(benchmark::State& state) {
    PS_Environment* env = start();
    std::string text = ten_megabytes();
    for (auto _ : state) {
        text_source = &text;
        text_at = 0;
        // The scanner carries its next character in c from call to call; a space starts it off as
        // white space before the first token.
        int c = ' ';
        do {
            PS_Item* token = nullptr;
            PS_Scan_Token(env, &c, &token, read_text);
            // A token that something else holds a reference to must not be freed here.
            if (token != nullptr && token->ref_count == 0) PS_Free_Item(env, &token);
        } while (c != PS_END_OF_INPUT);
    }
    PS_Free_Environment(&env);
}
BENCHMARK(BM_Scan10MB)->Unit(benchmark::kMillisecond);

void BM_Run10MBOfSkippedProcedures(benchmark::State& state) {
    PS_Environment* env = start();
    Scratch file(ten_megabytes());
    for (auto _ : state) {
        PS_Load_File(env, LIB_String(file.path.c_str()));
    }
    PS_Free_Environment(&env);
}
BENCHMARK(BM_Run10MBOfSkippedProcedures)->Unit(benchmark::kMillisecond);

void BM_MillionEmptyRepeats(benchmark::State& state) {
    PS_Environment* env = start();
    for (auto _ : state) {
        PS_Item* program = PS_Create_String_Item(env, LIB_String("1000000 {} repeat"));
        PS_Push_Exec_Stack(env, program);
        PS_Execute(env);
    }
    PS_Free_Environment(&env);
}
BENCHMARK(BM_MillionEmptyRepeats)->Unit(benchmark::kMillisecond);

void BM_HexString64KB(benchmark::State& state) {
    PS_Environment* env = start();
    // The loop adds 4,096 groups of 16 digits, so the string has 65,536 digits, which stand for
    // 32,768 bytes.
    std::string text = "<";
    while (text.size() < 65536) text += "0123456789abcdef";
    text += ">";
    for (auto _ : state) {
        text_source = &text;
        text_at = 0;
        int c = ' ';
        PS_Item* token = nullptr;
        PS_Scan_Token(env, &c, &token, read_text);
        benchmark::DoNotOptimize(token);
        PS_Free_Item(env, &token);
    }
    PS_Free_Environment(&env);
}
BENCHMARK(BM_HexString64KB)->Unit(benchmark::kMicrosecond);

void BM_Eexec1MBPfb(benchmark::State& state) {
    PS_Environment* env = start();
    std::string clear = "%!PS-AdobeFont-1.0: Bench\ncurrentfile eexec\r";
    std::string cipher(1u << 20, '\0');
    for (size_t i = 0; i < cipher.size(); ++i) cipher[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    // A letter that is no hexadecimal digit, at the start of the encrypted part, marks it as
    // binary rather than hexadecimal.
    cipher[0] = 'x';
    // Builds a PFB segment: the byte 0x80, the kind, and the length in four bytes, lowest first.
    // The 1 MiB cipher gets the length bytes 00 00 10 00.
    auto segment = [](int kind, const std::string& data) {
        std::string s{'\x80', static_cast<char>(kind)};
        for (int i = 0; i < 4; ++i) s += static_cast<char>(data.size() >> (8 * i));
        return s + data;
    };
    Scratch file(segment(1, clear) + segment(2, cipher) + "\x80\x03");
    for (auto _ : state) {
        PS_Item* name = PS_Create_String_Item(env, LIB_String(file.path.c_str()));
        PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
        PS_Item* object = nullptr;
        PS_Item* error = PS_Create_File_Item(env, name, mode, &object);
        PS_Free_Item(env, &name);
        PS_Free_Item(env, &mode);
        PS_Release_Item(env, &error);
        PS_Retain_Item(object);
        // Reads the 44 characters of clear text, through the carriage return after eexec, before
        // decryption is switched on.
        for (size_t i = 0; i < clear.size(); ++i) PS_Read_File_Char(env, object);
        PS_Eexec_Begin(object);
        int sum = 0;
        // The end value alone does not stop the loop; the file's input must be gone as well.
        for (int c; (c = PS_Read_File_Char(env, object)) != PS_END_OF_INPUT || object->value.file->input != nullptr;) {
            sum += c;
        }
        benchmark::DoNotOptimize(sum);
        PS_Release_Item(env, &object);
    }
    PS_Free_Environment(&env);
}
BENCHMARK(BM_Eexec1MBPfb)->Unit(benchmark::kMillisecond);

}  // namespace
