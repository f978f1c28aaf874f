# cmake -DOBJDUMP=<objdump> -DEXPECTED="a;b;..." -DFILES="x.dll|y.dll" -P check_pe_exports.cmake
#
# Fails unless each PE file's export table names exactly EXPECTED. Runs on
# the build machine, so a cross build checks its DLLs without running them.
# Reads GNU objdump's listing or llvm-objdump's.
# The files are separated by "|": a list's ";" does not survive the test's
# command line as one argument.
string(REPLACE "|" ";" files "${FILES}")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no files to check")
endif()
foreach(file IN LISTS files)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${file}")
  endif()
  # The name table: lines "\t[   n] name" after its heading, up to a blank line.
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
  set(names)
  if(at GREATER -1)
    string(SUBSTRING "${dump}" ${at} -1 table)
    string(REGEX MATCH "Table\n([^\n]+\n)*" table "${table}")
    string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
      list(APPEND names ${name})
    endforeach()
  else()
    # llvm-objdump: "Export Table:", then "<ordinal> <rva> <name>" lines (an
    # unused ordinal has no name) up to a blank line.
    string(FIND "${dump}" "Export Table:" at)
    if(at GREATER -1)
      string(SUBSTRING "${dump}" ${at} -1 table)
      string(REGEX MATCH "Export Table:\n([^\n]+\n)*" table "${table}")
      string(REGEX MATCHALL "\n +[0-9]+ +0x[0-9a-f]+  [^\n]+" entries "${table}")
      foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^\n +[0-9]+ +0x[0-9a-f]+  " "" name "${entry}")
        list(APPEND names ${name})
      endforeach()
    endif()
  endif()
  list(SORT names)
  set(expected ${EXPECTED})
  list(SORT expected)
  if(NOT names STREQUAL expected)
    message(FATAL_ERROR "${file} exports [${names}], not [${expected}]")
  endif()
  message(STATUS "${file}: exports exactly ${names}")
endforeach()
