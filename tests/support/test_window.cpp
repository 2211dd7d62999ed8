#include "tests/support/test_window.h"

#include <set>
#include <string>

namespace testing_support {

using namespace platform;

HWND MakeTestWindow(const char* className, WNDPROC procedure, const char* title, DWORD extendedStyle, int width,
                    int height) {
  static std::set<std::string> registered;
  if (registered.count(className) == 0) {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = className;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    if (RegisterClassA(&windowClass) == 0) return nullptr;
    registered.insert(className);
  }
  return CreateWindowExA(extendedStyle, className, title, WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

}  // namespace testing_support
