// The game's states frame by frame from the start, the pause, and the keys.
#include "game/game_states.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/game_objects.h"
#include "game/key_actions.h"
#include "game/palette.h"
#include "platform/virtual_keys.h"
#include "tests/support/canvas_text.h"
#include "tests/support/frame_harness.h"

namespace {

using harness::FrameHarness;
using platform::COLORREF;

// The Windows virtual-key code of a letter is its upper-case ASCII code, so P is 0x50.
constexpr std::uint32_t KeyP = 0x50;
constexpr char Banner[] = "Glimworm 0.04 by Tovenbarr";

// The number of character cells to read comes from the banner itself, so a changed text needs no
// second edit here.
bool BannerShows(FrameHarness& frames) {
  return harness::ReadText(frames.field(), 200, 200, static_cast<int>(std::strlen(Banner)), BannerText, Black) ==
         Banner;
}
bool PauseShows(FrameHarness& frames) {
  return harness::ReadText(frames.field(), 293, 235, 5, PauseText, Black) == "Pause";
}
// The level written by the tests below has one wall, in cell (10, 10).
bool WallShows(FrameHarness& frames) { return frames.FieldPixel(50, 50) == WallEdge; }

// Each entry is the state before its frame. The first frame leaves StateSplash standing, so it
// appears twice; the fourth frame does the menu's work and the last two are running steps.
TEST(StartUp, StatesOfTheFirstFramesWithoutKeys) {
  FrameHarness frames;
  frames.WriteLevel({{10, 10}});
  const StateNumber expected[] = {StateSplash, StateSplash, StateIntro, StateMenu, StateRunning, StateRunning};
  for (StateNumber state : expected) {
    EXPECT_EQ(GameState, state);
    frames.RunFrame();
    if (state == StateSplash) {
      EXPECT_TRUE(BannerShows(frames));
    }
  }
  EXPECT_TRUE(WallShows(frames));
  EXPECT_FALSE(BannerShows(frames)) << "the menu frame clears the field";
  EXPECT_EQ(TheSnake.statusDrawn, 1u);
  // The first step leaves the field from (0, 0) and restarts the head at x 320; the second moves
  // it by -5 to 315.
  EXPECT_EQ(TheSnake.segments[0].x, 315) << "two steps: the restart, then one up and to the left";
}

TEST(StartUp, TheBannerIsWrittenOnceAndShowsForThreeFrames) {
  FrameHarness frames;
  frames.RunFrame();
  EXPECT_TRUE(BannerShows(frames));
  platform::SetPixel(frames.field(), 200, 200, WallFill);  // a glyph-free corner of the first cell
  // The whole canvas is compared, marker pixel included, because a banner written a second time
  // could still read as the same text.
  const std::vector<COLORREF> afterFirst = frames.fieldCanvas.grid.pixels;
  frames.RunFrames(2);  // the state set to the intro, then the intro
  EXPECT_EQ(frames.fieldCanvas.grid.pixels, afterFirst);
  EXPECT_EQ(GameState, StateMenu);
}

TEST(StartUp, RunningFramesAnimateThePelletAndMoveTheSnake) {
  FrameHarness frames;  // the pellet at cell (41, 23): centre (205, 115)
  // One running frame is enough for all three pixels: the pellet's centre, its satellite 5 pixels
  // to the right, and the head at the restart point.
  frames.RunToRunning(1);
  EXPECT_EQ(frames.FieldPixel(205, 115), PelletCore);
  EXPECT_EQ(frames.FieldPixel(210, 115), PelletCore);
  EXPECT_EQ(frames.FieldPixel(320, 300), SnakeGreen);
  const std::uint64_t readings = frames.millisecondReadings();
  frames.RunFrame();
  // One reading starts the step and 40 more, at one millisecond each, wait it out.
  EXPECT_EQ(frames.millisecondReadings() - readings, 41u) << "each running frame is one 40 ms step";
}

// Resuming leads to StateRunning from wherever the pause began. In "FFFPFPF" the pause comes just
// before the menu frame, which is then skipped: the banner stays, no wall is drawn, and the snake
// moves all the same.
TEST(Pause, PAtEachMomentOfTheStart) {
  // 'F' a frame, 'P' a press of P.
  const struct {
    const char* events;
    // The state and the flags describe what holds after the last event, not along the way. "PPFF"
    // shows no pause text because no frame ran between the two presses.
    StateNumber state;
    bool banner, walls, pause, stepped;  // stepped: the snake has made its first step
  } runs[] = {
      {"PFFF", StatePause, false, false, true, false},      {"PPFF", StateRunning, false, false, false, true},
      {"FPFPF", StateRunning, true, false, true, true},     {"FFPFPF", StateRunning, true, false, true, true},
      {"FFFPFPF", StateRunning, true, false, true, true},   {"FFFFPFF", StatePause, false, true, true, false},
      {"FFFFFPFPF", StateRunning, false, true, true, true}, {"FFFFPPPF", StatePause, false, true, true, false},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.events);
    // A new harness for each run brings the game back to StateSplash; the run before may have
    // ended paused.
    FrameHarness frames;
    frames.WriteLevel({{10, 10}});
    for (const char* e = run.events; *e; ++e) {
      if (*e == 'P') frames.PressKey(KeyP);
      if (*e == 'F') frames.RunFrame();
    }
    EXPECT_EQ(GameState, run.state);
    EXPECT_EQ(BannerShows(frames), run.banner);
    EXPECT_EQ(WallShows(frames), run.walls);
    EXPECT_EQ(PauseShows(frames), run.pause);
    // The first step writes the status texts and sets statusDrawn, so the flag tells whether a
    // step was made.
    EXPECT_EQ(TheSnake.statusDrawn == 1, run.stepped);
  }
}

