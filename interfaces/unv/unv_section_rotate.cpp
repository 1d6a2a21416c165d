// A beam section's values turned between the element's axes and the section's principal axes,
// the way the universal file's section dataset holds them.
#include <cmath>

#include "interfaces/unv/unv_section_shapes.h"

namespace {

void SecRot_Turn(double theta, double angle, SectionAxes* s, const bool used[4])
{
    const double c = std::cos(theta), sn = std::sin(theta);
    const double i1 = s->i1, i2 = s->i2, i12 = s->i12;
    s->i1 = c * c * i1 + sn * sn * i2 - 2.0 * c * sn * i12;
    s->i2 = sn * sn * i1 + c * c * i2 + 2.0 * c * sn * i12;
    s->i12 = (c * c - sn * sn) * i12 + c * sn * (i1 - i2);
    auto turn = [&](double* y, double* z) {
        const double y0 = *y, z0 = *z;
        *y = c * y0 - sn * z0;
        *z = sn * y0 + c * z0;
    };
    turn(&s->offY, &s->offZ);
    for (int32_t k = 0; k < 4; ++k)
        if (used[k]) turn(&s->y[k], &s->z[k]);
    const double m = std::fabs(angle);
    if (m > 45.0 && m < 135.0) std::swap(s->ay, s->az);
}

}  // namespace

void Section_RotateProperties(int32_t mode, double* angle, SectionAxes* s)
{
    constexpr double DEG = 0.017453292519943295;
    bool used[4] = {true, true, true, true};
    auto same = [&](int32_t a, int32_t b) { return s->y[a] == s->y[b] && s->z[a] == s->z[b]; };
    auto drop = [&](int32_t k) {
        s->y[k] = s->z[k] = 0.0;
        used[k] = false;
    };
    if (same(3, 2)) {
        drop(3);
        if (same(2, 1)) {
            drop(2);
            if (same(1, 0)) {
                drop(1);
                if (s->y[0] == 0.0 && s->z[0] == 0.0) used[0] = false;
            }
        }
    }
    if (mode == 0) {
        if (*angle != 0.0) {
            // Into -180..180 in one step: a file's angle of 1e12 degrees took minutes of turns
            // of 360 (and one past 2^53 never got smaller).
            *angle = std::fmod(*angle, 360.0);
            if (*angle > 180.0) *angle -= 360.0;
            if (*angle < -180.0) *angle += 360.0;
            SecRot_Turn(-*angle * DEG, *angle, s, used);
        }
        for (int32_t k = 0; k < 4; ++k)
            if (used[k]) {
                s->y[k] -= s->offY;
                s->z[k] -= s->offZ;
            }
        return;
    }
    for (int32_t k = 0; k < 4; ++k)
        if (used[k]) {
            s->y[k] += s->offY;
            s->z[k] += s->offZ;
        }
    if (s->i12 == 0.0) return;
    *angle = s->i1 == s->i2 ? 45.0 : std::atan(2.0 * s->i12 / (s->i2 - s->i1)) * 28.64788975654116;
    SecRot_Turn(*angle * DEG, *angle, s, used);
}
