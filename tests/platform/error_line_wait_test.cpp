// Lines on standard error never wait for a reader: with a terminal whose
// output is stopped (Ctrl+S) or a pipe that is full, each line returns at
// once; what was kept comes out, in order, once the stream takes bytes
// again, and what did not fit is counted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "platform/error_line.h"

namespace {

// Far more than a line ever takes, even on a loaded machine.
constexpr auto Patience = std::chrono::seconds(20);

// Standard error on another stream while it lives.
class StandardErrorOn {
 public:
  explicit StandardErrorOn(int stream) : saved(dup(STDERR_FILENO)) { dup2(stream, STDERR_FILENO); }
  ~StandardErrorOn() {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  StandardErrorOn(const StandardErrorOn&) = delete;
  StandardErrorOn& operator=(const StandardErrorOn&) = delete;

 private:
  int saved;
};

// Runs `write` on a thread of its own; true if it returned within the
// patience. If it did not, `release` lets it go on, so that the test ends.
bool ReturnsAtOnce(const std::function<void()>& write, const std::function<void()>& release) {
  std::packaged_task<void()> task(write);
  std::future<void> done = task.get_future();
  std::thread writer(std::move(task));
  const bool returned = done.wait_for(Patience) == std::future_status::ready;
  if (!returned) release();
  writer.join();
  return returned;
}

// Everything that can be read from `stream` now.
std::string ReadWhatIsThere(int stream) {
  const int flags = fcntl(stream, F_GETFL);
  fcntl(stream, F_SETFL, flags | O_NONBLOCK);
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(stream, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  fcntl(stream, F_SETFL, flags);
  return text;
}

std::string Numbered(int i) { return "line " + std::to_string(i) + " " + std::string(90, 'x'); }

TEST(ErrorLinesWithoutAReader, AStoppedTerminalHoldsNothingUpAndGetsTheLinesLater) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
  {
    StandardErrorOn terminal(slave);
    ASSERT_EQ(tcflow(slave, TCOOFF), 0);
    EXPECT_TRUE(ReturnsAtOnce(
        [] {
          for (int i = 0; i < 3; ++i) platform::WriteErrorLine("%s", Numbered(i).c_str());
        },
        [slave] { tcflow(slave, TCOON); }))
        << "a line waited for the stopped terminal";
    EXPECT_EQ(ReadWhatIsThere(master), "") << "the terminal's output was not stopped";
    ASSERT_EQ(tcflow(slave, TCOON), 0);
    platform::WriteErrorLine("going on");
  }
  std::string expected;
  for (int i = 0; i < 3; ++i) expected += "glimworm: " + Numbered(i) + "\n";
  expected += "glimworm: going on\n";
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  while (got.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
    got += ReadWhatIsThere(master);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, expected);
  close(master);
  close(slave);
}

TEST(ErrorLinesWithoutAReader, AFullPipeKeepsAFewLinesAndCountsTheRest) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Filled through a description of its own, so that the one standard
  // error gets stays a blocking one, as a shell's pipe is.
  const int filler = open(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string block(4096, '.');
  std::size_t filled = 0;
  ssize_t put = 0;
  while ((put = write(filler, block.data(), block.size())) > 0) filled += static_cast<std::size_t>(put);
  close(filler);
  ASSERT_GT(filled, 0u);

  constexpr int Lines = 400;  // some 40 KB: more than a few lines' worth
  {
    StandardErrorOn full(ends[1]);
    EXPECT_TRUE(ReturnsAtOnce(
        [] {
          for (int i = 0; i < Lines; ++i) platform::WriteErrorLine("%s", Numbered(i).c_str());
        },
        [&ends] { ReadWhatIsThere(ends[0]); }))
        << "a line waited for the full pipe";
    EXPECT_EQ(ReadWhatIsThere(ends[0]).size(), filled);
    platform::WriteErrorLine("going on");
  }
  close(ends[1]);
  std::string got;
  char buffer[4096];
  ssize_t read_now = 0;
  while ((read_now = read(ends[0], buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(read_now));
  close(ends[0]);

  // The first lines, whole and in order, then how many were lost, then the
  // next line.
  std::size_t at = 0;
  int kept = 0;
  while (kept < Lines && got.compare(at, 10 + Numbered(kept).size() + 1, "glimworm: " + Numbered(kept) + "\n") == 0) {
    at += 10 + Numbered(kept).size() + 1;
    ++kept;
  }
  EXPECT_GT(kept, 0) << got.substr(0, 200);
  EXPECT_LT(kept, Lines);
  EXPECT_EQ(got.substr(at), "glimworm: " + std::to_string(Lines - kept) +
                                " lines were lost: standard error could not take them\nglimworm: going on\n");
}

}  // namespace
