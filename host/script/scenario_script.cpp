#include "scenario_script.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <lua.hpp>

#include "files/installation.h"
#include "script_libraries.h"
#include "system/file_system.h"
#include "world/host_log.h"
#include "world/simulation.h"

namespace host {

namespace {

const char kSelfKey[] = "quorvane.script";  // the registry's entry for the script object
const char kVesselType[] = "vessel";         // the metatable of vessel objects

// Reads a script file piece by piece into lua_load.
struct FileReader {
    std::ifstream *in;
    char buffer[4096];
};

const char *ReadFile(lua_State *, void *data, size_t *size) {
    auto &r = *static_cast<FileReader *>(data);
    r.in->read(r.buffer, sizeof r.buffer);
    *size = static_cast<size_t>(r.in->gcount());
    return *size > 0 ? r.buffer : nullptr;
}

// What the simulator defines in Lua itself: run, and the waits as loops
// over frames. Handed the script loader, which it keeps to itself.
const char kPrelude[] = R"(
local load_script = ...
function run(name)
  return load_script(name)()
end
function proc.wait_simtime(t, f, ...)
  while oapi.get_simtime() < t do
    if f then f(...) end
    proc.skip()
  end
end
function proc.wait_simdt(dt)
  local t = oapi.get_simtime() + dt
  while oapi.get_simtime() < t do proc.skip() end
end
)";

}  // namespace

// The functions the script calls, with access to the script object.
struct ScriptAccess {
    static ScenarioScript &Self(lua_State *L) {
        lua_getfield(L, LUA_REGISTRYINDEX, kSelfKey);
        auto *self = static_cast<ScenarioScript *>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return *self;
    }
    static Simulation &Sim(lua_State *L) { return Self(L).sim_; }

    // The vessel a handle names, or null when no vessel has it (any more).
    static SimVessel *Live(lua_State *L, void *handle) {
        for (const auto &v : Sim(L).Vessels())
            if (v->Handle() == handle) return v.get();
        return nullptr;
    }
    static SimVessel &CheckVessel(lua_State *L, int index) {
        void *handle = *static_cast<void **>(luaL_checkudata(L, index, kVesselType));
        SimVessel *v = Live(L, handle);
        if (v == nullptr) luaL_error(L, "the vessel no longer exists");
        return *v;
    }
    static Attachment *CheckAttachment(lua_State *L, const SimVessel &v, int index) {
        luaL_checktype(L, index, LUA_TLIGHTUSERDATA);
        auto *a = static_cast<Attachment *>(lua_touserdata(L, index));
        if (!v.Owns(a)) {
            lua_pushfstring(L, "not an attachment handle of %s", v.Name().c_str());
            luaL_argerror(L, index, lua_tostring(L, -1));
        }
        return a;
    }
    static void PushVessel(lua_State *L, SimVessel &v) {
        *static_cast<void **>(lua_newuserdata(L, sizeof(void *))) = v.Handle();
        luaL_getmetatable(L, kVesselType);
        lua_setmetatable(L, -2);
    }

    // ---- oapi ----
    static int GetSimTime(lua_State *L) {
        lua_pushnumber(L, Sim(L).SimTime());
        return 1;
    }
    static int GetSimMjd(lua_State *L) {
        lua_pushnumber(L, Sim(L).Mjd());
        return 1;
    }

