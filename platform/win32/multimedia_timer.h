// Inside the Windows back end: the multimedia timer, the clock that the game
// reads, and the timer period that the program holds while it runs.
#pragma once

#include "platform/win32/windows_bridge.h"

namespace platform::win32 {

// The multimedia timer's milliseconds, read as the game's running step reads
// them: again and again until 40 have passed. A reading that would give the
// same millisecond a third time in a row sleeps until the next millisecond
// has begun, so that the step's wait costs the processor almost nothing.
// One repeat is answered at once: a step that begins in the millisecond in
// which the last one ended begins there, and the pace stays 40 ms.
std::uint32_t MultimediaTimer();

// Asks the system, once, for a timer period of 1 ms, the finest that
// Windows XP gives, from now until the program ends: with the default period of
// 15.6 ms on many machines the timer moves in jumps of 15 or 16 ms, and a
// 40 ms step lasts about 47. The period is given back at every end: the
// return from WinMain and every exit (an exit handler), and the console's
// end that the system makes before the game has a window.
void HoldFineTimerPeriod();
// Gives the period back if it is held; once only.
void GiveBackFineTimerPeriod();

// The system's two calls for the timer period (timeBeginPeriod,
// timeEndPeriod); tests put their own in place, nullptr brings the
// system's back.
using TimerPeriodCall = ::MMRESULT(WINAPI*)(::UINT);
void ReplaceTimerPeriodCalls(TimerPeriodCall begin, TimerPeriodCall end);

}  // namespace platform::win32
