/*
 * Gives a fuzz target its scratch directory, entered before inputs are written under relative
 * names.
 */
#include "fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void EnterScratchDirectory(const char* target) {
  char pattern[128];
  std::snprintf(pattern, sizeof pattern, "%s/glimworm-%s-fuzz-XXXXXX",
                access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp", target);
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
    std::perror("fuzz: scratch directory");
    std::abort();
  }
}

void WriteInputFile(const char* name, const unsigned char* data, std::size_t size) {
  std::FILE* file = std::fopen(name, "wb");
  // fclose is checked too, since buffered bytes may fail only then; an empty input skips fwrite.
  if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
    std::perror(name);
    std::abort();
  }
}
