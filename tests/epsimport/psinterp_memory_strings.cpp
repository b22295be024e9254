// Memory zones, the usage accounting and LIB_String.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lib_string.h"
#include "ps_test_env.h"
#include "vm_memory.h"

namespace {

// Text() is null while a string has no block, and std::string must not be built from a null
// pointer, so an empty text stands in. Passing the length keeps NUL bytes inside the text.
std::string text_of(const LIB_String& s) { return std::string(s.Text() ? s.Text() : "", s.Length()); }

class VmMemory : public VM_Balance_Test {};

TEST_F(VmMemory, SizesBelowOneAreNeitherAllocatedNorFreed) {
    // The counter may already include other blocks, so the checks compare against this starting
    // value instead of 0.
    int32_t used = VM_State.VM_Used;
    EXPECT_EQ(VM_Alloc(0, 0), nullptr);
    EXPECT_EQ(VM_Alloc(-4, 0), nullptr);
    EXPECT_EQ(VM_State.VM_Used, used);
    void* block = VM_Alloc(8, 0);
    // The block is valid but the size is 0, so nothing is freed and its 8 bytes stay counted. It
    // is still owned here and goes back below with its real size.
    VM_Free(0, block, 0);
    EXPECT_EQ(VM_State.VM_Used, used + 8);
    VM_Free(8, block, 0);
    // A null pointer with a positive size must not lower the counter, or it would drift below what
    // is really allocated.
    VM_Free(8, nullptr, 0);
    EXPECT_EQ(VM_State.VM_Used, used);
}

TEST_F(VmMemory, CountersAndUsageLines) {
    VM_State_Record saved = VM_State;
    // Starting the peak at the current use makes it measure this test alone: 100 + 50 gives 150,
    // and freeing 100 lowers the use to 50 but leaves the peak.
    VM_State.VM_Peak = VM_State.VM_Used;
    VM_State.VM_Last_Reported = VM_State.VM_Used;
    int32_t base = VM_State.VM_Used;
    void* a = VM_Alloc(100, 0);
    void* b = VM_Alloc(50, 0);
    VM_Free(100, a, 0);
    EXPECT_EQ(VM_State.VM_Used - base, 50);
    EXPECT_EQ(VM_State.VM_Peak - base, 150);
    std::string first, second;
    Trace_Switch trace;
    {
        Cout_Capture capture;
        VM_State.VM_Used -= base;  // print the numbers of the example
        VM_State.VM_Peak -= base;
        VM_State.VM_Last_Reported -= base;
        VM_Print_Usage();
        first = capture.Text();
    }
    {
        Cout_Capture capture;
        VM_Print_Usage();
        second = capture.Text();
        // The base has to return before b is freed and the test ends, because later accounting
        // works on the same counter. The peak and the last reported value are put back from the
        // saved record instead.
        VM_State.VM_Used += base;
    }
    // The second number is the change since the previous report. The first call prints 50 - 0 = 50
    // and remembers 50, so the second call prints 50 - 50 = 0.
    EXPECT_EQ(first, "Used memory by VM_UTIL : 50 50 (max: 150)\n");
    EXPECT_EQ(second, "Used memory by VM_UTIL : 50 0 (max: 150)\n");
    VM_Free(50, b, 0);
    VM_State.VM_Peak = saved.VM_Peak;
    VM_State.VM_Last_Reported = saved.VM_Last_Reported;
}

TEST_F(VmMemory, CeilingFailsLikeAnExhaustedHeap) {
    // The ceiling is relative to the current use: the first 600 bytes fit in the 1000 left, while
    // a second 600 would need 1200 and is refused.
    VM_Set_Limit(VM_State.VM_Used + 1000);
    std::string out, untraced;
    void* ok = nullptr;
    void* refused = nullptr;
    {
        Trace_Switch trace;
        Cout_Capture capture;
        ok = VM_Alloc(600, 0);
        refused = VM_Alloc(600, 0);
        out = capture.Text();
    }
    {
        Cout_Capture capture;  // without the trace switch a refusal writes nothing
        EXPECT_EQ(VM_Alloc(600, 0), nullptr);
        untraced = capture.Text();
    }
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(out.find("Used memory by VM_UTIL : "), std::string::npos);
    // The usage line ends in a bracket and the signal line must follow it directly. The numbers
    // are left out of the check because they depend on what was allocated before.
    EXPECT_NE(out.find(")\nLIB_Signal -> 0\n"), std::string::npos) << out;
    EXPECT_EQ(untraced, "");
    {
        // The exemption holds for this scope only. The same 600 bytes that were just refused are
        // granted, although the total then passes the ceiling.
        VM_Limit_Exemption exemption;
        void* granted = VM_Alloc(600, 0);
        EXPECT_NE(granted, nullptr);
        VM_Free(600, granted, 0);
    }
    VM_Free(600, ok, 0);
    // A limit of 0 means the default limit, not that nothing may be allocated.
    VM_Set_Limit(0);
    EXPECT_EQ(VM_State.VM_Limit, VM_Default_Limit);
}

TEST_F(VmMemory, PrivateZonesOwnTheirBlocks) {
    VM_Zone zone = 0;
    ASSERT_EQ(VM_Create_Zone(&zone, 4096), 1);
    ASSERT_NE(zone, 0u);
    EXPECT_EQ(VM_Check_Zone(zone), 1);
    // Read after the zone exists, so the later comparisons count only the blocks taken from it.
    int32_t used = VM_State.VM_Used;
    void* a = VM_Alloc(64, zone);
    void* b = VM_Alloc(32, zone);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    VM_Free(32, b, zone);
    // A block the zone did not hand out is refused and the count stays.
    void* foreign = VM_Alloc(16, 0);
    {
        Trace_Switch trace;
        Cout_Capture capture;
        // The refused block still belongs to the general heap, so it must be freed again there
        // with zone 0. Otherwise its 16 bytes would remain counted.
        VM_Free(16, foreign, zone);
        EXPECT_EQ(capture.Text(), "LIB_Signal -> 0\n");
    }
    VM_Free(16, foreign, 0);
    EXPECT_EQ(VM_State.VM_Used, used + 64);
    // Destroying the zone sets the variable to 0, so the old handle is kept to check that it is no
    // longer accepted.
    VM_Zone handle = zone;
    EXPECT_EQ(VM_Destroy_Zone(&zone), 1);  // gives back the 64 bytes still in it
    EXPECT_EQ(zone, 0u);
    EXPECT_EQ(VM_State.VM_Used, used);
    {
        Cout_Capture capture;
        // Unlike the refusals, this message appears without the trace switch, which went out of
        // scope above.
        EXPECT_EQ(VM_Check_Zone(handle), 0);
        EXPECT_EQ(capture.Text(), " Heap kaputt \n Zone " + std::to_string(handle) + "\n");
    }
    // Destroying through a variable that is already 0 succeeds and leaves the general heap usable,
    // so a repeated clean-up does no harm.
    EXPECT_EQ(VM_Destroy_Zone(&zone), 1);  // zone 0
    EXPECT_EQ(VM_Check_Zone(0), 1);
}

TEST_F(VmMemory, ReallocKeepsContentsAndKeepsTheOldBlockWhenRefused) {
    auto* block = static_cast<char*>(VM_Alloc(4, 0));
    VM_Copy_Block(4, "abcd", block);
    // The old size comes before the new one. The 4 old bytes are kept and the 4 added ones are
    // zero, which the comparison over 8 bytes checks.
    auto* grown = static_cast<char*>(VM_Realloc(4, 8, block, 0));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::string(grown, 8), std::string("abcd\0\0\0\0", 8));
    void* variable = grown;
    // Only 10 more bytes are allowed, so growing from 8 to 1000 must fail.
    VM_Set_Limit(VM_State.VM_Used + 10);
    {
        Cout_Capture capture;
        EXPECT_EQ(VM_Realloc_Into(8, 1000, &variable, 0), nullptr);
    }
    VM_Set_Limit(0);
    EXPECT_EQ(variable, grown);  // still the old block, contents intact
    EXPECT_EQ(std::string(static_cast<char*>(variable), 4), "abcd");
    // A new size of 0 releases the block. The result is null here as after a refusal, so a caller
    // tells the two apart by the variable: it is null after a release and unchanged after a
    // refusal.
    EXPECT_EQ(VM_Realloc_Into(8, 0, &variable, 0), nullptr);  // freed
    EXPECT_EQ(variable, nullptr);
}

