// The data files: only a regular file is read, opening never waits, and a
// read never goes beyond what it asks for or what the file held.
#include "platform/data_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/shared/bmp_file.h"

using namespace platform;

namespace {

// The bytes that this process has read from files so far, as the kernel
// counts them (rchar): what a read took, whatever the machine's load.
std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  ADD_FAILURE() << "no rchar in /proc/self/io";
  return 0;
}

// A fresh directory that is the working directory while this lives, open
// to every user, so that a run under another user can look into it.
class Scratch {
 public:
  Scratch() : previous(std::filesystem::current_path()) {
    char name[] = "/tmp/glimworm-data-file-XXXXXX";
    path = mkdtemp(name);
    std::filesystem::permissions(path, std::filesystem::perms::all);
    std::filesystem::current_path(path);
  }
  ~Scratch() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, previous;
};

void Write(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

struct Case {
  const char* name;
  void (*arrange)();  // lays out "data" in the working directory
  const char* problem;
};

const Case Unreadable[] = {
    {"Missing", [] {}, "was not found"},
    {"Directory", [] { std::filesystem::create_directory("data"); }, "is a directory, not a regular file"},
    // A named pipe with no writer: an ordinary open would wait for one forever.
    {"NamedPipe", [] { ASSERT_EQ(mkfifo("data", 0644), 0); }, "is a named pipe, not a regular file"},
    {"Device", [] { std::filesystem::create_symlink("/dev/zero", "data"); }, "is a device, not a regular file"},
    {"Socket",
     [] {
       const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strcpy(address.sun_path, "data");
       ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
       close(listening);
     },
     "is a socket, not a regular file"},
    {"LinkToNothing", [] { std::filesystem::create_symlink("nowhere", "data"); }, "was not found"},
    {"InsideAFile", [] { Write("file", "x"); }, "could not be read: Not a directory"},
};

class UnreadableDataFiles : public ::testing::TestWithParam<Case> {
 protected:
  Scratch scratch;
};

TEST_P(UnreadableDataFiles, AreToldAndNotRead) {
  GetParam().arrange();
  const char* name = std::string(GetParam().name) == "InsideAFile" ? "file/data" : "data";
  // Opening waits for nothing: no writer of a pipe, no device. A wait
  // would be one without end; the bound is far beyond a loaded machine's
  // slowest open.
  const auto start = std::chrono::steady_clock::now();
  const DataFileContents contents = ReadDataFile(name, 100);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(contents.read);
  EXPECT_EQ(contents.problem, GetParam().problem);
  EXPECT_EQ(contents.missing, GetParam().problem == std::string("was not found"));
  EXPECT_TRUE(contents.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Each, UnreadableDataFiles, ::testing::ValuesIn(Unreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFiles, AreReadUpToTheLimitFromTheStartOrAnyPlace) {
  Scratch scratch;
  Write("data", "0123456789");
  EXPECT_EQ(ReadDataFile("data", 4).bytes, (std::vector<unsigned char>{'0', '1', '2', '3'}));
  EXPECT_EQ(ReadDataFile("data", 100).bytes.size(), 10u) << "a short file gives what it has";
  Write("empty", "");
  EXPECT_TRUE(ReadDataFile("empty", 100).read);

  DataFile file("data");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10u);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(file.ReadAt(8, 5, bytes));
  EXPECT_EQ(bytes, (std::vector<unsigned char>{'8', '9'}));
  ASSERT_TRUE(file.ReadAt(10, 5, bytes));
  EXPECT_TRUE(bytes.empty());
  // What is added after the opening is not read: the size was taken then.
  std::ofstream("data", std::ios::app) << "more";
  ASSERT_TRUE(file.ReadAt(0, 100, bytes));
  EXPECT_EQ(bytes.size(), 10u);
}

TEST(DataFiles, WithoutPermissionAreToldAsSuch) {
  Scratch scratch;
  Write("data", "secret");
  std::filesystem::permissions("data", std::filesystem::perms::none);
  // Root reads every file: the case is looked at as a user without rights.
  EXPECT_EXIT(
      {
        if (geteuid() == 0) {
          const passwd* nobody = getpwnam("nobody");
          if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) std::_Exit(2);
        }
        const DataFileContents contents = ReadDataFile("data", 100);
        std::_Exit(
            !contents.read && !contents.missing && contents.problem == "could not be read: Permission denied" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A 3 GB file of which only the first bytes are written: a picture whose
// header claims 640 x 39 pixels is read as far as they go, and the rest of
// the file is never looked at.
TEST(DataFiles, ASparsePictureIsReadOnlyAsFarAsItsPixels) {
  Scratch scratch;
  std::vector<unsigned char> bytes(54, 0);
  const auto put = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(10, 54);
  put(14, 40);
  put(18, 640);
  put(22, 39);
  bytes[26] = 1;
  bytes[28] = 24;
  std::ofstream("title.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 54);
  std::filesystem::resize_file("title.bmp", std::uintmax_t{3} << 30);

  const std::uint64_t before = BytesReadSoFar();
  PixelGrid picture;
  std::string problem;
  ASSERT_TRUE(ReadBmpFile("title.bmp", picture, problem)) << problem;
  // The header and 39 rows of 1,920 bytes; the 3 GB would be seen here
  // however fast the machine reads a hole.
  EXPECT_LT(BytesReadSoFar() - before, std::uint64_t{1} << 20);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 39);

  // A header that claims more than the file holds, at any size, is refused
  // before anything is sought for it.
  put(18, 100000);
  put(22, 100000);
  std::fstream("title.bmp", std::ios::binary | std::ios::in | std::ios::out)
      .write(reinterpret_cast<const char*>(bytes.data()), 54);
  EXPECT_FALSE(ReadBmpFile("title.bmp", picture, problem));
  EXPECT_EQ(problem, "is not a bitmap: its header claims 100000 x 100000 pixels, more than its 3221225472 bytes hold");
}

}  // namespace
