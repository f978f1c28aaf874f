// A scenario's Lua script, run beside the simulation as the simulator runs
// it: the scenario's environment names it with a line "Script NAME", the
// host queues run('NAME') when the session starts, which executes
// Script/NAME.lua of the installation in the first frame's post-step phase
// (after every vessel's clbkPostStep), and the script hands control back
// once per frame (proc.skip), to be resumed there in the next frame. There
// it sees what the post-steps see: the states and the time of the step's
// start. An error ends the script, not the session: it is logged with the
// script's file and line, and the session goes on without it.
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
//   proc.skip(), proc.wait_simtime(t[, f, ...]) (calling f(...) once a
//   frame while it waits), proc.wait_simdt(dt)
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
#include "world/post_step_hook.h"

struct lua_State;

namespace host {

class Simulation;

class ScenarioScript final : public PostStepHook {
public:
    // Queues run('name') to run in the simulation's next frames, from its
    // post-step phase; null with a message when Lua cannot be started.
    // scriptFolder is the installation's Script folder.
    static std::unique_ptr<ScenarioScript> Start(Simulation &sim, const std::string &scriptFolder,
                                                 const std::string &name, std::string *error);
    ~ScenarioScript() override;
    ScenarioScript(const ScenarioScript &) = delete;
    ScenarioScript &operator=(const ScenarioScript &) = delete;

    // The script's turn in a frame: it runs up to its next proc.skip(). An
    // error is logged and kept (Error), and the script runs no more.
    void PostStep(Simulation &sim) override;
    // The same, reporting a failure: false with a message naming the
    // script's file and line.
    bool Resume(std::string *error);
    // The script has run to its end (or failed).
    bool Finished() const { return finished_; }
    // Why the script ended early, empty while it has not failed.
    const std::string &Error() const { return error_; }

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
    int arguments_ = 0;    // on the thread's stack for its first resumption: run's name
    bool finished_ = false;
    std::string error_;
};

}  // namespace host

#endif
