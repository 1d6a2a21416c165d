// Scale matching of two bodies (see the header).
#include "engines/common/solid_scales.h"

#include <cmath>

#include "core/model_header.h"
#include "engines/common/solid_io.h"
#include "platform/occ/occ.h"

namespace {

// Brings two bodies to one scale factor by comparing their marks with the model's factor and
// transforming whichever body differs from it. Rescale changes a body's geometry and its mark
// together, so coordinates times factor stay the same. A body without a mark counts as 1.0.
double ScaleOf(int32_t body)
{
    double scale = 1.0;
    return Occ_AttrGetReal(body, OCC_ATTR_SC, &scale) ? scale : 1.0;
}

// Rescaled inside the bracket, given the model's factor and reported again.
void Rescale(int32_t body, double factor, double model)
{
    SolidIds_Snapshot(body, 0);
    const bool moved = SolidScale_Rescale(body, factor);
    SolidIds_Reconcile(SOLID_ENGINE_ID_RULES, 0, nullptr);
    if (!moved) return;
    Occ_AttrSetReal(body, OCC_ATTR_SC, model, true);
    Solid_SaveBody(body, nullptr, 0);
}

}  // namespace

bool SolidScale_Rescale(int32_t body, double factor)
{
    // The negated comparison also refuses NaN, which would slip through a factor <= 0.0 test.
    if (Occ_Class(body) != OCC_CLASS_BODY || !(factor > 0.0) || !std::isfinite(factor)) return false;
    const double m[12] = {factor, 0, 0, 0, 0, factor, 0, 0, 0, 0, factor, 0};
    int32_t moved = 0;
    return Occ_Transform(body, m, &moved) == OCC_OK && Occ_Adopt(body, moved) == OCC_OK;
}

void Ps_MatchBodyScales(int32_t a, int32_t b)
{
    const double sa = ScaleOf(a), sb = ScaleOf(b);
    if (std::fabs(sa - sb) < 1e-8) return;
    const void* header = Solid_Registration().header;
    const double g = header != nullptr ? ModelHeader_GeomScale(header) : 1.0;
    if (std::fabs(sa - g) < 1e-8) {
        Rescale(b, sb / sa, g);
    } else if (std::fabs(sb - g) < 1e-8) {
        Rescale(a, sa / sb, g);
    } else {
        // With factors 2 and 10 and a model factor of 4, a is scaled by 0.5 and b by 2.5.
        Rescale(a, sa / g, g);
        Rescale(b, sb / g, g);
    }
}
