// A program started without a shell, its standard output read through a pipe. The
// process is killed and reaped when the object goes, so a failed test leaves none behind.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace d3d8_test {

// This process's environment with some variables replaced or added.
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    if (!changes.contains(text.substr(0, text.find('=')))) result.push_back(text);
  }
  for (const auto& [name, value] : changes) result.push_back(name + "=" + value);
  return result;
}

class ChildProcess {
 public:
  // Starts program (looked up on PATH) with its arguments; false when it cannot start. Its
  // standard error is appended to the file when one is named, else goes where this
  // process's goes.
  bool Start(const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment, const std::string& errorFile = {}) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (!errorFile.empty()) {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                       0644);
    }
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const bool started =
        posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (output_ >= 0) close(output_);
    output_ = pipeEnds[0];
    buffered_.clear();
    if (!started) pid_ = -1;
    return started;
  }

  ~ChildProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  // The next line of output without its newline; nothing when the output ends or the
  // time runs out first.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const size_t end = buffered_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return std::nullopt;
    }
  }

  // Everything the process writes until it closes its output.
  std::string ReadAll() {
    while (ReadSome(-1)) {
    }
    return std::exchange(buffered_, {});
  }

  bool Running() const { return pid_ > 0; }

  void Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }

  // The exit status, or -1 when the process ended by a signal.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // As Wait, but nothing when the process is still running after the time.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int status = 0;
      const pid_t ended = pid_ > 0 ? waitpid(pid_, &status, WNOHANG) : -1;
      if (ended == pid_ || ended < 0) {
        pid_ = -1;
        return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      usleep(20000);
    }
  }

 private:
  static std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
  }

  bool ReadSome(int timeoutMs) {
    pollfd ready = {output_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return false;
    char chunk[65536];
    const ssize_t count = read(output_, chunk, sizeof chunk);
    if (count <= 0) return false;
    buffered_.append(chunk, static_cast<size_t>(count));
    return true;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffered_;
};

}  // namespace d3d8_test
