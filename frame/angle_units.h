// Angle units of the modules: an angle stated in degrees is a whole count of
// this constant. One definition for the frame and the vessels alike.
#ifndef QUORVANE_FRAME_ANGLE_UNITS_H
#define QUORVANE_FRAME_ANGLE_UNITS_H

namespace frame {

constexpr double kDegree = 0.017453292519943295;  // one degree [rad]

}  // namespace frame

#endif
