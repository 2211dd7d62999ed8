// Taking the screen: the order and arguments of the set-up's calls, what the
// surfaces hold afterwards, each way the set-up can fail, and the release.
#include "display/display_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/display_objects.h"
#include "platform/window.h"
#include "tests/display/fake_display.h"
#include "tests/support/test_pictures.h"
#include "tests/support/test_window.h"

using namespace platform;
using testing_pictures::Pattern;
using testing_pictures::WriteBmp;
using testing_pictures::WriteText;

namespace {

// One message box as the display code asked for it. The texts are copied into strings, so they can
// be read after the caller's buffers are gone.
struct Message {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};
// Filled by RecordMessage and emptied by the fixture's SetUp, so a test counts its own boxes.
std::vector<Message> Messages;

// Takes the place of the real message box, so no test waits for a click. It writes to the same log
// as the fake display, which lets a test see that the box comes before the releases. The answer 1
// is IDOK in Win32.
int RecordMessage(HWND owner, const char* text, const char* caption, UINT type) {
  fake::Calls.push_back("MessageBox");
  Messages.push_back({owner, text, caption, type});
  return 1;
}

// As the game's window procedure does on WM_DESTROY.
LRESULT WindowProcedure(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_DESTROY) {
    // Logged before the release, so a display object or primary surface released from here would
    // show up after WM_DESTROY in the log. The failure paths below end with WM_DESTROY, which
    // shows that nothing was left to release.
    fake::Calls.push_back("WM_DESTROY");
    ReleaseDisplay();
  }
  return 0;
}

// A window of the back end's whose procedure is the one above.
HWND MakeWindow() { return testing_support::MakeTestWindow("DisplaySetUpTest", WindowProcedure, "display set-up"); }

// The fake names offscreen surfaces by their size, so the two pictures need sizes that differ from
// each other and from 640x441 and 320x300. This one is one pixel wider and one higher than the 640
// x 39 that the status bar needs.
const PixelGrid TitlePicture = Pattern(641, 40);
const PixelGrid SplashPicture = Pattern(33, 17);

// Every call of a set-up that succeeds with those two pictures.
const std::vector<std::string> SuccessfulSetUp = {
    "DirectDrawCreate",
    "dd.SetCooperativeLevel flags=11",
    "dd.SetDisplayMode 640x480x16",
    "dd.CreateSurface primary flags=21 caps=218 backbuffers=1",
    "primary.GetAttachedSurface caps=4",
    "dd.CreateSurface 640x441 flags=7 caps=40",
    "dd.CreateSurface 320x300 flags=7 caps=40",
    // The status bar's picture, copied in and keyed on black.
    "dd.CreateSurface 641x40 flags=7 caps=40",
    "641x40.Restore",
    "641x40.GetSurfaceDesc",
    "641x40.GetDC",
    "641x40.ReleaseDC",
    "641x40.GetSurfaceDesc",
    "641x40.GetDC",
    "641x40.ReleaseDC",
    "641x40.Lock flags=0",
    "641x40.Unlock",
    "641x40.GetDC",
    "641x40.ReleaseDC",
    "641x40.SetColorKey flags=8 key=0-0",
    // The splash picture, the same way.
    "dd.CreateSurface 33x17 flags=7 caps=40",
    "33x17.Restore",
    "33x17.GetSurfaceDesc",
    "33x17.GetDC",
    "33x17.ReleaseDC",
    "33x17.GetDC",
    "33x17.ReleaseDC",
    "33x17.Lock flags=0",
    "33x17.Unlock",
    "33x17.GetDC",
    "33x17.ReleaseDC",
    "33x17.SetColorKey flags=8 key=0-0",
    // The field, then the visible screen, cleared.
    "640x441.GetDC",
    "640x441.ReleaseDC",
    "primary.GetDC",
    "primary.ReleaseDC",
};

