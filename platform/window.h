// The window's types and calls, as the shell and the display set-up see them.
// The window itself, its class, its messages and its message box are the
// back end's: one program, one thread, one window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/windows_types.h"

namespace platform {

struct Window;  // the one window of the program, as the back end holds it
using HWND = Window*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT MB_OK = 0x00000000;

// The part of the window under the pointer, as WM_SETCURSOR reports it in the
// low word of lParam.
inline constexpr UINT HTCLIENT = 1;

// ---------------------------------------------------------------------------
// The program's module and its resources.

struct Module;  // the running program; its resources live with it
using HINSTANCE = Module*;

// A picture for the window's icon: 0xAARRGGBB per pixel, top row first.
struct Icon {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
using HICON = const Icon*;

struct Cursor;  // a pointer shape of the system's
using HCURSOR = const Cursor*;
using HMENU = void*;

// A resource named by number rather than by text: the number sits in the
// pointer's low 16 bits.
inline LPCSTR MAKEINTRESOURCEA(unsigned number) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(number & 0xFFFF));
}
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);

// The running program's module; `name` must be null (there are no others).
HINSTANCE GetModuleHandleA(LPCSTR name);

// The program carries its icons as resources; the process entry puts them in
// place before anything asks for them, as loading an image would.
void AddIconResource(HINSTANCE module, unsigned number, HICON icon);

// An icon of the module's resources, or of the system's when `module` is
// null; null when there is none of that name.
HICON LoadIconA(HINSTANCE module, LPCSTR name);
// A cursor of the system's when `module` is null; the program's resources
// hold no cursors.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name);

// Shows `cursor` while the pointer is over the program's window; null shows
// none. Returns the cursor it replaces.
HCURSOR SetCursor(HCURSOR cursor);

// ---------------------------------------------------------------------------
// The process: its command line and the way it was asked to show itself.

inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFOA {
  DWORD cb = sizeof(STARTUPINFOA);
  DWORD dwFlags = 0;
  WORD wShowWindow = 0;
};

// The whole command line as one text, the program's name first; arguments
// with spaces in them are quoted.
LPSTR GetCommandLineA();
void GetStartupInfoA(STARTUPINFOA* info);

// Called by the process entry before anything else, with main's arguments
// where the process has them (the program's name first). From then on the
// system's requests to end the program (SIGTERM and SIGINT where there are
// signals) reach the window as a close request, in every state, and close the
// message box while it is up; a write to a pipe that nobody reads fails
// instead of ending the program. GetCommandLineA joins the arguments.
void StartProcess(int argumentCount, char** arguments);

// ---------------------------------------------------------------------------
// The window class and the window.

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;

struct WNDCLASSA {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// Registers a class under its name; 0 when the name is missing or taken.
ATOM RegisterClassA(const WNDCLASSA* windowClass);

inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// The desktop's width or height in pixels; 0 for other metrics or when there
// is no display.
int GetSystemMetrics(int index);

// Makes a window of a registered class; null when the class is unknown or no
// window can be made. A WS_POPUP window has no caption and no border, and a
// WS_EX_TOPMOST one stays above the others. It stays hidden until shown
// unless `style` holds WS_VISIBLE. WM_CREATE reaches the procedure before
// this returns; a result of -1 from it ends the window again.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID creationData);

// The show commands that the program and its tests use; the process entry
// hands WinMain the one it was started with, SW_SHOWDEFAULT on a host that
// has none to give.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_SHOWDEFAULT = 10;

// Shows or hides the window as the show command asks; showing it sends
// WM_ACTIVATEAPP 1 to its procedure first, if the program was not active.
// Returns nonzero if the window was visible.
BOOL ShowWindow(HWND window, int showCommand);

// Sends WM_PAINT to the procedure if the window has been shown and not
// painted since.
BOOL UpdateWindow(HWND window);

// Ends the window; its procedure receives WM_DESTROY before this returns.
BOOL DestroyWindow(HWND window);

// Nonzero while the window exists: made and not yet ended.
BOOL IsWindow(HWND window);

// ---------------------------------------------------------------------------
// The message queue of the program's one thread.

struct POINT {
  long x = 0;
  long y = 0;
};

struct MSG {
  HWND hwnd = nullptr;  // null for the thread's own messages, such as WM_QUIT
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Looks for a waiting message without waiting; with PM_NOREMOVE it stays in
// the queue. Only a null window and a 0, 0 message range are supported: every
// message of the thread. Returns nonzero when one waits.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removal);

// Takes the next message, waiting for one if need be. Returns 0 for WM_QUIT,
// nonzero for any other message.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);

// Queues WM_CHAR after a key-down report of a key that types a character.
BOOL TranslateMessage(const MSG* message);

// Hands the message to its window's procedure and returns its result.
// Messages of a window that has ended, and the thread's own, reach no one.
LRESULT DispatchMessageA(const MSG* message);

// Calls the window's procedure at once, bypassing the queue.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The default handling: WM_CLOSE ends the window, Alt+F4 asks it to close,
// WM_SETCURSOR shows the class cursor; everything else is left alone.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a message for the window; 0 when the window has ended.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues WM_QUIT with the exit code in wParam.
void PostQuitMessage(int exitCode);

// ---------------------------------------------------------------------------
// The message box.

// A modal message with one OK button, above the window; the text also goes to
// standard error. Returns once the user has closed it.
int MessageBoxA(HWND window, const char* text, const char* caption, UINT type);

// Tests put a handler of their own in place of the real message box; nullptr
// brings the real one back.
using MessageBoxHandler = int (*)(HWND window, const char* text, const char* caption, UINT type);
void ReplaceMessageBox(MessageBoxHandler handler);

}  // namespace platform
