// Any byte string as the level file: loaded onto a black field canvas, it
// may only ever leave black, wall outline and wall fill behind, and never
// anything the sanitizers object to.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "game/board.h"
#include "game/palette.h"
#include "canvas_scan.h"

// The level is read from the working directory, so the fuzzer works in a
// directory of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where the system offers it: every run writes the file anew,
  // and on a disk the writing would take longer than the run.
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "%s/glimworm-level-fuzz-XXXXXX",
                access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
    std::perror("level fuzz: scratch directory");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::FILE* file = std::fopen("level01.lvl", "wb");
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
    std::perror("level fuzz: writing level01.lvl");
    std::abort();
  }

  static platform::MemoryCanvas field(640, 441, Black);
  static Board board;
  FillCanvas(field.grid, Black);
  board.LoadLevel(field.dc());

  if (const long bad = FirstForeignPixel(field.grid, Black, WallEdge, WallFill); bad >= 0) {
    std::fprintf(stderr, "level fuzz: pixel (%ld, %ld) is 0x%06X\n", bad % field.grid.width,
                 bad / field.grid.width, static_cast<unsigned>(field.grid.pixels[bad]));
    std::abort();
  }
  return 0;
}