// Takes the front list by value, so the caller's list stays as it was.
std::vector<std::string> Concatenated(std::vector<std::string> front, const std::vector<std::string>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

// The set-up's calls up to and including `last`.
std::vector<std::string> SetUpUpTo(const std::string& last) {
  std::vector<std::string> calls;
  for (const std::string& call : SuccessfulSetUp) {
    calls.push_back(call);
    // Matches the start of a line, so a step can be named without its flags: "dd.CreateSurface
    // 640x441" finds the line that goes on with "flags=7 caps=40". The first match ends the list.
    if (call.rfind(last, 0) == 0) return calls;
  }
  // Reached when no line starts with the given text, as with a misspelt step. Without this failure
  // the whole set-up would be returned as if it were the expected part.
  ADD_FAILURE() << last << " is not a call of the set-up";
  return calls;
}

// Runs SetUpDisplay against a fake display object, a recorded message box, a real back-end window
// and two good picture files. A test spoils one of these after SetUp and before it calls
// SetUpDisplay.
class DisplaySetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Calls.clear();
    Messages.clear();
    // Must come before SetUpDisplay, which would otherwise reach the real DirectDrawCreate.
    fake::InstallDirectDraw(&displayObject);
    ReplaceMessageBox(RecordMessage);
    window = MakeWindow();
    ASSERT_NE(window, nullptr);
    WriteBmp("title.bmp", TitlePicture);
    WriteBmp("splath.bmp", SplashPicture);
  }
  void TearDown() override {
    // A failed set-up has already ended the window. Where it still lives, destroying it sends
    // WM_DESTROY, whose handler releases the display; the release on the next line then finds
    // nothing to do.
    if (IsWindow(window) != 0) DestroyWindow(window);
    // The display globals point into displayObject, a member of this fixture. They have to be null
    // before it is destroyed, or the next test's release would call into a dead object.
    ReleaseDisplay();
    fake::InstallDirectDraw(nullptr);
    ReplaceMessageBox(nullptr);
  }

  // Replaces the text in errors on each run, so a test that sets up twice sees the output of the
  // latest run.
  int SetUpAndCaptureErrors() {
    testing::internal::CaptureStderr();
    const int result = SetUpDisplay(window);
    errors = testing::internal::GetCapturedStderr();
    return result;
  }

  testing_pictures::WorkingDirectory directory;
  // Owns the surfaces it makes. Its Release and theirs just write to the log, so their pixels stay
  // readable after the display is released.
  fake::DirectDraw displayObject;
  HWND window = nullptr;
  std::string errors;
};

// The sizes are compared first because the pixels are one flat list. A failed ASSERT leaves this
// helper but not the test that called it.
void ExpectPicture(const PixelGrid& picture, const fake::Surface* surface) {
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->grid.width, picture.width);
  ASSERT_EQ(surface->grid.height, picture.height);
  EXPECT_EQ(surface->grid.pixels, picture.pixels);
}

TEST_F(DisplaySetUp, MakesTheSurfacesLoadsThePicturesAndClearsTheScreen) {
  ASSERT_EQ(SetUpAndCaptureErrors(), 1) << errors;
  EXPECT_EQ(fake::Calls, SuccessfulSetUp);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(errors, "");

  EXPECT_EQ(DisplayObject, &displayObject);
  EXPECT_EQ(PrimarySurface, displayObject.Made("primary"));
  EXPECT_EQ(BackBuffer, displayObject.Made("back"));
  EXPECT_EQ(FieldSurface, displayObject.Made("640x441"));
  EXPECT_EQ(StatusSurface, displayObject.Made("641x40"));
  // The set-up makes a 320x300 surface for the splash first. Loading the picture puts one of the
  // picture's own size in its place.
  EXPECT_EQ(SplashSurface, displayObject.Made("33x17"));

  // The pictures pixel for pixel, pixel (0, 0) given back after the colour
  // match; both keyed on black.
  ExpectPicture(TitlePicture, displayObject.Made("641x40"));
  ExpectPicture(SplashPicture, displayObject.Made("33x17"));
  EXPECT_TRUE(displayObject.Made("641x40")->hasColorKey);

  // New surfaces start out filled with RGB(1, 2, 3), so black here proves that the field was
  // painted.
  EXPECT_EQ(displayObject.Made("640x441")->grid.pixels, PixelGrid(640, 441, 0).pixels);
  const PixelGrid& screen = displayObject.Made("primary")->grid;
  for (int y = 0; y < 480; ++y) {
    // Clearing the screen covers the field's 441 rows. Rows 441 to 479, the 39 rows of the status
    // bar, keep the fill colour.
    const COLORREF expected = y < 441 ? 0 : displayObject.fill;
    // ASSERT stops at the first wrong pixel; EXPECT could report 307,200 of them.
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.At(x, y), expected) << x << "," << y;
  }
}

