// The files a fuzz target hands its input through: the game reads its level
// and its pictures from the working directory, so each target works in a
// directory of its own and writes every input there under the game's name.
#pragma once

#include <cstddef>

// Makes a fresh directory named after `target` and enters it; in memory
// where the system offers it, since every run writes its file anew and on a
// disk the writing would take longer than the run. Aborts if it cannot.
void EnterScratchDirectory(const char* target);

// Writes the input as the file `name` in the working directory; aborts if it
// cannot, since the run would then test nothing.
void WriteInputFile(const char* name, const unsigned char* data, std::size_t size);
