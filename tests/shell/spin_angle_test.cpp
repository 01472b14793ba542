// The scenes' angle step over 40 million frames each, past every point where
// an unwrapped single-precision angle stops moving (16.8 million frames for a
// step of 0.5, 24.4 million for 0.3): the angle stays in [0, period), every
// frame advances by the step, and every rotation that uses the angle turns by
// its factor times the step from each frame to the next, across the wraps
// too, with no jump; the wrapped rotations are the exact ones. The period is
// checked to be a whole number of turns of each rotation.
#include <math.h>
#include <stdio.h>

#include <vector>

#include "check.h"
#include "spin_angle.h"

// A rotation's factor as a fraction (the exact value) and as the scene's
// single-precision constant.
struct Factor {
    int numerator, denominator;
};

struct Spin {
    const char* scene;
    double step;
    float period;
    std::vector<Factor> factors;
};

static const Spin spins[] = {
    {"stencil_mirror", 0.2f, 360.0f, {{1, 1}}},
    {"cutting_plane", 0.5, 3600.0f, {{1, 1}, {1, 2}, {6, 5}}},
    {"depth_compare", 0.3, 3600.0f, {{1, 1}, {1, 2}, {6, 5}}},
};

const long frames = 40000000;

// The difference of two rotation angles as it shows: into [-180, 180).
static double seen(double degrees)
{
    return degrees - 360.0 * floor(degrees / 360.0 + 0.5);
}

static void check_spin(const Spin& s)
{
    for (const Factor& f : s.factors)
        CHECK_MSG((long)s.period * f.numerator % (360L * f.denominator) == 0,
                  "%s: %g is not a whole number of turns of the rotation by %d/%d of the angle", s.scene, s.period,
                  f.numerator, f.denominator);

    std::vector<float> single(s.factors.size());
    for (size_t i = 0; i < s.factors.size(); ++i)
        single[i] = (float)s.factors[i].numerator / (float)s.factors[i].denominator;
    long out_of_range = 0, wraps = 0;
    double worst_step = 0, worst_turn = 0, worst_exact = 0;
    float angle = 0.0f;
    for (long n = 1; n <= frames; ++n) {
        float next = advance_spin_angle(angle, s.step, s.period);
        out_of_range += !(next >= 0.0f && next < s.period);
        wraps += next < angle;
        double step = seen((double)next - angle);
        worst_step = fmax(worst_step, fabs(step - s.step));
        for (size_t i = 0; i < single.size(); ++i) {
            // What glRotatef gets: the single-precision product.
            float before = angle * single[i], after = next * single[i];
            double factor = (double)s.factors[i].numerator / s.factors[i].denominator;
            worst_turn = fmax(worst_turn, fabs(seen((double)after - before) - factor * s.step));
            worst_exact = fmax(worst_exact, fabs(seen(after - factor * next)));
        }
        angle = next;
    }
    long expected_wraps = (long)(frames * s.step / s.period);
    printf("%s: %ld wraps in %ld frames; worst step error %.3g, worst turn error %.3g, worst rotation error %.3g "
           "degrees\n",
           s.scene, wraps, frames, worst_step, worst_turn, worst_exact);
    CHECK_MSG(out_of_range == 0, "%s: %ld angles outside [0, %g)", s.scene, out_of_range, s.period);
    CHECK_MSG(wraps >= expected_wraps - 1 && wraps <= expected_wraps + 1, "%s: %ld wraps, expected about %ld",
              s.scene, wraps, expected_wraps);
    // A thousandth of the step, a thousandth of a degree: nothing that shows.
    CHECK_MSG(worst_step < s.step * 1e-3, "%s: a frame advanced by %g more or less than the step", s.scene,
              worst_step);
    CHECK_MSG(worst_turn < 1e-3, "%s: a rotation jumped by %g degrees more or less than its step", s.scene,
              worst_turn);
    CHECK_MSG(worst_exact < 1e-3, "%s: a rotation is %g degrees off the exact one", s.scene, worst_exact);
}

int main()
{
    for (const Spin& s : spins)
        check_spin(s);
    return check_finish();
}
