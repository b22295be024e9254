// The plug-ins' file-name services in their POSIX form.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ps_file_services.h"
#include "tgf_test_util.h"

namespace {

// Makes a file impossible to open for writing, also for root (the immutable flag where the
// file system and the privileges allow it, else the mode bits); undone on destruction.
class Write_Protect {
public:
    explicit Write_Protect(const std::string& path) : path_(path) {
        chmod(path.c_str(), 0444);
        if (geteuid() == 0) immutable_ = set_flag(true);
    }
    ~Write_Protect() {
        if (immutable_) set_flag(false);
        chmod(path_.c_str(), 0644);
    }
    bool Effective() const { return geteuid() != 0 || immutable_; }

private:
    bool set_flag(bool on) {
        int fd = open(path_.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }
    std::string path_;
    bool immutable_ = false;
};

std::string text_of(const LIB_String& s) { return std::string(s.Text() ? s.Text() : "", s.Length()); }

class FileServices : public Tgf_Balance_Test {
protected:
    void SetUp() override {
        Tgf_Balance_Test::SetUp();
        char pattern[] = KORRIN_BINARY_DIR "/tgf_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        old_cwd_ = buffer;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
        std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        Tgf_Balance_Test::TearDown();
    }
    std::string resolve(const char* name, const char* def) {
        LIB_String out("unchanged");
        if (!PS_Resolve_File_Path(out, LIB_String(name), LIB_String(def))) return "false:" + text_of(out);
        return text_of(out);
    }
    std::string dir_, old_cwd_;
};

TEST_F(FileServices, Completion) {
    struct { const char* name; const char* def; std::string want; } rows[] = {
        {"drawing.eps", "", dir_ + "/drawing.eps"},
        {"/dir//sub/file", "", "/dir/sub/file"},  // no "." for a missing extension
        {".PS", "/srv/art/setup.txt", "/srv/art/setup.PS"},
        {"PS_SETUP.PS", "/opt/korrin/lib/Pyxlin.so", "/opt/korrin/lib/PS_SETUP.PS"},
        {"sub/x.eps", "/srv/art/", "/srv/art/sub/x.eps"},  // relative below the default's
        {"sub/x.eps", "", dir_ + "/sub/x.eps"},
        {"/abs/x.eps", "/srv/art/", "/abs/x.eps"},
        {"my file (2).eps", "", dir_ + "/my file (2).eps"},
        {"", "", "false:unchanged"},
        {"", "/srv/art/", "false:unchanged"},
        {"", "/srv/art/a.eps", "/srv/art/a.eps"},
    };
    for (auto& r : rows) {
        EXPECT_EQ(resolve(r.name, r.def), r.want) << r.name << " | " << r.def;
    }
    LIB_String out;
    EXPECT_FALSE(PS_Resolve_File_Path(out, LIB_String("a\0b", 3, 0), LIB_String("")));  // NUL
    EXPECT_TRUE(PS_Split_File_Path(out, LIB_String("drawing.eps"), LIB_String("/srv/art/"), LIB_String(""),
                                   PS_PATH_NAME | PS_PATH_EXTENSION));
    EXPECT_EQ(text_of(out), "drawing.eps");
    EXPECT_TRUE(PS_Split_File_Path(out, LIB_String("drawing.eps"), LIB_String("/srv/art/"), LIB_String(""),
                                   PS_PATH_DRIVE | PS_PATH_DIRECTORY));
    EXPECT_EQ(text_of(out), "/srv/art/");
    EXPECT_FALSE(PS_Split_File_Path(out, LIB_String(""), LIB_String(""), LIB_String(""), PS_PATH_NAME));
}

TEST_F(FileServices, ExistenceDeleteRename) {
    { std::ofstream(dir_ + "/a b.eps") << "%!PS\n"; }
    LIB_String out;
    EXPECT_EQ(PS_File_Exists(out, LIB_String("a b.eps"), LIB_String("")), 1);
    EXPECT_EQ(text_of(out), dir_ + "/a b.eps");
    {
        // A write-protected file exists: it only has to open for reading.
        Write_Protect protect(dir_ + "/a b.eps");
        if (protect.Effective()) {
            EXPECT_EQ(std::fopen((dir_ + "/a b.eps").c_str(), "r+"), nullptr);
        }
        EXPECT_EQ(PS_File_Exists(out, LIB_String("a b.eps"), LIB_String((dir_ + "/").c_str())), 1);
    }
    EXPECT_EQ(PS_File_Exists(out, LIB_String("missing.eps"), LIB_String("")), 0);
    ASSERT_EQ(mkdir((dir_ + "/folder.eps").c_str(), 0755), 0);
    EXPECT_EQ(PS_File_Exists(out, LIB_String("folder.eps"), LIB_String("")), 0);  // not a file
    EXPECT_EQ(PS_File_Exists(out, LIB_String(""), LIB_String("")), 0);
    EXPECT_EQ(PS_File_Rename(LIB_String("a b.eps"), LIB_String("c (1).eps")), 1);
    EXPECT_EQ(PS_File_Exists(out, LIB_String("c (1).eps"), LIB_String("")), 1);
    EXPECT_EQ(PS_File_Rename(LIB_String("a b.eps"), LIB_String("d.eps")), 0);
    EXPECT_EQ(PS_File_Delete(LIB_String("c (1).eps"), LIB_String("")), 1);
    EXPECT_EQ(PS_File_Delete(LIB_String("c (1).eps"), LIB_String("")), 0);
    EXPECT_EQ(PS_File_Delete(LIB_String(""), LIB_String("")), 0);
}

}  // namespace
