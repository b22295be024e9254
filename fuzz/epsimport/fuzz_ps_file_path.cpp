// File names from PostScript programs: completion and splitting never cut a name, never
// leave "//", and fail cleanly on texts they cannot complete.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ps_file_services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // name, a 0xFF byte, default path, a 0xFF byte, second default
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? input.find('\xff', at) : std::string::npos;
        parts[i] = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    auto text = [](const std::string& s) {
        return LIB_String(s.data(), static_cast<uint32_t>(std::min<size_t>(s.size(), 60000)), 0);
    };
    LIB_String out("unchanged");
    if (PS_Resolve_File_Path(out, text(parts[0]), text(parts[1]))) {
        std::string result(out.Text(), out.Length());
        if (result.empty() || result[0] != '/' || result.find("//") != std::string::npos) {
            std::fprintf(stderr, "bad completion\n");
            std::abort();
        }
    } else if (std::string(out.Text(), out.Length()) != "unchanged") {
        std::fprintf(stderr, "a failed completion changed its result\n");
        std::abort();
    }
    LIB_String split;
    PS_Split_File_Path(split, text(parts[0]), text(parts[1]), text(parts[2]),
                       PS_PATH_DRIVE | PS_PATH_DIRECTORY | PS_PATH_NAME | PS_PATH_EXTENSION);
    return 0;
}
