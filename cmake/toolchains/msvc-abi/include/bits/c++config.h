// Why: libstdc++ is MinGW's build, configured for MinGW's C library; with
// Wine's Microsoft run-time headers underneath, three of its settings promise
// what is not there (C99 maths in std::, wide-character functions, threads).
// Only header-only parts of libstdc++ are used; nothing of it is linked.
#ifndef QUORVANE_MSVC_ABI_CXXCONFIG_H
#define QUORVANE_MSVC_ABI_CXXCONFIG_H

// GCC names its 128-bit integer type for libstdc++ outside strict mode;
// clang targeting Microsoft's ABI has the type but does not name it.
#if !defined(__STRICT_ANSI__) && defined(__SIZEOF_INT128__) && !defined(__GLIBCXX_TYPE_INT_N_0)
#define __GLIBCXX_TYPE_INT_N_0 __int128
#define __GLIBCXX_BITSIZE_INT_N_0 128
#endif

#include_next <bits/c++config.h>

#undef _GLIBCXX_USE_C99_MATH_TR1
#undef _GLIBCXX_USE_WCHAR_T
#undef _GLIBCXX_HAS_GTHREADS

#endif
