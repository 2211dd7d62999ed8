#include "platform/replay/recording_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/data_file.h"
#include "platform/replay/byte_stream.h"
#include "platform/replay/checksum.h"
#include "platform/replay/file_layout.h"

namespace platform::replay {

namespace {

const std::string Damaged = "is damaged: ";

bool Refuse(std::string& problem, const std::string& reason) {
  problem = reason;
  return false;
}

bool ReadSectionHeader(ByteReader& file, std::uint32_t expected, const char* name, ByteReader& section,
                       std::string& problem) {
  std::uint32_t tag = 0, length = 0;
  if (!file.Fixed32(tag) || !file.Fixed32(length)) return Refuse(problem, Damaged + "a section is missing");
  if (tag != expected) return Refuse(problem, Damaged + "the section " + name + " is not where it belongs");
  if (length > file.Left()) return Refuse(problem, Damaged + "the section " + name + " runs past the file's end");
  file.Part(length, section);
  return true;
}

bool ReadInfo(ByteReader& in, RecordingInfo& info, std::string& problem) {
  std::uint32_t score = 0, lives = 0;
  in.Text(info.host);
  in.Text(info.build);
  in.Fixed64(info.madeAt);
  in.Fixed32(info.frames);
  in.Fixed32(info.milliseconds);
  in.Fixed32(score);
  in.Fixed32(lives);
  if (in.Failed()) return Refuse(problem, Damaged + "its information is cut short");
  if (in.Left() != 0) return Refuse(problem, Damaged + "its information has bytes beyond its end");
  if (!PrintableText(info.host) || !PrintableText(info.build))
    return Refuse(problem, Damaged + "its host or build is not printable text");
  info.score = static_cast<std::int32_t>(score);
  info.lives = static_cast<std::int32_t>(lives);
  return true;
}

bool ReadDataFiles(ByteReader& in, std::vector<DataFileDigest>& files, std::string& problem) {
  std::uint8_t count = 0;
  in.Byte(count);
  if (count > MostDataFiles)
    return Refuse(problem, "holds an absurd count: " + std::to_string(count) + " data files, more than " +
                               std::to_string(MostDataFiles));
  for (std::uint8_t i = 0; i < count && !in.Failed(); ++i) {
    DataFileDigest file;
    in.Text(file.name);
    in.Fixed64(file.size);
    in.Fixed64(file.digest);
    if (!in.Failed() && (file.name.empty() || !PrintableText(file.name)))
      return Refuse(problem, Damaged + "a data file's name is not printable text");
    files.push_back(file);
  }
  if (in.Failed()) return Refuse(problem, Damaged + "its data files are cut short");
  if (in.Left() != 0) return Refuse(problem, Damaged + "its data files have bytes beyond their end");
  return true;
}

// Reads the play section's records into answers and stretches, keeping the
// totals within bounds as it goes.
class PlayReader {
 public:
  PlayReader(ByteReader& in, Recording& recording, std::string& problem)
      : in(in), recording(recording), problem(problem) {}

  bool Read() {
    while (in.Left() > 0) {
      std::uint8_t tag = 0;
      in.Byte(tag);
      if (!Record(static_cast<RecordTag>(tag))) return false;
      if (in.Failed()) return Refuse(problem, Damaged + in.Problem());
    }
    if (pendingCount > 0 || recording.answers.size() > begin) {
      Stretch tail;
      tail.begin = begin;
      tail.end = static_cast<std::uint32_t>(recording.answers.size());
      tail.endsFrame = false;
      if (!Add(tail, pendingCount)) return false;
    }
    return true;
  }

  std::uint64_t Frames() const { return frames; }

