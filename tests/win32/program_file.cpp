/*
 * Takes a Windows program file apart from its bytes in memory, and decodes two kinds of resource
 * data, version records and string blocks. Read checks the signatures, then uses the headers and
 * the section table to build an Image, which turns the addresses inside the program into file
 * offsets for ReadImports and ReadResources. ReadVersionRecord and ReadStringBlock work apart from
 * that, on the bytes of one resource. A failure ends the reading at once with false and a reason
 * in `error`; what was gathered until then stays in the output.
 */
#include "tests/win32/program_file.h"

#include <algorithm>
#include <utility>

namespace program_file {

namespace {

// Little-endian reads that fail rather than go past the end.
bool Get(const std::vector<std::uint8_t>& bytes, std::uint64_t at, int size, std::uint32_t& value) {
  // Compares with the bytes that are left instead of adding, so a huge `at` can't wrap round; `at`
  // must be tested first, or the subtraction would. `value` is left alone on failure.
  if (at > bytes.size() || static_cast<std::uint64_t>(size) > bytes.size() - at) return false;
  value = 0;
  // Starts at the highest byte, so the bytes 4D 5A give 0x5A4D.
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[static_cast<std::size_t>(at) + i];
  return true;
}

struct Section {
  // `address` and `size` describe the section in memory, `fileOffset` and `fileSize` the bytes
  // that the file holds for it; the two sizes often differ.
  std::uint32_t address, size, fileOffset, fileSize;
};

// The program as it lies in memory, reached through its sections.
class Image {
 public:
  Image(const std::vector<std::uint8_t>& bytes, std::vector<Section> sections)
      : bytes_(bytes), sections_(std::move(sections)) {}

  // The file offset of a relative virtual address with that many bytes
  // behind it in the same section's file data.
  bool Offset(std::uint32_t address, std::uint32_t size, std::uint64_t& offset) const {
    for (const Section& s : sections_) {
      // Only what lies both in memory and in the file counts: a section of 0x3000 bytes in memory
      // with 0x200 in the file has an extent of 0x200, as the rest has no file data. A memory size
      // of zero means that the file size applies.
      const std::uint32_t extent = std::min(s.size == 0 ? s.fileSize : s.size, s.fileSize);
      // Written with differences so that no 32-bit sum can overflow. In a section at 0x1000 with
      // an extent of 0x200, 4 bytes at 0x11FC just fit (4 <= 0x200 - 0x1FC), while 4 bytes at
      // 0x11FD don't.
      if (address >= s.address && address - s.address <= extent && size <= extent - (address - s.address)) {
        offset = static_cast<std::uint64_t>(s.fileOffset) + (address - s.address);
        // The section table may claim more than the file holds, so the end is checked against the
        // real bytes. The first section that fits decides; later ones aren't tried.
        return offset + size <= bytes_.size();
      }
    }
    return false;
  }

  bool Get(std::uint32_t address, int size, std::uint32_t& value) const {
    std::uint64_t offset;
    // The free Get is named in full because this member of the same name hides it.
    return Offset(address, static_cast<std::uint32_t>(size), offset) && program_file::Get(bytes_, offset, size, value);
  }

  bool Copy(std::uint32_t address, std::uint32_t size, std::vector<std::uint8_t>& out) const {
    std::uint64_t offset;
    // `size` comes from the file; checking it before the copy keeps a false one from asking for a
    // huge buffer.
    if (!Offset(address, size, offset)) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes_.begin() + static_cast<std::ptrdiff_t>(offset + size));
    return true;
  }

  // A zero-terminated name, at most 256 characters.
  bool Name(std::uint32_t address, std::string& name) const {
    name.clear();
    // The limit includes the terminating zero, so the longest name accepted has 255 characters. On
    // failure `name` keeps what was read up to then.
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c;
      if (!Get(address + i, 1, c)) return false;
      if (c == 0) return true;
      name += static_cast<char>(c);
    }
    return false;
  }

 private:
  // Only a reference: the caller's bytes must outlive the Image.
  const std::vector<std::uint8_t>& bytes_;
  std::vector<Section> sections_;
};

// These limits end the reading of a damaged file whose lists never reach their zero entry. Exactly
// this many are still accepted; one more is an error.
constexpr std::size_t MostImports = 1000;
// Counted over all libraries together, since their functions go into one list.
constexpr std::size_t MostImportedFunctions = 100000;

