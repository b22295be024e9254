// Runs a check script of this folder with the Debian python in a temporary folder of the
// build tree.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class Python_Run {
public:
    Python_Run() {
        char pattern[] = KORRIN_BINARY_DIR "/tgf_python_XXXXXX";
        if (mkdtemp(pattern) != nullptr) dir_ = pattern;
    }
    ~Python_Run() {
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // Runs the script on the input text; the output lines, or none when it failed.
    std::vector<std::string> Run(const char* script, const std::string& input) {
        std::ofstream(dir_ + "/in.txt") << input;
        const char* py = std::getenv("KORRIN_PYTHON");
        std::string command = std::string(py ? py : "/usr/bin/python3") + " '" + KORRIN_SOURCE_DIR +
                              "/tests/epsimport/" + script + "' '" + dir_ + "/in.txt' '" + dir_ + "/out.txt'";
        std::vector<std::string> lines;
        if (std::system(command.c_str()) != 0) return lines;
        std::ifstream in(dir_ + "/out.txt");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string dir_;
};