 private:
  bool Record(RecordTag tag) {
    Answer answer;
    std::uint32_t digest = 0, times = 1;
    switch (tag) {
      case RecordTag::MillisecondRun:
      case RecordTag::WallClockRun: {
        answer.kind = tag == RecordTag::MillisecondRun ? AnswerKind::MillisecondClock : AnswerKind::WallClock;
        std::int32_t delta = 0;
        in.Signed(delta);
        answer.value = static_cast<std::uint32_t>(delta);
        in.Number(answer.count);
        if (answer.count > 1) in.Signed(answer.more);
        return Keep(answer);
      }
      case RecordTag::QueueEmpty:
        answer.kind = AnswerKind::QueueEmpty;
        in.Number(answer.count);
        return Keep(answer);
      case RecordTag::QueueMessage:
      case RecordTag::SentMessage: {
        const bool whole = tag == RecordTag::QueueMessage;
        std::uint8_t flags = 0;
        RecordedMessage message;
        in.Byte(flags);
        in.Number(message.message);
        in.Number(message.wParam);
        in.Signed(message.lParam);
        if (whole) {
          in.Number(message.time);
          in.Signed(message.x);
          in.Signed(message.y);
        }
        const std::uint8_t known = whole ? MessageTaken | MessageToWindow : MessageToWindow;
        if ((flags & ~known) != 0) return Refuse(problem, Damaged + "a message has flags this version does not know");
        message.toWindow = (flags & MessageToWindow) != 0;
        answer.kind = whole ? AnswerKind::QueueMessage : AnswerKind::SentMessage;
        answer.call = static_cast<std::uint8_t>((flags & MessageTaken) != 0 ? QueueCall::Get : QueueCall::Peek);
        answer.more = static_cast<std::int32_t>(recording.messages.size());
        recording.messages.push_back(message);
        return Keep(answer);
      }
      case RecordTag::DisplayResult:
        answer.kind = AnswerKind::DisplayResult;
        in.Byte(answer.call);
        in.Number(answer.value);
        in.Number(answer.count);
        if (!in.Failed() && answer.call >= DisplayCallCount)
          return Refuse(problem, Damaged + "a display result names a call this version does not know");
        if (!in.Failed() && answer.value == 0)
          return Refuse(problem, Damaged + "a display call's success is written as a failure");
        return Keep(answer);
      case RecordTag::DisplayOk:
        answer.kind = AnswerKind::DisplayResult;
        answer.call = AnyDisplayCall;
        in.Number(answer.count);
        return Keep(answer);
      case RecordTag::ScreenMetric:
        answer.kind = AnswerKind::ScreenMetric;
        in.Number(answer.value);
        in.Signed(answer.more);
        in.Number(answer.count);
        return Keep(answer);
      case RecordTag::FrameEnd:
      case RecordTag::FrameEndSameDigest:
        if (tag == RecordTag::FrameEnd) {
          in.Fixed32(digest);
        } else if (frames == 0) {
          return Refuse(problem, Damaged + "its first frame has the digest of a frame before it");
        } else {
          digest = lastDigest;
        }
        return EndFrame(digest);
      case RecordTag::FrameAgain:
      case RecordTag::FrameAgainSameDigest: {
        std::uint8_t which = 0;
        in.Byte(which);
        if (tag == RecordTag::FrameAgain) {
          in.Fixed32(digest);
        } else {
          in.Number(times);
          digest = lastDigest;
        }
        if (in.Failed()) return true;
        if (which >= remembered.size())
          return Refuse(problem, Damaged + "a frame repeats a frame that was never given");
        if (recording.answers.size() > begin)
          return Refuse(problem, Damaged + "a frame repeats another in the middle of its own answers");
        if (times == 0 || times > LongestRun) return Absurd("frames again", times);
        std::rotate(remembered.begin(), remembered.begin() + which, remembered.begin() + which + 1);
        Stretch frame = remembered.front().stretch;
        frame.digest = digest;
        frame.times = times;
        return Add(frame, remembered.front().count);
      }
    }
    return Refuse(problem, Damaged + "it holds a record this version does not know");
  }

  bool Absurd(const char* what, std::uint64_t count) {
    return Refuse(problem, "holds an absurd count: " + std::to_string(count) + " " + what);
  }

  bool Keep(const Answer& answer) {
    if (in.Failed()) return true;  // told by Read
    if (answer.count == 0) return Refuse(problem, Damaged + "a run of answers holds none");
    if (answer.count > LongestRun) return Absurd("answers in one run", answer.count);
    recording.answers.push_back(answer);
    pendingCount += answer.count;
    return true;
  }

  bool EndFrame(std::uint32_t digest) {
    if (in.Failed()) return true;
    Stretch frame;
    frame.begin = begin;
    frame.end = static_cast<std::uint32_t>(recording.answers.size());
    frame.digest = digest;
    const std::uint64_t count = pendingCount;
    if (!Add(frame, count)) return false;
    if (remembered.size() == RememberedFrames) remembered.pop_back();
    remembered.insert(remembered.begin(), {frame, count});
    return true;
  }

  // Adds a stretch whose answers hold `count` single answers each time.
  bool Add(const Stretch& stretch, std::uint64_t count) {
    if (stretch.endsFrame) {
      frames += stretch.times;
      if (frames > MostFrames) return Absurd("frames", frames);
      lastDigest = stretch.digest;
    }
    answers += count * stretch.times;
    if (answers > MostAnswers) return Absurd("answers", answers);
    recording.stretches.push_back(stretch);
    begin = static_cast<std::uint32_t>(recording.answers.size());
    pendingCount = 0;
    return true;
  }

