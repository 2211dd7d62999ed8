// The clock that the pace benchmarks measure with: the finest steady clock
// that the platform has, apart from the game's own millisecond clock.
#pragma once

// Milliseconds since a start of the platform's choosing.
double PaceMilliseconds();
