// The frame digests' pictures, tile by tile: a digest kept from frame to
// frame, which digests again only the tiles marked changed, must equal one
// made afresh after any drawing, or a recording made on one host would not
// check on another.
#include "platform/replay/picture_digest.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

using namespace platform;
using platform::replay::PictureDigests;

std::uint32_t Afresh(const PixelGrid& picture) {
  PixelGrid copy = picture;
  return PictureDigests().Of(copy);
}

struct Drawing {
  const char* name;
  std::function<void(HDC)> draw;
};

// A picture whose edges cut its last column and row of tiles short.
constexpr int Width = 150;
constexpr int Height = 37;

TEST(PictureDigests, KeptDigestsFollowEveryKindOfDrawing) {
  MemoryCanvas source(20, 12, RGB(1, 2, 3));
  SetPixel(source.dc(), 19, 11, RGB(9, 9, 9));
  const Drawing drawings[] = {
      {"a pixel in the last, short tile", [](HDC dc) { SetPixel(dc, Width - 1, Height - 1, RGB(255, 0, 0)); }},
      {"a pixel at the origin", [](HDC dc) { SetPixel(dc, 0, 0, RGB(0, 255, 0)); }},
      {"text across tiles",
       [](HDC dc) {
         SetTextColor(dc, RGB(200, 200, 200));
         TextOutA(dc, 60, 5, "Pause", 5);
       }},
      {"the same text again", [](HDC dc) { TextOutA(dc, 60, 5, "Pause", 5); }},
      {"a fill",
       [](HDC dc) {
         HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
         HRGN region = CreateRectRgn(62, 6, 140, 30);
         FillRgn(dc, region, brush);
         DeleteObject(region);
         DeleteObject(brush);
       }},
      {"a stretched copy", [&source](HDC dc) { StretchBlt(dc, 100, 20, 40, 24, source.dc(), 0, 0, 20, 12, SRCCOPY); }},
      {"a copy within the picture", [](HDC dc) { StretchBlt(dc, 0, 0, 70, 30, dc, 60, 5, 70, 30, SRCCOPY); }},
  };
  MemoryCanvas picture(Width, Height);
  PictureDigests kept;
  std::uint32_t before = kept.Of(picture.grid);
  for (const Drawing& drawing : drawings) {
    SCOPED_TRACE(drawing.name);
    drawing.draw(picture.dc());
    const std::uint32_t now = kept.Of(picture.grid);
    EXPECT_EQ(now, Afresh(picture.grid));
    if (std::string(drawing.name) != "the same text again") EXPECT_NE(now, before);
    before = now;
  }
}

TEST(PictureDigests, AnyPixelChangedChangesTheDigest) {
  MemoryCanvas picture(Width, Height);
  PictureDigests kept;
  const std::uint32_t blank = kept.Of(picture.grid);
  for (const auto [x, y] :
       {std::pair{0, 0}, {63, 7}, {64, 8}, {Width - 1, 0}, {0, Height - 1}, {Width - 1, Height - 1}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    SetPixel(picture.dc(), x, y, RGB(0, 0, 1));
    EXPECT_NE(kept.Of(picture.grid), blank);
    SetPixel(picture.dc(), x, y, RGB(0, 0, 0));
    EXPECT_EQ(kept.Of(picture.grid), blank);
  }
  // The same pixels in another shape are another picture.
  MemoryCanvas other(Height, Width);
  EXPECT_NE(Afresh(other.grid), blank);
}

// A kept digest is for one picture: another one at the same place, or one
// given in turn with others, is digested as what it holds.
TEST(PictureDigests, PicturesTakeNoDigestOfAnother) {
  PictureDigests kept;
  PixelGrid first(Width, Height, RGB(1, 1, 1));
  const std::uint32_t firstDigest = kept.Of(first);
  first = PixelGrid(Width, Height, RGB(2, 2, 2));
  EXPECT_EQ(kept.Of(first), Afresh(first));
  EXPECT_NE(kept.Of(first), firstDigest);
  std::vector<PixelGrid> many(12, PixelGrid(Width, Height));
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < many.size(); ++i) {
      PixelGrid& one = many[i];
      Canvas canvas(one);
      SetPixel(&canvas, static_cast<int>(i), round, RGB(static_cast<std::uint8_t>(i), 0, 0));
      EXPECT_EQ(kept.Of(one), Afresh(one));
    }
  }
}

}  // namespace
