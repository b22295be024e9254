// File objects: the four content forms, the character mapping, the eexec layer, paths.
#include "ps_error.h"
#include "ps_file.h"
#include "ps_file_services.h"
#include "ps_run_util.h"

namespace {

// Byte i holds bits 8*i and up, so le32(30) is 1E 00 00 00. The string is built at full size
// first, which keeps the zero bytes.
std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}
// The same loop with the index mirrored: be32(8) is 00 00 00 08.
std::string be32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[3 - i] = static_cast<char>(v >> (8 * i));
    return s;
}
std::string le16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }

// The length counts the data alone, not the six header bytes: pfb_segment(1, "ab") is 80 01 02 00
// 00 00 61 62.
std::string pfb_segment(int kind, const std::string& data) {
    return std::string{'\x80', static_cast<char>(kind)} + le32(static_cast<uint32_t>(data.size())) + data;
}
// Unlike a PFB segment, the length here includes the two kind bytes: record(1, "ab") is 00 00 00
// 04 01 00 61 62.
std::string record(uint16_t kind, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size() + 2)) + le16(kind) + data;
}

// Encrypts with the eexec cipher (the inverse of PS_Eexec_Decrypt_Byte).
std::string encrypt(const std::string& plain) {
    // Must equal the key the eexec layer starts with, or every test that reads encrypted text
    // fails.
    uint16_t r = 55665;
    std::string out;
    for (char ch : plain) {
        auto c = static_cast<uint8_t>(static_cast<uint8_t>(ch) ^ (r >> 8));
        // The key moves on with the cipher byte, not the plain one, because the decrypting side
        // must be able to follow it. The unsigned constants keep the product out of signed
        // overflow, and the cast keeps its low 16 bits.
        r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
        out += static_cast<char>(c);
    }
    return out;
}
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<uint8_t>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        // Breaks the line after every 64 digits. The cipher of the eexec test is longer than 32
        // bytes, so the reader must pass over a line end inside the data.
        if (i % 32 == 31) out += "\r\n";
    }
    return out;
}

// The environment is made after the base SetUp and freed before the base TearDown, so the steps of
// the base enclose its whole life. Tests must release their file objects before they end.
class PsFile : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Start_Environment(folder.Path());
    }
    void TearDown() override {
        PS_Free_Environment(&env);
        VM_Balance_Test::TearDown();
    }
    // Opens a file object (reference held by the test) or null.
    PS_Item* Open(const std::string& path) {
        PS_Item* name = PS_Create_String_Item(env, LIB_String(path.c_str()));
        PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
        PS_Item* file = nullptr;
        PS_Item* error = PS_Create_File_Item(env, name, mode, &file);
        PS_Free_Item(env, &name);
        PS_Free_Item(env, &mode);
        // The error item is dropped, so a failed opening shows itself to the caller only as a null
        // result.
        PS_Release_Item(env, &error);
        PS_Retain_Item(file);
        return file;
    }
    std::string Read_All(PS_Item* file, size_t limit = 1 << 20) {
        std::string out;
        // The limit is tested before the read, so a byte beyond it is never taken from the file.
        // The eexec tests depend on this to stop right in front of the delimiter.
        for (int c; out.size() < limit && (c = PS_Read_File_Char(env, file)) != PS_END_OF_INPUT;) {
            out += static_cast<char>(c);
        }
        return out;
    }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};

