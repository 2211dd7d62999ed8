// Pictures into surfaces: the copy onto a surface's canvas and the loading of
// a picture file into a surface of its own size.
#include "display/bitmap_surface.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap.h"
#include "tests/display/fake_display.h"
#include "tests/support/test_pictures.h"

using namespace platform;
using testing_pictures::Pattern;

namespace {

// Gives each test the same 6 x 4 picture in three forms: the grid to compare with, the file
// picture.bmp for the loading tests, and a bitmap for the copying tests. The call list is shared,
// so it is emptied before each test.
class PictureToSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Calls.clear();
    testing_pictures::WriteBmp("picture.bmp", picture);
    bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr) << LastImageLoadProblem();
  }
  void TearDown() override { DeleteObject(bitmap); }

  testing_pictures::WorkingDirectory directory;
  PixelGrid picture = Pattern(6, 4);
  HBITMAP bitmap = nullptr;
};

// The second call passes a real surface, so the empty call list also shows that a missing bitmap
// is noticed before the surface is restored.
TEST_F(PictureToSurface, CopyWithoutBitmapOrSurfaceFailsAndTouchesNothing) {
  fake::Surface surface("s", 6, 4);
  EXPECT_EQ(CopyBitmapToSurface(nullptr, nullptr, 0, 0, 0, 0), E_FAIL);
  EXPECT_EQ(CopyBitmapToSurface(&surface, nullptr, 0, 0, 0, 0), E_FAIL);
  EXPECT_EQ(CopyBitmapToSurface(nullptr, bitmap, 0, 0, 0, 0), E_FAIL);
  EXPECT_TRUE(fake::Calls.empty());
}

// Zero width and height ask for the whole picture.
TEST_F(PictureToSurface, WholePictureAtItsOwnSizeIsCopiedPixelForPixel) {
  fake::Surface surface("s", 6, 4, RGB(9, 9, 9));
  EXPECT_EQ(CopyBitmapToSurface(&surface, bitmap, 0, 0, 0, 0), DD_OK);
  EXPECT_EQ(surface.grid.pixels, picture.pixels);
  // The exact order matters: the surface is restored before its description and canvas are asked
  // for, and the canvas is given back at the end.
  EXPECT_EQ(fake::Calls, (std::vector<std::string>{"s.Restore", "s.GetSurfaceDesc", "s.GetDC", "s.ReleaseDC"}));
}

TEST_F(PictureToSurface, SourceRectangleIsStretchedOverTheWholeSurface) {
  fake::Surface surface("s", 4, 6);
  // Columns 2 and 3 of rows 1 to 3, each pixel twice in each direction.
  EXPECT_EQ(CopyBitmapToSurface(&surface, bitmap, 2, 1, 2, 3), DD_OK);
  for (int y = 0; y < 6; ++y) {
    // Halving undoes the stretch: surface pixel (3, 5) must equal picture pixel (2 + 1, 1 + 2),
    // which is (3, 3).
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.grid.At(x, y), picture.At(2 + x / 2, 1 + y / 2)) << x << "," << y;
  }
}

TEST_F(PictureToSurface, SurfaceWithoutCanvasGetsNothingAndTheCopyTellsWhy) {
  fake::Surface surface("s", 6, 4, RGB(9, 9, 9));
  // GetDC is scripted to fail, and the copy must pass on that very code rather than a general
  // E_FAIL.
  surface.script.Answer("GetDC", {DDERR_SURFACELOST});
  EXPECT_EQ(CopyBitmapToSurface(&surface, bitmap, 0, 0, 0, 0), DDERR_SURFACELOST);
  EXPECT_EQ(surface.grid.pixels, PixelGrid(6, 4, RGB(9, 9, 9)).pixels);
}

TEST_F(PictureToSurface, LoadMakesASurfaceOfThePicturesSizeHoldingIt) {
  fake::DirectDraw displayObject;
  // With both sizes zero the picture's own size decides, hence the 6x4 surface below.
  IDirectDrawSurface* surface = LoadBitmapSurface(&displayObject, "picture.bmp", 0, 0);
  ASSERT_EQ(surface, displayObject.Made("6x4"));
  EXPECT_EQ(displayObject.Made("6x4")->grid.pixels, picture.pixels);
  EXPECT_EQ(fake::Calls.front(), "dd.CreateSurface 6x4 flags=7 caps=40");
}

TEST_F(PictureToSurface, LoadTellsWhatWentWrong) {
  fake::DirectDraw displayObject;
  std::string problem;
  EXPECT_EQ(LoadBitmapSurface(&displayObject, "absent.bmp", 0, 0, &problem), nullptr);
  EXPECT_EQ(problem, "was not found");

  // No surface for the picture: the picture is let go of, and the code told.
  displayObject.script.Answer("CreateSurface", {DDERR_OUTOFMEMORY});
  // The file is readable here, so the failure comes from CreateSurface alone. The new text must
  // replace the one left in problem by the first load.
  EXPECT_EQ(LoadBitmapSurface(&displayObject, "picture.bmp", 0, 0, &problem), nullptr);
  EXPECT_EQ(problem, "got no surface of 6 x 4 pixels (code 8007000e)");
  EXPECT_TRUE(displayObject.surfaces.empty());
}

}  // namespace