TEST_F(DisplaySetUp, ReleaseGivesBackThePrimaryThenTheDisplayObjectOnce) {
  ReleaseDisplay();
  EXPECT_TRUE(fake::Calls.empty()) << "nothing set up, nothing to release";

  ASSERT_EQ(SetUpDisplay(window), 1);
  fake::Calls.clear();
  ReleaseDisplay();
  ReleaseDisplay();
  // The second ReleaseDisplay adds nothing, because the first one left the pointers null. The
  // back, field, status and splash surfaces get no Release call of their own; their pointers are
  // just cleared.
  EXPECT_EQ(fake::Calls, (std::vector<std::string>{"primary.Release", "dd.Release"}));
  for (auto* reference : {&PrimarySurface, &BackBuffer, &FieldSurface, &StatusSurface, &SplashSurface}) {
    EXPECT_EQ(*reference, nullptr);
  }
  EXPECT_EQ(DisplayObject, nullptr);
}

// What follows a failure: the message, the release (which finds what was
// made), the window's end, whose WM_DESTROY releases nothing more.
const std::vector<std::string> FailureWithNothing = {"MessageBox", "WM_DESTROY"};
// For a failure after the display object was given and before a primary surface exists.
const std::vector<std::string> FailureWithDisplay = {"MessageBox", "dd.Release", "WM_DESTROY"};
// For a failure once the primary surface exists. It goes before the display object, as in an
// ordinary release.
const std::vector<std::string> FailureWithPrimary = {"MessageBox", "primary.Release", "dd.Release", "WM_DESTROY"};

// One way for the set-up to fail. The code is passed to arrange because a lambda with captures
// would not convert to a function pointer; so it stands once in the table and serves both the
// script and the expected message.
struct FailingStep {
  const char* name;
  void (*arrange)(fake::DirectDraw& displayObject, HRESULT code);
  HRESULT code;
  const char* lastCall;  // the last call of the set-up before the failure path
  const std::vector<std::string>* failurePath;
};

const FailingStep FailingSteps[] = {
    {"DisplayObject", [](fake::DirectDraw& d, HRESULT code) { fake::InstallDirectDraw(&d, code); },
     ResultCode(0x88760233), "DirectDrawCreate", &FailureWithNothing},
    {"CooperativeLevel", [](fake::DirectDraw& d, HRESULT code) { d.script.Answer("SetCooperativeLevel", {code}); },
     DDERR_INVALIDPARAMS, "dd.SetCooperativeLevel", &FailureWithDisplay},
    {"DisplayMode", [](fake::DirectDraw& d, HRESULT code) { d.script.Answer("SetDisplayMode", {code}); }, E_FAIL,
     "dd.SetDisplayMode", &FailureWithDisplay},
    {"PrimarySurface", [](fake::DirectDraw& d, HRESULT code) { d.script.Answer("CreateSurface", {code}); },
     DDERR_OUTOFMEMORY, "dd.CreateSurface primary", &FailureWithDisplay},
    {"BackBuffer",
     [](fake::DirectDraw& d, HRESULT code) { d.surfaceScripts["primary"].Answer("GetAttachedSurface", {code}); },
     DDERR_NOTFOUND, "primary.GetAttachedSurface", &FailureWithPrimary},
    {"FieldSurface",
     [](fake::DirectDraw& d, HRESULT code) {
       // Answers are used in order of creation: the primary surface takes DD_OK and the field
       // surface, made second, takes the code.
       d.script.Answer("CreateSurface", {DD_OK, code});
     },
     DDERR_OUTOFMEMORY, "dd.CreateSurface 640x441", &FailureWithPrimary},
    // The splash surface's failure is noticed only after the pictures are
    // loaded and the field is cleared.
    {"SplashSurface",
     [](fake::DirectDraw& d, HRESULT code) {
       // The third surface made is the 320x300 one. With the script used up, the two picture
       // surfaces made after it succeed.
       d.script.Answer("CreateSurface", {DD_OK, DD_OK, code});
     },
     DDERR_SURFACELOST, "640x441.ReleaseDC", &FailureWithPrimary},
};

