// The shell tests' fixture: the real window of the back end, a display that
// only takes note (journal_display.h), message boxes that are only recorded,
// and the game run through WinMain with a bound on its frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/game_states.h"
#include "platform/window.h"
#include "tests/app/journal_display.h"

namespace shell_testing {

using namespace platform;

inline std::vector<std::string> messageBoxes;

inline int RecordMessageBox(HWND, const char* text, const char* caption, UINT) {
  messageBoxes.push_back(std::string(caption) + ": " + text);
  return 1;
}

inline void DrainQueue() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
  }
}

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    EndTheWindow();
    DrainQueue();
    TheJournalDisplay = JournalDisplay{};
    messageBoxes.clear();
    ReplaceMessageBox(RecordMessageBox);
    GameState = StateSplash;
    AppActive = 0;
  }
  void TearDown() override {
    EndTheWindow();
    DrainQueue();
    ReplaceMessageBox(nullptr);
  }

  // Runs the game; a loop that does not end within 200 frames is stopped
  // with exit code 99.
  int RunGame(std::function<void(int)> duringFrame) {
    TheJournalDisplay.duringFrame = [duringFrame](int frame) {
      if (frame > 200) PostQuitMessage(99);
      if (duringFrame) duringFrame(frame);
    };
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
  }

  static void EndTheWindow() {
    if (IsWindow(TheJournalDisplay.window) != 0) DestroyWindow(TheJournalDisplay.window);
  }

  static void PressKey(UINT virtualKey) { PostMessageA(TheJournalDisplay.window, WM_KEYDOWN, virtualKey, 1); }
};

}  // namespace shell_testing
