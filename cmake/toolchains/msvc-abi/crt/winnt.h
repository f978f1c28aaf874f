// Why: clang treats these names as its own built-in functions, and Wine's
// winnt.h defines them inline; renamed while it is read, the built-ins stay
// what the names mean afterwards.
#ifndef QUORVANE_MSVC_ABI_WINNT_H
#define QUORVANE_MSVC_ABI_WINNT_H

#define _InterlockedAnd64 quorvane_wine_InterlockedAnd64
#define _InterlockedCompareExchangePointer quorvane_wine_InterlockedCompareExchangePointer
#define _InterlockedExchangeAdd64 quorvane_wine_InterlockedExchangeAdd64
#define _InterlockedExchangePointer quorvane_wine_InterlockedExchangePointer
#define _InterlockedIncrement64 quorvane_wine_InterlockedIncrement64
#define _InterlockedDecrement64 quorvane_wine_InterlockedDecrement64
#define _InterlockedOr64 quorvane_wine_InterlockedOr64
#define _InterlockedXor64 quorvane_wine_InterlockedXor64
#define _InterlockedCompareExchange128 quorvane_wine_InterlockedCompareExchange128

#include_next <winnt.h>

#undef _InterlockedAnd64
#undef _InterlockedCompareExchangePointer
#undef _InterlockedExchangeAdd64
#undef _InterlockedExchangePointer
#undef _InterlockedIncrement64
#undef _InterlockedDecrement64
#undef _InterlockedOr64
#undef _InterlockedXor64
#undef _InterlockedCompareExchange128

#endif
