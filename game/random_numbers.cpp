/*
 * Steps a single shared 32-bit state in wrapping unsigned arithmetic, so equal seeds give equal
 * sequences.
 */
#include "game/random_numbers.h"

namespace {

std::uint32_t RandomState = 1;

}  // namespace

void RandomSeed(std::uint32_t seed) { RandomState = seed; }

std::int32_t RandomNumber() {
  RandomState = RandomState * 214013u + 2531011u;
  return static_cast<std::int32_t>((RandomState >> 16) & 0x7FFFu);
}
