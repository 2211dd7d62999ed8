// What the program that records and plays games (glimworm-replay) asks of
// the back end it is built with, beside the platform's faces: each device's
// library defines these (platform/sdl/replay_process.cpp on Linux).
#pragma once

#include <string>
#include <vector>

#include "platform/replay/replay_session.h"

namespace platform::replay {

// The arguments the process was started with, the program's name first,
// already while the static objects are built (before main is given them):
// a recording must be in place before the game's objects read the clock.
std::vector<std::string> EarlyArguments();

// Starts the process as StartProcess does (platform/window.h), but with no
// display: nothing is shown and no input comes, the pictures are kept in
// memory, and the flip chain keeps no screen's pace. For a recording checked
// where no display is.
void StartProcessWithoutDisplay(int argumentCount, char** arguments);

// The host's name, as a recording tells where it was made: "Linux",
// "Windows", "Browser".
const char* HostName();

// The folder where a recording goes when the player names no file, made if
// it is not there yet; empty, with the reason in words that follow the
// folder's name in `problem` (and the folder's name in `folder`), when it
// cannot be made.
std::string RecordingFolder(std::string& folder, std::string& problem);

// How the recorder waits out a spin's repeated reading of this host's
// millisecond clock (Recorder::SpinWait).
Recorder::SpinWait RecorderSpinWait();

}  // namespace platform::replay
