// Work that runs in a frame's post-step phase, after every vessel's
// clbkPostStep, where the simulator runs its plug-ins' post-step (a
// scenario's Lua script among them). It sees what the post-steps see: the
// states and the time of the step's start.
#ifndef QUORVANE_HOST_WORLD_POST_STEP_HOOK_H
#define QUORVANE_HOST_WORLD_POST_STEP_HOOK_H

namespace host {

class Simulation;

class PostStepHook {
public:
    virtual ~PostStepHook() = default;
    virtual void PostStep(Simulation &sim) = 0;
};

}  // namespace host

#endif
