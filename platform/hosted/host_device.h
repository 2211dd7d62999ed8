// The host device: what the hosted platform (platform/hosted/) needs of the
// machine it runs on, and nothing of Windows. The hosted platform keeps
// every rule of the Windows platform that the game sees (windows and their
// messages, the queue and its merge rules, DirectDraw's surfaces and flip
// chain, bitmaps, end requests); a device only shows pictures, hands over
// input and answers a few questions. One device runs at a time: an SDL2
// window on Linux (platform/sdl/), a canvas in a web page (platform/web/),
// a scripted one in the tests.
//
// Every operation is called on the game's thread, the one that runs the
// message loop, unless its comment says otherwise. None may call back into
// the hosted platform, except where its comment says so.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/windows_types.h"

namespace platform::hosted {

// The device's name for one of its windows; 0 is none.
using HostWindowId = std::uint32_t;

// A rectangle on the screen, in the screen's pixels.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenArea&) const = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// What a device's window is asked to be when it is made.
struct WindowLook {
  std::string title;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool borderless = false;  // WS_POPUP: no caption, no border
  bool topmost = false;     // WS_EX_TOPMOST: above the windows that are not
  // The window's icon, 0xAARRGGBB per pixel, top row first; none when empty.
  int iconWidth = 0;
  int iconHeight = 0;
  const std::uint32_t* iconPixels = nullptr;
};

// One piece of input, as the device hands it over.
struct HostEvent {
  enum class Kind {
    KeyDown,        // a key went down, or repeats while held (`repeat`)
    KeyUp,          // a key went up
    PointerMoved,   // the pointer moved over a window, or entered it
    FocusGained,    // the program got the keyboard focus
    FocusLost,      // another program took it
    CloseRequest,   // the window's close button, the window manager's close
    SessionEnds,    // the whole session ends: every window is asked to close
    ScreenResized,  // the screen (and with it the full-screen window) changed size
  };
  Kind kind = Kind::KeyDown;
  // The window the event is for; 0 when the device cannot tell (a key while
  // no window has the focus goes to the program's window all the same).
  HostWindowId window = 0;

  // Keys: the Windows virtual-key code, already translated by the device's
  // key table (0 for a key that has no code: the event is then dropped), and
  // the modifiers as they are with this event.
  UINT virtualKey = 0;
  bool repeat = false;    // an auto-repeat of a key that is held down
  bool alt = false;       // Alt is held: the report is the system's
  bool shift = false;     // Shift is held
  bool capsLock = false;  // Caps Lock is on

  // PointerMoved: where the pointer is, in the window's pixels.
  int x = 0;
  int y = 0;
  // ScreenResized: the screen's new size.
  ScreenSize size;
};

class HostDevice {
 public:
  virtual ~HostDevice() = default;

  // --- The screen and the windows ------------------------------------------

  // The desktop's size, for GetSystemMetrics; {0, 0} when there is no
  // display (the device has told why on standard error). Called before and
  // after a window exists.
  virtual ScreenSize DesktopSize() = 0;

  // Makes a window, hidden; 0 when none can be made (the device has told
  // why). Called by CreateWindowExA.
  virtual HostWindowId OpenWindow(const WindowLook& look) = 0;
  // Shows the window, raises it and gives it the keyboard (ShowWindow with
  // any command but SW_HIDE), or hides it.
  virtual void ShowWindow(HostWindowId window, bool shown) = 0;
  // Ends the window. Called by DestroyWindow after WM_DESTROY has reached the
  // window's procedure, so the display has let go of it by then.
  virtual void CloseWindow(HostWindowId window) = 0;
  // Shows or hides the pointer over the program's windows (SetCursor).
  virtual void ShowPointer(bool shown) = 0;

  // --- The picture -----------------------------------------------------------

