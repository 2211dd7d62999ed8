// Whatever a file holds, reading it as a recording either gives a sound
// recording or refuses it with one reason, and leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "answer_log.h"
#include "platform/replay/byte_stream.h"
#include "platform/replay/checksum.h"
#include "platform/replay/file_layout.h"
#include "platform/replay/recording_reader.h"
#include "tests/support/temporary_directory.h"

using namespace replay_testing;
using Bytes = std::vector<unsigned char>;

namespace {

// A small sound recording: two frames of a few answers each, the second a
// repeat of the first, and the game's end.
Bytes GoodFile() {
  AnswerLog log;
  log.WallSeconds(1'766'000'000);
  for (int frame = 0; frame < 2; ++frame) {
    log.QueueEmpty();
    log.Milliseconds(40);
    log.Display(DisplayCall::Flip, 0);
    log.Frame(9);
  }
  log.SentMessage({true, 0x0010, 0, 0, 0, 0, 0});
  return log.File({"Linux", "test", 1, 0, 0, 0, 3}, {{"level01.lvl", 4, 5}});
}

// Puts the length and the checksum right again after a change, so that the
// reader looks past them at what the change did.
Bytes Sealed(Bytes file) {
  const std::uint32_t size = static_cast<std::uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) file[12 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(size >> (8 * i));
  const std::uint32_t crc = Crc32(file.data(), file.size() - ChecksumBytes);
  for (int i = 0; i < 4; ++i)
    file[file.size() - ChecksumBytes + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
  return file;
}

// A whole file around a play section of the caller's, with `frames` frames
// said in its information and `host` as its host.
Bytes FileAround(const Bytes& play, std::uint32_t frames, const std::string& host = "Linux") {
  Bytes info, data, file;
  ByteWriter infoOut(info);
  infoOut.Text(host);
  infoOut.Text("test");
  infoOut.Fixed64(0);
  infoOut.Fixed32(frames);
  infoOut.Fixed32(0);
  infoOut.Fixed32(0);
  infoOut.Fixed32(0);
  data.push_back(0);
  ByteWriter out(file);
  for (unsigned char byte : FileMagic) out.Byte(byte);
  out.Fixed16(1);
  out.Fixed16(0);
  out.Fixed32(0);
  const std::pair<std::uint32_t, const Bytes*> sections[] = {
      {InfoSection, &info}, {DataSection, &data}, {PlaySection, &play}};
  for (const auto& [name, bytes] : sections) {
    out.Fixed32(name);
    out.Fixed32(static_cast<std::uint32_t>(bytes->size()));
    out.Bytes(*bytes);
  }
  out.Fixed32(0);
  return Sealed(file);
}

Bytes Play(std::initializer_list<unsigned> bytes) { return Bytes(bytes.begin(), bytes.end()); }

// The play section's records, byte by byte: a variable-length number, and
// the tags.
Bytes Number(std::uint32_t value) {
  Bytes bytes;
  ByteWriter(bytes).Number(value);
  return bytes;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Bytes EmptyLooks = Play({0x03});
const Bytes FrameEnd = Play({0x10, 1, 0, 0, 0});
const Bytes AgainSame = Play({0x13, 0});

struct BadFile {
  const char* name;
  std::function<Bytes()> make;
  std::string problem;
};

const BadFile BadFiles[] = {
    {"Empty", [] { return Bytes(); }, "is not a Glimworm recording"},
    {"Text",
     [] {
       return Play({'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
     },
     "is not a Glimworm recording"},
    {"MagicOnly", [] { return Bytes(FileMagic, FileMagic + 8); }, "is cut short: it ends inside its header"},
    {"CutInHalf",
     [] {
       Bytes file = GoodFile();
       file.resize(file.size() / 2);
       return file;
     },
     "is cut short: it has 70 of its 140 bytes"},
    {"LastByteMissing",
     [] {
       Bytes file = GoodFile();
       file.pop_back();
       return file;
     },
     "is cut short: it has 139 of its 140 bytes"},
    {"ByteBeyondItsEnd",
     [] {
       Bytes file = GoodFile();
       file.push_back(0);
       return file;
     },
     "is damaged: it has 1 bytes beyond its end"},
    {"ByteChanged",
     [] {
       Bytes file = GoodFile();
       file[file.size() - 10] ^= 0x04;
       return file;
     },
     "is damaged: its checksum does not match"},
    {"LaterVersion",
     [] {
       Bytes file = GoodFile();
       file[8] = 4;
       return Sealed(file);
     },
     "was made by a later version of Glimworm (format 4; this one reads format 3 and earlier)"},
    {"VersionZero",
     [] {
       Bytes file = GoodFile();
       file[8] = 0;
       return Sealed(file);
     },
     "is damaged: its format's version is 0"},
    {"UnknownFlags",
     [] {
       Bytes file = GoodFile();
       file[10] = 4;
       return Sealed(file);
     },
     "is damaged: its header has flags this version does not know"},
    {"CutOffForTwoReasons",
     [] {
       Bytes file = GoodFile();
       file[8] = 3;
       file[10] = 3;
       return Sealed(file);
     },
     "is damaged: its header has flags this version does not know"},
    {"CutOffInAFormatBeforeTheFlags",
     [] {
       Bytes file = GoodFile();
       file[10] = 1;
       return Sealed(file);
     },
     "is damaged: its header has flags this version does not know"},
    {"ClaimsAHundredMegabytes",
     [] {
       Bytes file = GoodFile();
       file[15] = 6;
       return file;
     },
     "holds an absurd count: it claims 100663436 bytes, more than a recording may have (33554432)"},
    {"SectionsOutOfOrder",
     [] {
       Bytes file = GoodFile();
       file[16] = 'D';
       return Sealed(file);
     },
     "is damaged: the section INFO is not where it belongs"},
    {"HostThatMovesTheTerminal", [] { return FileAround(FrameEnd, 1, "\x1b[2J"); },
     "is damaged: its host or build is not printable text"},
    {"FewerFramesThanItSays", [] { return FileAround(FrameEnd, 3); },
     "is damaged: it says it has 3 frames but holds 1"},
    {"RunOfNone", [] { return FileAround(EmptyLooks + Number(0), 0); }, "is damaged: a run of answers holds none"},
    {"RunTooLong", [] { return FileAround(EmptyLooks + Number(LongestRun + 1), 0); },
     "holds an absurd count: 16777217 answers in one run"},
    {"TooManyFrames",
     [] {
       Bytes play = FrameEnd;
       for (int i = 0; i < 4; ++i) play = play + AgainSame + Number(LongestRun);
       return FileAround(play, 0);
     },
     "holds an absurd count: 67108865 frames"},
    {"TooManyAnswers",
     [] {
       Bytes play = EmptyLooks + Number(LongestRun) + FrameEnd;
       for (int i = 0; i < 2; ++i) play = play + AgainSame + Number(LongestRun / 2);
       return FileAround(play, 0);
     },
     "holds an absurd count: 140737505132544 answers"},
    {"FrameAgainBeforeAnyFrame", [] { return FileAround(AgainSame + Number(1), 1); },
     "is damaged: a frame repeats a frame that was never given"},
    {"FrameAgainInsideAFrame", [] { return FileAround(FrameEnd + EmptyLooks + Number(1) + AgainSame + Number(1), 2); },
     "is damaged: a frame repeats another in the middle of its own answers"},
    {"FirstFrameWithTheDigestBefore", [] { return FileAround(Play({0x11}), 1); },
     "is damaged: its first frame has the digest of a frame before it"},
    {"UnknownRecord", [] { return FileAround(Play({0x7F}), 0); },
     "is damaged: it holds a record this version does not know"},
    {"UnknownDisplayCall",
     [] {
       return FileAround(Play({0x06, 200, 0, 1}), 0);
     },
     "is damaged: a display result names a call this version does not know"},
    {"NumberBeyond32Bits",
     [] {
       return FileAround(Play({0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), 0);
     },
     "is damaged: a number in it runs beyond 32 bits"},
    {"RecordCutShort",
     [] {
       return FileAround(Play({0x10, 1, 2}), 0);
     },
     "is damaged: it ends in the middle of a record"},
};

class BadRecording : public testing::TestWithParam<BadFile> {};

TEST_P(BadRecording, IsRefusedWithItsReason) {
  const Bytes file = GetParam().make();
  Recording recording;
  recording.answers.resize(3);  // from an earlier reading: must not stay
  std::string problem;
  EXPECT_FALSE(DecodeRecording(file.data(), file.size(), recording, problem));
  EXPECT_EQ(problem, GetParam().problem);
  EXPECT_TRUE(recording.answers.empty() && recording.stretches.empty() && recording.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadRecording, testing::ValuesIn(BadFiles),
                         [](const testing::TestParamInfo<BadFile>& file) { return std::string(file.param.name); });

TEST(BadRecording, TheGoodFileTheCasesStartFromIsRead) {
  const Bytes file = GoodFile();
  Recording recording;
  std::string problem;
  ASSERT_TRUE(DecodeRecording(file.data(), file.size(), recording, problem)) << problem;
  EXPECT_EQ(file.size(), 140u);
  EXPECT_EQ(recording.info.frames, 2u);
}

// The files that are no recordings at all never get read, or not beyond
// what the bound allows.
TEST(RecordingFile, IsReadOnlyWhenItCanBeARecording) {
  const std::filesystem::path directory = testing_support::MakeTemporaryDirectory("glimworm-replay-files");
  const std::filesystem::path huge = directory / "huge.gwrec";
  { std::ofstream(huge, std::ios::binary) << "GLIMWREC"; }
  std::filesystem::resize_file(huge, LargestRecordingBytes + 1);
  const std::filesystem::path good = directory / "good.gwrec";
  {
    const Bytes bytes = GoodFile();
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const struct {
    std::filesystem::path path;
    std::string problem;
  } cases[] = {
      {directory / "missing.gwrec", "was not found"},
      {directory, "is a directory, not a regular file"},
      {huge, "is larger than a recording may be (33554433 bytes; at most 33554432)"},
      {good, ""},
  };
  for (const auto& file : cases) {
    Recording recording;
    std::string problem;
    EXPECT_EQ(ReadRecordingFile(file.path.string().c_str(), recording, problem), file.problem.empty()) << file.path;
    EXPECT_EQ(problem, file.problem) << file.path;
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
