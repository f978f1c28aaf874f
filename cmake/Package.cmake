# The archive: the install tree, zipped as it lies, so that it unpacks straight
# into a simulator installation (Modules/, Config/Vessels/, Meshes/, Textures/,
# Scenarios/Quorvane/, Doc/Quorvane/, Script/ when scenarios carry scripts).
# `cmake --build build --target package` writes
# build/quorvane-<version>-<system>.zip.
#
# The simulator loads only modules with Microsoft's C++ ABI: built with its
# compiler against the simulator's SDK, or by the Microsoft-ABI toolchain
# (cmake/toolchains/msvc-abi-*.cmake). Those archives are the players'
# quorvane-<version>-Windows-x86.zip and -Windows-x64.zip; the name says what
# every other archive is: a MinGW build serves to test the Windows path under
# Wine, a sanitized build to find faults; neither is for players.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(quorvane_system "Windows-x64")
  else()
    set(quorvane_system "Windows-x86")
  endif()
else()
  set(quorvane_system "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
endif()
if(MINGW OR (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Windows"))
  string(APPEND quorvane_system "-mingw-test-only")
endif()
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  string(APPEND quorvane_system "-sanitized")
endif()

set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME "quorvane-${PROJECT_VERSION}-${quorvane_system}")
set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
# No folder of its own around the tree: it unpacks into the installation.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Players get no debug information (it also names the build's folders).
set(CPACK_STRIP_FILES ON)
include(CPack)