    // ---- vessel ----
    static int GetInterface(lua_State *L) {
        SimVessel *v = nullptr;
        if (lua_type(L, 1) == LUA_TLIGHTUSERDATA) {
            v = Live(L, lua_touserdata(L, 1));
        } else {
            v = Sim(L).FindVessel(luaL_checkstring(L, 1));
        }
        if (v == nullptr) {
            lua_pushnil(L);
        } else {
            PushVessel(L, *v);
        }
        return 1;
    }
    static int GetName(lua_State *L) {
        lua_pushstring(L, CheckVessel(L, 1).Name().c_str());
        return 1;
    }
    static int GetAttachmentHandle(lua_State *L) {
        SimVessel &v = CheckVessel(L, 1);
        luaL_checkany(L, 2);
        const bool toParent = lua_toboolean(L, 2) != 0;
        // An index that is no whole number an int holds (2^32, 1e300, 0/0)
        // names no point; converted, it would wrap onto point 0.
        const lua_Number index = luaL_checknumber(L, 3);
        if (!(index >= -2147483648.0 && index <= 2147483647.0) || index != std::floor(index)) {
            lua_pushnil(L);
            return 1;
        }
        Attachment *a = v.AttachmentAt(toParent, static_cast<int>(index));
        if (a == nullptr) {
            lua_pushnil(L);
        } else {
            lua_pushlightuserdata(L, a);
        }
        return 1;
    }
    static int GetAttachmentStatus(lua_State *L) {
        SimVessel &v = CheckVessel(L, 1);
        SimVessel *other = v.AttachedAt(CheckAttachment(L, v, 2));
        if (other == nullptr) {
            lua_pushnil(L);
        } else {
            lua_pushlightuserdata(L, other->Handle());
        }
        return 1;
    }
    static int DetachChild(lua_State *L) {
        SimVessel &v = CheckVessel(L, 1);
        Attachment *a = CheckAttachment(L, v, 2);
        const double vel = luaL_optnumber(L, 3, 0.0);
        // Refused here, where the script's line names the fault, before it
        // reaches a vessel's state and stops the whole run.
        if (!std::isfinite(vel)) return luaL_argerror(L, 3, "the speed is not a finite number");
        lua_pushboolean(L, Sim(L).DetachChild(a, vel) ? 1 : 0);
        return 1;
    }

    // ---- proc, run, print ----
    static int Skip(lua_State *L) { return lua_yield(L, 0); }

    // Lua reports errors by a long jump, past any C++ destructor: the C++
    // objects live in a scope that ends before an error is raised (lua_load
    // raises none; it reports).
    static int LoadScript(lua_State *L) {
        const char *requested = luaL_checkstring(L, 1);
        char refused[600] = "";
        int status = 0;
        {
            const std::string name = NormalisePath(requested);
            const std::string file = "Script/" + name + ".lua";
            const std::string path = Self(L).scriptFolder_ + "/" + name + ".lua";
            std::ifstream in;
            // A folder opens on some systems and reads as nothing: no script either.
            const bool folder = SafeRelativeName(name) && IsFolder(path);
            if (SafeRelativeName(name) && !folder) in.open(path, std::ios::binary);
            if (!SafeRelativeName(name)) {
                std::snprintf(refused, sizeof refused, "run: '%.400s' is no script name below the Script folder",
                              requested);
            } else if (folder) {
                std::snprintf(refused, sizeof refused, "run: %.400s is a folder, not a script", file.c_str());
            } else if (!in) {
                std::snprintf(refused, sizeof refused, "run: no script %.400s", file.c_str());
            } else {
                FileReader reader{&in, {}};
                status = LoadSource(L, &ReadFile, &reader, ("@" + file).c_str());
            }
        }
        if (refused[0] != '\0') {
            lua_pushstring(L, refused);
            return lua_error(L);
        }
        return status == 0 ? 1 : lua_error(L);
    }

    // A frame's lines are limited, and each line's length: a script that
    // prints in a loop fills no more than a bounded part of the log.
    static int Print(lua_State *L) {
        ScenarioScript &self = Self(L);
        if (self.printed_ > ScenarioScript::kPrintLinesPerFrame) return 0;
        if (self.printed_++ == ScenarioScript::kPrintLinesPerFrame) {
            HostLog::Instance().Write("script: more lines printed in this frame are not logged");
            return 0;
        }
        const int n = lua_gettop(L);
        luaL_Buffer b;
        luaL_buffinit(L, &b);
        luaL_addstring(&b, "script:");
        for (int i = 1; i <= n; ++i) {
            luaL_addstring(&b, i > 1 ? "\t" : " ");
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
            luaL_addvalue(&b);
        }
        luaL_pushresult(&b);
        size_t length = 0;
        const char *line = lua_tolstring(L, -1, &length);
        if (length > ScenarioScript::kPrintLineLength) {
            lua_pushlstring(L, line, ScenarioScript::kPrintLineLength);
            lua_pushfstring(L, " [... %d bytes in all]", static_cast<int>(length));
            lua_concat(L, 2);
            line = lua_tostring(L, -1);
        }
        HostLog::Instance().Write(line);
        return 0;
    }
};

ScenarioScript::ScenarioScript(Simulation &sim, std::string scriptFolder)
    : sim_(sim), scriptFolder_(std::move(scriptFolder)) {}

ScenarioScript::~ScenarioScript() {
    sim_.RemovePostStepHook(this);
    if (state_ == nullptr) return;
    // Whatever runs while the state closes has a frame's budget too.
    budget_.Renew(state_);
    lua_close(state_);
}

