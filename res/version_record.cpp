/*
 * Keeps the version data as constants, which a caller can walk as a whole or ask for one text by
 * its key. Both ways read the same array, so an added entry reaches both.
 */
#include "res/version_record.h"

#include <cstring>

namespace resources {

namespace {

constexpr std::uint32_t VS_FF_PRIVATEBUILD = 0x08;
constexpr std::uint32_t VS_FF_SPECIALBUILD = 0x20;
constexpr std::uint32_t VOS_NT_WINDOWS32 = 0x00040004;
constexpr std::uint32_t VFT_APP = 1;

constexpr VersionString Strings[] = {
    {"Comments", "A snake on a field of walls; P pauses, Escape ends."},
    {"CompanyName", "Tovenbarr"},
    {"FileDescription", "Glimworm"},
    {"FileVersion", "1.00"},
    {"InternalName", "Glimworm"},
    {"LegalCopyright", "Copyright (C) Tovenbarr"},
    {"LegalTrademarks", "Glimworm is a name of Tovenbarr's"},
    {"OriginalFilename", "glimworm"},
    {"PrivateBuild", "NO"},
    {"ProductName", "Glimworm"},
    {"ProductVersion", "0.04"},
    {"SpecialBuild", "no"},
};

}  // namespace

const FixedVersion VersionFixedPart = {
    {1, 0, 0, 1}, {1, 0, 0, 1}, 0x3F, VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD, VOS_NT_WINDOWS32, VFT_APP, 0, 0,
};

// 1200 is 0x04B0, so this pair spells the string block's name, 040904b0; the two must change
// together.
const VersionTranslation VersionTranslationList = {0x0409, 1200};

std::span<const VersionString> VersionStrings() { return Strings; }

// The match is exact and case-sensitive: "ProductVersion" gives "0.04". The key must not be null,
// as strcmp reads it.
const char* VersionValue(const char* key) {
  for (const VersionString& entry : Strings) {
    if (std::strcmp(entry.key, key) == 0) return entry.value;
  }
  return nullptr;
}

}  // namespace resources
