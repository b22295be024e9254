/*
 * Runs a program to its end and returns its exit code. RunProcess puts the input text in a
 * temporary file, opens the output file for appending, gives both to posix_spawn as standard
 * streams, closes its own copies and waits. Failures go through fail, which sets the message and
 * yields -1.
 */
#include "process_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace platform {

namespace {
// posix_spawn_file_actions_t with its destruction.
struct FileActions {
  posix_spawn_file_actions_t a;
  FileActions() { posix_spawn_file_actions_init(&a); }
  ~FileActions() { posix_spawn_file_actions_destroy(&a); }
};

// The standard input of the child: an unnamed temporary file holding the text.
std::FILE* input_file(const std::string& text) {
  std::FILE* f = std::tmpfile();
  if (!f) return nullptr;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    std::fclose(f);
    return nullptr;
  }
  // The child shares this file offset, so without the rewind it would start reading at the end of
  // the text.
  if (std::fflush(f) != 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

int fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return -1;
}
}  // namespace

int RunProcess(const ProcessRequest& request, std::string* error) {
  if (request.argv.empty() || request.argv[0].empty()) return fail(error, "no program given");
  if (request.argv[0].find('/') == std::string::npos)
    return fail(error, "the program \"" + request.argv[0] + "\" is not given by its path");
  std::FILE* in = input_file(request.input);
  if (!in) return fail(error, std::string("no standard input for the program: ") + std::strerror(errno));
  int out = -1;
  if (!request.output.empty()) {
    out = ::open(request.output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) {
      // Saved first, because fclose may change errno.
      const int e = errno;
      std::fclose(in);
      return fail(error, "cannot open \"" + request.output + "\": " + std::strerror(e));
    }
  }
  FileActions actions;
  int rc = posix_spawn_file_actions_adddup2(&actions.a, fileno(in), 0);
  if (rc == 0 && out >= 0) rc = posix_spawn_file_actions_adddup2(&actions.a, out, 1);
  // Errors and normal output share one open file and so one position; with no output file the
  // child keeps the caller's streams.
  if (rc == 0 && out >= 0) rc = posix_spawn_file_actions_adddup2(&actions.a, out, 2);
  if (rc == 0 && !request.directory.empty())
    rc = posix_spawn_file_actions_addchdir_np(&actions.a, request.directory.c_str());
  std::vector<char*> argv;
  // The pointers lead into request.argv, which outlives the spawn; the list must end in a null
  // pointer.
  for (const std::string& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (rc == 0) rc = posix_spawn(&pid, argv[0], &actions.a, nullptr, argv.data(), environ);
  std::fclose(in);
  if (out >= 0) ::close(out);
  if (rc != 0) return fail(error, "cannot start \"" + request.argv[0] + "\": " + std::strerror(rc));
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // A signal that merely interrupts the wait is no failure, so the wait is repeated.
    if (errno != EINTR) return fail(error, std::string("lost the program: ") + std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // The shell's convention: a child killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return fail(error, "the program ended in an unknown way");
}

}  // namespace platform