// Adds a parameter to the fixture, so its SetUp and TearDown also serve the TEST_P cases.
class DisplaySetUpFailure : public DisplaySetUp, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(DisplaySetUpFailure, ShowsTheCodeReleasesEndsTheWindowAndDoesNothingMore) {
  const FailingStep& step = GetParam();
  // Runs after SetUp, so the DisplayObject step can replace the working installation with one that
  // answers the code.
  step.arrange(displayObject, step.code);

  EXPECT_EQ(SetUpAndCaptureErrors(), 0);

  char expected[64];
  std::snprintf(expected, sizeof expected, "Woops\nDirect Draw Init Failed (%08x)\n",
                static_cast<std::uint32_t>(step.code));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].text, expected);
  // "Woops" and its newline take 6 characters, the text up to and including the bracket 25, the
  // code 8 and the closing bracket with the last newline 2, which makes 41.
  EXPECT_EQ(Messages[0].text.size(), 41u);
  EXPECT_EQ(Messages[0].caption, "ERROR");
  EXPECT_EQ(Messages[0].type, MB_OK);
  EXPECT_EQ(Messages[0].owner, window);
  // Standard error has it too, as one line.
  char line[80];
  // The newline after "Woops" becomes a space here, which keeps the report on one line.
  std::snprintf(line, sizeof line, "glimworm: ERROR: Woops Direct Draw Init Failed (%08x)\n",
                static_cast<std::uint32_t>(step.code));
  EXPECT_EQ(errors, line);

  std::vector<std::string> before = SetUpUpTo(step.lastCall);
  // The log names a made surface by its size, a failed one the same way.
  EXPECT_EQ(fake::Calls, Concatenated(before, *step.failurePath));
  EXPECT_EQ(DisplayObject, nullptr);
  EXPECT_EQ(PrimarySurface, nullptr);
  // The failure path ends the window itself, not the fixture's TearDown.
  EXPECT_EQ(IsWindow(window), 0);
}

