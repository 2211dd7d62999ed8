// The program's string table: a text for each game state that has one, under
// the state's number. The game never loads them; they are carried as the
// program's resources are.
#pragma once

#include <span>

namespace resources {

struct StringResource {
  unsigned identifier;
  const char* text;
};

inline constexpr unsigned StringTableBlock = 1;
inline constexpr unsigned StringTableLanguage = 1044;

std::span<const StringResource> StringTable();

}  // namespace resources
