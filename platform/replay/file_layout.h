// The recording file's fixed parts, shared by its writer and its reader:
// the header, the section names and the tags of the play section's records.
// docs/replay-format.md describes them for other programs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::replay {

// "GLIMWREC": the file's first eight bytes.
inline constexpr unsigned char FileMagic[8] = {'G', 'L', 'I', 'M', 'W', 'R', 'E', 'C'};
// Magic, version (16 bits), flags (16 bits), the file's length (32 bits).
inline constexpr std::size_t HeaderBytes = 16;
// The header's flags: a recording cut off before the game's end, and why.
// At most one is set; a reader refuses flags it does not know, so that no
// reader takes a recording cut off for a whole game.
inline constexpr std::uint16_t CutOffEndedAtOnce = 0x0001;  // the game's display went away
inline constexpr std::uint16_t CutOffTooLong = 0x0002;      // the game went on longer than a recording holds
// The CRC-32 of everything before it ends the file.
inline constexpr std::size_t ChecksumBytes = 4;

// The three sections, in this order, each once: a four-letter name, the
// length of what follows (32 bits), then that many bytes.
inline constexpr std::uint32_t SectionName(const char (&name)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[3])) << 24;
}
inline constexpr std::uint32_t InfoSection = SectionName("INFO");
inline constexpr std::uint32_t DataSection = SectionName("DATA");
inline constexpr std::uint32_t PlaySection = SectionName("PLAY");

// The play section's records, each a tag byte and its fields.
enum class RecordTag : std::uint8_t {
  MillisecondRun = 0x01,  // signed delta, count, and the signed step when the count is more than 1
  WallClockRun = 0x02,    // as the millisecond run
  QueueEmpty = 0x03,      // count
  QueueMessage = 0x04,    // flags, message, wParam, signed lParam, time, signed x, signed y
  SentMessage = 0x05,     // flags, message, wParam, signed lParam
  DisplayResult = 0x06,   // call, result code, count: a call that did not succeed
  DisplayOk = 0x08,       // count: calls of any kind that succeeded
  ScreenMetric = 0x07,    // index, signed value, count
  FrameEnd = 0x10,        // digest (32 bits)
  FrameEndSameDigest = 0x11,
  FrameAgain = 0x12,            // which earlier frame, digest (32 bits)
  FrameAgainSameDigest = 0x13,  // which earlier frame, times
};

// The frames that a frame may repeat: the last ones written out in full,
// each one different, the one used last first.
inline constexpr std::size_t RememberedFrames = 16;

// The flags byte of a message record.
inline constexpr std::uint8_t MessageTaken = 0x01;     // GetMessageA's, not PeekMessageA's
inline constexpr std::uint8_t MessageToWindow = 0x02;  // for the program's window, not the thread

}  // namespace platform::replay
