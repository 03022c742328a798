//===- BytecodeFuzzer.cpp - Fuzz target for the bytecode reader -----------===//
//
// Reads the input as MLIR bytecode, verifies it and, when it is valid,
// round-trips it (see FuzzCommon.h).
//
// The mutator keeps the file's section structure and changes what this
// project's code reads: the properties section (read by each operation's
// `readProperties`), re-encoding its length (and the padding of aligned
// sections after it), and the characters of the strings (names of
// operations, symbols and string attributes), in place. The other sections
// are MLIR's own tables, which MLIR 22's reader does not survive arbitrary
// damage to (a changed count in the attribute-offset table or the IR section
// overruns a buffer or ends the process), and which would hide everything
// else.
//
//===----------------------------------------------------------------------===//

#include "FuzzCommon.h"

#include "mlir/Bytecode/BytecodeReader.h"

#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/MemoryBufferRef.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

namespace {

/// The bytecode section identifiers this target mutates.
enum : uint8_t { kStringSection = 0, kPropertiesSection = 8 };

/// One section of a bytecode file.
struct Section {
  uint8_t id;
  std::optional<uint64_t> alignment;
  std::string contents;
};

/// A bytecode file split into its header and sections.
struct BytecodeFile {
  std::string header;
  std::vector<Section> sections;
};

/// Reads the prefix-encoded varint of the bytecode format at `pos`.
bool readVarInt(llvm::StringRef data, size_t &pos, uint64_t &value) {
  if (pos >= data.size())
    return false;
  uint8_t first = data[pos];
  if (first == 0) {
    if (pos + 9 > data.size())
      return false;
    value = 0;
    for (int i = 8; i >= 1; --i)
      value = (value << 8) | uint8_t(data[pos + i]);
    pos += 9;
    return true;
  }
  unsigned size = __builtin_ctz(first) + 1;
  if (pos + size > data.size())
    return false;
  value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | uint8_t(data[pos + i]);
  value >>= size;
  pos += size;
  return true;
}

void writeVarInt(std::string &out, uint64_t value) {
  for (unsigned size = 1; size <= 8; ++size) {
    if (value >= (uint64_t(1) << (7 * size)))
      continue;
    uint64_t encoded = (value << size) | (uint64_t(1) << (size - 1));
    for (unsigned i = 0; i < size; ++i)
      out.push_back(char(encoded >> (8 * i)));
    return;
  }
  out.push_back(0);
  for (unsigned i = 0; i < 8; ++i)
    out.push_back(char(value >> (8 * i)));
}

std::optional<BytecodeFile> split(llvm::StringRef data) {
  if (!data.starts_with("ML\xefR"))
    return std::nullopt;
  size_t pos = 4;
  uint64_t value;
  if (!readVarInt(data, pos, value))
    return std::nullopt;
  size_t producerEnd = data.find('\0', pos);
  if (producerEnd == llvm::StringRef::npos)
    return std::nullopt;
  BytecodeFile file;
  file.header = data.take_front(producerEnd + 1).str();
  pos = producerEnd + 1;
  while (pos < data.size()) {
    Section section;
    uint8_t code = data[pos++];
    section.id = code & 0x7F;
    uint64_t length;
    if (!readVarInt(data, pos, length))
      return std::nullopt;
    if (code & 0x80) {
      uint64_t alignment;
      if (!readVarInt(data, pos, alignment) || alignment == 0 ||
          alignment > 4096)
        return std::nullopt;
      section.alignment = alignment;
      while (pos % alignment)
        ++pos;
    }
    if (pos > data.size() || length > data.size() - pos)
      return std::nullopt;
    section.contents = data.substr(pos, length).str();
    pos += length;
    file.sections.push_back(std::move(section));
  }
  return file;
}

std::string join(const BytecodeFile &file) {
  std::string out = file.header;
  for (const Section &section : file.sections) {
    out.push_back(char(section.id | (section.alignment ? 0x80 : 0)));
    writeVarInt(out, section.contents.size());
    if (section.alignment) {
      writeVarInt(out, *section.alignment);
      while (out.size() % *section.alignment)
        out.push_back(char(0xCB));
    }
    out += section.contents;
  }
  return out;
}

/// Changes the encoding of one operation's properties: the bytes of one
/// entry of the properties section, whose size is re-encoded. The number of
/// entries stays, and so does the size of every other entry.
bool mutateProperties(Section &section, size_t fileSize, size_t maxSize,
                      unsigned seed) {
  llvm::StringRef contents = section.contents;
  size_t pos = 0;
  uint64_t count;
  if (!readVarInt(contents, pos, count) || count == 0 ||
      count > contents.size())
    return false;
  std::string prefix = contents.take_front(pos).str();
  std::vector<std::string> entries;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t length;
    if (!readVarInt(contents, pos, length) || length > contents.size() - pos)
      return false;
    entries.push_back(contents.substr(pos, length).str());
    pos += length;
  }
  std::string &entry = entries[seed % entries.size()];
  size_t room = maxSize > fileSize + 16 ? maxSize - fileSize - 16 : 0;
  size_t oldSize = entry.size();
  entry.resize(oldSize + room);
  entry.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(entry.data()),
                                oldSize, entry.size()));
  std::string result = prefix;
  for (const std::string &each : entries) {
    writeVarInt(result, each.size());
    result += each;
  }
  result += contents.drop_front(pos).str();
  section.contents = std::move(result);
  return true;
}

/// Changes a few characters of the string section's data in place, never
/// adding or removing a terminating NUL.
bool mutateStrings(Section &section, unsigned seed) {
  llvm::StringRef contents = section.contents;
  size_t pos = 0;
  uint64_t count, length;
  if (!readVarInt(contents, pos, count) || count > contents.size())
    return false;
  for (uint64_t i = 0; i < count; ++i)
    if (!readVarInt(contents, pos, length))
      return false;
  llvm::SmallVector<size_t> characters;
  for (size_t i = pos; i < contents.size(); ++i)
    if (contents[i] != '\0')
      characters.push_back(i);
  if (characters.empty())
    return false;
  static const char replacements[] = "_.@:<>\"\\x0Z$-";
  for (unsigned i = 0, e = 1 + seed % 3; i < e; ++i) {
    seed = seed * 1103515245 + 12345;
    char replacement = replacements[(seed >> 16) % (sizeof(replacements) - 1)];
    section.contents[characters[(seed >> 8) % characters.size()]] = replacement;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  llvm::StringRef input(reinterpret_cast<const char *>(data), size);
  if (!mlir::isBytecode(llvm::MemoryBufferRef(input, "input")))
    return 0;
  vantric::ostrel::fuzz::checkInput(input);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size,
                                          size_t maxSize, unsigned seed) {
  std::optional<BytecodeFile> file =
      split(llvm::StringRef(reinterpret_cast<const char *>(data), size));
  if (!file)
    return size;
  Section *properties = nullptr, *strings = nullptr;
  for (Section &section : file->sections) {
    if (section.id == kPropertiesSection)
      properties = &section;
    if (section.id == kStringSection)
      strings = &section;
  }
  if (strings && (!properties || seed % 4 == 0)) {
    if (!mutateStrings(*strings, seed))
      return size;
  } else if (properties) {
    if (!mutateProperties(*properties, size, maxSize, seed))
      return size;
  } else {
    return size;
  }
  std::string result = join(*file);
  if (result.size() > maxSize)
    return size;
  std::memcpy(data, result.data(), result.size());
  return result.size();
}
