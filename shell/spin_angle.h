// Each scene's animation angle: single-precision degrees advanced by a fixed
// step a frame. Left to grow, the angle's spacing passes the step after some
// 17 million frames and the animation stops; so once it reaches a period of
// every rotation that uses it, it is brought back by that period, and every
// frame looks as it would have without the wrap.
#pragma once

#include <math.h>

#include "frame_stepper.h"

// angle + step, the sum formed in double precision and stored in single,
// brought back into [0, period) once it reaches `period`; the angle as it is
// while the frame stepper holds the animation. The period must be
// a whole multiple of 360 / f for every factor f that a rotation applies to
// the angle (360 for a rotation by the angle itself, 720 for half of it).
inline float advance_spin_angle(float angle, double step, float period)
{
    if (animation_paused)
        return angle;
    float next = (float)(angle + step);
    if (next >= period)
        next = fmodf(next, period); // exact: no rounding is added by the wrap
    return next;
}
