#include "platform/answer_tap.h"

#include <atomic>

namespace platform {

namespace {

// Asked by the game's thread and, as the process ends at once, by whichever
// thread the end came to.
std::atomic<AnswerTap*> installedTap{nullptr};

}  // namespace

void InstallAnswerTap(AnswerTap* tap) { installedTap.store(tap, std::memory_order_release); }

AnswerTap* CurrentAnswerTap() { return installedTap.load(std::memory_order_acquire); }

}  // namespace platform
