// The page's side of the browser's device (platform/web/browser.js), as the
// device's C++ calls it. The calls that wait for the browser (the yields and
// the message box) suspend the game's one thread through Asyncify; the game
// goes on where it stopped once they are done.
#pragma once

#include <cstdint>

namespace platform::web {

// What the page heard, in the order it came.
enum class BrowserEventKind : std::int32_t {
  None = 0,
  KeyDown = 1,
  KeyUp = 2,
  PointerMove = 3,
  FocusGained = 4,
  FocusLost = 5,
  CloseRequest = 6,  // the page is being left
};

// The flags of a key report.
inline constexpr std::int32_t KeyRepeats = 1;    // an auto-repeat: the key was down already
inline constexpr std::int32_t KeyNumLock = 2;    // NumLock on, as the key typed it
inline constexpr std::int32_t KeyAlt = 4;        // Alt held
inline constexpr std::int32_t KeyShift = 8;      // Shift held
inline constexpr std::int32_t KeyCapsLock = 16;  // Caps Lock on

// The room for each of a key's names, KeyboardEvent.code and .key; a longer
// name is cut, and then names nothing that the game knows.
inline constexpr int BrowserKeyCodeSize = 32;

// One gamepad as the page reads it, by the Gamepad API's standard mapping;
// the layout is the page's too.
struct BrowserPad {
  std::int32_t index = 0;    // the pad's place in navigator.getGamepads()
  std::int32_t buttons = 0;  // the PadButtonBit (platform/pads/polled_pads.h) of each button held
  double x = 0;              // the left stick, -1 to 1, y downward
  double y = 0;
};
static_assert(sizeof(BrowserPad) == 24);
inline constexpr int MostBrowserPads = 8;

// One event as the page hands it over; the layout is the page's too.
struct BrowserEvent {
  BrowserEventKind kind = BrowserEventKind::None;
  std::int32_t x = 0;  // a pointer move's place in the picture's pixels
  std::int32_t y = 0;
  std::int32_t flags = 0;              // a key report's flags, above
  char code[BrowserKeyCodeSize] = {};  // a key's KeyboardEvent.code: its place
  char key[BrowserKeyCodeSize] = {};   // its KeyboardEvent.key: what the layout puts there
};
static_assert(sizeof(BrowserEvent) == 16 + 2 * BrowserKeyCodeSize);

}  // namespace platform::web

extern "C" {

// Called once when the device starts: takes the page's canvas and starts
// hearing its events. Returns 1 when the page has the focus.
int glimworm_web_open();

// The page's size in CSS pixels, for the screen's metrics.
int glimworm_web_page_width();
int glimworm_web_page_height();

// The rate of the browser's animation frames, in frames a second, once the
// first few have been timed (0 when the page gets none). Asked once, when the
// display mode is set.
int glimworm_web_frame_rate();

// Called by the device for each picture shown: 640 x 480 exact colours
// (0x00BBGGRR), top row first; they are read and reach the canvas at the next
// animation frame, in the 16-bit screen's colours as the desktop shows them,
// and must stay as they are until then.
void glimworm_web_show_picture(const std::uint32_t* pixels);

// Puts the picture that waits for an animation frame on the canvas now.
void glimworm_web_draw_now();

// 1 once the last picture handed over is on the canvas.
int glimworm_web_picture_shown();

// Waits until the picture handed over is on the canvas, an event is heard
// or a refresh's time has passed since it was handed over, whichever comes
// first.
void glimworm_web_wait_for_picture();

// Reads the gamepads plugged in now into `pads`, `most` of them at most, and
// returns how many there are: none while the page has not the focus.
int glimworm_web_read_pads(platform::web::BrowserPad* pads, int most);

// Takes the next event heard into `event`; 0 when none waits.
int glimworm_web_next_event(platform::web::BrowserEvent* event, int codeSize);

// Gives the browser its turn: events, animation frames and whatever else
// waits run before this returns.
void glimworm_web_yield();

// Sleeps for `milliseconds`, the browser's event loop running meanwhile.
void glimworm_web_sleep(int milliseconds);

// Waits until an event is heard or `milliseconds` have passed.
void glimworm_web_wait_for_event(int milliseconds);

// Shows the message box with its caption and text over the canvas and
// returns once the player has closed it.
void glimworm_web_message_box(const char* text, const char* caption);

}  // extern "C"
