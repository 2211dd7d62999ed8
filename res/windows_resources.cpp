// glimworm-windows-resources: writes the Windows program's resource script
// and its icon file from the resources as this folder holds them, so that the
// Windows program carries the same icon, strings and version record as the
// data that the rest of the build uses, with no second copy of any of them.
//
//     glimworm-windows-resources SCRIPT.rc ICON.ico
//
// The resource compiler reads the script, and through it the icon file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "res/icon.h"
#include "res/string_table.h"
#include "res/version_record.h"

namespace {

// Windows language numbers as the resource compiler's LANGUAGE statement
// takes them: the primary language in the low ten bits, the sublanguage above.
std::string LanguageStatement(unsigned language) {
  return "LANGUAGE " + std::to_string(language & 0x3FF) + ", " + std::to_string(language >> 10) + "\n";
}

// A text as a quoted string of the script. The resource compiler knows the
// C escapes; anything outside printable ASCII is refused rather than guessed.
bool Quoted(std::string_view text, std::string& out) {
  out.assign(1, '"');
  for (char c : text) {
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += c;
    } else {
      return false;
    }
  }
  out += '"';
  return true;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The icon file: its directory of one entry, then the image itself.
std::vector<std::uint8_t> IconFile() {
  const std::vector<std::uint8_t> image = resources::IconImageResource();
  std::vector<std::uint8_t> file;
  PutLittleEndian(file, 0, 2);                                     // reserved
  PutLittleEndian(file, 1, 2);                                     // an icon file
  PutLittleEndian(file, 1, 2);                                     // one image
  file.push_back(static_cast<std::uint8_t>(resources::IconSize));  // width
  file.push_back(static_cast<std::uint8_t>(resources::IconSize));  // height
  file.push_back(16);                                              // colours
  file.push_back(0);                                               // reserved
  PutLittleEndian(file, 1, 2);                                     // planes
  PutLittleEndian(file, 4, 2);                                     // bits per pixel
  PutLittleEndian(file, static_cast<std::uint32_t>(image.size()), 4);
  PutLittleEndian(file, 6 + 16, 4);  // where the image starts
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

bool Script(const std::string& iconPath, std::string& script) {
  std::ostringstream rc;
  std::string quoted;
  rc << "// Made by glimworm-windows-resources from the program's resources; not to be edited.\n\n";

  // The icon: the resource compiler numbers the icon's one image 1.
  if (!Quoted(iconPath, quoted)) return false;
  rc << LanguageStatement(resources::IconLanguage);
  rc << resources::IconGroupNumber << " ICON " << quoted << "\n\n";

  rc << LanguageStatement(resources::StringTableLanguage);
  rc << "STRINGTABLE\nBEGIN\n";
  for (const resources::StringResource& entry : resources::StringTable()) {
    if (entry.identifier / 16 + 1 != resources::StringTableBlock || !Quoted(entry.text, quoted)) return false;
    rc << "  " << entry.identifier << ", " << quoted << "\n";
  }
  rc << "END\n\n";

  const resources::FixedVersion& fixed = resources::VersionFixedPart;
  const auto version = [](const std::uint16_t(&parts)[4]) {
    return std::to_string(parts[0]) + "," + std::to_string(parts[1]) + "," + std::to_string(parts[2]) + "," +
           std::to_string(parts[3]);
  };
  // The script has no statement for the date: the compiler writes 0, which
  // is the record's date.
  if (fixed.date != 0) return false;
  rc << LanguageStatement(resources::VersionRecordLanguage);
  rc << resources::VersionRecordNumber << " VERSIONINFO\n"
     << "FILEVERSION " << version(fixed.fileVersion) << "\n"
     << "PRODUCTVERSION " << version(fixed.productVersion) << "\n"
     << "FILEFLAGSMASK " << Hex(fixed.flagsMask) << "\n"
     << "FILEFLAGS " << Hex(fixed.flags) << "\n"
     << "FILEOS " << Hex(fixed.operatingSystem) << "\n"
     << "FILETYPE " << Hex(fixed.fileType) << "\n"
     << "FILESUBTYPE " << Hex(fixed.fileSubtype) << "\n"
     << "BEGIN\n"
     << "  BLOCK \"StringFileInfo\"\n  BEGIN\n"
     << "    BLOCK \"" << resources::VersionStringBlock << "\"\n    BEGIN\n";
  for (const resources::VersionString& entry : resources::VersionStrings()) {
    std::string key;
    if (!Quoted(entry.key, key) || !Quoted(entry.value, quoted)) return false;
    rc << "      VALUE " << key << ", " << quoted << "\n";
  }
  rc << "    END\n  END\n"
     << "  BLOCK \"VarFileInfo\"\n  BEGIN\n"
     << "    VALUE \"Translation\", " << Hex(resources::VersionTranslationList.language) << ", "
     << resources::VersionTranslationList.codePage << "\n"
     << "  END\n"
     << "END\n";
  script = rc.str();
  return true;
}

bool Write(const char* path, const void* bytes, std::size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glimworm-windows-resources SCRIPT.rc ICON.ico\n");
    return 2;
  }
  std::string script;
  if (!Script(argv[2], script)) {
    std::fprintf(stderr, "glimworm-windows-resources: a resource does not fit the resource script\n");
    return 1;
  }
  const std::vector<std::uint8_t> icon = IconFile();
  if (!Write(argv[2], icon.data(), icon.size()) || !Write(argv[1], script.data(), script.size())) {
    std::fprintf(stderr, "glimworm-windows-resources: cannot write %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
