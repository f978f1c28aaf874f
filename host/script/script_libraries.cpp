#include "script_libraries.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "bounded_string_functions.h"
#include "script_budget.h"

// Lua reports errors by a long jump: nothing in this file holds an object
// with a destructor across a call that may raise one.

namespace host {

namespace {

const char kBinaryRefused[] = "precompiled chunks are not loaded: only Lua source";

struct SourceOnly {
    lua_Reader reader;
    void *data;
    bool started;
};

// Looks at the first bytes of a chunk and raises an error inside lua_load,
// which reports it, when they are precompiled Lua's signature.
const char *ReadSourceOnly(lua_State *L, void *data, std::size_t *size) {
    auto &r = *static_cast<SourceOnly *>(data);
    const char *piece = r.reader(L, r.data, size);
    if (!r.started && piece != nullptr && *size > 0) {
        r.started = true;
        if (piece[0] == LUA_SIGNATURE[0]) {
            lua_pushstring(L, kBinaryRefused);
            lua_error(L);
        }
    }
    return piece;
}

struct Text {
    const char *text;
    std::size_t size;
};

const char *ReadText(lua_State *, void *data, std::size_t *size) {
    auto &t = *static_cast<Text *>(data);
    if (t.size == 0) return nullptr;
    *size = t.size;
    t.size = 0;
    return t.text;
}

// The result of load and loadstring: the function, or nil and the message.
int LoadResult(lua_State *L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int LoadString(lua_State *L) {
    std::size_t size = 0;
    const char *text = luaL_checklstring(L, 1, &size);
    const char *name = luaL_optstring(L, 2, text);
    Text t{text, size};
    return LoadResult(L, LoadSource(L, &ReadText, &t, name));
}

// Calls the reader function (argument 1) for each piece, as Lua's load
// does; the piece is kept in slot 3 while lua_load reads it.
const char *ReadFromFunction(lua_State *L, void *, std::size_t *size) {
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, 3);
    return lua_tolstring(L, 3, size);
}

int Load(lua_State *L) {
    const char *name = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);
    return LoadResult(L, LoadSource(L, &ReadFromFunction, nullptr, name));
}

// xpcall calls the handler once the error has unwound, where its work is
// counted: Lua 5.1 calls it while the error is raised, and an error raised
// by the instruction count runs it with the count switched off.
int XPcall(lua_State *L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_insert(L, 1);  // the handler, then the function
    const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }
    // Lua calls no handler for an allocation that failed either.
    if (status != LUA_ERRMEM) {
        lua_pushvalue(L, 1);
        lua_insert(L, -2);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            lua_pop(L, 1);
            lua_pushliteral(L, "error in error handling");
        }
    }
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// coroutine.resume and the functions of coroutine.wrap hand control back
// to the thread that resumed: a budget the coroutine spent (its error caught
// by the resume or by a pcall around it) is raised again there at once.
int Resume(lua_State *L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    ScriptBudget::Charge(L, 0);
    return lua_gettop(L);
}

int ResumeWrapped(lua_State *L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    ScriptBudget::Charge(L, 0);
    if (status != 0) return lua_error(L);  // the coroutine's own error, passed on
    return lua_gettop(L);
}

int CoroutineWrap(lua_State *L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    lua_pushcclosure(L, &ResumeWrapped, 1);
    return 1;
}

// Calls the library's own function (upvalue 1) with the same arguments once
// its work is charged.
int CallOriginal(lua_State *L, ScriptBudget::Units units) {
    ScriptBudget::Charge(L, units);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// collectgarbage: a full collection visits everything the script holds.
int CollectGarbage(lua_State *L) {
    const char *option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "setpause") == 0 || std::strcmp(option, "setstepmul") == 0)
        return luaL_error(L, "collectgarbage: '%s' is not open to scenario scripts", option);
    ScriptBudget::Units units = 0;
    if (std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0)
        units = ScriptBudget::Units{lua_gc(L, LUA_GCCOUNT, 0)} * 1024 / ScriptBudget::kBytesPerUnit;
    return CallOriginal(L, units);
}

