// Inside the SDL device: the system's requests to end the program, SIGTERM
// and SIGINT (end_requests.cpp).
#pragma once

namespace platform::sdl {

// From the process's start on, SIGTERM and SIGINT reach the hosted platform
// as end requests and close SDL's message box while it is up; a write to a
// pipe that nobody reads fails instead of ending the program.
void ListenForEndRequests();

// The message box's start and end: an end request in between closes it.
void MessageBoxOpens();
void MessageBoxCloses();

}  // namespace platform::sdl
