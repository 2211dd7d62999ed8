// One frame on the screen: the canvases around the game's work, the two
// copies and the flip, and what each result of a copy or the flip leads to.
#include "display/frame_presentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_objects.h"
#include "display/surface_restore.h"
#include "tests/display/fake_display.h"
#include "tests/display/recorded_frame_update.h"

using namespace platform;

namespace {

// Both canvases are open during the update and closed again before the first copy, since a surface
// cannot be copied from while its canvas is held.
const std::string OpenAndUpdate[] = {"field.GetDC", "status.GetDC", "UpdateFrame", "field.ReleaseDC",
                                     "status.ReleaseDC"};
const std::string FieldCopy = "back.BltFast 0,0 from field (0,0,640,441) flags=0";
// The strip starts below the field's 441 rows, and its 39 rows end at 480, the height of the
// screen.
const std::string StatusCopy = "back.BltFast 0,441 from status (0,0,640,39) flags=0";
const std::string TheFlip = "primary.Flip flags=0";
// The splash surface is not part of a restore.
const std::vector<std::string> RestoreAll = {"primary.Restore", "field.Restore", "status.Restore"};

// Points the display globals at surfaces of its own, so a frame runs without a set-up or a display
// object.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Calls.clear();
    // Resets the run counter, the canvases seen and the work that an earlier test left behind.
    recorded::Updates = {};
    PrimarySurface = &primary;
    BackBuffer = &back;
    FieldSurface = &field;
    StatusSurface = &status;
    SplashSurface = &splash;
  }
  // The surfaces are members of the fixture and end with it, so the globals must let go of them
  // first.
  void TearDown() override { PrimarySurface = BackBuffer = FieldSurface = StatusSurface = SplashSurface = nullptr; }

  fake::Surface primary{"primary", 640, 480};
  fake::Surface back{"back", 640, 480};
  fake::Surface field{"field", 640, 441};
  // Larger than the strip on the screen, which shows that the copy is cut to 640 x 39 whatever the
  // surface's size.
  fake::Surface status{"status", 700, 50};
  fake::Surface splash{"splash", 320, 300};
};

// Puts the part that the cases have in common in front, so a case lists just what follows it.
std::vector<std::string> FrameCalls(std::vector<std::string> after) {
  std::vector<std::string> calls(std::begin(OpenAndUpdate), std::end(OpenAndUpdate));
  calls.insert(calls.end(), after.begin(), after.end());
  return calls;
}

std::vector<std::string> Then(std::vector<std::string> calls, const std::vector<std::string>& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

// One set of scripted results and the calls they lead to. The lambdas for arrange capture nothing,
// which lets them convert to a plain function pointer.
struct FrameCase {
  const char* name;
  void (*arrange)(fake::Surface& primary, fake::Surface& back, fake::Surface& field);
  std::vector<std::string> calls;  // after the canvases were closed
};

// Copies the strings and RestoreAll while it is built. Namespace-scope objects in one file are
// built in the order of their definition, so those must stay above this table.
const FrameCase FrameCases[] = {
    {"AllTakenAtOnce", [](auto&, auto&, auto&) {}, {FieldCopy, StatusCopy, TheFlip}},
    // Still drawing: only that call is made again, at once, until it goes.
    {"FieldCopyStillDrawing",
     [](auto&, auto& back, auto&) {
       // Three refusals and then the default DD_OK make four field copies in the log.
       back.script.Answer("BltFast", {DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING});
     },
     {FieldCopy, FieldCopy, FieldCopy, FieldCopy, StatusCopy, TheFlip}},
    {"StatusCopyStillDrawing",
     [](auto&, auto& back, auto&) {
       // Both copies are calls on the back buffer and share its answers: DD_OK goes to the field
       // copy and the three refusals to the status copy.
       back.script.Answer("BltFast", {DD_OK, DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING});
     },
     {FieldCopy, StatusCopy, StatusCopy, StatusCopy, StatusCopy, TheFlip}},
    {"FlipStillDrawing",
     [](auto& primary, auto&, auto&) {
       primary.script.Answer("Flip", {DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING});
     },
     {FieldCopy, StatusCopy, TheFlip, TheFlip, TheFlip, TheFlip}},
    // A lost surface: one restore of all three, and the frame ends there.
    {"FieldCopyLost", [](auto&, auto& back, auto&) { back.script.Answer("BltFast", {DDERR_SURFACELOST}); },
     Then({FieldCopy}, RestoreAll)},
    {"StatusCopyLost",
     [](auto&, auto& back, auto&) {
       back.script.Answer("BltFast", {DD_OK, DDERR_SURFACELOST});
     },
     Then({FieldCopy, StatusCopy}, RestoreAll)},
    {"FlipLost", [](auto& primary, auto&, auto&) { primary.script.Answer("Flip", {DDERR_SURFACELOST}); },
     Then({FieldCopy, StatusCopy, TheFlip}, RestoreAll)},
    {"PrimaryRestoreFails",
     [](auto& primary, auto& back, auto&) {
       back.script.Answer("BltFast", {DDERR_SURFACELOST});
       // The restore stops at the first surface that fails, so the field and status surfaces are
       // not tried.
       primary.script.Answer("Restore", {DDERR_SURFACELOST});
     },
     {FieldCopy, "primary.Restore"}},
    {"FieldRestoreFails",
     [](auto&, auto& back, auto& field) {
       back.script.Answer("BltFast", {DDERR_SURFACELOST});
       // The primary surface comes back and the field does not, so the status surface is not
       // tried.
       field.script.Answer("Restore", {E_FAIL});
     },
     {FieldCopy, "primary.Restore", "field.Restore"}},
    // Any other result ends the frame before the flip, with no restore.
    {"FieldCopyFails",
     [](auto&, auto& back, auto&) { back.script.Answer("BltFast", {DDERR_INVALIDRECT}); },
     {FieldCopy}},
    {"StatusCopyFails",
     [](auto&, auto& back, auto&) {
       back.script.Answer("BltFast", {DD_OK, E_FAIL});
     },
     {FieldCopy, StatusCopy}},
    {"FlipFails",
     [](auto& primary, auto&, auto&) { primary.script.Answer("Flip", {DDERR_SURFACEBUSY}); },
     {FieldCopy, StatusCopy, TheFlip}},
};

class FrameResults : public Frame, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameResults, UpdateOnceThenCopiesAndFlipByTheRule) {
  GetParam().arrange(primary, back, field);
  RunFrame(recorded::Update);
  EXPECT_EQ(fake::Calls, FrameCalls(GetParam().calls));
  // Repeating a copy or the flip must not run the game's update again, or its state would move on
  // more than one step in a frame.
  EXPECT_EQ(recorded::Updates.runs, 1);
}