  // Whether there is a display to show the game on, started the first time
  // it is asked for; false once the device has told why not on standard
  // error. Called by DirectDrawCreate.
  virtual bool HasDisplay() = 0;
  // Makes the window cover the whole screen, ready to show pictures. False,
  // with the reason on standard error, when it cannot. Called by the display
  // object's SetCooperativeLevel.
  virtual bool TakeScreen(HostWindowId window) = 0;
  // Readies the taken screen for pictures of width x height (the display
  // mode); the screen turns black. False, with the reason on standard error,
  // when it cannot. Called by SetDisplayMode, after TakeScreen.
  virtual bool MakeScreenPicture(int width, int height) = 0;
  // The size of the screen as the taken window covers it, which the
  // picture's place is reckoned in; asked after MakeScreenPicture and after
  // every ScreenResized.
  virtual ScreenSize OutputSize() = 0;
  // How many times a second the screen refreshes; 0 when it does not say.
  // Asked once after MakeScreenPicture.
  virtual int RefreshRate() = 0;
  // Hands a finished picture over, to be shown scaled into `area` with the
  // rest of the screen black, and returns at once; the picture must stay as
  // it is until PictureShown() answers true. Called by Flip, and by every
  // change of the primary surface. Not called again before PictureShown().
  virtual void ShowPicture(const PixelGrid& picture, ScreenArea area) = 0;
  // Whether the picture last handed over is on the screen (true when none
  // was). Asked again and again while the flip chain answers "still
  // drawing"; may be asked from any thread.
  virtual bool PictureShown() = 0;
  // Waits until the picture last handed over is on the screen. Called before
  // the surfaces it was made from end.
  virtual void WaitUntilShown() = 0;
  // Lets the flip chain's "still drawing" take its time, as a real display's
  // answer does: the frame loop asks again at once for as long as it gets
  // it. Waits until the picture last handed over is on the screen and the
  // steady clock reads `refresh` (nanoseconds since the system started: the
  // refresh the chain waits for, or a time already past), or a short time at
  // most, whichever comes first. A host that cannot sleep on the game's
  // thread (a page, which gets its turns by Yield) returns at once.
  virtual void WaitForScreen(std::uint64_t refresh) { static_cast<void>(refresh); }
  // Gives the screen back as it was before TakeScreen. Called when the
  // display object ends.
  virtual void GiveScreenBack() = 0;

  // --- Input -------------------------------------------------------------------

  // The next piece of input that waits, without waiting; false when none
  // does. Called by PeekMessageA and GetMessageA until it answers false.
  virtual bool NextEvent(HostEvent* event) = 0;
  // Waits up to `milliseconds` for input and hands it over; false when none
  // came. Input that comes during the wait ends it at once. Called by
  // GetMessageA when nothing waits, and by an empty PeekMessageA while none
  // of the program's windows is active; both look at the end requests
  // between two waits. False at once when no input can ever come
  // (no display).
  virtual bool WaitForEvent(HostEvent* event, int milliseconds) = 0;
  // Whether input can come at all: false while no display has been started,
  // where GetMessageA ends the loop with WM_QUIT instead of waiting forever.
  virtual bool CanHaveInput() = 0;

  // --- The rest ----------------------------------------------------------------

  // A modal message with one OK button, above `owner` (0: none), returning
  // once the player has closed it, or at once when the end of the program
  // has been asked for (the device's end requests close it). The text has
  // gone to standard error already. Called by MessageBoxA.
  virtual void MessageBox(HostWindowId owner, const std::string& text, const std::string& caption) = 0;

  // Milliseconds since the system started, unsigned 32-bit, wrapping: the
  // game's timeGetTime. Whole seconds since 1970 (UTC), modulo 2^32: the
  // wall clock. Both may be asked from any thread.
  virtual std::uint32_t Milliseconds() = 0;
  virtual std::uint32_t WallSeconds() = 0;

  // Lets the host run: called by the hosted platform in every PeekMessageA
  // (once a pass of the game's loop), while GetMessageA waits, and each time
  // the flip chain answers "still drawing" (the frame loop then asks again at
  // once). A browser page must give its event loop a turn here; the SDL
  // device does nothing.
  virtual void Yield() = 0;
};

// Each device's library defines platform::StartProcess (platform/window.h),
// which the process entry calls first thing with main's arguments: it makes
// the device, starts listening for the system's end requests, and then calls
// the two below. The game's static objects are built before that and read
// only the wall clock, whose reading is the same before (platform/clock.h).

// Puts the device in place: from then on the hosted platform uses it for
// everything it asks of the host, its clocks included. Tests put a scripted
// device in place and take it away again (nullptr).
void InstallHostDevice(HostDevice* device);

// The device in place, or the build's own one (DefaultHostDevice) when none
// has been put in place. Only the hosted platform asks.
HostDevice& Device();

// The build's own device, made the first time it is asked for: defined by
// the device's library (the SDL device, the browser's), and by the tests that
// run the hosted platform on a scripted one. The display's and the shell's
// tests run on it without a process entry.
HostDevice& DefaultHostDevice();

// The program's arguments as the host got them, the program's name first,
// for GetCommandLineA to join into one line.
void SetProcessArguments(int count, char** arguments);

// For the device's own thread or handler that hears the system's request to
// end the program (SIGTERM, SIGINT, a page being closed): safe from any
// thread. The request is sent to the program's window as WM_CLOSE at the next
// look into the message queue, ahead of everything that waits there.
void RequestEnd();

// Whether the end of the program has been asked for, ever: a message box is
// then no longer shown. Any thread may ask.
bool EndIsRequested();

}  // namespace platform::hosted
