// psrun: runs PostScript files with the EPS import's interpreter, each in a fresh
// environment made by the interpreter's start-up (with the start-up file of the data
// folder beside the program), and writes the diagnostic stream to standard output.
//
//   psrun [--files DIR] file...
//
// deletefile and renamefile act only inside DIR (given with --files); without it they are
// refused with invalidfileaccess.
//
// The exit status is 0 when every file was found and run, 1 when one was missing, 2 for
// a wrong call.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/stat.h>

#include "ps_environment.h"
#include "ps_stack_dict.h"

namespace {

std::string data_folder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "share/tarsel/";
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1) + "../share/tarsel/";
}

bool readable_file(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    std::string write_folder;
    if (argc >= 3 && std::string(argv[1]) == "--files") {
        write_folder = argv[2];
        first = 3;
    }
    if (argc <= first) {
        std::cerr << "usage: psrun [--files DIR] file..." << std::endl;
        return 2;
    }
    std::string folder = data_folder();
    int status = 0;
    for (int i = first; i < argc; ++i) {
        if (!readable_file(argv[i])) {
            std::cerr << "psrun: cannot read " << argv[i] << std::endl;
            status = 1;
            continue;
        }
        PS_Environment* env = nullptr;
        PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(folder.c_str()));
        if (env == nullptr) {
            std::cerr << "psrun: no interpreter for " << argv[i] << std::endl;
            return 1;
        }
        env->Write_Folder = LIB_String(write_folder.c_str());
        PS_Load_File(env, LIB_String(argv[i]));
        std::cout.flush();
        PS_Reset_Environment(&env);
        PS_Free_Environment(&env);
    }
    return status;
}
