// The operating system's types that the host interface uses. On Windows they
// are the system's own, as the simulator's SDK takes them from <windows.h>;
// elsewhere the project defines them with the same widths.
#ifndef QUORVANE_SDK_SYSTEM_TYPES_H
#define QUORVANE_SDK_SYSTEM_TYPES_H

#if defined(_WIN32)

// The smallest <windows.h>, and no min/max macros to break std::min and
// std::max in code that includes the host interface.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else

#include <cstdint>

// Fixed widths: DWORD stays 32 bits where `unsigned long` is 64.
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef std::uint16_t WORD;
typedef int BOOL;
typedef void *HINSTANCE;
typedef void *HDC;
typedef void *HWND;

#endif

static_assert(sizeof(DWORD) == 4, "DWORD is a 32-bit unsigned integer");
static_assert(static_cast<DWORD>(-1) > 0, "DWORD is unsigned");
static_assert(sizeof(WORD) == 2, "WORD is a 16-bit unsigned integer");
static_assert(sizeof(UINT) == 4, "UINT is a 32-bit unsigned integer");
static_assert(sizeof(BOOL) == sizeof(int), "BOOL is an int");
static_assert(sizeof(HINSTANCE) == sizeof(void *), "module handles are pointers");

#endif
