# `cmake --install --strip` and the archive hold the same files, byte for byte
# (the archive is made stripped), laid out as a simulator installation, and
# without the stand-in sound add-on.
# cmake -DBUILD_DIR=... -DPACKAGE_DIR=... -P compare_with_install.cmake
cmake_minimum_required(VERSION 3.25)
set(installed ${PACKAGE_DIR}/installed)
set(unpacked ${PACKAGE_DIR}/unpacked)
file(REMOVE_RECURSE ${installed})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${installed} --strip
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

file(GLOB_RECURSE a LIST_DIRECTORIES false RELATIVE ${installed} ${installed}/*)
file(GLOB_RECURSE b LIST_DIRECTORIES false RELATIVE ${unpacked} ${unpacked}/*)
list(SORT a)
list(SORT b)
if(NOT a STREQUAL b)
  set(only_installed ${a})
  list(REMOVE_ITEM only_installed ${b})
  set(only_archive ${b})
  list(REMOVE_ITEM only_archive ${a})
  message(FATAL_ERROR "installed and archived files differ\n  only installed: ${only_installed}\n"
                      "  only in the archive: ${only_archive}")
endif()
set(bytes 0)
foreach(f IN LISTS a)
  file(SHA256 ${installed}/${f} h1)
  file(SHA256 ${unpacked}/${f} h2)
  if(NOT h1 STREQUAL h2)
    message(FATAL_ERROR "${f} differs between the installed tree and the archive")
  endif()
endforeach()

# The simulator's folders, and what each must hold.
set(expected
  Modules/quorvane_odd${MODULE_SUFFIX} Modules/quorvane_even${MODULE_SUFFIX} Modules/quorvane_stack${MODULE_SUFFIX}
  Config/Vessels/quorvane_odd.cfg Config/Vessels/quorvane_even.cfg Config/Vessels/quorvane_stack.cfg
  Meshes/quorvane/quorvane_odd.msh Meshes/quorvane/quorvane_even.msh Textures/quorvane/exhaust.dds
  Scenarios/Quorvane/reference_deployment.scn Doc/Quorvane/README.md Doc/Quorvane/developers.md
  Doc/Quorvane/pictures/deployment.png Doc/Quorvane/pictures/array_unfolding.png
  Meshes/quorvane/quorvane_launcher.msh Config/Vessels/quorvane_launcher.cfg Script/Quorvane/reference_deployment.lua)
foreach(f IN LISTS expected)
  if(NOT f IN_LIST b)
    message(FATAL_ERROR "the archive lacks ${f}")
  endif()
endforeach()
foreach(f IN LISTS b)
  if(f MATCHES "^Modules/Plugin/|OrbiterSound|CMakeLists\\.txt$")
    message(FATAL_ERROR "the archive holds ${f}, which is no part of the add-on")
  endif()
  if(NOT f MATCHES "^(Modules|Config/Vessels|Meshes/quorvane|Textures/quorvane|Scenarios/Quorvane|Doc/Quorvane|Script)/"
     AND f MATCHES "/")
    message(FATAL_ERROR "${f} lies outside the simulator's add-on folders")
  endif()
endforeach()
list(LENGTH b count)
message(STATUS "${count} files, the same in both")