ScriptBudget::Units Length(lua_State *L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    return static_cast<ScriptBudget::Units>(lua_objlen(L, 1));
}

// table.insert(t, pos, v) moves the elements from pos to the end (or fills
// the gap up to a pos beyond it); table.remove(t, pos) those after pos.
int TableInsert(lua_State *L) {
    ScriptBudget::Units units = Length(L) + 1;
    if (lua_gettop(L) == 3) {
        const lua_Number pos = luaL_checknumber(L, 2);
        const lua_Number moved = std::fabs(static_cast<lua_Number>(units) - pos);
        if (!(moved < 1e15)) return luaL_error(L, "bad argument #2 to 'insert' (position out of range)");
        units += static_cast<ScriptBudget::Units>(moved);
    }
    return CallOriginal(L, units);
}

int TableRemove(lua_State *L) { return CallOriginal(L, Length(L) + 1); }
int TableConcat(lua_State *L) {
    const lua_Number first = luaL_optnumber(L, 3, 1);
    const lua_Number last = lua_isnoneornil(L, 4) ? static_cast<lua_Number>(Length(L)) : luaL_checknumber(L, 4);
    const lua_Number count = last - first + 1;
    return CallOriginal(L, count > 0 && count < 1e15 ? static_cast<ScriptBudget::Units>(count) + 1 : 1);
}
int TableSort(lua_State *L) {
    const ScriptBudget::Units n = Length(L);
    int log = 1;
    while ((ScriptBudget::Units{1} << log) < n && log < 62) ++log;
    return CallOriginal(L, n * log + 1);
}
int TableForeachi(lua_State *L) { return CallOriginal(L, Length(L) + 1); }

// table.maxn and table.foreach visit every entry: counted one by one.
int TableMaxn(lua_State *L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Number most = 0;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        ScriptBudget::Charge(L, 1);
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) > most) most = lua_tonumber(L, -1);
    }
    lua_pushnumber(L, most);
    return 1;
}

int TableForeach(lua_State *L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        ScriptBudget::Charge(L, 1);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -3);
        lua_pushvalue(L, -3);
        lua_call(L, 2, 1);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 2);
    }
    return 0;
}

// Replaces table[name] with a closure over the original.
void WrapFunction(lua_State *L, const char *name, lua_CFunction f) {
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, f, 1);
    lua_setfield(L, -2, name);
}

}  // namespace

int LoadSource(lua_State *L, lua_Reader reader, void *data, const char *chunkName) {
    SourceOnly r{reader, data, false};
    return lua_load(L, &ReadSourceOnly, &r, chunkName);
}

void OpenScriptLibraries(lua_State *L) {
    const luaL_Reg libraries[] = {{"", luaopen_base}, {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math}};
    for (const luaL_Reg &lib : libraries) {
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    for (const char *unsafe : {"dofile", "loadfile", "newproxy"}) {
        lua_pushnil(L);
        lua_setglobal(L, unsafe);
    }
    lua_pushcfunction(L, &Load);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, &LoadString);
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, &XPcall);
    lua_setglobal(L, "xpcall");
    lua_getglobal(L, "collectgarbage");
    lua_pushcclosure(L, &CollectGarbage, 1);
    lua_setglobal(L, "collectgarbage");

    lua_getglobal(L, "coroutine");
    WrapFunction(L, "resume", &Resume);
    WrapFunction(L, "wrap", &CoroutineWrap);
    lua_pop(L, 1);

    lua_getglobal(L, LUA_TABLIBNAME);
    WrapFunction(L, "insert", &TableInsert);
    WrapFunction(L, "remove", &TableRemove);
    WrapFunction(L, "concat", &TableConcat);
    WrapFunction(L, "sort", &TableSort);
    WrapFunction(L, "foreachi", &TableForeachi);
    const luaL_Reg counted[] = {{"maxn", &TableMaxn}, {"foreach", &TableForeach}, {nullptr, nullptr}};
    luaL_register(L, nullptr, counted);
    lua_pop(L, 1);

    BoundStringFunctions(L);
}

}  // namespace host
