// Any byte string as the level file: loaded onto a black field canvas, it
// may only ever leave black, wall outline and wall fill behind, and never
// anything the sanitizers object to.
#include <cstdio>
#include <cstdlib>

#include "canvas_scan.h"
#include "fuzz_files.h"
#include "game/board.h"
#include "game/palette.h"

// The level is read from the working directory, so the fuzzer works in a
// directory of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchDirectory("level");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  WriteInputFile("level01.lvl", data, size);

  static platform::MemoryCanvas field(640, 441, Black);
  static Board board;
  FillCanvas(field.grid, Black);
  board.LoadLevel(field.dc());

  if (const long bad = FirstForeignPixel(field.grid, Black, WallEdge, WallFill); bad >= 0) {
    std::fprintf(stderr, "level fuzz: pixel (%ld, %ld) is 0x%06X\n", bad % field.grid.width, bad / field.grid.width,
                 static_cast<unsigned>(field.grid.pixels[bad]));
    std::abort();
  }
  return 0;
}
