// Why: on x86, Wine's stdlib.h replaces div and ldiv by macros over inline
// functions (for GCC's way of returning small records), so libstdc++'s
// `using ::div` finds nothing. With the x86 branch hidden, it declares them as
// the functions they are in ucrtbase.dll; clang returns a div_t in registers
// as Microsoft's compiler does.
#ifndef QUORVANE_MSVC_ABI_STDLIB_H
#define QUORVANE_MSVC_ABI_STDLIB_H

#if defined(__i386__)
// What stdlib.h includes is read first, with the architecture still known.
#include <corecrt_malloc.h>
#include <corecrt_wstdlib.h>
#include <limits.h>
#pragma push_macro("__i386__")
#undef __i386__
#include_next <stdlib.h>
#pragma pop_macro("__i386__")
#else
#include_next <stdlib.h>
#endif

#endif
