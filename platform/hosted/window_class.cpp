// Window classes, the program's module with its icons, and the system's
// cursors. Each window takes its procedure, icon and cursor from its class.
#include "platform/hosted/window_class.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace platform {

struct Module {
  std::map<unsigned, HICON> icons;
};

namespace {

std::vector<RegisteredClass>& Classes() {
  static std::vector<RegisteredClass> classes;
  return classes;
}

bool SameClassName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == '\0';
}

// Only resources named by number exist here.
bool ResourceNumber(LPCSTR name, unsigned& number) {
  if (name == nullptr || !IS_INTRESOURCE(name)) return false;
  number = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name));
  return number != 0;
}

constexpr unsigned ApplicationIconNumber = 32512;

// The system's one icon: none of its own, so the desktop shows its default.
const Icon SystemApplicationIcon{};

}  // namespace

HCURSOR ArrowCursor() {
  static const Cursor arrow{};
  return &arrow;
}

HINSTANCE GetModuleHandleA(LPCSTR name) {
  static Module program;
  return name == nullptr ? &program : nullptr;
}

void AddIconResource(HINSTANCE module, unsigned number, HICON icon) {
  if (module == nullptr || icon == nullptr) return;
  module->icons[number] = icon;
}

HICON LoadIconA(HINSTANCE module, LPCSTR name) {
  unsigned number = 0;
  if (!ResourceNumber(name, number)) return nullptr;
  if (module == nullptr) return number == ApplicationIconNumber ? &SystemApplicationIcon : nullptr;
  if (auto found = module->icons.find(number); found != module->icons.end()) return found->second;
  // Asked for the application icon that it does not carry under that number,
  // the program shows the first icon it does carry: on a desktop a program is
  // known by its own icon.
  if (number == ApplicationIconNumber && !module->icons.empty()) {
    return module->icons.begin()->second;
  }
  return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name) {
  unsigned number = 0;
  if (module != nullptr || !ResourceNumber(name, number)) return nullptr;
  return number == 32512 ? ArrowCursor() : nullptr;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpszClassName[0] == '\0' ||
      FindWindowClass(windowClass->lpszClassName) != nullptr) {
    return 0;
  }
  RegisteredClass registered;
  registered.name = windowClass->lpszClassName;
  registered.procedure = windowClass->lpfnWndProc;
  registered.icon = windowClass->hIcon;
  registered.cursor = windowClass->hCursor;
  Classes().push_back(registered);
  // Atoms of registered classes start at 0xC000.
  return static_cast<ATOM>(0xC000 + Classes().size() - 1);
}

const RegisteredClass* FindWindowClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  auto found = std::find_if(Classes().begin(), Classes().end(),
                            [name](const RegisteredClass& c) { return SameClassName(c.name, name); });
  return found != Classes().end() ? &*found : nullptr;
}

}  // namespace platform
