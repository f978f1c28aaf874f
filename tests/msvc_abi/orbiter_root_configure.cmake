# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTOOLCHAIN=msvc-abi-*.cmake -DGENERATOR=Ninja -P orbiter_root_configure.cmake
#
# The build against an installed simulator (ORBITER_ROOT), configured against
# stub SDK trees: it configures with a compiler of Microsoft's ABI and needs
# nothing of the host's; it names what is missing when the SDK's header or
# import library is not where an installation keeps it, and refuses a compiler
# whose modules the simulator could not load. It installs into the simulator
# only when asked, and packs the players' archive.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})

# A stub installation: the two files the build looks for, empty.
function(make_stub root)
  cmake_parse_arguments(ARG "NO_HEADER;NO_LIBRARY" "" "" ${ARGN})
  file(MAKE_DIRECTORY ${root}/Orbitersdk/include ${root}/Orbitersdk/lib)
  if(NOT ARG_NO_HEADER)
    file(WRITE ${root}/Orbitersdk/include/Orbitersdk.h "")
  endif()
  if(NOT ARG_NO_LIBRARY)
    file(WRITE ${root}/Orbitersdk/lib/Orbiter.lib "")
  endif()
endfunction()

# configure(<label> <root> <expect: ok|fail> [message] ARGS ...): configures
# into WORK_DIR/<label>.
set(faults)
function(configure label root expect message)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/${label} -G ${GENERATOR}
      -DORBITER_ROOT=${root} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t]*\n[ \t]*" " " report "${err}")
  if(expect STREQUAL "ok" AND NOT status EQUAL 0)
    set(faults ${faults} "${label}: configure failed:\n${out}${err}" PARENT_SCOPE)
  elseif(expect STREQUAL "fail")
    string(FIND "${report}" "${message}" at)
    if(status EQUAL 0)
      set(faults ${faults} "${label}: configure succeeded" PARENT_SCOPE)
    elseif(at EQUAL -1)
      set(faults ${faults} "${label}: configure failed without saying '${message}':\n${err}" PARENT_SCOPE)
    else()
      message(STATUS "${label}: refused (${message})")
    endif()
  endif()
endfunction()

make_stub(${WORK_DIR}/sim)
make_stub(${WORK_DIR}/no-header NO_HEADER)
make_stub(${WORK_DIR}/no-library NO_LIBRARY)

configure(toolchain ${WORK_DIR}/sim ok "" -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release)
configure(asked_to_install ${WORK_DIR}/sim ok "" -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DQUORVANE_INSTALL_INTO_ORBITER=ON)
configure(no_header ${WORK_DIR}/no-header fail "${WORK_DIR}/no-header/Orbitersdk/include/Orbitersdk.h not found"
  -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
configure(no_library ${WORK_DIR}/no-library fail "${WORK_DIR}/no-library/Orbitersdk/lib/Orbiter.lib not found"
  -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
# The build machine's own compiler: GCC's ABI, which the simulator cannot load.
configure(native_compiler ${WORK_DIR}/sim fail "the modules must have Microsoft's C++ ABI")

if(NOT faults)
  # None of the host's dependencies was looked for.
  file(READ ${WORK_DIR}/toolchain/CMakeCache.txt cache)
  foreach(variable QUORVANE_CLI11_INCLUDE_DIR PKG_CONFIG_EXECUTABLE GTest_DIR benchmark_DIR LUA51_FOUND CAIRO_FOUND)
    if(cache MATCHES "\n${variable}[:=]")
      list(APPEND faults "the build against the simulator looked for ${variable}, a dependency of the host's")
    endif()
  endforeach()
  # Only the three modules are built.
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/toolchain --target help OUTPUT_VARIABLE targets)
  foreach(target quorvane-sim quorvane_host quorvane_test_support)
    if(targets MATCHES "(^|\n)${target}[: ]")
      list(APPEND faults "the build against the simulator has the target ${target}")
    endif()
  endforeach()
  foreach(target quorvane_odd quorvane_even quorvane_stack package)
    if(NOT targets MATCHES "(^|\n)${target}[: ]")
      list(APPEND faults "the build against the simulator has no target ${target}")
    endif()
  endforeach()
  # Installed into the simulator only when asked; the archive for players.
  file(STRINGS ${WORK_DIR}/toolchain/CMakeCache.txt prefix REGEX "^CMAKE_INSTALL_PREFIX:")
  if(prefix MATCHES "${WORK_DIR}/sim$")
    list(APPEND faults "the build installs into the simulator without being asked: ${prefix}")
  endif()
  file(STRINGS ${WORK_DIR}/asked_to_install/CMakeCache.txt prefix REGEX "^CMAKE_INSTALL_PREFIX:")
  if(NOT prefix MATCHES "=${WORK_DIR}/sim$")
    list(APPEND faults "asked to, the build does not install into the simulator: ${prefix}")
  endif()
  file(STRINGS ${WORK_DIR}/toolchain/CPackConfig.cmake name REGEX "CPACK_PACKAGE_FILE_NAME")
  if(NOT name MATCHES "\"quorvane-[0-9.]+-Windows-x(86|64)\"")
    list(APPEND faults "the build against the simulator packs ${name}, not a player archive")
  endif()
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "configured against a stub installation; refused without its SDK or Microsoft's ABI")
