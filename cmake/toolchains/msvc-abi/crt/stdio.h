// Why: libstdc++'s <cstdio> brings vfscanf, vscanf and vsscanf into std::;
// Wine's stdio.h declares them for the old run-time library only. These
// forward to ucrtbase.dll's own entry points, as Microsoft's headers do.
#ifndef QUORVANE_MSVC_ABI_STDIO_H
#define QUORVANE_MSVC_ABI_STDIO_H

#include_next <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif
static inline int __cdecl vfscanf(FILE *file, const char *format, va_list args) {
    return __stdio_common_vfscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, file, format, NULL, args);
}
static inline int __cdecl vscanf(const char *format, va_list args) {
    return __stdio_common_vfscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, stdin, format, NULL, args);
}
static inline int __cdecl vsscanf(const char *buffer, const char *format, va_list args) {
    return __stdio_common_vsscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, buffer, (size_t)-1, format, NULL, args);
}
#ifdef __cplusplus
}
#endif

#endif
