// Reads a recording back, refusing with one reason anything that is not a
// whole, sound recording of this version or an earlier one: a file cut
// short, damaged, of a later version, of absurd counts or sizes, or not a
// recording at all. What it takes in memory is bounded by the file's size,
// which is bounded itself (LargestRecordingBytes). A recording cut off
// before the game's end is a sound one, that says so (RecordingInfo::end):
// it holds the game up to the cut.
#pragma once

#include <cstddef>
#include <string>

#include "platform/replay/recording.h"

namespace platform::replay {

// Decodes the bytes of a recording file. False, with the reason in words
// that follow the file's name ("is not a Glimworm recording"), when they
// are not a sound one; `recording` is then left empty.
bool DecodeRecording(const unsigned char* data, std::size_t size, Recording& recording, std::string& problem);

// Reads and decodes the recording file at `path`, as the game reads its data
// files: without waiting on a named pipe, only a regular file, and none
// larger than a recording can be.
bool ReadRecordingFile(const char* path, Recording& recording, std::string& problem);

// Whether a text of a recording (a host's name, a build, a file's name) is
// printable ASCII, so that showing it can do nothing to a terminal.
bool PrintableText(const std::string& text);

}  // namespace platform::replay
