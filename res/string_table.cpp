#include "res/string_table.h"

namespace resources {

namespace {

// There is no string 2: no state has that number.
constexpr StringResource Strings[] = {
    {1, "Application Intro."},
    {3, "New Game; Load Game; Save Game;Options;Exit"},
    {4, "SplathScreen"},
    {5, "Exit"},
    {6, "The snake runtime"},
    {7, "runtime prosses or something"},
    {8, "Pause"},
};

}  // namespace

std::span<const StringResource> StringTable() { return Strings; }

}  // namespace resources
