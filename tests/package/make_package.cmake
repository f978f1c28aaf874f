# Makes the archive with CPack into PACKAGE_DIR/out and unpacks it into
# PACKAGE_DIR/unpacked, as a player unpacks it into a simulator installation.
# Prints the archive's name and size.
# cmake -DBUILD_DIR=... -DPACKAGE_DIR=... -DCPACK=... -P make_package.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PACKAGE_DIR})
file(MAKE_DIRECTORY ${PACKAGE_DIR}/out ${PACKAGE_DIR}/unpacked)
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${PACKAGE_DIR}/out
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}${err}")
endif()
file(GLOB archives ${PACKAGE_DIR}/out/*.zip)
list(LENGTH archives count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} archives, not one: ${archives}")
endif()
get_filename_component(name ${archives} NAME)
if(NOT name MATCHES "^quorvane-[0-9]+\\.[0-9]+(\\.[0-9]+)*-[A-Za-z0-9_.-]+\\.zip$")
  message(FATAL_ERROR "the archive is named ${name}, not quorvane-<version>-<system>.zip")
endif()
file(SIZE ${archives} size)
message(STATUS "${name}: ${size} bytes")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archives}
  WORKING_DIRECTORY ${PACKAGE_DIR}/unpacked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${name}")
endif()
