# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPACKAGE_DIR=... -DOBJDUMP=... -DEXPECTED_NAME=... -P check_player_archive.cmake
#
# The players' archive, unpacked by make_package.cmake, follows the rules of
# an add-on that a player unpacks into the simulator's folder: its name says
# which simulators it is for; it replaces no file of the simulator's (nothing
# at its root, no Orbiter.cfg, nothing in the simulator's own folders but the
# add-on's); its Modules/ holds exactly the three module DLLs; it carries the
# class files, meshes, textures, scenarios, scripts and the documentation
# with its HTML and the licence; it holds no host program, library or test aid; and no file
# in it names the checkout or the build tree.
cmake_minimum_required(VERSION 3.25)
set(unpacked ${PACKAGE_DIR}/unpacked)
set(faults)

file(GLOB archives ${PACKAGE_DIR}/out/*.zip)
get_filename_component(name "${archives}" NAME)
if(NOT name STREQUAL EXPECTED_NAME)
  list(APPEND faults "the archive is ${name}, not ${EXPECTED_NAME}")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${unpacked} ${unpacked}/*)
# Where each file of the add-on may lie: its own folders inside the simulator's.
set(allowed "^(Modules/quorvane_(odd|even|stack)\\.dll|Config/Vessels/quorvane_[a-z]+\\.cfg|Meshes/quorvane/[^/]+\\.msh|Textures/quorvane/[^/]+\\.dds|Scenarios/Quorvane/[^/]+\\.scn|Script/Quorvane/[^/]+\\.lua|Doc/Quorvane/[^/]+\\.(md|html)|Doc/Quorvane/LICENSE\\.txt|Doc/Quorvane/pictures/[^/]+\\.png)$")
foreach(f IN LISTS files)
  if(NOT f MATCHES "/")
    list(APPEND faults "${f} lies at the archive's root, which is the simulator's own folder")
  elseif(f MATCHES "(^|/)Orbiter\\.cfg$")
    list(APPEND faults "${f} would replace the simulator's configuration")
  elseif(NOT f MATCHES "${allowed}")
    list(APPEND faults "${f} is no part of the add-on for players")
  endif()
endforeach()

set(expected
  Modules/quorvane_odd.dll Modules/quorvane_even.dll Modules/quorvane_stack.dll
  Config/Vessels/quorvane_odd.cfg Config/Vessels/quorvane_even.cfg Config/Vessels/quorvane_stack.cfg
  Config/Vessels/quorvane_launcher.cfg
  Meshes/quorvane/quorvane_odd.msh Meshes/quorvane/quorvane_even.msh Meshes/quorvane/quorvane_launcher.msh
  Textures/quorvane/exhaust.dds Script/Quorvane/reference_deployment.lua
  Doc/Quorvane/README.md Doc/Quorvane/README.html Doc/Quorvane/developers.md Doc/Quorvane/developers.html
  Doc/Quorvane/LICENSE.txt)
file(GLOB scenarios RELATIVE ${SOURCE_DIR}/addon ${SOURCE_DIR}/addon/Scenarios/Quorvane/*.scn)
file(GLOB pictures RELATIVE ${SOURCE_DIR}/addon ${SOURCE_DIR}/addon/Doc/Quorvane/pictures/*.png)
foreach(f IN LISTS expected scenarios pictures)
  if(NOT f IN_LIST files)
    list(APPEND faults "the archive lacks ${f}")
  endif()
endforeach()

# The DLLs are the Microsoft-ABI build's, for the archive's architecture: a
# MinGW build's would import its own run-time library.
set(dlls)
foreach(module odd even stack)
  if(EXISTS ${unpacked}/Modules/quorvane_${module}.dll)
    list(APPEND dlls ${unpacked}/Modules/quorvane_${module}.dll)
  endif()
endforeach()
list(JOIN dlls "|" dlls)
execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} "-DFILES=${dlls}" -DCHECK=dlls
    -P ${SOURCE_DIR}/tests/msvc_abi/check_pe_imports.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  list(APPEND faults "${err}")
endif()
if(EXPECTED_NAME MATCHES "x64")
  set(format coff-x86-64)
else()
  set(format coff-i386)
endif()
foreach(module odd even stack)
  set(dll ${unpacked}/Modules/quorvane_${module}.dll)
  if(EXISTS ${dll})
    execute_process(COMMAND ${OBJDUMP} -f ${dll} OUTPUT_VARIABLE dump)
    if(NOT dump MATCHES "file format ${format}\n")
      list(APPEND faults "Modules/quorvane_${module}.dll is no ${format} DLL")
    endif()
  endif()
endforeach()

# Nothing leads back to where it was built.
foreach(root ${SOURCE_DIR} ${BUILD_DIR})
  string(HEX "${root}" needle)
  foreach(f IN LISTS files)
    file(READ ${unpacked}/${f} bytes HEX)
    string(FIND "${bytes}" "${needle}" at)
    if(NOT at EQUAL -1)
      list(APPEND faults "${f} names ${root}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${name}:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "${name}: ${count} files, each where the add-on belongs in the simulator's folder")