INSTANTIATE_TEST_SUITE_P(EachStep, DisplaySetUpFailure, ::testing::ValuesIn(FailingSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// A status picture that cannot fill the status bar ends the set-up with a
// message that names the file and what is wrong with it.
struct BadTitle {
  const char* name;
  void (*arrange)();
  const char* message;  // the start of the message after "Woops\ntitle.bmp "
};

// Each entry spoils the good title.bmp that SetUp wrote. TooNarrow has just enough rows and TooLow
// more than enough columns, so each of the two limits is tested by itself.
const BadTitle BadTitles[] = {
    {"Missing", [] { std::filesystem::remove("title.bmp"); }, "was not found\n"},
    {"Unreadable",
     [] {
       // The file has to go first, since a directory cannot be created under a name that a file
       // holds.
       std::filesystem::remove("title.bmp");
       std::filesystem::create_directory("title.bmp");
     },
     "is a directory, not a regular file\n"},
    {"NotABitmap", [] { WriteText("title.bmp", "GIF89a, not a bitmap at all"); }, "is not a bitmap: "},
    {"Truncated", [] { std::filesystem::resize_file("title.bmp", 100); }, "is not a bitmap: "},
    {"TooNarrow", [] { WriteBmp("title.bmp", Pattern(639, 39)); },
     "is 639 x 39 pixels, smaller than the status bar's 640 x 39\n"},
    {"TooLow", [] { WriteBmp("title.bmp", Pattern(2000, 38)); },
     "is 2000 x 38 pixels, smaller than the status bar's 640 x 39\n"},
};

class DisplaySetUpBadTitle : public DisplaySetUp, public ::testing::WithParamInterface<BadTitle> {};

TEST_P(DisplaySetUpBadTitle, FailsNamingTheFileAndWhatIsWrong) {
  GetParam().arrange();

  EXPECT_EQ(SetUpAndCaptureErrors(), 0);

  ASSERT_EQ(Messages.size(), 1u);
  const std::string start = std::string("Woops\ntitle.bmp ") + GetParam().message;
  // Compares just the start, because "is not a bitmap: " is followed by a reason that the table
  // leaves open.
  EXPECT_EQ(Messages[0].text.substr(0, start.size()), start);
  EXPECT_EQ(Messages[0].caption, "ERROR");
  // Drops the six characters of "Woops" and its newline, since standard error has a space in place
  // of that newline.
  EXPECT_NE(errors.find(start.substr(6)), std::string::npos) << errors;
  // The field was made; nothing after the status picture is done.
  const std::vector<std::string> tail = fake::CallsFrom("MessageBox");
  EXPECT_EQ(tail, FailureWithPrimary);
  // An empty list means that no such call was logged: the splash picture's surface was not made
  // and, on the next line, the field was not cleared.
  EXPECT_EQ(fake::CallsFrom("dd.CreateSurface 33x17"), std::vector<std::string>{});
  EXPECT_EQ(fake::CallsFrom("640x441.GetDC"), std::vector<std::string>{});
  EXPECT_EQ(IsWindow(window), 0);
}

INSTANTIATE_TEST_SUITE_P(EachProblem, DisplaySetUpBadTitle, ::testing::ValuesIn(BadTitles),
                         [](const auto& info) { return std::string(info.param.name); });

// The smallest picture that passes, which shows that both limits include their own value.
TEST_F(DisplaySetUp, TitleOfExactlyTheStatusBarsSizeIsEnough) {
  WriteBmp("title.bmp", Pattern(640, 39));
  EXPECT_EQ(SetUpDisplay(window), 1);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(DisplaySetUp, MissingOrDamagedSplashPictureIsToldAndHarmless) {
  for (const char* damage : {"missing", "damaged"}) {
    SCOPED_TRACE(damage);
    // Ends the set-up of the round before; in the first round there is nothing to release. It must
    // come before the surfaces are cleared, because it still calls Release on the primary one.
    ReleaseDisplay();
    fake::Calls.clear();
    // Made gives the first surface of a name, so without this the second round would compare
    // against the 320x300 surface of the first.
    displayObject.surfaces.clear();
    if (std::string(damage) == "missing") {
      std::filesystem::remove("splath.bmp");
    } else {
      // Begins with the two signature bytes of a bitmap, so a check of the signature alone would
      // let it through.
      WriteText("splath.bmp", "BM but nothing after");
    }

    EXPECT_EQ(SetUpAndCaptureErrors(), 1);

    EXPECT_TRUE(Messages.empty());
    EXPECT_NE(errors.find("splath.bmp was not loaded"), std::string::npos) << errors;
    // The surface first made for the splash picture stays in its place.
    EXPECT_EQ(SplashSurface, displayObject.Made("320x300"));
    // One SetColorKey, then a GetDC and a ReleaseDC for the field and the same pair for the
    // primary surface, make five.
    EXPECT_EQ(fake::CallsFrom("320x300.SetColorKey").size(), 5u) << "keyed, then field and screen cleared";
    EXPECT_EQ(fake::Calls.back(), "primary.ReleaseDC");
  }
}

TEST_F(DisplaySetUp, ScreenThatGivesNoCanvasIsLeftUnclearedAndTheSetUpSucceeds) {
  // The primary surface does not exist yet, so its answer is left by name and handed over when
  // CreateSurface makes it.
  displayObject.surfaceScripts["primary"].Answer("GetDC", {DDERR_SURFACEBUSY});
  EXPECT_EQ(SetUpDisplay(window), 1);
  // The log ends with the failed GetDC: a canvas that was not given is not released either.
  EXPECT_EQ(fake::Calls.back(), "primary.GetDC");
  EXPECT_EQ(displayObject.Made("primary")->grid.At(0, 0), displayObject.fill);
}

}  // namespace