TEST_F(PsFile, ContentFormsYieldTheirPostScriptBytes) {
    const std::string ps = "%!PS 1 2";
    // 4 + 4 + 4 + 18 bytes make a header of 30, which is the offset it states; the 8 is the size
    // of ps. With only "%!PS" behind it, the section is cut to the 4 bytes present.
    std::string eps_header = std::string("\xC5\xD0\xD3\xC6", 4) + le32(30) + le32(8) +
                             std::string(18, 'x');
    // A PFB segment that claims 100 bytes but has 2 is dropped whole. In the record case the kind
    // 0 block states 8, which covers its length field too (4 + 2 + 2), while kinds 1 and 2 count
    // from the kind on. Kind 5 ends the content, so "no" is not read.
    struct Case {
        const char* what;
        std::string bytes;
        std::string content;
    } cases[] = {
        {"plain text", ps, ps},
        {"short file", "1 2", "1 2"},
        {"EPS with preview", eps_header + ps + "PREVIEW", ps},
        {"EPS section past the end", eps_header + "%!PS", "%!PS"},
        {"PFB segments", pfb_segment(1, "ab") + pfb_segment(2, "cd") + pfb_segment(1, "ef") + "\x80\x03",
         "abcdef"},
        {"PFB with a cut segment", pfb_segment(1, "ab") + "\x80\x02" + le32(100) + "cd", "ab"},
        {"records", record(1, "ab") + be32(8) + le16(0) + "zz" + record(2, "cd") + record(5, "") + record(1, "no"),
         "abcd"},
    };
    for (const Case& c : cases) {
        std::string path = folder.Write("f.bin", c.bytes);
        PS_Item* file = Open(path);
        ASSERT_NE(file, nullptr) << c.what;
        // The length is that of the PostScript content: 8 for the EPS with preview, though its
        // file has 45 bytes.
        EXPECT_EQ(file->value.file->length, static_cast<int32_t>(c.content.size())) << c.what;
        EXPECT_EQ(Read_All(file), c.content) << c.what;
        PS_Release_Item(env, &file);
    }
}

TEST_F(PsFile, PlainBytesAreMappedAndTheEndRepeats) {
    std::string bytes = "a\tb\nc\r\n";
    bytes += std::string{'\x04', '\x7F', '\x80', '\x81', '\xFF'};
    PS_Item* file = Open(folder.Write("m.ps", bytes));
    // One byte gives one byte: tab becomes a blank, and line feed, 04, 7F and 80 become 13. A CR
    // LF pair therefore yields two 13s, and 81 and FF pass unchanged.
    EXPECT_EQ(Read_All(file), std::string("a b\rc\r\r\r\r\r\x81\xFF"));
    EXPECT_EQ(PS_Read_File_Char(env, file), PS_END_OF_INPUT);
    EXPECT_EQ(PS_Read_File_Char(env, file), PS_END_OF_INPUT);
    EXPECT_EQ(file->value.file->input, nullptr);  // closed at the end
    // Closing a file whose input has already been closed at its end is no error, while closing
    // null returns an error item that the test must release.
    EXPECT_EQ(PS_Close_File_Item(env, file), nullptr);
    PS_Release_Item(env, &file);
    PS_Item* error = PS_Close_File_Item(env, nullptr);
    EXPECT_NE(error, nullptr);
    PS_Release_Item(env, &error);
}

TEST_F(PsFile, EexecHexAndBinaryGiveTheSamePlainText) {
    const std::string secret = "dup /Private 8 dict dup begin\r/RD{string currentfile exch readstring pop}executeonly def\r";
    // The layer discards the first four decrypted bytes, so the readable text begins at secret.
    // The first cipher byte is 11 xor D9 = C8, which is no hex digit.
    std::string cipher = encrypt("\x11\x22\x33\x44" + secret);
    struct Case {
        const char* what;
        std::string after;  // what follows the word eexec
    } cases[] = {
        {"hex after a line end", "\r\n" + hex(cipher)},
        {"binary after a line end", "\r\n" + cipher},
        {"hex with a space", " " + hex(cipher)},
    };
    for (const Case& c : cases) {
        PS_Item* file = Open(folder.Write("e.ps", "currentfile eexec" + c.after));
        ASSERT_EQ(Read_All(file, 17), "currentfile eexec");
        // For "\r\n" this takes the CR and leaves the LF, which PS_Eexec_Begin must skip; counted
        // as cipher it would spoil the binary case.
        PS_Read_File_Char(env, file);  // the delimiter the scanner takes after eexec
        PS_Eexec_Begin(file);
        EXPECT_EQ(file->value.file->eexec_active, 1) << c.what;
        EXPECT_EQ(Read_All(file, secret.size()), secret) << c.what;
        EXPECT_EQ(PS_Read_File_Char(env, file), PS_END_OF_INPUT) << c.what;
        PS_Release_Item(env, &file);
    }
    // Two blanks after eexec: the second is the first of the four bytes, so the hex digits
    // that follow are taken as binary.
    PS_Item* file = Open(folder.Write("e.ps", "eexec  " + hex(cipher)));
    // Takes "eexec" and one blank, leaving the second blank for PS_Eexec_Begin.
    Read_All(file, 6);
    PS_Eexec_Begin(file);
    EXPECT_EQ(file->value.file->eexec_binary, 1);
    PS_Release_Item(env, &file);
}

