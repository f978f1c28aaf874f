// The Lua libraries a scenario script sees: the base library, string, table
// and math, made safe for a script the player did not write.
//  - Nothing reaches a file or the system: no io, os, package, require,
//    dofile, loadfile or debug.
//  - load and loadstring take Lua source only: Lua 5.1 runs precompiled
//    chunks without verifying them, and a crafted one corrupts memory.
//    string.dump goes with them. newproxy goes too: it is the only way for
//    a script to give an object a finaliser, which would run script code
//    where the host does not expect it.
//  - xpcall calls its handler after the error has unwound, so that the
//    handler's work is counted like any other (the result is the same: a
//    script has no debug library to look at the stack from the handler).
//  - Functions whose work is not counted in instructions charge it to the
//    script's budget (script_budget.h): the string functions that build and
//    match, table.insert, table.remove, table.sort, table.concat,
//    table.maxn, table.foreach, table.foreachi, and collectgarbage, which
//    keeps "collect", "step", "count", "stop" and "restart" but refuses
//    "setpause" and "setstepmul" (the collector's pace is the host's).
#ifndef QUORVANE_HOST_SCRIPT_SCRIPT_LIBRARIES_H
#define QUORVANE_HOST_SCRIPT_SCRIPT_LIBRARIES_H

#include <lua.hpp>

namespace host {

// Opens the libraries in a state made by a ScriptBudget.
void OpenScriptLibraries(lua_State *L);

// lua_load for source only: a chunk that starts as precompiled Lua does is
// refused with a message. Pushes the function or the message; returns
// lua_load's status. Raises no error itself.
int LoadSource(lua_State *L, lua_Reader reader, void *data, const char *chunkName);

}  // namespace host

#endif
