// GoogleTest's own place for what a platform lacks, found before its empty
// one in the Windows build, and used there alone.
//
// GoogleTest is built single-threaded there, as the game's tests run on one
// thread. The compilers of the win32 thread model, which the Windows build
// uses so that the game starts on Windows XP, have no std::mutex, which its
// thread-safe build needs. And that build starts a thread of its own: the
// first time a thread keeps a value of GoogleTest's per thread (a
// SCOPED_TRACE, a failure), a watcher thread starts to clean up after that
// thread's end. A test that does so ends its program a few milliseconds
// later, and 32-bit Wine kills the whole process with SIGSEGV (exit code
// 139, after the test's own pass) when the process ends while one of its
// threads is still starting, as that watcher can be on a loaded machine.
#pragma once

#define GTEST_IS_THREADSAFE 0

namespace testing {
namespace internal {

// The owner of a kernel handle, which the death tests use on Windows and
// which GoogleTest defines only in its thread-safe build; the same class
// (auto_handle.cpp holds its functions).
class AutoHandle {
 public:
  typedef void* Handle;
  AutoHandle();
  explicit AutoHandle(Handle handle);
  ~AutoHandle();
  AutoHandle(const AutoHandle&) = delete;
  AutoHandle& operator=(const AutoHandle&) = delete;

  Handle Get() const;
  void Reset();
  void Reset(Handle handle);

 private:
  bool IsCloseable() const;

  Handle handle_;
};

}  // namespace internal
}  // namespace testing