INSTANTIATE_TEST_SUITE_P(EachResult, FrameResults, ::testing::ValuesIn(FrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Frame, TheGameDrawsOnTheCanvasesOfTheFieldAndStatusSurfaces) {
  recorded::Updates.work = [](HDC fieldCanvas, HDC statusCanvas) {
    // The last pixel of the field. The one on the next line is the last of the 700 x 50 status
    // surface, outside the part that is copied, so the canvases cover their surfaces whole.
    SetPixel(fieldCanvas, 639, 440, RGB(0, 255, 0));
    SetPixel(statusCanvas, 699, 49, RGB(255, 231, 52));
  };
  RunFrame(recorded::Update);
  EXPECT_EQ(recorded::Updates.field, &field.canvas);
  EXPECT_EQ(recorded::Updates.status, &status.canvas);
  EXPECT_EQ(field.grid.At(639, 440), RGB(0, 255, 0));
  EXPECT_EQ(status.grid.At(699, 49), RGB(255, 231, 52));
}

TEST_F(Frame, ALostFrameIsNotMadeUpAndTheNextFrameIsWhole) {
  primary.script.Answer("Flip", {DDERR_SURFACELOST});
  RunFrame(recorded::Update);
  // Drops the log of the lost frame but not the run counter, which is why two runs are expected
  // below.
  fake::Calls.clear();
  RunFrame(recorded::Update);
  EXPECT_EQ(fake::Calls, FrameCalls({FieldCopy, StatusCopy, TheFlip}));
  EXPECT_EQ(recorded::Updates.runs, 2);
}

TEST_F(Frame, CanvasesThatCannotBeOpenedReachTheGameAsNone) {
  // The first frame opens both canvases and the second opens neither. A handle kept from the first
  // frame would reach the game in the second and fail the null checks.
  field.script.Answer("GetDC", {DD_OK, DDERR_SURFACEBUSY});
  status.script.Answer("GetDC", {DD_OK, DDERR_SURFACEBUSY});
  RunFrame(recorded::Update);
  RunFrame(recorded::Update);
  EXPECT_EQ(recorded::Updates.runs, 2);
  EXPECT_EQ(recorded::Updates.field, nullptr);
  EXPECT_EQ(recorded::Updates.status, nullptr);
}

TEST_F(Frame, RestoreReportsWhereItStopped) {
  EXPECT_EQ(RestoreSurfaces(), DD_OK);
  // The status surface is restored last, so its failure still leaves three calls in the log, the
  // same as a restore that succeeds. The result alone tells the two apart.
  status.script.Answer("Restore", {E_FAIL});
  EXPECT_EQ(RestoreSurfaces(), E_FAIL);
  EXPECT_EQ(fake::Calls, Then(RestoreAll, RestoreAll));
}

}  // namespace
