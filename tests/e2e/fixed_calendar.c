/* A calendar of the test's choosing for the program it is preloaded into:
 * time() answers GLIMWORM_TEST_CALENDAR's seconds at the first reading and
 * goes on from there with the real clock. The game seeds its pellet from
 * the calendar, so a test that knows the second knows where the pellet lies.
 * Without the variable, time() is the real one. */
#define _GNU_SOURCE
#include <stdlib.h>
#include <time.h>

static int started;
static time_t offset;

time_t time(time_t* out) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (!started) {
    const char* wanted = getenv("GLIMWORM_TEST_CALENDAR");
    offset = wanted != NULL ? (time_t)strtoll(wanted, NULL, 10) - now.tv_sec : 0;
    started = 1;
  }
  const time_t seconds = now.tv_sec + offset;
  if (out != NULL) *out = seconds;
  return seconds;
}
