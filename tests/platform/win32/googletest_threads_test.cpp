// GoogleTest starts no thread of its own in the Windows test programs. A
// thread that starts as a program ends makes 32-bit Wine kill the whole
// process (SIGSEGV, exit code 139, after the test's own pass), and
// GoogleTest's thread-safe build starts one the first time a thread keeps a
// value of its per thread, as a SCOPED_TRACE does.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>
// clang-format off
#include <tlhelp32.h>
// clang-format on

#include <cstddef>

namespace {

std::size_t ThreadsOfThisProcess() {
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  std::size_t count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
  }
  ::CloseHandle(snapshot);
  return count;
}

// On a thread that GoogleTest has not met before: a trace, an expected
// failure, and the count while both are fresh.
DWORD WINAPI TraceAndCount(LPVOID threads) {
  {
    SCOPED_TRACE("kept per thread");
    EXPECT_NONFATAL_FAILURE(ADD_FAILURE() << "reported per thread", "reported per thread");
  }
  *static_cast<std::size_t*>(threads) = ThreadsOfThisProcess();
  return 0;
}

TEST(GoogleTest, KeepsItsPerThreadValuesWithoutAThreadOfItsOwn) {
  const std::size_t before = ThreadsOfThisProcess();
  ASSERT_GE(before, 1u);
  std::size_t during = 0;
  const HANDLE thread = ::CreateThread(nullptr, 0, TraceAndCount, &during, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(::WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  ::CloseHandle(thread);
  EXPECT_EQ(during, before + 1) << "the test's own thread, and no other";
}

}  // namespace
