# Lua 5.1, the language of scenario scripts, as the simulator embeds it.
#
# A native build links the system's library (Debian: liblua5.1-0-dev). A cross
# build for Windows has no such library, so it compiles Lua from Debian's
# source package (fetched by tools/fetch_lua_source.sh into third_party/lua5.1)
# into a static library of the host: the same release, with Debian's patches.
set(QUORVANE_LUA51_SOURCE_DIR "${CMAKE_SOURCE_DIR}/third_party/lua5.1" CACHE PATH
  "Lua 5.1 source tree (its src/ folder holds lua.h) used when no system library fits the target")

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET GLOBAL lua5.1)
  add_library(quorvane_lua51 INTERFACE)
  target_link_libraries(quorvane_lua51 INTERFACE PkgConfig::LUA51)
  return()
endif()

set(_lua_src "${QUORVANE_LUA51_SOURCE_DIR}/src")
if(NOT EXISTS "${_lua_src}/lua.h" OR NOT EXISTS "${QUORVANE_LUA51_SOURCE_DIR}/etc/lua.hpp")
  message(FATAL_ERROR "Lua 5.1 sources not found in ${QUORVANE_LUA51_SOURCE_DIR}: "
    "run tools/fetch_lua_source.sh (Debian's lua5.1 source package), or set QUORVANE_LUA51_SOURCE_DIR")
endif()

enable_language(C)
# The library's own files; the stand-alone interpreter and compiler are left out.
set(_lua_core lapi lcode ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser lstate lstring ltable
  ltm lundump lvm lzio)
set(_lua_libs lauxlib lbaselib ldblib liolib lmathlib loslib ltablib lstrlib loadlib linit)
set(_lua_files)
foreach(_name IN LISTS _lua_core _lua_libs)
  list(APPEND _lua_files "${_lua_src}/${_name}.c")
endforeach()
add_library(quorvane_lua51_static STATIC ${_lua_files})
set_target_properties(quorvane_lua51_static PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
# Someone else's code: built as its makers build it, without our warning set.
target_compile_options(quorvane_lua51_static PRIVATE -w)
# The headers are copied beside lua.hpp, so that the host sees only Lua's public
# headers and not its internals.
set(_lua_include "${CMAKE_BINARY_DIR}/third_party/lua5.1/include")
file(COPY "${_lua_src}/lua.h" "${_lua_src}/luaconf.h" "${_lua_src}/lualib.h" "${_lua_src}/lauxlib.h"
  "${QUORVANE_LUA51_SOURCE_DIR}/etc/lua.hpp" DESTINATION "${_lua_include}")
target_include_directories(quorvane_lua51_static SYSTEM INTERFACE "${_lua_include}")
add_library(quorvane_lua51 INTERFACE)
target_link_libraries(quorvane_lua51 INTERFACE quorvane_lua51_static)
