# The unpacked archive on its own: the main job and every bundled scenario run
# from it, in a working folder of their own, and no file in it names the
# checkout or the build tree (a library path, a search path, a file name).
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPACKAGE_DIR=... -P run_unpacked.cmake
cmake_minimum_required(VERSION 3.25)
set(unpacked ${PACKAGE_DIR}/unpacked)
set(work ${PACKAGE_DIR}/work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# Nothing may lead back: every file, read as bytes, is searched for the
# checkout's path (the build tree lies in it, or is named on its own). A
# sanitized build's libraries name every source file they were made from,
# generated headers in the build tree among them, for the sanitizers' reports
# (GCC keeps those paths whatever -ffile-prefix-map says); those names lead
# nowhere at run time, so there the search is left to the default build's run
# of this test, and the runs below still prove the archive works on its own.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${unpacked}/*)
set(roots ${SOURCE_DIR} ${BUILD_DIR})
if(SANITIZED)
  message(STATUS "sanitized build: its libraries name their sources for the sanitizers' reports; no path search")
  set(roots)
endif()
foreach(root IN LISTS roots)
  string(HEX "${root}" needle)
  foreach(f IN LISTS files)
    file(READ ${f} bytes HEX)
    string(FIND "${bytes}" "${needle}" at)
    if(NOT at EQUAL -1)
      file(RELATIVE_PATH name ${unpacked} ${f})
      message(FATAL_ERROR "${name} names ${root}")
    endif()
  endforeach()
endforeach()

# The licence is in the documentation's folder, not loose in the simulator's.
file(GLOB loose_licence ${unpacked}/LICENSE*)
if(NOT EXISTS ${unpacked}/Doc/Quorvane/LICENSE.txt OR loose_licence)
  message(FATAL_ERROR "the licence belongs in Doc/Quorvane/LICENSE.txt, and only there")
endif()

# quorvane-sim [args...] in the working folder, with no library search path
# of the environment's: it must succeed and say nothing on standard error.
function(run_sim out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${unpacked}/quorvane-sim ${ARGN}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT status EQUAL 0 OR NOT stderr STREQUAL "")
    message(FATAL_ERROR "quorvane-sim ${ARGN}: status ${status}\n${stdout}${stderr}")
  endif()
  set(${out} "${stdout}" PARENT_SCOPE)
endfunction()

# The main job: the road of one release, to the last array out.
run_sim(report)
foreach(line "Stack set 60 satellites free      at 10.100 s" "Arrays fully out                  at 2030.200 s"
             "Final scenario                    reference_deployment_end.scn")
  string(FIND "${report}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the main job's report lacks '${line}':\n${report}")
  endif()
endforeach()
file(STRINGS ${work}/reference_deployment_end.scn deployed REGEX "^  SOLP 2 1\\.0000$")
list(LENGTH deployed count)
if(NOT count EQUAL 60)
  message(FATAL_ERROR "the main job's end holds ${count} deployed arrays, not 60")
endif()

# Every bundled scenario by its name in the installation, a minute of it.
file(GLOB scenarios RELATIVE ${unpacked}/Scenarios ${unpacked}/Scenarios/Quorvane/*.scn)
file(GLOB bundled RELATIVE ${SOURCE_DIR}/addon/Scenarios ${SOURCE_DIR}/addon/Scenarios/Quorvane/*.scn)
list(LENGTH scenarios count)
if(NOT scenarios STREQUAL bundled)
  message(FATAL_ERROR "the archive's scenarios are ${scenarios}, not the add-on's ${bundled}")
endif()
foreach(s IN LISTS scenarios)
  get_filename_component(name ${s} NAME_WE)
  run_sim(out Quorvane/${name} --until 60 --quiet --save ${name}_end.scn)
  if(NOT EXISTS ${work}/${name}_end.scn)
    message(FATAL_ERROR "${s} ran but saved nothing")
  endif()
endforeach()
message(STATUS "the main job and ${count} scenarios ran from the unpacked archive")
