// The eexec layer against fontTools: the plain text of every lmodern PFB, read through a
// file object after eexec, equals fontTools' decryption of its binary segments.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ps_file.h"
#include "ps_run_util.h"

namespace {

// Compares this interpreter's eexec decryption with fontTools' on the installed lmodern fonts. A
// Python script first writes one .plain file per font; the test then opens each font as a file
// object, reads past its clear text, starts eexec and collects the decrypted characters. The
// segment lengths come from the little-endian fields of the PFB headers, read here through
// unsigned bytes so that values above 127 are not sign-extended.
uint32_t le32_at(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// A file that cannot be opened gives an empty string, which the size assertions then catch.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PsEexecFontTools, LmodernPlainTextsAgree) {
    const std::string folder_lm = "/usr/share/texmf/fonts/type1/public/lm";
    std::vector<std::string> fonts;
    for (const auto& entry : std::filesystem::directory_iterator(folder_lm)) {
        if (entry.path().extension() == ".pfb") fonts.push_back(entry.path().string());
    }
    std::sort(fonts.begin(), fonts.end());
    ASSERT_GT(fonts.size(), 50u) << "the lmodern fonts are needed";
    Temp_Folder out;
    std::string command = "/usr/bin/python3 '" + std::string(KORRIN_SOURCE_DIR) +
                          "/tests/epsimport/eexec_fonttools.py' '" + out.Path() + "'";
    for (const std::string& f : fonts) command += " '" + f + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    PS_Environment* env = Start_Environment(out.Path());
    for (const std::string& font : fonts) {
        std::string bytes = read_file(font);
        // Two segment headers of 6 bytes each are the least that the length reads below need.
        ASSERT_GE(bytes.size(), 12u);
        uint32_t clear_length = le32_at(bytes, 2);
        // The second header follows the first header and its data. With a clear length of 1000 it
        // starts at 1006, and its length field is at 1008.
        uint32_t cipher_length = le32_at(bytes, 6 + clear_length + 2);
        std::string expected =
            read_file(out.Path() + "/" + std::filesystem::path(font).stem().string() + ".plain");
        // eexec encryption puts four random bytes before the text, and they are dropped on
        // decryption.
        ASSERT_EQ(expected.size(), cipher_length - 4) << font;

        PS_Item* name = PS_Create_String_Item(env, LIB_String(font.c_str()));
        PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
        PS_Item* file = nullptr;
        PS_Item* error = PS_Create_File_Item(env, name, mode, &file);
        PS_Free_Item(env, &name);
        PS_Free_Item(env, &mode);
        ASSERT_EQ(error, nullptr) << font;
        PS_Retain_Item(file);
        // Only the clear text is counted, not the 6 header bytes, so the file object must hand out
        // segment contents alone.
        for (uint32_t i = 0; i < clear_length; ++i) PS_Read_File_Char(env, file);
        PS_Eexec_Begin(file);
        ASSERT_EQ(file->value.file->eexec_binary, 1) << font;
        std::string plain;
        plain.reserve(expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            plain += static_cast<char>(PS_Read_File_Char(env, file));
        }
        EXPECT_TRUE(plain == expected) << font;
        PS_Release_Item(env, &file);
    }
    PS_Free_Environment(&env);
}

}  // namespace