TEST(Pause, FreezesTheGameButNotTheTurns) {
  FrameHarness frames;
  frames.RunToRunning(6);
  frames.PressKey(KeyP);
  frames.RunFrame();
  // The copies are taken after one paused frame, since that frame draws the pause text and would
  // otherwise count as a change.
  const Snake snake = TheSnake;
  const Board board = TheBoard;
  const std::vector<COLORREF> field = frames.fieldCanvas.grid.pixels;
  const std::vector<COLORREF> status = frames.statusCanvas.grid.pixels;
  const std::uint64_t readings = frames.millisecondReadings();

  frames.RunFrames(10);
  // Both turns are taken without a step between them: (-5, -5) becomes (5, 0), then (0, 5).
  frames.PressKey(platform::VK_RIGHT);
  frames.PressKey(platform::VK_DOWN);
  frames.RunFrames(10);
  EXPECT_EQ(frames.fieldCanvas.grid.pixels, field);
  EXPECT_EQ(frames.statusCanvas.grid.pixels, status);
  EXPECT_EQ(frames.millisecondReadings(), readings) << "no step, no wait";
  // The comparison covers the whole array, including entries beyond the snake's current length.
  EXPECT_EQ(std::memcmp(TheSnake.segments, snake.segments, sizeof snake.segments), 0);
  EXPECT_EQ(TheBoard.phase, board.phase);
  EXPECT_EQ(TheBoard.tick, board.tick);
  EXPECT_EQ(TheBoard.lives, board.lives);
  EXPECT_EQ(TheSnake.dirX, 0);
  EXPECT_EQ(TheSnake.dirY, 5);

  frames.PressKey(KeyP);
  frames.RunFrame();
  EXPECT_EQ(GameState, StateRunning);
  // Just one step follows the resume, in the direction chosen during the pause: x stays and y
  // grows by 5.
  EXPECT_EQ(TheSnake.segments[0].x, snake.segments[0].x);
  EXPECT_EQ(TheSnake.segments[0].y, snake.segments[0].y + 5);
  EXPECT_TRUE(PauseShows(frames)) << "resuming leaves the text standing";
}

