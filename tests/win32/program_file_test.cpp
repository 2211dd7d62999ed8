// The built glimworm.exe as Windows sees it: a 32-bit i386 program of the GUI
// subsystem that imports only the system's own libraries, and carries the
// icon, the string table and the version record that res/ holds.
#include "tests/win32/program_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "res/icon.h"
#include "res/string_table.h"
#include "res/version_record.h"

namespace {

using program_file::ProgramFile;
using program_file::Resource;
using program_file::VersionNode;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const char* path) {
  // Binary mode keeps the bytes as they are on systems that translate line ends. A file that can't
  // be opened gives no bytes, so the tests check the size first.
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Libraries that every Windows installation has: the program may need
// nothing else (the compiler's runtime is linked in).
const std::set<std::string> SystemLibraries = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "ddraw.dll", "gdi32.dll",    "imm32.dll",
    "kernel32.dll", "msvcrt.dll",   "ntdll.dll",    "ole32.dll", "oleaut32.dll", "shell32.dll",
    "shlwapi.dll",  "user32.dll",   "version.dll",  "winmm.dll", "ws2_32.dll",
};

// Functions that Windows XP's system libraries lack and that a MinGW-w64
// build may pull in, through its runtime or its headers' newer defaults: the
// program must start on XP. A "*" stands for any text; a library of "" is
// any library.
struct LaterFunction {
  // In lower case, because only the imported library's name is converted before the comparison.
  const char* library;
  // Compared with exact case against the whole function name.
  const char* pattern;
};
// The patterns must stay narrow enough to spare what XP has: "CreateSemaphoreEx*" doesn't touch
// CreateSemaphoreW, and "GetTickCount64" doesn't touch GetTickCount.
const LaterFunction LaterFunctions[] = {
    {"", "GetTickCount64"},
    {"", "GetSystemTimePreciseAsFileTime"},
    {"", "*SRWLock*"},
    {"", "*ConditionVariable*"},
    {"", "InitOnce*"},
    {"", "InitializeCriticalSectionEx"},
    {"", "Fls*"},
    {"", "CreateEventEx*"},
    {"", "CreateMutexEx*"},
    {"", "CreateSemaphoreEx*"},
    {"", "GetFileInformationByHandleEx"},
    {"", "GetFinalPathNameByHandle*"},
    {"", "CreateSymbolicLink*"},
    {"", "GetCurrentProcessorNumber*"},
    {"", "*LocaleName*"},
    {"", "SetThreadErrorMode"},
    {"", "SetProcessDPIAware"},
    // The run-time's "safe" functions came to its msvcrt.dll after XP.
    {"msvcrt.dll", "*_s"},
};

