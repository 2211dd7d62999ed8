// The replacement of the display object's maker, for the tests: every back
// end's DirectDrawCreate hands over to it while one is in place.
#include "platform/direct_draw.h"

namespace platform {

namespace {

DirectDrawFactory replacementFactory = nullptr;

}  // namespace

void ReplaceDirectDrawCreate(DirectDrawFactory factory) { replacementFactory = factory; }

DirectDrawFactory ReplacedDirectDrawCreate() { return replacementFactory; }

}  // namespace platform
