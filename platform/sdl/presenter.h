// The presenter: a thread of the display's own that puts each shown picture
// on the screen, so that a flip costs the game's thread only the hand-over,
// as a flip on a real flip chain does.
//
// SDL's renderer belongs to the thread that uses it. The presenter's thread
// makes it, is its only user and ends it; the window and its events stay on
// the game's thread, which made the window. SDL itself looks at the renderer
// from the game's thread in one place: its event watch, which follows the
// window's size and visibility while the game's thread takes in window and
// mouse events. The presenter puts a watch of its own on either side of
// SDL's, which hold the screen lock around it, so that SDL's watch never
// runs while the presenter draws.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/hosted/host_device.h"

namespace platform::sdl {

// What the screen shows, as 0x00RRGGBB values row by row.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class Presenter {
 public:
  // Starts the thread, which makes SDL's renderer for the window; Ready()
  // tells whether it did. Called on the game's thread, as everything here.
  explicit Presenter(SDL_Window* window);
  // Shows the picture it still holds, then ends the renderer on its own
  // thread and the thread.
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  bool Ready() const { return ready; }
  // Why the renderer could not be made.
  const std::string& Problem() const { return problem; }

  // The screen's picture for a display mode of this size; the screen turns
  // black. False (with the reason on standard error) when SDL has none.
  bool MakeScreenPicture(int width, int height);
  // Hands a picture over, to be shown scaled into `area` on black, and
  // returns at once. The picture must stay as it is until Holding() answers
  // false.
  void Show(const PixelGrid& picture, hosted::ScreenArea area);
  // Whether the presenter still holds the picture last handed over.
  bool Holding();
  // Waits until the picture last handed over is on the screen.
  void WaitUntilShown();
  // The same, until the steady clock reads `until` at the latest; whether
  // the picture is on the screen.
  bool WaitUntilShown(std::chrono::steady_clock::duration until);
  // What the screen shows, once the picture held is on it.
  bool ReadScreen(ScreenPixels* shown);
  // Held by the presenter while it uses SDL's renderer, and by the game's
  // thread while SDL's event watch looks at it. Tests hold it to keep the
  // presenter from finishing a picture.
  std::mutex& ScreenLock() { return screenLock; }

 private:
  static int SDLCALL Run(void* presenter);
  void Run();
  // Runs work on the presenter's thread, once the picture held is shown,
  // and waits for it.
  void Do(std::function<void()> work);
  void Draw(const PixelGrid& picture, hosted::ScreenArea area);
  static int SDLCALL LockScreenForEvent(void* presenter, SDL_Event* event);
  static int SDLCALL UnlockScreenAfterEvent(void* presenter, SDL_Event* event);

  std::mutex screenLock;
  // The game's thread's: whether the two watches are both in place, and
  // whether the first took the screen lock for the event SDL is passing on.
  bool watching = false;
  bool lockedForEvent = false;

  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool ready = false;
  bool stopping = false;
  // Changed under the mutex; read without it by Holding(), which the frame
  // loop asks again and again while the picture is on its way.
  std::atomic<const PixelGrid*> held = nullptr;
  hosted::ScreenArea heldArea;
  std::function<void()> job;
  bool jobDone = false;
  std::string problem;

  // Whether the next picture is drawn even if it is the one on the screen:
  // set by a new screen picture and by the window's changes.
  std::atomic<bool> redraw = true;

  // The presenter thread's own.
  SDL_Renderer* renderer = nullptr;
  // The picture on the screen and its place.
  PixelGrid drawn;
  hosted::ScreenArea drawnArea;
  SDL_Texture* screenPicture = nullptr;
  int pictureWidth = 0;
  int pictureHeight = 0;
  bool drawFailureTold = false;
  bool startMemoryReturned = false;

  // Made by SDL, which gives back the memory it keeps for each thread of its
  // own when the thread ends.
  SDL_Thread* thread = nullptr;
  SDL_Window* window = nullptr;
};

}  // namespace platform::sdl
