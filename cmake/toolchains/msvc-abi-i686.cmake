# Modules with Microsoft's C++ ABI for x86 simulators (Orbiter 2016; 32-bit
# Orbiter 2024), built with Debian's clang and lld. See msvc-abi/toolchain.cmake.
set(QUORVANE_MSVC_ABI_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/msvc-abi/toolchain.cmake)
