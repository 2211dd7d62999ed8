// A reader of the Windows program file, as far as the checks of the built
// glimworm.exe need it: the kind of program, the libraries it imports and its
// resources. It reads any bytes without going past them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace program_file {

inline constexpr std::uint16_t MachineI386 = 0x14C;
inline constexpr std::uint16_t OptionalHeaderPe32 = 0x10B;
inline constexpr std::uint16_t SubsystemGui = 2;
inline constexpr std::uint16_t SubsystemConsole = 3;

inline constexpr std::uint32_t ResourceIcon = 3;
inline constexpr std::uint32_t ResourceString = 6;
inline constexpr std::uint32_t ResourceGroupIcon = 14;
inline constexpr std::uint32_t ResourceVersion = 16;

struct Resource {
  std::uint32_t type;
  std::uint32_t name;  // the number; resources named by text are kept apart
  std::uint32_t language;
  std::vector<std::uint8_t> bytes;
};

// One function that the program imports: its library and its name, or
// "#" and its number for one imported by number.
struct ImportedFunction {
  std::string library;
  std::string name;
};

struct ProgramFile {
  std::uint16_t machine = 0;
  std::uint16_t optionalHeaderMagic = 0;
  std::uint16_t subsystem = 0;
  std::vector<std::string> imports;  // the names of the imported libraries
  std::vector<ImportedFunction> functions;
  std::vector<Resource> resources;
  int resourcesNamedByText = 0;
};

// Reads a program file. On failure returns false with what is wrong.
bool Read(const std::vector<std::uint8_t>& bytes, ProgramFile& program, std::string& error);

// One node of a version record: its key, its value's bytes, its children.
struct VersionNode {
  std::u16string key;
  std::uint16_t type = 0;  // 1: the value is text
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;
};

bool ReadVersionRecord(const std::vector<std::uint8_t>& bytes, VersionNode& root, std::string& error);

// The text of a version node's value, up to its terminating zero.
std::u16string TextValue(const VersionNode& node);

// The 16 strings of a string-table block, empty where the block has none.
bool ReadStringBlock(const std::vector<std::uint8_t>& bytes, std::vector<std::u16string>& strings, std::string& error);

}  // namespace program_file
