// GoogleTest's own place for what a platform lacks, found before its empty
// one in the Windows build. The compilers of the win32 thread model, which
// the Windows build uses so that the game starts on Windows XP, have no
// std::mutex or std::condition_variable, and GoogleTest's Notification is
// made of them. This one waits on an atomic flag instead; GoogleTest uses
// it only in tests of its own threads, and the game's tests run on one.
#pragma once

#include <atomic>

#ifndef _GLIBCXX_HAS_GTHREADS

namespace testing {
namespace internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified.store(true); }
  void WaitForNotification() {
    while (!notified.load()) {
    }
  }

 private:
  std::atomic<bool> notified{false};
};

}  // namespace internal
}  // namespace testing

#define GTEST_HAS_NOTIFICATION_ 1

#endif
