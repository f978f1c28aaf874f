# quorvane_add_module(<name> [SOURCES ...] [LIBS ...] [DEFINITIONS ...] [EXPORTS_MAP file] [OUTPUT_DIR dir])
#
# A vessel module: a shared library named <name>.so (<name>.dll on Windows;
# no "lib" prefix) in the tree's Modules/ folder, built from its sources and
# the module frame, that exports its four entry points and nothing else. LIBS are libraries the
# module links, such as an interface library that carries its sources.
function(quorvane_add_module name)
  cmake_parse_arguments(ARG "" "EXPORTS_MAP;OUTPUT_DIR" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT ARG_EXPORTS_MAP)
    set(ARG_EXPORTS_MAP ${PROJECT_SOURCE_DIR}/cmake/module_exports.map)
  endif()
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${QUORVANE_ROOT}/Modules)
  endif()
  add_library(${name} MODULE ${ARG_SOURCES} $<TARGET_OBJECTS:quorvane_frame_entry> $<TARGET_OBJECTS:quorvane_frame_parts>)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${name} PRIVATE quorvane_module_interface ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${ARG_EXPORTS_MAP})
  # The host library sits at the root of the tree, one folder up.
  file(RELATIVE_PATH up ${ARG_OUTPUT_DIR} ${QUORVANE_ROOT})
  set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN/${up}" INSTALL_RPATH "$ORIGIN/..")
  # Exports are chosen by a version script where the linker takes one (ELF);
  # elsewhere the platform's own export declarations decide.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32 AND NOT APPLE)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${ARG_EXPORTS_MAP}")
  endif()
  if(QUORVANE_MSVC_ABI)
    quorvane_msvc_abi_link(${name} OBJECT_LIBRARIES quorvane_frame_entry quorvane_frame_parts)
  endif()
endfunction()
