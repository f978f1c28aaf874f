// A scenario's Lua script, run beside the simulation as the simulator runs
// it: the scenario's environment names it with a line "Script NAME", the
// host runs run('NAME'), which executes Script/NAME.lua of the installation,
// and the script hands control back once per frame (proc.skip), to be
// resumed after the frame's time step.
//
// The script sees the part of the simulator's scripting interface that the
// bundled scripts use, with the simulator's names, arguments and results:
//   oapi.get_simtime()            seconds since the session's start (0 again
//                                 in a session resumed from a saved scenario)
//   oapi.get_simmjd()             the date [MJD]
//   vessel.get_interface(name)    a vessel object, or nil (also from a handle)
//   v:get_name()
//   v:get_attachmenthandle(toparent, index)   a handle, or nil out of range
//   v:get_attachmentstatus(handle)            the vessel hanging there, or nil
//   v:detach_child(handle[, vel])             true when something let go
//   proc.skip(), proc.wait_simtime(t), proc.wait_simdt(dt)
//   run(name)
// Of Lua's libraries only the base (without its file functions), string,
// table and math are opened (script_libraries.h): a script reads and writes
// no file and loads no precompiled chunk. What it may do before it hands
// back a frame, and the memory it may hold, is bounded (script_budget.h).
// print goes to the host's log: at most kPrintLinesPerFrame lines a frame,
// each cut at kPrintLineLength bytes.
#ifndef QUORVANE_HOST_SCRIPT_SCENARIO_SCRIPT_H
#define QUORVANE_HOST_SCRIPT_SCENARIO_SCRIPT_H

#include <cstddef>
#include <memory>
#include <string>

#include "script_budget.h"

struct lua_State;

namespace host {

class Simulation;

class ScenarioScript {
public:
    // Runs run('name') up to the script's first frame; null with a message
    // naming the script's file and line. scriptFolder is the installation's
    // Script folder.
    static std::unique_ptr<ScenarioScript> Start(Simulation &sim, const std::string &scriptFolder,
                                                 const std::string &name, std::string *error);
    ~ScenarioScript();
    ScenarioScript(const ScenarioScript &) = delete;
    ScenarioScript &operator=(const ScenarioScript &) = delete;

    // Lets the script run for one frame, after the time step; false with a
    // message naming the script's file and line when it fails.
    bool Resume(std::string *error);
    // The script has run to its end (or failed).
    bool Finished() const { return finished_; }

    static constexpr int kPrintLinesPerFrame = 100;
    static constexpr std::size_t kPrintLineLength = 4096;

private:
    ScenarioScript(Simulation &sim, std::string scriptFolder);
    bool Continue(int arguments, std::string *error);

    friend struct ScriptAccess;
    Simulation &sim_;
    std::string scriptFolder_;
    lua_State *state_ = nullptr;
    lua_State *thread_ = nullptr;
    ScriptBudget budget_;  // the destructor closes state_ while this still stands
    int printed_ = 0;      // lines printed in this frame
    bool finished_ = false;
};

}  // namespace host

#endif
