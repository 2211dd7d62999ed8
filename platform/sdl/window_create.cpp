// The game's window: made, shown and ended here. SDL gives it one SDL window;
// the class it was made from gives it its procedure, icon and cursor.
#include <algorithm>
#include <memory>

#include "platform/error_line.h"
#include "platform/sdl/window_class.h"
#include "platform/sdl/window_object.h"

namespace platform {

namespace {

// Every window ever made; an ended one stays, so that its handle never
// dangles.
std::vector<std::unique_ptr<Window>>& AllWindows() {
  static std::vector<std::unique_ptr<Window>> windows;
  return windows;
}

void SetSdlIcon(SDL_Window* sdlWindow, HICON icon) {
  if (icon == nullptr || icon->width <= 0 || icon->height <= 0 ||
      icon->pixels.size() != static_cast<std::size_t>(icon->width) * icon->height) {
    return;
  }
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->pixels.data()), icon->width, icon->height, 32,
                                         icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) return;
  SDL_SetWindowIcon(sdlWindow, picture);
  SDL_FreeSurface(picture);
}

// How each show command leaves the window, as a table.
struct ShowCommand {
  int command;
  bool visible;
  bool minimised;
  bool maximised;
  bool activates;
};

constexpr ShowCommand ShowCommands[] = {
    {SW_HIDE, false, false, false, false},          {SW_SHOWNORMAL, true, false, false, true},
    {SW_SHOWMINIMIZED, true, true, false, true},    {SW_SHOWMAXIMIZED, true, false, true, true},
    {SW_SHOWNOACTIVATE, true, false, false, false}, {SW_SHOW, true, false, false, true},
    {SW_MINIMIZE, true, true, false, false},        {SW_SHOWMINNOACTIVE, true, true, false, false},
    {SW_SHOWNA, true, false, false, false},         {SW_RESTORE, true, false, false, true},
    {SW_SHOWDEFAULT, true, false, false, true},
};

const ShowCommand* FindShowCommand(int command) {
  for (const ShowCommand& entry : ShowCommands) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

}  // namespace

std::vector<HWND> LiveWindows() {
  std::vector<HWND> live;
  for (const auto& window : AllWindows()) {
    if (!window->destroyed) live.push_back(window.get());
  }
  return live;
}

HWND WindowForSdlId(Uint32 sdlWindowId) {
  if (sdlWindowId == 0) return nullptr;
  for (const auto& window : AllWindows()) {
    if (!window->destroyed && window->sdlWindow != nullptr && SDL_GetWindowID(window->sdlWindow) == sdlWindowId) {
      return window.get();
    }
  }
  return nullptr;
}

int GetSystemMetrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  if (!EnsureSdlVideo()) return 0;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    WriteErrorLine("the desktop's size is unknown: %s", SDL_GetError());
    return 0;
  }
  return index == SM_CXSCREEN ? desktop.w : desktop.h;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND /*parent*/, HMENU /*menu*/, HINSTANCE /*instance*/, LPVOID /*creationData*/) {
  const RegisteredClass* windowClass = FindWindowClass(className);
  if (windowClass == nullptr) return nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  if (!EnsureSdlVideo()) return nullptr;

  // The window manager's close is a message for the window, never an end of
  // the program behind its back.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A full-screen window that loses the activation steps aside: it is
  // minimised, so that the window the player went to shows and gets the
  // keys, and it comes back full screen when it is activated again. The
  // variable of the same name in the environment still decides, as SDL's
  // own.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if ((style & WS_POPUP) != 0) flags |= SDL_WINDOW_BORDERLESS;
  if ((exStyle & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // Made for OpenGL from the start, which the display's renderer draws with
  // where it can: SDL would otherwise make the window anew for it, on the
  // display's own thread. Where OpenGL is missing, a plain window will do.
  SDL_Window* sdlWindow =
      SDL_CreateWindow(title != nullptr ? title : "", x, y, width, height, flags | SDL_WINDOW_OPENGL);
  if (sdlWindow == nullptr) sdlWindow = SDL_CreateWindow(title != nullptr ? title : "", x, y, width, height, flags);
  if (sdlWindow == nullptr) {
    WriteErrorLine("the window could not be made: %s", SDL_GetError());
    return nullptr;
  }
  SetSdlIcon(sdlWindow, windowClass->icon);
  FollowTheDesktop(sdlWindow);

  auto window = std::make_unique<Window>();
  window->sdlWindow = sdlWindow;
  window->procedure = windowClass->procedure;
  window->classCursor = windowClass->cursor;
  HWND handle = window.get();
  AllWindows().push_back(std::move(window));

  if (SendMessageA(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL ShowWindow(HWND window, int showCommand) {
  if (!IsLive(window)) return 0;
  const bool wasVisible = (SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_SHOWN) != 0;
  const ShowCommand* command = FindShowCommand(showCommand);
  if (command == nullptr) command = FindShowCommand(SW_SHOWNORMAL);

  if (!command->visible) {
    SDL_HideWindow(window->sdlWindow);
    return wasVisible ? 1 : 0;
  }
  SDL_ShowWindow(window->sdlWindow);
  if (command->minimised) {
    SDL_MinimizeWindow(window->sdlWindow);
  } else if (command->maximised) {
    SDL_MaximizeWindow(window->sdlWindow);
  }
  window->needsPaint = true;
  if (command->activates) {
    // Showing the window gives it the keyboard: without a window manager no
    // one else would, and the game would hear no keys.
    SDL_RaiseWindow(window->sdlWindow);
    SDL_SetWindowInputFocus(window->sdlWindow);
    SetProgramActive(true, true);
  }
  return wasVisible ? 1 : 0;
}

BOOL UpdateWindow(HWND window) {
  if (!IsLive(window)) return 0;
  if (window->needsPaint) {
    window->needsPaint = false;
    SendMessageA(window, WM_PAINT, 0, 0);
  }
  return 1;
}

BOOL DestroyWindow(HWND window) {
  if (!IsLive(window) || window->destroying) return 0;
  // The procedure hears of its end while the SDL window still exists, so that
  // the display can let go of it first.
  window->destroying = true;
  SendMessageA(window, WM_DESTROY, 0, 0);
  window->destroyed = true;
  if (window->sdlWindow != nullptr) {
    SDL_DestroyWindow(window->sdlWindow);
    window->sdlWindow = nullptr;
  }
  if (LiveWindows().empty()) SetProgramActive(false, false);
  return 1;
}

BOOL IsWindow(HWND window) { return IsLive(window) ? 1 : 0; }

}  // namespace platform
