# cmake -DOBJDUMP=llvm-objdump -DFILES="a.dll|b.dll" -DARCHITECTURE=i386|x86_64 -P check_pe_machine.cmake
#
# Fails unless each file is a PE image for ARCHITECTURE (as objdump names it):
# the simulator loads only DLLs of its own architecture.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" files "${FILES}")
if(NOT files)
  message(FATAL_ERROR "no files to check")
endif()
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  execute_process(COMMAND ${OBJDUMP} -f ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${file}")
  endif()
  if(NOT dump MATCHES "file format coff-([^\n]+)\narchitecture: ([^\n]+)")
    message(FATAL_ERROR "${name} is no PE image:\n${dump}")
  endif()
  if(NOT CMAKE_MATCH_2 STREQUAL ARCHITECTURE)
    message(FATAL_ERROR "${name} is built for ${CMAKE_MATCH_2}, not ${ARCHITECTURE}")
  endif()
  message(STATUS "${name}: ${CMAKE_MATCH_2}")
endforeach()
