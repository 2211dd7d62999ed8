#include "platform/answer_tap.h"

namespace platform {

namespace {

AnswerTap* installedTap = nullptr;

}  // namespace

void InstallAnswerTap(AnswerTap* tap) { installedTap = tap; }

AnswerTap* CurrentAnswerTap() { return installedTap; }

}  // namespace platform
