// The carrier stack: a 16620 kg body without mesh or engine that holds 60
// satellites on two columns of attachment points and sets them free once its
// launch vehicle lets go of it.
#ifndef QUORVANE_STACK_VESSEL_H
#define QUORVANE_STACK_VESSEL_H

#include "host_interface.h"

// Module-private names live in the module's own namespace, where unqualified
// lookup stops before it reaches the host interface's global names.
namespace stack {

// final: the object has no virtual destructor and is always destroyed
// through this class.
class StackVessel final : public VESSEL3 {
public:
    // Saved in the scenario line as these numbers. A loaded number outside
    // the named ones is kept as it is and leaves the stack inert: it neither
    // releases nor removes itself, and is saved again as it was read.
    enum class DeployState : int {
        Holding = 0,   // holding the satellites until the launch vehicle lets go and every point is empty
        Released = 1,  // the satellites are free; the stack is removed in its next step
    };

    StackVessel(OBJHANDLE hVessel, int flightmodel);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void *status) override;
    void clbkPostCreation() override;
    void clbkPreStep(double simt, double simdt, double mjd) override;

private:
    // No satellite point holds anything any more.
    bool PointsEmpty() const;

    ATTACHMENTHANDLE satAttach[60];  // child points QV0 to QV59
    ATTACHMENTHANDLE parentAttach;   // point "K7" on the launch vehicle
    DeployState deployState;
    int soundId;                     // id with the sound add-on, -1 when not connected
};

}  // namespace stack

#endif
