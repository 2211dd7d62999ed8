/*
 * Makes uniquely named directories by drawing random endings until one is new.
 */
#include "tests/support/temporary_directory.h"

#include <random>
#include <system_error>

namespace testing_support {

std::filesystem::path MakeTemporaryDirectory(const std::string& name) {
  static std::mt19937 choose{std::random_device{}()};
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::error_code error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string leaf = name + "-";
    // `sizeof letters` includes the closing zero, so the - 1 leaves the 36 real characters.
    for (int i = 0; i < 6; ++i) leaf += letters[choose() % (sizeof letters - 1)];
    // Making the directory is the test: it fails where one of the name exists.
    if (std::filesystem::create_directory(base / leaf, error)) return base / leaf;
    // A directory of that name gives false without an error, which means another try; a real error
    // ends the tries.
    if (error) break;
  }
  // After 100 taken names `error` is still clear, so file_exists is reported.
  throw std::system_error(error ? error : std::make_error_code(std::errc::file_exists),
                          "cannot make a temporary directory under " + base.string());
}

}  // namespace testing_support
