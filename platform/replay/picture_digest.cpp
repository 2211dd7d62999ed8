#include "platform/replay/picture_digest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform::replay {

namespace {

// Four lanes of multiply and rotate over pairs of pixels, kept apart so
// that their multiplications overlap; any changed pixel changes the digest.
std::uint32_t LanesDigest(const COLORREF* pixels, std::size_t count, long width, long height) {
  constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t lane0 = 0x243F6A8885A308D3ull ^ static_cast<std::uint64_t>(width);
  std::uint64_t lane1 = 0x13198A2E03707344ull ^ static_cast<std::uint64_t>(height);
  std::uint64_t lane2 = 0xA4093822299F31D0ull;
  std::uint64_t lane3 = 0x082EFA98EC4E6C89ull;
  const auto mix = [](std::uint64_t lane, const COLORREF* pair) {
    const std::uint64_t value = static_cast<std::uint64_t>(pair[0]) | static_cast<std::uint64_t>(pair[1]) << 32;
    const std::uint64_t mixed = (lane ^ value) * Multiplier;
    return (mixed << 29) | (mixed >> 35);
  };
  std::size_t at = 0;
  for (; at + 8 <= count; at += 8) {
    lane0 = mix(lane0, pixels + at);
    lane1 = mix(lane1, pixels + at + 2);
    lane2 = mix(lane2, pixels + at + 4);
    lane3 = mix(lane3, pixels + at + 6);
  }
  std::uint64_t digest = lane0 ^ (lane1 * 3) ^ (lane2 * 5) ^ (lane3 * 7);
  for (; at < count; ++at) digest = ((digest ^ pixels[at]) * Multiplier) ^ (digest >> 31);
  digest ^= digest >> 33;
  digest *= 0xFF51AFD7ED558CCDull;
  digest ^= digest >> 33;
  return static_cast<std::uint32_t>(digest ^ (digest >> 32));
}

// A tile's digest with its place, for the picture's sum.
std::uint64_t Placed(std::uint64_t index, std::uint32_t tile) {
  std::uint64_t z = ((index << 32) | tile) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t Finished(std::uint64_t sum, const PixelGrid& picture) {
  std::uint64_t digest =
      Placed(static_cast<std::uint64_t>(picture.width) << 16 | static_cast<std::uint64_t>(picture.height), 0) ^ sum;
  digest ^= digest >> 33;
  digest *= 0xFF51AFD7ED558CCDull;
  digest ^= digest >> 33;
  return static_cast<std::uint32_t>(digest ^ (digest >> 32));
}

}  // namespace

std::uint32_t WholePictureDigest(const PixelGrid& picture) {
  return LanesDigest(picture.pixels.data(), picture.pixels.size(), picture.width, picture.height);
}

std::uint32_t TileDigest(const PixelGrid& picture, long column, long row) {
  constexpr long TileWidth = 1L << PixelGrid::TileShiftX;
  constexpr long TileHeight = 1L << PixelGrid::TileShiftY;
  const long left = column * TileWidth;
  const long top = row * TileHeight;
  const long width = std::min(TileWidth, picture.width - left);
  const long height = std::min(TileHeight, picture.height - top);
  // The tile's rows one after another, as a picture of its own.
  COLORREF pixels[TileWidth * TileHeight];
  for (long y = 0; y < height; ++y) {
    std::copy_n(&picture.pixels[static_cast<std::size_t>((top + y) * picture.width + left)], width, pixels + y * width);
  }
  return LanesDigest(pixels, static_cast<std::size_t>(width * height), width, height);
}

PictureDigests::Kept& PictureDigests::Find(const PixelGrid& picture) {
  ++uses;
  for (Kept& one : kept) {
    if (one.picture == &picture && one.width == picture.width && one.height == picture.height &&
        one.tiles.size() == picture.tiles.size()) {
      one.lastUsed = uses;
      return one;
    }
  }
  // A picture not seen before (or no longer kept) is digested whole: its
  // marks tell only what changed since someone last took them.
  Kept* place = nullptr;
  if (kept.size() < MostKept) {
    place = &kept.emplace_back();
  } else {
    place = &*std::min_element(kept.begin(), kept.end(),
                               [](const Kept& a, const Kept& b) { return a.lastUsed < b.lastUsed; });
  }
  place->picture = &picture;
  place->width = picture.width;
  place->height = picture.height;
  place->tiles.assign(picture.tiles.size(), 0);
  place->sum = 0;
  place->lastUsed = uses;
  for (long row = 0; row < picture.tilesDown; ++row) {
    for (long column = 0; column < picture.tilesAcross; ++column) {
      const auto index = static_cast<std::size_t>(row * picture.tilesAcross + column);
      place->tiles[index] = TileDigest(picture, column, row);
      place->sum += Placed(index, place->tiles[index]);
    }
  }
  return *place;
}

std::uint32_t PictureDigests::Of(PixelGrid& picture) {
  Kept& one = Find(picture);
  for (long row = 0; row < picture.tilesDown; ++row) {
    for (long column = 0; column < picture.tilesAcross; ++column) {
      const auto index = static_cast<std::size_t>(row * picture.tilesAcross + column);
      if (picture.tiles[index] == PixelGrid::Tile::Unchanged) continue;
      picture.tiles[index] = PixelGrid::Tile::Unchanged;
      const std::uint32_t now = TileDigest(picture, column, row);
      if (now == one.tiles[index]) continue;
      one.sum += Placed(index, now) - Placed(index, one.tiles[index]);
      one.tiles[index] = now;
    }
  }
#ifndef NDEBUG
  // Whatever writes pixels marks their tiles; a writer that forgot would
  // make recordings that no other host checks. Debug builds (the tests')
  // digest every tile again to catch it.
  std::uint64_t whole = 0;
  for (long row = 0; row < picture.tilesDown; ++row) {
    for (long column = 0; column < picture.tilesAcross; ++column) {
      whole += Placed(static_cast<std::uint64_t>(row * picture.tilesAcross + column), TileDigest(picture, column, row));
    }
  }
  if (whole != one.sum) {
    std::fprintf(stderr, "glimworm: a picture of %ldx%ld changed where no change was marked\n", picture.width,
                 picture.height);
    std::abort();
  }
#endif
  return Finished(one.sum, picture);
}

}  // namespace platform::replay
