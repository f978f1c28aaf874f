# The build against an installed simulator (ORBITER_ROOT): its SDK's umbrella
# header and the import library of its program must be where an installation
# keeps them, and the compiler must have Microsoft's C++ ABI, the only one the
# simulator loads (Visual Studio, or clang through the msvc-abi toolchain).
set(QUORVANE_ORBITER_SDK_HEADER ${ORBITER_ROOT}/Orbitersdk/include/Orbitersdk.h)
set(QUORVANE_ORBITER_LIBRARY ${ORBITER_ROOT}/Orbitersdk/lib/Orbiter.lib)
set(missing)
foreach(file ${QUORVANE_ORBITER_SDK_HEADER} ${QUORVANE_ORBITER_LIBRARY})
  if(NOT EXISTS ${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing " and " missing)
  message(FATAL_ERROR "ORBITER_ROOT (${ORBITER_ROOT}) is not a simulator installation with its SDK: "
    "${missing} not found. Set ORBITER_ROOT to the simulator's folder, the one holding "
    "Orbitersdk/include/Orbitersdk.h and Orbitersdk/lib/Orbiter.lib.")
endif()
if(NOT (MSVC OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC"))
  message(FATAL_ERROR "ORBITER_ROOT: the modules must have Microsoft's C++ ABI, which ${CMAKE_CXX_COMPILER_ID} "
    "for ${CMAKE_SYSTEM_NAME} does not give: build with Visual Studio (presets orbiter-x86, orbiter-x64) or with "
    "cmake/toolchains/msvc-abi-i686.cmake or msvc-abi-x86_64.cmake.")
endif()
# cmake --install puts the add-on into the simulator only when asked to.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  if(QUORVANE_INSTALL_INTO_ORBITER)
    set(CMAKE_INSTALL_PREFIX ${ORBITER_ROOT} CACHE PATH "Where the add-on is installed" FORCE)
  else()
    set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/install CACHE PATH "Where the add-on is installed" FORCE)
  endif()
endif()