TEST_F(PsFile, CloseFileOfTheLayerGoesBackToPlainText) {
    PS_Item* file = Open(folder.Write("e.ps", "\n" + encrypt("abcdXY")));
    PS_Eexec_Begin(file);
    EXPECT_EQ(PS_Read_File_Char(env, file), 'X');
    file->value.file->eexec_active = 0;  // what closefile does while the layer is on
    // Turning the layer off does not move the read position: the next byte is the cipher byte of
    // 'Y', at index 5, now given through the plain mapping instead of decrypted. The mapping turns
    // 128 into 13.
    EXPECT_EQ(PS_Read_File_Char(env, file), static_cast<uint8_t>(encrypt("abcdXY")[5]) == 128
                                                ? 13
                                                : PS_Map_Plain_Byte(static_cast<uint8_t>(encrypt("abcdXY")[5])));
    PS_Release_Item(env, &file);
    // A file too short for the four bytes keeps the layer off.
    file = Open(folder.Write("s.ps", "\nab"));
    PS_Eexec_Begin(file);
    EXPECT_EQ(file->value.file->eexec_active, 0);
    PS_Release_Item(env, &file);
}

TEST_F(PsFile, DecryptAndHexPairs) {
    uint16_t key = 55665;
    // A zero cipher byte returns the high byte of the key, 217. The key then becomes (0 + 55665) *
    // 52845 + 22719 modulo 65536, which is 56284.
    EXPECT_EQ(PS_Eexec_Decrypt_Byte(0x00, &key), 55665 >> 8);
    EXPECT_EQ(key, static_cast<uint16_t>(55665u * 52845u + 22719u));
    EXPECT_EQ(PS_Hex_Pair_To_Byte('4', '1'), 0x41);
    EXPECT_EQ(PS_Hex_Pair_To_Byte('f', 'F'), 0xFF);
    EXPECT_EQ(PS_Hex_Pair_To_Byte('0', 'a'), 0x0A);
}

TEST_F(PsFile, NamesCompleteAgainstTheCurrentFileAndComeBack) {
    std::string main_path = folder.Write("main.eps", "%!");
    folder.Write("sub.ps", "42");
    PS_Item* outer = Open(main_path);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(LIB_String::Compare(env->Current_File_Path, main_path.c_str()), 0);
    PS_Item* inner = Open("sub.ps");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(Read_All(inner), "42");
    EXPECT_EQ(LIB_String::Compare(env->Current_File_Path, (folder.Path() + "/sub.ps").c_str()), 0);
    // Releasing a file brings back the path that was current before it was opened, so files are
    // released in the reverse order of opening.
    PS_Release_Item(env, &inner);
    EXPECT_EQ(LIB_String::Compare(env->Current_File_Path, main_path.c_str()), 0);
    PS_Release_Item(env, &outer);
    EXPECT_TRUE(env->Current_File_Path.IsEmpty());
    EXPECT_EQ(Open(folder.Path() + "/missing.ps"), nullptr);
    // Backslashes separate folders.
    std::filesystem::create_directories(folder.Path() + "/dir");
    folder.Write("dir/back.ps", "5");
    PS_Item* back = Open(folder.Path() + "\\dir\\back.ps");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Read_All(back), "5");
    PS_Release_Item(env, &back);
    EXPECT_TRUE(env->Current_File_Path.IsEmpty());
}

TEST_F(PsFile, AReadOnlyFileIsRead) {
    std::string path = folder.Write("ro.ps", "7 8");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    LIB_String completed;
    EXPECT_EQ(PS_File_Exists(completed, LIB_String(path.c_str()), LIB_String()), 1);
    Cout_Capture capture;
    PS_Load_File(env, LIB_String(path.c_str()));
    // The text lists the top of the stack first, so "7 8" shows 8 before 7.
    EXPECT_EQ(Operand_Stack_Text(env), "8\n7\n");
}

}  // namespace
