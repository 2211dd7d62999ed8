// The game's one random-number generator, shared by the pellet's placement
// and the snake's growth. The board reseeds it from the wall clock before
// every placement, so what it gives depends only on the second of the meal.
#pragma once

#include <cstdint>

// The generator's state becomes the seed.
void RandomSeed(std::uint32_t seed);

// Steps the state (state * 214013 + 2531011, modulo 2^32) and returns its
// bits 16 to 30: a number from 0 to 32767.
std::int32_t RandomNumber();