  ByteReader& in;
  Recording& recording;
  std::string& problem;
  std::uint32_t begin = 0;         // where the answers of the frame being read begin
  std::uint64_t pendingCount = 0;  // single answers read since then
  // The frames given in full that a frame may repeat, the one used last
  // first, each with its count of single answers.
  struct Remembered {
    Stretch stretch;
    std::uint64_t count = 0;
  };
  std::vector<Remembered> remembered;
  std::uint32_t lastDigest = 0;
  std::uint64_t frames = 0;
  std::uint64_t answers = 0;
};

bool Decode(const unsigned char* data, std::size_t size, Recording& recording, std::string& problem) {
  if (size < sizeof FileMagic || std::memcmp(data, FileMagic, sizeof FileMagic) != 0)
    return Refuse(problem, "is not a Glimworm recording");
  ByteReader file(data, size);
  ByteReader magic(nullptr, 0);
  file.Part(sizeof FileMagic, magic);
  std::uint16_t version = 0, flags = 0;
  std::uint32_t length = 0;
  if (!file.Fixed16(version) || !file.Fixed16(flags) || !file.Fixed32(length))
    return Refuse(problem, "is cut short: it ends inside its header");
  if (version > CutOffFormatVersion)
    return Refuse(problem, "was made by a later version of Glimworm (format " + std::to_string(version) +
                               "; this one reads format " + std::to_string(CutOffFormatVersion) + " and earlier)");
  if (version == 0) return Refuse(problem, Damaged + "its format's version is 0");
  recording.version = version;
  if (length > LargestRecordingBytes)
    return Refuse(problem, "holds an absurd count: it claims " + std::to_string(length) +
                               " bytes, more than a recording may have (" + std::to_string(LargestRecordingBytes) +
                               ")");
  if (size < length)
    return Refuse(problem,
                  "is cut short: it has " + std::to_string(size) + " of its " + std::to_string(length) + " bytes");
  if (size > length)
    return Refuse(problem, Damaged + "it has " + std::to_string(size - length) + " bytes beyond its end");
  if (length < HeaderBytes + ChecksumBytes) return Refuse(problem, Damaged + "it claims to be shorter than its header");
  std::uint32_t checksum = 0;
  ByteReader tail(data + size - ChecksumBytes, ChecksumBytes);
  tail.Fixed32(checksum);
  if (Crc32(data, size - ChecksumBytes) != checksum) return Refuse(problem, Damaged + "its checksum does not match");
  // A recording cut off says so, and why, from format 3 on; no other flags
  // are known.
  RecordingEnd end = RecordingEnd::GamesEnd;
  if (flags == CutOffEndedAtOnce && version >= CutOffFormatVersion) {
    end = RecordingEnd::EndedAtOnce;
  } else if (flags == CutOffTooLong && version >= CutOffFormatVersion) {
    end = RecordingEnd::TooLong;
  } else if (flags != 0) {
    return Refuse(problem, Damaged + "its header has flags this version does not know");
  }

  ByteReader body(nullptr, 0);
  file.Part(file.Left() - ChecksumBytes, body);
  ByteReader info(nullptr, 0), dataFiles(nullptr, 0), play(nullptr, 0);
  if (!ReadSectionHeader(body, InfoSection, "INFO", info, problem) || !ReadInfo(info, recording.info, problem))
    return false;
  recording.info.end = end;
  if (!ReadSectionHeader(body, DataSection, "DATA", dataFiles, problem) ||
      !ReadDataFiles(dataFiles, recording.dataFiles, problem))
    return false;
  if (!ReadSectionHeader(body, PlaySection, "PLAY", play, problem)) return false;
  if (body.Left() != 0) return Refuse(problem, Damaged + "it has bytes after its last section");
  PlayReader reader(play, recording, problem);
  if (!reader.Read()) return false;
  if (reader.Frames() != recording.info.frames)
    return Refuse(problem, Damaged + "it says it has " + std::to_string(recording.info.frames) + " frames but holds " +
                               std::to_string(reader.Frames()));
  return true;
}

}  // namespace

bool PrintableText(const std::string& text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool DecodeRecording(const unsigned char* data, std::size_t size, Recording& recording, std::string& problem) {
  recording = Recording();
  problem.clear();
  if (Decode(data, size, recording, problem)) return true;
  recording = Recording();
  return false;
}

bool ReadRecordingFile(const char* path, Recording& recording, std::string& problem) {
  recording = Recording();
  DataFile file(path);
  if (!file.IsOpen()) {
    problem = file.Problem();
    return false;
  }
  if (file.Size() > LargestRecordingBytes) {
    problem = "is larger than a recording may be (" + std::to_string(file.Size()) + " bytes; at most " +
              std::to_string(LargestRecordingBytes) + ")";
    return false;
  }
  std::vector<unsigned char> bytes;
  if (!file.ReadAt(0, static_cast<std::size_t>(file.Size()), bytes)) {
    problem = file.Problem();
    return false;
  }
  return DecodeRecording(bytes.data(), bytes.size(), recording, problem);
}

}  // namespace platform::replay
