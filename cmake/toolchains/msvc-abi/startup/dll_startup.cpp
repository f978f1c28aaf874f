// Why: no Microsoft C run-time start-up library is at hand, so each module
// DLL brings this small one. It is the DLL's entry point: it runs the static
// initialisers before DllMain sees the attach, runs what they registered with
// atexit after DllMain has seen the detach, and supplies what Microsoft's
// compiler ABI expects a run-time library to define (_fltused, operator new
// and delete, std::nothrow). Memory comes from ucrtbase.dll's malloc and free.
//
// It includes no C run-time or Windows header: those declare atexit as an
// import, and defining it here would then export it from the module.
#include <cstddef>
#include <new>

extern "C" {
typedef int BOOL;
typedef unsigned long DWORD;
typedef struct HINSTANCE__ *HINSTANCE;
__declspec(dllimport) void *__cdecl malloc(std::size_t size);
__declspec(dllimport) void __cdecl free(void *p);
__declspec(dllimport) __declspec(noreturn) void __cdecl abort(void);
BOOL __stdcall DllMain(HINSTANCE module, DWORD reason, void *reserved);
}

namespace quorvane_startup {

typedef void(__cdecl *Routine)(void);

// The compiler puts a pointer to each static initialiser into a section
// .CRT$XCU; the linker sorts .CRT$XCA < .CRT$XCU < .CRT$XCZ, so these two
// bracket them all.
#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
extern "C" __declspec(allocate(".CRT$XCA")) __attribute__((used)) const Routine quorvane_initialisers_begin = nullptr;
extern "C" __declspec(allocate(".CRT$XCZ")) __attribute__((used)) const Routine quorvane_initialisers_end = nullptr;

const DWORD kProcessDetach = 0;
const DWORD kProcessAttach = 1;

// What atexit registered, run in reverse on detach. A module's own table:
// the process-wide one would run after the module is gone.
const int kExitRoutines = 64;
Routine exitRoutines[kExitRoutines];
int exitRoutineCount = 0;

void RunInitialisers() {
    for (const Routine *r = &quorvane_initialisers_begin + 1; r < &quorvane_initialisers_end; ++r)
        if (*r != nullptr) (*r)();
}

void RunExitRoutines() {
    while (exitRoutineCount > 0) exitRoutines[--exitRoutineCount]();
}

}  // namespace quorvane_startup

extern "C" {

// Marks the use of floating point, as Microsoft's compiler expects.
int _fltused = 0;

int __cdecl atexit(void(__cdecl *routine)(void)) {
    using namespace quorvane_startup;
    if (routine == nullptr || exitRoutineCount == kExitRoutines) return -1;
    exitRoutines[exitRoutineCount++] = routine;
    return 0;
}

BOOL __stdcall _DllMainCRTStartup(HINSTANCE module, DWORD reason, void *reserved) {
    using namespace quorvane_startup;
    if (reason == kProcessAttach) RunInitialisers();
    const BOOL result = DllMain(module, reason, reserved);
    // A refused attach is followed by no detach: clean up now.
    if (reason == kProcessDetach || (reason == kProcessAttach && !result)) RunExitRoutines();
    return result;
}

}  // extern "C"

namespace std {
const nothrow_t nothrow{};
}

// Without exceptions, a failed plain new cannot throw: it ends the process
// rather than hand the caller a null pointer it does not check.
void *operator new(std::size_t size) {
    void *p = malloc(size == 0 ? 1 : size);
    if (p == nullptr) abort();
    return p;
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return malloc(size == 0 ? 1 : size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return malloc(size == 0 ? 1 : size); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, std::size_t) noexcept { free(p); }
void operator delete[](void *p, std::size_t) noexcept { free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { free(p); }