TEST_F(VmMemory, AppendFillAndCopy) {
    void* buffer = nullptr;
    int32_t used = 0;
    // The first append starts from a null buffer and a count of 0 and makes the block. The call
    // leaves the count alone, so without the next line the second append would overwrite the
    // first.
    VM_Append_Block("abc", 3, &buffer, &used, 0);
    used = 3;  // the caller advances the count
    VM_Append_Block("de", 2, &buffer, &used, 0);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), 5), "abcde");
    VM_Fill_Block(2, buffer, 'x');
    EXPECT_EQ(std::string(static_cast<char*>(buffer), 5), "xxcde");
    // Two bytes are copied and the rest up to 4 is padded with '-', so the fifth byte keeps its
    // 'e'.
    VM_Copy_Bytes(2, "12", '-', 4, buffer);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), 5), "12--e");
    VM_Zero_Block(5, buffer);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), 5), std::string(5, '\0'));
    VM_Free_Into(5, &buffer, 0);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(VM_Array_Bytes(-1, 8), -1);
    // 2^30 times 8 is 2^33, which does not fit in 32 bits. The result is -1, as for a negative
    // count, instead of a wrapped size.
    EXPECT_EQ(VM_Array_Bytes(int64_t{1} << 30, 8), -1);
    EXPECT_EQ(VM_Array_Bytes(10, 8), 80);
}

