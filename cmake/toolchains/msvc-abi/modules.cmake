# What a module DLL of the Microsoft-ABI build links besides its own objects:
# the start-up code and import libraries made with llvm-dlltool. Included by
# the top-level CMakeLists.txt when the toolchain set QUORVANE_MSVC_ABI.

# Each "-isystem <folder>" kept as a pair, in order (CMake folds repeated options).
string(REPLACE "-isystem;" "SHELL:-isystem " options "${QUORVANE_MSVC_ABI_COMPILE_OPTIONS}")
add_compile_options(${options})

# The start-up code, compiled once for all three modules.
add_library(quorvane_msvc_abi_startup OBJECT ${QUORVANE_MSVC_ABI_DIR}/startup/dll_startup.cpp)

# Import libraries of ucrtbase.dll and kernel32.dll from the .def files. On
# x86, kernel32's functions are stdcall: their symbols keep the "@N" of the
# .def while the names they import drop it (-k); x64 has no such decoration.
set(QUORVANE_MSVC_ABI_IMPORT_LIBRARIES)
foreach(dll ucrtbase kernel32)
  set(def ${QUORVANE_MSVC_ABI_DIR}/imports/${dll}.def)
  # x64's copy is written here at configure: a change re-configures.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
  set(lib ${CMAKE_BINARY_DIR}/msvc-abi/${dll}.lib)
  set(options)
  if(QUORVANE_MSVC_ABI_ARCH STREQUAL "i686")
    set(options -k)
  else()
    file(READ ${def} text)
    string(REGEX REPLACE "@[0-9]+\n" "\n" text "${text}")
    set(def ${CMAKE_BINARY_DIR}/msvc-abi/${dll}.def)
    file(WRITE ${def} "${text}")
  endif()
  add_custom_command(OUTPUT ${lib}
    COMMAND ${QUORVANE_LLVM_DLLTOOL} -m ${QUORVANE_MSVC_ABI_DLLTOOL_MACHINE} ${options} -d ${def} -l ${lib}
    DEPENDS ${QUORVANE_MSVC_ABI_DIR}/imports/${dll}.def
    COMMENT "Import library of ${dll}.dll" VERBATIM)
  list(APPEND QUORVANE_MSVC_ABI_IMPORT_LIBRARIES ${lib})
endforeach()
add_custom_target(quorvane_msvc_abi_import_libraries DEPENDS ${QUORVANE_MSVC_ABI_IMPORT_LIBRARIES})

# The DLLs link what is named here and nothing of the platform's defaults.
set(CMAKE_CXX_STANDARD_LIBRARIES "")

# quorvane_msvc_abi_link(<module> [OBJECT_LIBRARIES ...]): links the start-up code and the import
# libraries into a module. The simulator's own import library is made just
# before the link from the C++ names that the module's objects (its own and
# those of the OBJECT_LIBRARIES it is linked from) use and do not define: every one of them is asked of orbiter.exe, and the module
# checks (tests/msvc_abi/) prove each is a name Orbiter 2016 exports. Built
# against an installed simulator, its Orbiter.lib takes that place.
function(quorvane_msvc_abi_link name)
  cmake_parse_arguments(ARG "" "" "OBJECT_LIBRARIES" ${ARGN})
  add_dependencies(${name} quorvane_msvc_abi_import_libraries)
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:quorvane_msvc_abi_startup>)
  target_link_libraries(${name} PRIVATE ${QUORVANE_MSVC_ABI_IMPORT_LIBRARIES})
  if(ORBITER_ROOT)
    return()
  endif()
  set(lib ${CMAKE_CURRENT_BINARY_DIR}/${name}_orbiter.lib)
  set(objects $<TARGET_OBJECTS:${name}>)
  foreach(library quorvane_msvc_abi_startup ${ARG_OBJECT_LIBRARIES})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  add_custom_command(TARGET ${name} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DNM=${QUORVANE_LLVM_NM} -DDLLTOOL=${QUORVANE_LLVM_DLLTOOL}
      -DMACHINE=${QUORVANE_MSVC_ABI_DLLTOOL_MACHINE} "-DOBJECTS=$<JOIN:${objects},|>"
      -DOUTPUT=${lib} -P ${QUORVANE_MSVC_ABI_DIR}/orbiter_import_library.cmake
    VERBATIM)
  # Given to the linker as an input file: the build has no rule that makes it
  # before the link step starts.
  target_link_options(${name} PRIVATE "LINKER:${lib}")
endfunction()
