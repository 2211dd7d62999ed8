// The game's window: made, shown and ended here. The host device gives it a
// window of its own; the class it was made from gives it its procedure, icon
// and cursor.
#include <memory>

#include "platform/answer_tap.h"
#include "platform/exit_code.h"
#include "platform/hosted/window_class.h"
#include "platform/hosted/window_events.h"
#include "platform/hosted/window_object.h"

namespace platform {

namespace {

// Every window ever made; an ended one stays, so that its handle never
// dangles.
std::vector<std::unique_ptr<Window>>& AllWindows() {
  static std::vector<std::unique_ptr<Window>> windows;
  return windows;
}

}  // namespace

namespace hosted {

std::vector<HWND> LiveWindows() {
  std::vector<HWND> live;
  for (const auto& window : AllWindows()) {
    if (!window->destroyed) live.push_back(window.get());
  }
  return live;
}

HWND WindowForHost(HostWindowId hostWindow) {
  if (hostWindow == 0) return nullptr;
  for (const auto& window : AllWindows()) {
    if (!window->destroyed && window->hostWindow == hostWindow) return window.get();
  }
  return nullptr;
}

}  // namespace hosted

int GetSystemMetrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  AnswerTap* tap = CurrentAnswerTap();
  // A playback's screen is the recorded one: the host is not asked.
  if (tap != nullptr && tap->GivesAnswers()) return tap->ScreenMetric(index, 0);
  const hosted::ScreenSize desktop = hosted::Device().DesktopSize();
  const int value = index == SM_CXSCREEN ? desktop.width : desktop.height;
  return tap != nullptr ? tap->ScreenMetric(index, value) : value;
}

namespace {

HWND MadeWindow(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height) {
  const RegisteredClass* windowClass = FindWindowClass(className);
  if (windowClass == nullptr) return nullptr;
  if (width <= 0 || height <= 0) return nullptr;

  hosted::WindowLook look;
  look.title = title != nullptr ? title : "";
  look.x = x;
  look.y = y;
  look.width = width;
  look.height = height;
  look.borderless = (style & WS_POPUP) != 0;
  look.topmost = (exStyle & WS_EX_TOPMOST) != 0;
  if (const Icon* icon = windowClass->icon;
      icon != nullptr && icon->width > 0 && icon->height > 0 &&
      icon->pixels.size() == static_cast<std::size_t>(icon->width) * icon->height) {
    look.iconWidth = icon->width;
    look.iconHeight = icon->height;
    look.iconPixels = icon->pixels.data();
  }
  const hosted::HostWindowId hostWindow = hosted::Device().OpenWindow(look);
  if (hostWindow == 0) return nullptr;

  auto window = std::make_unique<Window>();
  window->hostWindow = hostWindow;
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

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND /*parent*/, HMENU /*menu*/, HINSTANCE /*instance*/, LPVOID /*creationData*/) {
  HWND window = MadeWindow(exStyle, className, title, style, x, y, width, height);
  // Without its window the game cannot be played.
  if (window == nullptr) TellTheEndIsAFailure();
  return window;
}

// The program is started with the default show command wherever it runs
// here, so every command but SW_HIDE shows the window and activates it.
BOOL ShowWindow(HWND window, int showCommand) {
  if (!hosted::IsLive(window)) return 0;
  static_assert(SW_HIDE == 0);
  const bool wasVisible = window->shown;
  if (showCommand == SW_HIDE) {
    hosted::Device().ShowWindow(window->hostWindow, false);
    window->shown = false;
    return wasVisible ? 1 : 0;
  }
  // Showing the window gives it the keyboard: without a window manager no
  // one else would, and the game would hear no keys.
  hosted::Device().ShowWindow(window->hostWindow, true);
  window->shown = true;
  window->needsPaint = true;
  hosted::SetProgramActive(true, true);
  return wasVisible ? 1 : 0;
}

BOOL UpdateWindow(HWND window) {
  if (!hosted::IsLive(window)) return 0;
  if (window->needsPaint) {
    window->needsPaint = false;
    SendMessageA(window, WM_PAINT, 0, 0);
  }
  return 1;
}

BOOL DestroyWindow(HWND window) {
  if (!hosted::IsLive(window) || window->destroying) return 0;
  // The procedure hears of its end while the host's window still exists, so
  // that the display can let go of it first.
  window->destroying = true;
  SendMessageA(window, WM_DESTROY, 0, 0);
  window->destroyed = true;
  if (window->hostWindow != 0) {
    hosted::Device().CloseWindow(window->hostWindow);
    window->hostWindow = 0;
  }
  if (hosted::LiveWindows().empty()) hosted::SetProgramActive(false, false);
  return 1;
}

BOOL IsWindow(HWND window) { return hosted::IsLive(window) ? 1 : 0; }

}  // namespace platform