// The functions of one library: a list of 32-bit entries up to a zero, each
// a number (its top bit set) or the address of a 2-byte hint and the name.
bool ReadImportedFunctions(const Image& image, std::uint32_t list, const std::string& library, ProgramFile& program,
                           std::string& error) {
  for (std::uint32_t at = list;; at += 4) {
    std::uint32_t entry;
    if (!image.Get(at, 4, entry)) {
      error = "the functions imported from " + library + " run out of the file";
      return false;
    }
    if (entry == 0) return true;
    ImportedFunction function{library, {}};
    // Import by number: the low 16 bits are the number, so 0x80000007 becomes "#7".
    if (entry & 0x80000000u) {
      function.name = "#" + std::to_string(entry & 0xFFFFu);
    } else if (!image.Name(entry + 2, function.name)) {
      error = "the name of a function imported from " + library + " runs out of the file";
      return false;
    }
    program.functions.push_back(std::move(function));
    if (program.functions.size() > MostImportedFunctions) {
      error = "the list of imported functions does not end";
      return false;
    }
  }
}
constexpr std::size_t MostResources = 10000;

// A directory address of zero means that the program imports nothing; the loop then doesn't run
// and the result is true with no imports.
bool ReadImports(const Image& image, std::uint32_t directory, ProgramFile& program, std::string& error) {
  // One 20-byte descriptor per library, up to one that is all zeros.
  for (std::uint32_t at = directory; directory != 0; at += 20) {
    // Of each descriptor only three fields matter here: the lookup list at 0, the library's name
    // at 12 and the list that the loader fills in at 16.
    std::uint32_t lookup, name, bound;
    if (!image.Get(at, 4, lookup) || !image.Get(at + 12, 4, name) || !image.Get(at + 16, 4, bound)) {
      error = "the import directory runs out of the file";
      return false;
    }
    // Two zero fields are enough to see the end. The lookup field alone may be zero in a real
    // descriptor, which is why the name is tested too.
    if (lookup == 0 && name == 0) break;
    std::string library;
    if (!image.Name(name, library)) {
      error = "an imported library's name runs out of the file";
      return false;
    }
    program.imports.push_back(library);
    if (program.imports.size() > MostImports) {
      error = "the import directory does not end";
      return false;
    }
    // The lookup list names the functions; without one, the list that the
    // loader fills in names them until it does.
    if (!ReadImportedFunctions(image, lookup != 0 ? lookup : bound, library, program, error)) return false;
  }
  return true;
}

// The resource tree: types, then names, then languages, then the data. The
// offsets inside it count from its start.
bool ReadResources(const Image& image, std::uint32_t root, std::uint32_t directory, int level, std::uint32_t path[3],
                   ProgramFile& program, std::string& error) {
  // The 16-byte directory header ends with two counts; entries of 8 bytes follow, those named by
  // text before the numbered ones.
  std::uint32_t named, numbered;
  if (!image.Get(root + directory + 12, 2, named) || !image.Get(root + directory + 14, 2, numbered)) {
    error = "a resource directory runs out of the file";
    return false;
  }
  for (std::uint32_t i = 0; i < named + numbered; ++i) {
    // With the root at 0x5000 and a directory at 0x18, entry 1 lies at 0x5000 + 0x18 + 16 + 8 =
    // 0x5030.
    const std::uint32_t entry = root + directory + 16 + 8 * i;
    std::uint32_t id, target;
    if (!image.Get(entry, 4, id) || !image.Get(entry + 4, 4, target)) {
      error = "a resource entry runs out of the file";
      return false;
    }
    // `program` is shared by the whole recursion, so this counts the resources of the entire tree,
    // not of one directory.
    if (program.resources.size() + static_cast<std::size_t>(program.resourcesNamedByText) > MostResources) {
      error = "the resource tree does not end";
      return false;
    }
    // The top bit marks a name given as text. Such an entry is only counted, and what lies below
    // it isn't read.
    if (id & 0x80000000u) {
      ++program.resourcesNamedByText;
      continue;
    }
    // Each level overwrites its own place, so at a leaf the path holds type, name and language.
    // The index stays below 3 because the check that follows refuses a directory at level 2.
    path[level] = id;
    const bool isDirectory = (target & 0x80000000u) != 0;
    // Levels 0 and 1 must lead to directories and level 2 to data. This also ends the recursion
    // when a damaged directory points back to itself.
    if (isDirectory != (level < 2)) {
      error = "the resource tree is not three levels deep";
      return false;
    }
    if (isDirectory) {
      if (!ReadResources(image, root, target & 0x7FFFFFFFu, level + 1, path, program, error)) return false;
      continue;
    }
    std::uint32_t address, size;
    Resource resource{path[0], path[1], path[2], {}};
    // `target` counts from the tree's root, but the address found there is relative to the whole
    // image, so Copy takes it without adding the root.
    if (!image.Get(root + target, 4, address) || !image.Get(root + target + 4, 4, size) ||
        !image.Copy(address, size, resource.bytes)) {
      error = "a resource's data runs out of the file";
      return false;
    }
    program.resources.push_back(std::move(resource));
  }
  return true;
}

}  // namespace