// Small blocks of the general heap are kept and handed out again; under AddressSanitizer
// the kept blocks must still report the faults the sanitizer's heap reports.
#if defined(__SANITIZE_ADDRESS__)
#define KORRIN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in its own nested condition because a preprocessor without __has_feature
// could not parse it on the line above.
#define KORRIN_TEST_ASAN 1
#endif
#endif

// The faults are plain function pointers so that the death test can run each one in a child
// process. The name only labels a failure.
struct Block_Fault {
    const char* name;
    void (*fault)();
};

void read_after_free() {
    auto* p = static_cast<volatile char*>(VM_Alloc(24, 0));
    VM_Free(24, const_cast<char*>(p), 0);
    (void)p[3];
}
void write_after_free_of_a_reused_size() {
    // Blocks of the same class given back in between: the first one still waits.
    auto* p = static_cast<volatile char*>(VM_Alloc(40, 0));
    VM_Free(40, const_cast<char*>(p), 0);
    // Each round takes a 36-byte block and gives it straight back. The write afterwards is caught
    // only if the 40-byte block is still marked as freed after all that traffic.
    for (int i = 0; i < 100; ++i) VM_Free(36, VM_Alloc(36, 0), 0);
    p[0] = 1;
}
// If the second free went unnoticed, one block could be kept twice and then handed to two owners.
void free_twice() {
    void* p = VM_Alloc(16, 0);
    VM_Free(16, p, 0);
    VM_Free(16, p, 0);
}
// Valid offsets are 0 to 19. Offset 20 still lies inside the 24-byte block, so it is reported only
// when the unused tail is marked by the requested size.
void read_past_the_bytes_asked_for() {
    // 20 bytes asked for, 24 in the block's class.
    auto* p = static_cast<volatile char*>(VM_Alloc(20, 0));
    (void)p[20];
    VM_Free(20, const_cast<char*>(p), 0);
}

TEST(VmMemoryFaults, KeptBlocksStillReportFaults) {
#ifndef KORRIN_TEST_ASAN
    GTEST_SKIP() << "needs AddressSanitizer";
#else
    // The threadsafe style runs the test binary again for the child instead of continuing from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Block_Fault faults[] = {
        {"read after free", read_after_free},
        {"write after free", write_after_free_of_a_reused_size},
        {"freed twice", free_twice},
        {"read past the size", read_past_the_bytes_asked_for},
    };
    for (const Block_Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // The pattern must match what the child writes to stderr, so dying for another reason does
        // not pass.
        EXPECT_DEATH(f.fault(), "AddressSanitizer");
    }
#endif
}

class LibString : public VM_Balance_Test {};

TEST_F(LibString, BlocksGrowExactly) {
    LIB_String s;
    EXPECT_EQ(s.Length(), 0u);
    // A new string has no block, so the first append pays for the whole of it, including the
    // length word and the NUL.
    EXPECT_EQ(s.Text(), nullptr);
    EXPECT_TRUE(s.IsEmpty());
    int32_t used = VM_State.VM_Used;
    s.Append("abc", 3);
    EXPECT_EQ(VM_State.VM_Used - used, 6);  // 3 text bytes + length word + NUL
    s.AppendChar('d');
    EXPECT_EQ(VM_State.VM_Used - used, 7);
    EXPECT_EQ(text_of(s), "abcd");
    EXPECT_EQ(s.Text()[4], '\0');
    // Positions count from 1. Position 0 and position 5 of a 4-character text yield a pointer to a
    // NUL, not null, so the result can be read without a check.
    EXPECT_EQ(*s.CharAt(0), '\0');
    EXPECT_EQ(*s.CharAt(5), '\0');
    EXPECT_EQ(*s.CharAt(2), 'b');
    // Lengthening fills the new characters with zero bytes; shortening below cuts the text but
    // keeps the block.
    s.SetLength(6);
    EXPECT_EQ(std::string(s.Text(), 6), std::string("abcd\0\0", 6));
    s.SetLength(2);
    EXPECT_EQ(text_of(s), "ab");
    EXPECT_EQ(s.Capacity(), 6u);  // never shrinks
}

