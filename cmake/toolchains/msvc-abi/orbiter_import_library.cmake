# cmake -DNM=llvm-nm -DDLLTOOL=llvm-dlltool -DMACHINE=i386|i386:x86-64
#       -DOBJECTS="a.obj|b.obj" -DOUTPUT=x_orbiter.lib -P orbiter_import_library.cmake
#
# The import library of orbiter.exe for one module: every C++ (decorated,
# "?"-prefixed) name that the objects refer to and none of them defines, with
# or without the "__imp_" of an import. The module checks compare each one, as
# the DLL imports it, with the simulator's export list.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND ${NM} -g ${objects} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read the module's objects")
endif()
string(REGEX REPLACE "\n" ";" lines "${listing}")
set(defined)
set(used)
foreach(line IN LISTS lines)
  if(line MATCHES "^ +U (.+)$")
    string(REGEX REPLACE "^__imp_" "" name "${CMAKE_MATCH_1}")
    list(APPEND used "${name}")
  elseif(line MATCHES "^[0-9a-f]+ [A-Za-z] (.+)$")
    list(APPEND defined "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES used)
list(SORT used)
set(def "LIBRARY orbiter.exe\nEXPORTS\n")
foreach(name IN LISTS used)
  if(name MATCHES "^\\?" AND NOT name IN_LIST defined)
    string(APPEND def "${name}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.def "${def}")
execute_process(COMMAND ${DLLTOOL} -m ${MACHINE} -d ${OUTPUT}.def -l ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} cannot make ${OUTPUT}")
endif()
