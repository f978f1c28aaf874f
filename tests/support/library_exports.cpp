/*
 * Reads a shared library file whole into memory and walks its headers to list the names it
 * exports, with one reader for PE files and one for 64-bit little-endian ELF files. Every read
 * goes through Bytes, which returns zero or empty text for an offset outside the file. A damaged
 * or foreign file therefore yields fewer or no names instead of a read past the data. FindPe
 * locates the PE header for both PeMachine and PeExportedNames. ExportedNames picks the reader
 * that matches the platform the test is built for.
 */
#include "library_exports.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

namespace {

std::vector<unsigned char> ReadWhole(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which every reader below treats as no
    // match.
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Little-endian fields at a checked offset: a short or damaged file reads as
// zeros instead of past its end.
class Bytes {
public:
    explicit Bytes(std::vector<unsigned char> data) : data_(std::move(data)) {}
    bool Has(std::uint64_t offset, std::uint64_t size) const {
        // The check is written as size <= length - offset, after offset itself is checked, so a
        // huge offset cannot wrap the sum. With 10 bytes of data, Has(8, 4) is false and Has(8, 2)
        // is true.
        return offset <= data_.size() && size <= data_.size() - offset;
    }
    std::uint32_t U16(std::uint64_t offset) const { return Has(offset, 2) ? Get(offset, 2) : 0; }
    std::uint32_t U32(std::uint64_t offset) const { return Has(offset, 4) ? Get(offset, 4) : 0; }
    // A terminated string at offset, or "" when it runs past the end.
    std::string Text(std::uint64_t offset) const {
        if (!Has(offset, 1)) return std::string();
        const auto *begin = data_.data() + offset;
        // The search stops at the end of the data, and a string with no terminator before the end
        // yields "".
        const auto *end = static_cast<const unsigned char *>(std::memchr(begin, 0, data_.size() - offset));
        return end != nullptr ? std::string(begin, end) : std::string();
    }
    const std::vector<unsigned char> &Data() const { return data_; }

private:
    std::uint32_t Get(std::uint64_t offset, int size) const {
        std::uint32_t v = 0;
        // The value is assembled from the highest byte down: bytes 4D 5A at the offset give
        // 0x5A4D.
        for (int i = size - 1; i >= 0; --i) v = (v << 8) | data_[offset + static_cast<unsigned>(i)];
        return v;
    }
    std::vector<unsigned char> data_;
};

struct PeFile {
    std::uint64_t coff = 0;  // offset of the COFF header, 0 when no PE file
};

PeFile FindPe(const Bytes &b) {
    PeFile pe;
    if (b.U16(0) != 0x5A4D) return pe;  // "MZ"
    // The field at 0x3C gives the offset of the PE signature, and the COFF header starts right
    // after the four signature bytes.
    const std::uint32_t at = b.U32(0x3C);
    if (b.U32(at) != 0x00004550) return pe;  // "PE\0\0"
    pe.coff = at + 4;
    return pe;
}

}  // namespace

unsigned PeMachine(const std::string &path) {
    const Bytes b(ReadWhole(path));
    const PeFile pe = FindPe(b);
    return pe.coff != 0 ? b.U16(pe.coff) : 0;
}

std::set<std::string> PeExportedNames(const std::string &path) {
    std::set<std::string> names;
    const Bytes b(ReadWhole(path));
    const PeFile pe = FindPe(b);
    if (pe.coff == 0) return names;
    // Within the COFF header, the section count sits at offset 2 and the optional header's size at
    // 16; the optional header follows the 20-byte COFF header.
    const std::uint32_t sectionCount = b.U16(pe.coff + 2);
    const std::uint32_t optionalSize = b.U16(pe.coff + 16);
    const std::uint64_t optional = pe.coff + 20;
    const std::uint32_t magic = b.U16(optional);
    // The data directories follow the fields that differ between PE32 and PE32+.
    std::uint64_t directories = 0;
    // Any magic value other than these two returns no names.
    if (magic == 0x10B) directories = optional + 96;
    else if (magic == 0x20B) directories = optional + 112;
    else return names;
    const std::uint32_t exportRva = b.U32(directories);  // directory 0: exports
    if (exportRva == 0) return names;

    // The section table follows the optional header, at 40 bytes per entry.
    const std::uint64_t sections = optional + optionalSize;
    auto fileOffset = [&](std::uint32_t rva) -> std::uint64_t {
        for (std::uint32_t i = 0; i < sectionCount; ++i) {
            const std::uint64_t s = sections + 40ull * i;
            const std::uint32_t virtualSize = b.U32(s + 8), virtualAddress = b.U32(s + 12);
            const std::uint32_t rawSize = b.U32(s + 16), rawPointer = b.U32(s + 20);
            // The larger of the virtual and raw sizes bounds the section. For example, with
            // virtualAddress 0x1000 and rawPointer 0x400, rva 0x1234 maps to file offset 0x634.
            const std::uint32_t size = virtualSize > rawSize ? virtualSize : rawSize;
            if (rva >= virtualAddress && rva - virtualAddress < size) return rawPointer + (rva - virtualAddress);
        }
        return ~0ull;  // no section holds it: read as nothing
    };
    // An RVA outside every section maps to ~0, which Has rejects, so the reads below give zero and
    // the loop adds no names.
    const std::uint64_t table = fileOffset(exportRva);
    // In the export directory, the number of names sits at offset 24 and the RVA of the name
    // pointer array at 32.
    const std::uint32_t nameCount = b.U32(table + 24);
    const std::uint64_t namePointers = fileOffset(b.U32(table + 32));
    // The loop also stops when the pointer array runs past the file, so a damaged count cannot
    // drive reads beyond the data.
    for (std::uint32_t i = 0; i < nameCount && b.Has(namePointers + 4ull * i, 4); ++i)
        names.insert(b.Text(fileOffset(b.U32(namePointers + 4ull * i))));
    return names;
}

std::set<std::string> ElfExportedNames(const std::string &path) {
    std::set<std::string> names;
    const Bytes b(ReadWhole(path));
    // A 64-bit little-endian ELF file: "\x7f" "ELF", class 2, data 1.
    if (b.U32(0) != 0x464C457F || !b.Has(4, 2) || b.Data()[4] != 2 || b.Data()[5] != 1) return names;
    // In the ELF64 header, the section header table offset at 0x28 is read as two 32-bit halves,
    // low half first. The entry size is at 0x3A and the entry count at 0x3C.
    const std::uint64_t sectionTable = b.U32(0x28) | (static_cast<std::uint64_t>(b.U32(0x2C)) << 32);
    const std::uint32_t entrySize = b.U16(0x3A), count = b.U16(0x3C);
    auto section = [&](std::uint32_t i) { return sectionTable + static_cast<std::uint64_t>(entrySize) * i; };
    auto u64 = [&](std::uint64_t at) { return b.U32(at) | (static_cast<std::uint64_t>(b.U32(at + 4)) << 32); };
    const std::uint32_t kDynamicSymbols = 11, kSymbolSize = 24;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t sh = section(i);
        // Only sections whose type field, at sh + 4, is the dynamic symbol type are read.
        if (b.U32(sh + 4) != kDynamicSymbols) continue;
        const std::uint64_t offset = u64(sh + 0x18), size = u64(sh + 0x20);
        // The link field at 0x28 names the string table section, and that section's file offset at
        // 0x18 is the base for the symbol names.
        const std::uint64_t strings = u64(section(b.U32(sh + 0x28)) + 0x18);
        for (std::uint64_t s = offset; s + kSymbolSize <= offset + size; s += kSymbolSize) {
            const std::uint32_t name = b.U32(s);
            // The info byte gets its own bounds check, since Bytes has no one-byte accessor.
            const unsigned info = b.Data().size() > s + 4 ? b.Data()[s + 4] : 0;
            const std::uint32_t sectionIndex = b.U16(s + 6);
            const unsigned bind = info >> 4;  // 1 global, 2 weak, 10 unique
            // Symbols are skipped when they have no name, are undefined (section index 0), or have
            // any binding other than the three listed.
            if (name == 0 || sectionIndex == 0 || (bind != 1 && bind != 2 && bind != 10)) continue;
            names.insert(b.Text(strings + name));
        }
    }
    return names;
}

std::set<std::string> ExportedNames(const std::string &path) {
#if defined(_WIN32)
    return PeExportedNames(path);
#else
    return ElfExportedNames(path);
#endif
}

}  // namespace testing_support
