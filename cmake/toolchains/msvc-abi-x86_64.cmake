# Modules with Microsoft's C++ ABI for x64 simulators (64-bit Orbiter 2024),
# built with Debian's clang and lld. See msvc-abi/toolchain.cmake.
set(QUORVANE_MSVC_ABI_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/msvc-abi/toolchain.cmake)
