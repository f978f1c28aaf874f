# The modules as DLLs with Microsoft's C++ ABI, the one the simulator's own
# classes have, from Debian's packages alone: clang targeting
# <arch>-pc-windows-msvc, lld-link, llvm-dlltool for the import libraries,
# Wine's headers of Microsoft's run-time library and of Windows (libwine-dev),
# and MinGW-w64's libstdc++ headers for the header-only parts of the standard
# library (g++-mingw-w64-*-posix). Nothing of MinGW is linked.
#
# Include search order matters: this folder's include/ (libstdc++'s
# configuration), libstdc++, clang's own headers, this folder's crt/ (the C
# headers that libstdc++ reaches with #include_next), then Wine's. Each shim
# says why it exists. No Microsoft run-time library is linked: the start-up
# code in startup/ is each DLL's entry point, and the DLLs import only from
# orbiter.exe, ucrtbase.dll and kernel32.dll (see imports/).
#
# Only the three modules are built with it (the top-level CMakeLists.txt reads
# QUORVANE_MSVC_ABI), with the checks that compare them with the simulator's
# interface (tests/msvc_abi/).
set(CMAKE_SYSTEM_NAME Windows)
if(QUORVANE_MSVC_ABI_ARCH STREQUAL "i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
  set(QUORVANE_MSVC_ABI_MACHINE x86)
  set(QUORVANE_MSVC_ABI_DLLTOOL_MACHINE i386)
elseif(QUORVANE_MSVC_ABI_ARCH STREQUAL "x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
  set(QUORVANE_MSVC_ABI_MACHINE x64)
  set(QUORVANE_MSVC_ABI_DLLTOOL_MACHINE i386:x86-64)
else()
  message(FATAL_ERROR "QUORVANE_MSVC_ABI_ARCH is '${QUORVANE_MSVC_ABI_ARCH}': use msvc-abi-i686.cmake or msvc-abi-x86_64.cmake")
endif()
set(QUORVANE_MSVC_ABI ON)
set(QUORVANE_MSVC_ABI_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUORVANE_MSVC_ABI_TRIPLE ${QUORVANE_MSVC_ABI_ARCH}-pc-windows-msvc)

find_program(QUORVANE_CLANGXX NAMES clang++ clang++-14 REQUIRED)
find_program(QUORVANE_LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
find_program(QUORVANE_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
find_program(QUORVANE_LLVM_NM NAMES llvm-nm llvm-nm-14 REQUIRED)
find_program(QUORVANE_LLVM_OBJDUMP NAMES llvm-objdump llvm-objdump-14 REQUIRED)
find_program(QUORVANE_LLVM_UNDNAME NAMES llvm-undname llvm-undname-14 REQUIRED)
set(CMAKE_CXX_COMPILER ${QUORVANE_CLANGXX})
set(CMAKE_CXX_COMPILER_TARGET ${QUORVANE_MSVC_ABI_TRIPLE})
set(CMAKE_LINKER ${QUORVANE_LLD_LINK})
# No run-time library to link a test program against: CMake's compiler check
# makes a static library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The header folders, each found or named in the error.
set(mingw ${QUORVANE_MSVC_ABI_ARCH}-w64-mingw32)
file(GLOB libstdcxx LIST_DIRECTORIES true /usr/lib/gcc/${mingw}/*-posix/include/c++)
list(SORT libstdcxx COMPARE NATURAL ORDER DESCENDING)
list(GET libstdcxx 0 libstdcxx)
if(NOT EXISTS ${libstdcxx}/${mingw}/bits/c++config.h)
  message(FATAL_ERROR "MinGW-w64's libstdc++ headers for ${mingw} are missing (Debian: g++-mingw-w64-${QUORVANE_MSVC_ABI_ARCH}-posix)")
endif()
set(wine /usr/include/wine/wine)
if(NOT EXISTS ${wine}/msvcrt/stdio.h OR NOT EXISTS ${wine}/windows/windows.h)
  message(FATAL_ERROR "Wine's run-time and Windows headers are missing (Debian: libwine-dev)")
endif()
execute_process(COMMAND ${QUORVANE_CLANGXX} -print-resource-dir OUTPUT_VARIABLE clang_resource OUTPUT_STRIP_TRAILING_WHITESPACE)

# Compiler options every source of this build gets (modules.cmake gives them
# to every target; the layout checks compile with them too), in the order above.
# _UCRT: Wine's headers then describe ucrtbase.dll (C99 snprintf, which the
# scenario code relies on). No exceptions and no run-time type information:
# neither needs a run-time library then, and the simulator uses neither on a
# vessel. Nor thread-safe guards of function-local statics, which would need
# one too: the simulator calls a module from one thread.
set(QUORVANE_MSVC_ABI_SYSTEM_INCLUDE_DIRS
  ${QUORVANE_MSVC_ABI_DIR}/include
  ${libstdcxx} ${libstdcxx}/${mingw}
  ${clang_resource}/include
  ${QUORVANE_MSVC_ABI_DIR}/crt
  ${wine}/msvcrt ${wine}/windows)
set(QUORVANE_MSVC_ABI_COMPILE_OPTIONS -nostdinc -D_UCRT -fno-exceptions -fno-rtti -fno-threadsafe-statics)
foreach(dir IN LISTS QUORVANE_MSVC_ABI_SYSTEM_INCLUDE_DIRS)
  list(APPEND QUORVANE_MSVC_ABI_COMPILE_OPTIONS -isystem ${dir})
endforeach()

# The link: a DLL with the start-up code's entry point and no default library.
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Xlinker /entry:_DllMainCRTStartup -Xlinker /nodefaultlib")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${CMAKE_MODULE_LINKER_FLAGS_INIT}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
