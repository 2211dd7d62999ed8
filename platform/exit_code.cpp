#include "platform/exit_code.h"

#include <atomic>

#include "platform/program_entry.h"

namespace platform {

namespace {

std::atomic<bool> failed{false};

}  // namespace

void TellTheEndIsAFailure() { failed.store(true); }

bool TheEndIsAFailure() { return failed.load(); }

int ExitCodeFor(int result) { return TheEndIsAFailure() ? 1 : result; }

}  // namespace platform
