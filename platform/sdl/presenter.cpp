// The presenter's thread: SDL's renderer, the screen's picture, and each
// shown picture reduced to RGB565, scaled to fit and centred on black.
#include "platform/sdl/presenter.h"

#include <malloc.h>

#include "platform/error_line.h"
#include "platform/shared/pixel_format.h"

namespace platform::sdl {

namespace {

// A row of exact colours as the screen takes them, in blocks of a fixed
// length, which the compiler turns into vector instructions: the whole
// picture goes through here in every frame.
void ToRgb565(const COLORREF* in, std::uint16_t* out, long count) {
  constexpr long Block = 16;
  long i = 0;
  for (; i + Block <= count; i += Block) {
    for (long k = 0; k < Block; ++k) out[i + k] = Rgb565FromColor(in[i + k]);
  }
  for (; i < count; ++i) out[i] = Rgb565FromColor(in[i]);
}

// The events that SDL's event watch for a renderer acts on: the window's
// changes, and the pointer's, whose places it reads against the renderer's
// viewport.
bool RendererLooksAt(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

}  // namespace

// SDL calls its event watches in the order they were added, all on the
// thread that passes the event on: this one before the renderer's, the
// next one after it.
int SDLCALL Presenter::LockScreenForEvent(void* presenter, SDL_Event* event) {
  auto* self = static_cast<Presenter*>(presenter);
  // A window that changed (shown again, exposed, resized) gets the next
  // picture drawn whole, the same as the last or not.
  if (event->type == SDL_WINDOWEVENT) self->redraw = true;
  if (self->watching && RendererLooksAt(*event)) {
    self->screenLock.lock();
    self->lockedForEvent = true;
  }
  return 0;
}

int SDLCALL Presenter::UnlockScreenAfterEvent(void* presenter, SDL_Event* /*event*/) {
  auto* self = static_cast<Presenter*>(presenter);
  if (self->lockedForEvent) {
    self->lockedForEvent = false;
    self->screenLock.unlock();
  }
  return 0;
}

Presenter::Presenter(SDL_Window* window) {
  // With its commands batched, SDL's event watch only notes a new viewport
  // and the presenter's thread draws with it; unbatched, the watch would
  // draw on the game's thread.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
  SDL_AddEventWatch(LockScreenForEvent, this);

  this->window = window;
  thread = SDL_CreateThread(Run, "glimworm presenter", this);
  if (thread == nullptr) {
    problem = SDL_GetError();
  } else {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started; });
  }
  if (ready) {
    SDL_AddEventWatch(UnlockScreenAfterEvent, this);
    watching = true;
  } else {
    if (thread != nullptr) SDL_WaitThread(thread, nullptr);
    thread = nullptr;
    SDL_DelEventWatch(LockScreenForEvent, this);
  }
}

Presenter::~Presenter() {
  if (thread != nullptr) {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    SDL_WaitThread(thread, nullptr);
  }
  if (watching) {
    watching = false;
    SDL_DelEventWatch(LockScreenForEvent, this);
    SDL_DelEventWatch(UnlockScreenAfterEvent, this);
  }
}

int SDLCALL Presenter::Run(void* presenter) {
  static_cast<Presenter*>(presenter)->Run();
  return 0;
}

