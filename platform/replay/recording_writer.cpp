#include "platform/replay/recording_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/replay/byte_stream.h"
#include "platform/replay/checksum.h"
#include "platform/replay/file_layout.h"

namespace platform::replay {

namespace {

void Tag(ByteWriter& out, RecordTag tag) { out.Byte(static_cast<std::uint8_t>(tag)); }

void Section(ByteWriter& out, std::uint32_t name, const std::vector<unsigned char>& payload) {
  out.Fixed32(name);
  out.Fixed32(static_cast<std::uint32_t>(payload.size()));
  out.Bytes(payload);
}

// What a file holds besides its play section, at most: the header, the
// sections' names and lengths, the information with its two longest texts,
// the most data files with the longest names, the checksum.
constexpr std::size_t MostBytesBesidesPlay =
    HeaderBytes + 3 * 8 + (2 * 256 + 8 + 4 * 4) + (1 + MostDataFiles * (256 + 8 + 8)) + ChecksumBytes;
// Room kept in the play section for what may still come after the last
// look at its size: the records of one answer or frame's end (a run closed
// and a message's), and then the run being gathered and the frames again
// not yet written.
constexpr std::size_t PlayRoomKept = 128;

}  // namespace

RecordingWriter::RecordingWriter(RecordingBounds bounds) : bounds(bounds) {}

bool RecordingWriter::Fits() const {
  const std::size_t room =
      bounds.bytes > MostBytesBesidesPlay + PlayRoomKept ? bounds.bytes - MostBytesBesidesPlay - PlayRoomKept : 0;
  return play.size() + frame.size() <= room;
}

bool RecordingWriter::Room() {
  if (full || finished) return false;
  if (answers >= bounds.answers || !Fits()) {
    full = true;
    return false;
  }
  ++answers;
  return true;
}

void RecordingWriter::ClockReading(int clock, std::uint32_t reading) {
  if (!Room()) return;
  if (clock == 0 && !anyReading) {
    anyReading = true;
    firstMilliseconds = reading;
  }
  const AnswerKind kind = clock == 0 ? AnswerKind::MillisecondClock : AnswerKind::WallClock;
  const std::uint32_t since = reading - lastReading[clock];
  lastReading[clock] = reading;
  Answer& open = run.answer;
  if (run.open && open.kind == kind && open.count < LongestRun) {
    // The second reading sets the run's step; later ones must keep it.
    if (open.count == 1) {
      open.more = static_cast<std::int32_t>(since);
      ++open.count;
      return;
    }
    if (static_cast<std::int32_t>(since) == open.more) {
      ++open.count;
      return;
    }
  }
  Answer answer;
  answer.kind = kind;
  answer.value = since;
  Open(answer);
}

void RecordingWriter::QueueEmpty() {
  if (!Room()) return;
  if (run.open && run.answer.kind == AnswerKind::QueueEmpty && run.answer.count < LongestRun) {
    ++run.answer.count;
    return;
  }
  Answer answer;
  answer.kind = AnswerKind::QueueEmpty;
  Open(answer);
}

void RecordingWriter::DisplayResult(DisplayCall displayCall, std::uint32_t result) {
  if (!Room()) return;
  const std::uint8_t call = result == 0 ? AnyDisplayCall : static_cast<std::uint8_t>(displayCall);
  const Answer& open = run.answer;
  if (run.open && open.kind == AnswerKind::DisplayResult && open.call == call && open.value == result &&
      open.count < LongestRun) {
    ++run.answer.count;
    return;
  }
  Answer answer;
  answer.kind = AnswerKind::DisplayResult;
  answer.call = call;
  answer.value = result;
  Open(answer);
}

void RecordingWriter::ScreenMetric(std::uint32_t index, std::int32_t value) {
  if (!Room()) return;
  const Answer& open = run.answer;
  if (run.open && open.kind == AnswerKind::ScreenMetric && open.value == index && open.more == value &&
      open.count < LongestRun) {
    ++run.answer.count;
    return;
  }
  Answer answer;
  answer.kind = AnswerKind::ScreenMetric;
  answer.value = index;
  answer.more = value;
  Open(answer);
}

void RecordingWriter::QueueMessage(QueueCall call, const RecordedMessage& message) {
  if (!Room()) return;
  Close();
  const std::uint8_t flags =
      static_cast<std::uint8_t>((call == QueueCall::Get ? MessageTaken : 0) | (message.toWindow ? MessageToWindow : 0));
  WriteMessage(static_cast<std::uint8_t>(RecordTag::QueueMessage), flags, message, true);
}

void RecordingWriter::SentMessage(const RecordedMessage& message) {
  if (!Room()) return;
  Close();
  WriteMessage(static_cast<std::uint8_t>(RecordTag::SentMessage), message.toWindow ? MessageToWindow : 0, message,
               false);
}

void RecordingWriter::WriteMessage(std::uint8_t tag, std::uint8_t flags, const RecordedMessage& message, bool whole) {
  ByteWriter out(frame);
  out.Byte(tag);
  out.Byte(flags);
  out.Number(message.message);
  out.Number(message.wParam);
  out.Signed(message.lParam);
  if (whole) {
    out.Number(message.time);
    out.Signed(message.x);
    out.Signed(message.y);
  }
}

void RecordingWriter::Open(const Answer& answer) {
  Close();
  run.open = true;
  run.answer = answer;
}

void RecordingWriter::Close() {
  if (!run.open) return;
  run.open = false;
  const Answer& answer = run.answer;
  ByteWriter out(frame);
  switch (answer.kind) {
    case AnswerKind::MillisecondClock:
    case AnswerKind::WallClock:
      Tag(out, answer.kind == AnswerKind::MillisecondClock ? RecordTag::MillisecondRun : RecordTag::WallClockRun);
      out.Signed(static_cast<std::int32_t>(answer.value));
      out.Number(answer.count);
      if (answer.count > 1) out.Signed(answer.more);
      break;
    case AnswerKind::QueueEmpty:
      Tag(out, RecordTag::QueueEmpty);
      out.Number(answer.count);
      break;
    case AnswerKind::DisplayResult:
      if (answer.value == 0) {
        Tag(out, RecordTag::DisplayOk);
      } else {
        Tag(out, RecordTag::DisplayResult);
        out.Byte(answer.call);
        out.Number(answer.value);
      }
      out.Number(answer.count);
      break;
    case AnswerKind::ScreenMetric:
      Tag(out, RecordTag::ScreenMetric);
      out.Number(answer.value);
      out.Signed(answer.more);
      out.Number(answer.count);
      break;
    case AnswerKind::QueueMessage:
    case AnswerKind::SentMessage:
      // Written as they come, never gathered into runs.
      break;
  }
}

void RecordingWriter::WriteRepeats() {
  if (repeats == 0) return;
  ByteWriter out(play);
  Tag(out, RecordTag::FrameAgainSameDigest);
  out.Byte(repeated);
  out.Number(repeats);
  repeats = 0;
}

void RecordingWriter::EndFrame(std::uint32_t digest) {
  if (full || finished) return;
  if (frames >= bounds.frames || !Fits()) {
    // The frame's answers stay, the last the recording holds.
    full = true;
    return;
  }
  Close();
  ByteWriter out(play);
  const bool sameDigest = frames > 0 && digest == lastDigest;
  // Most frames ask the same questions and get the same answers as one of
  // the frames shortly before: the clock's steps, the empty queue, the
  // display's results.
  std::size_t found = 0;
  while (found < remembered.size() && remembered[found] != frame) ++found;
  if (found < remembered.size()) {
    const std::uint8_t which = static_cast<std::uint8_t>(found);
    if (sameDigest && repeats > 0 && which == 0 && repeats < LongestRun) {
      ++repeats;
    } else {
      WriteRepeats();
      if (sameDigest) {
        repeated = which;
        repeats = 1;
      } else {
        Tag(out, RecordTag::FrameAgain);
        out.Byte(which);
        out.Fixed32(digest);
      }
    }
    std::rotate(remembered.begin(), remembered.begin() + static_cast<std::ptrdiff_t>(found),
                remembered.begin() + static_cast<std::ptrdiff_t>(found) + 1);
  } else {
    WriteRepeats();
    out.Bytes(frame);
    if (sameDigest) {
      Tag(out, RecordTag::FrameEndSameDigest);
    } else {
      Tag(out, RecordTag::FrameEnd);
      out.Fixed32(digest);
    }
    if (remembered.size() == RememberedFrames) remembered.pop_back();
    remembered.insert(remembered.begin(), frame);
  }
  frame.clear();
  lastDigest = digest;
  ++frames;
}

std::vector<unsigned char> RecordingWriter::Finish(RecordingInfo info, const std::vector<DataFileDigest>& dataFiles) {
  Close();
  WriteRepeats();
  {
    // The answers after the last frame, as the game ends.
    ByteWriter out(play);
    out.Bytes(frame);
    frame.clear();
  }
  finished = true;
  info.frames = frames;
  info.milliseconds = anyReading ? lastReading[0] - firstMilliseconds : 0;
  if (full) info.end = RecordingEnd::TooLong;

  std::vector<unsigned char> infoBytes;
  ByteWriter infoOut(infoBytes);
  infoOut.Text(info.host);
  infoOut.Text(info.build);
  infoOut.Fixed64(info.madeAt);
  infoOut.Fixed32(info.frames);
  infoOut.Fixed32(info.milliseconds);
  infoOut.Fixed32(static_cast<std::uint32_t>(info.score));
  infoOut.Fixed32(static_cast<std::uint32_t>(info.lives));

  std::vector<unsigned char> dataBytes;
  ByteWriter dataOut(dataBytes);
  const std::size_t count = dataFiles.size() < MostDataFiles ? dataFiles.size() : MostDataFiles;
  dataOut.Byte(static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    dataOut.Text(dataFiles[i].name);
    dataOut.Fixed64(dataFiles[i].size);
    dataOut.Fixed64(dataFiles[i].digest);
  }

  std::vector<unsigned char> file;
  ByteWriter out(file);
  for (unsigned char byte : FileMagic) out.Byte(byte);
  out.Fixed16(info.end == RecordingEnd::GamesEnd ? FormatVersion : CutOffFormatVersion);
  switch (info.end) {
    case RecordingEnd::GamesEnd:
      out.Fixed16(0);
      break;
    case RecordingEnd::EndedAtOnce:
      out.Fixed16(CutOffEndedAtOnce);
      break;
    case RecordingEnd::TooLong:
      out.Fixed16(CutOffTooLong);
      break;
  }
  const std::size_t length = HeaderBytes + 3 * 8 + infoBytes.size() + dataBytes.size() + play.size() + ChecksumBytes;
  out.Fixed32(static_cast<std::uint32_t>(length));
  Section(out, InfoSection, infoBytes);
  Section(out, DataSection, dataBytes);
  Section(out, PlaySection, play);
  out.Fixed32(Crc32(file.data(), file.size()));
  return file;
}

bool WriteRecordingFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& problem) {
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) {
    problem = std::string("could not be written: ") + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int error = errno;
  if (std::fclose(file) != 0 || !written) {
    problem = std::string("could not be written: ") + std::strerror(written ? errno : error);
    std::remove(partial.c_str());
    return false;
  }
  std::error_code renamed;
  std::filesystem::rename(partial, path, renamed);
  if (renamed) {
    problem = "could not be written: " + renamed.message();
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace platform::replay
