# CLI11, the command-line parser of the host's programs: header-only, from the
# system's package (Debian: libcli11-dev). Its headers are copied into a folder
# of their own in the build tree, so that a cross compiler reaches them without
# seeing the rest of the system's include folder.
find_path(QUORVANE_CLI11_INCLUDE_DIR CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH
  DOC "Folder holding CLI/CLI.hpp")
if(NOT QUORVANE_CLI11_INCLUDE_DIR)
  message(FATAL_ERROR "CLI11 not found: install it (Debian: libcli11-dev) or set QUORVANE_CLI11_INCLUDE_DIR")
endif()
set(QUORVANE_CLI11_COPY ${CMAKE_BINARY_DIR}/third_party/cli11)
file(COPY ${QUORVANE_CLI11_INCLUDE_DIR}/CLI DESTINATION ${QUORVANE_CLI11_COPY} FILES_MATCHING PATTERN "*.hpp")
add_library(quorvane_cli11 INTERFACE)
target_include_directories(quorvane_cli11 SYSTEM INTERFACE ${QUORVANE_CLI11_COPY})