bool Read(const std::vector<std::uint8_t>& bytes, ProgramFile& program, std::string& error) {
  // Clears what an earlier call left, since the readers below only append.
  program = ProgramFile{};
  std::uint32_t mz, pe, signature;
  // The order matters: the 4 bytes at 0x3C say where the PE signature lies. 0x5A4D is "MZ" and
  // 0x4550 is "PE" with two zeros, both read little-endian.
  if (!Get(bytes, 0, 2, mz) || mz != 0x5A4D || !Get(bytes, 0x3C, 4, pe) || !Get(bytes, pe, 4, signature) ||
      signature != 0x4550) {
    error = "not a Windows program file (no MZ and PE signatures)";
    return false;
  }
  // Widened to 64 bits before adding, so an offset close to 4 GB can't wrap round to the start of
  // the file.
  const std::uint64_t header = static_cast<std::uint64_t>(pe) + 4;
  std::uint32_t machine, sectionCount, optionalSize, magic, subsystem, directoryCount;
  if (!Get(bytes, header, 2, machine) || !Get(bytes, header + 2, 2, sectionCount) ||
      !Get(bytes, header + 16, 2, optionalSize) || !Get(bytes, header + 20, 2, magic)) {
    error = "the file header runs out of the file";
    return false;
  }
  program.machine = static_cast<std::uint16_t>(machine);
  program.optionalHeaderMagic = static_cast<std::uint16_t>(magic);
  const std::uint64_t optional = header + 20;
  // Where the subsystem and the data directories lie depends on the header's
  // kind: PE32 or PE32+.
  const bool pe32 = magic == OptionalHeaderPe32;
  // Any kind other than PE32 is laid out as PE32+ here; the kind itself isn't refused but handed
  // to the caller. The number of directories stands in the 4 bytes before the first, and the
  // subsystem is at 68 in both kinds.
  const std::uint64_t directories = optional + (pe32 ? 96 : 112);
  if (!Get(bytes, optional + 68, 2, subsystem) || !Get(bytes, directories - 4, 4, directoryCount)) {
    error = "the optional header runs out of the file";
    return false;
  }
  program.subsystem = static_cast<std::uint16_t>(subsystem);

  std::vector<Section> sections;
  // The section table starts where the optional header ends by its own stated size, which may
  // differ from file to file.
  const std::uint64_t table = optional + optionalSize;
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    Section s;
    const std::uint64_t at = table + 40ull * i;
    if (!Get(bytes, at + 8, 4, s.size) || !Get(bytes, at + 12, 4, s.address) || !Get(bytes, at + 16, 4, s.fileSize) ||
        !Get(bytes, at + 20, 4, s.fileOffset)) {
      error = "the section table runs out of the file";
      return false;
    }
    sections.push_back(s);
  }
  const Image image(bytes, std::move(sections));

  // Data directory 1 holds the imports, 2 the resources.
  std::uint32_t imports = 0, resources = 0;
  // A directory is 8 bytes, an address and a size, of which only the address is read. One beyond
  // the stated count keeps the address zero, which means there is none.
  if ((directoryCount > 1 && !Get(bytes, directories + 8, 4, imports)) ||
      (directoryCount > 2 && !Get(bytes, directories + 16, 4, resources))) {
    error = "the data directories run out of the file";
    return false;
  }
  if (!ReadImports(image, imports, program, error)) return false;
  std::uint32_t path[3] = {};
  return resources == 0 || ReadResources(image, resources, 0, 0, path, program, error);
}