std::string Lower(std::string text) {
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char may have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Whether `name` fits `pattern`, where "*" is any text and "?" one
// character.
bool Fits(const char* pattern, const char* name) {
  // The end of the pattern fits only the end of the name, so a pattern without a star must match
  // the whole name.
  if (*pattern == '\0') return *name == '\0';
  // A star either stands for nothing more, or takes one character and is tried again. For "*_s"
  // and "strcpy_s" it takes "strcpy", and then "_s" fits the rest.
  if (*pattern == '*') return Fits(pattern + 1, name) || (*name != '\0' && Fits(pattern, name + 1));
  return *name != '\0' && (*pattern == '?' || *pattern == *name) && Fits(pattern + 1, name + 1);
}

bool LaterThanXp(const program_file::ImportedFunction& function) {
  for (const LaterFunction& later : LaterFunctions) {
    if ((*later.library == '\0' || Lower(function.library) == later.library) &&
        Fits(later.pattern, function.name.c_str())) {
      return true;
    }
  }
  return false;
}

// Widens each char by itself, which is right for ASCII text only.
std::u16string Wide(const char* text) { return std::u16string(text, text + std::strlen(text)); }

std::string Narrow(const std::u16string& text) {
  std::string out;
  // Characters outside ASCII become "?", so this serves for messages; comparisons use the UTF-16
  // texts.
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Builds bytes from pairs of a value and its size, lowest byte first: {0x28, 4} gives 28 00 00 00.
Bytes Little(std::initializer_list<std::pair<std::uint32_t, int>> fields) {
  Bytes bytes;
  for (auto [value, size] : fields) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  return bytes;
}

// The icon group as the resources should hold it: one entry for image 1.
Bytes ExpectedIconGroup() {
  // The first three fields are the group's header; the other eight are its one entry, with width,
  // height, colours, a reserved byte, planes, bits per pixel, the image's size in bytes and its
  // number. Together they make 6 + 14 = 20 bytes.
  return Little({{0, 2},
                 {1, 2},
                 {1, 2},
                 {resources::IconSize, 1},
                 {resources::IconSize, 1},
                 {16, 1},
                 {0, 1},
                 {1, 2},
                 {4, 2},
                 {static_cast<std::uint32_t>(resources::IconImageResource().size()), 4},
                 {resources::IconImageNumber, 2}});
}

// The fixed part of the version record, from its signature on.
Bytes ExpectedFixedVersion() {
  const resources::FixedVersion& v = resources::VersionFixedPart;
  // Four 16-bit parts go into two 32-bit words, the earlier part in the upper half: 1, 2, 3, 4
  // become 0x00010002 and 0x00030004. The cast comes before the shift so that a large part doesn't
  // reach the sign bit of an int.
  const auto high = [](const std::uint16_t(&p)[4]) { return static_cast<std::uint32_t>(p[0]) << 16 | p[1]; };
  const auto low = [](const std::uint16_t(&p)[4]) { return static_cast<std::uint32_t>(p[2]) << 16 | p[3]; };
  // Thirteen fields of 4 bytes, 52 in all. The 64-bit date is split with its upper half first.
  return Little({{0xFEEF04BD, 4},
                 {0x00010000, 4},
                 {high(v.fileVersion), 4},
                 {low(v.fileVersion), 4},
                 {high(v.productVersion), 4},
                 {low(v.productVersion), 4},
                 {v.flagsMask, 4},
                 {v.flags, 4},
                 {v.operatingSystem, 4},
                 {v.fileType, 4},
                 {v.fileSubtype, 4},
                 {static_cast<std::uint32_t>(v.date >> 32), 4},
                 {static_cast<std::uint32_t>(v.date), 4}});
}

void CheckVersionRecord(const Bytes& bytes, std::vector<std::string>& problems) {
  VersionNode root;
  std::string error;
  // Without a readable record there is nothing to compare. Differences found later are collected
  // instead, so that one run names as many as it can.
  if (!program_file::ReadVersionRecord(bytes, root, error)) {
    problems.push_back("the version record: " + error);
    return;
  }
  if (root.key != u"VS_VERSION_INFO" || root.value != ExpectedFixedVersion()) {
    problems.push_back("the version record's fixed part differs");
  }
  // These point into `root`, which therefore must not change while they are in use.
  const VersionNode* strings = nullptr;
  const VersionNode* translations = nullptr;
  for (const VersionNode& child : root.children) {
    if (child.key == u"StringFileInfo" && child.children.size() == 1) strings = &child.children[0];
    if (child.key == u"VarFileInfo" && child.children.size() == 1) translations = &child.children[0];
  }
  // Two children with both kinds found means exactly one of each. The function must stop here
  // otherwise, as both pointers are used below.
  if (root.children.size() != 2 || strings == nullptr || translations == nullptr) {
    problems.push_back("the version record holds not one string block and one translation list");
    return;
  }
  if (strings->key != Wide(resources::VersionStringBlock)) problems.push_back("the string block is not 040904b0");
  const auto expected = resources::VersionStrings();
  if (strings->children.size() != expected.size()) problems.push_back("the string block has another number of entries");
  // Runs to the shorter list, so a wrong number of entries still lets the common ones be compared.
  // Entries are matched by position, so their order counts too.
  for (std::size_t i = 0; i < std::min(expected.size(), strings->children.size()); ++i) {
    const VersionNode& entry = strings->children[i];
    if (entry.key != Wide(expected[i].key) || entry.type != 1 ||
        program_file::TextValue(entry) != Wide(expected[i].value)) {
      problems.push_back("version entry " + Narrow(entry.key) + " = \"" + Narrow(program_file::TextValue(entry)) +
                         "\", not " + expected[i].key + " = \"" + expected[i].value + "\"");
    }
  }
  // The list's single entry is the language and then the code page, 2 bytes each.
  const Bytes translation =
      Little({{resources::VersionTranslationList.language, 2}, {resources::VersionTranslationList.codePage, 2}});
  if (translations->key != u"Translation" || translations->value != translation) {
    problems.push_back("the translation list differs");
  }
}

void CheckStringTable(const Bytes& bytes, std::vector<std::string>& problems) {
  std::vector<std::u16string> strings;
  std::string error;
  if (!program_file::ReadStringBlock(bytes, strings, error)) {
    problems.push_back("the string table: " + error);
    return;
  }
  // Starts with 16 empty strings, so a slot without an entry in the table must be empty in the
  // program as well.
  std::vector<std::u16string> expected(16);
  for (const resources::StringResource& entry : resources::StringTable()) {
    // A block holds 16 consecutive identifiers, and the remainder gives the slot: identifier 40
    // would be string 8. This holds only while all entries of the table belong to the same block.
    expected[entry.identifier % 16] = Wide(entry.text);
  }
  for (std::size_t i = 0; i < 16; ++i) {
    // The index is in range because ReadStringBlock succeeds only with 16 strings.
    if (strings[i] != expected[i]) {
      problems.push_back("string " + std::to_string(i) + " is \"" + Narrow(strings[i]) + "\", not \"" +
                         Narrow(expected[i]) + "\"");
    }
  }
}

// Everything that is wrong with a program file, in words; none for the
// program as it should be.
std::vector<std::string> ProblemsOf(const Bytes& bytes) {
  ProgramFile program;
  std::string error;
  // After a failed read the fields may be half filled, so only the reader's own message is given.
  if (!program_file::Read(bytes, program, error)) return {error};
  std::vector<std::string> problems;
  if (program.machine != program_file::MachineI386) problems.push_back("not a program for i386");
  if (program.optionalHeaderMagic != program_file::OptionalHeaderPe32) problems.push_back("not PE32");
  if (program.subsystem != program_file::SubsystemGui) problems.push_back("not of the GUI subsystem");
  if (program.imports.empty()) problems.push_back("imports nothing, not even the system");
  for (const std::string& library : program.imports) {
    // Library names in a program may be written in any case, such as KERNEL32.dll, while the set
    // holds lower case.
    if (SystemLibraries.count(Lower(library)) == 0) problems.push_back("imports " + library);
  }
  for (const program_file::ImportedFunction& function : program.functions) {
    if (LaterThanXp(function)) {
      problems.push_back("imports " + function.name + " from " + function.library + ", which Windows XP lacks");
    }
  }

  using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
  // Each type stands here once, so after a key is found in this set its type alone tells what the
  // bytes must be compared with.
  const std::set<Key> expected = {
      {program_file::ResourceIcon, resources::IconImageNumber, resources::IconLanguage},
      {program_file::ResourceGroupIcon, resources::IconGroupNumber, resources::IconLanguage},
      {program_file::ResourceString, resources::StringTableBlock, resources::StringTableLanguage},
      {program_file::ResourceVersion, resources::VersionRecordNumber, resources::VersionRecordLanguage},
  };
  std::set<Key> found;
  for (const Resource& r : program.resources) {
    const Key key{r.type, r.name, r.language};
    // Recorded before it is judged, so an unexpected resource also makes the comparison of the two
    // sets fail below.
    found.insert(key);
    if (expected.count(key) == 0) {
      problems.push_back("an unexpected resource: type " + std::to_string(r.type) + ", number " +
                         std::to_string(r.name) + ", language " + std::to_string(r.language));
    } else if (r.type == program_file::ResourceIcon && r.bytes != resources::IconImageResource()) {
      problems.push_back("the icon image differs from the icon");
    } else if (r.type == program_file::ResourceGroupIcon && r.bytes != ExpectedIconGroup()) {
      problems.push_back("the icon group differs");
    } else if (r.type == program_file::ResourceString) {
      CheckStringTable(r.bytes, problems);
    } else if (r.type == program_file::ResourceVersion) {
      CheckVersionRecord(r.bytes, problems);
    }
  }
  // The sets differ when a resource is missing or extra. A duplicate doesn't show in a set, but
  // makes it smaller than the list; resources named by text are in neither and have their own
  // count.
  if (found != expected || found.size() != program.resources.size() || program.resourcesNamedByText != 0) {
    problems.push_back("the resources are not exactly the icon, its group, the string table and the version record");
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& problems) {
  std::string text;
  // One line per problem, so no problems give an empty text, which is what the tests compare with.
  for (const std::string& p : problems) text += p + "\n";
  return text;
}

TEST(ProgramFile, IsA32BitGuiProgramWithSystemImportsAndItsResources) {
  const Bytes program = ReadFile(GLIMWORM_PROGRAM);
  // Tells a program that wasn't built or found apart from one with faults.
  ASSERT_GT(program.size(), 0u) << GLIMWORM_PROGRAM;
  EXPECT_EQ(Joined(ProblemsOf(program)), "");
}

// glimworm-replay.exe, beside the game: a program of the console, run
// where the game runs, so with the same rule for what it imports.
TEST(ProgramFile, TheReplayProgramIsAConsoleProgramWithSystemImports) {
  ProgramFile program;
  std::string error;
  ASSERT_TRUE(program_file::Read(ReadFile(GLIMWORM_REPLAY_PROGRAM), program, error)) << error;
  EXPECT_EQ(program.machine, program_file::MachineI386);
  EXPECT_EQ(program.subsystem, program_file::SubsystemConsole);
  std::vector<std::string> problems;
  for (const std::string& library : program.imports) {
    if (SystemLibraries.count(Lower(library)) == 0) problems.push_back("imports " + library);
  }
  for (const program_file::ImportedFunction& function : program.functions) {
    if (LaterThanXp(function)) {
      problems.push_back("imports " + function.name + " from " + function.library + ", which Windows XP lacks");
    }
  }
  EXPECT_EQ(Joined(problems), "");
}

bool Imports(const ProgramFile& program, const char* library, const char* name) {
  return std::any_of(program.functions.begin(), program.functions.end(),
                     [&](const auto& f) { return Lower(f.library) == library && f.name == name; });
}

TEST(ProgramFile, TheImportedFunctionsAreReadByLibrary) {
  ProgramFile program;
  std::string error;
  ASSERT_TRUE(program_file::Read(ReadFile(GLIMWORM_PROGRAM), program, error)) << error;
  EXPECT_TRUE(Imports(program, "ddraw.dll", "DirectDrawCreate"));
  EXPECT_TRUE(Imports(program, "winmm.dll", "timeGetTime"));
  EXPECT_TRUE(Imports(program, "user32.dll", "PeekMessageA"));
}

// The 1 ms timer period that the clock's pace needs, asked for and given
// back through the multimedia timer's own calls, which XP has.
TEST(ProgramFile, AsksForTheFineTimerPeriodAndGivesItBack) {
  ProgramFile program;
  std::string error;
  ASSERT_TRUE(program_file::Read(ReadFile(GLIMWORM_PROGRAM), program, error)) << error;
  EXPECT_TRUE(Imports(program, "winmm.dll", "timeBeginPeriod"));
  EXPECT_TRUE(Imports(program, "winmm.dll", "timeEndPeriod"));
}

TEST(ProgramFile, FunctionsThatWindowsXpLacksAreKnown) {
  // The rows marked false are mostly near misses of a pattern: TlsAlloc beside "Fls*",
  // CreateSemaphoreW beside "CreateSemaphoreEx*", _fstat beside "*_s".
  const struct {
    const char* library;
    const char* name;
    bool later;
  } cases[] = {
      {"KERNEL32.dll", "GetTickCount64", true},
      {"KERNEL32.dll", "AcquireSRWLockExclusive", true},
      {"KERNEL32.dll", "InitializeConditionVariable", true},
      {"KERNEL32.dll", "SleepConditionVariableCS", true},
      {"KERNEL32.dll", "GetSystemTimePreciseAsFileTime", true},
      {"KERNEL32.dll", "InitOnceExecuteOnce", true},
      {"KERNEL32.dll", "FlsAlloc", true},
      {"KERNEL32.dll", "CreateEventExW", true},
      {"msvcrt.dll", "strcpy_s", true},
      {"KERNEL32.dll", "GetTickCount", false},
      {"KERNEL32.dll", "EnterCriticalSection", false},
      {"KERNEL32.dll", "CreateSemaphoreW", false},
      {"KERNEL32.dll", "CreateFileA", false},
      {"USER32.dll", "CreateWindowExA", false},
      {"KERNEL32.dll", "TlsAlloc", false},
      {"msvcrt.dll", "_fstat", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LaterThanXp({c.library, c.name}), c.later) << c.library << " " << c.name;
  }
}

// The check finds a fault of each kind in an otherwise sound program.
Bytes Ascii(const char* text) { return Bytes(text, text + std::strlen(text)); }

Bytes Utf16(const char* text) {
  Bytes bytes;
  // Each character is followed by a zero byte, so "0.04" becomes 30 00 2E 00 30 00 34 00. No
  // terminator is added, so the text is also found inside a longer one.
  for (const char* c = text; *c; ++c) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(*c), 0});
  return bytes;
}

// Replaces every occurrence; false if there is none.
bool Replace(Bytes& bytes, const Bytes& from, const Bytes& to) {
  bool replaced = false;
  // The search goes on behind each replacement. `to` should be as long as `from`: a longer one
  // would overwrite what follows, a shorter one would leave the rest of the old text. Equal
  // lengths also keep every offset in the file valid.
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end();) {
    at = std::copy(to.begin(), to.end(), at);
    replaced = true;
  }
  return replaced;
}

