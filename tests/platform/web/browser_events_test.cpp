#include "platform/web/browser_events.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/virtual_keys.h"

namespace {

using namespace platform;
using platform::hosted::HostEvent;
using platform::web::BrowserEvent;
using platform::web::BrowserEventKind;
using platform::web::HostEventFor;

// The key cases expect this id back unchanged in event.window; Key puts no window into the record.
constexpr hosted::HostWindowId Window = 7;

// strncpy fills the rest of code with zeros, so an empty name clears the whole field. A name as
// long as the field or longer would get no end mark.
BrowserEvent Key(BrowserEventKind kind, const char* code, std::int32_t flags) {
  BrowserEvent event;
  event.kind = kind;
  event.flags = flags;
  std::strncpy(event.code, code, sizeof event.code);
  return event;
}

// The four bools are filled by position: the KeyP row's true, false, true, false means repeat and
// shift. NumLock has no bool, as it shows only in virtualKey.
struct KeyCase {
  BrowserEventKind kind;
  const char* code;
  std::int32_t flags;
  HostEvent::Kind wanted;
  UINT virtualKey;
  bool repeat, alt, shift, capsLock;
};

TEST(BrowserEvents, KeysBecomeReportsOfTheirVirtualKeysWithTheirModifiers) {
  using web::KeyAlt, web::KeyCapsLock, web::KeyNumLock, web::KeyRepeats, web::KeyShift;
  const KeyCase cases[] = {
      {BrowserEventKind::KeyDown, "ArrowLeft", KeyNumLock, HostEvent::Kind::KeyDown, VK_LEFT, false, false, false,
       false},
      {BrowserEventKind::KeyUp, "ArrowLeft", KeyNumLock, HostEvent::Kind::KeyUp, VK_LEFT, false, false, false, false},
      // The keypad follows NumLock as the key typed it.
      {BrowserEventKind::KeyDown, "Numpad8", 0, HostEvent::Kind::KeyDown, VK_UP, false, false, false, false},
      {BrowserEventKind::KeyDown, "Numpad8", KeyNumLock, HostEvent::Kind::KeyDown, VK_NUMPAD8, false, false, false,
       false},
      {BrowserEventKind::KeyDown, "KeyP", KeyRepeats | KeyShift, HostEvent::Kind::KeyDown, VirtualKeyForLetter('P'),
       true, false, true, false},
      {BrowserEventKind::KeyDown, "F4", KeyAlt, HostEvent::Kind::KeyDown, VK_F4, false, true, false, false},
      {BrowserEventKind::KeyDown, "KeyA", KeyCapsLock, HostEvent::Kind::KeyDown, VirtualKeyForLetter('A'), false, false,
       false, true},
  };
  for (const KeyCase& c : cases) {
    // A new event for each case, so no modifier set by an earlier row can carry over.
    HostEvent event;
    ASSERT_TRUE(HostEventFor(Key(c.kind, c.code, c.flags), Window, &event)) << c.code;
    EXPECT_EQ(event.kind, c.wanted) << c.code;
    EXPECT_EQ(event.window, Window) << c.code;
    EXPECT_EQ(event.virtualKey, c.virtualKey) << c.code;
    EXPECT_EQ(event.repeat, c.repeat) << c.code;
    EXPECT_EQ(event.alt, c.alt) << c.code;
    EXPECT_EQ(event.shift, c.shift) << c.code;
    EXPECT_EQ(event.capsLock, c.capsLock) << c.code;
  }
}

TEST(BrowserEvents, KeysWithoutACodeAreNoEvent) {
  HostEvent event;
  EXPECT_FALSE(HostEventFor(Key(BrowserEventKind::KeyDown, "Unidentified", 0), Window, &event));
  EXPECT_FALSE(HostEventFor(Key(BrowserEventKind::KeyUp, "", 0), Window, &event));
  // A name that fills the record without an end is read no further.
  BrowserEvent full = Key(BrowserEventKind::KeyDown, "", 0);
  std::memset(full.code, 'K', sizeof full.code);
  std::memset(full.key, 'p', sizeof full.key);
  EXPECT_FALSE(HostEventFor(full, Window, &event));
}

// The record's two names reach the table: under Dvorak the key at R's place
// types "p", and is P; a key without a place is read by its name.
TEST(BrowserEvents, AKeyIsReadByBothItsNames) {
  BrowserEvent dvorakP = Key(BrowserEventKind::KeyDown, "KeyR", 0);
  std::strncpy(dvorakP.key, "p", sizeof dvorakP.key);
  BrowserEvent placeless = Key(BrowserEventKind::KeyUp, "", 0);
  std::strncpy(placeless.key, "ArrowLeft", sizeof placeless.key);
  HostEvent event;
  ASSERT_TRUE(HostEventFor(dvorakP, Window, &event));
  EXPECT_EQ(event.virtualKey, VirtualKeyForLetter('P'));
  ASSERT_TRUE(HostEventFor(placeless, Window, &event));
  EXPECT_EQ(event.kind, HostEvent::Kind::KeyUp);
  EXPECT_EQ(event.virtualKey, static_cast<UINT>(VK_LEFT));
}

TEST(BrowserEvents, PointerAndFocusBecomeTheirEvents) {
  BrowserEvent pointer;
  pointer.kind = BrowserEventKind::PointerMove;
  pointer.x = 320;
  pointer.y = 479;
  HostEvent event;
  ASSERT_TRUE(HostEventFor(pointer, Window, &event));
  EXPECT_EQ(event.kind, HostEvent::Kind::PointerMoved);
  EXPECT_EQ(event.x, 320);
  EXPECT_EQ(event.y, 479);

  BrowserEvent focus;
  focus.kind = BrowserEventKind::FocusLost;
  ASSERT_TRUE(HostEventFor(focus, Window, &event));
  EXPECT_EQ(event.kind, HostEvent::Kind::FocusLost);
  // The same event is reused, so its kind has to change from FocusLost to pass.
  focus.kind = BrowserEventKind::FocusGained;
  ASSERT_TRUE(HostEventFor(focus, Window, &event));
  EXPECT_EQ(event.kind, HostEvent::Kind::FocusGained);
}

// Leaving the page asks the program to end, as the system's end requests do
// on the desktop; the request reaches the window through the hosted queue.
TEST(BrowserEvents, LeavingThePageIsAnEndRequest) {
  BrowserEvent leaving;
  leaving.kind = BrowserEventKind::CloseRequest;
  HostEvent event;
  EXPECT_FALSE(HostEventFor(leaving, Window, &event));
  // The call above made this request, so its order matters. Nothing here withdraws it, and later
  // tests in the same process could see it.
  EXPECT_TRUE(hosted::EndIsRequested());
}

}  // namespace
