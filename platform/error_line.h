// Lines on standard error, for the player who started the game from a
// terminal: each one starts with "glimworm: " and is one line, whoever writes
// it. Standard error may be closed, or a pipe that nobody reads: a line that
// cannot be written is lost, and nothing else happens. Nor does a line ever
// wait for a reader (a terminal stopped with Ctrl+S, a full pipe): on Linux
// what cannot be written at once is kept, a few lines' worth, and written
// with the next line or at the program's end, and the lines beyond those
// are dropped and counted.
#pragma once

namespace platform {

// Writes "glimworm: ", the text made from `format` and its arguments as
// printf makes it, and one line break. The text's own line breaks at its end
// are left out, and those inside it become spaces, so that it stays one
// line. Called by anything that has something to tell the player.
[[gnu::format(printf, 1, 2)]] void WriteErrorLine(const char* format, ...);

}  // namespace platform
