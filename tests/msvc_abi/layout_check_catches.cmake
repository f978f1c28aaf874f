# cmake -DCXX=... -DTRIPLE=... -DOPTIONS=... -DSDK_DIR=frame/sdk -DPROBE=... -DEXPECTED=...
#       -DWORK_DIR=dir -DCHECK_SCRIPT=check_layouts.cmake -P layout_check_catches.cmake
#
# The layout check must catch what it exists for: each case copies the
# declarations, moves one virtual slot or one member in the copy, and expects
# the check to fail naming that slot or member. A case whose edit no longer
# applies to the declarations fails too, so the cases cannot go stale.
cmake_minimum_required(VERSION 3.25)

# Case: file in SDK_DIR, the two adjacent declaration lines to swap (regular
# expressions for each whole line, with "." for a ";"), the fault the check must report.
set(cases
  "slot_moved_in_vessel2|vessel_api.h|[^\n]*virtual void clbkPreStep\\([^\n]*|[^\n]*virtual void clbkPostStep\\([^\n]*|VESSEL2 slot 6: clbkPostStep(double,double,double), not clbkPreStep(double,double,double)"
  "slot_moved_in_sketchpad|sketchpad.h|[^\n]*virtual DWORD SetTextColor\\([^\n]*|[^\n]*virtual DWORD SetBackgroundColor\\([^\n]*|oapi::Sketchpad slot 5: SetBackgroundColor(DWORD), not SetTextColor(DWORD)"
  "member_moved_in_vessel|vessel_api.h|[^\n]*OBJHANDLE vessel.[^\n]*|[^\n]*short flightmodel.[^\n]*|VESSEL::vessel at offset"
  "member_moved_in_mgroup_rotate|mesh_transform.h|[^\n]*VECTOR3 ref.[^\n]*|[^\n]*VECTOR3 axis.[^\n]*|MGROUP_ROTATE::ref at offset")

set(failed)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 label)
  list(GET fields 1 file)
  list(GET fields 2 first)
  list(GET fields 3 second)
  list(GET fields 4 fault)
  set(copy ${WORK_DIR}/${label})
  file(REMOVE_RECURSE ${copy})
  file(COPY ${SDK_DIR}/ DESTINATION ${copy})
  file(READ ${copy}/${file} text)
  string(REGEX REPLACE "(${first})\n(${second})\n" "\\2\n\\1\n" moved "${text}")
  if(moved STREQUAL text)
    list(APPEND failed "${label}: the lines to swap are not adjacent in ${file} any more")
    continue()
  endif()
  file(WRITE ${copy}/${file} "${moved}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DCXX=${CXX} -DTRIPLE=${TRIPLE} "-DOPTIONS=${OPTIONS}" -DSDK_DIR=${copy}
      -DPROBE=${PROBE} -DEXPECTED=${EXPECTED} -DWORK_DIR=${copy}-work -P ${CHECK_SCRIPT}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t]*\n[ \t]*" " " report "${out}${err}")
  string(FIND "${report}" "${fault}" at)
  if(status EQUAL 0)
    list(APPEND failed "${label}: the check passed")
  elseif(at EQUAL -1)
    list(APPEND failed "${label}: the check failed, but not with '${fault}':\n${out}${err}")
  else()
    message(STATUS "${label}: caught (${fault})")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
