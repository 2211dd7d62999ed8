// Inside the hosted platform: the message queue's inner side, where the
// host's input and the messages sent from outside come in
// (message_queue.cpp). The calls that the game makes are platform/window.h's.
#pragma once

#include "platform/window.h"

namespace platform::hosted {

// A message stamped with the time and the pointer's place, as queued ones are.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues the input message that an event makes, at the end of the input;
// an auto-repeat's key-down is counted in the same key's waiting key-down
// instead, if that is the last key report waiting.
void QueueMessage(const MSG& message);

// A message sent to the program from outside its thread, as the system sends
// the activation: DeliverSentMessages hands it to the window's procedure
// during the look into the queue, before any posted message or input.
void SendFromOutside(const MSG& message);
void DeliverSentMessages();

// Queues the cursor message of a pointer move, or merges it into the pointer
// move that already waits, which keeps its place and becomes the newer one.
void QueuePointerMove(const MSG& message);

// The pointer's last place and the modifiers of the last key, as the host
// reported them: for the messages' stamps and for TranslateMessage.
struct InputState {
  int pointerX = 0;
  int pointerY = 0;
  bool shift = false;
  bool capsLock = false;
};
InputState& CurrentInput();

}  // namespace platform::hosted