// Reads the node at `at`, which must lie before `end`, with all its children. `node` must be
// fresh, as its key is appended to; `next` is set to the node's end on success only.
bool ReadVersionNode(const std::vector<std::uint8_t>& bytes, std::uint32_t at, std::uint32_t end, int depth,
                     VersionNode& node, std::uint32_t& next, std::string& error) {
  // Length, value length, type, the key in UTF-16 up to a zero, then the
  // value and the children, each starting on a 4-byte boundary.
  std::uint32_t length, valueLength, type;
  // A length of at least 6 means that each node moves the reading on, so the loop over children
  // ends; the depth limit bounds the recursion. As the length must fit the parent, the node's end
  // never passes the end of the bytes.
  if (depth > 8 || !Get(bytes, at, 2, length) || !Get(bytes, at + 2, 2, valueLength) || !Get(bytes, at + 4, 2, type) ||
      length < 6 || length > end - at) {
    error = "a version record node does not fit its parent";
    return false;
  }
  const std::uint32_t nodeEnd = at + length;
  node.type = static_cast<std::uint16_t>(type);
  std::uint32_t p = at + 6;
  for (;; p += 2) {
    std::uint32_t c;
    if (p + 2 > nodeEnd || !Get(bytes, p, 2, c)) {
      error = "a version record key does not end";
      return false;
    }
    if (c == 0) break;
    node.key += static_cast<char16_t>(c);
  }
  // Skips the key's zero and rounds up to a multiple of 4. For the 15 letters of VS_VERSION_INFO
  // in the root the zero is at 6 + 30 = 36, so the value starts at 40.
  p = (p + 2 + 3) & ~3u;
  // For text the length counts UTF-16 units, otherwise bytes: "0.04" with its zero is 5 units, so
  // 10 bytes.
  const std::uint32_t valueBytes = type == 1 ? valueLength * 2 : valueLength;
  if (p > nodeEnd || valueBytes > nodeEnd - p) {
    error = "a version record value does not fit its node";
    return false;
  }
  node.value.assign(bytes.begin() + p, bytes.begin() + p + valueBytes);
  p = (p + valueBytes + 3) & ~3u;
  while (p < nodeEnd) {
    VersionNode child;
    // `p` is both the start, passed by value, and the place for `next`, passed by reference, so it
    // moves to the child's end when the child has been read.
    if (!ReadVersionNode(bytes, p, nodeEnd, depth + 1, child, p, error)) return false;
    node.children.push_back(std::move(child));
    p = (p + 3) & ~3u;
  }
  next = nodeEnd;
  return true;
}

bool ReadVersionRecord(const std::vector<std::uint8_t>& bytes, VersionNode& root, std::string& error) {
  root = VersionNode{};
  std::uint32_t next;
  // The root's end isn't looked at further, so bytes behind the record are accepted.
  return ReadVersionNode(bytes, 0, static_cast<std::uint32_t>(bytes.size()), 0, root, next, error);
}

std::u16string TextValue(const VersionNode& node) {
  std::u16string text;
  // `i + 1` keeps the loop from running on an empty value and leaves out an odd last byte.
  for (std::size_t i = 0; i + 1 < node.value.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(node.value[i] | (node.value[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  return text;
}

bool ReadStringBlock(const std::vector<std::uint8_t>& bytes, std::vector<std::u16string>& strings, std::string& error) {
  // Sixteen strings, each its length in UTF-16 units and then its units.
  strings.clear();
  std::uint64_t at = 0;
  for (int i = 0; i < 16; ++i) {
    std::uint32_t length;
    // An empty string still takes its 2-byte length, so even a block of empty strings needs 32
    // bytes.
    if (!Get(bytes, at, 2, length)) {
      error = "the string block holds fewer than 16 strings";
      return false;
    }
    at += 2;
    std::u16string text;
    for (std::uint32_t k = 0; k < length; ++k, at += 2) {
      std::uint32_t c;
      if (!Get(bytes, at, 2, c)) {
        error = "a string runs out of its block";
        return false;
      }
      text += static_cast<char16_t>(c);
    }
    strings.push_back(text);
  }
  return true;
}

}  // namespace program_file
