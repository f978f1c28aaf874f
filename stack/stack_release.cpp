// The stack's step: it waits while its launch vehicle carries it, sets the 60
// satellites free once it hangs on nothing, and asks the host to remove it in
// the step after.
//
// The host may refuse a detach: the simulator places no child, and lets
// none go, before that child's first state update, so a stack that starts a
// session free finds its satellites still on their points after its first
// try. It counts itself released only once no point holds a satellite, and
// tries again in its next step until then; otherwise it would remove itself
// and the host would free the satellites where they hang, without speed.
#include <iterator>

#include "stack_vessel.h"

namespace stack {

namespace {

// Separation speed of child i: kFirstChildSpeed - i * kSpeedDecrement plus a
// random part below kRandomSpread. The random part stays below the decrement,
// so every child leaves faster than the one after it.
const double kFirstChildSpeed = 0.59;   // [m/s]
const double kSpeedDecrement = 0.01;    // per child index [m/s]
const double kRandomSpread = 0.005;     // [m/s]

}  // namespace

void StackVessel::clbkPreStep(double, double, double) {
    // Released in an earlier step: the stack has done its work.
    if (deployState == DeployState::Released) {
        oapiDeleteVessel(GetHandle(), NULL);
        return;
    }
    // Any other state than holding (an edited scenario) leaves the stack inert.
    if (deployState != DeployState::Holding) return;
    if (GetAttachmentStatus(parentAttach) != NULL) return;  // still carried

    for (int i = 0; i < static_cast<int>(std::size(satAttach)); ++i) {
        const double r = oapiRand();
        DetachChild(satAttach[i], (kFirstChildSpeed - i * kSpeedDecrement) + r * kRandomSpread);
    }
    if (PointsEmpty()) deployState = DeployState::Released;
}

bool StackVessel::PointsEmpty() const {
    for (ATTACHMENTHANDLE point : satAttach)
        if (GetAttachmentStatus(point) != NULL) return false;
    return true;
}

}  // namespace stack