TEST(States, NumbersWithoutWorkDrawNothingAndStay) {
  // Besides two named states, the list holds unnamed numbers and both ends of the int range, so a
  // state used unchecked as an index would show up.
  const StateNumber withoutWork[] = {StateExit,      StateRuntimeProcess, StateNumber{0},       StateNumber{2},
                                     StateNumber{9}, StateNumber{-1},     StateNumber{INT_MIN}, StateNumber{INT_MAX}};
  for (StateNumber state : withoutWork) {
    SCOPED_TRACE(static_cast<int>(state));
    FrameHarness frames;
    // The level has a wall so that a stray load would leave pixels on the field.
    frames.WriteLevel({{10, 10}});
    GameState = state;
    frames.RunFrames(3);
    EXPECT_EQ(GameState, state);
    // ASSERT ends the test at the first wrong pixel instead of reporting each one on the canvas.
    for (COLORREF pixel : frames.fieldCanvas.grid.pixels) ASSERT_EQ(pixel, Black);
    for (COLORREF pixel : frames.statusCanvas.grid.pixels) ASSERT_EQ(pixel, Black);
    EXPECT_EQ(frames.millisecondReadings(), 0u);
  }
}

// 0x150 has the same low byte as P, 0x50, and must still give None: the code is compared in full.
// 0x51 and 0x7A are direct neighbours of keys that do act.
TEST(Keys, EachKeyHasItsAction) {
  const struct {
    std::uint32_t virtualKey;
    KeyAction action;
  } keys[] = {
      {0x25, KeyAction::TurnLeft}, {0x26, KeyAction::TurnUp},      {0x27, KeyAction::TurnRight},
      {0x28, KeyAction::TurnDown}, {0x50, KeyAction::TogglePause}, {0x1B, KeyAction::Close},
      {0x7B, KeyAction::Close},    {0x70, KeyAction::None},        {0x51, KeyAction::None},
      {0x0D, KeyAction::None},     {0x20, KeyAction::None},        {0, KeyAction::None},
      {0x150, KeyAction::None},    {0x7A, KeyAction::None},
  };
  for (const auto& key : keys) EXPECT_EQ(KeyActionFor(key.virtualKey), key.action) << std::hex << key.virtualKey;
}

// The state before the pause is not remembered: StateSplash goes to StatePause, and the next press
// gives StateRunning. A number without a state, such as 42, can be paused too.
TEST(Keys, PPausesEveryStateButThePauseWhichItResumes) {
  const struct {
    StateNumber before, after;
  } toggles[] = {{StateSplash, StatePause},    {StateIntro, StatePause},   {StateMenu, StatePause},
                 {StateRunning, StatePause},   {StatePause, StateRunning}, {StateExit, StatePause},
                 {StateNumber{42}, StatePause}};
  for (const auto& t : toggles) {
    GameState = t.before;
    PerformKeyAction(KeyAction::TogglePause);
    EXPECT_EQ(GameState, t.after) << static_cast<int>(t.before);
  }
}

// No frame runs until the end, so the key presses alone account for the directions and the
// unchanged StateSplash.
TEST(Keys, ArrowsTurnTheSnakeInAnyStateAndCloseLeavesTheGameAlone) {
  FrameHarness frames;
  frames.PressKey(platform::VK_RIGHT);  // in the lead-in
  EXPECT_EQ(TheSnake.dirX, 5);
  EXPECT_EQ(TheSnake.dirY, 0);
  frames.PressKey(platform::VK_UP);
  EXPECT_EQ(TheSnake.dirY, -5);
  EXPECT_EQ(frames.PressKey(platform::VK_ESCAPE), KeyAction::Close);
  EXPECT_EQ(frames.PressKey(platform::VK_F12), KeyAction::Close);
  // The harness counts the close requests and the game carries on, so the test can go on pressing
  // keys.
  EXPECT_EQ(frames.closeRequests(), 2);
  EXPECT_EQ(GameState, StateSplash);
  EXPECT_EQ(TheSnake.dirY, -5);
  // Right is accepted because the snake now points up. Left pointing up, it would go from (0, 0)
  // to (0, -5), off the field, and lose a life.
  frames.PressKey(platform::VK_RIGHT);
  // The first step goes the way chosen in the lead-in: to (5, 0), on the
  // field, so no life is lost and the lives show 11.
  frames.RunToRunning(1);
  EXPECT_EQ(TheSnake.segments[0].x, 5);
  EXPECT_EQ(TheSnake.segments[0].y, 0);
  EXPECT_EQ(harness::ReadText(frames.status(), 213, 12, 2, StatusText, Black), "11");
}

}  // namespace
