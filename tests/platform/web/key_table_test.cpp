#include "platform/web/key_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/virtual_keys.h"

namespace {

using platform::web::VirtualKeyForCode;
using platform::web::VirtualKeyForKey;
using namespace platform;

// A virtualKey of 0 is the expected answer for a code that stands for no key.
struct KeyCase {
  const char* code;
  bool numLock;
  UINT virtualKey;
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

// A case's name: its key's name, and whether NumLock was off.
std::string CaseName(const testing::TestParamInfo<KeyCase>& info) {
  // An empty code has no characters to name the case by, so the first row of the Unknown group is
  // called Nothing_0.
  std::string name = info.param.code[0] != '\0' ? info.param.code : "Nothing";
  for (char& c : name) {
    // GoogleTest takes only letters, digits and underscores in a case's name. The cast matters
    // because isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  // The index keeps names unique within a group, as GoogleTest demands: Numpad4 stands twice in
  // GameKeys and becomes Numpad4_NumLockOff_7 and Numpad4_13.
  return name + (info.param.numLock ? "" : "_NumLockOff") + "_" + std::to_string(info.index);
}

TEST_P(KeyTable, NamesTheKeyAtItsPlace) {
  const KeyCase& key = GetParam();
  EXPECT_EQ(VirtualKeyForCode(key.code, key.numLock), key.virtualKey) << key.code;
}

INSTANTIATE_TEST_SUITE_P(GameKeys, KeyTable,
                         testing::Values(KeyCase{"ArrowLeft", true, VK_LEFT}, KeyCase{"ArrowUp", true, VK_UP},
                                         KeyCase{"ArrowRight", false, VK_RIGHT}, KeyCase{"ArrowDown", false, VK_DOWN},
                                         KeyCase{"KeyP", true, VirtualKeyForLetter('P')},
                                         KeyCase{"Escape", true, VK_ESCAPE}, KeyCase{"F12", true, VK_F12},
                                         // The keypad's arrows with NumLock off, its digits with it on.
                                         KeyCase{"Numpad4", false, VK_LEFT}, KeyCase{"Numpad8", false, VK_UP},
                                         KeyCase{"Numpad6", false, VK_RIGHT}, KeyCase{"Numpad2", false, VK_DOWN},
                                         KeyCase{"Numpad5", false, VK_CLEAR},
                                         KeyCase{"NumpadDecimal", false, VK_DELETE},
                                         KeyCase{"Numpad4", true, VK_NUMPAD4},
                                         KeyCase{"NumpadDecimal", true, VK_DECIMAL},
                                         // Keys that are the same whatever NumLock says.
                                         KeyCase{"NumpadEnter", false, VK_RETURN}, KeyCase{"NumpadAdd", false, VK_ADD}),
                         CaseName);

// The first and last of each range, where an off-by-one in a range check would show.
INSTANTIATE_TEST_SUITE_P(LettersAndDigits, KeyTable,
                         testing::Values(KeyCase{"KeyA", true, VirtualKeyForLetter('A')},
                                         KeyCase{"KeyZ", false, VirtualKeyForLetter('Z')},
                                         KeyCase{"Digit0", true, VirtualKeyForDigit(0)},
                                         KeyCase{"Digit9", false, VirtualKeyForDigit(9)}),
                         CaseName);

// Names the table does not hold, and near misses of the rules for letters
// and digits, are no key at all.
INSTANTIATE_TEST_SUITE_P(Unknown, KeyTable,
                         testing::Values(KeyCase{"", true, 0}, KeyCase{"Key", true, 0}, KeyCase{"Keya", true, 0},
                                         KeyCase{"KeyAB", true, 0}, KeyCase{"Digit", true, 0},
                                         KeyCase{"DigitX", true, 0}, KeyCase{"Digit10", true, 0},
                                         KeyCase{"arrowleft", true, 0}, KeyCase{"Fn", true, 0},
                                         KeyCase{"Unidentified", false, 0}),
                         CaseName);

// A key by both its names, KeyboardEvent.code and .key: letters by what the
// layout types, the rest by place, and a key without a place by its name.
struct NamedKeyCase {
  const char* code;
  const char* key;
  UINT virtualKey;
};

TEST(KeyTableByName, LettersFollowTheLayoutAndTheRestThePlace) {
  const NamedKeyCase cases[] = {
      // Dvorak: P lies where QWERTY has R; the key at P's place types L.
      {"KeyR", "p", VirtualKeyForLetter('P')},
      {"KeyP", "l", VirtualKeyForLetter('L')},
      {"KeyR", "P", VirtualKeyForLetter('P')},  // with Shift or Caps Lock
      // AZERTY: M where QWERTY has the semicolon; its digits' keys type
      // symbols and are the digits all the same, as on Windows.
      {"Semicolon", "m", VirtualKeyForLetter('M')},
      {"Digit1", "&", VirtualKeyForDigit(1)},
      // Another alphabet's letter, a dead key or no name: the place.
      {"KeyP", "\xd0\xb7", VirtualKeyForLetter('P')},
      {"KeyQ", "Dead", VirtualKeyForLetter('Q')},
      {"KeyP", "", VirtualKeyForLetter('P')},
      {"ArrowUp", "ArrowUp", VK_UP},
      {"Numpad4", "4", VK_NUMPAD4},
      // No place, as from some on-screen keyboards: the name alone.
      {"", "p", VirtualKeyForLetter('P')},
      {"", "ArrowLeft", VK_LEFT},
      {"", "Escape", VK_ESCAPE},
      {"", "F12", VK_F12},
      {"", " ", VK_SPACE},
      {"", "7", VirtualKeyForDigit(7)},
      {"", "Shift", VK_SHIFT},
      {"", "Unidentified", 0},
      {"", "pp", 0},
      {"", "", 0},
  };
  for (const NamedKeyCase& c : cases) {
    EXPECT_EQ(VirtualKeyForKey(c.code, c.key, true), c.virtualKey) << c.code << " / " << c.key;
  }
  // Without NumLock a keypad digit is still the arrow at its place.
  EXPECT_EQ(VirtualKeyForKey("Numpad4", "ArrowLeft", false), static_cast<UINT>(VK_LEFT));
}

}  // namespace
