// The start: the window class, the one window as large as the screen, and
// the display set up on it.
#include "app/application.h"
#include "display/display_setup.h"

using namespace platform;

namespace {

constexpr const char* ClassName = "Glimworm";
constexpr const char* WindowTitle = "Tovenbarr's Glimworm";

}  // namespace

int SetUpApplication(HINSTANCE instance, int showCommand) {
  WNDCLASSA windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;  // the window paints no background
  windowClass.lpszMenuName = ClassName;
  windowClass.lpszClassName = ClassName;
  RegisterClassA(&windowClass);

  // The screen is measured before the display set-up changes its mode.
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, ClassName, WindowTitle, WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr) return 0;

  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return SetUpDisplay(window);
}
