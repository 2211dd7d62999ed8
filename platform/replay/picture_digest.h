// The digests of the pictures a frame shows, the same on every host.
//
// A recording of format 1 digests each picture whole. Later ones digest a
// picture tile by tile (PixelGrid's tiles, 64 pixels by 8 rows) and sum the
// tiles' digests, each taken with its place; a frame draws a few tiles, and
// only those are digested again, so that a check goes through a game many
// hundred times faster than it was played. docs/replay-format.md gives both
// for other programs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace platform::replay {

// A whole picture's digest: its size and each pixel's exact colour.
std::uint32_t WholePictureDigest(const PixelGrid& picture);

// The digest of one tile of a picture: its pixels' exact colours, its size.
std::uint32_t TileDigest(const PixelGrid& picture, long column, long row);

// The tiled digests of the pictures that a session has been given, kept
// from one frame to the next.
class PictureDigests {
 public:
  // A picture the game has finished with: its changed tiles are digested
  // again, and its changes are taken (its tiles count as unchanged after).
  std::uint32_t Of(PixelGrid& picture);

 private:
  struct Kept {
    const PixelGrid* picture = nullptr;
    long width = 0;
    long height = 0;
    std::vector<std::uint32_t> tiles;
    std::uint64_t sum = 0;
    std::uint64_t lastUsed = 0;
  };
  Kept& Find(const PixelGrid& picture);

  // A frame shows two pictures; a few more are kept for the set-up's.
  static constexpr std::size_t MostKept = 8;
  std::vector<Kept> kept;
  std::uint64_t uses = 0;
};

}  // namespace platform::replay
