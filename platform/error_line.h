// Lines on standard error, for the player who started the game from a
// terminal: each one starts with "glimworm: " and is one line, whoever writes
// it. Standard error may be closed, or a pipe that nobody reads: a line that
// cannot be written is lost, and nothing else happens.
#pragma once

namespace platform {

// Writes "glimworm: ", the text made from `format` and its arguments as
// printf makes it, and one line break. The text's own line breaks at its end
// are left out, and those inside it become spaces, so that it stays one
// line. Called by anything that has something to tell the player.
[[gnu::format(printf, 1, 2)]] void WriteErrorLine(const char* format, ...);

}  // namespace platform