std::size_t HeaderField(const Bytes& bytes, std::size_t offset) {
  // `offset` counts from the file header, which follows the 4-byte PE signature. The optional
  // header begins 20 bytes further on, so 20 + 68 is the subsystem. At least 0x40 bytes must be
  // there.
  return (bytes[0x3C] | bytes[0x3D] << 8 | bytes[0x3E] << 16 | static_cast<std::size_t>(bytes[0x3F]) << 24) + 4 +
         offset;
}

struct Fault {
  const char* what;
  // Plants the fault in the bytes and returns whether it did.
  std::function<bool(Bytes&)> make;
  const char* found;  // part of the problem the check must name
};

TEST(ProgramFile, TheCheckFindsEachKindOfFault) {
  const Bytes sound = ReadFile(GLIMWORM_PROGRAM);
  ASSERT_GT(sound.size(), 0x400u);
  // The first two return the byte they assigned last, which isn't zero and so counts as true. The
  // others return false when the bytes to replace aren't in the program, and the test then fails
  // instead of checking an unchanged file.
  const Fault faults[] = {
      {"a console program", [](Bytes& b) { return (b[HeaderField(b, 20 + 68)] = 3); }, "GUI"},
      {"a program for x86-64", [](Bytes& b) { return (b[HeaderField(b, 0)] = 0x64, b[HeaderField(b, 1)] = 0x86); },
       "i386"},
      {"the runtime as a library of its own",
       [](Bytes& b) { return Replace(b, Ascii("msvcrt.dll"), Ascii("libgcc.dll")); }, "imports libgcc.dll"},
      {"a function that Windows XP lacks",
       [](Bytes& b) {
         Bytes later = Ascii("GetTickCount64");
         // Filled with zeros from 14 to 21 characters, so that nothing after the name moves; the
         // reader stops at the first zero.
         later.resize(std::strlen("DeleteCriticalSection"), 0);
         return Replace(b, Ascii("DeleteCriticalSection"), later);
       },
       "imports GetTickCount64 from KERNEL32.dll, which Windows XP lacks"},
      {"another product version", [](Bytes& b) { return Replace(b, Utf16("0.04"), Utf16("0.05")); }, "ProductVersion"},
      {"other flags",
       [](Bytes& b) {
         // Searches for the mask and the flags together, since the flags' 4 bytes alone could also
         // stand elsewhere in the program.
         return Replace(b, Little({{0x3F, 4}, {0x28, 4}}), Little({{0x3F, 4}, {0, 4}}));
       },
       "fixed part"},
      {"another pause text", [](Bytes& b) { return Replace(b, Utf16("Pause"), Utf16("Paws!")); }, "string 8"},
      {"another icon",
       [](Bytes& b) {
         Bytes changed = resources::IconImageResource();
         // Exclusive or with a value that isn't zero changes the byte whatever it holds.
         changed[200] ^= 0x11;
         return Replace(b, resources::IconImageResource(), changed);
       },
       "icon image"},
  };
  for (const Fault& fault : faults) {
    // Each fault starts from a fresh copy, so that faults don't add up.
    Bytes broken = sound;
    ASSERT_TRUE(fault.make(broken)) << fault.what;
    // Looks for a part of the text, because one fault may cause several problems.
    EXPECT_NE(Joined(ProblemsOf(broken)).find(fault.found), std::string::npos)
        << fault.what << ": " << Joined(ProblemsOf(broken));
  }
}

TEST(ProgramFile, ACutProgramNeverPasses) {
  const Bytes sound = ReadFile(GLIMWORM_PROGRAM);
  ASSERT_GT(sound.size(), 0u);
  // Cuts in the headers and one through the icon's image.
  const Bytes icon = resources::IconImageResource();
  const auto iconAt =
      static_cast<std::size_t>(std::search(sound.begin(), sound.end(), icon.begin(), icon.end()) - sound.begin());
  // A search that finds nothing returns the end, so this makes sure that the icon's image is there
  // before its position is used.
  ASSERT_LT(iconAt, sound.size());
  // Cut to 0 or 1 bytes, even the MZ signature can't be read. The last cut leaves the start of the
  // file whole but ends halfway through the icon's image, so that the error has to come from
  // copying a resource's data.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{0x40}, std::size_t{0x100}, std::size_t{0x200},
                           iconAt + icon.size() / 2}) {
    const Bytes cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(ProblemsOf(cut).empty()) << "cut to " << size << " bytes";
  }
}

}  // namespace
