// Lua 5.1's string functions whose work is not bounded by the instructions
// that call them, rebuilt with the same results and errors but with their
// work charged to the script's budget: string.rep (its size is checked before
// it is built), and the pattern functions string.find, string.match,
// string.gmatch and string.gsub (every step of the matcher counts, and a
// pattern nests at most 200 deep, where Lua 5.1 would recurse until the C
// stack overflows). string.dump goes: its chunks could only be loaded as
// bytecode, which scripts may not load.
#ifndef QUORVANE_HOST_SCRIPT_BOUNDED_STRING_FUNCTIONS_H
#define QUORVANE_HOST_SCRIPT_BOUNDED_STRING_FUNCTIONS_H

struct lua_State;

namespace host {

// Replaces the functions in the open string library (the table `string`).
void BoundStringFunctions(lua_State *L);

}  // namespace host

#endif
