// The window: made, shown and ended by the system; the game knows it by the
// back end's object, which lives from the window's first message to its
// last.
#include <atomic>
#include <memory>
#include <new>

#include "platform/win32/window_object.h"

namespace platform {

namespace {

std::atomic<::HWND> liveWindow{nullptr};

}  // namespace

namespace win32 {

::HWND LiveWindow() { return liveWindow.load(); }

platform::HWND WindowOf(::HWND handle) {
  if (handle == nullptr) return nullptr;
  auto* window = reinterpret_cast<platform::Window*>(::GetWindowLongPtrA(handle, GWLP_USERDATA));
  if (window != nullptr || ProcedureOf(handle) == nullptr) return window;
  window = new (std::nothrow) platform::Window{handle};
  if (window != nullptr) ::SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  return window;
}

::HWND SystemWindow(platform::HWND window) { return window != nullptr ? window->handle : nullptr; }

::LRESULT CALLBACK SystemWindowProc(::HWND handle, ::UINT message, ::WPARAM wParam, ::LPARAM lParam) {
  platform::HWND window = WindowOf(handle);
  const platform::WNDPROC procedure = ProcedureOf(handle);
  const ::LRESULT result = window != nullptr && procedure != nullptr
                               ? procedure(window, message, wParam, lParam)
                               : ::DefWindowProcA(handle, message, wParam, lParam);
  // The window's last message: its object goes with it.
  if (message == WM_NCDESTROY && window != nullptr) {
    ::HWND expected = handle;
    liveWindow.compare_exchange_strong(expected, nullptr);
    ::SetWindowLongPtrA(handle, GWLP_USERDATA, 0);
    delete window;
  }
  return result;
}

}  // namespace win32

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

platform::HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                               int height, platform::HWND parent, platform::HMENU menu, platform::HINSTANCE instance,
                               LPVOID creationData) {
  ::HWND handle = ::CreateWindowExA(exStyle, className, title, style, x, y, width, height, win32::SystemWindow(parent),
                                    static_cast<::HMENU>(menu), win32::SystemModule(instance), creationData);
  if (handle != nullptr) liveWindow.store(handle);
  return win32::WindowOf(handle);
}

BOOL ShowWindow(platform::HWND window, int showCommand) {
  ::HWND handle = win32::SystemWindow(window);
  if (handle == nullptr) return 0;
  const BOOL wasVisible = ::ShowWindow(handle, showCommand);
  // A shown game window takes the keyboard: without a window manager to
  // give it, the keys would go nowhere.
  if (::IsWindowVisible(handle)) ::SetFocus(handle);
  return wasVisible;
}

BOOL UpdateWindow(platform::HWND window) { return ::UpdateWindow(win32::SystemWindow(window)); }

BOOL DestroyWindow(platform::HWND window) {
  ::HWND handle = win32::SystemWindow(window);
  return handle != nullptr ? ::DestroyWindow(handle) : 0;
}

}  // namespace platform
