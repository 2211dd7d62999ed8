// The browser's key names and the virtual-key codes they stand for, as one
// table of data (and one for the keypad with NumLock off, and one for the
// names of keys that have no place).
#include "platform/web/key_table.h"

#include "platform/virtual_keys.h"

namespace platform::web {

namespace {

// One row of a lookup table. The view points into a string literal, so a row owns no memory and
// its name stays valid for the whole run.
struct KeyName {
  std::string_view code;
  UINT virtualKey;
};

// Every key but the letters and the digits, whose names follow a rule.
constexpr KeyName KeysByCode[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"MetaLeft", VK_LWIN},
    {"MetaRight", VK_RWIN},
    {"ContextMenu", VK_APPS},
    {"Numpad0", VK_NUMPAD0},
    {"Numpad1", VK_NUMPAD1},
    {"Numpad2", VK_NUMPAD2},
    {"Numpad3", VK_NUMPAD3},
    {"Numpad4", VK_NUMPAD4},
    {"Numpad5", VK_NUMPAD5},
    {"Numpad6", VK_NUMPAD6},
    {"Numpad7", VK_NUMPAD7},
    {"Numpad8", VK_NUMPAD8},
    {"Numpad9", VK_NUMPAD9},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadAdd", VK_ADD},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadDivide", VK_DIVIDE},
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F5", VK_F5},
    {"F6", VK_F6},
    {"F7", VK_F7},
    {"F8", VK_F8},
    {"F9", VK_F9},
    {"F10", VK_F10},
    {"F11", VK_F11},
    {"F12", VK_F12},
    {"F13", VK_F13},
    {"F14", VK_F14},
    {"F15", VK_F15},
    {"F16", VK_F16},
    {"F17", VK_F17},
    {"F18", VK_F18},
    {"F19", VK_F19},
    {"F20", VK_F20},
    {"F21", VK_F21},
    {"F22", VK_F22},
    {"F23", VK_F23},
    {"F24", VK_F24},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"Semicolon", VK_OEM_1},
    {"Equal", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Backquote", VK_OEM_3},
    {"BracketLeft", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"BracketRight", VK_OEM_6},
    {"Quote", VK_OEM_7},
    {"IntlBackslash", VK_OEM_102},
};

// The keypad with NumLock off: its digits are the arrows and the keys above
// them.
constexpr KeyName KeypadWithoutNumLock[] = {
    {"Numpad0", VK_INSERT}, {"Numpad1", VK_END},   {"Numpad2", VK_DOWN},         {"Numpad3", VK_NEXT},
    {"Numpad4", VK_LEFT},   {"Numpad5", VK_CLEAR}, {"Numpad6", VK_RIGHT},        {"Numpad7", VK_HOME},
    {"Numpad8", VK_UP},     {"Numpad9", VK_PRIOR}, {"NumpadDecimal", VK_DELETE},
};

// What KeyboardEvent.key calls the keys whose name is not their place's
// (the others share it: "ArrowLeft", "Escape", "F12").
constexpr KeyName KeysByNameOnly[] = {
    {" ", VK_SPACE}, {"Shift", VK_SHIFT}, {"Control", VK_CONTROL}, {"Alt", VK_MENU}, {"Meta", VK_LWIN},
};

// The names that follow a rule: "KeyA" to "KeyZ" and "Digit0" to "Digit9".
constexpr std::string_view LetterPrefix = "Key";
constexpr std::string_view DigitPrefix = "Digit";

// Scans the rows from `first` up to but not including `last` and returns the first whose whole
// name matches, case included. No row holds code 0, so 0 can stand for "not found".
UINT Find(const KeyName* first, const KeyName* last, std::string_view code) {
  for (const KeyName* key = first; key != last; ++key) {
    if (key->code == code) return key->virtualKey;
  }
  return 0;
}

// The Latin letter that `key` types, or 0.
char LatinLetter(std::string_view key) {
  if (key.size() != 1) return 0;
  const char c = key.front();
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c >= 'A' && c <= 'Z' ? c : 0;
}

// A key known by its name alone.
UINT VirtualKeyForName(std::string_view key) {
  if (key.size() == 1 && key.front() >= '0' && key.front() <= '9') return VirtualKeyForDigit(key.front() - '0');
  if (UINT code = Find(std::begin(KeysByNameOnly), std::end(KeysByNameOnly), key); code != 0) return code;
  return Find(std::begin(KeysByCode), std::end(KeysByCode), key);
}

}  // namespace

UINT VirtualKeyForKey(std::string_view code, std::string_view key, bool numLock) {
  if (const char letter = LatinLetter(key); letter != 0) return VirtualKeyForLetter(letter);
  if (code.empty()) return VirtualKeyForName(key);
  return VirtualKeyForCode(code, numLock);
}

// Tries the letter rule, the digit rule, the NumLock-off keypad and then the general table. The
// keypad's digits stand in both tables, so the smaller one must be searched first: "Numpad7" gives
// VK_HOME (0x24) with NumLock off and VK_NUMPAD7 (0x67) with it on.
UINT VirtualKeyForCode(std::string_view code, bool numLock) {
  // The exact length leaves one character after the prefix, so back() is that character and is
  // never called on an empty name. "KeyA" has 3 + 1 characters and gives 0x41.
  if (code.size() == LetterPrefix.size() + 1 && code.starts_with(LetterPrefix)) {
    const char letter = code.back();
    // A name of this shape is settled here: "Keya" gives 0 without a table search, so a row named
    // "Key" plus one character would never be reached.
    return letter >= 'A' && letter <= 'Z' ? VirtualKeyForLetter(letter) : 0;
  }
  if (code.size() == DigitPrefix.size() + 1 && code.starts_with(DigitPrefix)) {
    const char digit = code.back();
    // For "Digit7", '7' - '0' is 7 and the code is 0x30 + 7 = 0x37.
    return digit >= '0' && digit <= '9' ? VirtualKeyForDigit(digit - '0') : 0;
  }
  if (!numLock) {
    // A miss falls through to the general table, since keys such as "NumpadAdd" keep one code
    // whatever NumLock's state.
    if (UINT key = Find(std::begin(KeypadWithoutNumLock), std::end(KeypadWithoutNumLock), code); key != 0) return key;
  }
  // An empty or unknown name ends here as 0, on which HostEventFor reports no event.
  return Find(std::begin(KeysByCode), std::end(KeysByCode), code);
}

}  // namespace platform::web