std::unique_ptr<ScenarioScript> ScenarioScript::Start(Simulation &sim, const std::string &scriptFolder,
                                                      const std::string &name, std::string *error) {
    std::unique_ptr<ScenarioScript> script(new ScenarioScript(sim, scriptFolder));
    lua_State *L = script->budget_.NewState();
    if (L == nullptr) {
        if (error != nullptr) *error = "cannot start Lua";
        return nullptr;
    }
    script->state_ = L;
    lua_pushlightuserdata(L, script.get());
    lua_setfield(L, LUA_REGISTRYINDEX, kSelfKey);

    OpenScriptLibraries(L);
    lua_pushcfunction(L, &ScriptAccess::Print);
    lua_setglobal(L, "print");

    const luaL_Reg oapi[] = {{"get_simtime", &ScriptAccess::GetSimTime}, {"get_simmjd", &ScriptAccess::GetSimMjd},
                             {nullptr, nullptr}};
    luaL_register(L, "oapi", oapi);
    const luaL_Reg vessel[] = {{"get_interface", &ScriptAccess::GetInterface}, {nullptr, nullptr}};
    luaL_register(L, "vessel", vessel);
    const luaL_Reg proc[] = {{"skip", &ScriptAccess::Skip}, {nullptr, nullptr}};
    luaL_register(L, "proc", proc);
    lua_pop(L, 3);

    luaL_newmetatable(L, kVesselType);
    const luaL_Reg methods[] = {{"get_name", &ScriptAccess::GetName},
                                {"get_attachmenthandle", &ScriptAccess::GetAttachmentHandle},
                                {"get_attachmentstatus", &ScriptAccess::GetAttachmentStatus},
                                {"detach_child", &ScriptAccess::DetachChild},
                                {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, methods);
    lua_setfield(L, -2, "__index");
    // Hidden from getmetatable and setmetatable: a script neither changes
    // nor replaces what every vessel object shares.
    lua_pushstring(L, kVesselType);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);

    if (luaL_loadbuffer(L, kPrelude, sizeof kPrelude - 1, "=host") != 0) {
        if (error != nullptr) *error = lua_tostring(L, -1);
        return nullptr;
    }
    lua_pushcfunction(L, &ScriptAccess::LoadScript);
    if (lua_pcall(L, 1, 0, 0) != 0) {
        if (error != nullptr) *error = lua_tostring(L, -1);
        return nullptr;
    }

    // The script runs in a coroutine of its own, kept in the registry.
    script->thread_ = lua_newthread(L);
    luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(script->thread_, "run");
    lua_pushstring(script->thread_, name.c_str());
    script->arguments_ = 1;
    sim.AddPostStepHook(script.get());
    return script;
}

void ScenarioScript::PostStep(Simulation &) {
    std::string why;
    if (Resume(&why)) return;
    HostLog::Instance().Write("script error: " + why + " (the session goes on without the script)");
}

bool ScenarioScript::Resume(std::string *error) {
    if (finished_) return true;
    const int arguments = arguments_;
    arguments_ = 0;
    if (Continue(arguments, &error_)) return true;
    if (error != nullptr) *error = error_;
    return false;
}

bool ScenarioScript::Continue(int arguments, std::string *error) {
    budget_.Renew(thread_);
    printed_ = 0;
    const int status = lua_resume(thread_, arguments);
    // A frame that spent its budget ends the script even when the script
    // caught the error (a pcall around a coroutine that died of it).
    const bool exhausted = budget_.Exhausted();
    if (status == LUA_YIELD && !exhausted) {
        lua_settop(thread_, 0);
        return true;
    }
    finished_ = true;
    if (status == 0 && !exhausted) return true;
    const bool raised = status != 0 && status != LUA_YIELD;
    std::string message = !raised                   ? budget_.ExhaustedMessage()
                          : lua_isstring(thread_, -1) ? lua_tostring(thread_, -1)
                                                      : "error object is not a string";
    // Errors raised by the host's functions carry no place: the script's
    // innermost line that was running is the place.
    lua_Debug ar;
    for (int level = 0; lua_getstack(thread_, level, &ar) != 0; ++level) {
        lua_getinfo(thread_, "Sl", &ar);
        if (ar.currentline <= 0 || std::string(ar.source) == "=host") continue;
        const std::string where = std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ":";
        if (message.compare(0, where.size(), where) != 0) message = where + " " + message;
        break;
    }
    if (error != nullptr) *error = message;
    return false;
}

}  // namespace host