TEST_F(LibString, MidFindCompareTrimReplace) {
    LIB_String hello("hello");
    // The start counts from 1. A start of 0 is taken as 1 with the full count, a count past the
    // end is cut, so 4 and 10 give "lo", and a start past the end or a count below 1 gives an
    // empty text.
    struct { int64_t start, count; const char* want; } mids[] = {
        {0, 2, "he"}, {4, 10, "lo"}, {6, 1, ""}, {2, 0, ""}, {2, -3, ""}, {1, 5, "hello"}};
    for (auto& m : mids) {
        EXPECT_EQ(text_of(LIB_String_Mid(hello, m.start, m.count)), m.want) << m.start;
    }
    // Find returns a position counted from 1, which leaves 0 free to mean not found. An empty
    // pattern is never found.
    EXPECT_EQ(hello.Find(LIB_String("ll")), 3u);
    EXPECT_EQ(hello.Find(LIB_String("")), 0u);
    EXPECT_EQ(LIB_String("lo").Find(hello), 0u);
    EXPECT_EQ(LIB_String("").Find(LIB_String("a")), 0u);
    EXPECT_EQ(hello.Find(LIB_String("o")), 5u);

    struct { const char* a; const char* b; int sign; } compares[] = {
        {"ab", "abc", -1}, {"abd", "abc", 1}, {"", "", 0}, {"abc", "ab", 1}, {"b", "abc", 1}};
    // Only the sign is compared, since the size of the result is not fixed. Each pair runs through
    // the overloads for two strings and for a plain text on either side.
    for (auto& c : compares) {
        int r = LIB_String::Compare(LIB_String(c.a), LIB_String(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
        int rt = LIB_String::Compare(LIB_String(c.a), c.b);
        EXPECT_EQ((rt > 0) - (rt < 0), c.sign);
        int tr = LIB_String::Compare(c.a, LIB_String(c.b));
        EXPECT_EQ((tr > 0) - (tr < 0), c.sign);
    }
    EXPECT_EQ(LIB_String::Compare(LIB_String(""), 'a'), -1);
    EXPECT_EQ(LIB_String::Compare(LIB_String("a"), 'a'), 0);
    // Against a single character the length decides once the first character agrees: "ab" is
    // greater than 'a', and the empty text is less.
    EXPECT_EQ(LIB_String::Compare(LIB_String("ab"), 'a'), 1);
    EXPECT_EQ(LIB_String::Compare('a', LIB_String("")), 1);
    EXPECT_EQ(LIB_String::Compare('a', LIB_String("ab")), -1);
    EXPECT_LT(LIB_String::Compare('a', LIB_String("b")), 0);

    LIB_String padded("  a b  ");
    EXPECT_EQ(text_of(LIB_String_TrimRight(padded)), "  a b");
    EXPECT_EQ(text_of(LIB_String_Trim(padded)), "a b");
    EXPECT_EQ(text_of(LIB_String_Trim(LIB_String("   "))), "");
    EXPECT_EQ(text_of(LIB_String_TrimRight(LIB_String("   "))), "");
    // Only spaces are trimmed, so tabs at the ends stay.
    EXPECT_EQ(text_of(LIB_String_Trim(LIB_String("\ta\t"))), "\ta\t");

    EXPECT_EQ(text_of(LIB_String_ReplaceAll(LIB_String("aXbXc"), LIB_String("X"), LIB_String("--"))),
              "a--b--c");
    // The search goes left to right and resumes behind each match: the first two letters become
    // "b", the last "a" is too short to match, and the result is "ba".
    EXPECT_EQ(text_of(LIB_String_ReplaceAll(LIB_String("aaa"), LIB_String("aa"), LIB_String("b"))),
              "ba");
    // An empty pattern leaves the text unchanged, as there is nothing to move past.
    EXPECT_EQ(text_of(LIB_String_ReplaceAll(LIB_String("abc"), LIB_String(""), LIB_String("z"))),
              "abc");
    EXPECT_EQ(text_of(LIB_String_ReplaceAll(LIB_String("XX"), LIB_String("X"), LIB_String(""))), "");

    EXPECT_EQ(LIB_String_Differs(LIB_String(""), ""), 0);
    EXPECT_EQ(LIB_String_Differs(LIB_String("x"), ""), 1);
    EXPECT_EQ(LIB_String_Equal(LIB_String("x"), LIB_String("x")), 1);
}

TEST_F(LibString, TextsThatAgreeUpToANulStillDiffer) {
    LIB_String a("a\0b", 3, 0);
    LIB_String b("a\0c", 3, 0);
    LIB_String c("a", 1, 0);
    // Both texts begin with "a" and a NUL, so the third byte decides. A comparison that stops at
    // the NUL would call them equal.
    EXPECT_LT(LIB_String::Compare(a, b), 0);
    EXPECT_EQ(LIB_String_Equal(a, b), 0);
    EXPECT_GT(LIB_String::Compare(a, c), 0);
    EXPECT_EQ(a.Find("\0b", 2), 2u);
}

TEST_F(LibString, LengthsPast65535AreRefused) {
    LIB_String s;
    std::string big(65535, 'x');
    ASSERT_TRUE(s.Append(big.data(), 65535));
    // The length word has two bytes, so 65535 is the largest length it can hold. One more
    // character is refused and the text stays whole.
    EXPECT_FALSE(s.AppendChar('y'));
    EXPECT_EQ(s.Length(), 65535u);
    EXPECT_EQ(s.Text()[65534], 'x');
    EXPECT_FALSE(s.Reserve(65536));
    EXPECT_FALSE(s.SetLength(70000));
    EXPECT_EQ(s.Length(), 65535u);
    LIB_String t("abc");
    // 3 + 65535 is 65538, which would wrap to 2 in a 16-bit length. The append is refused as a
    // whole, not cut to what fits.
    EXPECT_FALSE(t.Append(big.data(), 65535));
    EXPECT_EQ(text_of(t), "abc");
}

TEST_F(LibString, ConcatenationsAndCopies) {
    LIB_String a("ab"), b("cd");
    EXPECT_EQ(text_of(LIB_String_Concat(a, b)), "abcd");
    EXPECT_EQ(text_of(LIB_String_Concat(a, "x")), "abx");
    // A null text counts as empty. The cast picks the overload, because a bare nullptr would not
    // name the type.
    EXPECT_EQ(text_of(LIB_String_Concat(a, static_cast<const char*>(nullptr))), "ab");
    EXPECT_EQ(text_of(LIB_String_Concat(a, 'z')), "abz");
    EXPECT_EQ(text_of(LIB_String_Concat("x", b)), "xcd");
    EXPECT_EQ(text_of(LIB_String_Concat('z', b)), "zcd");
    LIB_String into("old");
    LIB_String_Concat_Into(into, into, b);  // the result may be an operand
    EXPECT_EQ(text_of(into), "oldcd");
    LIB_String_Concat_Into(into, 'q', into);
    EXPECT_EQ(text_of(into), "qoldcd");
    // The source is the string being grown, so its bytes have to survive the move to a larger
    // block.
    a.AppendString(a);
    EXPECT_EQ(text_of(a), "abab");
    LIB_String copy(a);
    a.AssignText("x");
    EXPECT_EQ(text_of(copy), "abab");
    EXPECT_EQ(text_of(a), "x");
    a.Append(a.Text(), 1);  // bytes of its own block across a growth
    EXPECT_EQ(text_of(a), "xx");

    VM_Zone zone = 0;
    ASSERT_EQ(VM_Create_Zone(&zone, 0), 1);
    LIB_String* record = LIB_String_New(LIB_String("name"), zone);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Zone(), zone);
    EXPECT_EQ(text_of(*record), "name");
    // The record lives in the zone, so it must be deleted first; destroying the zone gives back
    // every block still in it.
    LIB_String_Delete(record);
    VM_Destroy_Zone(&zone);
}

TEST_F(LibString, WriteAndReadLines) {
    std::istringstream in("ab\ncd\n\nlast");
    LIB_String line;
    std::string got;
    // The result is true only for a line closed by a newline, so the empty third line counts,
    // while the unclosed "last" ends the loop with its text still in the variable.
    while (LIB_String_ReadLine(in, line)) {
        got += "[" + text_of(line) + "]";
    }
    EXPECT_EQ(got, "[ab][cd][]");
    EXPECT_EQ(text_of(line), "last");  // the end of the stream ends the last line
    std::ostringstream out;
    // Writing goes by length, so the NUL is written too. The string without a block below adds
    // nothing.
    LIB_String_Write(out, LIB_String("a\0b", 3, 0));
    LIB_String_Write(out, LIB_String());
    EXPECT_EQ(out.str(), std::string("a\0b", 3));
}

}  // namespace
