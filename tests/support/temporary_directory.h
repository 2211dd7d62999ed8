// A new, empty directory of a test's own under the system's temporary
// directory, on every platform the tests run on.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// Makes the directory NAME-XXXXXX (X random) and returns its path; throws
// std::system_error if none can be made.
std::filesystem::path MakeTemporaryDirectory(const std::string& name);

}  // namespace testing_support
