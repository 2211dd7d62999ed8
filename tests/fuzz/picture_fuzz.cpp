// Any byte string as one of the game's pictures (GLIMWORM_PICTURE names
// which), read from its file as the bitmap loader reads it and decoded from
// memory too. Both roads give the same answer: the same picture, exactly
// the size its header claims and within what a picture may have, or a
// refusal with a reason; neither ever does anything the sanitizers object
// to.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "platform/shared/bmp_file.h"

// A picture may claim any size; an allocation that cannot be had must come
// back empty, as the C library's does, so that the loader can refuse it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchDirectory("picture");
  return 0;
}

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "picture fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  WriteInputFile(GLIMWORM_PICTURE, data, size);

  platform::PixelGrid fromFile, fromMemory;
  std::string fileProblem, memoryProblem;
  const bool read = platform::ReadBmpFile(GLIMWORM_PICTURE, fromFile, fileProblem);
  const bool decoded = platform::DecodeBmp(data, size, fromMemory, memoryProblem);
  if (read != decoded) Fail("the file and the same bytes in memory gave different answers");
  if (!read) {
    if (fileProblem.empty()) Fail("a picture failed to load without a reason");
    if (fileProblem != memoryProblem) Fail("the file and the bytes in memory were refused for different reasons");
    if (!fromFile.pixels.empty()) Fail("a refused picture left pixels behind");
    return 0;
  }
  if (fromFile.width <= 0 || fromFile.height <= 0 || fromFile.width * fromFile.height > platform::LargestPicturePixels)
    Fail("a loaded picture has a size it may not have");
  if (static_cast<long>(fromFile.pixels.size()) != fromFile.width * fromFile.height)
    Fail("a loaded picture's pixels do not fill its size");
  if (fromFile.width != fromMemory.width || fromFile.height != fromMemory.height ||
      fromFile.pixels != fromMemory.pixels)
    Fail("the file and the same bytes in memory gave different pictures");
  return 0;
}
