/*
 * Counts heap allocations while an AllocationCounter is alive. The replaced global operator new
 * and operator delete bump process-wide counters, and the first 64 freed pointers are also
 * recorded. On Windows, DLLs loaded from the build tree call the C run-time's functions directly.
 * The constructor therefore rewrites their import slots for malloc, calloc, realloc and free to
 * point at counting wrappers. The constructor resets both counts before switching counting on, and
 * the destructor only switches it off, so the counts stay readable until the next counter starts.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>

#include <cwchar>
#include <string>
#endif

namespace {

// Plain globals: the recorder itself must never allocate.
bool counting = false;
int allocations = 0;
int deallocations = 0;
const int kRecordedFrees = 64;
const void *freed[kRecordedFrees];

void *Allocate(std::size_t n) {
    if (counting) ++allocations;
    // Asking for at least one byte keeps a zero-size new from getting null back from malloc, which
    // would make operator new throw.
    return std::malloc(n == 0 ? 1 : n);
}

void Free(void *p) {
    if (counting && p != nullptr) {
        // Only the first kRecordedFrees pointers are kept, but the count goes on past them.
        if (deallocations < kRecordedFrees) freed[deallocations] = p;
        ++deallocations;
    }
    std::free(p);
}

#if defined(_WIN32)

// What the build tree's DLLs call in place of the C run-time's allocation
// functions. This program's own calls are counted by its operator new.
void *CountedMalloc(std::size_t n) {
    if (counting) ++allocations;
    // Unlike Allocate, a size of 0 is passed straight through, keeping malloc's own meaning for
    // the DLL.
    return std::malloc(n);
}
void *CountedCalloc(std::size_t count, std::size_t size) {
    if (counting) ++allocations;
    return std::calloc(count, size);
}
void *CountedRealloc(void *p, std::size_t n) {
    if (counting) ++allocations;
    // Every realloc counts as one allocation, whether it grows, shrinks or starts from null.
    return std::realloc(p, n);
}
void CountedFree(void *p) { Free(p); }

void *Replacement(const char *name) {
    if (std::strcmp(name, "malloc") == 0) return reinterpret_cast<void *>(&CountedMalloc);
    if (std::strcmp(name, "calloc") == 0) return reinterpret_cast<void *>(&CountedCalloc);
    if (std::strcmp(name, "realloc") == 0) return reinterpret_cast<void *>(&CountedRealloc);
    if (std::strcmp(name, "free") == 0) return reinterpret_cast<void *>(&CountedFree);
    return nullptr;
}

// Points a loaded DLL's imports of the allocation functions at the counting
// ones (once: an import already pointing there is left).
void CountImportsOf(HMODULE module) {
    auto *base = reinterpret_cast<unsigned char *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    // A module without the DOS signature is not a PE image, so nothing in it is touched.
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return;
    for (auto *library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        // When OriginalFirstThunk is zero, the names are read from FirstThunk, the same table that
        // holds the slots.
        const DWORD namesAt = library->OriginalFirstThunk != 0 ? library->OriginalFirstThunk : library->FirstThunk;
        auto *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + namesAt);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // Imports by ordinal carry no name to compare, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            void *replacement = Replacement(reinterpret_cast<const char *>(byName->Name));
            // Skipping a slot that already points at the replacement makes a second counter's
            // constructor leave it alone.
            if (replacement == nullptr || slots->u1.Function == reinterpret_cast<ULONG_PTR>(replacement)) continue;
            DWORD was = 0;
            // Import slots are usually read-only. The page is made writable for the one write, and
            // its old protection is put back afterwards.
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &was)) continue;
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, was, &was);
        }
    }
}

// Every DLL loaded from the build tree (the folder above this program's):
// the host library and the modules; the system's own are left alone.
void CountBuildTreeDlls() {
    wchar_t program[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A length of MAX_PATH or more means the path was cut short, so no folder can be trusted.
    if (n == 0 || n >= MAX_PATH) return;
    std::wstring tree(program, n);  // <tree>\tests\<program>.exe
    // Removing two path components drops the program's file name and its tests folder, so
    // C:\b\tests\t.exe becomes C:\b.
    for (int up = 0; up < 2; ++up) {
        const std::size_t slash = tree.find_last_of(L"\\/");
        if (slash == std::wstring::npos) return;
        tree.erase(slash);
    }
    HMODULE modules[1024];
    DWORD bytes = 0;
    if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes)) return;
    // The bound of 1024 holds even when bytes reports more modules than the array has room for.
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 1024; ++i) {
        // The program itself is skipped, because its allocations already go through the operator
        // new below.
        if (modules[i] == GetModuleHandleW(nullptr)) continue;
        wchar_t file[MAX_PATH];
        const DWORD length = GetModuleFileNameW(modules[i], file, MAX_PATH);
        // The comparison ignores case, and a separator must follow the prefix, so C:\b2\x.dll does
        // not count as inside C:\b.
        const bool inTree = length > tree.size() && _wcsnicmp(file, tree.c_str(), tree.size()) == 0 &&
                            (file[tree.size()] == L'\\' || file[tree.size()] == L'/');
        if (inTree) CountImportsOf(modules[i]);
    }
}

#endif

}  // namespace

// The throwing forms raise bad_alloc on null, while the nothrow forms below return it.
void *operator new(std::size_t n) {
    if (void *p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    if (void *p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return Allocate(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return Allocate(n); }
void operator delete(void *p) noexcept { Free(p); }
void operator delete[](void *p) noexcept { Free(p); }
// The sized forms ignore the size and free like the unsized ones.
void operator delete(void *p, std::size_t) noexcept { Free(p); }
void operator delete[](void *p, std::size_t) noexcept { Free(p); }

namespace testing_support {

AllocationCounter::AllocationCounter() {
#if defined(_WIN32)
    // Only DLLs loaded before this point are patched. A module loaded while the counter is alive
    // calls the run-time uncounted.
    CountBuildTreeDlls();  // those loaded by now
#endif
    allocations = 0;
    deallocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

int AllocationCounter::Allocations() const { return allocations; }
int AllocationCounter::Deallocations() const { return deallocations; }

// Only frees among the first kRecordedFrees are searched, so later frees of p are not seen.
int AllocationCounter::TimesFreed(const void *p) const {
    int times = 0;
    for (int i = 0; i < deallocations && i < kRecordedFrees; ++i) times += freed[i] == p ? 1 : 0;
    return times;
}

}  // namespace testing_support
