// The system's requests to end the program on Linux, SIGTERM and SIGINT,
// handed to the hosted platform, which sends the window its close request
// at the next look into the message queue. While SDL's message box is up,
// the request closes the box, and the display set-up's failure path then
// ends the program as after OK. A write to a pipe that nobody reads fails
// that write instead of ending the program.
//
// The requests are taken by a thread of their own that waits for them; every
// other thread keeps them blocked. So nothing that runs when one comes is
// interrupted, whatever it is: the game's loop, or SDL waiting for the
// message box.
#include "platform/sdl/end_requests.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <thread>

#include "platform/hosted/host_device.h"

namespace platform::sdl {

namespace {

// SDL shows its message box from a process of its own, forked for the box
// (its X11 box, built with SDL_FORK_MESSAGEBOX; checked against SDL 2.26.5,
// Debian 12's). An SDL that shows the box on the game's own process leaves
// the end request nothing to close: the end-to-end signals test then fails,
// saying that no box process appeared. What the game and that process both
// see lives in memory that a fork shares: the box process's id, and whether
// an end was asked for.
struct SharedWithTheBox {
  std::atomic<pid_t> boxProcess{0};
  std::atomic<int> endRequested{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a forked process shares only lock-free values");

SharedWithTheBox unsharedFallback;
SharedWithTheBox* shared = &unsharedFallback;

// The game's process, for the box's process to know it by.
pid_t gameProcess = 0;

// Between the message box's start and its end, in the game's process.
bool boxShowing = false;

sigset_t EndSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

void WaitForEndRequests() {
  const sigset_t signals = EndSignals();
  for (;;) {
    int received = 0;
    if (sigwait(&signals, &received) != 0) continue;
    hosted::RequestEnd();
    shared->endRequested.store(1);
    const pid_t box = shared->boxProcess.load();
    if (box > 0) kill(box, SIGTERM);
  }
}

// In a process that SDL forks: the signals reach it again and end it the
// default way. The box's own process makes itself known, ends at once if the
// end was asked for before the game could see it, and ends with the game
// however the game ends, so that no box stays behind.
void InForkedProcess() {
  const sigset_t signals = EndSignals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  if (!boxShowing) return;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != gameProcess) _exit(0);
  shared->boxProcess.store(getpid());
  if (shared->endRequested.load() != 0) _exit(0);
}

void PlaceSharedMemory() {
  void* memory = mmap(nullptr, sizeof(SharedWithTheBox), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  // Without it the box's process stays unknown, and the box waits for OK.
  if (memory != MAP_FAILED) shared = new (memory) SharedWithTheBox;
}

}  // namespace

void ListenForEndRequests() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  gameProcess = getpid();
  PlaceSharedMemory();
  pthread_atfork(nullptr, nullptr, InForkedProcess);

  // Blocked here, first thing, they stay blocked in every thread made later,
  // SDL's and the display's, and only the waiting thread takes them.
  const sigset_t signals = EndSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(WaitForEndRequests).detach();

  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  sigaction(SIGPIPE, &ignored, nullptr);
}

void MessageBoxOpens() { boxShowing = true; }

void MessageBoxCloses() {
  boxShowing = false;
  shared->boxProcess.store(0);
}

}  // namespace platform::sdl