void Presenter::Run() {
  // No vertical sync: the presenter shows each picture as it comes, and the
  // flip chain keeps the beat of the screen's refreshes itself.
  renderer = SDL_CreateRenderer(window, -1, 0);
  {
    std::lock_guard lock(mutex);
    ready = renderer != nullptr;
    if (!ready) problem = SDL_GetError();
    started = true;
  }
  changed.notify_all();
  if (renderer == nullptr) return;

  std::unique_lock lock(mutex);
  for (;;) {
    changed.wait(lock, [&] { return job != nullptr || held != nullptr || stopping; });
    if (job != nullptr) {
      const std::function<void()> work = std::move(job);
      job = nullptr;
      lock.unlock();
      {
        std::lock_guard screen(screenLock);
        work();
      }
      lock.lock();
      jobDone = true;
    } else if (held != nullptr) {
      const PixelGrid* picture = held.load();
      const hosted::ScreenArea area = heldArea;
      lock.unlock();
      // A picture that is the one on the screen already, in its place, is
      // not drawn again: outside the running state the frames flip the same
      // picture once a refresh.
      if (redraw.exchange(false) || area != drawnArea || picture->width != drawn.width ||
          picture->height != drawn.height || picture->pixels != drawn.pixels) {
        {
          std::lock_guard screen(screenLock);
          Draw(*picture, area);
        }
        drawn = *picture;
        drawnArea = area;
      }
      // The first picture on the screen ends the start: what it took and
      // gave back, the pictures' decoding and the renderer's first shaders
      // among it, goes back to the system, which the allocator would
      // otherwise keep for later.
      if (!startMemoryReturned) {
        startMemoryReturned = true;
        malloc_trim(0);
      }
      lock.lock();
      held = nullptr;
    } else {
      break;
    }
    changed.notify_all();
  }
  lock.unlock();
  if (screenPicture != nullptr) SDL_DestroyTexture(screenPicture);
  SDL_DestroyRenderer(renderer);
}

void Presenter::Do(std::function<void()> work) {
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return held == nullptr; });
  job = std::move(work);
  jobDone = false;
  changed.notify_all();
  changed.wait(lock, [&] { return jobDone; });
}

bool Presenter::MakeScreenPicture(int width, int height) {
  bool made = false;
  Do([&] {
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (picture == nullptr) {
      WriteErrorLine("no screen picture of %d x %d: %s", width, height, SDL_GetError());
      return;
    }
    // Pixel for pixel: no smoothing.
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    if (screenPicture != nullptr) SDL_DestroyTexture(screenPicture);
    screenPicture = picture;
    pictureWidth = width;
    pictureHeight = height;
    // Until the first picture arrives the screen is black.
    redraw = true;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    made = true;
  });
  return made;
}

void Presenter::Show(const PixelGrid& picture, hosted::ScreenArea area) {
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return held == nullptr; });
    heldArea = area;
    held = &picture;
  }
  changed.notify_all();
}

bool Presenter::Holding() { return held.load() != nullptr; }

void Presenter::WaitUntilShown() {
  std::unique_lock lock(mutex);
  changed.wait(lock, [&] { return held == nullptr; });
}

bool Presenter::WaitUntilShown(std::chrono::steady_clock::duration until) {
  std::unique_lock lock(mutex);
  return changed.wait_until(lock, std::chrono::steady_clock::time_point(until), [&] { return held == nullptr; });
}

bool Presenter::ReadScreen(ScreenPixels* shown) {
  bool read = false;
  Do([&] {
    if (SDL_GetRendererOutputSize(renderer, &shown->width, &shown->height) != 0) return;
    shown->pixels.assign(static_cast<std::size_t>(shown->width) * shown->height, 0);
    read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown->pixels.data(), shown->width * 4) == 0;
  });
  return read;
}

void Presenter::Draw(const PixelGrid& picture, hosted::ScreenArea area) {
  if (screenPicture == nullptr) return;
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(screenPicture, nullptr, &memory, &pitch) != 0) {
    if (!drawFailureTold) {
      WriteErrorLine("the screen could not take a picture: %s", SDL_GetError());
      drawFailureTold = true;
    }
    return;
  }
  const long width = std::min<long>(pictureWidth, picture.width);
  const long height = std::min<long>(pictureHeight, picture.height);
  for (long y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint16_t*>(static_cast<unsigned char*>(memory) + y * pitch);
    ToRgb565(&picture.pixels[static_cast<std::size_t>(y * picture.width)], row, width);
  }
  SDL_UnlockTexture(screenPicture);

  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, screenPicture, nullptr, &target);
  SDL_RenderPresent(renderer);
}

}  // namespace platform::sdl
