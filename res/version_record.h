// The program's version record: the numbers and texts that name this build.
#pragma once

#include <cstdint>
#include <span>

namespace resources {

struct FixedVersion {
  std::uint16_t fileVersion[4];  // major, minor, build, revision
  std::uint16_t productVersion[4];
  std::uint32_t flagsMask;
  std::uint32_t flags;
  std::uint32_t operatingSystem;
  std::uint32_t fileType;
  std::uint32_t fileSubtype;
  std::uint64_t date;
};

struct VersionString {
  const char* key;
  const char* value;
};

struct VersionTranslation {
  std::uint16_t language;
  std::uint16_t codePage;
};

inline constexpr unsigned VersionRecordNumber = 1;
inline constexpr unsigned VersionRecordLanguage = 1044;
// The one string block: language 0x0409 in Unicode.
inline constexpr const char* VersionStringBlock = "040904b0";

extern const FixedVersion VersionFixedPart;
std::span<const VersionString> VersionStrings();
extern const VersionTranslation VersionTranslationList;

// The value of a key of the string block, or null.
const char* VersionValue(const char* key);

}  // namespace resources
