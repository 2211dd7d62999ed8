// A working directory of a test's own, new and empty, removed afterwards.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace testing_win32 {

class WorkingDirectory {
 public:
  WorkingDirectory() : previous(std::filesystem::current_path()) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // create_directory returns false when the name is already taken, so the next number is tried;
    // other errors throw and end the loop.
    for (int attempt = 0;; ++attempt) {
      path = std::filesystem::temp_directory_path() /
             ("glimworm-win32-" + std::to_string(now) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(path)) break;
    }
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() {
    // Leave the directory first: Windows does not remove one that is a process's current
    // directory.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  std::filesystem::path path;

 private:
  std::filesystem::path previous;
};

}  // namespace testing_win32
