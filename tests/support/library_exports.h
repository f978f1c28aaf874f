// The names a shared library exports, read from its file: the dynamic symbol
// table of an ELF file, the export table of a PE file (a Windows DLL, 32 or
// 64 bits). Both readers are plain file parsers and build on every system.
#ifndef QUORVANE_TESTS_SUPPORT_LIBRARY_EXPORTS_H
#define QUORVANE_TESTS_SUPPORT_LIBRARY_EXPORTS_H

#include <set>
#include <string>

namespace testing_support {

// Empty when the file is not a PE file or has no export table.
std::set<std::string> PeExportedNames(const std::string &path);

// The machine field of a PE file's header (0x8664 x86-64, 0x14c x86), or 0.
unsigned PeMachine(const std::string &path);

// The defined global and weak symbols of a 64-bit ELF file's dynamic symbol
// table; empty when the file is no such file.
std::set<std::string> ElfExportedNames(const std::string &path);

// The exports of a library of this build's kind.
std::set<std::string> ExportedNames(const std::string &path);

}  // namespace testing_support

#endif
