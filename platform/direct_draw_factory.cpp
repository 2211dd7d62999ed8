// The making of the display object, shared by every back end: the tests'
// replacement of the maker, and the answer tap's hold on what it made.
#include "platform/answer_tap.h"
#include "platform/direct_draw.h"

namespace platform {

namespace {

DirectDrawFactory replacementFactory = nullptr;

}  // namespace

void ReplaceDirectDrawCreate(DirectDrawFactory factory) { replacementFactory = factory; }

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** displayObject, void* outer) {
  const DirectDrawFactory make = replacementFactory != nullptr ? replacementFactory : BackEndDirectDrawCreate;
  const HRESULT result = make(driver, displayObject, outer);
  if (AnswerTap* tap = CurrentAnswerTap()) return tap->DisplayMade(result, displayObject);
  return result;
}

}  // namespace platform
